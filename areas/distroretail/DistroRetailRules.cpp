#include "areas/distroretail/DistroRetailRules.h"

#include "common/Numbers.h"
#include "platform/basic/Error.h"
#include "shell/clsPermission.h"
#include "ui/TreeViewMaint.h"

namespace distroretail {

DistroRetailRights DistroRetailRightsFor(const clsPermission& user) {
    DistroRetailRights rights;
    rights.canSave = user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry();
    rights.dataEntry = user.IsDataEntry();
    rights.change = user.MayChangeData();
    rights.payments = rights.canSave;
    rights.close = rights.canSave;
    rights.saveButton = rights.canSave;
    rights.editRelation = rights.canSave && rights.change;
    rights.editSales = rights.editRelation;
    // The worksheets post sales and the relation windows store relations: none of them for a
    // user who may not change data.
    rights.tools = rights.editRelation && !rights.dataEntry;
    return rights;
}

NodeRelation RelationOfNode(const std::string& tag, const std::string& key) {
    NodeRelation relation;
    if (tag != "RETAIL" || TreeViewMaint::GetNodeKey(key, "") == 0) return relation;
    relation.distributorRegionID = TreeViewMaint::GetNodeKey(key, "D");
    relation.retailerRegionID = TreeViewMaint::GetNodeKey(key, "R");
    // A region below a region names no distributor: no relation to show or save.
    if (!relation.isRelation()) relation = {};
    return relation;
}

std::string NewSalesErrors(int productIndex, const std::string& amountText, basic::Currency& amount) {
    std::string errors;
    if (productIndex < 0) errors += "Please select a product.\r\n";
    // A number beyond the currency range cannot be stored: it is no valid amount either.
    const auto typed = Numbers::TypedCurrency(basic::Variant(amountText));
    if (typed) amount = *typed;
    else errors += "Please enter a valid amount.\r\n";
    return errors;
}

}  // namespace distroretail
