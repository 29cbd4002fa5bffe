/*
 * Helpers the region editors call: named menu entries, the Yes/No/Cancel save question, a tree of
 * regions keyed by ID, the gone-region message, a height lock for resizing, and copying a region
 * kind's programs or accruals into a new period. RegionTree holds a reference to the window's tree
 * pointer, so each call uses whatever tree the layout has made by then. A node click runs the
 * caller's save question before anything is shown. If that question is cancelled, the click puts
 * the selection back on the shown region.
 */
#include "ui/RegionEditor.h"

#include <QAction>
#include <QMenu>

#include "data/clsAccrual.h"
#include "data/clsRebateProgram.h"
#include "platform/basic/Date.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fMsgDisplay.h"

namespace ui {

QAction* MenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QAction* MenuSeparator(QMenu* menu, const char* name) {
    QAction* item = menu->addSeparator();
    item->setObjectName(name);
    return item;
}

bool AskToSaveChanges(QWidget* owner, const std::function<bool()>& save, const std::function<void()>& drop) {
    switch (forms::MsgBox("Do you want to save your current changes?  (Otherwise changes will be lost.)",
                          forms::vbYesNoCancel, "Confirm Change", owner)) {
    case forms::vbYes:
        // save gives true when it stored, so a successful save returns false and the caller goes
        // on; a failed save returns true, as after Cancel.
        return !save();
    case forms::vbNo:
        drop();
        return false;
    default:
        // Cancel, and any other answer, keeps the caller where it is.
        return true;
    }
}

controls::Node* RegionTree::NodeOf(int32_t id) const {
    return TreeViewMaint::TreeViewGetNode(*tree_, TreeViewMaint::GetKeyString(id, topLevelKeys_));
}

int32_t RegionTree::SelectedID() const {
    const controls::Node* node = tree_->SelectedItem();
    // With no selection the result is 0, so a null node is never read.
    return node ? TreeViewMaint::GetNodeKey(node, "") : 0;
}

int32_t RegionTree::RootID() const { return TreeViewMaint::GetRootKeySimple(tree_->SelectedItem()); }

void RegionTree::Click(controls::Node* node, const std::function<bool()>& settled, int32_t shownID,
                       const std::function<void(controls::Node*)>& show) const {
    const std::string key = node->Key();
    if (!settled()) {
        // The selection may already be on the clicked node, so it is put back on the region still
        // shown, and nothing new is shown.
        tree_->setSelectedItem(NodeOf(shownID));
        return;
    }
    // A region saved from the question as inactive leaves the tree with everything below it,
    // the clicked node perhaps among them: then the panel keeps the saved region.
    if (controls::Node* clicked = tree_->findNode(key)) show(clicked);
}

void RegionTree::Reselect(int32_t id) const {
    controls::Node* node = NodeOf(id);
    if (!node) return;
    node->EnsureVisible();
    tree_->setSelectedItem(node);
}

bool RegionTree::LiesBelow(const controls::Node* node, int32_t id) const {
    const std::string key = TreeViewMaint::GetKeyString(id, topLevelKeys_);
    // Starts at the parent, so the node itself never counts. It walks up to the root, comparing
    // keys built the same way as in NodeOf.
    for (const controls::Node* above = node->Parent(); above; above = above->Parent())
        if (above->Key() == key) return true;
    return false;
}

void TellRegionGone(const controls::Node& node, const std::string& caption, QWidget* owner) {
    forms::MsgBox("'" + node.Text() + "' no longer exists: another user may have deleted it. The tree is read again.",
                  forms::vbInformation, caption, owner);
}

void KeepDesignHeight(QWidget& window, const QWidget* client, int clientHeightTwips, bool& resizing) {
    // resizing stops the re-entry that window.resize sets off through Form_Resize. The catch
    // clears the flag so a failed resize does not block later ones.
    if (resizing || !client) return;
    try {
        // The wanted height is the client's top plus its design height, converted from twips to
        // pixels.
        const int wanted = client->y() + ui_detail::Px(clientHeightTwips);
        if (window.height() == wanted) return;
        resizing = true;
        window.resize(window.width(), wanted);
        resizing = false;
    } catch (...) { resizing = false; }
}

void CopyAllToNewPeriod(const std::string& regionTypeCode, bool programs, QWidget* owner) {
    const int year = basic::Date::today().year();
    std::string from, to;
    bool cancelled = true;
    ShowOnce<fMsgDisplay>(
        [&](fMsgDisplay& dialog) {
            // Proposes this year as the existing period and the next year as the new one.
            dialog.PopulateForm(2, "Input Time Periods", std::to_string(year), std::to_string(year + 1),
                                "Copy from Existing Time Period", "Copy to New Time Period");
            // The copy refuses a longer period: the boxes take no more than it holds.
            dialog.Text1[0]->setMaxLength(clsRebateProgram::kTimePeriodSize);
            dialog.Text1[1]->setMaxLength(clsRebateProgram::kTimePeriodSize);
        },
        [&](fMsgDisplay& dialog) {
            from = dialog.Text1[0]->Text();
            to = dialog.Text1[1]->Text();
            // The read-back step always runs after the modal dialog closes, so cancelled reflects
            // the dialog's own state.
            cancelled = dialog.FormCancel();
        });
    if (cancelled) return;
    const std::string rows = programs ? "Rebate Programs" : "accruals";
    std::string question = "This will copy all of the active " + rows +
                           " for the ? time period to the new ? time period thereby adding hundreds of new " + rows +
                           " to the database.  Are you sure that you want to continue?";
    question.replace(question.find('?'), 1, from);
    // Filled in order: the first placeholder gets the existing period, the second the new one.
    question.replace(question.find('?'), 1, to);
    // Any answer but OK stops before anything is copied.
    if (forms::MsgBox(question, forms::vbCritical | forms::vbOKCancel, "", owner) != forms::vbOK) return;
    // CloneAll's result is the count reported to the user; programs and accruals each use their
    // own class with the same call.
    const int32_t created = programs ? clsRebateProgram().CloneAll(regionTypeCode, from, to)
                                     : clsAccrual().CloneAll(regionTypeCode, from, to);
    forms::MsgBox("Created " + std::to_string(created) + (programs ? " Rebate Programs." : " accruals."),
                  forms::vbInformation, "", owner);
}

}  // namespace ui
