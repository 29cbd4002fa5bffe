// The generation half of the retail rebate wizard on the fixture of WizardFixture.h (Harbor
// Lumber, three stores, two products, sales in January and February 2024, two other rebates,
// mills Alder 25% and Birch 75%): the work-table procedures, the generator's database writes
// and workbook, the adjustments, the final step and the manual confirm step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "WizardFixture.h"

#include "app/Areas.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/distroretail/fDistroRetail.h"
#include "areas/rebates/RetailRebateGenerator.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "areas/rebates/fRetailRebateGen5.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateGenConfirmManual.h"
#include "areas/rebates/fRetailRebateGenFinal.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/os/Desktop.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/LibreOffice.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "support/Screenshot.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"

namespace {

using basic::Currency;
using basic::Variant;
using rebates::RetailRebateGenerator;

Currency money(const char* text) { return basic::CCur(Variant(std::string(text))); }

class GenerationTest : public rebatetest::WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        // The generator finds its workbook template through this variable; the tests that blank it
        // set it back to LEDGRA_TEMPLATES_BUILT right after the step under test.
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        // Two products printed: the seeded first two.
        run("UPDATE Product SET PrintVisible = CASE WHEN ProductTypeID IN (1, 2) THEN 1 ELSE 0 END");
        // Adds 100 of product 2 on 2024-02-05 for store 103, one row per distributor relation of
        // that store; it appears later as G9 = 100 on the Master sheet and in the February sheet.
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
            "RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, 2, '2024-02-05', 100, 103, 110 "
            "FROM DistributorRetailerRegion WHERE RetailerRegionID = 103");
        // Alder is inserted first, and the expectations below place Alder in the first mill column
        // (F) and Birch in the second (G).
        setMills({{alder, 0.25}, {birch, 0.75}});
        // Files the code asks the desktop to open are recorded in launched instead of opened;
        // returning true reports the open as done.
        os::setFileOpener([this](const std::string& path) {
            launched.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        // The opener lambda captures this, so it is removed before the fixture goes away.
        os::setFileOpener(nullptr);
        // The other tests find no templates beside them.
        if (templatesBefore) setenv("LEDGRA_TEMPLATES_DIR", templatesBefore->c_str(), 1);
        else unsetenv("LEDGRA_TEMPLATES_DIR");
        WizardTest::TearDown();
    }

    // Replaces Harbor Lumber's (region 100) mill allocation. The percent rows are deleted first
    // because each points at a RetailMillAlloc row; then each mill gets an allocation row and its
    // fraction. An empty list leaves the region with no mills, which the manual-override test
    // relies on.
    void setMills(const std::vector<std::pair<int32_t, double>>& mills) {
        run("DELETE FROM RetailMillAllocByPercent");
        run("DELETE FROM RetailMillAlloc");
        for (const auto& [mill, fraction] : mills) {
            run("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (100, " + std::to_string(mill) + ")");
            // MAX(RetailMillAllocID) is the row inserted just above, since the loop adds one
            // allocation before each percent row.
            run("INSERT INTO RetailMillAllocByPercent (RetailMillAllocID, AllocPercent) VALUES ((SELECT MAX(RetailMillAllocID) "
                "FROM RetailMillAlloc), " + basic::CStr(Variant(fraction)) + ")");
        }
    }

    // Loads every input CreateSpreadsheet needs for one region and fixes the period to January and
    // February 2024, whose February ends on the 29th. Without these setters CreateSpreadsheet
    // collects an error instead of building a workbook.
    std::shared_ptr<RetailRebateGenerator> newGenerator(int32_t region = 100) const {
        auto g = std::make_shared<RetailRebateGenerator>();
        g->setRetailerRegion(gDB().GetRetailerRegion(region));
        g->setRetailerRebateInfo(gDB().GetMostRecentRetailerRegionRebateInfo(region));
        g->setRetailerRebateOther(gDB().GetRetailerRebateOtherCollection(region));
        g->setRetailMillAlloc(gDB().GetRetailMillAllocCollection(region));
        g->setVisualOptions(gDB().GetRetailRebateVisualOptionCollection(region));
        g->setStartDate("01/01/2024");
        g->setEndDate("02/29/2024");
        return g;
    }

    // A Create run as "Create!" makes it, on the work table as step 2 left it.
    std::shared_ptr<RetailRebateGenerator> createRun(Currency amount = money("110.79")) {
        fillWorkTable();
        auto g = newGenerator();
        // The payment is stored before the workbook is built; the create-run test checks this
        // order of writes.
        g->SaveTotalRebateAmount(amount, "Q1 rebate");
        // nullptr and false mean no progress target and a run that is not report-only; the amount
        // is passed again for the workbook's total rebate.
        g->CreateSpreadsheet(folder(), nullptr, false, amount);
        // front() is only read when there is an error, because reading it from an empty list would
        // be undefined.
        EXPECT_FALSE(g->HasErrors()) << (g->HasErrors() ? g->ErrorMessages().front() : "");
        return g;
    }

    // This is the folder given to CreateSpreadsheet, and the same one RebateTemplateOpens is
    // expected to accept in the error test.
    static std::string folder() { return basic::CStr(gAppSetting().TemplateDir()); }

    // A 32-bit integer input parameter of a procedure call.
    static auto integer(const char* name, int32_t value) {
        // 4 is the byte width of an adInteger parameter.
        return gDB().DBExec()->BuildParamArrayElement(name, ado::adInteger, 4, Variant(value), ado::adParamInput);
    }
    // A new payment of Harbor Lumber with the work table's rates posted to it: its ID.
    int32_t postedPayment() {
        // A payment of 0 gives the posting procedure a payment ID to post against without going
        // through the generator.
        run("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (100, 0)");
        // MAX(RetailerRegionPaymentID) is the row just inserted, because nothing else writes
        // payments during the test.
        const auto payment = static_cast<int32_t>(count("SELECT MAX(RetailerRegionPaymentID) FROM RetailerRegionPayment"));
        // Posts the rates that fillWorkTable left in the work table as detail lines of this
        // payment.
        gDB().DBExec()->RunSP("RetailerRebatePostPseudoEdit", {integer("@RegionID", 100), integer("@RetailerRegionPaymentID", payment)});
        return payment;
    }
    // The pseudo-post report of a payment over the first two months of 2024: the work table's
    // name, its column names and its rows in store order ("store amount amount …").
    struct Report {
        std::string table;
        std::vector<std::string> names, rows;
    };
    // Runs the report procedure, reads the work table named in @retval, and flattens each row into
    // one space-separated string. The table is left in place, so a caller that wants it gone drops
    // it itself.
    static Report report(int32_t payment) {
        auto exec = gDB().DBExec();
        Report out;
        // @retval is an output parameter sized 1000 that comes back holding the work table's name,
        // which RunSPReturnString returns.
        out.table = exec->RunSPReturnString(
            "RetailerRebatePseudoPostReport",
            {exec->BuildParamArrayElement("@retval", ado::adVarChar, 1000, Variant(std::string()), ado::adParamOutput),
             integer("@RegionID", 100), integer("@RetailerRegionPaymentID", payment),
             exec->BuildParamArrayElement("@StartDate", ado::adVarChar, 10, Variant(std::string("01/01/2024")), ado::adParamInput),
             exec->BuildParamArrayElement("@EndDate", ado::adVarChar, 10, Variant(std::string("02/29/2024")), ado::adParamInput)});
        // Ordering by store gives the fixed order 102, 103, 104, so whole-vector comparisons work.
        auto rs = exec->RunSQLReturnRS("SELECT * FROM " + out.table + " ORDER BY RetailerRegionID");
        const int32_t fields = static_cast<int32_t>(rs->Fields().Count());
        for (int32_t f = 0; f < fields; ++f) out.names.push_back(rs->Fields(Variant(f)).Name());
        for (; !rs->EOF_(); rs->MoveNext()) {
            // Field 0 is RetailerRegionID and each later field follows after a space, giving rows
            // such as "102 61.73 37.04 12.35".
            std::string row = basic::CStr((*rs)(Variant(int32_t{0})));
            for (int32_t f = 1; f < fields; ++f) row += " " + basic::CStr((*rs)(Variant(f)));
            out.rows.push_back(row);
        }
        return out;
    }

    static std::string cell(workbook::Worksheet& sheet, const std::string& address) {
        auto range = sheet.Range(address);
        // A formula cell compares as its formula text and any other cell as its displayed text, so
        // one table of expectations covers both kinds.
        return range.HasFormula() ? range.Formula() : range.Text();
    }
    static double value(workbook::Worksheet& sheet, const std::string& address) {
        const Variant v = sheet.Range(address).Value();
        // An empty cell reads as 0.0, so blank cells can be compared as numbers.
        return v.isEmpty() ? 0.0 : basic::CDbl(v);
    }

    // Paths handed to the desktop file opener, in call order.
    std::vector<std::string> launched;
    // Read by TearDown: a value is written back into LEDGRA_TEMPLATES_DIR, and an empty optional
    // removes the variable.
    std::optional<std::string> templatesBefore;
};

