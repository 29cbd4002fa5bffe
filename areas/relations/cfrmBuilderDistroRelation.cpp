#include "areas/relations/cfrmBuilderDistroRelation.h"

#include "data/SQLText.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/clsCustomerRelation.h"

void cfrmBuilderDistroRelation::LoadData(const std::shared_ptr<basic::Object>& region) { Prepare(region); }

int32_t cfrmBuilderDistroRelation::ownRegionID() const { return region_ ? region_->BuilderRegionID() : 0; }
std::string cfrmBuilderDistroRelation::ownRegionName() const { return region_ ? region_->BuilderRegionName() : ""; }

void cfrmBuilderDistroRelation::keepRegion(const std::shared_ptr<basic::Object>& region) {
    region_ = std::dynamic_pointer_cast<clsBuilderRegion>(region);
}

// Every top-level retailer with the distributors related to it below.
void cfrmBuilderDistroRelation::fillTree(controls::TreeView& tree) {
    auto& db = *gDB().DBExec();
    fillFromProcedure(tree, "RetailDistroTreeSub",
                      {db.BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(), ado::adParamOutput),
                       db.BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, basic::Variant(int32_t{0}),
                                                 ado::adParamInput),
                       db.BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4,
                                                 basic::Variant(ownRegionID()), ado::adParamInput)});
}

std::vector<std::string> cfrmBuilderDistroRelation::storedKeys() {
    std::vector<std::string> keys;
    auto rs = gDB().DBExec()->ExecSimpleSQL(
        basic::Replace("SELECT CASE WHEN ISNULL(brr.DistributorRegionID, 0) = 0 THEN '' ELSE 'D' + "
                       "CAST(brr.DistributorRegionID AS VARCHAR(50)) + '.' END  + 'R' + "
                       "CAST(brr.RetailerRegionID AS VARCHAR(50)) AS [Key] FROM dbo.BuilderRetailerRegion AS brr "
                       "WHERE brr.BuilderRegionID = @BuilderID ",
                       "@BuilderID", std::to_string(ownRegionID())),
        true);
    for (; rs && !rs->EOF_(); rs->MoveNext()) keys.push_back(textField(*rs, "Key"));
    return keys;
}

void cfrmBuilderDistroRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        firstRow(FillPlaceholders("SELECT * FROM BuilderRetailerRegion AS brr WHERE brr.BuilderRegionID = ? "
                                  "AND brr.RetailerRegionID = ? AND ISNULL(brr.DistributorRegionID, 0) = ? ",
                                  {number(ownRegionID()), number(state.RetailerRegionID()),
                                   number(state.DistributorRegionID())}),
                 [&](ado::Recordset& row) {
                     const std::string notes = textField(row, "BuilderRetailerNotes");
                     state.setNotes(0, notes);
                     state.setNotes(1, notes);
                 });
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

void cfrmBuilderDistroRelation::showState(const clsCustomerRelation& state) { frm_->txtNotes->setText(state.Notes()); }

void cfrmBuilderDistroRelation::deleteRelation(const clsCustomerRelation& state) {
    send("DELETE FROM BuilderRetailerRegion WHERE BuilderRegionID = ? AND RetailerRegionID = ? "
         "AND ISNULL(DistributorRegionID, 0) = ?",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID())});
}

void cfrmBuilderDistroRelation::insertRelation(const clsCustomerRelation& state) {
    send("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, "
         "BuilderRetailerNotes) VALUES (?, ?, ?, ?)",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID(), true),
          textOrNull(state.Notes())});
}

void cfrmBuilderDistroRelation::updateRelation(const clsCustomerRelation& state) {
    send("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = ? WHERE BuilderRegionID = ? AND "
         "RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), number(ownRegionID()), number(state.RetailerRegionID()),
          number(state.DistributorRegionID())});
}
