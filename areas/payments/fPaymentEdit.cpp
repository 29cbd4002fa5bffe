/*
 * Builds the payments window in code. Each control is placed at a design position and size given
 * in twips, labels and buttons are widened to fit their text, and date pickers are widened to fit
 * their date. wireEvents joins every button, grid and picker signal to the matching member of the
 * IfrmPaymentEdit controller, which forward fetches anew for each event; with no controller the
 * event does nothing. layOut notes the design margins on the first resize, then keeps the
 * right-hand grids and the Mill Allocations frame at those margins while the left grids, the
 * Payments frame and its notes stretch. Closing from the window menu is refused, so the window is
 * meant to leave through OK.
 */
#include "areas/payments/fPaymentEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "areas/payments/IfrmPaymentEdit.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace {

enum class Align { Left, Right, Centre };

// A label at its design place, as wide as its text needs: a right-aligned one keeps its right
// edge (it stands before its control), a centred one its centre, a left one its left edge.
QLabel* label(QWidget* parent, const char* text, Align align, int left, int top, int width, int height) {
    // For a right-aligned label, a text wider than its design width pushes the left edge left, but
    // never below 0. With the left edge at 0, a given width of 105 pixels and a needed width of
    // 120, x stays 0 and the label grows 15 pixels to the right instead.
    auto* l = new QLabel(text, parent);
    const int need = l->sizeHint().width(), given = Px(width);
    const int w = std::max(need, given);
    int x = Px(left);
    if (align == Align::Right) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x = std::max(0, Px(left) + given - w);
    } else if (align == Align::Centre) {
        // Only as wide as its text, so it covers no neighbour.
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The centred label is offset by half the unused width: a given width of 73 and a needed
        // width of 33 put it 20 pixels in. A wider text gives a negative offset, so the label
        // spreads both ways. The height is the larger of the design height and the text's own.
        l->setGeometry(Px(left) + (given - need) / 2, Px(top), need, std::max(Px(height), l->sizeHint().height()));
        return l;
    } else {
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    l->setGeometry(x, Px(top), w, std::max(Px(height), l->sizeHint().height()));
    return l;
}

template <class C> C* placed(QWidget* parent, const char* name, int left, int top, int width, int height) {
    // The object names keep the array index in parentheses, as in "dtPeriodDates(0)".
    auto* c = new C(parent);
    c->setObjectName(name);
    PlaceTwips(c, left, top, width, height);
    return c;
}

controls::TextBox* textBox(QWidget* parent, const char* name, int left, int top, int width, bool right) {
    // Every text box is 315 twips high; right-aligned ones hold amounts and notes.
    auto* t = placed<controls::TextBox>(parent, name, left, top, width, 315);
    if (right) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return t;
}

QPushButton* button(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A button that is not auto-default does not turn into the default when it gets focus, so
    // Enter in a field does not press it. Its width is at least what its caption needs; its height
    // stays as designed.
    b->setAutoDefault(false);
    b->setGeometry(Px(left), Px(top), std::max(Px(width), b->sizeHint().width()), Px(height));
    return b;
}

controls::Grid* grid(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* g = placed<controls::Grid>(parent, name, left, top, width, height);
    // A new grid holds only one fixed row and one fixed column until its controller fills it.
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRows(1);
    g->setCols(1);
    return g;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    PlaceTwips(f, left, top, width, height);
    return f;
}

}  // namespace

