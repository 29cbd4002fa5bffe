// Writing edited, added and deleted rows back through updatable recordsets.
#include <gtest/gtest.h>

#include "platform/ado/Fixture.h"
#include "platform/ado/ThroughTheDialect.h"
#include "platform/basic/Strings.h"

using namespace ado;
using basic::Variant;

namespace {

// Every test gets a freshly made writeback database in cs, so a row one test changed or deleted is
// back in the next. The checks count on Projection rows with keys 10 to 15 and on Region rows
// below 5.
class WriteBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        adotest::registerProgramFunctions();   // before the database's first connection
        cs = adotest::freshDatabase("writeback");
    }
    // Reads one value with its own statement on cs rather than through a recordset, so each check
    // sees what the database holds and not a recordset's copy of it.
    Variant scalar(const std::string& sql) { return adotest::scalar(cs, sql); }
    std::string cs;
};


// One column of each kind the write-back has to sort out: the key, base columns under quoted
// aliases (one with a space and a percent sign), a plain base column, a column of the joined table
// and an expression. It is ordered by key, so MoveNext goes from 12 to 13 to 14.
const char* kJoin =
    "SELECT p.ProjectionID, p.ProjYear AS 'Year', p.RebatePct AS 'Rebate %', p.Amount, r.RegionName, "
    "p.Amount * 2 AS Twice FROM Projection p INNER JOIN Region r ON r.RegionID = p.RegionID ORDER BY p.ProjectionID";

// Fields are named by alias and in any case ('rebate %'), yet the UPDATE reaches ProjYear and
// RebatePct of row 12 only, as row 13 keeping 2010 shows. Until Update the field keeps the value
// it was read with as OriginalValue (2009). The text "0.075" becomes a Double as soon as it is
// set.
TEST_F(WriteBackTest, EditsThroughAJoinWithAliasedColumnsReachTheBaseRowByItsKey) {
    adotest::ThroughTheDialect dialect;
    auto rs = adotest::openClient(cs, kJoin, adLockOptimistic);
    rs->Find("ProjectionID = 12");
    rs->Fields("Year").setValue(Variant(int32_t{2012}));
    rs->Fields("rebate %").setValue(Variant("0.075"));
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    EXPECT_EQ(rs->Fields("Year").OriginalValue().toLong(), 2009);
    EXPECT_EQ(rs->Fields("Rebate %").Value().varType(), basic::vbDouble);  // converted to the column's type
    rs->Update();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 12").toLong(), 2012);
    EXPECT_DOUBLE_EQ(scalar("SELECT RebatePct FROM Projection WHERE ProjectionID = 12").toDouble(), 0.075);
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 13").toLong(), 2010);

    // Moving off an edited row writes it, as a grid does.
    rs->MoveNext();
    // Amount is stored at four decimals, so 12.34567 comes back as 12.3457: the fifth decimal, 7,
    // rounds the fourth up.
    rs->Fields("Amount").setValue(Variant(12.34567));
    rs->MoveNext();
    EXPECT_EQ(scalar("SELECT Amount FROM Projection WHERE ProjectionID = 13").toDouble(), 12.3457);

    // A changed key: the row is found by the key it was read with, and by the new one after.
    ASSERT_EQ(rs->Fields("ProjectionID").Value().toLong(), 14);
    // The first Update finds the row by 14, the key it was read with, and gives it key 40 and year
    // 2040. The second Update finds it by 40, so the recordset has taken the new key as its own.
    rs->Fields("ProjectionID").setValue(Variant(int32_t{40}));
    rs->Fields("Year").setValue(Variant(int32_t{2040}));
    rs->Update();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Projection WHERE ProjectionID = 14").toLong(), 0);
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 40").toLong(), 2040);
    rs->Fields("Year").setValue(Variant(int32_t{2041}));
    rs->Update();
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 40").toLong(), 2041);
}

