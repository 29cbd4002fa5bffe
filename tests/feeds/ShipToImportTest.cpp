// The ship-to list import end to end: new, stored and re-matched ship-tos, the root cache,
// stores not found, validation, the ship-to list parser, the status column read back, and an
// .xls list whose results go to a new .xlsx; and the product list import.
#include <filesystem>
#include <fstream>

#include "FeedsFixture.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/clsKPXProductImport.h"
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "data/RecordingRunner.h"
#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"

using namespace feedtest;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

// A list row: retailer name, ship-to numbers, branch, store number, location, state.
std::vector<Variant> listRow(Variant name, Variant ids, Variant storeNo, Variant location, Variant state) {
    // The branch is always "BR" so stored rows can be checked for it. The importer writes each
    // row's status into column 7, just past these six values.
    return {name, ids, Variant("BR"), storeNo, location, state};
}

}  // namespace

class ShipToImportTest : public FeedsTest {
protected:
    // The script must hold the file answer before Import runs, because Import asks for the file
    // itself.
    void import(clsKPXShipToImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        importer.Import(nullptr, nullptr);
    }
    // Reads the RetailerRegionID of the live row (Deleted = 0) as text, with -1 for NULL, so an
    // unmatched ship-to compares as the plain string "-1".
    std::string storeOf(const std::string& name, int shipToID) const {
        return text("SELECT ISNULL(RetailerRegionID, -1) FROM KPXShipTo WHERE RetailerName = '" + name +
                    "' AND ShipToID = " + std::to_string(shipToID) + " AND Deleted = 0");
    }
};

// Ranges expand inclusively and duplicates are kept. Blanks around numbers and dashes are ignored.
// A descending range beside other parts is dropped ("10-5,7" gives 7), but alone it is an error
// ("10-5" is in the bad list).
TEST_F(ShipToImportTest, ParseShipTo) {
    struct Case { const char* text; std::vector<int32_t> ids; };
    const Case good[] = {
        {"100-102,105", {100, 101, 102, 105}},
        {"5,5", {5, 5}},
        {" 100 - 105 ", {100, 101, 102, 103, 104, 105}},
        {"10-5,7", {7}},
        {"42", {42}},
    };
    // The second argument names the caller. It becomes the prefix of the raised error's source,
    // which the bad cases check.
    for (const auto& c : good) EXPECT_EQ(feeds::ParseShipTo(c.text, "clsKPXShipToImport"), c.ids) << c.text;
    // Each bad input must throw: empty parts, a trailing or leading dash, two dashes, letters, the
    // empty string and a range as wide as "1-20000".
    for (const char* bad : {"105-100", "10-5", "100,,105", "100,", "-5", "5-", "1-2-3", "abc", "", "1-20000"}) {
        // The error starts with an empty source. If nothing is thrown, the starts-with check below
        // fails as well instead of passing.
        basic::Error e(0, "", "");
        try {
            feeds::ParseShipTo(bad, "clsKPXShipToImport");
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const basic::Error& raised) { e = raised; }
        // rfind(prefix, 0) == 0 is a starts-with test. The source must open with the caller's name
        // joined to "_ParseShipTo".
        EXPECT_EQ(e.source().rfind("[clsKPXShipToImport_ParseShipTo]", 0), 0u) << bad << ": " << e.source();
    }
}

