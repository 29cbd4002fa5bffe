#pragma once
// The window the three customer editors (builders, retailers, distributors) are built on: the
// tree of regions on the left, the panel of the region it shows on the right, the toolbar in
// its cool bar, the active-only filter button, and the design height the window keeps. What
// they do alike lives here once: the node click behind the save-changes question, a region
// another user deleted, the filter, refresh, find, close, exit and unload, the panel's change
// mark, the rights that hide commands, and a new region's node. What differs stays in each
// editor: its texts and tags (RegionEditorTexts), its rules (pendingChange), how it fills its
// panel and tree, and its own commands.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <QAction>

#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"
#include "ui/RegionEditor.h"
#include "ui/SaveCheckingOthers.h"
#include "ui/WindowLayout.h"

class QPushButton;
class clsCustomerAddress;
class clsRecord;
namespace controls { class CoolBar; class Grid; class Node; class TextBox; class Toolbar; class TreeView; class ZEVComboBox; }

namespace ui {

// The tool tip of a command whose window another area provides and has not set yet.
inline constexpr const char* kAreaNotAvailable = "This area is not available yet.";

// What the save-changes question does with the region the panel shows.
enum class PendingChange {
    None,   // nothing to settle: no stored region is shown, it is unchanged, or it is left as it is
    Ask,    // "Confirm Change": Yes saves, No drops the changes, Cancel keeps them
    Drop,   // the user may not save: told so (RegionEditorTexts::mayNotSave), and the changes go
};

// An editor's own texts: its window's name and caption (the title of the notice for a deleted
// region), what a user who may not save is told, and the tags its handlers report failures
// under. The change mark's tags (isDirty, setDirtyFlag, clearDirtyFlag) may be empty: a failure
// there then passes on without one.
struct RegionEditorTexts {
    const char* name;
    const char* caption;
    const char* mayNotSave;   // with PendingChange::Drop only
    struct Tags {
        const char *formLoad, *nodeClick, *findHit, *confirmChange, *activeList, *refresh, *find, *fileDelete, *close,
            *exit, *about, *unload, *isDirty, *setDirtyFlag, *clearDirtyFlag;
    } tags;
};

class RegionEditorWindow : public forms::Form {
public:
    // The controls whose commands the window handles (each editor lays them out and names them).
    controls::CoolBar* cbMain = nullptr;
    controls::Toolbar* tbar = nullptr;
    controls::ImageList imlToolbarIcons;
    QPushButton* cmdActiveList = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditRefreshTree = nullptr;
    QAction* mnuEditFind = nullptr;
    QAction* mnuHelpAbout = nullptr;

    bool ShowActiveOnly() const { return showActiveOnly_; }
    int32_t CurrentAddressID() const { return currentAddressID_; }
    bool IsDirty() const;
    void SetDirtyFlag();
    void ClearDirtyFlag();
    // Settles unsaved changes; `cancelled` comes back true when the user cancelled, and the
    // caller then gives up its action (so does a save that did not go through).
    void ConfirmChange(bool& cancelled);
    virtual void PopulateTree() = 0;
    // False when the region was not stored because another user changed it meanwhile and the
    // user did not store their own version (storeWithManager); true otherwise, also when there
    // was nothing to store.
    virtual bool SaveRecord() = 0;
    virtual void DeleteRecord() = 0;

    // A click on a node of the tree (the tree's NodeClick).
    void tree_NodeClick(controls::Node* node);
    // Show All / Show Active Only: settles the changes first; Cancel leaves the filter, its
    // caption, the tree and the panel.
    void cmdActiveList_Click();
    void mnuEditRefreshTree_Click();
    void mnuEditFind_Click();
    void mnuFileDelete_Click();
    void mnuHelpAbout_Click();
    // Hidden with its tree, filter and panel; the main panel's button shows it again.
    void mnuFileClose_Click();
    void mnuFileExit_Click();

protected:
    // `topLevelKeys`: how the tree keys its nodes (RegionTree). `settleBeforeClosing`: Close and
    // Exit ask the save-changes question first (otherwise Close keeps the edits for the next
    // showing, and Exit leaves the question to the unload).
    RegionEditorWindow(const RegionEditorTexts& texts, bool topLevelKeys, bool settleBeforeClosing);

