// The pick-list fillers and loaders of plain combos, code combos and grid columns, on a
// fixture database, with the exact list texts.
#include <QLabel>
#include <set>

#include "UiTest.h"
#include "data/RecordingRunner.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/grid/Grid.h"
#include "support/Raised.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsRetailerRegionCoefficient.h"

using basic::Variant;
using testsupport::caught;

// Each test gets a new plain combo, code combo and four-column grid; the entries helpers render a
// list as "key text" strings so one comparison checks keys, texts and order together.
class LoadersTest : public uitest::UiTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        combo = std::make_unique<controls::ComboBox>();
        code = std::make_unique<controls::ZEVComboBox>();
        grid = std::make_unique<controls::Grid>();
        grid->setCols(4);
    }
    static std::vector<std::string> entries(const controls::ComboBox& c) {
        std::vector<std::string> out;
        // A plain combo's key is its item data.
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(std::to_string(c.ItemData(i)) + " " + c.List(i));
        return out;
    }
    static std::vector<std::string> entries(const controls::ZEVComboBox& c) {
        std::vector<std::string> out;
        // A code combo's key is a Variant, turned to text with CStr.
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(basic::CStr(c.Key(i)) + " " + c.ItemText(i));
        return out;
    }
    // Rebate programs: builder ones "Tier B" (of builder 21) and "Alpha B", a retailer one.
    void fillPrograms() {
        // Program names sort in a different order from their IDs, which the tiered-program test
        // relies on when it expects 32 before 31.
        run("INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
            "VALUES (31, 'Tier B', '12/31/2009', 'B')");
        run("INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
            "VALUES (32, 'Alpha B', '12/31/2008', 'B')");
        run("INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
            "VALUES (33, 'Retail Plan', '12/31/2009', 'R')");
    }
    // Amount types: builder types 1 Model (grouping III, reduction R), 2 Unit (IV, P), 3 Floor
    // (a retailer grouping, R); retail types 101 Co-op (grouping III, R) and 102 Freight (no
    // reduction type: left out).
    void fillAmountTypes() {
        run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1, AccrualGroupingID = 7 WHERE BuilderRebateBaseTypeID = 1");
        run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 2, AccrualGroupingID = 8 WHERE BuilderRebateBaseTypeID = 2");
        run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1, AccrualGroupingID = 3 WHERE BuilderRebateBaseTypeID = 3");
        run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc, AccrualGroupingID, ReductionTypeID) "
            "VALUES (101, 'Co-op', 3, 1)");
        // This type is inserted without a reduction type, so the amount-type loaders leave it out
        // while LoadRetailRebateTypes still lists it.
        run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (102, 'Freight')");
    }
    // One active mill, one inactive but always included, one inactive and not included; the mill
    // lists below show only the first two, sorted by name.
    void fillMills() {
        run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude) VALUES (1, 'North', 0, 0)");
        run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude) VALUES (2, 'East', 1, 1)");
        run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude) VALUES (3, 'Closed', 1, 0)");
    }
    std::unique_ptr<controls::ComboBox> combo;
    std::unique_ptr<controls::ZEVComboBox> code;
    std::unique_ptr<controls::Grid> grid;
};