// ---- decisions ----

TEST(RebateGenerationRules, MonthSheetsNamesFractionsAndTheManualPath) {
    // The sheet name is the three-letter month and four-digit year; the day plays no part.
    EXPECT_EQ(rebates::MonthSheetName(basic::DateSerial(2005, 1, 17)), "Jan 2005");
    basic::Date first, last;
    // The reverse parse fills the first and last day of the month, and February 2024 ends on the
    // 29th.
    ASSERT_TRUE(rebates::MonthOfSheetName("Feb 2024", first, last));
    EXPECT_EQ(first, basic::DateSerial(2024, 2, 1));
    EXPECT_EQ(last, basic::DateSerial(2024, 2, 29));
    // Each one is refused: a sheet that is not a month, an unknown month, a two-digit year, a year
    // with a letter, and an empty name.
    for (const char* bad : {"Master", "Foo 2024", "Feb 24", "Feb 20x4", ""})
        EXPECT_FALSE(rebates::MonthOfSheetName(bad, first, last)) << bad;

    // Every month the period touches counts, each as its first day: 15 Nov 2004 to 10 Mar 2005
    // gives Nov, Dec, Jan, Feb and Mar, which is five months.
    const auto months = rebates::PeriodMonths(basic::DateSerial(2004, 11, 15), basic::DateSerial(2005, 3, 10));
    ASSERT_EQ(months.size(), 5u);
    EXPECT_EQ(months.front(), basic::DateSerial(2004, 11, 1));
    EXPECT_EQ(months.back(), basic::DateSerial(2005, 3, 1));
    // Two dates inside January give a single month.
    EXPECT_EQ(rebates::PeriodMonths(basic::DateSerial(2024, 1, 3), basic::DateSerial(2024, 1, 30)).size(), 1u);

    // Fractions print without trailing zeros and to 15 significant digits: 1/3 becomes
    // 0.333333333333333, and 0.00001 stays in plain decimal form.
    const std::pair<double, const char*> fractions[] = {
        {0.25, "0.25"}, {0, "0"}, {1, "1"}, {1.0 / 3, "0.333333333333333"}, {0.00001, "0.00001"}};
    for (const auto& [f, text] : fractions) EXPECT_EQ(rebates::FractionText(f), text) << f;

    // Manual allocation is expected only when the rebate is not advanced and no mill has a
    // non-zero fraction, which includes having no mills at all; an advanced rebate is never
    // manual.
    struct Case {
        bool advanced;
        std::vector<double> fractions;
        bool manual;
    } cases[] = {{true, {0, 0}, false}, {false, {0.25, 0}, false}, {false, {0, 0}, true}, {false, {}, true},
                 {true, {}, false}};
    for (const auto& c : cases) EXPECT_EQ(rebates::ManualMillAllocation(c.advanced, c.fractions), c.manual);

    // TOTAL REBATE never takes in its own cell.
    EXPECT_EQ(rebates::TotalRebateFormula(13, 15), "=sum(F13:F14)");
    // For (13, 15) the sum stops at row 14. When the first line row equals the total's own row
    // there is nothing to sum, and the result is the literal 0.
    EXPECT_EQ(rebates::TotalRebateFormula(13, 13), "0");
    // The code prints as a signed 32-bit number, so 0x800405EB cast to int32_t shows as
    // -2147219989; the source follows in double brackets.
    EXPECT_EQ(rebates::CreationErrorMessage("Oops", static_cast<int32_t>(0x800405EBu), "[x]"),
              "Critical Error while Creating Spreadsheet: Oops: -2147219989 [[x]]");
}

// ---- the three procedures ----

