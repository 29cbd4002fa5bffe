// The payments window by itself, under a controller that notes what reaches it: each event
// reaches its member with its arguments, "Edit posted allowances" shows for the allowance
// controller only, the detail grid edits its column 2 only, and the resizes follow the layout.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "areas/payments/PaymentEditController.h"
#include "areas/payments/fPaymentEdit.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "support/WindowTest.h"

namespace {

// Notes each event that reaches it as its member name followed by its arguments, in order of
// arrival, so a test can compare seen with the expected sequence. className answers the name given
// at construction, and the window behaves by that name, as the visibility and resize tests show.
class Recorder : public PaymentEditController {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }
    std::vector<std::string> seen;
    // What OKButton_Click answers; the window hides only when it is true.
    bool ok = false;
    // Copied into the cancel flag of grdPayments_StartEdit only; every other StartEdit member
    // leaves the flag as it came.
    bool cancelEdits = false;

    void note(std::string what) { seen.push_back(std::move(what)); }
    // Builds "(a,b,c,d)"; members with fewer arguments pad with zeros so every entry has one
    // shape, e.g. StartEdit(5, 6) is noted as "(5,6,0,0)".
    static std::string rc(int32_t a, int32_t b, int32_t c, int32_t d) {
        return "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) + ")";
    }
    void Form_Load() override { note("Form_Load"); }
    void Form_Resize() override { note("Form_Resize"); }
    void cmdInsertPayment_Click() override { note("cmdInsertPayment_Click"); }
    void cmdDeletePayment_Click() override { note("cmdDeletePayment_Click"); }
    void cmdAdjustInsert_Click() override { note("cmdAdjustInsert_Click"); }
    void cmdAdjustDelete_Click() override { note("cmdAdjustDelete_Click"); }
    void cmdAllocInsert_Click() override { note("cmdAllocInsert_Click"); }
    void cmdAllocDelete_Click() override { note("cmdAllocDelete_Click"); }
    void cmdAllocAdjInsert_Click() override { note("cmdAllocAdjInsert_Click"); }
    void cmdAllocAdjDelete_Click() override { note("cmdAllocAdjDelete_Click"); }
    void cmdEdit_Click() override { note("cmdEdit_Click"); }
    bool OKButton_Click() override {
        note("OKButton_Click");
        return ok;
    }
    // The picker index is appended so the two dates can be told apart, e.g.
    // "dtPeriodDates_Validate1" for the picker at index 1.
    void dtPeriodDates_Validate(int16_t index, bool&) override { note("dtPeriodDates_Validate" + std::to_string(index)); }
    void grdPayments_AfterDataRefresh() override { note("grdPayments_AfterDataRefresh"); }
    void grdPayments_AfterRowColChange(int32_t a, int32_t b, int32_t c, int32_t d) override {
        note("grdPayments_AfterRowColChange" + rc(a, b, c, d));
    }
    void grdPayments_StartEdit(int32_t r, int32_t c, bool& cancel) override {
        note("grdPayments_StartEdit" + rc(r, c, 0, 0));
        cancel = cancelEdits;
    }
    void grdPaymentAdj_AfterDataRefresh() override { note("grdPaymentAdj_AfterDataRefresh"); }
    void grdPaymentAdj_AfterRowColChange(int32_t a, int32_t b, int32_t c, int32_t d) override {
        note("grdPaymentAdj_AfterRowColChange" + rc(a, b, c, d));
    }
    void grdPaymentAdj_AfterEdit(int32_t r, int32_t c) override { note("grdPaymentAdj_AfterEdit" + rc(r, c, 0, 0)); }
    void grdPaymentAdj_StartEdit(int32_t r, int32_t c, bool&) override { note("grdPaymentAdj_StartEdit" + rc(r, c, 0, 0)); }
    void grdMillAlloc_AfterDataRefresh() override { note("grdMillAlloc_AfterDataRefresh"); }
    void grdMillAlloc_AfterRowColChange(int32_t a, int32_t b, int32_t c, int32_t d) override {
        note("grdMillAlloc_AfterRowColChange" + rc(a, b, c, d));
    }
    // The 16-bit first argument is noted too; the window passes 0 there, as the expected
    // "(0,4,3,0)" shows.
    void grdMillAlloc_AfterEdit(int16_t i, int32_t r, int32_t c) override { note("grdMillAlloc_AfterEdit" + rc(i, r, c, 0)); }
    void grdMillAlloc_StartEdit(int32_t r, int32_t c, bool&) override { note("grdMillAlloc_StartEdit" + rc(r, c, 0, 0)); }
    void grdMillAllocAdj_AfterDataRefresh() override { note("grdMillAllocAdj_AfterDataRefresh"); }
    void grdMillAllocAdj_StartEdit(int32_t r, int32_t c, bool&) override {
        note("grdMillAllocAdj_StartEdit" + rc(r, c, 0, 0));
    }

