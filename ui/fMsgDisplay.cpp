/*
 * Builds the Messages window at fixed twip positions, records its design geometry on load, and on
 * each resize shifts the buttons and stretches the list and fields by the change in size. It is
 * filled in one of two ways: AddMessage appends lines to the list, and PopulateForm shows one or
 * two labelled fields over the list instead. OK and Cancel only set formCancel_ and hide the
 * window, so the caller still owns it and reads the result before unloading. AskNewTimePeriod runs
 * that whole sequence for a one-field prompt.
 */
#include "ui/fMsgDisplay.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Look.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

fMsgDisplay::fMsgDisplay() {
    setObjectName("fMsgDisplay");
    setCaption("Messages");
    setControlBox(false);
    setClientSizeTwips(8250, 3330);
    move(ui_detail::Px(2775), ui_detail::Px(3765));

    lstMsgs = new controls::ListBox(this);
    lstMsgs->setObjectName("lstMsgs");
    lstMsgs->setMultiSelect(controls::ListBox::MultiSelectSimple);
    PlaceTwips(lstMsgs, 60, 60, 6735, 3180);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setAutoDefault(false);
    PlaceTwips(OKButton, 6960, 120, 1215, 375);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    PlaceTwips(CancelButton, 6960, 600, 1215, 375);
    // Both label and field pairs start hidden, and the fields disabled, so a message-list use
    // never shows them. Labels step 660 twips and fields 720, so pair 1 has its label at 720 and
    // its field at 1080.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel("Label1", this);
        label->setObjectName(QString("Label1_%1").arg(i));
        PlaceTwips(label, 60, 60 + 660 * i, 6735, 255);
        label->hide();
        Label1.push_back(label);
        auto* text = new controls::TextBox(this);
        text->setObjectName(QString("Text1_%1").arg(i));
        PlaceTwips(text, 60, 360 + 720 * i, 6735, 285);
        text->hide();
        text->setEnabled(false);
        Text1.push_back(text);
    }
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fMsgDisplay::Form_Load() {
    // Each load starts as not cancelled, so FormCancel is false until Cancel is pressed.
    formCancel_ = false;
    lstMsgs->Clear();
    LedgraForm::DisplayColors(*this);
    // Form_Resize offsets from this geometry. Until the first load design_ is an invalid size, and
    // Form_Resize returns at once.
    design_ = size();
    listTop_ = lstMsgs->y();
    listHeight_ = lstMsgs->height();
    // One width serves the list, the labels and the fields, since all three were placed 6735 twips
    // wide.
    fieldWidth_ = Text1[0]->width();
    okLeft_ = OKButton->x();
    cancelBelowOK_ = CancelButton->y() - OKButton->y();
}

void fMsgDisplay::Form_Resize() {
    if (!design_.isValid()) return;
    // dx and dy are the growth against the design size. A window 100 px wider gives dx 100, so OK
    // moves 100 px right and the list grows 100 px.
    const int dx = width() - design_.width();
    const int dy = height() - design_.height();
    // Each step on its own: a size that cannot be (too small a window) leaves that control as it was.
    if (okLeft_ + dx >= 0) OKButton->move(okLeft_ + dx, listTop_);
    // Cancel keeps its design gap below OK (600 − 120 = 480 twips). It moves even when OK was left
    // in place.
    CancelButton->move(OKButton->x(), OKButton->y() + cancelBelowOK_);
    if (fieldWidth_ + dx >= 0 && listHeight_ + dy >= 0) lstMsgs->resize(fieldWidth_ + dx, listHeight_ + dy);
    if (fieldWidth_ + dx >= 0) {
        for (QLabel* label : Label1) label->resize(fieldWidth_ + dx, label->height());
        for (controls::TextBox* text : Text1) text->resize(fieldWidth_ + dx, text->height());
    }
}

void fMsgDisplay::setDisplayCancel(bool show) { CancelButton->setVisible(show); }
void fMsgDisplay::setDisplayOK(bool show) { OKButton->setVisible(show); }

void fMsgDisplay::AddMessage(const std::string& text) {
    try {
        // Both CR and LF are removed without a space, so "a\r\nb" is listed as "ab".
        const std::string line = basic::Replace(basic::Replace(text, "\r", ""), "\n", "");
        // Wide enough to scroll to the end of the widest line, past the vertical scroll bar.
        const int width = forms::TextWidth(lstMsgs->font(), line) + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        lstMsgs->WidenHorizontalExtent(width);
        lstMsgs->AddItem(line);
    } catch (...) { basic::Reraise("[fMsgDisplay.AddMessage]"); }
}

void fMsgDisplay::PopulateForm(int16_t mode, const std::string& caption, const std::string& text1,
                               const std::string& text2, const std::string& label1, const std::string& label2) {
    // Any other mode returns before anything changes, the caption included.
    if (mode != 1 && mode != 2) return;
    setCaption(caption);
    // The fields sit at the list's left edge and width, so the list is hidden and disabled to
    // leave them the only controls shown.
    lstMsgs->hide();
    lstMsgs->setEnabled(false);
    Text1[0]->setText(text1);
    Label1[0]->setText(QString::fromStdString(label1));
    // Mode 1 leaves the second pair hidden, with its text and label untouched.
    const size_t shown = mode == 1 ? 1 : 2;
    if (mode == 2) {
        Text1[1]->setText(text2);
        Label1[1]->setText(QString::fromStdString(label2));
    }
    for (size_t i = 0; i < shown; ++i) {
        Text1[i]->show();
        Text1[i]->setEnabled(true);
        Label1[i]->show();
    }
}

void fMsgDisplay::OKButton_Click() {
    // Hide rather than Unload, so the caller can still read Text1 and FormCancel after ShowModal
    // returns.
    formCancel_ = false;
    Hide();
}

void fMsgDisplay::CancelButton_Click() {
    formCancel_ = true;
    Hide();
}

std::optional<std::string> AskNewTimePeriod(int maxLength) {
    // The QPointer becomes null if the window is destroyed during the modal loop; the check after
    // ShowModal relies on this.
    QPointer<fMsgDisplay> dialog = new fMsgDisplay();
    dialog->Load();
    dialog->PopulateForm(1, "Input New Time Period", "", "", "", "");
    // A maxLength of 0 or less leaves the field without a limit.
    if (maxLength > 0) dialog->Text1[0]->setMaxLength(maxLength);
    const int digits = QFontMetrics(dialog->Text1[0]->font()).horizontalAdvance("9999");
    // Width is two button widths plus two widths of "9999" in the field's font, and height is four
    // button heights. With an 81 px button and 28 px digits, that is 218 × 324 px.
    dialog->resize(2 * dialog->OKButton->width() + 2 * digits, 4 * dialog->OKButton->height());
    dialog->ShowModal();
    // A window destroyed while shown gives the same result as Cancel.
    if (!dialog) return std::nullopt;
    // The text and the cancel flag are read before Unload, which ends the window.
    const std::string period = dialog->Text1[0]->Text();
    const bool cancelled = dialog->FormCancel();
    dialog->Unload();
    if (cancelled) return std::nullopt;
    return period;
}
