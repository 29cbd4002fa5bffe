// The mill and product records the editors write through: the statements they send, which IDs
// count as stored, Null in and out, and the tags a failure carries.
#include "AdminFixture.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "platform/basic/Error.h"

using namespace admintest;
using basic::Variant;

namespace {

// Runs the action and returns the basic::Error it raised, so a test can check its number and
// source. An action that raises nothing adds a gtest failure instead of aborting, so the checks
// after it still run.
basic::Error errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const basic::Error& e) { return e; }
    ADD_FAILURE() << "no error raised";
    return basic::Error(0, "", "");
}

// rfind searching from position 0 can only match at 0, so this is a prefix test: rfind("[Mill", 0)
// on "[Mill.AddRow] …" gives 0 and yields true.
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// AddRow inserts for ID 0 and -1 and updates a stored one; UpdateRow inserts only for ID 0,
// so -1 is sent as an update that finds no row.
TEST_F(AdminTest, MillStatementsByID) {
    // call names the method to run. keepsID separates updates, which must keep the given ID and
    // the row count, from inserts, which must receive a new identity.
    struct Case { const char* call; int32_t id; const char* name; std::string sent; bool keepsID; };
    const Case cases[] = {
        {"AddRow", 0, "O'Brien", "INSERT INTO Mill (MillName) VALUES ('O''Brien')", false},
        {"AddRow", -1, "", "INSERT INTO Mill (MillName) VALUES ('')", false},
        {"AddRow", 2, "Orlin Falls East", "UPDATE Mill SET MillName = 'Orlin Falls East' WHERE MillID = 2", true},
        {"UpdateRow", 0, "  ", "INSERT INTO Mill (MillName) VALUES ('  ')", false},
        {"UpdateRow", -1, "Nowhere", "UPDATE Mill SET MillName = 'Nowhere' WHERE MillID = -1", true},
        {"UpdateRow", 1, "Ridge'way", "UPDATE Mill SET MillName = 'Ridge''way' WHERE MillID = 1", true},
    };
    // Each case uses a fresh mill, so an ID set by an earlier case cannot steer the next one's
    // choice between insert and update.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.id));
        auto mill = gateway->CreateMill();
        mill->setMillID(c.id);
        mill->setMillName(c.name);
        const long before = count("SELECT COUNT(*) FROM Mill");
        // The runner is declared after the row count, so the recording holds only what the call
        // under test sends.
        datatest::RecordingRunner sent;
        std::string call = c.call;
        if (call == "AddRow") {
            // AddRow returns the ID the record holds afterwards: the new identity for an insert,
            // the unchanged ID for an update.
            const int32_t returned = mill->AddRow();
            EXPECT_EQ(returned, mill->MillID());
        } else {
            mill->UpdateRow();
        }
        // Exactly one text must remain after textsWithoutIdentity, so a second write or a stray
        // statement fails the case.
        EXPECT_EQ(sent.textsWithoutIdentity(), std::vector<std::string>{c.sent});
        if (c.keepsID) {
            EXPECT_EQ(mill->MillID(), c.id);
            // The UpdateRow case with -1 also lands here: its update matches no row, so nothing is
            // added.
            EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), before);
        } else {
            // The fixture's mills are 1 to 3, so any identity the database gives is above 3.
            EXPECT_GT(mill->MillID(), 3);
            // The stored name equals the typed one: blanks stay, and the doubled quote in the
            // statement is stored as one apostrophe.
            EXPECT_EQ(text("SELECT MillName FROM Mill WHERE MillID = " + std::to_string(mill->MillID())), c.name);
        }
    }
    // The last case updated mill 1, so this reads back the single apostrophe of 'Ridge''way'.
    EXPECT_EQ(text("SELECT MillName FROM Mill WHERE MillID = 1"), "Ridge'way");
}

