// The gateway's rebate program queries.
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// Reads a rebate program's tiers, the builder payment totals a program has paid a region, and the
// lists that pair programs with regions, each as SQL text built from its arguments and run through
// dbExec_. Both tier reads leave out any tier whose Attributes equal 0x4000, with a null counting
// as 0. The assignment list has four shapes, chosen by whether a region is given and whether the
// region type code is 'B', and all of them return RegionID, RebateProgramID and RebateBaseID
// columns. Every method wraps its work in a catch that hands any exception to basic::Reraise with
// the method's bracketed name.
int32_t clsDB::GetRebateProgramRebateBaseTypeFromTier(int32_t tierID) {
    // The attribute test compares the whole value rather than a bit, so a tier with Attributes
    // 0x5000 still counts, because 0x5000 <> 0x4000.
    try {
        // A tier whose attributes are exactly 0x4000 is excluded.
        auto rs = dbExec_->RunSQLReturnRS_RW("SELECT ta.RebateBaseTypeID FROM RebateTieredAmt AS ta Where ta.TierID = " +
                                                 std::to_string(tierID) + " AND ISNULL(ta.Attributes, 0) <> 0x4000",
                                             {});
        // firstLong takes its value from the first row the query returns, and any further matching
        // rows are not read.
        return firstLong(rs);
    } catch (...) { basic::Reraise("[clsDB_GetRebateProgramRebateBaseTypeFromTier]"); }
}

