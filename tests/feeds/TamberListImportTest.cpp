// The Tamber ship-to list and product list imports end to end: new, stored and re-matched
// ship-tos with their statuses and exceptions, repeats in one list, the list parser; product
// codes added with their heading rows, fractions and repeats.
#include <filesystem>
#include <fstream>

#include "TamberFixture.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/tamber/clsTamberProductImport.h"
#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "data/RecordingRunner.h"
#include "platform/workbook/Workbook.h"

using namespace feedtest;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

// A list row: retailer name, ship-to numbers, branch, store number, location, state.
std::vector<Variant> tamberListRow(Variant name, Variant ids, Variant storeNo, Variant location, Variant state) {
    // Same column layout as the KPX list; the status again lands in column 7.
    return {name, ids, Variant("BR"), storeNo, location, state};
}

}  // namespace

class TamberListImportTest : public TamberTest {
protected:
    // Reads the live row's region as text, with -1 for NULL, from the Tamber table.
    std::string storeOf(const std::string& name, int shipToID) const {
        return text("SELECT ISNULL(RetailerRegionID, -1) FROM TamberShipTo WHERE RetailerName = '" + name +
                    "' AND ShipToID = " + std::to_string(shipToID) + " AND Deleted = 0");
    }
};

// "100-101,105-104" drops its descending range while keeping the rest. ".5" values round half to
// even: 12.5 gives 12 and 13.5 gives 14.
TEST_F(TamberListImportTest, ParseShipTo) {
    struct Case { const char* text; std::vector<int32_t> ids; };
    const Case good[] = {
        {"100-103, 200", {100, 101, 102, 103, 200}},
        {"100-101,105-104", {100, 101}},   // a descending range gives nothing
        {"12.5, 13.5", {12, 14}},          // halves to the even number
        {" 7 ", {7}},
    };
    for (const auto& c : good) EXPECT_EQ(feeds::ParseShipTo(c.text, "clsTamberShipToImport"), c.ids) << c.text;
    // Each must throw: a letter in a number, a leading dash, a descending range alone, an empty
    // part and the empty string.
    for (const char* bad : {"12A", "-5", "103-100", "1,,2", ""}) {
        // An empty source makes a missing throw fail the starts-with check below as well.
        basic::Error e(0, "", "");
        try {
            feeds::ParseShipTo(bad, "clsTamberShipToImport");
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const basic::Error& raised) { e = raised; }
        EXPECT_EQ(e.source().rfind("[clsTamberShipToImport_ParseShipTo]", 0), 0u) << bad << ": " << e.source();
    }
}

