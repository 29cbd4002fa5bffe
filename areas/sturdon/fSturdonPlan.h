#pragma once
// The Sturdon plan set-up window: the Sturdon builders' tree, the chosen builder's plans, the
// shown plan's fields and its additional charges. Driven by its controller
// (cfrmSturdonPlanSetup, through IfrmSturdonPlan), which it holds until it unloads; it keeps to
// its controls' placement and forwards every event.
#include <array>

#include <QMenu>

#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class IfrmSturdonPlan;
namespace controls {
class DTPicker;
class Grid;
class ListBox;
class MultiLineTextBox;
class TextBox;
class Toolbar;
class TreeView;
class ZEVComboBox;
}  // namespace controls

class fSturdonPlan : public forms::Form {
    Q_OBJECT
public:
    fSturdonPlan();

    controls::Toolbar* tbar = nullptr;
    controls::ImageList imlToolbarIcons;
    std::array<QLabel*, 17> Label1{};
    controls::TreeView* tvCustomers = nullptr;
    controls::ListBox* lstLists = nullptr;
    // Text1(0) to Text1(11); the two notes, Text1(12) and Text1(13), are NoteBox.
    std::array<controls::TextBox*, 12> Text1{};
    std::array<controls::MultiLineTextBox*, 2> NoteBox{};
    controls::DTPicker* dtStart = nullptr;
    QCheckBox* Check1 = nullptr;
    // 0 status, 1 reimbursement type.
    std::array<controls::ZEVComboBox*, 2> ZEVCboBox1{};
    controls::Grid* grdLines = nullptr;
    std::array<QPushButton*, 6> cmdButton{};
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditDelete = nullptr;

    // The most characters a note box takes (0: no limit).
    void setNoteMaxLength(int box, int length);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    std::shared_ptr<IfrmSturdonPlan> parent() const;
    template <class F> void forward(const char* tag, F&& call);
    void wireEvents();
    std::array<int, 2> noteMax_{};
};
