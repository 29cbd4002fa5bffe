// The retailer editor's operations on the shape of the tree: a new retailer, division or store,
// deleting a region (its children move up), and moving a region under another parent by copy
// and paste on the tree's right-click menu. Each writes to the database at once, before the
// tree changes.
#include <QMenu>

#include "areas/customers/fRetailEdit.h"
#include "data/GatewayErrors.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Backend.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/TreeViewMaint.h"

bool fRetailEdit::retailerChosen(bool chosen, const std::string& title, int style) {
    if (!chosen) forms::MsgBox("Please select a Retailer first.", style, title, this);
    return chosen;
}

bool fRetailEdit::requireSelectedNode(const std::string& title, int style) {
    return retailerChosen(tvRetailers->SelectedItem() != nullptr, title, style);
}

void fRetailEdit::insertRegion(const std::shared_ptr<clsRetailerRegion>& region, controls::Node* parent) {
    region->AddRow();
    region->setIsDirty(false);
    current_ = region;
    addRegionNode(region->RetailerRegionID(), parent, region->RetailerRegionDesc());
}

void fRetailEdit::CreateNewRecord() {
    try {
        if (!rights_.create || !changesSettled()) return;
        if (current_->RetailerRegionID() <= 0 || tvRetailers->NodeCount() == 0) {
            CreateNewRetailer();
            return;
        }
        if (!requireSelectedNode("New Record", forms::vbOKOnly)) return;
        controls::Node* parent = tvRetailers->SelectedItem();
        const bool store = forms::MsgBox("Create a new Store under '" + parent->Text() + "'?", forms::vbYesNo,
                                         "New Record", this) == forms::vbYes;
        if (!store && forms::MsgBox("Create a new Division under '" + parent->Text() + "'?", forms::vbYesNo,
                                    "New Record", this) != forms::vbYes) {
            CreateNewRetailer();
            return;
        }
        auto region = gDB().CreateRetailerRegion();
        region->setRetailerRegionParentID(basic::Variant(current_->RetailerRegionID()));
        region->setRetailerRegionDesc(store ? "New Retailer Region Store" : "New Retailer Region");
        region->setCustomerStore(0, store);
        insertRegion(region, parent);
    } catch (...) { basic::Reraise("[fRetailEdit_CreateNewRecord]"); }
}

void fRetailEdit::CreateNewRetailer() {
    try {
        if (!rights_.create || !changesSettled()) return;
        if (forms::MsgBox("Create a new Retailer?", forms::vbYesNo, "Confirm Creation", this) != forms::vbYes) return;
        auto region = gDB().CreateRetailerRegion();
        region->setRetailerRegionDesc("New Retailer");
        insertRegion(region, nullptr);
    } catch (...) { basic::Reraise("[fRetailEdit_CreateNewRetailer]"); }
}

void fRetailEdit::DeleteRecord() {
    try {
        if (!rights_.reshape || !requireSelectedNode("Confirm Delete", forms::vbOKOnly)) return;
        controls::Node* node = tvRetailers->SelectedItem();
        // Unsaved edits go with the region; no prompt.
        if (forms::MsgBox("Are you sure you wish to delete '" + node->Text() + "'?", forms::vbYesNo, "Confirm Delete",
                          this) != forms::vbYes)
            return;
        // The region named is the one deleted: the selected node's (the panel is still empty
        // while the first retailer is only marked).
        const int32_t id = TreeViewMaint::GetNodeKey(node, "");
        auto region = current_->RetailerRegionID() == id ? current_ : storedRecord(id);
        if (!region || !region->DeleteRow()) {
            forms::MsgBox("Error deleting RetailerRegion: perhaps it has records associated with it.", forms::vbInformation,
                          "Delete Failed!", this);
            return;
        }
        // The children stay: under the deleted node's parent, or as top-level nodes.
        TreeViewMaint::TreeViewFixParentPointersForDelete(*tvRetailers, node);
        tvRetailers->Remove(node);
        if (controls::Node* selected = tvRetailers->SelectedItem()) showRegionOf(selected);
        else clearPanel();
    } catch (...) { basic::Reraise("[fRetailEdit_DeleteRecord]"); }
}

void fRetailEdit::mnuFileNewRetailer_Click() {
    try { CreateNewRetailer(); } catch (...) { reportFatal("[fRetailEdit.mnuFileNewRetailer_Click]"); }
}

void fRetailEdit::tvRetailers_MouseDown(int button) {
    try {
        // The menu acts on the selected node: the press does not change it.
        if (button == 2 && rights_.edit) PopupMenu(mnuReassignRetailer);
    } catch (...) { reportFatal("[fRetailEdit_tvRetailers_MouseDown]"); }
}

void fRetailEdit::mnuToolsCopyRetailer_Click() {
    try {
        if (!requireSelectedNode("Copy Retailer", forms::vbOKOnly)) return;
        controls::Node* node = tvRetailers->SelectedItem();
        copiedRegionID_ = TreeViewMaint::GetNodeKey(node, "");
        copiedRegionText_ = node->Text();
        enableNewCommands();
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsCopyRetailer_Click]"); }
}

void fRetailEdit::mnuToolsPasteRetailer_Click() {
    try {
        if (!rights_.paste || !requireSelectedNode("Paste Retailer", forms::vbOKOnly)) return;
        controls::Node* target = tvRetailers->SelectedItem();
        const int32_t targetID = TreeViewMaint::GetNodeKey(target, "");
        if (!storedRecord(copiedRegionID_)) {
            forms::MsgBox("'" + copiedRegionText_ + "' no longer exists: another user may have deleted it.",
                          forms::vbInformation, "Paste Retailer", this);
            return;
        }
        // A region placed below itself would belong to no retailer and drop out of every tree.
        if (targetID != copiedRegionID_ && tree_.LiesBelow(target, copiedRegionID_)) {
            forms::MsgBox("'" + copiedRegionText_ + "' cannot be placed under '" + target->Text() +
                              "', which lies below it.",
                          forms::vbInformation, "Paste Retailer", this);
            return;
        }
        const bool independent = targetID == copiedRegionID_;
        const std::string question = "Are you sure you want to make " + copiedRegionText_ +
                                     (independent ? " an independent Retailer?" : " a child of " + target->Text() + "?");
        if (forms::MsgBox(question, forms::vbYesNo, "", this) != forms::vbYes) return;
        // A region that is its own parent is a top-level retailer.
        int32_t moved = copiedRegionID_;
        try {
            gDB().AssociateRetailerToNewParentRetailer(independent ? copiedRegionID_ : targetID, moved);
        } catch (const basic::Error& e) {
            // The database refuses what the tree no longer shows as it is: a parent that has come
            // to lie below the region, a region or parent gone. The tree is read again.
            if (e.number() != kGatewayRegionLoop && e.number() != ado::provider::IntegrityViolation) throw;
            forms::MsgBox("'" + copiedRegionText_ + "' was not moved: " + e.description(), forms::vbInformation,
                          "Paste Retailer", this);
            PopulateTree();
            clickFirstNode();
            return;
        }
        copiedRegionID_ = moved;   // the region the procedure returned, when it returned one
        PopulateTree();
        // The move may have written the shown region's row: it is read again, what the user
        // typed kept, before the first node's click asks to save it.
        if (current_->RetailerRegionID() != 0) showShownKeepingTyping();
        clickFirstNode();
    } catch (...) { reportFatal("[fRetailEdit_mnuToolsPasteRetailer_Click]"); }
}
