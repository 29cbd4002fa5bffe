#include "areas/relations/cfrmRetailBuilderRelation.h"

#include "data/SQLText.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/clsCustomerRelation.h"

void cfrmRetailBuilderRelation::LoadData(const std::shared_ptr<basic::Object>& region) { Prepare(region); }

int32_t cfrmRetailBuilderRelation::ownRegionID() const { return region_ ? region_->RetailerRegionID() : 0; }
std::string cfrmRetailBuilderRelation::ownRegionName() const { return region_ ? region_->RetailerRegionDesc() : ""; }

void cfrmRetailBuilderRelation::keepRegion(const std::shared_ptr<basic::Object>& region) {
    region_ = std::dynamic_pointer_cast<clsRetailerRegion>(region);
}

// Every builder region as a root, the retailer's distributors below each.
void cfrmRetailBuilderRelation::fillTree(controls::TreeView& tree) {
    auto& db = *gDB().DBExec();
    fillFromProcedure(tree, "TreeBuilderRetailerDistributor",
                      {db.BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(), ado::adParamOutput),
                       db.BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4, basic::Variant(int32_t{0}),
                                                 ado::adParamInput),
                       db.BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4,
                                                 basic::Variant(ownRegionID()), ado::adParamInput)});
}

std::vector<std::string> cfrmRetailBuilderRelation::storedKeys() {
    std::vector<std::string> keys;
    auto rs = gDB().DBExec()->ExecSimpleSQL(
        basic::Replace("SELECT 'B' + CAST(brr.BuilderRegionID AS VARCHAR(50)) AS [Key] "
                       "FROM dbo.BuilderRetailerRegion AS brr WHERE brr.RetailerRegionID = @RetailerID ",
                       "@RetailerID", std::to_string(ownRegionID())),
        true);
    for (; rs && !rs->EOF_(); rs->MoveNext()) keys.push_back(textField(*rs, "Key"));
    return keys;
}

void cfrmRetailBuilderRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        firstRow(FillPlaceholders("SELECT * FROM BuilderRetailerRegion AS brr WHERE brr.BuilderRegionID = ? "
                                  "AND brr.RetailerRegionID = ? AND ISNULL(brr.DistributorRegionID, 0) = ? ",
                                  {number(state.BuilderRegionID()), number(ownRegionID()),
                                   number(state.DistributorRegionID())}),
                 [&](ado::Recordset& row) {
                     const std::string notes = textField(row, "BuilderRetailerNotes");
                     state.setNotes(0, notes);
                     state.setNotes(1, notes);
                     const basic::Currency allocation = amountField(row, "AllocatePercent");
                     state.setAllocation(0, allocation);
                     state.setAllocation(1, allocation);
                 });
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

void cfrmRetailBuilderRelation::showState(const clsCustomerRelation& state) {
    frm_->txtNotes->setText(state.Notes());
    frm_->txtContractTerms->setText(state.Terms());
}

void cfrmRetailBuilderRelation::deleteRelation(const clsCustomerRelation& state) {
    send("DELETE FROM BuilderRetailerRegion WHERE BuilderRegionID = ? AND RetailerRegionID = ? "
         "AND (ISNULL(DistributorRegionID, 0) = ? OR ? = 0)",
         {number(state.BuilderRegionID()), number(ownRegionID()), number(state.DistributorRegionID()),
          number(state.DistributorRegionID())});
}

void cfrmRetailBuilderRelation::insertRelation(const clsCustomerRelation& state) {
    send("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, "
         "BuilderRetailerNotes) VALUES (?, ?, ?, ?)",
         {number(state.BuilderRegionID()), number(ownRegionID()), number(state.DistributorRegionID(), true),
          textOrNull(state.Notes())});
}

void cfrmRetailBuilderRelation::updateRelation(const clsCustomerRelation& state) {
    send("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = ? WHERE BuilderRegionID = ? AND "
         "RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), number(state.BuilderRegionID()), number(ownRegionID()),
          number(state.DistributorRegionID())});
}