private:
    std::string name_;
};

class PaymentWindowEventsTest : public testsupport::WindowTest {
protected:
    // A window loaded under the controller; the window holds the controller.
    fPaymentEdit* open(const std::shared_ptr<Recorder>& recorder) {
        auto* w = new fPaymentEdit();
        // The controller is set before Load because Load raises Form_Load on it, which is the
        // first entry the first test expects.
        w->setController(recorder);
        w->Load();
        return w;
    }
};

TEST_F(PaymentWindowEventsTest, EachEventReachesItsMember) {
    auto r = std::make_shared<Recorder>("cfrmDistroRetailPaymentEdit");
    auto* w = open(r);
    // Opening raises Form_Load and nothing else.
    EXPECT_EQ(r->seen, (std::vector<std::string>{"Form_Load"}));
    EXPECT_EQ(w->controllerAs<IfrmPaymentEdit>(), r);
    // Cleared so the list holds only the events raised below.
    r->seen.clear();
    // Clicked in the same order as the expected list; each button reaches the Click member of its
    // own name.
    for (QPushButton* b : {w->cmdInsertPayment, w->cmdDeletePayment, w->cmdAdjustInsert, w->cmdAdjustDelete,
                           w->cmdAllocInsert, w->cmdAllocDelete, w->cmdAllocAdjInsert, w->cmdAllocAdjDelete, w->cmdEdit})
        b->click();
    bool cancel = false;
    emit w->dtPeriodDates[1]->Validate(cancel);
    emit w->grdPayments->AfterDataRefresh();
    emit w->grdPayments->AfterRowColChange(1, 2, 3, 4);
    emit w->grdPayments->StartEdit(5, 6, cancel);
    emit w->grdPaymentAdj->AfterDataRefresh();
    emit w->grdPaymentAdj->AfterRowColChange(1, 1, 2, 1);
    emit w->grdPaymentAdj->AfterEdit(2, 3);
    emit w->grdPaymentAdj->StartEdit(2, 3, cancel);
    emit w->grdMillAlloc->AfterDataRefresh();
    emit w->grdMillAlloc->AfterRowColChange(1, 1, 1, 2);
    emit w->grdMillAlloc->AfterEdit(4, 3);
    emit w->grdMillAlloc->StartEdit(4, 3, cancel);
    emit w->grdMillAllocAdj->AfterDataRefresh();
    emit w->grdMillAllocAdj->StartEdit(1, 4, cancel);
    // The detail grid's refresh has no controller member, so it adds nothing to the list.
    emit w->grdPaymentTrns->AfterDataRefresh();   // not forwarded
    EXPECT_EQ(r->seen, (std::vector<std::string>{
                           "cmdInsertPayment_Click", "cmdDeletePayment_Click", "cmdAdjustInsert_Click",
                           "cmdAdjustDelete_Click", "cmdAllocInsert_Click", "cmdAllocDelete_Click",
                           "cmdAllocAdjInsert_Click", "cmdAllocAdjDelete_Click", "cmdEdit_Click",
                           "dtPeriodDates_Validate1", "grdPayments_AfterDataRefresh",
                           "grdPayments_AfterRowColChange(1,2,3,4)", "grdPayments_StartEdit(5,6,0,0)",
                           "grdPaymentAdj_AfterDataRefresh", "grdPaymentAdj_AfterRowColChange(1,1,2,1)",
                           "grdPaymentAdj_AfterEdit(2,3,0,0)", "grdPaymentAdj_StartEdit(2,3,0,0)",
                           "grdMillAlloc_AfterDataRefresh", "grdMillAlloc_AfterRowColChange(1,1,1,2)",
                           "grdMillAlloc_AfterEdit(0,4,3,0)", "grdMillAlloc_StartEdit(4,3,0,0)",
                           "grdMillAllocAdj_AfterDataRefresh", "grdMillAllocAdj_StartEdit(1,4,0,0)"}));

    // The controller's cancel reaches the grid; the same members answer by name.
    r->cancelEdits = true;
    // Reset so that a true after the emit can only come from the controller, through the signal's
    // reference argument.
    cancel = false;
    emit w->grdPayments->StartEdit(1, 2, cancel);
    EXPECT_TRUE(cancel);
    forms::EventArgs args;
    // HandleEvent finds the member by the event's name and passes the Variants in order, here as
    // row 7 and column 8; an unknown name throws basic::Error.
    args.values = {basic::Variant(int32_t{7}), basic::Variant(int32_t{8})};
    r->HandleEvent("grdPaymentAdj_AfterEdit", args);
    EXPECT_EQ(r->seen.back(), "grdPaymentAdj_AfterEdit(7,8,0,0)");
    EXPECT_THROW(r->HandleEvent("NoSuchEvent", args), basic::Error);

    // OK hides the window only when the controller agrees.
    w->Show();
    w->OKButton->click();
    EXPECT_TRUE(w->isVisible());
    r->ok = true;
    w->OKButton->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PaymentWindowEventsTest, EditPostedAllowancesShowsForTheAllowanceControllerOnly) {
    // Each controller name gets its own window, shown so the button's visibility counts, and
    // unloaded before the next.
    for (const char* name : {"cfrmDistroRetailPaymentEdit", "cfrmBuilderPaymentEdit", "cfrmAllowancePaymentEdit"}) {
        auto* w = open(std::make_shared<Recorder>(name));
        w->Show();
        EXPECT_EQ(w->cmdEdit->isVisible(), std::string(name) == "cfrmAllowancePaymentEdit") << name;
        w->Unload();
    }
}

