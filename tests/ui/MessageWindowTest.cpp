// The message list (and its input-dialog modes) and the Yes / No / No To All box.
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "UiTest.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Look.h"
#include "support/Raised.h"
#include "support/Screenshot.h"
#include "ui/LedgraForm.h"
#include "ui/clsMsgBoxExt.h"
#include "ui/fMsgDisplay.h"
#include "ui/fMsgboxYesNoAll.h"

class MessageWindowTest : public testsupport::WindowTest {};

// AddMessage drops the CR LF pair rather than splitting on it, so one message always makes one
// row, and the horizontal extent is expected to follow the widest row plus the vertical scroll
// bar's width.
TEST_F(MessageWindowTest, LinesAreJoinedAndTheListScrollsAsFarAsTheWidestOne) {
    auto* w = new fMsgDisplay();
    w->Load();
    w->AddMessage("Row 12:\r\nno such store");
    EXPECT_EQ(w->lstMsgs->List(0), "Row 12:no such store");
    // The style's scroll bar extent is added to the text width because the list is expected to
    // leave room for its vertical bar when computing how far it scrolls sideways.
    const int scrollBar = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const std::string longLine = "Row 40: the retailer Acme Lumber of Boston has no distributor for the product Plomax-Lam";
    w->AddMessage(longLine);
    // Added after the long line so the check proves the extent keeps the widest row's width
    // instead of following the latest, shorter one.
    w->AddMessage("short");
    const int widest = forms::TextWidth(w->lstMsgs->font(), longLine) + scrollBar;
    EXPECT_EQ(w->lstMsgs->HorizontalExtent(), widest);
    EXPECT_EQ(w->lstMsgs->ListCount(), 3);
    EXPECT_EQ(w->lstMsgs->MultiSelect(), controls::ListBox::MultiSelectSimple);
}

// The second argument of DisplayErrors limits how many messages are listed: with three messages
// and 2, only "first" and "second" appear, and 4 raises an error.
TEST_F(MessageWindowTest, DisplayErrorsShowsTheMessagesAndOkOrCancelClosesIt) {
    const std::vector<std::string> messages = {"first", "second", "third"};
    std::vector<std::string> shown;
    // Rows are copied inside the modal callback because the window is unloaded once DisplayErrors
    // returns, so nothing can be read from it afterwards.
    whenModal([&](QWidget* modal) {
        auto* w = qobject_cast<fMsgDisplay*>(modal);
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < w->lstMsgs->ListCount(); ++i) shown.push_back(w->lstMsgs->List(i));
        EXPECT_TRUE(w->OKButton->isVisible());
        EXPECT_TRUE(w->CancelButton->isVisible());
        EXPECT_EQ(w->caption(), "Messages");
        w->CancelButton->click();
    });
    LedgraForm::DisplayErrors(messages, 2, false);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    // Pending events are processed before the lookup so the unload has finished when Find is asked
    // for the window.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fMsgDisplay>(), nullptr);   // unloaded after

    // No message at all still shows the window, which OK closes.
    bool opened = false;
    whenModal([&](QWidget* modal) {
        auto* w = qobject_cast<fMsgDisplay*>(modal);
        opened = w && w->lstMsgs->ListCount() == 0;
        w->OKButton->click();
    });
    LedgraForm::DisplayErrors({}, 0, true);
    EXPECT_TRUE(opened);
    // Asking for four entries when only three exist raises, and the error's source names both
    // DisplayErrors and the form.
    EXPECT_EQ(testsupport::caught([&] { LedgraForm::DisplayErrors(messages, 4, false); }).source(),
              "[LedgraForm_DisplayErrors]LedgraForm");
}

// ShowModal returns after either button is clicked; FormCancel then reports which one it was, and
// the window is hidden but stays loaded until Unload.
TEST_F(MessageWindowTest, OkAndCancelTellFormCancel) {
    for (bool cancel : {false, true}) {
        auto* w = new fMsgDisplay();
        w->Load();
        // The loop variable picks the button, so one body covers both OK (FormCancel false) and
        // Cancel (FormCancel true).
        whenModal([&](QWidget*) { (cancel ? w->CancelButton : w->OKButton)->click(); });
        w->ShowModal();
        EXPECT_EQ(w->FormCancel(), cancel);
        EXPECT_FALSE(w->isVisible());
        w->Unload();
    }
}

TEST_F(MessageWindowTest, ResizingMovesTheButtonsAndStretchesTheList) {
    auto* w = new fMsgDisplay();
    w->Load();
    w->show();
    const QRect list = w->lstMsgs->geometry();
    const QRect ok = w->OKButton->geometry();
    // Offsets are written in twips and converted once, so a growth of 1000 twips wide and 500 tall
    // becomes px1000 and px1000 / 2 in the expectations below.
    const int px1000 = forms::TwipsToPixels(1000);
    w->resize(w->width() + px1000, w->height() + px1000 / 2);
    testsupport::ProcessEvents();
    EXPECT_EQ(w->OKButton->x(), ok.x() + px1000);
    EXPECT_EQ(w->OKButton->y(), list.y());   // level with the top of the list
    EXPECT_EQ(w->CancelButton->x(), w->OKButton->x());
    // Cancel is expected 480 twips below OK at the same x, so both buttons move together when the
    // window widens.
    EXPECT_EQ(w->CancelButton->y() - w->OKButton->y(), forms::TwipsToPixels(480));
    EXPECT_EQ(w->lstMsgs->width(), list.width() + px1000);
    EXPECT_EQ(w->lstMsgs->height(), list.height() + px1000 / 2);
    // The text boxes and labels used by the input modes are stretched with the list even while
    // they are hidden.
    for (auto* t : w->Text1) EXPECT_EQ(t->width(), list.width() + px1000);
    for (auto* l : w->Label1) EXPECT_EQ(l->width(), list.width() + px1000);
    // Too narrow for the controls: they stay as they were, the window still resizes.
    const int listWidth = w->lstMsgs->width();
    // A 20 by 20 window is narrower than the controls need; only the list's width is checked, and
    // it keeps its earlier value.
    w->resize(20, 20);
    testsupport::ProcessEvents();
    EXPECT_EQ(w->lstMsgs->width(), listWidth);
}

