/*
 * Builds the shared invoicing and receipts window at fixed twip positions with its invoicing
 * captions, and connects its controls to the IfrmSturdonReceipts controller. Events go through
 * forward, which looks up the controller when the event fires and drops the event when there is
 * none. It reports any exception under a tag naming the controller's class and the handler. The
 * one rule the window keeps itself is the notes' length limit, set through setNoteMaxLength.
 */
#include "areas/sturdon/fSturdonReceipts.h"

#include <QLabel>
#include <QPushButton>
#include <QTextCursor>

#include "areas/sturdon/IfrmSturdonReceipts.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "areas/sturdon/SturdonWindowHelpers.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

using sturdon_ui::Align;
using sturdon_ui::label;
using sturdon_ui::placed;

fSturdonReceipts::fSturdonReceipts() {
    setObjectName("fSturdonReceipts");
    setCaption("Sturdon");
    setMinMaxButtons(false);
    setFixedClientSizeTwips(8160, 5700);
    for (const char* key : {"Closed", "Open"}) imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));

    Label1[0] = label(this, "Builder", Align::Centre, 120, 0, 2775);
    tvCustomers = placed<controls::TreeView>(this, "tvCustomers", 120, 240, 2715, 2055);
    tvCustomers->setImageList(&imlToolbarIcons);
    Label1[1] = label(this, "Invoices", Align::Centre, 120, 2400, 2775);
    lstLists[0] = placed<controls::ListBox>(this, "lstLists(0)", 120, 2760, 2655, 1035);
    Label1[2] = label(this, "Plans", Align::Centre, 120, 3840, 2775);
    lstLists[1] = placed<controls::ListBox>(this, "lstLists(1)", 120, 4200, 2655, 840);
    Label1[3] = label(this, "Invoice Date:", Align::Right, 3720, 240, 1695);
    dtDate = placed<controls::DTPicker>(this, "dtDate", 5520, 240, 1560, 315);
    Label1[4] = label(this, "Actual Savings by Plan:", Align::Right, 3720, 720, 1695);
    Text1[0] = placed<controls::TextBox>(this, "Text1(0)", 5520, 720, 975, 315);
    Label1[7] = label(this, "@", Align::Centre, 6600, 720, 255);
    Text1[1] = placed<controls::TextBox>(this, "Text1(1)", 6960, 720, 615, 315);
    // Text1[1], Text1[7] and Text1[3] to Text1[5] start locked.
    Text1[1]->setLocked(true);
    Text1[1]->setToolTip("Note: .05 is 5%");
    Label1[5] = label(this, "Number of Units Built:", Align::Right, 3720, 1200, 1695);
    Text1[2] = placed<controls::TextBox>(this, "Text1(2)", 5520, 1200, 975, 315);
    Label1[11] = label(this, "x", Align::Centre, 6600, 1200, 255);
    Text1[7] = placed<controls::TextBox>(this, "Text1(7)", 6960, 1200, 1095, 315);
    Text1[7]->setLocked(true);
    Label1[8] = label(this, "Total:", Align::Right, 3720, 1560, 1695);
    Text1[3] = placed<controls::TextBox>(this, "Text1(3)", 5520, 1560, 2055, 315);
    Label1[9] = label(this, "Applied to other plans:", Align::Right, 3720, 1920, 1695);
    Text1[4] = placed<controls::TextBox>(this, "Text1(4)", 5520, 1920, 2055, 315);
    Label1[10] = label(this, "Balance due all plans:", Align::Right, 3720, 2280, 1695);
    Text1[5] = placed<controls::TextBox>(this, "Text1(5)", 5520, 2280, 2055, 315);
    for (int i : {3, 4, 5}) Text1[i]->setLocked(true);
    Label1[6] = label(this, "Notes:", Align::Left, 3960, 2760, 1695);
    // The notes keep the design name Text1(6) but live in NoteBox, so Text1[6] is never set.
    NoteBox = placed<controls::MultiLineTextBox>(this, "Text1(6)", 3840, 3120, 4215, 1995);

    // Indexed so that OK is 0 and Delete is 4, as CommandButton_Click receives them.
    const struct { int index; const char* caption; int left; } buttons[] = {
        {4, "Delete", 120}, {3, "Save", 2880}, {2, "New Invoice", 4200}, {1, "Cancel", 5520}, {0, "OK", 6840}};
    for (const auto& b : buttons)
        cmdButton[b.index] = ui_detail::ButtonAt(this, b.caption, ("cmdButton(" + std::to_string(b.index) + ")").c_str(),
                                                 b.left, 5280, 1215);
    wireEvents();
}

