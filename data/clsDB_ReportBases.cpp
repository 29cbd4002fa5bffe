// The gateway's base data of the yearly reports: the customer rows, payments and adjustments by
// calendar quarter over a subtree, Kestrin points per account, and a retailer subtree's sales of
// a year.
#include "common/clsDateUtil.h"
#include "data/FirstRow.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

std::shared_ptr<ado::Recordset> clsDB::GetReport_Retail(int32_t year) {
    // The base rows of the yearly retailer report; GetReportRetail_Base is given only the year.
    try { return simple(execText("GetReportRetail_Base", {year})); }
    catch (...) { basic::Reraise("[clsDB_GetReport_Retail]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetReport_Builder(int32_t year) {
    // The builder counterpart, through GetReportBuilder_Base.
    try { return simple(execText("GetReportBuilder_Base", {year})); }
    catch (...) { basic::Reraise("[clsDB_GetReport_Builder]"); }
}

std::string clsDB::GetReport_PaymentsByQuarter_BuildClause(int16_t quarter, const std::string& dateInQuarter,
                                                           bool retailer, const std::string& idList) {
    // Builds the SELECT for one quarter. It returns the label 'Qn', the sum of payments whose
    // PeriodEndDate lies in the quarter, and the sum of adjustments whose AdjDate lies in it, for
    // the regions in idList. Each subquery is an aggregate without GROUP BY, so each yields
    // exactly one row and the cross join yields one row. A sum over no rows is NULL.
    try {
        // k picks the Retailer or Builder names of the payment tables and columns.
        const std::string k = retailer ? "Retailer" : "Builder";
        const std::string ids = inListOrNone(idList);
        clsDateUtil dates;
        // The quarter bounds come from clsDateUtil for this day. The caller passes the first day
        // of the quarter, for example "04/01/" followed by the year for quarter 2.
        const basic::Date day = basic::CDate(basic::Variant(dateInQuarter));
        // The platform's own date text: m/d/yyyy, a day at midnight without a time.
        const std::string qs = basic::CStr(basic::Variant(dates.GetQuarterStart(day)));
        const std::string qe = basic::CStr(basic::Variant(dates.GetQuarterEnd(day)));
        // The same ID list is placed in both subqueries. Both date tests use between, which counts
        // the qs and qe ends too.
        return "SELECT 'Q" + std::to_string(quarter) + "' as PaymentQtr, p.PaymentAmt, a.AdjustAmt FROM "
               "( SELECT sum(ad.AdjAmt) as AdjustAmt FROM " + k + "RegionPayment qa INNER JOIN " + k +
               "RegionPaymentAdjust ad on qa." + k + "RegionPaymentID = ad." + k + "RegionPaymentID WHERE qa." + k +
               "RegionID in (" + ids + ") and ad.AdjDate between '" + qs + "' and '" + qe + "'  ) as a, "
               " ( SELECT sum(q." + k + "RegionPaymentAmt) as PaymentAmt FROM " + k +
               "RegionPayment q WHERE q.PeriodEndDate between '" + qs + "' and '" + qe + "' and q." + k +
               "RegionID in (" + ids + ") ) as p ";
    } catch (...) { basic::Reraise("[clsDB_GetReport_PaymentsByQuarter_BuildClause]"); }
}

// Joins four quarter clauses with UNION into up to four rows, Q1 to Q4. UNION drops identical
// rows, but the 'Qn' label differs in each clause, so no quarter collapses into another. There is
// no handler here: a failing clause arrives with its own tag and then the caller's.
std::shared_ptr<ado::Recordset> clsDB::PaymentsByQuarter(bool retailer, const std::string& idList, int32_t year) {
    // Indexed by quarter - 1. For example, quarter 3 of year y gets the text "07/01/y".
    static const char* const quarterStarts[] = {"01/01/", "04/01/", "07/01/", "10/01/"};
    std::string sql;
    for (int16_t quarter = 1; quarter <= 4; ++quarter) {
        if (quarter > 1) sql += " UNION ";
        sql += GetReport_PaymentsByQuarter_BuildClause(quarter, quarterStarts[quarter - 1] + std::to_string(year),
                                                       retailer, idList);
    }
    return simple(sql);
}

std::shared_ptr<ado::Recordset> clsDB::GetReport_Retail_PaymentsByQuarter(int32_t retailerRegionID, int32_t year) {
    // The retailer's subtree, flattened into an ID list by GetRetailerRegionTree_FlatString, feeds
    // all four quarters.
    try { return PaymentsByQuarter(true, GetRetailerRegionTree_FlatString(retailerRegionID), year); }
    catch (...) { basic::Reraise("[clsDB_GetReport_Retail_PaymentsByQuarter]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetReport_KestrinSum(const std::string& startDate, const std::string& endDate) {
    try {
        clsUtil util;
        // Both dates pass through SQLFormatDate before they join the text. Grouping by account
        // name and number gives one row of summed points per account.
        return simple("select sum(BuilderKestrinPoints) as TotalPoints, KestrinAccountNo, KestrinAccountName "
                      "From BuilderKestrin, KestrinAccount Where (BuilderKestrinDate between " +
                      util.SQLFormatDate(basic::Variant(startDate), false) + " and " +
                      util.SQLFormatDate(basic::Variant(endDate), false) +
                      ") AND KestrinAccount.KestrinAccountID = BuilderKestrin.KestrinAccountID "
                      "Group By KestrinAccountName, KestrinAccountNo");
    } catch (...) { basic::Reraise("[clsDB_GetReport_KestrinSum]"); }
}

basic::Currency clsDB::GetRetailerSalesYTD_AllChildren(int32_t retailerRegionID, int32_t year) {
    try {
        const std::string ids = inListOrNone(GetRetailerRegionTree_FlatString(retailerRegionID));
        // Sums one year's sales over the retailer's subtree, matched through the relation table. A
        // row is left out when its Attributes has bit 0x1000 or 0x4000 set, and NULL Attributes
        // counts as 0. For example, 0x1001 is excluded and 0x0001 is counted.
        return firstCurrency(simple("SELECT sum(rrs.RetailerRegionSalesAmt) as TotalSales From RetailerRegionSales rrs, "
                                    "DistributorRetailerRegion drr Where drr.DistroRetailID = rrs.DistroRetailID and "
                                    "(ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 AND "
                                    "year(rrs.RetailerRegionSalesDate) = " + std::to_string(year) +
                                    " and drr.RetailerRegionID IN (" + ids + ")"),
                             "TotalSales");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerSalesYTD_AllChildren]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetReport_Builder_PaymentsByQuarter(int32_t builderRegionID, int32_t year) {
    // The builder counterpart, with the subtree from GetBuilderTree_FlatString.
    try { return PaymentsByQuarter(false, GetBuilderTree_FlatString(builderRegionID), year); }
    catch (...) { basic::Reraise("[clsDB_GetReport_Builder_PaymentsByQuarter]"); }
}