// Compared with KPX, row 8 has a number but no store number, location or state, row 9 a name but
// no numbers, and row 11 repeats 800 under a name that differs in case and a trailing blank.
TEST_F(TamberListImportTest, ShipToList) {
    const std::string path = workbookOf(
        {
            {Variant("Tamber ship-tos")},
            {Variant("Name"), Variant("IDs")},
            tamberListRow(Variant("Acme Lumber"), Variant("'800-801"), Variant(7.0), Variant("Portland"), Variant("OR")),  // 3: new, store 6
            tamberListRow(Variant("Acme Lumber"), Variant(500.0), Variant(), Variant(), Variant()),                     // 4: mapped already
            tamberListRow(Variant("Acme Lumber"), Variant("700"), Variant(), Variant(), Variant()),                     // 5: stored, mapped now
            tamberListRow(Variant("Zork Hardware"), Variant("900"), Variant(), Variant("Nowhere"), Variant("ZZ")),      // 6: no root
            tamberListRow(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),                 // 7: no store
            tamberListRow(Variant("Acme Lumber"), Variant("803"), Variant(), Variant(), Variant()),                     // 8: no criteria
            tamberListRow(Variant("Acme Lumber"), Variant(), Variant(), Variant(), Variant()),                          // 9: no numbers
            tamberListRow(Variant("Acme Lumber"), Variant("12A"), Variant(), Variant(), Variant()),                     // 10: bad list
            tamberListRow(Variant("ACME LUMBER "), Variant("800"), Variant(7.0), Variant("Portland"), Variant("OR")),   // 11: a repeat
            tamberListRow(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),                 // 12: a repeat
            {},                                                                                                   // 13
            tamberListRow(Variant("After Blank"), Variant("1"), Variant(), Variant(), Variant()),                       // 14
        },
        "ShipTos.xlsx");
    datatest::RecordingRunner sent;
    clsTamberShipToImport importer;
    script().answerOpenFile(path);
    importer.Import(nullptr, nullptr);
    // The first prompt asked is the file choice, and its first filter must offer both .xlsx and
    // .xls.
    EXPECT_EQ(script().asked().front().filters.front().patterns, "*.xlsx;*.xls");   // .xls and .xlsx alike

    EXPECT_EQ(storeOf("Acme Lumber", 800), "6");
    EXPECT_EQ(storeOf("Acme Lumber", 801), "6");
    // 500 keeps the store 4 given it in the fixture.
    EXPECT_EQ(storeOf("Acme Lumber", 500), "4");
    EXPECT_EQ(storeOf("Acme Lumber", 700), "6");   // matched with its stored store number, location and state
    EXPECT_EQ(storeOf("Zork Hardware", 900), "-1");
    EXPECT_EQ(storeOf("Acme Lumber", 802), "-1");
    // Rows 11 and 12 repeat 800 and 802, yet each is stored once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo WHERE ShipToID IN (800, 802)"), 2);   // repeats not inserted again
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo WHERE RetailerName = 'After Blank'"), 0);
    // The root of a name is looked up once.
    long rootQueries = 0;
    // Counts sent queries holding the Difference call for 'Acme Lumber'. All the rows under that
    // exact name share one lookup.
    for (const auto& t : sent.texts()) rootQueries += t.find("Difference(RetailerRegionDesc, 'Acme Lumber')") != std::string::npos;
    EXPECT_EQ(rootQueries, 1);

    // The results are opened from the path the importer reports.
    auto saved = workbook::Workbook::open(importer.SavedPath());
    auto sheet = saved->Sheets(1);
    const std::vector<std::string> statuses = {
        "Matched to Retailer 6", "Already in DB", "Matched to Retailer 6", "Retailer Root:Zork Hardware not found!",
        "No Matches found.", "No Criteria Given.", "Validation Failed: both RetailerName and ShipToID required.", "",
        "Already in DB", "No Matches found.", ""};
    // Rows 3 to 13 in order. Row 10's bad list and the empty row 13 leave the cell empty. Row 11
    // reads "Already in DB" because row 3 stored 800 earlier in the same run.
    for (int r = 3; r <= 13; ++r) EXPECT_EQ(feeds::CellText(sheet->Cells(r, 7)), statuses[r - 3]) << "row " << r;

    // Each exception is flattened to "row kind message" so that one string holds all three.
    std::vector<std::string> seen;
    for (const auto& e : importer.Exceptions())
        seen.push_back(std::to_string(e->RowID()) + " " + e->ExceptionTypeString() + " " + e->Message());
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], "6 Root Match Retailer Root: Zork Hardware not found.");
    EXPECT_EQ(seen[1], "7 Store Match Couldn't Match Store: No Matches found.");
    EXPECT_EQ(seen[2], "8 Store Match Couldn't Match Store: No Criteria Given.");
    EXPECT_EQ(seen[3], "9 Validation RetailerName and ShipToID are required.");
    // The Critical message is matched by prefix only, since the parser's error text follows it.
    EXPECT_EQ(seen[4].rfind("10 Critical Critical: ", 0), 0u) << seen[4];
    EXPECT_EQ(seen[5], "12 Store Match Couldn't Match Store: No Matches found.");
    // A Root or Store Match holds the ship-to stored right after, which the collection keeps once.
    auto root = std::dynamic_pointer_cast<clsTamberExceptionMatchRoot>(importer.Exceptions()[0]);
    ASSERT_TRUE(root && root->TamberShipTo());
    // The collection is keyed by "K" plus the stored TamberShipToID. Getting the same pointer back
    // shows the exception and the collection share one record.
    const std::string key = "K" + std::to_string(root->TamberShipTo()->TamberShipToID());
    EXPECT_EQ(importer.TamberShipToCollection().Item(key), root->TamberShipTo());
    // 500 is absent because it was already mapped, while 803 from the no-criteria row is kept.
    EXPECT_EQ(importer.TamberShipToCollection().Count(), 6);   // 800, 801, 700, 900, 802, 803
}