TEST_F(LoadersTest, TheThreeFillers) {
    const Variant null = Variant::Null();
    // A new recordset is built for each load rather than one being reused.
    auto rows = [&] { return uitest::MemoryRecordset({"K", "T"}, {{1, "One"}, {2, null}, {3, ""}}); };
    // A plain combo is appended to, a null text giving an empty entry.
    LedgraForm::LoadCombo(*combo, *rows(), "K", "T");
    // The second load appends to the first, giving six entries; the null text and the empty text
    // both end up as an empty entry.
    LedgraForm::LoadCombo(*combo, *rows(), "K", "T");
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"1 One", "2 ", "3 ", "1 One", "2 ", "3 "}));
    // The code combo's list is replaced, its choice kept only when asked.
    LedgraForm::LoadEnhancedCombo(*code, *rows(), "K", "T", false);
    code->setValue(Variant(2));
    LedgraForm::LoadEnhancedCombo(*code, *rows(), "K", "T", true);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 One", "2 ", "3 "}));
    EXPECT_EQ(code->Value().toLong(), 2);
    LedgraForm::LoadEnhancedCombo(*code, *rows(), "K", "T", false);
    EXPECT_TRUE(code->Value().isNull());
    // A grid column's list, an empty text as one blank; column -1 is column 0.
    auto gridRows = uitest::MemoryRecordset({"K", "T"}, {{1, "One"}, {3, ""}});
    // Each entry is "#key;text", joined by "|"; the empty text is written as a single space.
    LedgraForm::LoadGridColumnCombo(*grid, *gridRows, "K", "T", 2);
    EXPECT_EQ(grid->ColComboList(2), "#1;One|#3; ");
    LedgraForm::LoadGridColumnCombo(*grid, *gridRows, "K", "T", -1);
    EXPECT_EQ(grid->ColComboList(0), "#1;One|#3; ");

    // An empty recordset: the combo unchanged, the code combo emptied, the column's list empty.
    auto empty = [] { return uitest::MemoryRecordset({"K", "T"}, {}); };
    // An empty recordset leaves the plain combo with its six entries, empties the code combo and
    // writes an empty column list.
    LedgraForm::LoadCombo(*combo, *empty(), "K", "T");
    EXPECT_EQ(combo->ListCount(), 6);
    LedgraForm::LoadEnhancedCombo(*code, *empty(), "K", "T", true);
    EXPECT_EQ(code->ListCount(), 0);
    LedgraForm::LoadGridColumnCombo(*grid, *empty(), "K", "T", 2);
    EXPECT_EQ(grid->ColComboList(2), "");

    // Nulls the fillers cannot take, with the entries added so far kept.
    combo->Clear();
    auto e = caught([&] { LedgraForm::LoadCombo(*combo, *uitest::MemoryRecordset({"K", "T"}, {{1, "a"}, {null, "b"}}), "K", "T"); });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_EQ(e.source().rfind("[LedgraForm_LoadCombo]", 0), 0u);
    EXPECT_EQ(combo->ListCount(), 2);   // the second entry's text went in before its key failed
    // The grid filler rejects the null text in the second row, which both combo fillers took as an
    // empty entry.
    EXPECT_EQ(caught([&] { LedgraForm::LoadGridColumnCombo(*grid, *rows(), "K", "T", 1); }).number(),
              basic::err::InvalidUseOfNull);
}

TEST_F(LoadersTest, MillsAndAmountTypes) {
    fillMills();
    fillAmountTypes();
    // The pointer may be a combo, which gets entries, a grid, whose given column gets the list, or
    // another widget such as a label, which is left alone without an error.
    LedgraForm::LoadMillCombo(combo.get(), 0);
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"2 East", "1 North"}));
    LedgraForm::LoadMillCombo(grid.get(), 3);
    EXPECT_EQ(grid->ColComboList(3), "#2;East|#1;North");
    QLabel label;
    LedgraForm::LoadMillCombo(&label, 0);   // left alone

    // The builder list starts with a blank entry keyed 0, then the builder types by name, each
    // with a parenthesised suffix.
    LedgraForm::LoadAmountTypeCombo(grid.get(), "B", 1);
    EXPECT_EQ(grid->ColComboList(1), "#0; |#3;Floor (R)|#1;Model (P)|#2;Unit (F)");
    combo->Clear();
    // The retail list leaves out type 102, which has no reduction type.
    LedgraForm::LoadAmountTypeCombo(combo.get(), "R", 0);
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"0 ", "101 Co-op (P)"}));
    // An unknown code raises ObjectVariableNotSet for a combo, but the same code on a label raises
    // nothing, so a label is left alone whatever the code.
    auto e = caught([&] { LedgraForm::LoadAmountTypeCombo(combo.get(), "X", 0); });
    EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
    EXPECT_EQ(e.source().rfind("[LedgraForm_LoadAmountTypeCombo]", 0), 0u);
    LedgraForm::LoadAmountTypeCombo(&label, "X", 0);
}