    // The user's rights first, then the window centred, the lists an editor fills before its tree
    // (loadListsBeforeTree), the tree read (its first node marked, not clicked), the other lists
    // filled and the colours set, last what an editor does after them (afterColors), with the
    // filter on active regions.
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // The height stays the tree's bottom and the margin below it; only the width follows the user.
    void Form_Resize() override;

    // ---- what each editor answers ----
    // Form_Load's steps: what the signed-in user may do (the panel's editing, the commands
    // hidden); the sizes the panel's boxes keep to; the lists and the blank record.
    virtual void loadRights() = 0;
    virtual void limitPanelTexts() = 0;
    virtual void loadListsBeforeTree() {}
    virtual void loadLists() = 0;
    virtual void afterColors() {}
    virtual int32_t shownID() const = 0;
    virtual clsRecord* shownRecord() const = 0;
    virtual PendingChange pendingChange() const = 0;
    // The stored region `id` made the shown one; false when it has no row.
    virtual bool showStored(int32_t id) = 0;
    // A blank record (ID 0) made the shown one; the panel is left as it is.
    virtual void forgetShown() = 0;
    // The panel filled from the shown region; `node` is its node (nullptr for none).
    virtual void fillPanel(controls::Node* node) = 0;
    // Edit > Find: the find window on the tree.
    virtual void openFind() = 0;
    // After the filter changed: the first top-level region, stored, is shown (a region gone
    // meanwhile leaves the shown one); with an empty tree the panel is filled again as it is.
    virtual void showFirstAfterFilter();
    // After the tree was read again and holds no node.
    virtual void treeEmptied() {}

    // ---- the layout ----
    // The design area below the menu bar (`clientWidth` by the design height, in twips), the
    // toolbar's images, the cool bar across its top and the tree on the left.
    QWidget* beginLayout(int clientWidth, std::initializer_list<const char*> images, int coolBarWidth,
                         controls::TreeView*& tree, const char* treeName);
    // The toolbar, its images beside its captions, before its buttons are added.
    void beginToolbar();
    // A control made, named and placed in the design area.
    template <class Control>
    Control* placed(const char* name, int left, int top, int width, int height) {
        auto* control = new Control(client_);
        control->setObjectName(name);
        ui_detail::PlaceTwips(control, left, top, width, height);
        return control;
    }
    // A list of related regions: a narrow fixed first column, then the names under `heading`,
    // `nameWidth` wide at least. It only shows.
    controls::Grid* relationList(const char* name, int left, int top, int width, int height, const char* heading,
                                 int nameWidth);
    // The tree's click, the toolbar's buttons (to `buttonClick`), the filter button, and Delete
    // Record, Close, Exit, Refresh Tree, Find and About.
    void connectShared(const std::function<void(const std::string&)>& buttonClick);
    // Each menu entry to its handler.
    template <class Window>
    void connectItems(Window* window, std::initializer_list<std::pair<QAction*, void (Window::*)()>> items) {
        for (const auto& [item, handler] : items)
            connect(item, &QAction::triggered, this, [window, handler = handler] { (window->*handler)(); });
    }
    // The panel's boxes, lists and check boxes take input when `editable`, the `keptLocked`
    // boxes never.
    void setPanelEditable(bool editable, std::initializer_list<const controls::TextBox*> keptLocked);
    // Commands a user may not use are hidden further, never shown: a command keeps its design
    // state where the user may use it.
    static void hideUnless(std::initializer_list<QAction*> items, bool allowed);
    // Commands whose windows another area provides wait for it: disabled, and their tool tip
    // says why.
    static void waitForAreas(std::initializer_list<std::pair<QAction*, bool>> items);

    // ---- the tree and the panel ----
    // A stored value as its box shows it: no value is the empty text.
    static std::string shownText(const basic::Variant& value);
    // A combo's value as the record takes it: nothing chosen is 0.
    static int32_t chosenID(const controls::ZEVComboBox& combo);
    // A stored ID as a combo's value: 0 chooses nothing.
    static basic::Variant comboValueOf(int32_t id);

