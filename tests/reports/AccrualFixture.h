/*
 * Builds one shared accrual data set for the report tests and gives them two helpers. rowsOf turns
 * any recordset into rows of text that tests compare directly. Criteria answers the report
 * criteria interface from plain fields, which a test sets before it runs a report.
 * AccrualTest::SetUp runs the base engine set-up, then a fixed list of inserts in order, then
 * links a distributor to two retailer regions and reads back the generated link IDs that the sales
 * rows need as keys. Tests deriving from it see exactly this data plus whatever they insert
 * themselves.
 */
#pragma once
// A fixture for the accrual reports: four retailers with plans for 2009 (one Canadian, one
// direct, one without lines), their managers, mills, payments with mill allocations and
// adjustments, sales, a builder plan and builder mill payments; and a stand-in for the Reports
// window's criteria.
#include <string>
#include <vector>

#include "ReportEngineSupport.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Date.h"
#include "reports/IReportCriteria.h"

namespace accrualtest {

// The rows a recordset gives, each field as text ("NULL" for Null).
inline std::vector<std::vector<std::string>> rowsOf(ado::Recordset& rs) {
    std::vector<std::vector<std::string>> out;
    // Rewinds only when the recordset has a current row; an empty one, at BOF and EOF together, is
    // left as it is and gives an empty vector. Rewinding lets a recordset that was already partly
    // read be listed again from its first row.
    if (!rs.BOF() && !rs.EOF_()) rs.MoveFirst();
    for (; !rs.EOF_(); rs.MoveNext()) {
        std::vector<std::string> row;
        // The field count is read for each row, and fields are fetched by position, so each row's
        // texts follow the recordset's column order.
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            const basic::Variant v = rs.Fields(basic::Variant(int32_t(i))).Value();
            // Other values go through basic::CStr, so tests compare numbers in that text form,
            // such as "0.05" or "350".
            row.push_back(v.isNull() ? "NULL" : basic::CStr(v));
        }
        out.push_back(row);
    }
    return out;
}

// What the Reports window would answer, set by the test.
struct Criteria : IReportCriteria {
    int32_t region = 0, manager = 0;
    int summary = 0, exec = 0, sort = 0;
    // The default period is calendar 2009, the TimePeriod of the fixture's current plans and the
    // year of its payments and most of its sales.
    basic::Date start = basic::DateSerial(2009, 1, 1), end = basic::DateSerial(2009, 12, 31),
                year = basic::DateSerial(2009, 6, 15);
    std::string templates = LEDGRA_TEMPLATES_BUILT;

    int32_t RegionID() const override { return region; }
    // Distributor, sort index and KPXOnly are fixed at 0 and have no field, so no test can vary
    // them.
    int32_t DistributorID() const override { return 0; }
    int32_t ManagerID() const override { return manager; }
    int32_t SortIndex() const override { return 0; }
    int Summary() const override { return summary; }
    int ExecSummary() const override { return exec; }
    int KPXOnly() const override { return 0; }
    // Exactly one option index answers true, the one held in sort; with the default of 0, option 0
    // is chosen and every other index is false.
    bool SortOption(int index) const override { return index == sort; }
    // No owner window is given, so the report gets nullptr as its parent.
    QWidget* OwnerWindow() override { return nullptr; }
    basic::Date PeriodStart() const override { return start; }
    basic::Date PeriodEnd() const override { return end; }
    basic::Date ReportYear() const override { return year; }
    // Both batch IDs are Null, and no test can change them.
    basic::Variant BatchID() const override { return basic::Variant::Null(); }
    basic::Variant TamberBatchID() const override { return basic::Variant::Null(); }
    std::string TemplateFolder() const override { return templates; }
};