TEST_F(GenerationTest, TheFillKeepsOneRowPerStoreKeyedByStoreOverRefillsAndNamesTheRateColumns) {
    // fillWorkTable returns the select-list fragment that names each active other rebate's rate
    // column, Rate1 then Rate2, with " (%)" after the description.
    EXPECT_EQ(fillWorkTable(), ", Rate1 AS 'Co-op (%)', Rate2 AS 'Freight (East) (%)'");
    // Reads the work table into a map keyed by store, so the comparison ignores row IDs. Each
    // value holds sales, base percent, the two rates and the top-level parent.
    const auto rows = [this] {
        std::map<int32_t, std::string> out;
        auto rs = gDB().DBExec()->RunSQLReturnRS(
            "SELECT RetailerRegionID, ID, RetailerRegionSalesAmt, RebatePercent, Rate1, Rate2, TopLevelParentID "
            "FROM RetailerRebatePseudoPost ORDER BY RetailerRegionID");
        for (; !rs->EOF_(); rs->MoveNext())
            out[basic::CLng((*rs)(Variant("RetailerRegionID")))] =
                basic::CStr((*rs)(Variant("RetailerRegionSalesAmt"))) + " " + basic::CStr((*rs)(Variant("RebatePercent"))) +
                " " + basic::CStr((*rs)(Variant("Rate1"))) + " " + basic::CStr((*rs)(Variant("Rate2"))) + " " +
                basic::CStr((*rs)(Variant("TopLevelParentID")));
        return out;
    };
    // Every store carries the 5% base rate, the 2% and 1% rates and parent 100; only the sales
    // amounts differ.
    const std::map<int32_t, std::string> expected = {
        {102, "1234.56 0.05 0.02 0.01 100"}, {103, "150.1 0.05 0.02 0.01 100"}, {104, "50.3 0.05 0.02 0.01 100"}};
    EXPECT_EQ(rows(), expected);
    // Store 102's row ID before the refill.
    const int32_t firstID = count("SELECT ID FROM RetailerRebatePseudoPost WHERE RetailerRegionID = 102");
    fillWorkTable();
    EXPECT_EQ(rows(), expected);
    // A refill replaces the rows instead of updating them: the contents are equal but the ID has
    // changed.
    EXPECT_NE(count("SELECT ID FROM RetailerRebatePseudoPost WHERE RetailerRegionID = 102"), firstID);

    // An inactive store only when it sold; a store in another period sold nothing.
    run("UPDATE RetailerRegion SET Attributes = Attributes | 4096 WHERE RetailerRegionID IN (103, 104)");
    // With stores 103 and 104 flagged inactive, a February fill keeps three rows and a January
    // fill keeps two. This is the comment's rule that an inactive store stays only for a period in
    // which it sold.
    fillWorkTable(100, "02/01/2024", "02/29/2024");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebatePseudoPost"), 3);
    fillWorkTable(100, "01/01/2024", "01/31/2024");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebatePseudoPost"), 2);

    // Apostrophes doubled; more than ten other rebates refused with a clear message.
    run("UPDATE RetailRebateType SET RetailRebateTypeDesc = 'Dealer''s Co-op' WHERE RetailRebateTypeID = " + std::to_string(coop));
    // The apostrophe in the description is doubled inside the quoted alias, so the fragment stays
    // valid SQL.
    EXPECT_EQ(fillWorkTable(), ", Rate1 AS 'Dealer''s Co-op (%)', Rate2 AS 'Freight (East) (%)'");
    // Nine more Freight rebates on top of the two active ones make eleven, one over the limit.
    for (int i = 0; i < 9; ++i)
        run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, RebateActive) "
            "VALUES (100, " + std::to_string(freight) + ", 0.01, 1)");
    try {
        fillWorkTable();
        ADD_FAILURE() << "eleven other rebates were taken";
    } catch (const basic::Error& e) {
        // Only the "at most 10" wording is checked, not the whole message.
        EXPECT_NE(e.description().find("at most 10"), std::string::npos) << e.description();
    }
}

TEST_F(GenerationTest, PostingWritesDetailLinesAndTheReportTableHoldsEachStoresOtherRebates) {
    fillWorkTable();
    // Store 102's first rate is raised to 3%, showing that the posting reads the work table and
    // not the rebate setup: 1234.56 × 0.03 = 37.0368, which becomes 37.04.
    run("UPDATE RetailerRebatePseudoPost SET Rate1 = 0.03 WHERE RetailerRegionID = 102");
    const int32_t payment = postedPayment();
    auto exec = gDB().DBExec();
    std::vector<std::string> lines;
    // Each detail line reads as store, rebate type (0 for the base rate), percent and amount.
    auto rs = exec->RunSQLReturnRS("SELECT RetailerRegionID, RetailRebateTypeID, RebateBaseValue, RetailerRegionBaseAmt "
                                   "FROM RetailerRegionPaymentDetail ORDER BY RetailerRegionID, RetailRebateTypeID");
    for (; !rs->EOF_(); rs->MoveNext())
        lines.push_back(basic::CStr((*rs)(Variant(int32_t{0}))) + " " + basic::CStr((*rs)(Variant(int32_t{1}))) + " " +
                        basic::CStr((*rs)(Variant(int32_t{2}))) + " " + basic::CStr((*rs)(Variant(int32_t{3}))));
    const std::string c = std::to_string(coop), f = std::to_string(freight);
    // Half to even on the cent: 7.505 → 7.50, 2.515 → 2.52; Co-op only on the hub store.
    std::vector<std::string> expected = {"102 0 0.05 61.73", "103 0 0.05 7.5", "104 0 0.05 2.52"};
    // Freight on store 102 is 1234.56 × 0.01 = 12.3456 → 12.35.
    expected.insert(expected.begin() + 1, {"102 " + c + " 0.03 37.04", "102 " + f + " 0.01 12.35"});
    // Freight on 103 is 150.1 × 0.01 = 1.501 → 1.5, and on 104 it is 50.3 × 0.01 = 0.503 → 0.5.
    expected.insert(expected.begin() + 4, "103 " + f + " 0.01 1.5");
    expected.push_back("104 " + f + " 0.01 0.5");
    // Sorting both sides makes the comparison independent of the procedure's row order and of the
    // insert positions above.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);

    const Report r = report(payment);
    // Only the length of the table name (16 characters) is fixed here; the create-run test checks
    // its wt_ prefix.
    EXPECT_EQ(r.table.size(), 16u);
    // After RetailerRegionID comes one column per rebate, named by its description without the "
    // (%)" suffix.
    EXPECT_EQ(r.names, (std::vector<std::string>{"RetailerRegionID", "Base Rebate", "Co-op", "Freight (East)"}));
    // A store with no Co-op line shows 0 in that column rather than an empty value.
    EXPECT_EQ(r.rows, (std::vector<std::string>{"102 61.73 37.04 12.35", "103 7.5 0 1.5", "104 2.52 0 0.5"}));
}

TEST_F(GenerationTest, TwoOtherRebatesOfOneTypeEachKeepTheirOwnReportColumn) {
    // A second Freight (East), 4% on hub and Tenlo stores, after the 1% one on all stores.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, OtherRebatePercent, RebateActive, "
        "[All], Hub, Tenlo, Supporting) VALUES (100, " + std::to_string(freight) + ", 0.04, 1, 0, 1, 1, 0)");
    // With the second Freight added, the work table carries three rate columns.
    fillWorkTable();
    const Report r = report(postedPayment());
    // The second rebate of the same type gets its own column, with " 2" appended, instead of being
    // added into the first.
    EXPECT_EQ(r.names, (std::vector<std::string>{"RetailerRegionID", "Base Rebate", "Co-op", "Freight (East)",
                                                 "Freight (East) 2"}));
    // 1% and 4% of the hub store's 1234.56 and of the Tenlo store's 150.10, each in its own column.
    EXPECT_EQ(r.rows, (std::vector<std::string>{"102 61.73 24.69 12.35 49.38", "103 7.5 0 1.5 6", "104 2.52 0 0.5 0"}));
    // report() leaves its work table in place, so this test drops it.
    gDB().DBExec()->ExecSimpleSQL("DROP TABLE " + r.table, false);
}

// ---- the generator ----