// In mode 3 the caption argument is ignored and the list stays shown with the caption "Messages";
// modes 1 and 2 hide and disable the list and show that many text box and label pairs.
TEST_F(MessageWindowTest, InputModes) {
    auto* w = new fMsgDisplay();
    w->Load();
    w->PopulateForm(3, "Ignored", "a", "b", "A", "B");
    EXPECT_FALSE(w->lstMsgs->isHidden());
    EXPECT_EQ(w->caption(), "Messages");

    // Mode 1 uses only the first text and label, so the second ones stay hidden and their
    // arguments are never shown.
    w->PopulateForm(1, "Copy Plan", "2009 Plan", "unused", "New name:", "unused");
    EXPECT_EQ(w->caption(), "Copy Plan");
    EXPECT_TRUE(w->lstMsgs->isHidden());
    EXPECT_FALSE(w->lstMsgs->isEnabled());
    EXPECT_FALSE(w->Text1[0]->isHidden());
    EXPECT_TRUE(w->Text1[0]->isEnabled());
    EXPECT_EQ(w->Text1[0]->Text(), "2009 Plan");
    EXPECT_EQ(w->Label1[0]->text(), "New name:");
    EXPECT_TRUE(w->Text1[1]->isHidden());
    EXPECT_TRUE(w->Label1[1]->isHidden());

    auto* two = new fMsgDisplay();
    two->Load();
    two->PopulateForm(2, "Copy Program", "Tier B 2010", "01/01/2010", "Program name:", "Effective date:");
    // The client size is set in twips before ShowModal, so the modal callback sees the second text
    // box visible at that size.
    two->setClientSizeTwips(7000, 2400);
    whenModal([&](QWidget*) {
        EXPECT_TRUE(two->Text1[1]->isVisible());
        EXPECT_EQ(two->Label1[1]->text(), "Effective date:");
        // What is typed inside the modal callback is read again after ShowModal returns, because
        // the window is still loaded at that point.
        two->Text1[1]->setText("02/01/2010");
        two->OKButton->click();
    });
    two->ShowModal();
    EXPECT_FALSE(two->FormCancel());
    EXPECT_EQ(two->Text1[1]->Text(), "02/01/2010");
}

// Each button is clicked by object name, and the test expects DisplayMsgBoxYesNoAll to return the
// number paired with it in the table.
TEST_F(MessageWindowTest, YesNoNoToAll) {
    clsMsgBoxExt box;
    struct Case { const char* button; int16_t result; };
    // These strings must match the dialog's child object names, since findChild looks the buttons
    // up by name.
    const Case cases[] = {{"cmdYes", 6}, {"cmdNo", 7}, {"cmdNoAll", -1}};
    for (const auto& c : cases) {
        std::string caption, prompt;
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<fMsgboxYesNoAll*>(modal);
            ASSERT_NE(w, nullptr);
            caption = w->caption();
            prompt = w->lblMsgText->text().toStdString();
            w->findChild<QPushButton*>(c.button)->click();
        });
        // Streaming c.button names the failing case when one of the three results differs.
        EXPECT_EQ(box.DisplayMsgBoxYesNoAll("Import worksheet 'March'?", "Import"), c.result) << c.button;
        EXPECT_EQ(caption, "Import");
        EXPECT_EQ(prompt, "Import worksheet 'March'?");
    }
    // Closed without a button: No.
    whenModal([](QWidget* modal) { modal->close(); });
    // A dialog closed with no button clicked is expected to return the same value as cmdNo.
    EXPECT_EQ(box.DisplayMsgBoxYesNoAll("Import?", "Import"), 7);
}

// SaveScreenshot also fails the test when a picture shows only one colour, so each of these
// windows must draw something.
TEST_F(MessageWindowTest, Pictures) {
    auto* list = new fMsgDisplay();
    list->Load();
    for (const char* m : {"Row 4: Store number 12 of Acme Lumber is not in the database.",
                          "Row 9: Product 'Plomax-Lam (Wide)' is unknown; the row was skipped.",
                          "Row 15: The sales amount 'n/a' is not a number.",
                          "Row 22: Ajax Wholesale has no relation with Bolt Supply; one was not created because the "
                          "workbook names no distributor region for it."})
        list->AddMessage(m);
    testsupport::SaveScreenshot(list, "fMsgDisplay_list");

    auto* input = new fMsgDisplay();
    input->Load();
    input->PopulateForm(2, "Copy Program", "Tier B 2010", "01/01/2010", "Program name:", "Effective date:");
    input->setClientSizeTwips(6975, 1800);
    testsupport::SaveScreenshot(input, "fMsgDisplay_input");

    // The Yes / No / No To All box is built directly and filled with setCaption and setPrompt, so
    // it can be captured without the modal path DisplayMsgBoxYesNoAll uses.
    auto* yesNo = new fMsgboxYesNoAll();
    yesNo->Load();
    yesNo->setCaption("Import Sales Worksheets");
    yesNo->setPrompt("Worksheet 'Ajax Wholesale - March 2008' holds 214 rows. Import it?");
    testsupport::SaveScreenshot(yesNo, "fMsgboxYesNoAll");
}
