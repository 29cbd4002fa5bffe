/*
 * Gives each relation test a filled customer database with an administrator signed in, and drives
 * the tree as a user would: setting a node's tick or selection and then calling the handler that
 * the event would run, for the newer relation window and the older region dialog alike. rows reads
 * any query as text lines for comparison, workTables counts leftover work tables, and addSale
 * seeds a sale tied to an existing relation.
 */
#include "relations/RelationsFixture.h"

#include "areas/relations/fCustomerRelation.h"
#include "areas/relations/fRegionRelation.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/TreeView.h"

namespace relationtest {

void RelationsTest::SetUp() {
    // The base area setup runs first; the customers are filled and the administrator signed in
    // after it.
    AreaTest::SetUp();
    fillCustomers();
    signIn(testsupport::kAdministrator);
}

void RelationsTest::tick(fCustomerRelation& window, const std::string& key, bool checked) {
    controls::Node* node = window.tvCust->node(key);
    // The node's state is set before the handler is called, so the handler sees the tick as it
    // would after a real click.
    node->setChecked(checked);
    window.tvCust_NodeCheck(node);
}

void RelationsTest::clickOn(fCustomerRelation& window, const std::string& key) {
    controls::Node* node = window.tvCust->node(key);
    // The selection is set before the click handler, so a handler reading the selected item finds
    // this node.
    window.tvCust->setSelectedItem(node);
    window.tvCust_NodeClick(node);
}

void RelationsTest::tick(fRegionRelation& dialog, const std::string& key, bool checked) {
    controls::Node* node = dialog.tree->node(key);
    node->setChecked(checked);
    dialog.NodeCheck(node);
}

void RelationsTest::clickOn(fRegionRelation& dialog, const std::string& key) {
    controls::Node* node = dialog.tree->node(key);
    dialog.tree->setSelectedItem(node);
    dialog.NodeClick(node);
}

// Fields of a row join with "|", Null becomes NULL and other values go through CStr; no recordset
// or no rows gives an empty list.
std::vector<std::string> RelationsTest::rows(const std::string& sql) const {
    std::vector<std::string> out;
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, true);
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        std::string line;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const basic::Variant v = rs->Fields(basic::Variant(int32_t(i))).Value();
            line += (i ? "|" : "") + (v.isNull() ? std::string("NULL") : basic::CStr(v));
        }
        out.push_back(line);
    }
    return out;
}

long RelationsTest::workTables() const {
    // Counts tables whose names begin with "wt", the prefix of the tree procedures' work tables.
    return count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'wt%'");
}

void RelationsTest::addSale(int distributorID, int retailerID, int amount) const {
    // The sale copies the relation's DistroRetailID and IDs, so with no such relation no sale is
    // inserted.
    run("INSERT INTO RetailerRegionSales (DistroRetailID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
        "RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, '2024-03-01', " + std::to_string(amount) +
        ", RetailerRegionID, DistributorRegionID FROM DistributorRetailerRegion WHERE DistributorRegionID = " +
        std::to_string(distributorID) + " AND RetailerRegionID = " + std::to_string(retailerID));
}

}  // namespace relationtest