TEST_F(GenerationTest, ACreateRunWritesInOrderAndLaysOutTheWorkbook) {
    fillWorkTable();
    auto g = newGenerator();
    std::vector<std::string> writes;
    std::string dropped;
    {
        // The recorder captures every statement sent while it is in scope, and the block closes it
        // before the checks.
        datatest::RecordingRunner sent;
        g->SaveTotalRebateAmount(money("110.79"), "Q1 rebate");
        g->CreateSpreadsheet(folder(), nullptr, false, money("110.79"));
        // Each statement is matched against the five markers in order, so one statement can add
        // more than one entry; a DROP TABLE statement also keeps its table name.
        for (const auto& text : sent.texts()) {
            for (const char* w : {"RetailerRegionPaymentAddRow", "RetailerRebatePostPseudoEdit", "RetailerRebatePseudoPostReport",
                                  "DROP TABLE", "RetailMillAllocPaymentAddRow"})
                if (text.find(w) != std::string::npos) writes.push_back(w);
            // 11 is the length of "DROP TABLE ", so only the table name remains.
            if (text.rfind("DROP TABLE ", 0) == 0) dropped = text.substr(11);
        }
    }
    ASSERT_FALSE(g->HasErrors()) << g->ErrorMessages().front();
    // The expected order is the payment row, then the posting, then the report read and its table
    // dropped, then one mill payment per mill; two mills give two AddRow calls.
    EXPECT_EQ(writes, (std::vector<std::string>{"RetailerRegionPaymentAddRow", "RetailerRebatePostPseudoEdit",
                                                "RetailerRebatePseudoPostReport", "DROP TABLE",
                                                "RetailMillAllocPaymentAddRow", "RetailMillAllocPaymentAddRow"}));
    // The report's work table is gone once read.
    ASSERT_EQ(dropped.rfind("wt_", 0), 0u) << dropped;
    // Selecting from the dropped table must fail, which shows the drop hit the real table.
    EXPECT_THROW(gDB().DBExec()->RunSQLReturnRS("SELECT * FROM " + dropped), basic::Error);
    // Seven lines: three base lines, one Co-op line (hub store only) and three Freight lines.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentDetail WHERE RetailerRegionPaymentID = " +
                    std::to_string(g->PaymentID())), 7);
    EXPECT_EQ(g->RetailerRegionPayment()->RetailerRegionPaymentAmt(), money("110.79"));

    // The mill payments, in mill column order, dated the period's end, four decimals kept.
    auto mills = g->MillAllocPayments();
    ASSERT_EQ(mills->Count(), 2);
    // Item indexes start at 1.
    EXPECT_EQ(basic::CLng(mills->Item(1)->MillID()), alder);
    // The shares of the whole payment, base rate included: 110.79 × 0.25 and × 0.75.
    EXPECT_EQ(mills->Item(1)->RebateAmt(), money("27.6975"));
    EXPECT_EQ(mills->Item(2)->RebateAmt(), money("83.0925"));
    // Each mill payment is keyed "K" followed by its own ID.
    EXPECT_EQ(mills->Item(1)->Key(), "K" + std::to_string(mills->Item(1)->RetailMillAllocPaymentID()));
    // RebateDate is the period's end, 2024-02-29.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment WHERE RebateDate = '2024-02-29' AND RetailerRegionPaymentID = " +
                    std::to_string(g->PaymentID())), 2);

    auto book = g->ResultWorkBook();
    std::vector<std::string> sheets;
    for (const auto& s : book->WorksheetList()) sheets.push_back(s->Name());
    // Master comes first, then one sheet per month of the period in date order.
    EXPECT_EQ(sheets, (std::vector<std::string>{"Master", "Jan 2024", "Feb 2024"}));
    auto& m = *book->Worksheets(std::string_view("Master"));
    auto& feb = *book->Worksheets(std::string_view("Feb 2024"));
    // Rows: 5 Harbor, 6 North, 7 Dockside (MA), 8 Pier (ME), 9 Quayside (NH); F, G products; H Total;
    // I the base rate, J and K the other rebates; 10 Product Totals.
    const std::pair<const char*, const char*> cells[] = {
        {"B2", "Harbor Lumber"}, {"B3", "January 01 - February 29, 2024"},
        {"B4", "Retailer"}, {"H4", "Total"}, {"I4", "Base Rebate"}, {"J4", "Co-op"}, {"K4", "Freight (East)"},
        {"F7", "='Jan 2024'!F7 + 'Feb 2024'!F7"}, {"H7", "=sum(F7:G7)"}, {"B10", "Product Totals"},
        {"H10", "=sum(H5:H9)"}, {"I10", "=sum(I5:I9)"}, {"J10", "=sum(J5:J9)"}, {"K10", "=sum(K5:K9)"},
        {"B12", "Total Purchases:"}, {"F12", "=H10"},
        {"B13", "Base Rebate"}, {"F13", "=I10"}, {"B14", "Co-op"}, {"F14", "=J10"}, {"B15", "Freight (East)"},
        {"F15", "=K10"}, {"B16", "TOTAL REBATE:"}, {"F16", "=sum(F13:F15)"},
        {"B19", "Mill Allocation"}, {"F19", "Alder"}, {"G19", "Birch"},
        {"B20", "Computed Allocation:"}, {"F20", "=TotalRebateAmount * 0.25"}, {"G20", "=TotalRebateAmount * 0.75"}};
    // On Master, F7 adds the same cell of each month sheet, and F16 sums F13:F15 (the three rebate
    // lines) without its own row.
    for (const auto& [address, expected] : cells) EXPECT_EQ(cell(m, address), expected) << address;
    // The retailer and division rows hold only what was bought through their own relations
    // (nothing here), so the totals count every store's purchase once; TOTAL REBATE is the payment.
    const std::pair<const char*, double> values[] = {
        {"F7", 1234.56}, {"I7", 61.73}, {"J7", 24.69}, {"K7", 12.35}, {"K9", 1.5}, {"G9", 100}, {"H5", 0}, {"H6", 0},
        {"F12", 1234.56 + 150.1 + 50.3}, {"F13", 71.75}, {"F14", 24.69}, {"F15", 14.35}, {"F16", 110.79},
        {"F20", 27.6975}, {"G20", 83.0925}};
    // The totals check out: base 61.73 + 7.5 + 2.52 = 71.75, Co-op 24.69, Freight 12.35 + 1.5 +
    // 0.5 = 14.35, and 71.75 + 24.69 + 14.35 = 110.79, the payment. F12 is 1434.96.
    for (const auto& [address, expected] : values) EXPECT_NEAR(value(m, address), expected, 1e-9) << address;
    // Product column headers come from the product table; products 1 and 2 are the two set to
    // print in SetUp.
    EXPECT_EQ(cell(m, "F4"), basic::CStr(scalar("SELECT ProductDesc FROM Product WHERE ProductTypeID = 1")));
    EXPECT_EQ(cell(m, "G4"), basic::CStr(scalar("SELECT ProductDesc FROM Product WHERE ProductTypeID = 2")));
    // February's share of store 102's 1234.56 is 234.56, leaving 1000 for January.
    EXPECT_NEAR(value(feb, "F7"), 234.56, 1e-9);
    EXPECT_EQ(cell(feb, "B2"), "Harbor Lumber");
    // Named ranges: the total rebate cell, the mill allocation label cell and the purchases total.
    EXPECT_EQ(m.Range("TotalRebateAmount").Address(), "$F$16");
    EXPECT_EQ(m.Range("TotalMillAllocRebateAmount").Address(), "$B$20");
    EXPECT_EQ(m.Range("TotalPurchases").Address(), "$H$10");
    // Row 1 and column A are hidden.
    EXPECT_TRUE(m.Rows(1).Hidden());
    EXPECT_TRUE(m.Columns(1).Hidden());
    // F5 carries the product grid's fill, while K10, in a report column, stays white (0xFFFFFF).
    EXPECT_EQ(m.Range("F5").Interior().Color(), 0x99FFFF);
    EXPECT_EQ(m.Range("K10").Interior().Color(), 0xFFFFFF);   // the report columns lie outside the grid's colour
}