// Fixture base for the accrual report tests; all of its data is written in SetUp, after the engine
// fixture's own set-up.
class AccrualTest : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Inserts run one at a time in list order, and rows that others refer to come first:
        // manager 33 before 31, which names 33 as its RSM_ID; headers before their details and
        // allocations; and region payments before the mill payments and adjustments that point at
        // them. The mill split follows from these rows: plan 1's 350 goes 0.6 and 0.4 to mills 51
        // and 52, giving 210 and 140, and plan 4's 150 goes all to 51, so mill 51 holds 360.
        for (const char* sql : {
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (33, 'Rita Sales', 'R', 0)",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (31, 'Ann Field', 'F', 33)",
                 "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID) VALUES (35, 'Cal Hill', 'F', 0)",
                 // Acme (US) with a store, Bolt (US, direct), Cedar (Canada), Dover (US).
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, ManagerID, Attributes) VALUES (101, 'Acme Lumber', 31, 0)",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) VALUES (104, 101, 'Acme Store', 4)",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, ManagerID, Attributes) VALUES (102, 'Bolt Supply', 35, 2)",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, ManagerID, Attributes) VALUES (103, 'Cedar Yard', 31, 0)",
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, ManagerID, Attributes) VALUES (105, 'Dover Depot', 31, 0)",
                 "INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, State) VALUES (103, 'R', 'ON')",
                 "INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, State) VALUES (101, 'R', 'MA')",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (51, 'Alder Mill', 0)",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (52, 'birch Mill', 0)",
                 "INSERT INTO Mill (MillID, MillName, Attributes) VALUES (53, 'Cedar Mill', 1)",
                 // Plans of 2009: Acme 1000 x 5% (I) + 200 (III) + 400 x 25% (IV) = 350; Bolt 2000 x 10%
                 // (II) = 200; Cedar without lines; Dover 300 x 50% (no grouping: II) = 150. One of 2007.
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (1, 'Acme plan', 101, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (2, 'Bolt plan', 102, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (3, 'Cedar plan', 103, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (4, 'Dover plan', 105, 'R', '2009')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (6, 'Old plan', 101, 'R', '2007')",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (1, 1, 1000, 0.05)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (1, 3, 200, 7)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (1, 4, 400, 0.25)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (2, 2, 2000, 0.1)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (4, NULL, 300, 0.5)",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (6, 1, 999, 1)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, 51, 0.6)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (1, 52, 0.4)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (4, 51, 1)",
                 // Acme's payments: 300 in Q1, 100 in Q2, 50 by its store in Q3, a credit of -40 in Q4.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (1, 101, 300, '01-Jan-2009', '31-Mar-2009')",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (2, 101, 100, '01-Apr-2009', '30-Jun-2009')",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (3, 104, 50, '01-Jul-2009', '30-Sep-2009')",
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (4, 101, -40, '01-Oct-2009', '31-Dec-2009')",
                 "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) "
                 "VALUES (1, 101, '15-Feb-2009', -20)",
                 "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) "
                 "VALUES (2, 101, '15-May-2009', 30)",
                 // Mill payments: Alder 180 (two adjustments of 10) + 100, birch 120, Cedar (no real
                 // mill) 50.
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) VALUES (1, 1, 51, 180)",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) VALUES (2, 1, 52, 120)",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) VALUES (3, 2, 51, 100)",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) VALUES (4, 1, 53, 50)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (1, '01-Apr-2009', 10)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (1, '02-Apr-2009', 10)",
                 // A builder plan of 100 on birch, and a builder mill payment on Alder in March.
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (21, 'Harbor Homes')",
                 "INSERT INTO AccrualHeaders (ID, Description, RegionID, RegionTypeCode, TimePeriod) VALUES (5, 'Harbor plan', 21, 'B', '2009')",
                 "INSERT INTO AccrualDetails (HeaderID, GroupingID, TransactionAmount, TransactionFactor) VALUES (5, 5, 100, 1)",
                 "INSERT INTO AccrualAllocations (HeaderID, MillID, AccrualPercent) VALUES (5, 52, 1)",
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt, "
                 "PeriodStartDate, PeriodEndDate) VALUES (7, 21, 75, '01-Mar-2009', '31-Mar-2009')",
                 "INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) VALUES (7, 7, 51, 75)",
                 // A program that expires at the end of 2010 for Acme.
                 "INSERT INTO RebatePrograms (RebateProgramID, RebateProgramName, RebateProgramTermDate, RegionTypeCode) "
                 "VALUES (41, 'Acme program', '31-Dec-2010', 'R')",
                 "INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (101, 99, 41)",
             })
            run(sql);
        // Distributor 11 is related to region 101 and to its store 104. The sales rows below are
        // keyed by the DistroRetailID that these links produce, so the links must exist before the
        // sales are inserted.
        addDistributor(11, 0, "Ajax Wholesale");
        relate(11, 101);
        relate(11, 104);
        // The generated link IDs are read back as text and spliced straight into the VALUES lists
        // of the sales inserts.
        const std::string acme = text("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE RetailerRegionID = 101");
        // The store's link gets its own ID, and its 200 in November still counts toward region
        // 101, since 104 has 101 as its parent.
        const std::string store = text("SELECT DistroRetailID FROM DistributorRetailerRegion WHERE RetailerRegionID = 104");
        // Sales: 1000 in Q1 and 500 in Q2 of 2009 (the store's 200 in Q4), 800 in Q1 2008, and an
        // excluded row.
        for (const std::string& values :
             {acme + ", '10-Feb-2009', 1000, 0", acme + ", '05-May-2009', 500, 0", store + ", '05-Nov-2009', 200, 0",
              acme + ", '10-Feb-2008', 800, 0", acme + ", '11-Feb-2009', 5000, 4096"})
            run("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionSalesDate, RetailerRegionSalesAmt, Attributes) "
                "VALUES (" + values + ")");
    }
};

}  // namespace accrualtest