// Only base-table columns of an updatable recordset take values. A joined column or an expression
// refuses with NotUpdatable and a message that says why, and a refused set starts no edit.
TEST_F(WriteBackTest, JoinedAndComputedColumnsAreReadOnly) {
    adotest::ThroughTheDialect dialect;
    auto rs = adotest::openClient(cs, kJoin, adLockOptimistic);
    basic::Error joined = adotest::caught([&] { rs->Fields("RegionName").setValue(Variant("Elsewhere")); });
    EXPECT_EQ(joined.number(), adoerr::NotUpdatable);
    EXPECT_NE(joined.description().find("'RegionName' is read-only"), std::string::npos) << joined.description();
    basic::Error computed = adotest::caught([&] { rs->Fields("Twice").setValue(Variant(int32_t{1})); });
    EXPECT_EQ(computed.number(), adoerr::NotUpdatable);
    EXPECT_NE(computed.description().find("computed"), std::string::npos) << computed.description();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_TRUE(rs->Fields("Year").Writable());
    EXPECT_FALSE(rs->Fields("RegionName").Writable());
    EXPECT_FALSE(rs->Fields("Twice").Writable());

    // Opened without a lock type, the recordset is read-only: even the base column Year refuses,
    // and so does AddNew.
    auto readOnly = adotest::openClient(cs, kJoin);
    EXPECT_FALSE(readOnly->Fields("Year").Writable());
    EXPECT_EQ(adotest::caught([&] { readOnly->Fields("Year").setValue(Variant(int32_t{1})); }).number(), adoerr::NotUpdatable);
    EXPECT_EQ(adotest::caught([&] { readOnly->AddNew(); }).number(), adoerr::NotUpdatable);

    // DISTINCT, UNION ALL and an aggregate give rows that stand for no single base row, so even a
    // column taken straight from Projection is not writable.
    for (const char* sql : {"SELECT DISTINCT ProjectionID, ProjYear FROM Projection",
                            "SELECT ProjectionID, ProjYear FROM Projection UNION ALL SELECT RegionID, 0 FROM Region",
                            "SELECT MAX(ProjYear) AS Y FROM Projection"}) {
        SCOPED_TRACE(sql);
        auto derived = adotest::openClient(cs, sql, adLockOptimistic);
        EXPECT_EQ(adotest::caught([&] { derived->Fields(0).setValue(Variant(int32_t{1})); }).number(), adoerr::NotUpdatable);
        EXPECT_FALSE(derived->Fields(0).Writable());
    }
}

// The WHERE matches no row, so the recordset starts empty. After Update, the identity the database
// gave the new Projection row is read back under its alias NewID, above 15 and past the fixture's
// keys. The text "3/4/1999" is stored as 4 March, month first. The added row then counts as the
// recordset's one row.
TEST_F(WriteBackTest, AddNewOverAJoinWithAnAliasedKeyReadsTheNewIdentityBack) {
    auto rs = adotest::openClient(cs,
                                  "SELECT t.ProjectionID AS NewID, t.RegionID, t.ProjYear, t.Amount, t.StartDate "
                                  "FROM Region AS r INNER JOIN Projection AS t ON t.RegionID = r.RegionID "
                                  "WHERE r.RegionID = 4 AND t.ProjYear = 1999",
                                  adLockOptimistic);
    ASSERT_TRUE(rs->EOF_());
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    rs->Fields("RegionID").setValue(Variant(int32_t{4}));
    rs->Fields("ProjYear").setValue(Variant(int32_t{1999}));
    rs->Fields("Amount").setValue(Variant("10.5"));
    rs->Fields("StartDate").setValue(Variant("3/4/1999"));
    rs->Update();
    int32_t id = rs->Fields("NewID").Value().toLong();
    EXPECT_GT(id, 15);
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = " + std::to_string(id)).toLong(), 1999);
    EXPECT_EQ(adotest::storedDateText(cs, "StartDate", "Projection WHERE ProjectionID = " + std::to_string(id)),
              "1999-03-04 00:00:00.000");
    EXPECT_EQ(rs->RecordCount(), 1);
}

// Setting -1 on the bit column stores 1, both when row 3 is edited with an Int32 and when a row is
// added with an Int16. "Active + 0" reads the stored value as a number on either backend.
TEST_F(WriteBackTest, MinusOneIntoABitColumnIsStoredAsOne) {
    auto rs = adotest::openClient(cs, "SELECT RegionID, RegionName, Active FROM Region ORDER BY RegionID", adLockOptimistic);
    rs->Find("RegionID = 3");
    rs->Fields("Active").setValue(Variant(int32_t{-1}));
    rs->Update();
    rs->AddNew();
    rs->Fields("RegionName").setValue(Variant("Central"));
    rs->Fields("Active").setValue(Variant(int16_t{-1}));
    rs->Update();
    // The added region gets identity 5, past the fixture's rows.
    EXPECT_EQ(rs->Fields("RegionID").Value().toLong(), 5);
    EXPECT_EQ(scalar("SELECT Active + 0 FROM Region WHERE RegionID = 3").toLong(), 1);
    EXPECT_EQ(scalar("SELECT Active + 0 FROM Region WHERE RegionID = 5").toLong(), 1);
    // The embedded file keeps a value's own type per row: a number, not the text "-1" or a real.
    // (The server's smallint column holds nothing else.)
    if (!testsupport::OnPostgres()) {
        // typeof is the embedded backend's function for the type of one stored value.
        EXPECT_EQ(scalar("SELECT typeof(Active) FROM Region WHERE RegionID = 5").toString(), "integer");
    }
}