fPaymentEdit::fPaymentEdit() {
    setObjectName("fPaymentEdit");
    setControlBox(false);   // closes through OK only
    setMinMaxButtons(true);
    setClientSizeTwips(15735, 10755);

    Label2[6] = label(this, "Preiod Begin date:", Align::Right, 0, 120, 1575, 255);
    dtPeriodDates[0] = placed<controls::DTPicker>(this, "dtPeriodDates(0)", 1680, 120, 1335, 315);
    Label2[9] = label(this, "Period End date:", Align::Right, 0, 480, 1575, 255);
    dtPeriodDates[1] = placed<controls::DTPicker>(this, "dtPeriodDates(1)", 1680, 480, 1335, 315);
    Label1[1] = label(this, "For Builder:", Align::Right, 3180, 120, 1335, 255);
    txtName = textBox(this, "txtName", 4560, 60, 4995, false);
    txtName->setLocked(true);
    cmdEdit = button(this, "Edit posted allowances", "cmdEdit", 4560, 480, 2295, 435);
    Label3[0] = label(this, "Payments:", Align::Left, 240, 960, 3255, 255);
    grdPayments = grid(this, "grdPayments", 120, 1200, 8055, 2415);
    Label3[4] = label(this, "Payment Transactions:", Align::Left, 240, 3720, 2895, 195);
    Label3[4]->hide();
    grdPaymentTrns = grid(this, "grdPaymentTrns", 120, 3960, 8055, 3255);
    Label3[2] = label(this, "Mill Allocations:", Align::Left, 8400, 960, 1695, 195);
    grdMillAlloc = grid(this, "grdMillAlloc", 8400, 1200, 7215, 2415);
    Label3[3] = label(this, "Mill Allocation Adjustments:", Align::Left, 8400, 3720, 2895, 195);
    Label3[3]->hide();
    grdMillAllocAdj = grid(this, "grdMillAllocAdj", 8400, 3960, 7215, 1455);
    grdMillAllocAdj->hide();
    Label3[1] = label(this, "Payment Adjustments:", Align::Left, 8400, 5520, 1695, 195);
    grdPaymentAdj = grid(this, "grdPaymentAdj", 8400, 5760, 7215, 1455);

    Frame1 = frame(this, "Frame1", "Payments", 0, 7320, 7815, 2175);
    Frame2 = frame(this, "Frame2", "Mill Allocations", 7920, 7320, 7695, 2175);

    Label2[0] = label(Frame1, "New Payment:", Align::Left, 120, 360, 1095, 255);
    Label2[8] = label(Frame1, "Type", Align::Centre, 1560, 360, 1095, 255);
    Label2[1] = label(Frame1, "Amount", Align::Centre, 3960, 360, 1095, 255);
    Label2[5] = label(Frame1, "Note", Align::Centre, 5400, 360, 1095, 255);
    cmdDeletePayment = button(Frame1, "Delete", "cmdDeletePayment", 6840, 240, 855, 375);
    dtPaymentDate = placed<controls::DTPicker>(Frame1, "dtPaymentDate", 120, 720, 1335, 315);
    cboPmtType = placed<controls::ComboBox>(Frame1, "cboPmtType", 1500, 720, 2295, 315);
    txtAmount = textBox(Frame1, "txtAmount", 3840, 720, 1335, true);
    txtNote = textBox(Frame1, "txtNote", 5280, 720, 1455, true);
    cmdInsertPayment = button(Frame1, "Insert", "cmdInsertPayment", 6840, 720, 855, 375);
    cmdAdjustDelete = button(Frame1, "Delete", "cmdAdjustDelete", 6840, 1200, 855, 375);
    Label4 = label(Frame1, "New Adjustment:", Align::Left, 120, 1320, 1275, 255);
    Label2[7] = label(Frame1, "Type", Align::Centre, 1560, 1320, 1095, 255);
    Label2[2] = label(Frame1, "Amount", Align::Centre, 3960, 1320, 1095, 255);
    Label2[3] = label(Frame1, "Note", Align::Centre, 5400, 1320, 1095, 255);
    dtAdjDate = placed<controls::DTPicker>(Frame1, "dtAdjDate", 120, 1680, 1335, 315);
    txtAdjAmount = textBox(Frame1, "txtAdjAmount", 3840, 1680, 1335, true);
    txtAdjNote = textBox(Frame1, "txtAdjNote", 5220, 1680, 1455, true);
    cmdAdjustInsert = button(Frame1, "Insert", "cmdAdjustInsert", 6840, 1680, 855, 375);

    Label1[0] = label(Frame2, "New Allocation:", Align::Left, 120, 360, 1215, 255);
    Label1[5] = label(Frame2, "Mill", Align::Centre, 1680, 360, 1215, 255);
    Label1[7] = label(Frame2, "Type", Align::Centre, 3960, 360, 1215, 255);
    Label2[4] = label(Frame2, "Amount", Align::Centre, 5400, 360, 1095, 255);
    cmdAllocDelete = button(Frame2, "Delete", "cmdAllocDelete", 6720, 240, 855, 375);
    dtAllocDate = placed<controls::DTPicker>(Frame2, "dtAllocDate", 120, 720, 1335, 315);
    cboAllocMill = placed<controls::ComboBox>(Frame2, "cboAllocMill", 1560, 720, 1335, 315);
    cboMillType[0] = placed<controls::ComboBox>(Frame2, "cboMillType(0)", 3000, 720, 2295, 315);
    txtAllocAmt = textBox(Frame2, "txtAllocAmt", 5340, 720, 1275, true);
    cmdAllocInsert = button(Frame2, "Insert", "cmdAllocInsert", 6720, 720, 855, 375);
    cmdAllocAdjDelete = button(Frame2, "Delete", "cmdAllocAdjDelete", 6720, 1200, 855, 375);
    Label1[4] = label(Frame2, "New Allocation Adjustment:", Align::Left, 120, 1320, 2055, 255);
    dtAllocAdjDate = placed<controls::DTPicker>(Frame2, "dtAllocAdjDate", 120, 1680, 1335, 315);
    cboAllocAdjMill = placed<controls::ComboBox>(Frame2, "cboAllocAdjMill", 1560, 1680, 1335, 315);
    cboMillType[1] = placed<controls::ComboBox>(Frame2, "cboMillType(1)", 3000, 1680, 2295, 315);
    txtAllocAdjAmt = textBox(Frame2, "txtAllocAdjAmt", 5340, 1680, 1275, true);
    cmdAllocAdjInsert = button(Frame2, "Insert", "cmdAllocAdjInsert", 6720, 1680, 855, 375);
    // The whole allocation adjustment line starts hidden, as do grdMillAllocAdj and its caption.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAllocAdjDelete, Label1[4], dtAllocAdjDate, cboAllocAdjMill,
                                                      cboMillType[1], txtAllocAdjAmt, cmdAllocAdjInsert})
        w->hide();

    // Lies over the Payments frame's adjustment line, under its "Type" caption.
    cboAdjType = placed<controls::ComboBox>(this, "cboAdjType", 1500, 9000, 2295, 315);
    Label1[6] = label(this, "Payment:", Align::Right, 9720, 9600, 1095, 255);
    txtPayment = textBox(this, "txtPayment", 10920, 9600, 1275, true);
    Label1[2] = label(this, "Allocation:", Align::Right, 9720, 9960, 1095, 255);
    txtAllocationAmount = textBox(this, "txtAllocationAmount", 10920, 9960, 1275, true);
    Label1[3] = label(this, "Balance:", Align::Right, 9720, 10320, 1095, 255);
    txtBalance = textBox(this, "txtBalance", 10920, 10320, 1275, true);
    // The three totals can only be read; the balance is shown in red.
    for (auto* t : {txtPayment, txtAllocationAmount, txtBalance}) t->setLocked(true);
    txtBalance->setStyleSheet("color: red;");
    OKButton = button(this, "OK", "OKButton", 12720, 9600, 975, 675);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    // Word wrap lets the variance lines written by CheckPaymentVariance run onto more than one
    // line within the label's fixed box.
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setStyleSheet("color: red; font-weight: bold;");
    PlaceTwips(lblStatus, 120, 10080, 9495, 495);

    // The frames' captions are bold, their controls not.
    for (QGroupBox* f : {Frame1, Frame2}) {
        QFont bold = f->font(), plain = f->font();
        bold.setBold(true);
        plain.setBold(false);   // set outright, so the frame's bold does not reach them
        f->setFont(bold);
        // findChildren searches all descendants by default, so every control inside a frame gets
        // the plain font.
        for (QWidget* child : f->findChildren<QWidget*>()) child->setFont(plain);
    }
    // cboAdjType is a child of the window, not of Frame1, and overlaps the frame, so it is raised
    // to stay above it.
    cboAdjType->raise();
    // Pickers are fitted only after the fonts are set, because their size hints depend on the
    // font.
    fitDatePickers();
    wireEvents();
}

