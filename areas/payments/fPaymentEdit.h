#pragma once
// The payments window: one window for three kinds of payee, driven by the controller it holds
// (IfrmPaymentEdit: cfrmDistroRetailPaymentEdit, cfrmBuilderPaymentEdit,
// cfrmAllowancePaymentEdit). The controller sets the caption, which controls show, the lists,
// the grids' data and the totals, and decides whether OK may close the window; the window
// forwards its events to it and keeps to its own placement and layout, the visibility of
// "Edit posted allowances" and the one edit rule of the detail grid (only column 2 is edited).
// It has no close box: it closes through OK. It holds its controller until it unloads.
#include <array>

#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class IfrmPaymentEdit;
namespace controls {
class ComboBox;
class DTPicker;
class Grid;
class TextBox;
}  // namespace controls

class fPaymentEdit : public forms::Form {
    Q_OBJECT
public:
    fPaymentEdit();

    std::array<QLabel*, 8> Label1{};
    std::array<QLabel*, 10> Label2{};
    std::array<QLabel*, 5> Label3{};
    QLabel* Label4 = nullptr;
    std::array<controls::DTPicker*, 2> dtPeriodDates{};
    controls::TextBox* txtName = nullptr;
    QPushButton* cmdEdit = nullptr;
    controls::Grid* grdPayments = nullptr;
    controls::Grid* grdPaymentTrns = nullptr;
    controls::Grid* grdMillAlloc = nullptr;
    controls::Grid* grdMillAllocAdj = nullptr;
    controls::Grid* grdPaymentAdj = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    controls::ComboBox* cboAdjType = nullptr;
    controls::TextBox* txtPayment = nullptr;
    controls::TextBox* txtAllocationAmount = nullptr;
    controls::TextBox* txtBalance = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* lblStatus = nullptr;
    // In Frame1.
    QPushButton* cmdDeletePayment = nullptr;
    controls::DTPicker* dtPaymentDate = nullptr;
    controls::ComboBox* cboPmtType = nullptr;
    controls::TextBox* txtAmount = nullptr;
    controls::TextBox* txtNote = nullptr;
    QPushButton* cmdInsertPayment = nullptr;
    QPushButton* cmdAdjustDelete = nullptr;
    controls::DTPicker* dtAdjDate = nullptr;
    controls::TextBox* txtAdjAmount = nullptr;
    controls::TextBox* txtAdjNote = nullptr;
    QPushButton* cmdAdjustInsert = nullptr;
    // In Frame2.
    QPushButton* cmdAllocDelete = nullptr;
    controls::DTPicker* dtAllocDate = nullptr;
    controls::ComboBox* cboAllocMill = nullptr;
    std::array<controls::ComboBox*, 2> cboMillType{};
    controls::TextBox* txtAllocAmt = nullptr;
    QPushButton* cmdAllocInsert = nullptr;
    QPushButton* cmdAllocAdjDelete = nullptr;
    controls::DTPicker* dtAllocAdjDate = nullptr;
    controls::ComboBox* cboAllocAdjMill = nullptr;
    controls::TextBox* txtAllocAdjAmt = nullptr;
    QPushButton* cmdAllocAdjInsert = nullptr;

    // The window's inner width and a control's place, in twips (the controllers lay out by them).
    int innerWidthTwips() const;
    // Whether the first resize has recorded the margins the later ones keep.
    bool marginsRecorded() const { return gap_ != 0; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_Activate() override {}

private:
    std::shared_ptr<IfrmPaymentEdit> parent() const;
    // Forwards an event to the controller; with a tag, an error ends in the fatal-error report.
    template <class F> void forward(const char* tag, F&& call);
    void wireEvents();
    void layOut();
    void fitDatePickers();

    // The margins the first resize records (twips).
    int gap_ = 0, gridMargin_ = 0, frameGap_ = 0, frameMargin_ = 0, noteMargin_ = 0, adjNoteMargin_ = 0,
        buttonMargin_ = 0;
};
