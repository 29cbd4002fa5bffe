// The payment variance report's procedure on its own, on either backend: per region and payment
// date in the period, the payments against their mill allocations where they differ by a cent
// or more, with the difference signed as payments less allocations.
#include "DataTestDb.h"

using namespace datatest;

namespace {

class PaymentVarianceProcedureTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (1, 'Acme Lumber'), "
                 "(2, 'Beta Supply'), (3, 'Cedar Yard'), (4, 'Delta Depot')",
                 "INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState) VALUES "
                 "(21, 'Hill Homes', 'WA'), (22, 'Oak Homes', 'OR')",
                 // Acme: paid 100 less an adjustment of 5, allocated 60 + 30 and 2 more: 3 over.
                 // Beta: paid 50, allocated 55: 5 under. Cedar: 40 against 39.99, a cent over,
                 // and 40 against 39.995 on another day, under a cent. Delta: paid 70 outside the
                 // period.
                 "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
                 "RetailerRegionPaymentAmt) VALUES (1, 1, '1/15/2009', 100), (2, 2, '1/20/2009', 50), "
                 "(3, 3, '1/10/2009', 40), (4, 3, '1/11/2009', 40), (5, 4, '2/1/2009', 70)",
                 "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) "
                 "VALUES (1, 1, '1/25/2009', -5)",
                 "INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateAmt) "
                 "VALUES (1, 1, 1, 60), (2, 1, 2, 30), (3, 2, 1, 55), (4, 3, 1, 39.99), (5, 4, 1, 39.995), (6, 5, 1, 1)",
                 "INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (1, '1/30/2009', 2)",
                 // Hill: paid 80, allocated 70 less 2.5: 12.5 over (a payment adjustment does not
                 // count for builders). Oak: paid 10, allocated 10.25: 0.25 under.
                 "INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
                 "BuilderRegionPaymentAmt) VALUES (1, 21, '1/31/2009', 80), (2, 22, '1/5/2009', 10)",
                 "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (1, '2/2/2009', 7)",
                 "INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID, RebateAmt) "
                 "VALUES (1, 1, 1, 70), (2, 2, 1, 10.25)",
                 "INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocPaymentID, AdjAmt, AdjDate) VALUES (1, -2.5, '2/3/2009')",
             })
            run(sql);
    }
    // The report's rows, "RegionID|RegionName|PaymentDate|PaymentAmount|AllocationAmount|Difference".
    std::vector<std::string> report(const std::string& call) const {
        ado::Connection c;
        c.Open(cs);
        auto rs = c.Execute(call);
        std::vector<std::string> rows;
        for (; !rs->EOF_(); rs->MoveNext()) {
            std::string row;
            for (const char* name : {"RegionID", "RegionName", "PaymentDate", "PaymentAmount", "AllocationAmount", "Difference"}) {
                const basic::Variant v = rs->Fields(basic::Variant(name)).Value();
                row += (row.empty() ? "" : "|") + (v.varType() == basic::vbDate ? basic::IsoDateText(v.toDate()).substr(0, 10)
                                                                                  : v.toString());
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(PaymentVarianceProcedureTest, RetailersAndBuildersWithTheDifferenceSignedAsPaymentsLessAllocations) {
    EXPECT_EQ(report("EXEC PaymentVarianceReport R, '01/01/2009', '01/31/2009 23:59:57'"),
              (std::vector<std::string>{"1|Acme Lumber|2009-01-15|95|92|3", "2|Beta Supply|2009-01-20|50|55|-5",
                                        "3|Cedar Yard|2009-01-10|40|39.99|0.01"}));
    EXPECT_EQ(report("EXEC PaymentVarianceReport B, '01/01/2009', '01/31/2009 23:59:57'"),
              (std::vector<std::string>{"21|Hill Homes, WA|2009-01-31|80|67.5|12.5",
                                        "22|Oak Homes, OR|2009-01-05|10|10.25|-0.25"}));
    // The period's first and last days count; another region type gives the columns and no rows.
    EXPECT_EQ(report("EXEC PaymentVarianceReport R, '02/01/2009', '02/01/2009 23:59:57'"),
              (std::vector<std::string>{"4|Delta Depot|2009-02-01|70|1|69"}));
    EXPECT_TRUE(report("EXEC PaymentVarianceReport X, '01/01/2009', '12/31/2009 23:59:57'").empty());
}

}  // namespace