// The payment and the posting of its rates are one unit of work: when the posting fails, the
// payment goes with it and the run has no payment to carry on with.
TEST_F(GenerationTest, APostingThatFailsLeavesNoPaymentBehind) {
    fillWorkTable();
    // Counts taken before the run; they must be unchanged after the failure.
    const int payments = count("SELECT COUNT(*) FROM RetailerRegionPayment");
    const int lines = count("SELECT COUNT(*) FROM RetailerRegionPaymentDetail");
    auto g = newGenerator();
    {
        datatest::RecordingRunner failing;
        // The posting is made to fail after the payment row has been sent, so the counts check
        // that the payment is rolled back with it.
        failing.failWhen("RetailerRebatePostPseudoEdit");
        EXPECT_THROW(g->SaveTotalRebateAmount(money("110.79"), "Q1 rebate"), basic::Error);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), payments);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentDetail"), lines);
    // PaymentID 0 means there is no payment for later steps to use.
    EXPECT_EQ(g->PaymentID(), 0);
}

TEST_F(GenerationTest, AReportOnlyRunWritesNothingAndShowsEmptyRebateLines) {
    fillWorkTable();
    // Payments and mill payments are counted together, and a report-only run must change neither.
    const int before = count("SELECT COUNT(*) FROM RetailerRegionPayment") + count("SELECT COUNT(*) FROM RetailMillAllocPayment");
    auto g = newGenerator();
    {
        datatest::RecordingRunner sent;
        // true selects a report-only run, with a zero amount.
        g->CreateSpreadsheet(folder(), nullptr, true, Currency());
        for (const auto& text : sent.texts()) {
            // No AddRow and no PseudoPost statement may be sent, so nothing is stored and no work
            // table is posted or reported.
            EXPECT_EQ(text.find("AddRow"), std::string::npos) << text;
            EXPECT_EQ(text.find("PseudoPost"), std::string::npos) << text;
        }
    }
    ASSERT_FALSE(g->HasErrors()) << g->ErrorMessages().front();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment") + count("SELECT COUNT(*) FROM RetailMillAllocPayment"), before);
    EXPECT_EQ(g->MillAllocPayments()->Count(), 0);
    auto& m = *g->ResultWorkBook()->Worksheets(std::string_view("Master"));
    // The rebate lines stay empty, while TOTAL REBATE keeps its formula over them and evaluates to
    // 0, as does Birch's computed share.
    EXPECT_EQ(cell(m, "B13"), "");
    EXPECT_EQ(cell(m, "F16"), "=sum(F13:F15)");
    EXPECT_EQ(value(m, "F16"), 0.0);
    EXPECT_EQ(value(m, "G20"), 0.0);
}

TEST_F(GenerationTest, CreationCollectsItsErrorsAndNeverRaises) {
    // An input not set.
    auto g = std::make_shared<RetailRebateGenerator>();
    g->setRetailerRegion(harbor());
    g->CreateSpreadsheet(folder(), nullptr, true, Currency());
    // Exactly one message is collected and no workbook is left behind.
    ASSERT_EQ(g->ErrorCount(), 1);
    EXPECT_EQ(g->ErrorMessages().front(),
              "Critical Error while Creating Spreadsheet: CreateSpreadsheet() called before objects were initialized.: "
              "-2147219989 [[clsRetailRebateGenerator.CreateSpreadsheet]]");
    EXPECT_FALSE(g->HasWorkbook());

    // The template missing: one message, no workbook, and the template check says so first.
    const std::string empty = testsupport::FreshTestFolder("no_templates").string();
    // RebateTemplateOpens lets a caller check for the template before anything is created.
    EXPECT_FALSE(rebates::RebateTemplateOpens(empty));
    EXPECT_TRUE(rebates::RebateTemplateOpens(folder()));
    auto missing = newGenerator();
    missing->CreateSpreadsheet(empty, nullptr, true, Currency());
    ASSERT_EQ(missing->ErrorCount(), 1);
    EXPECT_EQ(missing->ErrorMessages().front().rfind("Critical Error while Creating Spreadsheet: ", 0), 0u);
    EXPECT_FALSE(missing->HasWorkbook());
    // ShutDown is called twice in a row and must not raise either time.
    missing->ShutDown();
    missing->ShutDown();
}

TEST_F(GenerationTest, AdjustmentsAddRowsAboveTheTotalsAndNoFormulaTakesInItsOwnCell) {
    // The starting point is a stored payment of 110.79 with mills at 25/75 and the workbook
    // already built.
    auto g = createRun();
    auto payments = std::make_shared<RecordList<clsRetailerRegionPaymentAdjust>>();
    // Adjustments of 10, 0 and -10, each keyed by its amount text; the 0 one adds no row.
    for (const char* amount : {"10", "0", "-10"}) {
        auto adj = gDB().CreateRetailerRegionPaymentAdjust();
        adj->setAdjAmt(money(amount));
        adj->setAdjNote(Variant(std::string("fix ") + amount));
        payments->Add(adj, amount);
    }
    auto mills = std::make_shared<RecordList<clsRetailMillAllocAdjust>>();
    // Three Alder and two Birch adjustments; Birch's "FREIGHT" differs from "Freight" only in
    // case.
    const std::tuple<int32_t, const char*, const char*> millAdjustments[] = {
        {alder, "5", "Freight"}, {birch, "-5", "Freight"}, {alder, "2", "Freight"}, {birch, "1", "FREIGHT"}, {alder, "3", "Other"}};
    int n = 0;
    for (const auto& [mill, amount, note] : millAdjustments) {
        auto adj = gDB().CreateRetailMillAllocAdjust();
        adj->setMillID(mill);
        adj->setAdjAmt(money(amount));
        adj->setAdjNote(Variant(std::string(note)));
        mills->Add(adj, std::to_string(++n));
    }
    // Rows are inserted into the workbook that createRun built.
    g->AdjustTotals(payments, mills);
    auto& m = *g->ResultWorkBook()->Worksheets(std::string_view("Master"));
    // Two rebate adjustment rows (the 0 adds none) above TOTAL REBATE, which still adds up to the same.
    // Mill rows: "Freight" (Alder 5, Birch -5), "Freight" again (Alder 2, Birch 1 under "FREIGHT"), "Other".
    const std::pair<const char*, const char*> cells[] = {
        {"B16", "Adjustment: fix 10"}, {"B17", "Adjustment: fix -10"}, {"B18", "TOTAL REBATE:"}, {"F18", "=sum(F13:F17)"},
        {"B21", "Mill Allocation"}, {"B22", "Adjustment: Freight"}, {"B23", "Adjustment: Freight"},
        {"B24", "Adjustment: Other"}, {"G24", ""}, {"B25", "Computed Allocation:"}, {"B26", "TOTAL ALLOCATION:"},
        {"F26", "=Sum(F22:F25)"}, {"G26", "=Sum(G22:G25)"}};
    for (const auto& [address, expected] : cells) EXPECT_EQ(cell(m, address), expected) << address;
    const std::pair<const char*, double> amounts[] = {{"F16", 10},  {"F17", -10}, {"F22", 5}, {"G22", -5},
                                                      {"F23", 2},   {"G23", 1},   {"F24", 3}};
    for (const auto& [address, expected] : amounts) EXPECT_EQ(value(m, address), expected) << address;
    // The +10 and -10 cancel, so TOTAL REBATE stays 110.79.
    EXPECT_NEAR(value(m, "F18"), 110.79, 1e-9);
    // Alder is 27.6975 + 5 + 2 + 3 = 37.6975, and Birch is 83.0925 - 5 + 1 = 79.0925.
    EXPECT_NEAR(value(m, "F26"), 27.6975 + 10, 1e-9);
    EXPECT_NEAR(value(m, "G26"), 83.0925 - 4, 1e-9);
    // Two payment rows and three mill rows push the computed allocation from row 20 down to row
    // 25, and its name moves with it.
    EXPECT_EQ(m.Range("TotalMillAllocRebateAmount").Row(), 25);

    // A mill without a column cannot be placed.
    auto stray = std::make_shared<RecordList<clsRetailMillAllocAdjust>>();
    auto adj = gDB().CreateRetailMillAllocAdjust();
    // Mill 9999 has no column on the Master sheet.
    adj->setMillID(9999);
    adj->setAdjAmt(money("1"));
    stray->Add(adj, "x");
    // A nullptr list of payment adjustments is accepted; it is the stray mill that makes the call
    // throw.
    EXPECT_THROW(g->AdjustTotals(nullptr, stray), basic::Error);
}