    void reportFatal(const char* tag);
    // `work` done, a failure passed on under `tag`, or as it is when the tag is empty.
    template <class Work>
    static auto tagged(const char* tag, Work work) {
        if (!tag || !*tag) return work();
        try { return work(); } catch (...) { basic::Reraise(tag); }
    }
    // A change event's handler whose failure ends in the fatal-error report under `tag`.
    template <class Handler>
    auto guarded(const char* tag, Handler handler) {
        return [this, tag, handler] {
            try { handler(); } catch (...) { reportFatal(tag); }
        };
    }
    // Stores the shown region and its manager on its address row, both or neither: the region
    // first, then the row `address()` gives is updated when the region has one (CurrentAddressID()
    // not 0), otherwise added for the region `id` of kind `regionTypeCode`, its ID kept once the
    // unit of work is committed. When another user changed the region (or its address row) since
    // the panel was filled, the user is asked (ui::SaveCheckingOthers): to store their version
    // over it, to see the region as stored now with what they typed kept, or to go back to their
    // changes. The editor owns only the manager on the address row: the user's version keeps the
    // rest of that row as stored now. True when it was stored.
    bool storeWithManager(const std::function<clsCustomerAddress&()>& address, const char* regionTypeCode, int32_t id,
                          const basic::Variant& manager);
    // The shown region read again after the editor itself wrote its row (a move in the tree, an
    // import), with what the user typed into the panel kept: the record then knows its row as
    // stored, so the next save does not take the editor's own write for another user's change.
    void showShownKeepingTyping();
    // The user changed the panel: the shown region is marked, unless the window fills it.
    void panelChanged();
    // ConfirmChange for a command: true when the command may go on.
    bool changesSettled();
    // The node-click handling: the question (Cancel chooses the shown region's node again,
    // its edits kept), then the node's region in the panel.
    void nodeClick(controls::Node* node);
    // A hit of the find window: chosen and clicked.
    void findHit(controls::Node* node);
    // The node's stored region in the panel. One deleted by another user since the tree was
    // read is told, the tree read again and a blank panel shown.
    void showRegionOf(controls::Node* node);
    // The panel filled (fillPanel) and what it shows noted, so a reload keeps what the user
    // types into it after this.
    void showPanel(controls::Node* node);
    // The node-click handling for the first node, or treeEmptied().
    void clickFirstNode();
    // The new region, just stored, gets its node (under `parent`, or at the top for nullptr)
    // with `text`; `dress` finishes the node; then it is chosen and shown, for the user to name.
    void addRegionNode(int32_t id, controls::Node* parent, const std::string& text,
                       const std::function<void(controls::Node*)>& dress = {});

    controls::TreeView* treeView_ = nullptr;
    RegionTree tree_;
    bool isLoading_ = false;
    bool showActiveOnly_ = true;
    int32_t currentAddressID_ = 0;
    QWidget* client_ = nullptr;   // the design area, below the menu bar
    bool resizing_ = false;

private:
    // The shown region read again and shown as a click on its node shows it (a region saved
    // inactive has no node left: it is shown all the same).
    void showShownAgain();

    RegionEditorTexts texts_;
    bool settleBeforeClosing_;
    PanelTyping typing_;
};

// The window with the shown region's record of its kind: `current_`, a blank one (ID 0) until a
// node is clicked. Each editor reads a stored one (storedRecord) and makes a blank one
// (blankRecord) its own way, and answers shownRecord where its record's class is known.
template <class Record>
class RegionEditorOf : public RegionEditorWindow {
protected:
    using RegionEditorWindow::RegionEditorWindow;

    // The stored region, or nullptr when it has no row.
    virtual std::shared_ptr<Record> storedRecord(int32_t id) const = 0;
    virtual std::shared_ptr<Record> blankRecord() const = 0;

    bool showStored(int32_t id) override {
        auto record = storedRecord(id);
        if (!record) return false;
        current_ = std::move(record);
        return true;
    }
    void forgetShown() override { current_ = blankRecord(); }

    std::shared_ptr<Record> current_;
};

}  // namespace ui