// After Delete there is no current record until the cursor moves. MoveNext then lands on 13, and
// the count drops from 6 to 5. The second half edits row 13 after another statement deleted it:
// the Update matches no row and fails with RowNotFound from the provider.
TEST_F(WriteBackTest, DeleteRemovesTheRowAndTheWalkGoesOnWithTheNext) {
    auto rs = adotest::openClient(cs, "SELECT * FROM Projection ORDER BY ProjectionID", adLockOptimistic);
    rs->Find("ProjectionID = 12");
    rs->Delete();
    EXPECT_EQ(adotest::caught([&] { (void)rs->Fields(0).Value(); }).number(), adoerr::NoCurrentRecord);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 13);
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Projection WHERE ProjectionID = 12").toLong(), 0);
    // A row someone else deleted meanwhile cannot be written.
    adotest::scalar(cs, "DELETE FROM Projection WHERE ProjectionID = 13");
    rs->Fields("Note").setValue(Variant("late"));
    basic::Error gone = adotest::caught([&] { rs->Update(); });
    EXPECT_EQ(gone.number(), provider::RowNotFound);
    EXPECT_EQ(gone.source(), ProviderSource);
}

// With adLockBatchOptimistic, Update keeps the change in the recordset. The field reads 2050 while
// the database's row 10 still holds 2009.
TEST_F(WriteBackTest, ABatchRecordsetKeepsItsEditsToItself) {
    auto rs = adotest::openClient(cs, "SELECT * FROM Projection ORDER BY ProjectionID", adLockBatchOptimistic);
    rs->Fields("ProjYear").setValue(Variant(int32_t{2050}));
    rs->Update();
    EXPECT_EQ(rs->Fields("ProjYear").Value().toLong(), 2050);
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 10").toLong(), 2009);
}

// Region 77 breaks the foreign key. The error keeps the provider's number and source and the
// database's own wording, and the row stays in edit so the value can be corrected and written
// again.
TEST_F(WriteBackTest, AFailedWriteSaysWhatTheDatabaseSaid) {
    auto rs = adotest::openClient(cs, "SELECT * FROM Projection ORDER BY ProjectionID", adLockOptimistic);
    rs->Fields("RegionID").setValue(Variant(int32_t{77}));  // no such region
    basic::Error e = adotest::caught([&] { rs->Update(); });
    EXPECT_EQ(e.number(), provider::IntegrityViolation);
    EXPECT_EQ(e.source(), ProviderSource);
    EXPECT_NE(basic::LCase(e.description()).find("foreign key"), std::string::npos) << e.description();
    EXPECT_EQ(rs->EditMode(), adEditInProgress);  // the edit is not lost
}

