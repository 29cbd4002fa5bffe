#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "tests/support/WindowTest.h"

using namespace forms;

namespace {

// Records every closing-handler call of every window, in order.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class TestWindow : public Form {
public:
    explicit TestWindow(std::string name = "w", bool veto = false) : name_(std::move(name)), veto_(veto) {
        auto* layout = new QVBoxLayout(this);
        txt = new QLineEdit(this);
        cmdOK = new QPushButton("OK", this);
        cmdCancel = new QPushButton("Cancel", this);
        layout->addWidget(txt);
        layout->addWidget(cmdOK);
        layout->addWidget(cmdCancel);
        setCaption(name_);
        setDefaultButton(cmdOK);
        setCancelButton(cmdCancel);
        connect(cmdOK, &QPushButton::clicked, this, [this] { ++okClicks; Hide(); });
        connect(cmdCancel, &QPushButton::clicked, this, [this] { ++cancelClicks; Hide(); });
    }
    int loads = 0, okClicks = 0, cancelClicks = 0, lastUnloadMode = -1;
    QLineEdit* txt;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(bool& cancel, int mode) override {
        lastUnloadMode = mode;
        journal().push_back(name_ + ".QueryUnload");
        cancel = veto_;
    }
    void Form_Unload(bool&) override { journal().push_back(name_ + ".Unload"); }

private:
    std::string name_;
    bool veto_;
};

class FormTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        journal().clear();
    }
};