// A date picker as wide as its date needs: the control right of it on its line moves over and
// the last one (a list with room to spare) gives up the width. The period pickers, which have
// room beside them, stand right of their captions.
void fPaymentEdit::fitDatePickers() {
    const auto widen = [](controls::DTPicker* picker, std::initializer_list<QWidget*> moved, QWidget* shrunk) {
        // If a picker is 89 pixels wide and its hint is 100, extra is 11. The picker grows to 100,
        // the moved controls shift 11 right, and the shrunk one shifts 11 right and loses 11 of
        // its width, so its right edge stays where it was. A picker already wide enough changes
        // nothing.
        const int extra = picker->sizeHint().width() - picker->width();
        if (extra <= 0) return;
        picker->resize(picker->width() + extra, picker->height());
        for (QWidget* w : moved) w->move(w->x() + extra, w->y());
        if (shrunk) shrunk->setGeometry(shrunk->x() + extra, shrunk->y(), shrunk->width() - extra, shrunk->height());
    };
    // Both period pickers share one x: the larger of their design x and the right edge of the
    // wider caption plus 105 twips. This keeps them aligned with each other and clear of both
    // captions.
    const int right = std::max(dtPeriodDates[0]->x(), std::max(Label2[6]->x() + Label2[6]->width(),
                                                                Label2[9]->x() + Label2[9]->width()) + Px(105));
    for (auto* picker : dtPeriodDates) {
        picker->move(right, picker->y());
        widen(picker, {}, nullptr);
    }
    widen(dtPaymentDate, {}, cboPmtType);
    // cboAdjType lies in window coordinates while dtAdjDate lies in Frame1's, but both are shifted
    // by the same amount, so their spacing holds.
    widen(dtAdjDate, {}, cboAdjType);
    widen(dtAllocDate, {cboAllocMill}, cboMillType[0]);
    widen(dtAllocAdjDate, {cboAllocAdjMill}, cboMillType[1]);
}