// Both recordsets read row 10 before either wrote. The second one's Update compares Note with the
// value it read and finds no such row, since the first changed it. It writes nothing, raises the
// exact number and message checked here, and keeps the edit with its new value.
TEST_F(WriteBackTest, AnUpdateOverAnotherUsersChangeWritesNothingAndKeepsTheEdit) {
    const char* sql = "SELECT ProjectionID, ProjYear, Amount, Note FROM Projection ORDER BY ProjectionID";
    auto first = adotest::openClient(cs, sql, adLockOptimistic);
    auto second = adotest::openClient(cs, sql, adLockOptimistic);
    first->Fields("Note").setValue(Variant("first user"));
    first->Update();
    second->Fields("Note").setValue(Variant("second user"));
    basic::Error lost = adotest::caught([&] { second->Update(); });
    EXPECT_EQ(lost.number(), provider::RowNotFound);
    EXPECT_EQ(static_cast<uint32_t>(lost.number()), 0x80040E38u);
    EXPECT_EQ(lost.source(), ProviderSource);
    EXPECT_EQ(lost.description(),
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_EQ(scalar("SELECT Note FROM Projection WHERE ProjectionID = 10").toString(), "first user");
    EXPECT_EQ(second->EditMode(), adEditInProgress);   // the edit is kept for the user
    EXPECT_EQ(second->Fields("Note").Value().toString(), "second user");
    // CancelUpdate drops the refused edit; without it the Find below would move off the row, which
    // writes an edited row, and fail again.
    second->CancelUpdate();

    // Other fields of the same row still go: only the fields being written are compared,
    // money at the four decimals it was read with.
    adotest::scalar(cs, "UPDATE Projection SET Amount = 1.23456 WHERE ProjectionID = 11");
    // third is opened after the outside change to Amount, so it reads the new value. second read
    // row 11 before that change but writes only ProjYear, so its stale Amount is never compared
    // and both writes go through.
    auto third = adotest::openClient(cs, sql, adLockOptimistic);
    third->Find("ProjectionID = 11");
    second->Find("ProjectionID = 11");
    third->Fields("Amount").setValue(Variant("2.5"));
    third->Update();
    second->Fields("ProjYear").setValue(Variant(int32_t{2030}));
    second->Update();
    EXPECT_EQ(scalar("SELECT ProjYear FROM Projection WHERE ProjectionID = 11").toLong(), 2030);
    EXPECT_EQ(scalar("SELECT Amount FROM Projection WHERE ProjectionID = 11").toDouble(), 2.5);
    // Written rows are read back, so the next write of the same fields compares with what is there.
    third->Fields("Amount").setValue(Variant("3.75"));
    third->Update();
    EXPECT_EQ(scalar("SELECT Amount FROM Projection WHERE ProjectionID = 11").toDouble(), 3.75);
}

// Delete compares every field of the row with the values it was read with. Any outside change (a
// text, a null filled in, money, a date) or the row's removal makes it delete nothing and leaves
// the row current.
TEST_F(WriteBackTest, ADeleteOfARowAnotherUserChangedDeletesNothing) {
    auto rs = adotest::openClient(cs, "SELECT * FROM Projection ORDER BY ProjectionID", adLockOptimistic);
    struct Case {
        const char* what;
        const char* otherUser;
    };
    const Case cases[] = {
        {"a text", "UPDATE Projection SET Note = 'theirs' WHERE ProjectionID = 12"},
        {"an empty field filled", "UPDATE Projection SET Note = 'theirs' WHERE ProjectionID = 11"},
        {"money", "UPDATE Projection SET Amount = 1.2345 WHERE ProjectionID = 13"},
        {"a date", "UPDATE Projection SET StartDate = '2009-07-02' WHERE ProjectionID = 14"},
        {"deleted", "DELETE FROM Projection WHERE ProjectionID = 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        adotest::scalar(cs, c.otherUser);
        // The key is the text after the statement's last space: "... WHERE ProjectionID = 12"
        // gives "12".
        const std::string id = std::string(c.otherUser).substr(std::string(c.otherUser).rfind(' ') + 1);
        const int64_t before = scalar("SELECT COUNT(*) FROM Projection").toLong();
        // Each case starts from the first row, whatever row the last case ended on, before Find
        // looks for the key.
        rs->MoveFirst();
        rs->Find("ProjectionID = " + id);
        basic::Error refused = adotest::caught([&] { rs->Delete(); });
        EXPECT_EQ(refused.number(), provider::RowNotFound);
        EXPECT_EQ(refused.description(),
                  "Row cannot be located for deleting. Some values may have been changed since it was last read.");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Projection").toLong(), before);
        EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), std::stol(id));   // the row stays
    }
    // The row nobody changed goes, compared in every field as read: a real, money, a date.
    rs->MoveFirst();
    // No case touched row 10, so every field still matches what was read and the delete goes
    // through.
    rs->Find("ProjectionID = 10");
    rs->Delete();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Projection WHERE ProjectionID = 10").toLong(), 0);
}