TEST_F(FormTest, LoadRunsFormLoadOnceAndRegistersInLoadOrder) {
    auto* a = new TestWindow("a");
    auto* b = new TestWindow("b");
    b->Load();
    a->Load();
    a->Load();
    a->Show();
    EXPECT_EQ(a->loads, 1);
    ASSERT_EQ(LoadedForms().size(), 2u);
    EXPECT_EQ(LoadedForms()[0], b);
    EXPECT_EQ(LoadedForms()[1], a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
}

TEST_F(FormTest, HideKeepsStateAndShowBringsItBack) {
    auto* w = new TestWindow();
    w->Show();
    w->txt->setText("kept");
    w->Hide();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(w->isVisible());
    w->Show();
    EXPECT_EQ(w->txt->text(), "kept");
    EXPECT_EQ(w->loads, 1);
}

TEST_F(FormTest, UnloadRunsClosingHandlersAndDeletesTheWindow) {
    QPointer<TestWindow> w = new TestWindow("w");
    w->Show();
    bool unloadedSignal = false;
    QObject::connect(w, &Form::unloaded, [&] { unloadedSignal = true; });
    EXPECT_TRUE(w->Unload());
    EXPECT_EQ(journal(), (std::vector<std::string>{"w.QueryUnload", "w.Unload"}));
    EXPECT_EQ(w->lastUnloadMode, vbFormCode);
    EXPECT_TRUE(unloadedSignal);
    EXPECT_TRUE(LoadedForms().empty());
    testsupport::ProcessEvents();
    EXPECT_TRUE(w.isNull());
}

TEST_F(FormTest, AWindowThatCancelsStaysLoaded) {
    auto* w = new TestWindow("w", true);
    w->Show();
    EXPECT_FALSE(w->Unload());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(journal(), std::vector<std::string>{"w.QueryUnload"});
}

TEST_F(FormTest, CloseBoxUnloadsWithControlMenuMode) {
    auto* w = new TestWindow("w", true);
    w->Show();
    w->close();
    EXPECT_EQ(w->lastUnloadMode, vbFormControlMenu);
    EXPECT_TRUE(w->isLoaded());   // it cancelled
}

TEST_F(FormTest, UnloadAllFormsGoesInLoadOrderAndAVetoKeepsTheProgramRunning) {
    int lastUnloadedCalls = 0;
    SetLastFormUnloadedHandler([&] { ++lastUnloadedCalls; });
    auto* main = new TestWindow("main");
    auto* editor = new TestWindow("editor", true);
    auto* find = new TestWindow("find");
    main->Show();
    editor->Show();
    find->Show();
    UnloadAllForms();
    EXPECT_EQ(journal(), (std::vector<std::string>{"main.QueryUnload", "main.Unload", "editor.QueryUnload",
                                                   "find.QueryUnload", "find.Unload"}));
    ASSERT_EQ(LoadedForms().size(), 1u);
    EXPECT_EQ(LoadedForms()[0], editor);
    EXPECT_EQ(lastUnloadedCalls, 0);
    SetLastFormUnloadedHandler(nullptr);
}

TEST_F(FormTest, UnloadAllFormsEndsWithTheLastWindow) {
    int lastUnloadedCalls = 0;
    SetLastFormUnloadedHandler([&] { ++lastUnloadedCalls; });
    (new TestWindow("a"))->Show();
    (new TestWindow("b"))->Load();
    UnloadAllForms();
    EXPECT_TRUE(LoadedForms().empty());
    EXPECT_EQ(lastUnloadedCalls, 1);
    SetLastFormUnloadedHandler(nullptr);
}

// A closing handler that throws does not stop the walk.
class ThrowingWindow : public Form {
protected:
    void Form_Unload(bool&) override { throw std::runtime_error("boom"); }
};

TEST_F(FormTest, UnloadAllFormsIgnoresErrors) {
    (new ThrowingWindow())->Load();
    auto* b = new TestWindow("b");
    b->Load();
    UnloadAllForms();
    EXPECT_EQ(journal(), (std::vector<std::string>{"b.QueryUnload", "b.Unload"}));
}

TEST_F(FormTest, ModalShowReturnsWhenTheWindowHidesAndKeepsItsEntriesForTheNextUse) {
    auto* w = new TestWindow();
    whenModal([w](QWidget* modal) {
        EXPECT_EQ(modal, w);
        EXPECT_TRUE(w->isShownModal());
        type(w->txt, "2009");
        click(w->cmdOK);
    });
    w->ShowModal();
    EXPECT_EQ(w->okClicks, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(w->isShownModal());

    whenModal([w](QWidget*) {
        EXPECT_EQ(w->txt->text(), "2009");
        click(w->cmdCancel);
    });
    w->ShowModal();
    EXPECT_EQ(w->cancelClicks, 1);
    EXPECT_EQ(w->loads, 1);
}

TEST_F(FormTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    auto* w = new TestWindow();
    whenModal([w](QWidget*) { key(w->txt, Qt::Key_Return); });
    w->ShowModal();
    EXPECT_EQ(w->okClicks, 1);
    whenModal([w](QWidget*) { key(w->txt, Qt::Key_Escape); });
    w->ShowModal();
    EXPECT_EQ(w->cancelClicks, 1);
}

TEST_F(FormTest, EscWithoutACancelButtonDoesNothing) {
    auto* w = new TestWindow();
    w->setCancelButton(nullptr);
    w->Show();
    key(w->txt, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cancelClicks, 0);
}

TEST_F(FormTest, ClosingAModalWindowUnloadsItAndEndsTheWait) {
    QPointer<TestWindow> w = new TestWindow("dlg");
    whenModal([](QWidget* modal) { modal->close(); });
    w->ShowModal();
    EXPECT_EQ(journal(), (std::vector<std::string>{"dlg.QueryUnload", "dlg.Unload"}));
    EXPECT_TRUE(LoadedForms().empty());
}

// A wizard step whose Next button hides it and shows the next step modally.
class WizardStep : public Form {
public:
    WizardStep(std::string name, WizardStep* next) : name_(std::move(name)), next_(next) {
        auto* layout = new QVBoxLayout(this);
        cmdNext = new QPushButton(next ? "Next" : "Finish", this);
        layout->addWidget(cmdNext);
        connect(cmdNext, &QPushButton::clicked, this, [this] {
            journal().push_back(name_ + " next");
            Hide();
            if (next_) {
                next_->ShowModal();
                journal().push_back(name_ + " resumes");
            }
        });
    }
    QPushButton* cmdNext;

private:
    std::string name_;
    WizardStep* next_;
};

TEST_F(FormTest, AModalStepOpensTheNextModalStep) {
    auto* step3 = new WizardStep("step3", nullptr);
    auto* step2 = new WizardStep("step2", step3);
    auto* step1 = new WizardStep("step1", step2);
    whenModal([&](QWidget* m) {
        EXPECT_EQ(m, step1);
        whenModal([&](QWidget* m2) {
            EXPECT_EQ(m2, step2);
            whenModal([&](QWidget* m3) {
                EXPECT_EQ(m3, step3);
                EXPECT_TRUE(step1->isShownModal());   // three loops nested
                EXPECT_TRUE(step2->isShownModal());
                click(step3->cmdNext);
            });
            click(step2->cmdNext);
        });
        click(step1->cmdNext);
    });
    step1->ShowModal();
    EXPECT_EQ(journal(), (std::vector<std::string>{"step1 next", "step2 next", "step3 next", "step2 resumes",
                                                   "step1 resumes"}));
    // The steps stay loaded, so later code reads earlier steps' controls.
    EXPECT_EQ(LoadedForms().size(), 3u);
}

class NamedWindow : public Form {
public:
    NamedWindow() { new QVBoxLayout(this); }
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};

TEST_F(FormTest, OncePerRunWindowIsCreatedOnFirstUseAndFreshAfterUnload) {
    EXPECT_EQ(Find<NamedWindow>(), nullptr);
    NamedWindow& first = Default<NamedWindow>();
    EXPECT_EQ(first.loads, 1);
    first.Show();
    NamedWindow& again = Default<NamedWindow>();
    EXPECT_EQ(&again, &first);
    again.Show();
    EXPECT_EQ(first.loads, 1);
    // A window of the same class made for one use is not the named instance.
    auto* other = new NamedWindow();
    other->Load();
    EXPECT_EQ(Find<NamedWindow>(), &first);

    EXPECT_TRUE(UnloadDefault<NamedWindow>());
    EXPECT_EQ(Find<NamedWindow>(), nullptr);
    EXPECT_TRUE(UnloadDefault<NamedWindow>());   // not loaded: nothing to do
    NamedWindow& fresh = Default<NamedWindow>();
    EXPECT_EQ(fresh.loads, 1);
    EXPECT_EQ(Find<NamedWindow>(), &fresh);
}

// A controller that records events, cancels the first close and relabels its window.
class RecordingController : public FormController {
public:
    std::string className() const override { return "cfrmRecording"; }
    void HandleEvent(const std::string& name, EventArgs& args) override {
        events.push_back(name + (args.index >= 0 ? "(" + std::to_string(args.index) + ")" : ""));
        if (name == "Form_Load" && window) window->setCaption("Relabelled");
        if (name == "Form_QueryUnload" && refuseClose) {
            args.cancel = true;
            refuseClose = false;
        }
    }
    std::vector<std::string> events;
    bool refuseClose = true;
    Form* window = nullptr;
};

class ControlledWindow : public Form {
public:
    ControlledWindow() {
        auto* layout = new QVBoxLayout(this);
        cmdSave = new QPushButton("Save", this);
        chk0 = new QPushButton("0", this);
        chk1 = new QPushButton("1", this);
        layout->addWidget(cmdSave);
        layout->addWidget(chk0);
        layout->addWidget(chk1);
        forwardClicks(cmdSave, "cmdSave_Click");
        forwardClicks(chk0, "chkStore_Click", 0);
        forwardClicks(chk1, "chkStore_Click", 1);
    }
    QPushButton *cmdSave, *chk0, *chk1;
};

TEST_F(FormTest, ControllerGetsEventsByNameCancelsTheCloseAndLivesUntilUnload) {
    auto* w = new ControlledWindow();
    auto controller = std::make_shared<RecordingController>();
    controller->window = w;
    std::weak_ptr<RecordingController> weak = controller;
    w->setController(controller);
    controller.reset();   // the window holds it now
    w->Show();
    EXPECT_EQ(w->caption(), "Relabelled");
    click(w->cmdSave);
    click(w->chk1);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(w->controllerAs<RecordingController>()->className(), "cfrmRecording");

    w->close();   // refused by the controller
    EXPECT_TRUE(w->isLoaded());
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(w->Unload());
    EXPECT_TRUE(weak.expired());
}

TEST_F(FormTest, ControllerEventOrder) {
    auto* w = new ControlledWindow();
    auto controller = std::make_shared<RecordingController>();
    controller->refuseClose = false;
    w->setController(controller);
    w->Show();
    click(w->chk0);
    w->Unload();
    std::vector<std::string> expected{"Form_Load", "chkStore_Click(0)", "Form_QueryUnload", "Form_Unload"};
    std::vector<std::string> got;
    for (auto& e : controller->events)
        if (e != "Form_Activate" && e != "Form_Resize") got.push_back(e);
    EXPECT_EQ(got, expected);
}

// A controller reached through its own interface, as the relation and ship-to windows do.
class IShipToAddLike : public FormController {
public:
    virtual void AddNew(const std::string& name) = 0;
};

class ShipToController : public IShipToAddLike {
public:
    std::string className() const override { return "cfrmKPXShipToAdd"; }
    void HandleEvent(const std::string&, EventArgs&) override {}
    void AddNew(const std::string& name) override { added.push_back(name); }
    std::vector<std::string> added;
};

class ShipToWindow : public Form {
public:
    ShipToWindow() {
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        cmdOK = new QPushButton("OK", this);
        layout->addWidget(txtName);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            if (auto c = controllerAs<IShipToAddLike>()) c->AddNew(txtName->text().toStdString());
            Hide();
        });
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
};

TEST_F(FormTest, ControllerThroughItsInterface) {
    auto* w = new ShipToWindow();
    auto controller = std::make_shared<ShipToController>();
    w->setController(controller);
    EXPECT_EQ(w->controllerAs<RecordingController>(), nullptr);
    // Shown modeless, hidden, filled, then shown modal: the modal show returns when it hides.
    w->Show();
    w->Hide();
    w->txtName->setText("Site 4");
    whenModal([w](QWidget* m) {
        EXPECT_EQ(m, w);
        click(w->cmdOK);
    });
    w->ShowModal();
    EXPECT_EQ(controller->added, std::vector<std::string>{"Site 4"});
    EXPECT_TRUE(w->isLoaded());
}

// A controller that makes its own window, as the payment, accrual and check-request windows are
// made: the window lives on after the caller lets the controller go, and both end together.
class OwningController : public FormController, public std::enable_shared_from_this<OwningController> {
public:
    explicit OwningController(std::string caption) : caption_(std::move(caption)) {}
    std::string className() const override { return "cfrmOwning"; }
    void HandleEvent(const std::string& name, EventArgs&) override { events.push_back(name); }
    void LoadForm() {
        auto& w = frm.Create(shared_from_this());
        w.setCaption(caption_);   // one window, relabelled by each controller that drives it
        w.Show();
    }
    OwnedWindow<ControlledWindow> frm;
    std::vector<std::string> events;

private:
    std::string caption_;
};

TEST_F(FormTest, AControllerMakesItsWindowWhichKeepsItUntilItUnloads) {
    std::weak_ptr<OwningController> retail, builder;
    ControlledWindow* retailWindow = nullptr;
    {
        auto c = std::make_shared<OwningController>("Retailer Rebate Payments");
        c->LoadForm();
        retail = c;
        retailWindow = c->frm.get();
        auto b = std::make_shared<OwningController>("Builder Rebate Payments");
        b->LoadForm();
        builder = b;
        EXPECT_NE(b->frm.get(), retailWindow);   // a fresh window each time
    }
    ASSERT_FALSE(retail.expired());
    EXPECT_EQ(retailWindow->caption(), "Retailer Rebate Payments");
    EXPECT_EQ(builder.lock()->frm->caption(), "Builder Rebate Payments");
    click(retailWindow->cmdSave);
    EXPECT_EQ(retail.lock()->events.back(), "cmdSave_Click");
    EXPECT_TRUE(retailWindow->Unload());
    EXPECT_TRUE(retail.expired());
    EXPECT_FALSE(builder.expired());
    builder.lock()->frm->Unload();
    EXPECT_TRUE(builder.expired());
}

TEST_F(FormTest, SizesComeFromTwipsAndCentring) {
    auto* w = new TestWindow();
    w->setFixedClientSizeTwips(6030, 1065);
    EXPECT_EQ(w->width(), 402);
    EXPECT_EQ(w->height(), 71);
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    w->Show();
    w->CenterOnScreen();
    QRect screen = w->screen()->geometry();
    QRect frame = w->frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
}

TEST_F(FormTest, NoCloseBoxWindow) {
    auto* w = new TestWindow();
    w->setControlBox(false);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowTitleHint);
    w->setControlBox(true);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    w->setShowInTaskbar(true);
    w->setMinMaxButtons(true);
    EXPECT_EQ(w->windowType(), Qt::Window);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    w->setNoCaption();
    EXPECT_FALSE(w->windowFlags() & Qt::WindowTitleHint);
}

