#pragma once
// What the three customer editors (builders, retailers, distributors) share: the tree of
// regions with a node click behind the save-changes question, the question itself, a stored
// region read again (one another user deleted is told), the menu entries of their layout, the
// height that stays the tree's, the windows shown once for a command, and the copy of a
// region kind's programs or accruals into a new period. Each editor keeps its own texts and
// rules and calls these from its members.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/basic/Error.h"

class QAction;
class QMenu;
class QWidget;
namespace controls { class Node; class TreeView; }

namespace ui {

// A menu entry, or separator, named as the window's code knows it.
QAction* MenuItem(QMenu* menu, const char* caption, const char* name);
QAction* MenuSeparator(QMenu* menu, const char* name);

// A window loaded for one use: prepared, shown modally, read back, then unloaded.
template <class Window, class Prepare, class ReadBack>
void ShowOnce(Prepare&& prepare, ReadBack&& readBack) {
    auto* window = new Window();
    window->Load();
    prepare(*window);
    window->ShowModal();
    readBack(*window);
    window->Unload();
}
template <class Window, class Prepare>
void ShowOnce(Prepare&& prepare) {
    ShowOnce<Window>(std::forward<Prepare>(prepare), [](Window&) {});
}

// The stored record `fetch` reads, or nullptr when it has no row; other failures go on.
template <class Fetch>
auto StoredOrNone(Fetch&& fetch) -> decltype(fetch()) {
    try {
        return fetch();
    } catch (const basic::Error& e) {
        if (e.number() == basic::err::NoCurrentRecord) return nullptr;
        throw;
    }
}

// "Do you want to save your current changes?  (Otherwise changes will be lost.)" with Yes, No
// and Cancel, titled "Confirm Change". Yes runs `save`, No runs `drop` (the mark goes; the
// edits stay on screen until the panel is filled again). True when the user cancelled, or when
// `save` gave false (it did not store: the caller gives up as after Cancel).
bool AskToSaveChanges(QWidget* owner, const std::function<bool()>& save, const std::function<void()>& drop);

// An editor's tree of regions: its nodes keyed by region ID ("TVR" + ID with `topLevelKeys`,
// "TVP" + ID without, TreeViewMaint).
class RegionTree {
public:
    RegionTree(controls::TreeView*& tree, bool topLevelKeys) : tree_(tree), topLevelKeys_(topLevelKeys) {}

    controls::Node* NodeOf(int32_t id) const;
    // The chosen node's region, and the top-level region above it; 0 when no node is chosen.
    int32_t SelectedID() const;
    int32_t RootID() const;
    // The click on a node: `settled` asks the save-changes question (false: cancelled, and the
    // node of the region `shownID` is chosen again, its edits kept); then `show` gets the
    // clicked node, unless the save took it out of the tree.
    void Click(controls::Node* node, const std::function<bool()>& settled, int32_t shownID,
               const std::function<void(controls::Node*)>& show) const;
    // The region's node chosen again after the tree was read again, scrolled into view; none
    // when the tree no longer shows it.
    void Reselect(int32_t id) const;
    // Whether `node` lies below the node of the region `id` (not the node itself).
    bool LiesBelow(const controls::Node* node, int32_t id) const;
    bool TopLevelKeys() const { return topLevelKeys_; }

private:
    controls::TreeView*& tree_;   // made by the window's layout after this
    bool topLevelKeys_;
};

// Tells that the node's region is no longer stored (another user may have deleted it) and that
// the tree is read again, with the window's caption as the title.
void TellRegionGone(const controls::Node& node, const std::string& caption, QWidget* owner);

// Form_Resize of a window whose height stays its design area's: the width follows the user.
void KeepDesignHeight(QWidget& window, const QWidget* client, int clientHeightTwips, bool& resizing);

// Tools > Copy: asks for the existing and the new period (this year and the next proposed),
// then with the critical-stop question whether to copy every active program ("Rebate
// Programs") or accrual plan of the region kind ("B", "R") from one to the other; the periods
// go to the database as typed, which copies nothing a period already holds. Tells how many
// were created.
void CopyAllToNewPeriod(const std::string& regionTypeCode, bool programs, QWidget* owner);

}  // namespace ui
