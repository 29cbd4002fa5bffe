#pragma once
// The window the Sturdon invoicing and receipts share: the Sturdon builders' tree, two lists
// (invoices, and plans or receipts), a date, the line or receipt boxes, the totals and the
// notes. It carries the invoicing captions; the receipts controller relabels it. Driven by the
// controller it holds until it unloads (IfrmSturdonReceipts), to which it forwards every event.
#include <array>

#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class IfrmSturdonReceipts;
namespace controls {
class DTPicker;
class ListBox;
class MultiLineTextBox;
class TextBox;
class TreeView;
}  // namespace controls

class fSturdonReceipts : public forms::Form {
    Q_OBJECT
public:
    fSturdonReceipts();

    controls::ImageList imlToolbarIcons;
    std::array<QLabel*, 12> Label1{};
    controls::TreeView* tvCustomers = nullptr;
    std::array<controls::ListBox*, 2> lstLists{};
    controls::DTPicker* dtDate = nullptr;
    // Text1(0) to Text1(7) but Text1(6), the notes, which is NoteBox.
    std::array<controls::TextBox*, 8> Text1{};
    controls::MultiLineTextBox* NoteBox = nullptr;
    std::array<QPushButton*, 5> cmdButton{};

    void setNoteMaxLength(int length) { noteMax_ = length; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    std::shared_ptr<IfrmSturdonReceipts> parent() const;
    template <class F> void forward(const std::string& tag, F&& call);
    std::string tag(const char* member) const;
    void wireEvents();
    int noteMax_ = 0;
};
