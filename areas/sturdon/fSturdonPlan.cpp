/*
 * Builds the plan set-up window's controls at fixed twip positions, widens the window if its
 * right-aligned captions came out wider than designed, and connects every control to its
 * controller. Each event goes through forward, which fetches the IfrmSturdonPlan controller when
 * the event fires. With no controller attached, forward does nothing. It turns any exception into
 * a fatal-error report tagged with the handler's name. The note boxes' length limit is the one
 * rule kept in the window itself, and the controller sets it through setNoteMaxLength.
 */
#include "areas/sturdon/fSturdonPlan.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>

#include "areas/sturdon/IfrmSturdonPlan.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "areas/sturdon/SturdonWindowHelpers.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

using sturdon_ui::Align;
using sturdon_ui::label;
using sturdon_ui::placed;

// Order matters here: every control must exist before wireEvents connects it, and the widening
// must run after everything right of the tree is placed, since it moves what lies right of the
// leftmost caption.
fSturdonPlan::fSturdonPlan() {
    setObjectName("fSturdonPlan");
    setCaption("Sturdon");
    setMinMaxButtons(false);
    setFixedClientSizeTwips(8370, 7065);

    // The tree draws its node icons from this list, so both keys are added before the tree is
    // handed the list below.
    for (const char* key : {"Closed", "Open"}) imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));
    tbar = new controls::Toolbar(this);
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PlaceTwips(tbar, 0, 0, 8370, 390);
    // The design's twelve buttons by position; only the seventh and eighth are ever shown.
    tbar->AddButton("New", "New");
    tbar->AddButton("Save", "Save");
    tbar->AddSeparator();
    tbar->AddButton("Delete", "Delete");
    tbar->AddSeparator();
    tbar->AddButton("BaseAmt", "Base Amounts");
    tbar->AddButton("Sales", "Create Invoices");
    tbar->AddButton("Payment", "Record Payments");
    tbar->AddSeparator();
    tbar->AddButton("Kestrin", "Kestrin");
    tbar->AddSeparator();
    tbar->AddButton("EditAddress", "Edit Address");

    // Label1 indices follow the design's numbering, not screen order, so Label1[4] sits above
    // Label1[3].
    Label1[0] = label(this, "Builder", Align::Centre, 120, 480, 2775);
    tvCustomers = placed<controls::TreeView>(this, "tvCustomers", 120, 720, 2715, 2055);
    tvCustomers->setImageList(&imlToolbarIcons);
    Label1[1] = label(this, "Existing Plans", Align::Centre, 120, 2880, 2775);
    lstLists = placed<controls::ListBox>(this, "lstLists", 120, 3240, 2655, 1815);

    Label1[2] = label(this, "Plan Name:", Align::Right, 2880, 600, 1695);
    Text1[0] = placed<controls::TextBox>(this, "Text1(0)", 4680, 600, 3615, 315);
    Label1[4] = label(this, "Agreement Date:", Align::Right, 2880, 960, 1695);
    dtStart = placed<controls::DTPicker>(this, "dtStart", 4680, 960, 1560, 315);
    Label1[3] = label(this, "Expected Savings:", Align::Right, 2880, 1320, 1695);
    Text1[1] = placed<controls::TextBox>(this, "Text1(1)", 4680, 1320, 1215, 315);
    Check1 = new QCheckBox("Apply to other plans:", this);
    Check1->setObjectName("Check1");
    Check1->setLayoutDirection(Qt::RightToLeft);   // the caption stands left of the box
    // The box's right edge is pinned at 8295 twips and its width is the larger of 1815 twips and
    // what its caption needs, so a longer caption extends it leftwards rather than past the right
    // margin.
    Check1->setGeometry(Px(8295) - std::max(Px(1815), Check1->sizeHint().width()), Px(1320),
                        std::max(Px(1815), Check1->sizeHint().width()), Px(255));
    Label1[16] = label(this, "Reimbursement Type:", Align::Right, 2880, 1680, 1695);
    ZEVCboBox1[1] = placed<controls::ZEVComboBox>(this, "ZEVCboBox1(1)", 4680, 1680, 2295, 315);
    Label1[14] = label(this, "Reimbursement %:", Align::Right, 2880, 2040, 1695);
    Text1[2] = placed<controls::TextBox>(this, "Text1(2)", 4680, 2040, 1215, 315);

    Label1[8] = label(this, "Qty.", Align::Centre, 5400, 2520, 495);
    Label1[9] = label(this, "$ per Unit", Align::Centre, 6000, 2520, 975);
    Label1[10] = label(this, "Extended Cost", Align::Centre, 7080, 2520, 1215);
    // Each row takes three consecutive Text1 boxes starting at `first`: quantity, price per unit
    // and extended cost. Base uses Text1[3] to [5], Elevations [6] to [8] and Options [9] to [11];
    // these are the indices the controller receives in TextBox_Validate.
    const struct { int label; const char* caption; int top; int first; } rows[] = {
        {5, "Base:", 2880, 3}, {7, "Elevations/Base Unit:", 3240, 6}, {6, "Options/Base Unit:", 3600, 9}};
    for (const auto& row : rows) {
        Label1[row.label] = label(this, row.caption, Align::Right, 3600, row.top, 1695);
        const int lefts[] = {5400, 6000, 7080}, widths[] = {495, 975, 1215};
        for (int i = 0; i < 3; ++i)
            Text1[row.first + i] = placed<controls::TextBox>(this, "Text1(" + std::to_string(row.first + i) + ")",
                                                             lefts[i], row.top, widths[i], 315);
        Text1[row.first + 2]->setLocked(true);   // the extended cost is computed
    }
    Label1[15] = label(this, "Status:", Align::Right, 5040, 4005, 855);
    ZEVCboBox1[0] = placed<controls::ZEVComboBox>(this, "ZEVCboBox1(0)", 6000, 3960, 2295, 315);
    Label1[11] = label(this, "Additional Charges:", Align::Left, 3000, 4080, 1455);
    grdLines = placed<controls::Grid>(this, "grdLines", 2880, 4440, 5415, 1035);
    grdLines->setToolTip("Note: .05 is 5%");
    grdLines->setFixedRows(1);
    grdLines->setFixedCols(0);
    grdLines->setExtendLastCol(true);
    Label1[12] = label(this, "Internal Notes:", Align::Centre, 240, 5520, 1215);
    NoteBox[0] = placed<controls::MultiLineTextBox>(this, "Text1(12)", 120, 5760, 3975, 675);
    Label1[13] = label(this, "External Notes:", Align::Centre, 4320, 5520, 1215);
    NoteBox[1] = placed<controls::MultiLineTextBox>(this, "Text1(13)", 4320, 5760, 3975, 675);

    // Listed left to right on screen, but indexed so that OK is 0 and Delete Plan is 5; the index
    // is what CommandButton_Click receives.
    const struct { int index; const char* caption; int left; } buttons[] = {
        {5, "Delete Plan", 120}, {4, "Save", 1800}, {3, "New Plan", 3120}, {2, "Add Charge", 4440},
        {1, "Cancel", 5760}, {0, "OK", 7080}};
    for (const auto& b : buttons)
        cmdButton[b.index] = ui_detail::ButtonAt(this, b.caption, ("cmdButton(" + std::to_string(b.index) + ")").c_str(),
                                                 b.left, 6600, 1215);

    // A right-aligned caption grows to its left; where the widest of the fields' captions would
    // reach into the tree, everything right of the tree moves right instead, keeping the
    // design's gap of 45 twips, and the window grows by as much.
    int leftmost = Label1[2]->x();
    for (int i : {2, 3, 4, 14, 16}) leftmost = std::min(leftmost, Label1[i]->x());
    // In design twips the tree ends at 120 + 2715 = 2835, and adding the 45 gap gives 2880, the
    // captions' own left edge. So extra is zero, up to pixel rounding, unless a caption grew past
    // its design width; a caption pushed about 100 twips left gives an extra of about 100 twips in
    // pixels.
    const int extra = tvCustomers->x() + tvCustomers->width() + Px(45) - leftmost;
    ui_detail::WidenFrom(this, leftmost, extra);
    // The toolbar was placed at the design width, so it is stretched to the window's width after
    // the widening.
    tbar->resize(width(), tbar->height());

    // The grid's right-click menu; its only item reaches the controller as "mnuEditDelete".
    mnuEdit = new QMenu("Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuEditDelete = mnuEdit->addAction("Delete");
    mnuEditDelete->setObjectName("mnuEditDelete");
    wireEvents();
}

