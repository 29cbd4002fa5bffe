// The window side of two people saving one record: the question after a save another user's
// change refused, each answer, and what the user typed kept across a reload.
#include <QWidget>

#include "UiTest.h"
#include "common/forms/FrameWorkForms.h"
#include "data/StoredRowCheck.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "ui/SaveCheckingOthers.h"

using namespace uitest;

namespace {

// The prompt of the question is expected to begin with this text.
constexpr const char* kChanged = "Retailer \"Acme\" was changed by another user since you opened it.";

// The error is raised with the changed-by-other code that makes SaveCheckingOthers ask its
// question.
[[noreturn]] void changedByOther() { basic::Raise(kRecordChangedByOther, "Ledgra", kChanged); }

}  // namespace

class SaveCheckingOthersTest : public UiTest {
protected:
    // A save refused `refusals` times, then stored; what each step did, in order.
    bool saveRefused(int refusals) {
        // refusals counts down on each save, so with 1 the first save raises and the second
        // succeeds; steps records the order of calls.
        return ui::SaveCheckingOthers(nullptr, {.save =
                                                    [&] {
                                                        steps.push_back("save");
                                                        if (refusals-- > 0) changedByOther();
                                                    },
                                                .storeMine = [&] { steps.push_back("store mine"); },
                                                .reload = [&] { steps.push_back("reload"); }});
    }
    std::vector<std::string> steps;
};

TEST_F(SaveCheckingOthersTest, EachAnswerDoesWhatItSays) {
    struct Case {
        std::vector<int> answers;
        bool saved;
        std::vector<std::string> steps;
    };
    // Yes stores the user's values and saves again, No reloads, Cancel does nothing more; all but
    // the first case end unsaved.
    const Case cases[] = {
        {{forms::vbYes}, true, {"save", "store mine", "save"}},
        {{forms::vbNo}, false, {"save", "reload"}},
        {{forms::vbCancel}, false, {"save"}},
        // Yet another change between the answer and the second save: asked again.
        {{forms::vbYes, forms::vbCancel}, false, {"save", "store mine", "save"}},
    };
    for (const Case& c : cases) {
        steps.clear();
        script().clear();
        for (int answer : c.answers) script().answerMsgBox(answer);
        EXPECT_EQ(saveRefused(static_cast<int>(c.answers.size())), c.saved);
        EXPECT_EQ(steps, c.steps);
        // One question is asked per refusal, so the number asked equals the number of scripted
        // answers.
        ASSERT_EQ(script().asked().size(), c.answers.size());
        const auto& asked = script().asked().front();
        EXPECT_EQ(asked.prompt, ui::ChangedByOtherQuestion(kChanged));
        EXPECT_EQ(asked.title, "Changed by Another User");
        EXPECT_EQ(asked.prompt.rfind(kChanged, 0), 0u);
    }
}

TEST_F(SaveCheckingOthersTest, ASaveNobodyCameBetweenAsksNothingAndOtherErrorsGoOn) {
    EXPECT_TRUE(saveRefused(0));
    EXPECT_TRUE(script().asked().empty());
    // An error with another code passes through as basic::Error without any question being asked.
    EXPECT_THROW(ui::SaveCheckingOthers(nullptr, {.save = [] { basic::Raise(5, "x", "other"); },
                                                  .storeMine = [] {},
                                                  .reload = [] {}}),
                 basic::Error);
    EXPECT_TRUE(script().asked().empty());
}

// A deleted record gets an OK message; gone is called instead of reload, and the save reports
// false.
TEST_F(SaveCheckingOthersTest, ARecordAnotherUserDeletedIsToldAndNothingIsStored) {
    script().answerMsgBox(forms::vbOK);
    bool reloaded = false, gone = false;
    EXPECT_FALSE(ui::SaveCheckingOthers(nullptr, {.save = [] {
                                                      basic::Raise(kRecordDeletedByOther, "Ledgra",
                                                                   "Payment 2 was deleted by another user since you opened it.");
                                                  },
                                                  .storeMine = [] {},
                                                  .reload = [&] { reloaded = true; },
                                                  .gone = [&] { gone = true; }}));
    EXPECT_FALSE(reloaded);
    EXPECT_TRUE(gone);   // the window shows what is stored instead
    // The message is the error text, a blank line, then the sentence saying nothing was stored.
    EXPECT_EQ(script().last().prompt, "Payment 2 was deleted by another user since you opened it.\r\n\r\nYour changes were "
                                      "not stored.");
}

TEST_F(SaveCheckingOthersTest, AnErrorOfAnotherUsersChangeIsToldAndClosesNoWindow) {
    // What reaches the fatal-error report from a bound grid or an unasked save.
    auto* window = new forms::Form();
    window->Load();
    script().answerMsgBox(forms::vbOK);
    // A provider RowNotFound error given to ReportFatalError is expected to be told as another
    // user's change rather than as a fatal error.
    FrameWork::ReportFatalError(basic::Error(ado::provider::RowNotFound, ado::ProviderSource, "Row cannot be located"),
                                "[fRetailRetirement_cmdDelete_Click]");
    EXPECT_EQ(script().last().title, "Changed by Another User");
    EXPECT_EQ(script().last().prompt.find("Fatal"), std::string::npos);
    // The open window stays loaded after the report.
    EXPECT_TRUE(window->isLoaded());
}

TEST_F(SaveCheckingOthersTest, AReloadKeepsWhatTheUserTypedAndShowsTheRestAsStored) {
    QWidget panel;
    auto* name = new controls::TextBox(&panel);
    auto* note = new controls::MultiLineTextBox(&panel);
    auto* active = new controls::CheckBox("Active", &panel);
    const auto show = [&](const std::string& n, const std::string& t, int a) {
        name->setText(n);
        note->setText(t);
        active->setValue(a);
    };
    // Shown takes the panel's current values as the baseline; Reload refills the panel and then
    // puts back only the fields changed since the baseline.
    ui::PanelTyping typing;
    show("Acme", "Old note", 1);
    typing.Shown(&panel);
    note->setText("My note");   // the user's typing
    // Shown is called again inside the reload so the reloaded values become the new baseline,
    // while the edited note is still put back.
    typing.Reload(&panel, [&] {
        show("Acme Lumber", "Their note", 0);   // another user renamed it and cleared the box
        typing.Shown(&panel);
    });
    // The name and check box were not edited, so they show the reloaded values; only the note
    // keeps what was typed.
    EXPECT_EQ(name->Text(), "Acme Lumber");
    EXPECT_EQ(note->Text(), "My note");
    EXPECT_EQ(active->Value(), 0);
}