std::shared_ptr<IfrmSturdonReceipts> fSturdonReceipts::parent() const { return controllerAs<IfrmSturdonReceipts>(); }

// The tag names the attached controller's class, so one window reports as whichever controller
// drives it. With cfrmSturdonReceipts attached, tag("ListBox_Click") gives
// "[cfrmSturdonReceipts.ListBox_Click]"; with none, it falls back to "fSturdonReceipts".
std::string fSturdonReceipts::tag(const char* member) const {
    auto c = controller();
    return "[" + (c ? c->className() : std::string("fSturdonReceipts")) + "." + member + "]";
}

// The controller is looked up when the event fires, and with none the event is dropped. Any
// exception is reported under `tag` instead of unwinding into Qt.
template <class F> void fSturdonReceipts::forward(const std::string& tag, F&& call) {
    auto controller = parent();
    if (!controller) return;
    try {
        call(*controller);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fSturdonReceipts::wireEvents() {
    using C = IfrmSturdonReceipts;
    // tag is built when the click arrives, so it names the controller attached at that moment.
    for (int16_t i = 0; i < 5; ++i)
        connect(cmdButton[i], &QPushButton::clicked, this,
                [this, i] { forward(tag("CommandButton_Click"), [i](C& c) { c.CommandButton_Click(i); }); });
    // The list's index goes with the click: 0 for the invoices list, 1 for the second list.
    for (int16_t i = 0; i < 2; ++i)
        connect(lstLists[i], &controls::ListBox::Click, this,
                [this, i] { forward(tag("ListBox_Click"), [i](C& c) { c.ListBox_Click(i); }); });
    connect(tvCustomers, &controls::TreeView::NodeClick, this, [this](controls::Node* node) {
        const std::string key = node ? node->Key() : "";
        forward(tag("TreeView_NodeClick"), [&key](C& c) { c.TreeView_NodeClick(key); });
    });
    for (int16_t i = 0; i < 8; ++i) {
        // Text1[6] is never set, since NoteBox takes its place, so connecting it would pass a null
        // sender.
        if (i == 6) continue;
        connect(Text1[i], &controls::TextBox::Validate, this, [this, i](bool& cancel) {
            forward(tag("TextBox_Validate"), [i, &cancel](C& c) { c.TextBox_Validate(i, cancel); });
        });
    }
    // Over-long notes are cut to their first noteMax_ characters with the cursor at the end; the
    // default limit of zero leaves them unbounded.
    connect(NoteBox, &controls::MultiLineTextBox::Change, this, [this] {
        if (noteMax_ > 0 && NoteBox->toPlainText().size() > noteMax_) {
            NoteBox->setPlainText(NoteBox->toPlainText().left(noteMax_));
            NoteBox->moveCursor(QTextCursor::End);
        }
    });
}

void fSturdonReceipts::Form_Load() {
    try {
        // The window is centred before the controller loads, and colours are applied only after
        // the controller's loading.
        CenterOnScreen();
        if (auto c = parent()) c->Form_Load();
        DisplayColors();
    } catch (...) { FrameWork::ReportFatalError("[fSturdonReciepts.Form_Load]"); }
}

void fSturdonReceipts::Form_QueryUnload(bool& cancel, int unloadMode) {
    // With no controller attached, `cancel` is left as it came.
    if (auto c = parent()) c->Form_QueryUnload(cancel, unloadMode);
}

// Nothing to release: every control was created with this window as its parent.
void fSturdonReceipts::Form_Unload(bool&) {}