// The inner join on RebatePrograms keeps only tiers whose program row exists. The left join on
// BuilderRebateBaseType keeps tiers whether or not their type has a row there.
std::shared_ptr<ado::Recordset> clsDB::GetRebateProgramTierRecordSet(int32_t rebateProgramID) {
    try {
        // In the database's order: a caller that needs an order (the program editor's grid, the
        // tier calculation) sorts its own copy.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT ta.RebateBaseTypeID as 'Type', ta.CalculationTypeCode as 'Calc. Type', ta.TierID as 'ID', "
            "ta.RebateFactor as 'Factor', ta.RebateCeiling as 'Ceiling' FROM RebatePrograms AS rp "
            "INNER JOIN RebateTieredAmt AS ta ON ta.RebateProgramID = rp.RebateProgramID "
            "LEFT JOIN BuilderRebateBaseType as bt ON ta.RebateBaseTypeID = bt.BuilderRebateBaseTypeID "
            "Where ta.RebateProgramID = " + std::to_string(rebateProgramID) +
                " AND ISNULL(ta.Attributes, 0) <> 0x4000",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetRebateProgramTierRecordSet]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetProgramPaymentHistoryRecordSet(int32_t rebateProgramID, int32_t regionID,
                                                                         const std::string& paymentDate) {
    try {
        // The date goes back in as the platform's own text for it (m/d/yyyy, a time only when
        // there is one), which also keeps anything but a date out of the statement.
        const std::string date = basic::CStr(basic::Variant(basic::CDate(basic::Variant(paymentDate))));
        // Being aggregates without GROUP BY, the two sums return one row even when no transaction
        // matches, and in that case both are null. Transactions of payments dated on paymentDate
        // are left out, so the totals are what the program paid the region on other dates.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT SUM(t.RebatePaymentAmt) AS TotalPayments, SUM(t.RebateBaseValue) AS TotalBaseValues "
            "FROM BuilderRegionPayment AS p INNER JOIN RebatePaymentTrans AS t "
            "ON t.RegionPaymentID = p.BuilderRegionPaymentID WHERE t.RebateProgramID = " +
                std::to_string(rebateProgramID) + " AND t.RegionID = " + std::to_string(regionID) +
                " AND p.BuilderRegionPaymentDate <> '" + date + "'",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetProgramPaymentHistoryRecordSet]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRebateProgramAssignRecordSet(const std::string& regionTypeCode,
                                                                       int32_t regionID, int32_t rebateProgramID) {
    try {
        const bool builders = regionTypeCode == "B";
        const std::string program = std::to_string(rebateProgramID);
        std::string sql;
        // A real region ID gives a list of programs for that region's side. Any ID other than -1
        // takes this branch, and -1 instead gives a list of regions for the program.
        if (regionID != -1) {
            const std::string region = std::to_string(regionID);
            // A program joined to this region's assignment carries that assignment's ID as
            // RebateBaseID. A program with no assignment at all comes back with nulls in the
            // joined columns.
            if (builders)
                sql = "SELECT rp.RebateProgramName, rp.RebateProgramID, ba.BuilderRebateBaseAmtID AS RebateBaseID, "
                      "ba.BuilderRegionID AS RegionID FROM RebatePrograms AS rp "
                      "LEFT JOIN BuilderRebateBaseAmt as ba ON rp.RebateProgramID = ba.RebateProgramID "
                      "WHERE rp.RegionTypeCode = 'B' AND (ba.BuilderRegionID IS NULL OR ba.BuilderRegionID = " +
                      region + ") ";
            else
                sql = "SELECT rp.RebateProgramName, rp.RebateProgramID, ri.RetailerRegionOtherRebateID AS RebateBaseID, "
                      "ri.RetailerRegionID AS RegionID FROM RebatePrograms AS rp "
                      "LEFT JOIN RetailerRegionOtherRebateInfo as ri ON rp.RebateProgramID = ri.RebateProgramID "
                      "WHERE rp.RegionTypeCode <> 'B' AND (ri.RetailerRegionID IS NULL OR ri.RetailerRegionID = " +
                      region + ") ";
        } else if (builders) {
            // The left joins run from region to assignment to program, so a region with no
            // assignment carries nulls all the way through. The WHERE test on rp.RegionTypeCode
            // then drops that region from the first half, and the NOT IN half adds it back with 0
            // for RebateProgramID and RebateBaseID.
            const std::string from = "FROM (BuilderRegion as br LEFT JOIN BuilderRebateBaseAmt as ba "
                                     "ON br.BuilderRegionID = ba.BuilderRegionID) LEFT JOIN RebatePrograms as rp "
                                     "ON rp.RebateProgramID = ba.RebateProgramID ";
            // Take program 3 as an example. A builder region assigned program 3 comes from the
            // first half with its own IDs. A region assigned only program 5 fails the first half's
            // test and, being absent from the NOT IN list, comes back with 0 and 0. UNION also
            // removes duplicate rows across the two halves.
            sql = "SELECT DISTINCT br.BuilderRegionName AS RegionName, br.BuilderRegionID AS RegionID, "
                  "ba.RebateProgramID, ba.BuilderRebateBaseAmtID AS RebateBaseID " + from +
                  "WHERE rp.RegionTypeCode = 'B' AND (ba.RebateProgramID Is Null OR ba.RebateProgramID = " + program +
                  ")  Union SELECT br.BuilderRegionName AS RegionName, br.BuilderRegionID AS RegionID, "
                  "0 AS RebateProgramID, 0 AS RebateBaseID  FROM BuilderRegion as br WHERE br.BuilderRegionID NOT IN ( "
                  "SELECT br.BuilderRegionID " + from +
                  "Where rp.RegionTypeCode = 'B' AND (ba.RebateProgramID Is Null OR ba.RebateProgramID = " + program +
                  "))";
        } else {
            const std::string from = "FROM (RetailerRegion as rr LEFT JOIN RetailerRegionOtherRebateInfo as ri "
                                     "ON rr.RetailerRegionID = ri.RetailerRegionID) LEFT JOIN RebatePrograms as rp "
                                     "ON rp.RebateProgramID = ri.RebateProgramID ";
            // topLevel keeps only root retailer regions, meaning those with no parent or whose
            // parent is themselves. It is applied in both halves, so child regions never appear in
            // this list.
            const std::string topLevel =
                "(rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = rr.RetailerRegionID)";
            sql = "SELECT DISTINCT rr.RetailerRegionDesc AS RegionName, rr.RetailerRegionID AS RegionID, "
                  "ri.RebateProgramID, ri.RetailerRegionOtherRebateID AS RebateBaseID " + from +
                  "WHERE rp.RegionTypeCode <> 'B' AND " + topLevel +
                  " AND (ri.RebateProgramID Is Null OR ri.RebateProgramID = " + program +
                  ")  Union SELECT rr.RetailerRegionDesc AS RegionName, rr.RetailerRegionID AS RegionID, "
                  "0 AS RebateProgramID, 0 AS RebateBaseID FROM RetailerRegion as rr WHERE " + topLevel +
                  " AND rr.RetailerRegionID NOT IN ( SELECT rr.RetailerRegionID " + from +
                  "Where rp.RegionTypeCode <> 'B' AND (ri.RebateProgramID Is Null OR ri.RebateProgramID = " + program +
                  "))";
        }
        // Every shape runs through the same call with no parameters, and the IDs are already in
        // the text as digits from std::to_string.
        return dbExec_->RunSQLReturnRS_RW(sql, {});
    } catch (...) { basic::Reraise("[clsDB_GetRebateProgramAssignRecordSet]"); }
}