TEST_F(LoadersTest, ProductsAndBaseTypes) {
    LedgraForm::LoadProductCombo(*combo);
    // The fixture holds nine products; the first listed is the one with ID 1.
    EXPECT_EQ(combo->ListCount(), 9);
    EXPECT_EQ(entries(*combo).front(), "1 Orlin-Joist Sales");
    // Only type 1 gets a reduction type, so only it shows a non-empty suffix; the others show
    // empty parentheses, all sorted by name.
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID = 1");
    combo->Clear();
    LedgraForm::LoadBuilderRebateBaseTypeCombo(*combo);
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"3 Floor ()", "5 Lin Ft ()", "1 Model (REB)",
                                                         "4 Percent Sales ()", "2 Unit ()"}));
    LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(code.get(), 0);
    EXPECT_EQ(entries(*code).size(), 5u);
    // Column -1 writes column 0 as in the generic grid filler; a plain combo is not accepted and
    // raises error 438.
    LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(grid.get(), -1);
    EXPECT_EQ(grid->ColComboList(0), "#3;Floor ()|#5;Lin Ft ()|#1;Model (REB)|#4;Percent Sales ()|#2;Unit ()");
    EXPECT_EQ(caught([&] { LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(combo.get(), 0); }).number(), 438);
}

TEST_F(LoadersTest, CodeComboLoaders) {
    // Three managers with different type codes, the third inactive.
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (1, 'Fay', 'F', 'Y')");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (2, 'Rex', 'R', 'Y')");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (3, 'Ned', 'N', 'N')");
    // With false only the first manager is listed, with true the second is added, and the third is
    // in neither list.
    LedgraForm::LoadFTManagersEnhancedCombo(*code, false);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 Fay"}));
    LedgraForm::LoadFTManagersEnhancedCombo(*code, true);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 Fay", "2 Rex"}));
    LedgraForm::LoadBuilderPayoutTypeEnhancedCombo(*code);
    EXPECT_EQ(entries(*code).size(), 3u);
    LedgraForm::LoadRetailPayoutTypeEnhancedCombo(*code);
    // Retail payout types are keyed by letter and ordered by text.
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"A Annual", "M Monthly", "Q Quarterly"}));
    run("INSERT INTO Markets (MarketID, Name, Inactive) VALUES (1, 'South', 0)");
    run("INSERT INTO Markets (MarketID, Name, ParentMarketID, Inactive) VALUES (2, 'Georgia', 1, 0)");
    // A market with a parent is shown as "parent - child".
    LedgraForm::LoadRegionMarketEnhancedCombo(*code, false);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 South", "2 South - Georgia"}));

    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (101, 'Co-op')");
    // The same loader fills a code combo, column 0 of a grid or a plain combo, but raises error
    // 438 for a label, unlike the mill loader, which ignores one.
    LedgraForm::LoadRetailRebateTypeCombo(code.get());
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"101 Co-op"}));
    LedgraForm::LoadRetailRebateTypeCombo(grid.get());
    EXPECT_EQ(grid->ColComboList(0), "#101;Co-op");
    LedgraForm::LoadRetailRebateTypeCombo(combo.get());
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"101 Co-op"}));
    QLabel label;
    EXPECT_EQ(caught([&] { LedgraForm::LoadRetailRebateTypeCombo(&label); }).number(), 438);
}

TEST_F(LoadersTest, TieredProgramsSelectTheFirstOnlyWithADefault) {
    fillCustomers();
    fillPrograms();
    // Builder programs are sorted by name; without a default nothing is selected.
    LedgraForm::LoadTieredProgramsEnhancedCombo(*code, "B", 0);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"32 Alpha B", "31 Tier B"}));
    EXPECT_TRUE(code->Value().isNull());
    // Passing true selects the first entry: 32 for builders and 33, the only retailer program, for
    // "R".
    LedgraForm::LoadTieredProgramsEnhancedCombo(*code, "B", 0, Variant(true));
    EXPECT_EQ(code->Value().toLong(), 32);
    LedgraForm::LoadTieredProgramsEnhancedCombo(*code, "R", 0, Variant(true));
    EXPECT_EQ(code->Value().toLong(), 33);
    // A builder with no program of its own: nothing to select, and nothing selected.
    LedgraForm::LoadTieredProgramsEnhancedCombo(*code, "B", 24, Variant(true));
    EXPECT_EQ(code->ListCount(), 0);
    EXPECT_TRUE(code->Value().isNull());
}

