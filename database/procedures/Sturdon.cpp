// Procedures of the Sturdon builder program: the guarded deletes of a plan and of an invoice,
// and the rows of a builder region's quarterly statement.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
long counted(const ado::Outcome& outcome) { return outcome.rowsAffected < 0 ? 0 : outcome.rowsAffected; }
}  // namespace

void RegisterSturdon() {
    // A plan that an invoice line bills stays (0 rows); otherwise it goes with its additional
    // charges, and the row count is the plan's.
    Register({"SturdonPlanDeleteRow", {{"@ID", ado::adInteger, 4}}, [](Call& call) {
                  if (basic::CLng(call.value("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE SturdonPlanID = ?",
                                             {call["@ID"]})) > 0) {
                      call.setRowsAffected(0);
                      return;
                  }
                  call.execute("DELETE FROM SturdonAdditionalCharges WHERE SturdonPlanID = ?", {call["@ID"]});
                  call.setRowsAffected(counted(call.execute("DELETE FROM SturdonPlans WHERE ID = ?", {call["@ID"]})));
              }});
    // An invoice that a receipt pays stays (0 rows); otherwise it goes with its lines, and the
    // row count is the header's.
    Register({"SturdonInvoiceDeleteRow", {{"@ID", ado::adInteger, 4}}, [](Call& call) {
                  if (basic::CLng(call.value("SELECT COUNT(*) FROM SturdonPayments WHERE InvoiceHeaderID = ?",
                                             {call["@ID"]})) > 0) {
                      call.setRowsAffected(0);
                      return;
                  }
                  call.execute("DELETE FROM SturdonInvoiceLines WHERE InvoiceHeaderID = ?", {call["@ID"]});
                  call.setRowsAffected(
                      counted(call.execute("DELETE FROM SturdonInvoiceHeaders WHERE ID = ?", {call["@ID"]})));
              }});
    // The statement of one builder region for a period. For each plan of the region whose
    // status is not 'D' (deleted), by plan name:
    //   - a first row with an empty LineHeading: the base (count, amount per unit, product);
    //   - "Elevations" and "Options" rows, likewise;
    //   - "Additional Charges" (number of charges, Null, their sum) when the plan has any;
    //   - "Invoiced": units built on the plan's lines of invoices dated in the period, Null,
    //     the sum of those line amounts, and as Savings the sum of actual savings x units.
    // Savings is Null on every row but "Invoiced". Each row carries BuilderRegionName and the
    // plan's Name. The empty first heading lets the workbook show the plan's name on it, and
    // consecutive headings always differ. A region without such plans gives no rows.
    Register({"SturdonStatement",
              {{"@RegionID", ado::adInteger, 4}, {"@StartDate", ado::adVarChar, 30}, {"@EndDate", ado::adVarChar, 30}},
              [](Call& call) {
                  const std::string plan =
                      " FROM SturdonPlans AS p LEFT JOIN BuilderRegion AS br ON br.BuilderRegionID = p.RegionID "
                      "WHERE p.RegionID = ? AND ISNULL(p.RegionTypeCode, 'B') = 'B' AND ISNULL(p.Status, 'A') <> 'D'";
                  const std::string region = "br.BuilderRegionName, ISNULL(p.Name, '') AS Name, ";
                  const basic::Variant id = call["@RegionID"], start = call["@StartDate"], end = call["@EndDate"];
                  const std::string sql =
                      "SELECT BuilderRegionName, Name, LineHeading, LineCount, LineAmount, LineTotal, Savings FROM ("
                      "SELECT " + region + "0 AS Seq, p.ID AS PlanID, '' AS LineHeading, p.BaseCount AS LineCount, "
                      "p.BaseAmount AS LineAmount, p.BaseCount * p.BaseAmount AS LineTotal, CAST(NULL AS MONEY) AS Savings" +
                      plan +
                      " UNION ALL SELECT " + region + "1, p.ID, 'Elevations', p.ElevationCount, p.ElevationAmount, "
                      "p.ElevationCount * p.ElevationAmount, NULL" + plan +
                      " UNION ALL SELECT " + region + "2, p.ID, 'Options', p.OptionCount, p.OptionAmount, "
                      "p.OptionCount * p.OptionAmount, NULL" + plan +
                      " UNION ALL SELECT " + region + "3, p.ID, 'Additional Charges', "
                      "(SELECT COUNT(*) FROM SturdonAdditionalCharges AS c WHERE c.SturdonPlanID = p.ID), NULL, "
                      "(SELECT SUM(ISNULL(c.Amount, 0)) FROM SturdonAdditionalCharges AS c WHERE c.SturdonPlanID = p.ID), "
                      "NULL" + plan +
                      " AND EXISTS (SELECT 1 FROM SturdonAdditionalCharges AS c WHERE c.SturdonPlanID = p.ID)"
                      " UNION ALL SELECT " + region + "4, p.ID, 'Invoiced', "
                      "ISNULL((SELECT SUM(l.UnitsBuilt) FROM SturdonInvoiceLines AS l INNER JOIN SturdonInvoiceHeaders AS h "
                      "ON h.ID = l.InvoiceHeaderID WHERE l.SturdonPlanID = p.ID AND h.StatementDate BETWEEN "
                      "CAST(? AS DATETIME) AND CAST(? AS DATETIME)), 0), NULL, "
                      "ISNULL((SELECT SUM(l.Amount) FROM SturdonInvoiceLines AS l INNER JOIN SturdonInvoiceHeaders AS h "
                      "ON h.ID = l.InvoiceHeaderID WHERE l.SturdonPlanID = p.ID AND h.StatementDate BETWEEN "
                      "CAST(? AS DATETIME) AND CAST(? AS DATETIME)), 0), "
                      "ISNULL((SELECT SUM(l.ActualSavings * l.UnitsBuilt) FROM SturdonInvoiceLines AS l INNER JOIN "
                      "SturdonInvoiceHeaders AS h ON h.ID = l.InvoiceHeaderID WHERE l.SturdonPlanID = p.ID AND "
                      "h.StatementDate BETWEEN CAST(? AS DATETIME) AND CAST(? AS DATETIME)), 0)" +
                      plan + ") AS s ORDER BY Name, PlanID, Seq";
                  call.returnRows(sql, {id, id, id, id, start, end, start, end, start, end, id});
              }});
}

}  // namespace procedures