TEST_F(AdminTest, ProductStatementsByIDAndNull) {
    // print is sent as -1 for true and 0 for false, as the expected texts show.
    struct Case { const char* call; int32_t id; Variant desc; bool print; std::string sent; bool keepsID; };
    const Case cases[] = {
        {"AddRow", 0, Variant("Rim's Best"), true, "INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('Rim''s Best', -1)",
         false},
        {"AddRow", -1, Variant(""), false, "INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('', 0)", false},
        {"AddRow", 7, Variant("Beams"), false,
         "UPDATE Product SET ProductDesc = 'Beams', PrintVisible = 0 WHERE ProductTypeID = 7", true},
        {"UpdateRow", 0, Variant::Null(), true, "INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('', -1)", false},
        {"UpdateRow", -1, Variant("None"), true,
         "UPDATE Product SET ProductDesc = 'None', PrintVisible = -1 WHERE ProductTypeID = -1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.id));
        auto product = gateway->CreateProduct();
        product->setProductTypeID(c.id);
        product->setProductDesc(c.desc);
        product->setPrintVisible(c.print);
        // An empty name is held as Null.
        EXPECT_EQ(product->ProductDesc().isNull(), c.desc.isNull() || basic::CStr(c.desc).empty());
        datatest::RecordingRunner sent;
        if (std::string(c.call) == "AddRow") {
            const int32_t returned = product->AddRow();
            EXPECT_EQ(returned, product->ProductTypeID());
        } else {
            product->UpdateRow();
        }
        // A Null description goes out as '', as the UpdateRow case with ID 0 shows.
        EXPECT_EQ(sent.textsWithoutIdentity(), std::vector<std::string>{c.sent});
        if (c.keepsID)
            EXPECT_EQ(product->ProductTypeID(), c.id);
        else
            EXPECT_GT(product->ProductTypeID(), 9);
    }
    // The AddRow case with ID 7 took the update path, so product 7 now holds 'Beams'.
    EXPECT_EQ(text("SELECT ProductDesc FROM Product WHERE ProductTypeID = 7"), "Beams");
}

// An insert the database takes without a row leaves -1 as the ID; a delete sends its text and
// answers false instead of raising; every other failure carries the record's tag.
TEST_F(AdminTest, RecordFailuresAndDeletes) {
    // The same two records run through every block below, each block setting the ID it needs
    // before calling.
    auto mill = gateway->CreateMill();
    auto product = gateway->CreateProduct();
    {
        datatest::RecordingRunner sent;
        // With INSERT texts skipped, no row comes back, so AddRow reports -1 and also keeps -1 as
        // the mill's ID.
        sent.skipWhen("INSERT");
        mill->setMillName("Lost");
        EXPECT_EQ(mill->AddRow(), -1);
        EXPECT_EQ(mill->MillID(), -1);
        EXPECT_EQ(product->AddRow(), -1);
    }
    {
        datatest::RecordingRunner sent;
        // Each kind of write now fails, so every path must surface a tagged error or, for deletes,
        // a false.
        sent.failWhen("INSERT");
        sent.failWhen("UPDATE");
        sent.failWhen("DELETE");
        mill->setMillID(0);
        EXPECT_TRUE(startsWith(errorOf([&] { mill->AddRow(); }).source(), "[Mill.AddRow]"));
        mill->setMillID(1);
        EXPECT_TRUE(startsWith(errorOf([&] { mill->UpdateRow(); }).source(), "[Mill.UpdateRow]"));
        // A failed delete is answered with false and not raised, unlike the failed add and update
        // above.
        EXPECT_FALSE(mill->DeleteRow());
        product->setProductTypeID(0);
        EXPECT_TRUE(startsWith(errorOf([&] { product->AddRow(); }).source(), "[Product.AddRow]"));
        product->setProductTypeID(1);
        EXPECT_TRUE(startsWith(errorOf([&] { product->UpdateRow(); }).source(), "[Product.UpdateRow]"));
        EXPECT_FALSE(product->DeleteRow());
        // The failed delete still recorded its text exactly as the record builds it.
        EXPECT_EQ(sent.texts().back(), "DELETE Product WHERE ProductTypeID = 1");
    }
    // Product 1 has sales: the database refuses the delete, and the record says false.
    run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesAmt) VALUES (1, 1, 10)");
    // With the runners gone, statements reach the database again; the sales row that refers to
    // product 1 makes the database refuse, and the record still answers false.
    EXPECT_FALSE(product->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductTypeID = 1"), 1);
    product->setProductTypeID(2);
    // No sales refer to product 2 in this test, so its delete succeeds.
    EXPECT_TRUE(product->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductTypeID = 2"), 0);

    // Reading a row: a mill's name must be there; a product's description may be Null.
    run("INSERT INTO Mill (MillID, MillName) VALUES (9, NULL)");
    auto read = gateway->CreateMill();
    auto e = errorOf([&] {
        // Mill 9 was stored with a NULL name, so reading it must raise InvalidUseOfNull tagged
        // with [Mill.PopulateFromRow].
        read->PopulateFromRow(gateway->DBExec()->RunSQLReturnRS("SELECT * FROM Mill WHERE MillID = 9", {})->Fields(), cs);
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[Mill.PopulateFromRow]")) << e.source();
    run("UPDATE Product SET ProductDesc = NULL WHERE ProductTypeID = 3");
    auto stored = gateway->GetProduct(3);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->ProductDesc().isNull());
    // Identifier is "#", the ID, ";", the description and "|". With a Null description nothing
    // stands between ";" and "|". Key is "K" and the ID, here K3.
    EXPECT_EQ(stored->Identifier(), "#3;|");
    EXPECT_EQ(stored->Key(), "K3");
    stored->setProductDesc(Variant("Beams"));
    stored->setProductTypeID(7);
    // After the ID is set to 7 and the description to Beams, the same pattern gives #7;Beams|.
    EXPECT_EQ(stored->Identifier(), "#7;Beams|");
    // Clear: no name, not stored, print-visible.
    stored->Clear();
    EXPECT_TRUE(stored->ProductDesc().isNull());
    EXPECT_EQ(stored->ProductTypeID(), 0);
    EXPECT_TRUE(stored->PrintVisible());
    mill->Clear();
    EXPECT_EQ(mill->MillID(), 0);
    EXPECT_EQ(mill->MillName(), "");
}
