// The builder editor's operations on the shape of the tree: a new builder at the root or under
// the shown one, deleting a builder (its children move up), and moving a builder under another
// parent by copy and paste on the tree's pop-up menu. Each writes to the database at once,
// before the tree changes.
#include <QMenu>

#include "areas/builders/fBuilderEdit.h"
#include "common/forms/FrameWorkForms.h"
#include "data/GatewayErrors.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/TreeViewMaint.h"

void fBuilderEdit::insertBuilder(const std::shared_ptr<clsBuilderRegion>& record, controls::Node* parent) {
    record->setBuilderRegionName("New Builder");
    record->AddRow();
    record->setIsDirty(false);
    current_ = record;
    addRegionNode(record->BuilderRegionID(), parent, "New Builder");
}

void fBuilderEdit::CreateNewBuilderRoot() {
    try {
        if (!rights_.save || !changesSettled()) return;
        if (forms::MsgBox("Create a new Builder Entry?", forms::vbYesNo, "New Record", this) != forms::vbYes) return;
        insertBuilder(gDB().CreateBuilderRegion(), nullptr);
    } catch (...) { basic::Reraise("[fBuilderEdit_CreateNewBuilderRoot]"); }
}

void fBuilderEdit::CreateNewBuilder() {
    try {
        if (!rights_.save || !changesSettled()) return;
        controls::Node* chosen = tvBuilder->SelectedItem();
        if (!chosen || builders::NewBuilderPlaceFor(current_->BuilderRegionID(), tvBuilder->NodeCount()) ==
                           builders::NewBuilderPlace::Root) {
            CreateNewBuilderRoot();
            return;
        }
        if (forms::MsgBox("Create a new record under '" + chosen->Text() + "'?", forms::vbYesNo, "New Record", this) !=
            forms::vbYes) {
            CreateNewBuilderRoot();
            return;
        }
        auto record = gDB().CreateBuilderRegion();
        record->setBuilderRegionParentID(basic::Variant(current_->BuilderRegionID()));
        // The node of the builder the new one goes under: the shown builder's.
        controls::Node* parent = tree_.NodeOf(current_->BuilderRegionID());
        insertBuilder(record, parent ? parent : chosen);
    } catch (...) { basic::Reraise("[fBuilderEdit_CreateNewBuilder]"); }
}

void fBuilderEdit::DeleteRecord() {
    try {
        // The builder deleted is the one the question names: the chosen node's. Before a builder
        // is shown, or with no node chosen, there is nothing to delete.
        if (!rights_.manage || !builderLoaded()) return;
        controls::Node* node = tvBuilder->SelectedItem();
        if (forms::MsgBox("Are you sure you wish to delete '" + node->Text() + "'?", forms::vbYesNo, "Confirm Delete",
                          this) != forms::vbYes)
            return;
        const int32_t id = TreeViewMaint::GetNodeKey(node, "");
        auto record = current_->BuilderRegionID() == id ? current_ : storedRecord(id);
        if (!record || !record->DeleteRow()) {
            forms::MsgBox("Error deleting Builder: perhaps it has records associated with it?", forms::vbInformation,
                          "Delete Failed!", this);
            return;
        }
        // The children stay: under the deleted node's parent, or as roots.
        TreeViewMaint::TreeViewFixParentPointersForDelete(*tvBuilder, node);
        tvBuilder->Remove(node);
        if (copiedID_ == id) {
            copiedID_ = 0;
            copiedText_.clear();
        }
        if (controls::Node* selected = tvBuilder->SelectedItem()) showRegionOf(selected);
        else forgetShown();   // the panel is left as it was
    } catch (...) { basic::Reraise("[fBuilderEdit_DeleteRecord]"); }
}

void fBuilderEdit::mnuFileNew_Click() {
    try {
        if (rights_.manage) CreateNewBuilderRoot();
    } catch (...) { reportFatal("[fBuilderEdit.mnuFileNew_Click]"); }
}

// ---- moving a builder: copy, then paste onto its new parent ----

void fBuilderEdit::tvBuilder_MouseDown(int button) {
    try {
        // The pop-up moves builders: only for those who reshape the tree. The press does not
        // change the selected node, which the commands act on.
        if (button == 2 && rights_.manage) PopupMenu(mnuReassignBuilder);
    } catch (...) { reportFatal("[fBuilderEdit.tvBuilder_MouseDown]"); }
}

void fBuilderEdit::mnuToolsCopyBuilder_Click() {
    try {
        if (!rights_.manage || !builderLoaded()) return;
        controls::Node* node = tvBuilder->SelectedItem();
        copiedID_ = TreeViewMaint::GetNodeKey(node, "");
        copiedText_ = node->Text();
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsCopyBuilder_Click]"); }
}

void fBuilderEdit::mnuToolsPasteBuilder_Click() {
    try {
        if (!rights_.manage || !builderLoaded()) return;
        controls::Node* target = tvBuilder->SelectedItem();
        const int32_t targetID = TreeViewMaint::GetNodeKey(target, "");
        const auto kind = builders::PasteKindFor(copiedID_, targetID, tree_.LiesBelow(target, copiedID_));
        if (kind == builders::PasteKind::Nothing) return;
        if (kind == builders::PasteKind::Loop) {
            forms::MsgBox("A Builder cannot be moved under one of its own sub-Builders.", forms::vbInformation, "", this);
            return;
        }
        const std::string question =
            "Are you sure you want to make " + copiedText_ +
            (kind == builders::PasteKind::Independent ? " an independent Builder?" : " a child of " + target->Text() + "?");
        if (forms::MsgBox(question, forms::vbYesNo, "", this) != forms::vbYes) return;
        try {
            gDB().AssociateBuilderToNewParentBuilder(targetID, copiedID_);
        } catch (const basic::Error& e) {
            // The database refuses what the tree no longer shows as it is (another user moved or
            // deleted a builder meanwhile): said, and the tree read again.
            if (e.number() != kGatewayRegionLoop && e.number() != kGatewayArgumentError) throw;
            forms::MsgBox("'" + copiedText_ + "' was not moved: " + e.description(), forms::vbInformation, "", this);
        }
        PopulateTree();
        // The panel keeps its builder, whose node the tree selects again. The move may have
        // written the shown builder's row: it is read again, what the user typed kept.
        if (builderLoaded()) showShownKeepingTyping();
        reselectCurrent();
    } catch (...) { reportFatal("[fBuilderEdit.mnuToolsPasteBuilder_Click]"); }
}