TEST_F(GenerationTest, WithoutOtherRebatesTheBaseRateIsTheOnlyLineAndNoFormulaTakesInItsOwnCell) {
    // With the other rebates inactive, the base rate's 71.75 is the whole payment.
    run("UPDATE RetailerRegionOtherRebateInfo SET RebateActive = 0 WHERE RetailRebateTypeID <> 99");
    // Each pass builds a fresh run, once without an adjustment and once with one.
    for (bool adjusted : {false, true}) {
        auto g = createRun(money("71.75"));
        auto& m = *g->ResultWorkBook()->Worksheets(std::string_view("Master"));
        EXPECT_EQ(cell(m, "B13"), "Base Rebate");
        // TOTAL REBATE moves up to row 14, directly under the single line.
        EXPECT_EQ(cell(m, "B14"), "TOTAL REBATE:");
        if (!adjusted) {
            // The sum covers F13 alone, and the computed allocation sits at F18: 71.75 × 0.25 =
            // 17.9375.
            EXPECT_EQ(cell(m, "F14"), "=sum(F13:F13)");
            EXPECT_NEAR(value(m, "F14"), 71.75, 1e-9);
            EXPECT_NEAR(value(m, "F18"), 71.75 * 0.25, 1e-9);
            continue;
        }
        auto payments = std::make_shared<RecordList<clsRetailerRegionPaymentAdjust>>();
        auto adj = gDB().CreateRetailerRegionPaymentAdjust();
        adj->setAdjAmt(money("12.5"));
        payments->Add(adj, "a");
        g->AdjustTotals(payments, nullptr);
        // The adjustment row at 14 pushes the total to row 15 and the allocation to row 19: 71.75
        // + 12.5 = 84.25, and Alder's share is 21.0625.
        EXPECT_EQ(cell(m, "F15"), "=sum(F13:F14)");
        EXPECT_NEAR(value(m, "F15"), 84.25, 1e-9);
        EXPECT_NEAR(value(m, "F19"), 84.25 * 0.25, 1e-9);
    }
}

TEST_F(GenerationTest, TheSavedWorkbookHasLibreOfficesValuesAndAnXlsNameBecomesXlsx) {
    auto g = createRun();
    auto payments = std::make_shared<RecordList<clsRetailerRegionPaymentAdjust>>();
    auto adj = gDB().CreateRetailerRegionPaymentAdjust();
    adj->setAdjAmt(money("7.25"));
    payments->Add(adj, "a");
    g->AdjustTotals(payments, nullptr);
    const auto dir = testsupport::FreshTestFolder("rebate_save");
    // The first save dialog gets an empty name, which brings up a message answered OK; the second
    // gets a name ending in .xls.
    script().answerSaveFile("").answerMsgBox(forms::vbOK).answerSaveFile((dir / "Harbor Q1.xls").string());
    const std::string saved = g->SaveWorkbook();
    // The .xls name is saved as .xlsx in the same folder.
    EXPECT_EQ(saved, (dir / "Harbor Q1.xlsx").string());
    // asked()[1] is the message shown between the two save dialogs.
    EXPECT_EQ(script().asked()[1].prompt, "Please enter a valid filename.");
    EXPECT_EQ(script().asked()[1].title, "Save Workbook");
    ASSERT_TRUE(std::filesystem::exists(saved));
    // The saved file is reopened to check the values survived: TOTAL REBATE is 110.79 + 7.25 =
    // 118.04.
    auto reread = workbook::Workbook::open(saved);
    auto& m = *reread->Worksheets(std::string_view("Master"));
    EXPECT_NEAR(value(m, "TotalRebateAmount"), 110.79 + 7.25, 1e-9);
    EXPECT_EQ(reread->Worksheets(2)->Name(), "Jan 2024");

    // This part is skipped when no LibreOffice binary is found; otherwise the workbook is compared
    // with LibreOffice's values, and the result must exceed 40.
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    EXPECT_GT(formula_test::compareWithLibreOffice(*g->ResultWorkBook(), soffice, formula_test::freshTestDir("rebate_judge")), 40);
}

TEST_F(GenerationTest, ManualOverrideFollowsTheAdvancedFlagAndTheFractions) {
    auto g = newGenerator();
    // With the mills at 25/75 there is no override.
    EXPECT_FALSE(g->MillAllocManualOverride());
    setMills({{alder, 0}, {birch, 0}});
    // Zero fractions on both mills turn the override on.
    EXPECT_TRUE(newGenerator()->MillAllocManualOverride());
    run("UPDATE RetailerRegionRebateInfo SET RebateTypeAdvanced = 1");
    // An advanced rebate turns it off, even with zero fractions.
    EXPECT_FALSE(newGenerator()->MillAllocManualOverride());
    run("UPDATE RetailerRegionRebateInfo SET RebateTypeAdvanced = 0");
    setMills({});
    // No mills at all on a non-advanced rebate turn it on.
    EXPECT_TRUE(newGenerator()->MillAllocManualOverride());
}

// ---- the final step and the manual step ----

class FinalStepTest : public GenerationTest {
protected:
    // Registers the wizard's forms and fills steps 1 and 2 as a user would: Harbor Lumber, 1 Jan
    // to 29 Feb 2024, note "Q1 rebate".
    void SetUp() override {
        GenerationTest::SetUp();
        rebates::RegisterRetailRebateGeneration();
        auto& step1 = forms::Default<fRetailRebateGen1>();
        step1.setRetailerRegion(harbor());
        step1.dtStart->setValue(Variant(basic::DateSerial(2024, 1, 1)));
        step1.dtEnd->setValue(Variant(basic::DateSerial(2024, 2, 29)));
        auto& step2 = forms::Default<fRetailRebateGen2>();
        step2.setRetailerRegion(harbor());
        step2.txtNote->setText(std::string(260, 'q'));
        // Of the 260 characters typed, 255 are kept.
        EXPECT_EQ(step2.txtNote->Text(), std::string(255, 'q'));   // no more than the payment's note holds
        step2.txtNote->setText("Q1 rebate");
    }
    // Only the retailer is set here; the dates and note the step shows are the ones entered in
    // SetUp.
    fRetailRebateGenFinal& openFinal() {
        auto& final = forms::Default<fRetailRebateGenFinal>();
        final.setRetailerRegion(harbor());
        return final;
    }
};