TEST_F(TamberListImportTest, ABadListIsOneCriticalException) {
    const fs::path junk = folder() / "junk.xls";
    std::ofstream(junk) << "not a workbook";
    clsTamberShipToImport importer;
    script().answerOpenFile(junk.string());
    importer.Import(nullptr, nullptr);
    ASSERT_EQ(importer.Exceptions().size(), 1u);
    EXPECT_EQ(importer.Exceptions()[0]->RowID(), -1);
    // The whole-workbook failure is reported as one Critical on row -1.
    EXPECT_EQ(importer.Exceptions()[0]->Message().rfind("Critical: ", 0), 0u);

    clsTamberShipToImport cancelled;
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    cancelled.Import(nullptr, nullptr);
    // An empty file answer shows "Import cancelled." and leaves no exception.
    EXPECT_EQ(script().asked().back().prompt, "Import cancelled.");
    EXPECT_FALSE(cancelled.HasExceptions());
}

TEST_F(TamberListImportTest, ProductList) {
    const std::string path = workbookOf(
        {
            {Variant("MajorMinor"), Variant("Description")},   // 1: heading, passed over
            {Variant(1001.0), Variant("changed description")}, // 2: in the map: left as it is
            {Variant(2001.5), Variant("half")},                // 3: 2002 (half to even)
            {Variant(2002.5), Variant("half again")},          // 4: 2002 again: passed over
            {Variant("3001"), Variant()},                      // 5: no description: passed over
            {Variant(13.5), Variant("thirteen")},              // 6: 14
            {Variant(3e10), Variant("too big")},               // 7: a message
            {},                                                // 8: ends the list
            {Variant(4001.0), Variant("after")},
        },
        "Products.xlsx");
    clsTamberProductImport importer;
    script().answerOpenFile(path);
    // The result 7 counts every row read before the empty row 8, the heading and passed-over rows
    // included. Row 7's 3e10 is out of range and gives the one message, which names its line.
    EXPECT_EQ(importer.Import(nullptr), 7);
    ASSERT_EQ(importer.ErrorCount(), 1);
    EXPECT_EQ(importer.ErrorMessages()[0].rfind("ReadLine: 7 Error: ", 0), 0u) << importer.ErrorMessages()[0];
    // 1001 keeps its stored description.
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 1001"), "4X8 Sheathing");
    // Row 4's 2002.5 also rounds to 2002 and is passed over, so row 3's description stays.
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 2002"), "half");
    EXPECT_EQ(text("SELECT ISNULL(ProductTypeID, -1) FROM TamberProduct WHERE MajorMinorID = 2002"), "-1");
    // 13.5 rounds half to even, giving 14.
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 14"), "thirteen");
    // 3001 has no description and 4001 lies below the empty row, so neither is stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID IN (3001, 4001)"), 0);

    // A list whose first row is empty in columns 1 and 2 adds nothing and reads no row.
    const std::string empty =
        workbookOf({{Variant(), Variant(), Variant("note")}, {Variant(5001.0), Variant("below")}}, "Empty.xlsx");
    clsTamberProductImport none;
    script().answerOpenFile(empty);
    // A first row empty in columns 1 and 2 ends the list at once. The note in column 3 does not
    // keep it going.
    EXPECT_EQ(none.Import(nullptr), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID = 5001"), 0);

    // A list below empty rows starts where the used range does; its rows count from there.
    const std::string lower = workbookOf({{Variant("MajorMinor"), Variant("Description")},
                                          {Variant(6001.0), Variant("lower")},
                                          {Variant(6002.0), Variant("lower too")}},
                                         "Lower.xlsx", 3);
    clsTamberProductImport below;
    script().answerOpenFile(lower);
    // The list starts lower on the sheet. Import still returns 3, the heading and two codes,
    // counting from the first used row.
    EXPECT_EQ(below.Import(nullptr), 3);
    EXPECT_FALSE(below.HasErrors());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID IN (6001, 6002)"), 2);
}
