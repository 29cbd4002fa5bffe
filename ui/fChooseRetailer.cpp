/*
 * The retailer counterpart of the distributor chooser. It fills the tree from the retailer region
 * tree, optionally limited by a state filter, and makes OK the default button. OK accepts whatever
 * chosen_ holds. When nothing is chosen yet, the cursor is put on the first root, and activating
 * the window puts the focus in the tree.
 */
#include "ui/fChooseRetailer.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"

fChooseRetailer::fChooseRetailer()
    : ChooserDialog("fChooseRetailer", "Select Retailer", "tvRetailers", "Label1", "txtRetailerChosen"),
      tvRetailers(tree_), Label1(label_), txtRetailerChosen(chosenText_), cmdOK(ok_), cmdCancel(cancel_),
      cmdNoSelection(noSelection_) {
    // Enter presses OK.
    setDefaultButton(cmdOK);
}

void fChooseRetailer::LoadData(int32_t retailerRegionID, const std::string& stateFilter) {
    try {
        // chosen_ is set before the refill so selectChosen can look up its node afterwards.
        chosen_ = retailerRegionID;
        LoadRetailers(stateFilter);
        selectChosen();
    } catch (...) { basic::Reraise("[fChooseRetailer_LoadData]"); }
}

void fChooseRetailer::LoadRetailers(const std::string& stateFilter) {
    try {
        // The state filter goes to the tree reader, so stores outside it produce no nodes.
        auto reader = gDB().GetRetailerRegionTree(0, -1, false, stateFilter);
        fill(*reader, "RetailerRegionID", "RetailerRegionDesc", "RetailerRegionParentID");
    } catch (...) { basic::Reraise("[fChooseRetailer_LoadRetailers]"); }
}

void fChooseRetailer::selectChosen() {
    try {
        if (chosen_ <= 0) {
            // No choice yet: the first root is selected so the keys start there.
            if (tree_->NodeCount() > 0) tree_->setSelectedItem(tree_->nodeAt(1));
            // The first root only carries the cursor; the text box shows no node and chosen_ keeps
            // its value of 0 or less.
            showChosen(nullptr);
            return;
        }
        // For a positive ID, the node matching it (if any) is shown as the choice.
        showChosen(chosenNode());
    } catch (...) { basic::Reraise("[fChooseRetailer_SelectRetailer]"); }
}

std::string fChooseRetailer::RetailerRegionDesc() const {
    try { return chosenText(); } catch (...) { basic::Reraise("[fChooseRetailer_RetailerRegionDesc]"); }
}

void fChooseRetailer::okClicked() {
    try {
        // Unlike the distributor chooser, OK does no check: 0 and kept IDs without a node are both
        // accepted.
        formCancel_ = false;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fChooseRetailer_cmdOK_Click]"); }
}

void fChooseRetailer::Form_Activate() {
    // The focus goes to the tree on activation, so the arrow keys move through it at once.
    try { tvRetailers->setFocus(); } catch (...) { FrameWork::ReportFatalError("[fChooseRetailer_Form_Activate]"); }
}