// The trailing numbers are sheet rows. The title and header take rows 1 and 2, so data starts at
// row 3. The empty row 13 ends the list, so row 14 is never read.
TEST_F(ShipToImportTest, NewStoredAndRematchedShipTos) {
    const std::string path = workbookOf(
        {
            {Variant("Ship-to list")},
            {Variant("Name"), Variant("IDs")},
            listRow(Variant("Acme Lumber"), Variant("'800-801"), Variant(7.0), Variant("Portland"), Variant("OR")),  // 3: new, store 6
            listRow(Variant("Acme Lumber"), Variant(500.0), Variant(), Variant(), Variant()),                     // 4: stored, has a store
            listRow(Variant("Acme Lumber"), Variant("700"), Variant(), Variant(), Variant()),                     // 5: stored, matched now
            listRow(Variant("Zork Hardware"), Variant("900"), Variant(), Variant("Nowhere"), Variant("ZZ")),      // 6: no root
            listRow(Variant("Zork Hardware"), Variant("901"), Variant(), Variant(), Variant()),                   // 7: no root, cached
            listRow(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),                 // 8: no store
            listRow(Variant(), Variant(), Variant(), Variant(), Variant()),                                       // 9: only C
            listRow(Variant("Acme Lumber"), Variant("'100,,105"), Variant(), Variant(), Variant()),                // 10: bad list
            listRow(Variant("Acme Lumber"), Variant("800"), Variant(7.0), Variant("Portland"), Variant("OR")),    // 11: met again
            listRow(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),                 // 12: met again, unmatched
            {},                                                                                                   // 13
            listRow(Variant("After Blank"), Variant("1"), Variant(), Variant(), Variant()),                       // 14
        },
        "ShipTos.xlsx");
    // The recorder keeps every SQL text sent while it lives. It is made before Import so that the
    // root lookups can be counted below.
    datatest::RecordingRunner sent;
    clsKPXShipToImport importer;
    import(importer, path);

    // New ship-tos 800 and 801 matched to store 6 (Portland #7 OR), inserted as KPX rows once.
    EXPECT_EQ(storeOf("Acme Lumber", 800), "6");
    EXPECT_EQ(storeOf("Acme Lumber", 801), "6");
    // Row 11 names 800 again with the same data, yet one row exists. A ship-to met twice in one
    // list is inserted only once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE ShipToID = 800"), 1);
    EXPECT_EQ(text("SELECT DataSource FROM KPXShipTo WHERE ShipToID = 801"), "KPX");
    EXPECT_EQ(text("SELECT Branch FROM KPXShipTo WHERE ShipToID = 801"), "BR");
    // Stored 700 had no store: matched now by its stored values (Portland #7 OR).
    EXPECT_EQ(storeOf("Acme Lumber", 700), "6");
    // Zork Hardware has no root, so 900 is stored with a NULL region, shown here as -1.
    EXPECT_EQ(storeOf("Zork Hardware", 900), "-1");
    EXPECT_EQ(storeOf("Acme Lumber", 802), "-1");
    // Rows 8 and 12 both name 802 and neither matches a store, yet it is stored once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE ShipToID = 802"), 1);
    // "After Blank" sits below the empty row 13 and is never read.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE RetailerName = 'After Blank'"), 0);
    // The bad list "100,,105" raises a Critical on row 10 and stores none of its numbers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE ShipToID IN (100, 105)"), 0);

    // One root lookup per name, the failed one included.
    long lookups = 0;
    // This counts queries that begin with the root-matching SELECT. Acme Lumber and Zork Hardware
    // cause one each, so a failed name is remembered and row 7 sends no second lookup.
    for (const auto& t : sent.texts()) lookups += t.rfind("SELECT RetailerRegionID, Difference(RetailerRegionDesc", 0) == 0;
    EXPECT_EQ(lookups, 2);

    // The collection: what was written and not matched already, each once.
    std::vector<int32_t> kept;
    // The collection is 1-based. Its order follows first appearance: 800 and 801 from row 3, 700
    // from row 5, 900 and 901 from rows 6 and 7, 802 from row 8. 500 is absent because it already
    // had a store, and the repeats on rows 11 and 12 add nothing.
    for (long i = 1; i <= importer.KPXShipToCollection().Count(); ++i)
        kept.push_back(importer.KPXShipToCollection().Item(i)->ShipToID());
    EXPECT_EQ(kept, (std::vector<int32_t>{800, 801, 700, 900, 901, 802}));

    // Exceptions come in row order and only message prefixes are compared, since the Critical
    // message carries error text after "Critical: ". Row 12 raises a Store Match again, while row
    // 11 raises nothing because 800 matched on first sight.
    struct Expected { int row; const char* kind; std::string message; };
    const Expected expected[] = {
        {6, "Root Match", "Retailer Root: Zork Hardware not found."},
        {7, "Root Match", "Retailer Root: Zork Hardware not found."},
        {8, "Store Match", "Couldn't Match Store: No Matches found."},
        {9, "Validation", "RetailerName and ShipToID are required."},
        {10, "Critical", "Critical: "},
        {12, "Store Match", "Couldn't Match Store: No Matches found."},
    };
    ASSERT_EQ(importer.Exceptions().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = *importer.Exceptions()[i];
        EXPECT_EQ(e.RowID(), expected[i].row) << i;
        EXPECT_EQ(e.ExceptionTypeString(), expected[i].kind) << i;
        EXPECT_EQ(e.Message().rfind(expected[i].message, 0), 0u) << e.Message();
    }
    // The first exception, from row 6, is the root-miss kind and carries the ship-to record it was
    // raised for.
    auto rootMiss = std::dynamic_pointer_cast<clsKPXExceptionMatchRoot>(importer.Exceptions()[0]);
    ASSERT_TRUE(rootMiss);
    EXPECT_GT(rootMiss->kpxShipTo()->KPXShipToID(), 3);   // the record, stored after the exception was made

    // The status column, read back from the saved file.
    EXPECT_EQ(importer.SavedPath(), path);
    auto saved = workbook::Workbook::open(path);
    auto sheet = saved->Sheets(1);
    const std::pair<int, std::string> statuses[] = {
        {3, "Matched to Retailer 6"}, {4, "Already in DB"}, {5, "Matched to Retailer 6"},
        {6, "Retailer Root:Zork Hardware not found!"}, {8, "No Matches found."},
        {9, "Validation Failed: both RetailerName and ShipToID required."}, {10, ""}, {14, ""}};
    // Column 7 holds the status text. The root-miss wording differs from its exception message
    // ("Root:Zork … not found!"). Row 10's Critical leaves the cell empty, and row 14, past the
    // end, is untouched.
    for (const auto& [row, status] : statuses) EXPECT_EQ(feeds::CellText(sheet->Cells(row, 7)), status) << row;
}

