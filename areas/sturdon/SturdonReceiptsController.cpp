/*
 * Runs the invoicing and receipts window for a chosen builder, leaving the records and the figures
 * to the derived controller. Setup stores the connection and region type, fills the builder tree
 * and selects the builder to open on. Selecting it goes through the same node-click path as a
 * user's click. That path asks about unsaved changes before it loads. The OK, Cancel, new, save
 * and delete buttons all check that a builder is loaded first. Closing saves unless Cancel was
 * pressed, and any refused entry stops the close.
 */
#include "areas/sturdon/SturdonReceiptsController.h"

#include "areas/sturdon/SturdonWindowHelpers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsSturdonInvoice.h"
#include "data/SQLExec.h"
#include "platform/basic/Error.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/FormsGeneric.h"
#include "ui/BuilderTree.h"
#include "ui/TreeViewMaint.h"

SturdonReceiptsController::SturdonReceiptsController() : invoice_(std::make_shared<clsSturdonInvoice>()) {}

SturdonReceiptsController::~SturdonReceiptsController() = default;

void SturdonReceiptsController::Release() {
    try {
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

// Needs the controller to be held by a std::shared_ptr, because shared_from_this throws otherwise.
// Load runs only when the window is not loaded yet.
fSturdonReceipts& SturdonReceiptsController::window() {
    auto& w = frm_.Create(shared_from_this());
    if (!w.isLoaded()) w.Load();
    return w;
}

void SturdonReceiptsController::readRights() {
    auto user = gAppSetting().Permissions();
    // With no permissions object the rights stay at their defaults, so change is false and the
    // editing buttons stay off.
    rights_ = user ? sturdon::SturdonRightsFor(*user) : sturdon::SturdonRights{};
}

void SturdonReceiptsController::setConnectString(const std::string& connectString) {
    // The string is kept only once SQLExec has taken it without throwing.
    SQLExec().setConnectString(connectString);   // the connect test
    connectString_ = connectString;
}

void SturdonReceiptsController::Prepare(const std::string& regionTypeCode) {
    regionTypeCode_ = regionTypeCode;
    PopulateTree();
}

void SturdonReceiptsController::setRegionTypeCode(const std::string& regionTypeCode) {
    Prepare(regionTypeCode);
    window().Show();
}

void SturdonReceiptsController::PopulateTree() {
    try {
        auto& tree = *window().tvCustomers;
        tree.Clear();
        // Only region type "B" fills the tree. Any other code leaves it empty, and the early
        // return then selects nothing.
        if (regionTypeCode_ == "B") BuilderTree::BuilderPopulateTree(tree, "Closed", "Open", 1);
        if (tree.NodeCount() == 0) return;
        // The chosen builder's node, or the first one when it is no longer a Sturdon customer.
        controls::Node* node = tree.findNode(TreeViewMaint::GetKeyString(regionToOpen_, true));
        // Node indexes start at 1 here, so this is the first builder.
        if (!node) node = tree.nodeAt(1);
        tree.setSelectedItem(node);
        TreeView_NodeClick(node->Key());
    } catch (...) { basic::Reraise("[" + className() + "_PopulateTree]"); }
}

void SturdonReceiptsController::Close(bool cancel) {
    // Set before Unload so that Form_QueryUnload sees it: true skips saving altogether.
    cancel_ = cancel;
    frm_->Unload();
}

bool SturdonReceiptsController::ConfirmChange() {
    try {
        // False means the caller may go on. That is the case when nothing can or need be saved,
        // when the user answers No, or when Yes saves successfully. A failed save or Cancel
        // returns true.
        if (!(CanSave() && HasChanges())) return false;
        switch (forms::MsgBox("Do you want to save your current changes?  (Otherwise changes will be lost.)",
                              forms::vbYesNoCancel, "Confirm Change")) {
        case forms::vbYes: return !Save();
        case forms::vbNo: return false;
        default: return true;
        }
    } catch (...) { basic::Reraise("[" + className() + "_ConfirmChange]"); }
}

bool SturdonReceiptsController::builderLoaded() {
    if (regionShown() != 0) return true;
    forms::MsgBox("Please select a Builder first.", forms::vbInformation, "Validation Error");
    return false;
}

void SturdonReceiptsController::TreeView_NodeClick(const std::string& nodeKey) {
    try {
        if (ConfirmChange()) {
            auto& tree = *frm_->tvCustomers;
            // The tree is moved back to the builder still shown, so that it agrees with the form.
            if (auto* node = tree.findNode(TreeViewMaint::GetKeyString(regionShown(), true))) tree.setSelectedItem(node);
            return;
        }
        // Stays true while the builder loads, which makes CanSave false so filling the boxes
        // stores nothing.
        loading_ = true;
        LoadCustomer(TreeViewMaint::GetNodeKey(nodeKey));
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TreeView_NodeClick]"); }
}

bool SturdonReceiptsController::refusedEntry() {
    bool cancel = false;
    // The cancel flag is not needed here. Without a window nothing is refused.
    return frm_ && sturdon_ui::RefuseLeaving(Refusal(), cancel);
}

void SturdonReceiptsController::Form_QueryUnload(bool& cancel, int) {
    try {
        if (cancel_) return;
        // An entry the window refuses is never stored: the close stops with its message.
        if (refusedEntry()) {
            cancel = true;
            return;
        }
        // A save stopped by another user's change keeps the window open.
        if (!Save()) cancel = true;
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".Form_QueryUnload]"); }
}

bool SturdonReceiptsController::fillInvoices(int32_t regionID) {
    auto& list = *frm_->lstLists[0];
    auto invoices = invoice_->InvoiceList(regionID, regionTypeCode_);
    FormsGeneric::LoadListBox(list, *invoices, "ID", "InvoiceDesc");
    if (list.ListCount() == 0) return false;
    // The first entry is chosen. An empty list returns false and chooses nothing.
    list.setListIndex(0);
    return true;
}

void SturdonReceiptsController::CommandButton_Click(int16_t index) {
    try {
        // This guard covers OK and Cancel too.
        if (!builderLoaded()) return;
        switch (index) {
        case 0:
        // 0 is OK, which saves on unload, and 1 is Cancel.
        case 1: Close(index == 1); break;
        case 2:
            if (rights_.change) NewRecord();
            break;
        case 3:
            // The result is ignored here because nothing follows the save.
            if (rights_.change) Save();
            break;
        case 4:
            if (rights_.change) DeleteRecord();
            break;
        default: break;
        }
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".CommandButton_Click]"); }
}