TEST_F(PaymentWindowEventsTest, TheDetailGridEditsColumnTwoOnly) {
    auto* w = open(std::make_shared<Recorder>("cfrmBuilderPaymentEdit"));
    for (long col : {1L, 2L, 3L, 4L}) {
        bool cancel = false;
        // The Recorder has no member for this grid's StartEdit, so the window answers it itself:
        // it cancels every column but 2.
        emit w->grdPaymentTrns->StartEdit(1, col, cancel);
        EXPECT_EQ(cancel, col != 2) << col;
    }
}

TEST_F(PaymentWindowEventsTest, TheFirstResizeMovesNothingALaterOneFollowsTheWidth) {
    for (const char* name : {"cfrmDistroRetailPaymentEdit", "cfrmAllowancePaymentEdit"}) {
        auto r = std::make_shared<Recorder>(name);
        auto* w = open(r);
        // Geometry taken before the first show, to prove that the first resize only records the
        // margins.
        const QRect mill = w->grdMillAlloc->geometry(), payments = w->grdPayments->geometry(),
                    frame1 = w->Frame1->geometry(), frame2 = w->Frame2->geometry(), insert = w->cmdInsertPayment->geometry();
        w->Show();
        testsupport::ProcessEvents();
        // The first resize, raised by Show, records the margins; the grids stay where they were
        // laid out.
        EXPECT_TRUE(w->marginsRecorded());
        EXPECT_EQ(w->grdMillAlloc->geometry(), mill) << name;
        EXPECT_EQ(w->grdPayments->geometry(), payments) << name;
        // Cleared so only the later resize's events remain.
        r->seen.clear();

        // Wider by 100 at the same height, so every expected shift below is exactly 100 or 0.
        w->resize(w->width() + 100, w->height());
        testsupport::ProcessEvents();
        // Exactly one Form_Resize reaches the controller for this resize.
        EXPECT_EQ(r->seen, (std::vector<std::string>{"Form_Resize"})) << name;
        const bool allowance = std::string(name) == "cfrmAllowancePaymentEdit";
        // The right-hand grids keep their width and their distance from the right edge,
        // except under the allowance controller, which places them itself.
        EXPECT_EQ(w->grdMillAlloc->x(), mill.x() + (allowance ? 0 : 100)) << name;
        EXPECT_EQ(w->grdMillAlloc->width(), mill.width()) << name;
        EXPECT_EQ(w->grdPayments->width(), payments.width() + (allowance ? 0 : 100)) << name;
        // The frames and the insert button follow the width under every controller: Frame2 and the
        // button move right by 100, and Frame1 widens by 100.
        EXPECT_EQ(w->Frame2->x(), frame2.x() + 100) << name;
        EXPECT_EQ(w->Frame1->width(), frame1.width() + 100) << name;
        EXPECT_EQ(w->cmdInsertPayment->x(), insert.x() + 100) << name;
        w->Unload();
    }
}

}  // namespace
