/*
 * Binds the named controls to the parts ChooserDialog builds and fills its tree from the whole
 * distributor tree. LoadData sets chosen_ before filling, so selectChosen can find that node. OK
 * accepts a positive ID, or any ID when none is allowed.
 */
#include "ui/fChooseDistro.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "platform/forms/Dialogs.h"

fChooseDistro::fChooseDistro()
    : ChooserDialog("fChooseDistro", "Select Distributor", "tvDistros", "Label2", "txtChosen"),
      tvDistros(tree_), Label2(label_), txtChosen(chosenText_), cmdOK(ok_), cmdCancel(cancel_),
      cmdNoSelection(noSelection_) {
    // The No Selection button stays hidden until setAllowNone(true) shows it.
    cmdNoSelection->setVisible(false);
}

void fChooseDistro::setAllowNone(bool allow) {
    allowNone_ = allow;
    cmdNoSelection->setVisible(allow);
}

void fChooseDistro::LoadData(int32_t distributorRegionID) {
    try {
        // chosen_ is set first because selectChosen looks up the node for this ID after the
        // refill.
        chosen_ = distributorRegionID;
        LoadDistributors();
        selectChosen();
    } catch (...) { basic::Reraise("[fChooseDistro_LoadData]"); }
}

void fChooseDistro::LoadDistributors() {
    try {
        auto reader = gDB().GetDistributorTree(0, -1);
        // The three column names give each node's ID, text and parent, which build the tree.
        fill(*reader, "DistributorRegionID", "DistributorRegionName", "DistributorRegionParentID");
    } catch (...) { basic::Reraise("[fChooseDistro_LoadDistributors]"); }
}

void fChooseDistro::selectChosen() {
    try { showChosen(chosenNode()); } catch (...) { basic::Reraise("[fChooseDistro_SelectDistributor]"); }
}

std::string fChooseDistro::DistributorRegionDesc() const {
    try { return chosenText(); } catch (...) { basic::Reraise("[fChooseDistro_DistributorRegionDesc]"); }
}

void fChooseDistro::okClicked() {
    try {
        // With AllowNone off, an ID of 0 or less keeps the window open and shows a message
        // instead.
        if (allowNone_ || chosen_ > 0) {
            // formCancel_ becomes false only on this accepted path. Hide ends the modal show while
            // the object stays for the caller to read DistributorRegionID.
            formCancel_ = false;
            Hide();
        } else {
            forms::MsgBox("You must choose a Distributor.", forms::vbOKOnly | forms::vbInformation, "Validation");
        }
    } catch (...) { FrameWork::ReportFatalError("[fChooseDistro_cmdOK_Click]"); }
}
