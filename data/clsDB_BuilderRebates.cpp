// The gateway's builder rebate inputs: the lines of the builder programs in force, stored base
// amounts as records, the retail programs in force, and sums of a builder subtree's actuals.
#include "common/clsDateUtil.h"
#include "data/FirstRow.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsDB.h"

using namespace clsdb_detail;

// Gives the payout type codes due for a period ending at periodEnd, as a quoted list ready for an
// SQL IN (...). The year-end test runs first, so an end that is also a quarter's end still gets
// all three codes. Text that is not a date gives an empty list.
std::string clsDB::PayoutTypesDue(const std::string& periodEnd) {
    const basic::Variant text(periodEnd);
    // When the list is empty, GetRetailerRebateBaseAmt_ByType adds no period filter at all.
    if (!basic::IsDate(text)) return "";
    // Exact date values: an end that carries a time of day is no quarter's or year's end.
    const basic::Date end = basic::CDate(text);
    clsDateUtil dates;
    if (end == dates.GetYearEnd(end)) return "'M', 'Q', 'A'";
    // An end equal to its quarter's end but not its year's end gets 'M', 'Q'. Any other date, such
    // as one in mid-quarter, gets only 'M'.
    if (end == dates.GetQuarterEnd(end)) return "'M', 'Q'";
    return "'M'";
}

// Two queries share one signature. Type 0 asks GetLatestRebateProgram for the builder's programs
// in force over the period, while any other type reads the stored amount rows of that type and
// ignores both dates.
std::shared_ptr<ado::Recordset> clsDB::GetBuilderRebateBaseAmt_ByType(int32_t builderRegionID, int32_t baseTypeID,
                                                                      const std::string& periodBegin,
                                                                      const std::string& periodEnd) {
    try {
        const std::string payoutTypes = PayoutTypesDue(periodEnd);
        if (baseTypeID == 0) {
            // The list goes in as one text literal: its apostrophes doubled, Null when there is none.
            auto text = [this](const std::string& value) { return util_.SQLFormatChar(basic::Variant(value), true); };
            // Arguments go in this order: region ID as a number, period begin, period end, region
            // type "B" and the payout list; the list arrives as one argument, not one per code.
            return simple("exec GetLatestRebateProgram " +
                          util_.SQLFormatNumber(basic::Variant(builderRegionID), true, false) + "," + text(periodBegin) +
                          "," + text(periodEnd) + "," + text("B") + "," + text(payoutTypes));
        }
        // Both IDs are numbers written with std::to_string, so they need no quoting; every row of
        // the pair comes back.
        return simple("select * from BuilderRebateBaseAmt where BuilderRegionID = " + std::to_string(builderRegionID) +
                      " and BuilderRebateBaseTypeID = " + std::to_string(baseTypeID));
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_ByType]"); }
}

// The record form of the lookup. It passes no dates, so with type 0 the period text is empty, and
// the first row becomes a clsBuilderRebateBaseAmt through firstRecordOr with the connect string.
std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmtObj_ByType(int32_t builderRegionID,
                                                                                 int32_t baseTypeID) {
    try {
        // The record is made before the query, so it is made on every call; the lambda gives it to
        // firstRecordOr as the alternative to a row.
        auto record = CreateBuilderRebateBaseAmt();
        auto rs = GetBuilderRebateBaseAmt_ByType(builderRegionID, baseTypeID, "", "");
        return firstRecordOr<clsBuilderRebateBaseAmt>(rs, dbExec_->ConnectString(), [&] { return record; });
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmtObj_ByType]"); }
}

// Type 1 is not 0, so this reads the stored rows and never the program procedure.
std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_Model(int32_t builderRegionID) {
    try { return GetBuilderRebateBaseAmtObj_ByType(builderRegionID, 1); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_Model]"); }
}

// This method and the next three pass types 2 to 5 down the same stored-rows path, each with its
// own error tag.
std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_Unit_NO_LONGER_USED_DELETE_ME(
    int32_t builderRegionID) {
    try { return GetBuilderRebateBaseAmtObj_ByType(builderRegionID, 2); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_Unit_NO_LONGER_USED_DELETE_ME]"); }
}

std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_Floor_NO_LONGER_USED_DELETE_ME(
    int32_t builderRegionID) {
    try { return GetBuilderRebateBaseAmtObj_ByType(builderRegionID, 3); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_Floor_NO_LONGER_USED_DELETE_ME]"); }
}

std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_PercentSales_NO_LONGER_USED_DELETE_ME(
    int32_t builderRegionID) {
    try { return GetBuilderRebateBaseAmtObj_ByType(builderRegionID, 4); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_PercentSales_NO_LONGER_USED_DELETE_ME]"); }
}

std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_LinFt_NO_LONGER_USED_DELETE_ME(
    int32_t builderRegionID) {
    try { return GetBuilderRebateBaseAmtObj_ByType(builderRegionID, 5); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_LinFt_NO_LONGER_USED_DELETE_ME]"); }
}

// Returns the first non-zero stored amount of types 1, 2 and 3, highest type first. Worked: a
// region with type 1 at 5, type 2 at 0 and type 3 at 8 gives the type 3 row; with type 3 at 0 as
// well, it gives the type 1 row.
std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::GetBuilderRebateBaseAmt_AnyUnit(int32_t builderRegionID) {
    try {
        auto record = CreateBuilderRebateBaseAmt();
        auto rs = simple("SELECT * FROM BuilderRebateBaseAmt WHERE BuilderRegionID = " + std::to_string(builderRegionID) +
                         " AND BuilderRebateBaseTypeID IN (1, 2, 3) AND BuilderRebateBaseValue <> 0 "
                         "ORDER BY BuilderRebateBaseTypeID desc");
        return firstRecordOr<clsBuilderRebateBaseAmt>(rs, dbExec_->ConnectString(), [&] { return record; });
    } catch (...) { basic::Reraise("[clsDB_GetBuilderRebateBaseAmt_AnyUnit]"); }
}