// Box 0 is the internal notes and box 1 the external. The value is only stored; it is checked on
// each later Change of that box, so text already longer than a new limit stays until the box next
// changes.
void fSturdonPlan::setNoteMaxLength(int box, int length) { noteMax_[box] = length; }

// Null when no controller of that interface is attached; each caller here checks for that.
std::shared_ptr<IfrmSturdonPlan> fSturdonPlan::parent() const { return controllerAs<IfrmSturdonPlan>(); }

// The controller is looked up per event rather than held, so events arriving while none is
// attached are dropped. Any exception from the call is caught and reported under `tag`, so it
// never unwinds into Qt's event dispatch.
template <class F> void fSturdonPlan::forward(const char* tag, F&& call) {
    auto controller = parent();
    if (!controller) return;
    try {
        call(*controller);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fSturdonPlan::wireEvents() {
    using C = IfrmSturdonPlan;
    // Each button's index is captured by value, so the controller learns which of the six was
    // clicked.
    for (int16_t i = 0; i < 6; ++i)
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] {
            forward("[fSturdonPlanSetup_CancelButton_Click]", [i](C& c) { c.CommandButton_Click(i); });
        });
    connect(lstLists, &controls::ListBox::Click, this, [this] {
        forward("[cfrmSturdonPlanSetup.TreeView_NodeClick]", [](C& c) { c.ListBox_Click(); });
    });
    connect(tvCustomers, &controls::TreeView::NodeClick, this, [this](controls::Node* node) {
        // A null node is sent on as an empty key.
        const std::string key = node ? node->Key() : "";
        forward("[cfrmSturdonPlanSetup.TreeView_NodeClick]", [&key](C& c) { c.TreeView_NodeClick(key); });
    });
    // Only the twelve single-line boxes are connected; `cancel` goes by reference so the
    // controller can set it to refuse the value.
    for (int16_t i = 0; i < 12; ++i)
        connect(Text1[i], &controls::TextBox::Validate, this, [this, i](bool& cancel) {
            forward("[cfrmSturdonPlanSetup.TextBox_Validate]", [i, &cancel](C& c) { c.TextBox_Validate(i, cancel); });
        });
    for (int16_t i = 0; i < 2; ++i)
        connect(ZEVCboBox1[i], &controls::ZEVComboBox::Validate, this, [this, i](bool& cancel) {
            forward("[cfrmSturdonPlanSetup.ComboBox_Validate]", [i, &cancel](C& c) { c.ComboBox_Validate(i, cancel); });
        });
    // The limit is kept here without the controller. Text past `max` characters is cut to its
    // first `max`, and the cursor is moved to the end. If the cut raises Change again, the text is
    // exactly `max` long and is left alone. With a limit of 10, pasting 15 characters keeps the
    // first 10.
    for (int box = 0; box < 2; ++box)
        connect(NoteBox[box], &controls::MultiLineTextBox::Change, this, [this, box] {
            auto* note = NoteBox[box];
            const int max = noteMax_[box];
            if (max > 0 && note->toPlainText().size() > max) {
                note->setPlainText(note->toPlainText().left(max));
                note->moveCursor(QTextCursor::End);
            }
        });
    connect(grdLines, &controls::Grid::CellChanged, this, [this](long row, long col) {
        // The grid's long row and column are narrowed to the controller's 32-bit indices.
        forward("[fSturdonPlan_grdLines_CellChanged]",
                [row, col](C& c) { c.VSGrid_CellChanged(static_cast<int32_t>(row), static_cast<int32_t>(col)); });
    });
    connect(grdLines, &controls::Grid::MouseDown, this, [this](int button, int, double, double) {
        try {
            // Only button 2 opens the Edit menu, and the window shows it without asking the
            // controller, which hears only of the Delete item.
            if (button == 2) PopupMenu(mnuEdit);
        } catch (...) { FrameWork::ReportFatalError("[fSturdonPlan_grdLines_MouseDown]"); }
    });
    connect(mnuEditDelete, &QAction::triggered, this, [this] {
        forward("[fSturdonPlanSetup_MenuEditDelete_Click]", [](C& c) { c.Menu_Click("mnuEditDelete"); });
    });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) {
        // The toolbar reports a key, but the controller expects a position, found by scanning
        // buttons 1 to ButtonCount. A key that matches none sends 0; if two buttons shared a key,
        // the later one would win.
        int16_t position = 0;
        for (int16_t i = 1; i <= tbar->ButtonCount(); ++i)
            if (controls::Toolbar::KeyOf(tbar->button(i)) == key) position = i;
        forward("[fSturdonPlanSetup_ToolBarButton_Click]", [position](C& c) { c.ToolBarButton_Click(position); });
    });
}

void fSturdonPlan::Form_Load() {
    try {
        // The window is centred first, then the controller fills it, and DisplayColors runs only
        // after the controller's loading.
        CenterOnScreen();
        if (auto c = parent()) c->Form_Load();
        DisplayColors();
    } catch (...) { FrameWork::ReportFatalError("[fSturdonPlanSetup.Form_Load]"); }
}

// With no controller attached, `cancel` is left as it came and the window closes.
void fSturdonPlan::Form_QueryUnload(bool& cancel, int unloadMode) {
    // The controller's own save on closing reports its failure; nothing escapes to here.
    if (auto c = parent()) c->Form_QueryUnload(cancel, unloadMode);
}

// Nothing to release: every control was created with this window as its parent.
void fSturdonPlan::Form_Unload(bool&) {}