TEST_F(LoadersTest, RegionPickListsByKindAndDistributor) {
    fillCustomers();
    // Builder regions are listed by name with their state; "R" with distributor 0 lists the
    // top-level retailers.
    LedgraForm::LoadRegionPicklistCombo(*code, "B", 0, false);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"25 Bayside, GA", "22 Harbor Homes North, GA",
                                                        "23 Harbor Homes South, FL", "21 Harbor Homes, GA",
                                                        "24 Summit Builders, CO"}));
    LedgraForm::LoadRegionPicklistCombo(*code, "R", 0, false);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 Acme Lumber", "7 Bolt Supply"}));
    // The top-level retailers of the regions a distributor serves, each once; KPX serves a store.
    LedgraForm::LoadRegionPicklistCombo(*code, "R", 4, false);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"1 Acme Lumber"}));
    // Any other code lists the active distributor regions, branches included, by their own
    // name (the branches of one distributor share it).
    addDistributor(17, 0, "Closed Supply", "", "", 0x1000);
    // Lower-case "r" and the empty code take the same path as "D", so the code is compared with
    // its case.
    for (const char* other : {"D", "r", ""}) {
        LedgraForm::LoadRegionPicklistCombo(*code, other, 0, false);
        auto listed = entries(*code);
        ASSERT_EQ(listed.size(), 5u) << other;
        // The first three are compared as a set, so their order among themselves is not checked;
        // the last two are fixed.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.begin() + 3),
                  (std::set<std::string>{"11 Ajax Wholesale", "12 Ajax Wholesale - Macon, GA", "13 Ajax Wholesale - Waco, TX"}))
            << other;
        EXPECT_EQ(listed[3], "16 Bolt Distribution - Toledo, OH");
        EXPECT_EQ(listed[4], "4 KPX");
    }
    // The report chooser reloads the retailers when the distributor changes, keeping the choice.
    LedgraForm::LoadRegionPicklistCombo(*code, "R", 11, false);
    code->setValue(Variant(7));
    LedgraForm::LoadRegionPicklistCombo(*code, "R", 0, true);
    EXPECT_EQ(code->Value().toLong(), 7);
    LedgraForm::LoadRegionPicklistCombo(*code, "R", 16, true);
    EXPECT_TRUE(code->Value().isNull());   // Bolt Supply is not one of its retailers

    // The retailer's divisions are listed; setting Attributes to 4096 on region 3 removes it from
    // the list.
    LedgraForm::LoadRetailerDivisionCombo(*code, "R", 1);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"2 Acme East", "3 Acme West"}));
    run("UPDATE RetailerRegion SET Attributes = 4096 WHERE RetailerRegionID = 3");
    LedgraForm::LoadRetailerDivisionCombo(*code, "R", 1);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"2 Acme East"}));
    // Pointing region 6 at division 3 brings region 3 back although its Attributes still hold
    // 4096.
    run("UPDATE RetailerRegion SET DivisionID = 3 WHERE RetailerRegionID = 6");   // still serves as a division
    LedgraForm::LoadRetailerDivisionCombo(*code, "R", 1);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"2 Acme East", "3 Acme West"}));
}

TEST_F(LoadersTest, ImportBatchesShowTheirCreationTimeAndFile) {
    run("INSERT INTO KPXBatch (BatchID, CreatedDate, Filename, DataSource) VALUES (5, '2008-03-31 14:05:00', 'kpx.xls', NULL)");
    run("INSERT INTO KPXBatch (BatchID, CreatedDate, Filename, DataSource) VALUES (6, '2008-04-02 09:30:00', 'k2.xls', 'KPX')");
    run("INSERT INTO KPXBatch (BatchID, CreatedDate, Filename, DataSource) VALUES (7, '2008-03-09 10:00:00', 'rov.xls', 'ROV')");
    run("INSERT INTO TamberBatch (BatchID, CreatedDate, Filename) VALUES (3, '2007-12-01 00:00:00', 'tamber.xls')");
    // Batches of the given source are listed newest first, each text being the creation time in a
    // fixed-width month, day, year and 12-hour form followed by the file name; the batch with a
    // null source is listed for the source passed here, and a "Manual entries" entry keyed 0 comes
    // last.
    LedgraForm::LoadImportBatchCombo(*code, true, "KPX");
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"6 Apr  2 2008  9:30AM k2.xls", "5 Mar 31 2008  2:05PM kpx.xls",
                                                        "0 Jan  1 1900 12:00AM Manual entries"}));
    // Only the batch of the other source is listed, and without the manual entry.
    LedgraForm::LoadImportBatchCombo(*code, true, "ROV");
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"7 Mar  9 2008 10:00AM rov.xls"}));
    // The other batch table is loaded in the same text form.
    LedgraForm::LoadTamberBatchCombo(*code, true);
    EXPECT_EQ(entries(*code), (std::vector<std::string>{"3 Dec  1 2007 12:00AM tamber.xls"}));
}

