#pragma once
// The decisions of the distributor-retailer records window, out of its widgets: what the
// signed-in user may see and do, which relation a tree node stands for, and what the New
// Sales dialog refuses.
#include <cstdint>
#include <string>

#include "platform/basic/Variant.h"

class clsPermission;

namespace distroretail {

struct DistroRetailRights {
    bool canSave = false;          // administrator, data manager or data entry
    bool dataEntry = false;
    bool change = false;           // the user may change data: neither read-only nor an auditor
    // What the window shows.
    bool payments = false;         // Edit > Payments
    bool close = false;            // File > Close
    bool tools = false;            // the Tools menu, the toolbar's "Import" and "Relation"
    bool saveButton = false;       // the toolbar's "Save"
    // Typing into terms and notes, Save, the sales grid's edits, Insert and Delete, the
    // worksheet import and export and the relation windows: every one writes.
    bool editRelation = false;
    bool editSales = false;
};
DistroRetailRights DistroRetailRightsFor(const clsPermission& user);

// The relation a tree node stands for: a "RETAIL" node whose key names a distributor
// ("R17.D4.R12": region 17 of distributor 4). Any other node is none (both IDs 0).
struct NodeRelation {
    int32_t distributorRegionID = 0;
    int32_t retailerRegionID = 0;
    bool isRelation() const { return distributorRegionID > 0 && retailerRegionID > 0; }
};
NodeRelation RelationOfNode(const std::string& tag, const std::string& key);

// What New Sales' OK refuses: "" when the entries are good, and then `amount` holds the
// amount; otherwise the lines to show, the product's first.
std::string NewSalesErrors(int productIndex, const std::string& amountText, basic::Currency& amount);

}  // namespace distroretail
