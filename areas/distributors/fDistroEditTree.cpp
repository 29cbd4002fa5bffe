// The distributor editor's operations on the shape of the tree: a new top-level distributor, a
// new branch under one, and deleting a distributor (its branches move up). Each writes to the
// database at once, before the tree changes.
#include "areas/distributors/fDistroEdit.h"

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/TreeViewMaint.h"

void fDistroEdit::insertDistributor(const std::shared_ptr<clsDistributorRegion>& record, controls::Node* parent) {
    record->setDistributorRegionName("New Distributor");
    record->AddRow();
    record->setIsDirty(false);
    current_ = record;
    addRegionNode(record->DistributorRegionID(), parent, record->DistributorRegionName(), [parent](controls::Node* node) {
        node->setTag("DISTRO");
        if (!parent) node->setSorted(true);
    });
}

void fDistroEdit::CreateNewDistro() {
    try {
        if (!rights_.manage || !changesSettled()) return;
        controls::Node* chosen = tvDistro->SelectedItem();
        switch (NewDistroPlaceFor(current_->DistributorRegionID(), chosen != nullptr, chosen && chosen->Parent())) {
        case NewDistroPlace::TopLevel:
            CreateNewDistroRoot();
            return;
        case NewDistroPlace::RefusedBranch:
            forms::MsgBox("New Distributors can only be created under a root Distributor.", forms::vbExclamation, "", this);
            return;
        case NewDistroPlace::AskBranch:
            break;
        }
        if (forms::MsgBox("Create a new record under '" + chosen->Text() + "'?", forms::vbYesNo, "New Record", this) !=
            forms::vbYes) {
            CreateNewDistroRoot();
            return;
        }
        // The branch goes under the distributor the question named: the chosen node's.
        auto record = gDB().CreateDistributorRegion();
        record->setDistributorRegionParentID(basic::Variant(TreeViewMaint::GetNodeKey(chosen, "")));
        insertDistributor(record, chosen);
    } catch (...) { basic::Reraise("[fDistroEdit_CreateNewDistro]"); }
}

void fDistroEdit::CreateNewDistroRoot() {
    try {
        if (!rights_.manage || !changesSettled()) return;
        if (forms::MsgBox("Create a new Distributor Entry?", forms::vbYesNo, "New Record", this) != forms::vbYes) return;
        insertDistributor(gDB().CreateDistributorRegion(), nullptr);
    } catch (...) { basic::Reraise("[fDistroEdit_CreateNewDistroRoot]"); }
}

void fDistroEdit::DeleteRecord() {
    try {
        // The distributor deleted is the one the question names: the chosen node's. Before a
        // stored distributor is shown (right after opening the first node is only marked), or
        // with no node chosen, there is nothing to delete.
        controls::Node* node = tvDistro->SelectedItem();
        if (!rights_.manage || !node || current_->DistributorRegionID() <= 0) return;
        if (forms::MsgBox("Are you sure you wish to delete '" + node->Text() + "'?", forms::vbYesNo, "Confirm Delete",
                          this) != forms::vbYes)
            return;
        const int32_t id = TreeViewMaint::GetNodeKey(node, "");
        auto record = current_->DistributorRegionID() == id ? current_ : storedRecord(id);
        if (!record || !record->DeleteRow()) {
            forms::MsgBox("Error deleting Distributor: perhaps it has records associated with it?", forms::vbInformation,
                          "Delete Failed!", this);
            return;
        }
        // The branches stay: under the deleted node's parent, or as top-level nodes.
        TreeViewMaint::TreeViewFixParentPointersForDelete(*tvDistro, node);
        tvDistro->Remove(node);
        if (controls::Node* selected = tvDistro->SelectedItem()) {
            showRegionOf(selected);
        } else {
            forgetShown();   // the panel is left as it was
        }
    } catch (...) { basic::Reraise("[fDistroEdit_DeleteRecord]"); }
}

void fDistroEdit::mnuFileNew_Click() {
    try { CreateNewDistroRoot(); } catch (...) { reportFatal("[fDistroEdit.mnuFileNew_Click]"); }
}