TEST_F(ShipToImportTest, CancelledAndXls) {
    clsKPXShipToImport cancelled;
    // An empty answer to the file prompt counts as a cancel. The importer shows "Import
    // cancelled.", answered OK here, and records no exception.
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    cancelled.Import(nullptr, nullptr);
    EXPECT_EQ(script().asked().back().prompt, "Import cancelled.");
    EXPECT_FALSE(cancelled.HasExceptions());

    // A workbook that cannot be opened: one Critical on row -1.
    const fs::path junk = folder() / "junk.xls";
    // A file named .xls whose content is plain text, so opening it fails.
    std::ofstream(junk) << "not a workbook";
    clsKPXShipToImport broken;
    // Resets the script between the cancelled run and this one.
    script().clear();
    import(broken, junk.string());
    ASSERT_EQ(broken.Exceptions().size(), 1u);
    // RowID -1 marks a failure of the whole workbook rather than of one row.
    EXPECT_EQ(broken.Exceptions()[0]->RowID(), -1);

    // The rest needs soffice to make a real .xls. Without it the test stops here, after the checks
    // above have run.
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    // The list row sits on sheet row 3, below a title and a blank row. 650 is a numeric cell, and
    // Toronto #3 CAD is expected to match store 8.
    const std::string xls = asXls(workbookOf({{Variant("List")}, {}, listRow(Variant("Bolt Supply"), Variant(650.0),
                                                                             Variant(3.0), Variant("Toronto"), Variant("CAD"))},
                                             "List.xlsx"));
    ASSERT_FALSE(xls.empty());
    // A file already named List.xlsx, which the importer must neither save over nor change.
    const std::string unmarked = workbookOf({{Variant("someone else's")}}, "List.xlsx");
    const std::string xlsBefore = Bytes(xls), unmarkedBefore = Bytes(unmarked);
    clsKPXShipToImport importer;
    import(importer, xls);
    EXPECT_FALSE(importer.HasExceptions());
    EXPECT_EQ(storeOf("Bolt Supply", 650), "8");
    // The .xls is not written over. Results go to a new .xlsx named after it, and " (2)" is added
    // because List.xlsx is taken.
    EXPECT_EQ(importer.SavedPath(), (fs::path(xls).parent_path() / "List (2).xlsx").string());
    EXPECT_EQ(Bytes(xls), xlsBefore);
    EXPECT_EQ(Bytes(unmarked), unmarkedBefore);
    // The saved file is read back through soffice. seen is 0-based, so [2][6] is sheet row 3,
    // column 7.
    auto seen = sheetAsSeenBySoffice(importer.SavedPath(), "Sheet1");
    ASSERT_GE(seen.size(), 3u);
    ASSERT_GE(seen[2].size(), 7u);
    EXPECT_EQ(seen[2][6], "Matched to Retailer 8");
}

TEST_F(ShipToImportTest, ProductList) {
    const std::string path = workbookOf(
        {
            {Variant("Major/Minor"), Variant("Description")},   // 1: heading, skipped
            {Variant(1001.0), Variant("changed description")},  // 2: known, not written
            {Variant(2001.5), Variant("half")},                 // 3: rounds to 2002 (half to even)
            {Variant(), Variant("no number")},                  // 4: skipped
            {Variant("3001"), Variant("   ")},                  // 5: a description of blanks
            {Variant(2002.0), Variant("twice")},                // 6: new twice
            {},                                                 // 7: ends the list
            {Variant(4001.0), Variant("after")},
        },
        "Products.xlsx");
    clsKPXProductImport importer;
    script().answerOpenFile(path);
    // The result 2 equals the codes newly stored, 2002 and 3001. The known 1001 and the repeat of
    // 2002 add nothing.
    EXPECT_EQ(importer.Import(nullptr), 2);
    EXPECT_FALSE(importer.HasErrors());
    // A code already stored keeps its description, whatever the list says.
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 1001"), "2x10 Joist");
    // 2002 is named by rows 3 and 6 and ends with row 6's description.
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 2002"), "twice");
    // Codes added from the list get no product type.
    EXPECT_EQ(text("SELECT ISNULL(ProductTypeID, -1) FROM KPXProduct WHERE MajorMinorID = 2002"), "-1");
    // A description made only of blanks is stored as it is, not trimmed.
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 3001"), "   ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXProduct WHERE MajorMinorID = 4001"), 0);

    clsKPXProductImport cancelled;
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    // A cancelled file choice returns 0 and records no error.
    EXPECT_EQ(cancelled.Import(nullptr), 0);
    EXPECT_FALSE(cancelled.HasErrors());

    const fs::path junk = folder() / "junk.xlsx";
    std::ofstream(junk) << "not a workbook";
    clsKPXProductImport broken;
    script().answerOpenFile(junk.string());
    EXPECT_EQ(broken.Import(nullptr), 0);
    ASSERT_EQ(broken.ErrorCount(), 1);
    // An unreadable workbook gives 0 and exactly one error, beginning "Critical Error: ".
    EXPECT_EQ(broken.ErrorMessages()[0].rfind("Critical Error: ", 0), 0u);
}