TEST_F(FormTest, SharedColourGoesToLabelsCheckBoxesFramesAndOptionsOnly) {
    auto* w = new TestWindow();
    auto* frame = new QGroupBox("Search By", w);
    auto* option = new QRadioButton("Name", frame);   // inside a frame
    auto* label = new QLabel("Find What:", w);
    auto* check = new QCheckBox("Active", w);
    w->layout()->addWidget(frame);
    w->layout()->addWidget(label);
    w->layout()->addWidget(check);
    QColor editBefore = w->txt->palette().color(QPalette::Base);
    QColor buttonBefore = w->cmdOK->palette().color(QPalette::Button);
    w->DisplayColors();
    const QColor pale(192, 192, 255);
    EXPECT_EQ(ToQColor(FormBackColor()), pale);
    for (QWidget* x : std::vector<QWidget*>{w, frame, option, label, check}) {
        EXPECT_EQ(x->palette().color(QPalette::Window), pale);
        EXPECT_TRUE(x->autoFillBackground());
    }
    EXPECT_EQ(w->txt->palette().color(QPalette::Base), editBefore);
    EXPECT_EQ(w->cmdOK->palette().color(QPalette::Button), buttonBefore);
    EXPECT_FALSE(w->txt->autoFillBackground());
}

TEST_F(FormTest, ColoursAreBlueGreenRed) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(0x00EFF8), QColor(248, 239, 0));
    EXPECT_EQ(RGB(192, 192, 255), 0xFFC0C0u);
    EXPECT_EQ(ToQColor(vbWindowBackground), QApplication::palette().color(QPalette::Base));
}