TEST_F(LoadersTest, CoefficientYears) {
    combo->AddItem("old");
    // The existing entry is removed, and each year is added with item data 0.
    LedgraForm::LoadCoefficientYears(*combo, *uitest::MemoryRecordset({"CoefYear"}, {{2007}, {2008}}));
    EXPECT_EQ(entries(*combo), (std::vector<std::string>{"0 2007", "0 2008"}));
    auto e = caught([&] {
        // A null year raises InvalidUseOfNull tagged with the loader's name.
        LedgraForm::LoadCoefficientYears(*combo, *uitest::MemoryRecordset({"CoefYear"}, {{Variant::Null()}}));
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_EQ(e.source().rfind("[LedgraForm.LoadCoefficientYears]", 0), 0u);
}

TEST_F(LoadersTest, GridColumnLists) {
    fillCustomers();
    fillMills();
    fillAmountTypes();
    grid->setCols(8);
    LedgraGrid::LoadProductCoefficients(*grid, 1);
    // Only the first 40 characters of the product list are compared.
    EXPECT_EQ(grid->ColComboList(1).substr(0, 40), "#1;Orlin-Joist Sales|#2;Plomax-Lam|#3;Pl");
    LedgraGrid::LoadMills(*grid, 2);
    EXPECT_EQ(grid->ColComboList(2), "#2;East|#1;North");
    LedgraGrid::LoadRetailRebateTypes(*grid, 3);
    // Unlike the amount-type loaders, this list includes type 102, which has no reduction type.
    EXPECT_EQ(grid->ColComboList(3), "#101;Co-op|#102;Freight");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (2, 'Rex', 'R', 'Y')");
    LedgraGrid::LoadRSManagers(*grid, 4);
    // The manager list starts with a blank entry keyed 0 and holds only the type R manager
    // inserted here.
    EXPECT_EQ(grid->ColComboList(4), "#0; |#2;Rex");
    LedgraGrid::LoadBuilderAmtTypes(*grid, 5);
    // The builder amount types carry the same suffixes as LoadAmountTypeCombo but lack its blank
    // first entry.
    EXPECT_EQ(grid->ColComboList(5), "#3;Floor (R)|#1;Model (P)|#2;Unit (F)");

    run("INSERT INTO ROVProduct (MajorMinorID, ProductDesc, Item) VALUES (501, 'Joist 9.5', 'J95')");
    run("INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc) VALUES (601, 'KPX Joist')");
    // For "ROV" the list shows each product's Item text; for "KPX" it shows the product
    // description.
    LedgraGrid::LoadProductCombo(*grid, 6, "ROV");
    EXPECT_EQ(grid->ColComboList(6), "#501;J95");
    LedgraGrid::LoadProductCombo(*grid, 6, "KPX");
    EXPECT_EQ(grid->ColComboList(6), "#601;KPX Joist");

    struct Mode { int32_t mode; std::string list; };
    // Mode -1 lists both reduction types by name, 0 only type 3 and 1 only type 1.
    const Mode modes[] = {{-1, "#3;Allowance|#1;Rebate"}, {0, "#3;Allowance"}, {1, "#1;Rebate"}};
    for (const auto& m : modes) {
        LedgraGrid::LoadReductionTypeCombo(*grid, 7, "B", m.mode);
        EXPECT_EQ(grid->ColComboList(7), m.list) << m.mode;
    }
    // Mode 2 makes the query fail; the error source begins with the grid loader's tag followed by
    // the SQL runner's, and the column keeps the list mode 1 gave it.
    auto e = caught([&] { LedgraGrid::LoadReductionTypeCombo(*grid, 7, "B", 2); });
    EXPECT_EQ(e.source().rfind("[LedgraGrid_LoadReductionTypeCombo][SQLExec.RunSQLReturnRS]", 0), 0u) << e.source();
    EXPECT_EQ(grid->ColComboList(7), "#1;Rebate");   // the list it had
}

TEST_F(LoadersTest, RegionPickListColumnsFromTheProcedure) {
    fillCustomers();
    grid->setCols(3);
    // The runner records every SQL text sent, so the procedure call and its argument order can be
    // checked.
    datatest::RecordingRunner log;
    LedgraGrid::LoadRegionPicklist(*grid, 1, "R", 0, 1, 0, -1, 0, 0);
    // The arguments after the column are passed to the procedure in the order given, with the code
    // quoted.
    EXPECT_EQ(log.texts().back(), "EXEC GetRegionPicklist 'R', 0, 1, 0, -1, 0, 0");
    // Acme Lumber's tree only, stores named with their state and number.
    EXPECT_EQ(grid->ColComboList(1),
              "#2;Acme East|#1;Acme Lumber|#3;Acme West|#4;Boston, MA #12|#5;Nashua, NH #12a|#6;Portland, OR #7");
    // With 0 in the fifth argument other retailers appear, but inactive regions still do not.
    LedgraGrid::LoadRegionPicklist(*grid, 1, "R", 0, 0, 0, -1, 0, 0);
    EXPECT_EQ(grid->ColComboList(1).find("Cedar"), std::string::npos);   // inactive
    EXPECT_NE(grid->ColComboList(1).find("#8;Toronto, CAD #3"), std::string::npos);
    LedgraGrid::LoadRegionPicklist(*grid, 2, "D", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(grid->ColComboList(2), "#11;Ajax Wholesale|#12;Ajax Wholesale - Macon, GA|#13;Ajax Wholesale - Waco, TX|"
                                     "#16;Bolt Distribution - Toledo, OH|#4;KPX");
    // Column 0 gets the builder regions in the same order as the code-combo picklist.
    LedgraGrid::LoadRegionPicklist(*grid, 0, "B", 0, 0, 0, -1, 0, 0);
    EXPECT_EQ(grid->ColComboList(0), "#25;Bayside, GA|#22;Harbor Homes North, GA|#23;Harbor Homes South, FL|"
                                     "#21;Harbor Homes, GA|#24;Summit Builders, CO");
    // A lower-case code runs the procedure and sets no list.
    log.clear();
    // The procedure runs, but the column keeps the builder list written above.
    LedgraGrid::LoadRegionPicklist(*grid, 0, "r", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"EXEC GetRegionPicklist 'r', 0, 0, 0, 0, 0, 0"}));
    EXPECT_NE(grid->ColComboList(0).find("Bayside"), std::string::npos);
}

TEST_F(LoadersTest, CoefficientRowsAsRecords) {
    grid->setCols(3);
    grid->setRows(5);
    // Column 1 holds the product type text, column 2 the coefficient text, and the row data the
    // record ID.
    auto row = [&](long r, const std::string& product, const std::string& coefficient, Variant data = Variant()) {
        grid->setTextMatrix(r, 1, product);
        grid->setTextMatrix(r, 2, coefficient);
        grid->setRowData(r, data);
    };
    row(1, "3", "0.255");
    row(2, "", "abc", Variant(17));
    row(3, "x", "0.125");
    row(4, "2", "");
    // Worked: 0.255 is rounded to 0.26, product "3" gives 3, empty row data gives ID 0 and "2007"
    // gives the year.
    auto a = LedgraGrid::LoadRetailRegionCoef(*grid, 1, "2007", 40);
    EXPECT_DOUBLE_EQ(a->Coefficient(), 0.26);
    EXPECT_EQ(a->ProductTypeID(), 3);
    EXPECT_EQ(a->RetailerRegionCoefficientID(), 0);
    EXPECT_EQ(a->CoefYear(), 2007);
    EXPECT_EQ(a->RetailerRegionID(), 40);
    // An empty product text gives type 1, "abc" gives coefficient 0, row data 17 becomes the ID
    // and an empty year gives 1900.
    auto b = LedgraGrid::LoadRetailRegionCoef(*grid, 2, "", 40);
    EXPECT_DOUBLE_EQ(b->Coefficient(), 0);
    EXPECT_EQ(b->ProductTypeID(), 1);
    EXPECT_EQ(b->RetailerRegionCoefficientID(), 17);
    EXPECT_EQ(b->CoefYear(), 1900);
    // Product "x" also gives type 1 and "next" also gives 1900; 0.125 rounds up to 0.13.
    auto c = LedgraGrid::LoadRetailRegionCoef(*grid, 3, "next", 40);
    EXPECT_DOUBLE_EQ(c->Coefficient(), 0.13);
    EXPECT_EQ(c->ProductTypeID(), 1);
    EXPECT_EQ(c->CoefYear(), 1900);
    // A distributor's row by the same rules.
    auto d = LedgraGrid::LoadDistributorCoef(*grid, 2, "2008", 11);
    EXPECT_DOUBLE_EQ(d->Coefficient(), 0);
    EXPECT_EQ(d->ProductTypeID().toLong(), 1);
    EXPECT_EQ(d->DistributorCoefficientID(), 17);
    EXPECT_EQ(d->CoefYear(), 2008);
    EXPECT_EQ(d->DistributorRegionID(), 11);
    auto fresh = LedgraGrid::LoadDistributorCoef(*grid, 1, "2008", 11);
    EXPECT_EQ(fresh->ProductTypeID().toLong(), 3);
    // Nothing is saved until the editor saves the record, which then inserts it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DistributorCoefficient").toLong(), 0);
    fresh->UpdateRow();
    EXPECT_EQ(scalar("SELECT Coefficient FROM DistributorCoefficient WHERE ProductTypeID = 3").toDouble(), 0.26);

    // Row data that is not numeric raises TypeMismatch in both builders, each tagged with its own
    // name.
    grid->setRowData(4, Variant("abc"));
    auto e = caught([&] { LedgraGrid::LoadRetailRegionCoef(*grid, 4, "2007", 40); });
    EXPECT_EQ(e.number(), basic::err::TypeMismatch);
    EXPECT_EQ(e.source().rfind("[LedgraGrid_LoadRetailRegionCoef]", 0), 0u);
    EXPECT_EQ(caught([&] { LedgraGrid::LoadDistributorCoef(*grid, 4, "2007", 11); }).source().rfind(
                  "[LedgraGrid_LoadDistributorCoef]", 0),
              0u);

    struct Entry { long row; bool ok; };
    // "12.50%" is divided by 100 and rounded, so 0.125 becomes 0.13.
    row(4, "2", "12.50%");   // a loaded row: its percentage reads as the fraction
    EXPECT_DOUBLE_EQ(LedgraGrid::LoadRetailRegionCoef(*grid, 4, "2007", 40)->Coefficient(), 0.13);
    row(4, "2", "25.00%");
    EXPECT_DOUBLE_EQ(LedgraGrid::LoadDistributorCoef(*grid, 4, "2007", 11)->Coefficient(), 0.25);
    row(4, "2", "abc");
    // Rows 1 and 4 pass and rows 2 and 3, with an empty or non-numeric product, fail; row 4 passes
    // with "abc" as its coefficient but fails once the coefficient is empty.
    const Entry entriesOk[] = {{1, true}, {2, false}, {3, false}, {4, true}};
    for (const auto& en : entriesOk) EXPECT_EQ(LedgraGrid::CheckProdCoefDataEntry(*grid, en.row), en.ok) << en.row;
    row(4, "2", "");
    EXPECT_FALSE(LedgraGrid::CheckProdCoefDataEntry(*grid, 4));
}

TEST_F(LoadersTest, ACoefficientColumnSumsToExactlyAHundredPercent) {
    struct Case { std::vector<std::string> cells; bool hundred; };
    const Case cases[] = {
        {{"0.25", "0.25", "0.5"}, true},
        {{"0.5", "0.49"}, false},
        {{"0.1", "0.2", "0.7"}, true},
        {{"0.7", "0.2", "0.1"}, true},    // a binary sum in this order falls just short of 1
        {{"0.333", "0.333", "0.334"}, false},   // each taken as 0.33
        {{"", "abc", "1"}, true},
        {{"", "abc"}, false},
        {{"0.995", "0.004"}, true},       // 1.00 and 0.00
        {{"25.00%", "75.00%"}, true},     // as loaded from the database
        {{"25.00%", "0.75"}, true},
        {{"33.00%", "66.00%"}, false},
        {{"abc%", "1"}, true},
    };
    for (const auto& c : cases) {
        // Shrinking to the heading row first drops the cells of the previous case before the new
        // rows are filled.
        grid->setRows(1);
        grid->setRows(static_cast<long>(c.cells.size()) + 1);
        for (size_t i = 0; i < c.cells.size(); ++i) grid->setTextMatrix(static_cast<long>(i) + 1, 2, c.cells[i]);
        // Each cell is rounded to two decimals before summing, percent texts are divided by 100,
        // and empty or non-numeric texts count as 0: 0.333, 0.333 and 0.334 give 0.99, while 0.995
        // and 0.004 give 1.00 and 0.00.
        EXPECT_EQ(LedgraGrid::SumIsHundredPercent(*grid, 2), c.hundred) << c.cells.front();
    }
}