TEST_F(FinalStepTest, TheFinalStepShowsTheRunAndCreateOpensTheConfirmStep) {
    auto& final = openFinal();
    EXPECT_EQ(final.txtStartDate->Text(), "01/01/2024");
    EXPECT_EQ(final.txtEndDate->Text(), "02/29/2024");
    EXPECT_EQ(final.txtRebateAmount->Text(), "$110.79");
    // Row 1 is Co-op, and its 2% rate shows as "2.%".
    EXPECT_EQ(final.grdOtherRebates->Rows(), 3);
    EXPECT_EQ(final.grdOtherRebates->DisplayText(1, 1), "Co-op");
    EXPECT_EQ(final.grdOtherRebates->DisplayText(1, 2), "2.%");
    final.Show();
    testsupport::ExpectCaptionsFit(&final);
    testsupport::SaveScreenshot(&final, "fRetailRebateGenFinal");

    // The OK answers the "Spreadsheet Generated" message.
    script().answerMsgBox(forms::vbOK);
    final.OKButton_Click();
    EXPECT_EQ(script().asked().back().title, "Spreadsheet Generated");
    // One payment is stored, with the amount and the note from step 2, along with the two mill
    // payments.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionID = 100 AND "
                    "RetailerRegionPaymentAmt = 110.79 AND RetailerRegionPaymentNote = 'Q1 rebate'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment"), 2);
    auto* confirm = forms::Find<fRetailRebateGenConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisible());
    // Create hides the final step and shows the confirm step, which carries the computed rebate.
    EXPECT_FALSE(final.isVisible());
    EXPECT_EQ(confirm->txtRetailCalcRebate->Text(), "$110.79");
}

TEST_F(FinalStepTest, CreateWithoutTheTemplateStoresNothingAndStaysOnTheStep) {
    auto& final = openFinal();
    final.Show();
    const std::string empty = testsupport::FreshTestFolder("no_templates").string();
    const std::string templates = LEDGRA_TEMPLATES_BUILT;
    // The template folder is blanked only around the click and restored right after it.
    setenv("LEDGRA_TEMPLATES_DIR", empty.c_str(), 1);
    script().answerMsgBox(forms::vbOK);
    final.OKButton_Click();
    setenv("LEDGRA_TEMPLATES_DIR", templates.c_str(), 1);
    // The error names the template file; no payment is stored and the step stays open.
    EXPECT_NE(script().last().prompt.find("RetailRebate.xlt"), std::string::npos) << script().last().prompt;
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
    EXPECT_TRUE(final.isVisible());
}

TEST_F(FinalStepTest, WithoutFractionsTheWorkbookIsSavedOpenedAndTheMillAmountsTyped) {
    // Zero fractions send the run down the manual path.
    setMills({{alder, 0}, {birch, 0}});
    auto& final = openFinal();
    final.Show();
    const auto dir = testsupport::FreshTestFolder("manual");
    // Two OKs answer the messages before the save dialog, which gets a name without an extension.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK).answerSaveFile((dir / "manual").string());
    fRetailRebateGenConfirmManual* manual = nullptr;
    std::string shownDifference;
    // The manual step is modal, so these checks run in the callback while it is open.
    whenModal([&](QWidget* modal) {
        manual = qobject_cast<fRetailRebateGenConfirmManual*>(modal);
        ASSERT_NE(manual, nullptr);
        auto& grid = *manual->grdMillAlloc;
        // One label column plus one column per mill.
        EXPECT_EQ(grid.Cols(), 3);
        EXPECT_EQ(grid.TextMatrix(0, 1), "Alder");
        EXPECT_EQ(grid.TextMatrix(1, 0), "Alloc Amount");
        EXPECT_EQ(grid.TextMatrix(1, 1), "");
        EXPECT_EQ(manual->txtRetailCalcRebate->Text(), "$110.79");
        // Nothing is allocated yet, so the difference is the whole 110.79.
        EXPECT_EQ(manual->txtDifference->Text(), "$110.79");

        // The user's close waits for "Done".
        manual->close();
        EXPECT_TRUE(manual->isVisible());

        // A mill left empty: refused, the empty cell yellow, nothing written.
        grid.setTextMatrix(1, 1, "50");
        script().answerMsgBox(forms::vbOK);
        manual->OKButton_Click();
        EXPECT_EQ(script().last().prompt, "Please enter an allocation value for each Mill.");
        EXPECT_EQ(grid.CellBackColor(1, 2), 0x00FFFF);
        EXPECT_EQ(grid.CellBackColor(1, 1), 0xFFFFFF);

        // Letters refused in a mill cell and in an adjustment; a note takes them.
        grid.Select(1, 2);
        grid.EditCell();
        grid.setEditText("abc");
        // Non-numeric text is refused, and 60.79 is then accepted, making 50 + 60.79 = 110.79.
        EXPECT_FALSE(grid.FinishEditing());
        grid.setEditText("60.79");
        EXPECT_TRUE(grid.FinishEditing());
        auto& adjustments = *manual->grdTotalRebate;
        adjustments.Select(1, 0);
        adjustments.EditCell();
        adjustments.setEditText("ten");
        EXPECT_FALSE(adjustments.FinishEditing());
        adjustments.setEditText("10");
        EXPECT_TRUE(adjustments.FinishEditing());
        // Column 3 is the note column, which accepts text.
        adjustments.Select(1, 3);
        adjustments.EditCell();
        adjustments.setEditText("late fee");
        EXPECT_TRUE(adjustments.FinishEditing());
        EXPECT_EQ(adjustments.Rows(), 2);   // not every column filled
        // The total rebate is 110.79 + 10 = 120.79 against an allocation of 110.79, a difference
        // of $10.00.
        EXPECT_EQ(manual->txtRetailTotalRebate->Text(), "$120.79");
        EXPECT_EQ(manual->txtTotalAlloc->Text(), "$110.79");
        shownDifference = manual->txtDifference->Text();
        testsupport::ExpectCaptionsFit(manual);
        testsupport::SaveScreenshot(manual, "fRetailRebateGenConfirmManual");

        // No to the discrepancy writes nothing; Yes writes and ends the wizard.
        script().answerMsgBox(forms::vbNo);
        manual->OKButton_Click();
        EXPECT_EQ(script().last().title, "Confirm Save");
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust"), 0);
        script().answerMsgBox(forms::vbYes);
        // The Yes answer writes the data and closes the modal step, which lets the final step's
        // click below return.
        manual->OKButton_Click();
    });
    // Create opens the manual step modally, and the callback above runs inside this call.
    final.OKButton_Click();
    EXPECT_EQ(shownDifference, "$10.00");
    // The saved workbook is opened once, with .xlsx appended to the chosen name.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched.front(), (dir / "manual.xlsx").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "manual.xlsx"));
    // The mill payments take the typed amounts, not fractions of the total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment WHERE MillID = " + std::to_string(alder) + " AND RebateAmt = 50"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment WHERE MillID = " + std::to_string(birch) +
                    " AND RebateAmt = 60.79"), 1);
    // The adjustment is dated at the period's end and has no retailer region of its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE AdjAmt = 10 AND AdjNote = 'late fee' AND "
                    "ISNULL(RetailerRegionID, 0) = 0 AND AdjDate = '2024-02-29'"), 1);
    EXPECT_EQ(forms::Find<fRetailRebateGenConfirmManual>(), nullptr);
}