TEST_F(FormTest, MenusCanBeHiddenFromTheBarAndStillPopUp) {
    auto* w = new TestWindow();
    QMenu* file = w->addMenu("&File");
    QAction* close = file->addAction("&Close");
    QMenu* edit = w->addMenu("Edit");
    QAction* del = edit->addAction("Delete");
    edit->menuAction()->setVisible(false);   // a popup-only menu
    w->Show();
    EXPECT_EQ(w->layout()->menuBar(), w->menuBar());
    EXPECT_TRUE(file->menuAction()->isVisible());
    del->setVisible(false);
    EXPECT_FALSE(del->isVisible());
    int triggered = 0;
    QObject::connect(close, &QAction::triggered, [&] { ++triggered; });
    close->trigger();
    EXPECT_EQ(triggered, 1);
    w->PopupMenu(edit);
    EXPECT_TRUE(edit->isVisible());
    edit->hide();
}

TEST_F(FormTest, MenuShortcutsWorkFromTheWindowsControls) {
    auto* w = new TestWindow();
    QMenu* edit = w->addMenu("&Edit");
    QAction* find = edit->addAction("&Find");
    find->setShortcut(QKeySequence("Ctrl+F"));
    QAction* hidden = edit->addAction("Import Retailers");
    hidden->setShortcut(QKeySequence("Ctrl+I"));
    hidden->setVisible(false);   // an entry never shown is never reached by its keys either
    int finds = 0, imports = 0;
    QObject::connect(find, &QAction::triggered, [&] { ++finds; });
    QObject::connect(hidden, &QAction::triggered, [&] { ++imports; });
    w->Show();
    w->activateWindow();
    w->txt->setFocus();
    testsupport::ProcessEvents();
    QTest::keyClick(w->txt, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(w->txt, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(imports, 0);
}

TEST_F(FormTest, ScreenPointerShowsTheHourglassUntilReset) {
    SetScreenMousePointer(vbHourglass);
    SetScreenMousePointer(vbHourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(ScreenMousePointer(), vbHourglass);
    SetScreenMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto* w = new TestWindow();
    w->setMousePointer(vbHourglass);
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    w->setMousePointer(vbDefault);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormTest, TextWidthGrowsWithTheText) {
    QFont f = QApplication::font();
    EXPECT_EQ(TextWidth(f, ""), 0);
    EXPECT_GT(TextWidth(f, "Allocations must total 100%"), TextWidth(f, "Allocations"));
    QFont bold = f;
    bold.setBold(true);
    bold.setPointSize(f.pointSize() * 2);
    EXPECT_GT(TextWidth(bold, "Loading..."), TextWidth(f, "Loading..."));
}

TEST_F(FormTest, DoEventsRunsWaitingEvents) {
    bool ran = false;
    QMetaObject::invokeMethod(qApp, [&] { ran = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(ran);
}

// A window whose Form_Load gives up and unloads it again (data that cannot be read).
class GivesUpOnLoad : public Form {
public:
    static int& loads() {
        static int n = 0;
        return n;
    }

protected:
    void Form_Load() override {
        ++loads();
        Unload();
    }
};

TEST_F(FormTest, AWindowThatUnloadsInItsLoadIsNotLoadedAgainByShow) {
    GivesUpOnLoad::loads() = 0;
    Default<GivesUpOnLoad>().Show();
    EXPECT_EQ(GivesUpOnLoad::loads(), 1);
    EXPECT_EQ(Find<GivesUpOnLoad>(), nullptr);
    EXPECT_TRUE(LoadedForms().empty());
    testsupport::ProcessEvents();

    auto* w = new GivesUpOnLoad();
    w->Show(true);   // a modal show returns at once instead of waiting on a window that is gone
    EXPECT_EQ(GivesUpOnLoad::loads(), 2);
    EXPECT_TRUE(LoadedForms().empty());
}

}  // namespace