std::shared_ptr<IfrmPaymentEdit> fPaymentEdit::parent() const { return controllerAs<IfrmPaymentEdit>(); }

int fPaymentEdit::innerWidthTwips() const { return forms::PixelsToTwips(width()); }

template <class F> void fPaymentEdit::forward(const char* tag, F&& call) {
    // The controller is fetched for each event, so an event that arrives while there is no
    // controller does nothing.
    auto controller = parent();
    if (!controller) return;
    // With no tag, an exception passes to the caller, which here is Form_Load or Form_Resize with
    // its own handler. With a tag, it is reported as fatal under that tag and goes no further.
    if (!tag) {
        call(*controller);
        return;
    }
    try {
        call(*controller);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fPaymentEdit::wireEvents() {
    using C = IfrmPaymentEdit;
    const auto click = [this](QPushButton* b, const char* tag, void (C::*member)()) {
        // The tags are string literals and the member pointers are plain values, so capturing both
        // by value is enough for the connection's lifetime.
        connect(b, &QPushButton::clicked, this, [this, tag, member] { forward(tag, [member](C& c) { (c.*member)(); }); });
    };
    click(cmdInsertPayment, "[fPaymentEdit_cmdInsertPayment_Click]", &C::cmdInsertPayment_Click);
    click(cmdDeletePayment, "[fPaymentEdit_cmdDeletePayment_Click]", &C::cmdDeletePayment_Click);
    click(cmdAdjustInsert, "[fPaymentEdit_cmdAdjustInsert_Click]", &C::cmdAdjustInsert_Click);
    click(cmdAdjustDelete, "[fPaymentEdit_cmdAdjustDelete_Click]", &C::cmdAdjustDelete_Click);
    click(cmdAllocInsert, "[fPaymentEdit_cmdAllocInsert_Click]", &C::cmdAllocInsert_Click);
    click(cmdAllocDelete, "[fPaymentEdit_cmdAllocDelete_Click]", &C::cmdAllocDelete_Click);
    click(cmdAllocAdjInsert, "[fPaymentEdit_cmdAllocAdjInsert_Click]", &C::cmdAllocAdjInsert_Click);
    click(cmdAllocAdjDelete, "[fPaymentEdit_cmdAllocAdjDelete_Click]", &C::cmdAllocAdjDelete_Click);
    // The controller reports its own errors of these two; what escapes still ends the program
    // rather than an event loop.
    click(cmdEdit, "[fPaymentEdit_cmdEdit_Click]", &C::cmdEdit_Click);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        bool hide = false;
        // hide stays false when OKButton_Click refuses or throws, so the window stays up in both
        // cases.
        forward("[fPaymentEdit_OKButton_Click]", [&hide](C& c) { hide = c.OKButton_Click(); });
        if (hide) Hide();
    });
    for (int16_t i = 0; i < 2; ++i)
        connect(dtPeriodDates[i], &controls::DTPicker::Validate, this, [this, i](bool& cancel) {
            forward("[fPaymentEdit_dtPeriodDates_Validate]", [&](C& c) { c.dtPeriodDates_Validate(i, cancel); });
        });

    const auto rowCol = [](auto member) {
        // Converts the grid's long row and column arguments to the int32_t values the controller's
        // members take.
        return [member](long o, long oc, long n, long nc, C& c) {
            (c.*member)(static_cast<int32_t>(o), static_cast<int32_t>(oc), static_cast<int32_t>(n), static_cast<int32_t>(nc));
        };
    };
    const auto refreshed = [this](controls::Grid* g, const char* tag, void (C::*member)()) {
        connect(g, &controls::Grid::AfterDataRefresh, this,
                [this, tag, member] { forward(tag, [member](C& c) { (c.*member)(); }); });
    };
    const auto moved = [this, rowCol](controls::Grid* g, const char* tag, auto member) {
        auto call = rowCol(member);
        connect(g, &controls::Grid::AfterRowColChange, this, [this, tag, call](long o, long oc, long n, long nc) {
            forward(tag, [&](C& c) { call(o, oc, n, nc, c); });
        });
    };
    const auto starting = [this](controls::Grid* g, void (C::*member)(int32_t, int32_t, bool&)) {
        connect(g, &controls::Grid::StartEdit, this, [this, member](long row, long col, bool& cancel) {
            // Every grid's StartEdit shares this single tag; cancel is passed by reference so the
            // controller can refuse the edit.
            forward("[fPaymentEdit_StartEdit]", [&](C& c) {
                (c.*member)(static_cast<int32_t>(row), static_cast<int32_t>(col), cancel);
            });
        });
    };
    refreshed(grdPayments, "[fPaymentEdit_grdPayments_AfterDataRefresh]", &C::grdPayments_AfterDataRefresh);
    moved(grdPayments, "[fPaymentEdit_grdPayments_AfterRowColChange]", &C::grdPayments_AfterRowColChange);
    starting(grdPayments, &C::grdPayments_StartEdit);
    refreshed(grdPaymentAdj, "[fPaymentEdit_grdPaymentAdj_AfterDataRefresh]", &C::grdPaymentAdj_AfterDataRefresh);
    moved(grdPaymentAdj, "[fPaymentEdit_grdPaymentAdj_AfterRowColChange]", &C::grdPaymentAdj_AfterRowColChange);
    connect(grdPaymentAdj, &controls::Grid::AfterEdit, this, [this](long row, long col) {
        forward("[fPaymentEdit_grdPaymentAdj_AfterEdit]", [&](C& c) {
            c.grdPaymentAdj_AfterEdit(static_cast<int32_t>(row), static_cast<int32_t>(col));
        });
    });
    starting(grdPaymentAdj, &C::grdPaymentAdj_StartEdit);
    refreshed(grdMillAlloc, "[fPaymentEdit_grdMillAlloc_AfterDataRefresh]", &C::grdMillAlloc_AfterDataRefresh);
    moved(grdMillAlloc, "[fPaymentEdit_grdMillAlloc_AfterRowColChange]", &C::grdMillAlloc_AfterRowColChange);
    connect(grdMillAlloc, &controls::Grid::AfterEdit, this, [this](long row, long col) {
        forward("[fPaymentEdit_grdMillAlloc_AfterEdit]", [&](C& c) {
            // grdMillAlloc_AfterEdit is given 0 as a first argument, ahead of the row and column.
            c.grdMillAlloc_AfterEdit(0, static_cast<int32_t>(row), static_cast<int32_t>(col));
        });
    });
    starting(grdMillAlloc, &C::grdMillAlloc_StartEdit);
    refreshed(grdMillAllocAdj, "[fPaymentEdit_grdMillAllocAdj_AfterDataRefresh]", &C::grdMillAllocAdj_AfterDataRefresh);
    // grdMillAllocAdj forwards only its refresh and start-edit events; no row change or after-edit
    // is wired for it.
    starting(grdMillAllocAdj, &C::grdMillAllocAdj_StartEdit);
    // The detail lines take an edit of their type column only.
    connect(grdPaymentTrns, &controls::Grid::StartEdit, this, [](long, long col, bool& cancel) {
        // This is settled in the window without the controller: any column but 2 is refused,
        // silently.
        if (col != 2) cancel = true;
    });
}