// The second argument is unnamed and unread. The rows are the tier factors of retail programs
// (region type 'R') linked to the retailer region through RetailerRegionOtherRebateInfo; tiers
// without a base type are left out.
std::shared_ptr<ado::Recordset> clsDB::GetRetailerRebateBaseAmt_ByType(int32_t retailerRegionID, int32_t,
                                                                       const std::string& periodStart,
                                                                       const std::string& periodEnd) {
    try {
        std::string period;
        const std::string payoutTypes = PayoutTypesDue(periodEnd);
        // Worked: a program running January 1 to June 30, against a period from April 1 to
        // September 30, passes both date tests (January 1 ≤ September 30, June 30 ≥ April 1). It
        // is listed when its payout type is in the due list; a program ending March 31 is not.
        if (!payoutTypes.empty()) {
            // In force means overlapping the period, so a program wholly inside it counts too.
            period = " AND (rp.RebateProgramEffDate <= CAST(" + util_.SQLFormatDate(basic::Variant(periodEnd), false) +
                     " AS DATETIME) AND rp.RebateProgramTermDate >= CAST(" +
                     util_.SQLFormatDate(basic::Variant(periodStart), false) +
                     " AS DATETIME)) AND rp.RebatePayoutType IN (" + payoutTypes + ") ";
        }
        // Tiered is the constant 1 on every row, so the ORDER BY sorts only by description.
        return simple("SELECT 1 AS Tiered, rp.RebateProgramID, ta.RebateBaseTypeID AS RetailRebateTypeID, "
                      "bt.RetailRebateTypeDesc, ta.RebateFactor AS RetailerRebateBaseValue "
                      "FROM RebateTieredAmt AS ta "
                      "INNER JOIN RebatePrograms AS rp ON ta.RebateProgramID = rp.RebateProgramID "
                      "INNER JOIN RetailerRegionOtherRebateInfo AS rba on rba.RebateProgramID = rp.RebateProgramID "
                      "INNER JOIN RetailRebateType AS bt ON bt.RetailRebateTypeID = ta.RebateBaseTypeID "
                      "WHERE rp.RegionTypeCode = 'R' AND rba.RetailerRegionID = " +
                      std::to_string(retailerRegionID) + " And ta.RebateBaseTypeID IS NOT NULL " + period +
                      " ORDER BY RetailRebateTypeDesc, Tiered");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRebateBaseAmt_ByType]"); }
}

// Sums the actuals of one amount type dated within the range, with both ends included by BETWEEN,
// over the regions that GetBuilderTree_FlatString lists. That text goes inside IN (...), so it is
// read as a comma list of region IDs.
basic::Currency clsDB::GetBuilderActualValueByType(int32_t builderRegionID, int32_t amountTypeID,
                                                   const std::string& startDate, const std::string& endDate) {
    try {
        const std::string ids = GetBuilderTree_FlatString(builderRegionID);
        return firstCurrency(simple("SELECT sum(ActualAmt) TotalVal FROM BuilderActual WHERE BuilderAmtTypeID = " +
                                    std::to_string(amountTypeID) + " AND ActualDate Between " +
                                    util_.SQLFormatDate(basic::Variant(startDate), false) + " and " +
                                    util_.SQLFormatDate(basic::Variant(endDate), false) +
                                    " and BuilderRegionID in (" + ids + ")"),
                             "TotalVal");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderActualValueByType]"); }
}

// Type 1; the Unit, Floor and DollarSales methods below pass types 2, 3 and 4 the same way.
basic::Currency clsDB::GetBuilderActualValue_Model(int32_t builderRegionID, const std::string& startDate,
                                                   const std::string& endDate) {
    try { return GetBuilderActualValueByType(builderRegionID, 1, startDate, endDate); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderActualValue_Model]"); }
}

basic::Currency clsDB::GetBuilderActualValue_Unit(int32_t builderRegionID, const std::string& startDate,
                                                  const std::string& endDate) {
    try { return GetBuilderActualValueByType(builderRegionID, 2, startDate, endDate); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderActualValue_Unit]"); }
}

basic::Currency clsDB::GetBuilderActualValue_Floor(int32_t builderRegionID, const std::string& startDate,
                                                   const std::string& endDate) {
    try { return GetBuilderActualValueByType(builderRegionID, 3, startDate, endDate); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderActualValue_Floor]"); }
}

basic::Currency clsDB::GetBuilderActualValue_DollarSales(int32_t builderRegionID, const std::string& startDate,
                                                         const std::string& endDate) {
    try { return GetBuilderActualValueByType(builderRegionID, 4, startDate, endDate); }
    catch (...) { basic::Reraise("[clsDB_GetBuilderActualValue_DollarSales]"); }
}

// Adds the actuals of types 1, 2 and 3 dated in the given calendar year, over the same subtree as
// GetBuilderActualValueByType, and reads the sum as a whole number through firstLong.
int32_t clsDB::GetBuilderAnnualStarts(int32_t builderRegionID, int32_t year) {
    try {
        const std::string ids = GetBuilderTree_FlatString(builderRegionID);
        return firstLong(simple("SELECT sum(ActualAmt) as TotalStarts FROM BuilderActual WHERE BuilderAmtTypeID IN ( "
                                "2, 1, 3) AND Year(ActualDate) = " + std::to_string(year) +
                                " AND BuilderRegionID IN (" + ids + ")"),
                         "TotalStarts");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderAnnualStarts]"); }
}