// Kind is left out of the insert and filled by the column's default, 7. The recordset reads the
// new row back and holds that 7, so the next Update's comparison matches and 8 is written.
TEST_F(WriteBackTest, AnAddedRowHoldsWhatTheDatabaseFilledInSoItCanBeEditedAgain) {
    adotest::runFixtureSql(cs, "CREATE TABLE Stamp (StampID INTEGER PRIMARY KEY, Name VARCHAR(20), Kind INT NOT NULL DEFAULT 7)");
    auto rs = adotest::openClient(cs, "SELECT StampID, Name, Kind FROM Stamp", adLockOptimistic);
    rs->AddNew();
    rs->Fields("Name").setValue(Variant("new"));
    rs->Update();
    EXPECT_EQ(rs->Fields("Kind").Value().toLong(), 7);
    rs->Fields("Kind").setValue(Variant(int32_t{8}));
    rs->Update();
    EXPECT_EQ(scalar("SELECT Kind FROM Stamp").toLong(), 8);
}

}  // namespace

// A recordset of thousands of rows (held in many chunks): bookmarks, Find and Filter reach
// rows deep inside it, and rows edited, added, cancelled and deleted there are written back
// and read as written.
TEST(WriteBackLarge, EditsAddsAndDeletesDeepInALargeRecordset) {
    // 9000 rows come from a recursive CTE: ItemID x, Name "item number x", Qty x % 7 and Price x *
    // 0.25, for x from 1 to 9000.
    const int n = 9000;
    std::string cs = adotest::freshDatabaseFromSql(
        "large",
        "CREATE TABLE Item (ItemID INTEGER PRIMARY KEY, Name VARCHAR(60), Qty INT, Price MONEY);"
        "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < " + std::to_string(n) + ") "
        "INSERT INTO Item SELECT x, 'item number ' || x, x % 7, x * 0.25 FROM k");
    auto rs = adotest::openClient(cs, "SELECT ItemID, Name, Qty, Price FROM Item ORDER BY ItemID", adLockOptimistic);
    ASSERT_EQ(rs->RecordCount(), n);
    rs->Find("ItemID = 8200");
    // Here the bookmark of the row with ItemID 8200 is 8200, its one-based place in key order.
    Variant mark = rs->Bookmark();
    EXPECT_EQ(mark.toLong(), 8200);
    rs->Fields("Name").setValue(Variant("renamed"));
    // fromRaw counts ten-thousandths, so 12345 is 1.2345, the price the check below reads back.
    rs->Fields("Price").setValue(Variant(basic::Currency::fromRaw(12345)));
    EXPECT_EQ(rs->Fields("Name").OriginalValue(), Variant("item number 8200"));
    rs->MoveNext();   // writes the row
    EXPECT_EQ(adotest::scalar(cs, "SELECT Name || '/' || Price FROM Item WHERE ItemID = 8200").toString(), "renamed/1.2345");
    rs->Fields("Name").setValue(Variant("not kept"));
    // CancelUpdate on row 8201 drops the unwritten name and shows the value as read again.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Name").Value(), Variant("item number 8201"));

    rs->AddNew();   // cancelled, then added for real
    rs->Fields("Name").setValue(Variant("gone again"));
    rs->CancelUpdate();
    // The cancelled AddNew leaves the count at 9000. The real one below makes it 9001 and reads
    // back identity 9001.
    EXPECT_EQ(rs->RecordCount(), n);
    rs->AddNew();
    rs->Fields("Name").setValue(Variant("a new item with a name longer than eight bytes"));
    rs->Fields("Qty").setValue(Variant(int32_t{3}));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), n + 1);
    EXPECT_EQ(rs->Fields("ItemID").Value().toLong(), n + 1);   // the identity read back

    // The bookmark taken before all these moves still reaches row 8200, which now holds the
    // written name.
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Fields("Name").Value(), Variant("renamed"));
    rs->Move(-8198);   // to ItemID 2
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("ItemID").Value().toLong(), 3);
    // Deleting item 2 and adding one row leaves 9000 rows in the table; MoveNext after the delete
    // went on to item 3.
    EXPECT_EQ(adotest::scalar(cs, "SELECT COUNT(*) FROM Item").toLong(), n);

    // The filter's LIKE uses * as its wildcard. Only the added row has Qty 3 and a name starting
    // "a new".
    rs->setFilter(Variant("Qty = 3 AND Name LIKE 'a new*'"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("ItemID").Value().toLong(), n + 1);
    rs->setFilter(Variant("Qty = 6"));
    // Qty = 6 holds for x = 7k + 6 up to 8994, which is 1285 rows, or 9000 / 7 in integer
    // division. Neither the deleted item 2 nor the added item changes that count, and the last row
    // is 8994.
    EXPECT_EQ(rs->RecordCount(), n / 7);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("ItemID").Value().toLong(), 8994);
}