TEST_F(FinalStepTest, StepFiveLeadsThroughCreateToTheConfirmStepWhichSavesTheAdjustedWorkbook) {
    auto& step5 = forms::Default<fRetailRebateGen5>();
    step5.setRetailerRegion(harbor());
    // Step 5's OK opens the final step modally, and the callback clicks Create there, which leads
    // on to the confirm step.
    whenModal([this](QWidget* modal) {
        auto* final = qobject_cast<fRetailRebateGenFinal*>(modal);
        ASSERT_NE(final, nullptr);
        script().answerMsgBox(forms::vbOK);
        final->OKButton_Click();
    });
    step5.OKButton_Click();
    auto* confirm = forms::Find<fRetailRebateGenConfirm>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->isVisible());
    // An adjustment of 5 with the note "freight"; AfterEdit recalculates the total to 115.79.
    confirm->grdTotalRebate->setTextMatrix(1, 0, "5");
    confirm->grdTotalRebate->setTextMatrix(1, 3, "freight");
    confirm->grdTotalRebate_AfterEdit(1);
    EXPECT_EQ(confirm->txtRetailTotalRebate->Text(), "$115.79");
    const auto dir = testsupport::FreshTestFolder("confirmed");
    // The adjustment is not charged to a mill: the step shows the difference and asks.
    script().answerMsgBox(forms::vbYes).answerSaveFile((dir / "Harbor").string()).answerMsgBox(forms::vbNo);
    confirm->OKButton_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE AdjAmt = 5 AND AdjNote = 'freight'"), 1);
    ASSERT_TRUE(std::filesystem::exists(dir / "Harbor.xlsx"));
    auto book = workbook::Workbook::open((dir / "Harbor.xlsx").string());
    std::vector<std::string> sheets;
    for (const auto& sheet : book->WorksheetList()) sheets.push_back(sheet->Name());
    EXPECT_EQ(sheets, (std::vector<std::string>{"Master", "Jan 2024", "Feb 2024"}));
    auto& m = *book->Worksheets(std::string_view("Master"));
    EXPECT_EQ(cell(m, "B16"), "Adjustment: freight");
    EXPECT_NEAR(value(m, "TotalRebateAmount"), 110.79 + 5, 1e-9);
    // One adjustment row moves the computed allocation to F21: 115.79 × 0.25 = 28.9475.
    EXPECT_NEAR(value(m, "F21"), (110.79 + 5) * 0.25, 1e-9);
}

// The confirm step waits beside the other windows; a second start of the wizard meanwhile
// brings that step forward instead of running again into the same single windows, so the
// first run's adjustments and workbook stay with its own payment.
TEST_F(FinalStepTest, ASecondStartWhileARunAwaitsItsConfirmationLeavesThatRunWhole) {
    auto& final = openFinal();
    final.Show();
    script().answerMsgBox(forms::vbOK);
    final.OKButton_Click();
    auto* confirm = forms::Find<fRetailRebateGenConfirm>();
    ASSERT_NE(confirm, nullptr);
    // The first run's payment ID, checked against the stored adjustment at the end.
    const int32_t first = count("SELECT MAX(RetailerRegionPaymentID) FROM RetailerRegionPayment");
    confirm->grdTotalRebate->setTextMatrix(1, 0, "5");
    confirm->grdTotalRebate->setTextMatrix(1, 3, "freight");
    confirm->grdTotalRebate_AfterEdit(1);

    // A second start: no first step opens (it would be modal), the waiting step is named.
    script().answerMsgBox(forms::vbOK);
    // While the confirm step is open, starting again shows a message and opens no first step.
    rebates::StartRetailerRebateGenerator(harbor());
    EXPECT_EQ(script().last().prompt,
              "The rebate for Harbor Lumber is still waiting for its confirmation.\r\nPlease finish it before starting another.");
    // There is still only the first run's payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 1);
    ASSERT_EQ(forms::Find<fRetailRebateGenConfirm>(), confirm);
    EXPECT_TRUE(confirm->isVisible());
    // The pending adjustment is still in place.
    EXPECT_EQ(confirm->txtRetailTotalRebate->Text(), "$115.79");

    const auto dir = testsupport::FreshTestFolder("first_run");
    script().answerMsgBox(forms::vbYes).answerSaveFile((dir / "Harbor").string()).answerMsgBox(forms::vbNo);
    confirm->OKButton_Click();
    // The adjustment belongs to the first payment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE AdjAmt = 5 AND RetailerRegionPaymentID = " +
                    std::to_string(first)),
              1);
    EXPECT_TRUE(std::filesystem::exists(dir / "Harbor.xlsx"));
}

TEST_F(FinalStepTest, AReportOnlyRunWithoutTheTemplateShowsItsErrorAndEndsTheWizard) {
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.Show();
    // The report-only run stores nothing, so no template means only an error to show.
    step1.chkReportOnly->setValue(1);
    const std::string empty = testsupport::FreshTestFolder("no_templates").string();
    setenv("LEDGRA_TEMPLATES_DIR", empty.c_str(), 1);
    std::vector<std::string> listed;
    // Each modal window is recorded by its object name and hidden so the run can go on.
    whenModal([&listed](QWidget* modal) {
        listed.push_back(modal->objectName().toStdString());
        static_cast<forms::Form*>(modal)->Hide();
    });
    script().answerMsgBox(forms::vbOK);
    step1.OKButton_Click();
    setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
    EXPECT_EQ(script().last().title, "Errors");
    // The only modal window is the message display that lists the errors.
    EXPECT_EQ(listed, (std::vector<std::string>{"fMsgDisplay"}));
    EXPECT_EQ(script().unanswered(), 0u);   // no save dialog: there was nothing to save
    // Pending events run first; after them, step 1 no longer exists.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fRetailRebateGen1>(), nullptr);
}

TEST_F(FinalStepTest, TheProgramsWiringReachesTheWizardFromBothRetailerWindows) {
    // RegisterAreas connects the wizard to its callers: a final-step opener, a generator factory
    // that yields a RetailRebateGenerator, and rebate wizard links on both retailer windows.
    RegisterAreas();
    EXPECT_TRUE(static_cast<bool>(rebates::Later().showFinal));
    EXPECT_NE(std::dynamic_pointer_cast<RetailRebateGenerator>(rebates::Later().newGenerator()), nullptr);
    EXPECT_TRUE(static_cast<bool>(fRetailEdit::Linked().rebateWizard));
    EXPECT_TRUE(static_cast<bool>(fDistroRetail::Linked().rebateWizard));
}

}  // namespace