void fPaymentEdit::Form_Load() {
    try {
        CenterOnScreen();
        LedgraForm::DisplayColors(*this);
        // The payments grid: whole rows selected, columns sized by the user.
        grdPayments->setSelectionMode(controls::gsmByRow);
        grdPayments->setAllowSelection(true);
        grdPayments->setExplorerBar(controls::gxNone);
        // An error from the controller's Form_Load passes through forward to the catch below and
        // is reported under "[fPaymentEdit.Form_Load]".
        forward(nullptr, [](IfrmPaymentEdit& c) { c.Form_Load(); });
        auto controller = parent();
        // cmdEdit is shown only under the controller whose className is
        // "cfrmAllowancePaymentEdit"; with no controller it stays hidden.
        cmdEdit->setVisible(controller && controller->className() == "cfrmAllowancePaymentEdit");
    } catch (...) { FrameWork::ReportFatalError("[fPaymentEdit.Form_Load]"); }
}

void fPaymentEdit::Form_Resize() {
    // layOut runs first, so the controller's column fitting works on grid widths that are already
    // set; the controller's errors are swallowed here.
    layOut();
    try {
        forward(nullptr, [](IfrmPaymentEdit& c) { c.Form_Resize(); });
    } catch (...) {
    }
}

void fPaymentEdit::layOut() {
    const int W = width();
    const auto right = [](QWidget* w) { return w->x() + w->width(); };
    // A zero gap_ means the margins have not been measured yet. If grdPayments ends at x 500 and
    // grdMillAlloc starts at 515, gap_ becomes 15.
    if (gap_ == 0) {
        // The first resize, as the window is first shown, notes the margins and moves nothing.
        gap_ = grdMillAlloc->x() - right(grdPayments);
        gridMargin_ = W - right(grdMillAlloc);
        frameGap_ = Frame2->x() - right(Frame1);
        frameMargin_ = W - right(Frame2);
        noteMargin_ = Frame1->width() - txtNote->width();
        adjNoteMargin_ = Frame1->width() - txtAdjNote->width();
        buttonMargin_ = Frame1->width() - cmdInsertPayment->x();
        return;
    }
    // Each step on its own: one that would give a width below zero is skipped.
    const auto setLeft = [](QWidget* w, int x) { w->move(x, w->y()); };
    const auto setWidth = [](QWidget* w, int width) {
        if (width >= 0) w->resize(width, w->height());
    };
    auto controller = parent();
    // Except under the allowance controller, each right-hand grid and its caption move so the
    // grid's right edge stays gridMargin_ from the window's. With a window of 1100, a grid 500
    // wide and a margin of 10, the grid moves to x 590.
    if (!controller || controller->className() != "cfrmAllowancePaymentEdit") {
        const std::pair<controls::Grid*, QLabel*> grids[] = {
            {grdMillAlloc, Label3[2]}, {grdMillAllocAdj, Label3[3]}, {grdPaymentAdj, Label3[1]}};
        for (auto [g, caption] : grids) {
            setLeft(g, W - g->width() - gridMargin_);
            setLeft(caption, g->x());
        }
    }
    // With grdMillAlloc at 590, grdPayments at 8 and gap_ 15, both left grids become 567 wide; a
    // negative result leaves both as they are.
    const int paymentsWidth = grdMillAlloc->x() - grdPayments->x() - gap_;
    if (paymentsWidth >= 0) {
        setWidth(grdPayments, paymentsWidth);
        setWidth(grdPaymentTrns, paymentsWidth);
    }
    // Frame2 keeps its right margin and Frame1 stretches up to frameGap_ before it. The note boxes
    // keep their design distance to Frame1's right edge, and the four buttons stay buttonMargin_
    // from that edge.
    setLeft(Frame2, W - Frame2->width() - frameMargin_);
    setWidth(Frame1, Frame2->x() - Frame1->x() - frameGap_);
    setWidth(txtNote, Frame1->width() - noteMargin_);
    setWidth(txtAdjNote, Frame1->width() - adjNoteMargin_);
    if (Frame1->width() - buttonMargin_ >= 0)
        for (QWidget* b : {cmdDeletePayment, cmdInsertPayment, cmdAdjustDelete, cmdAdjustInsert})
            setLeft(b, Frame1->width() - buttonMargin_);
}

// The window has no close box: it leaves through OK, which hides it only when the payment and
// its allocations agree. A window manager may still offer a close (its button, Alt+F4); that is
// refused, or a payment whose allocations do not match it would be left behind. Closes by the
// program (its code, shut-down) go through; the controller is not told, unloading drops it.
void fPaymentEdit::Form_QueryUnload(bool& cancel, int unloadMode) {
    if (unloadMode == forms::vbFormControlMenu) cancel = true;
}
void fPaymentEdit::Form_Unload(bool&) {}
