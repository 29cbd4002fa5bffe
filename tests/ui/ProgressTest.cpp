// Progress: the manager driving a bar, the bar docked over a status bar panel, and the
// "Loading..." window.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "UiTest.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/forms/Form.h"
#include "support/Raised.h"
#include "support/Screenshot.h"
#include "ui/ProgBarDialog.h"
#include "ui/StatusBarCtrl.h"
#include "ui/clsProgBarMgr.h"
#include "ui/fProgBarDialog.h"

class ProgressTest : public testsupport::WindowTest {};

// Increment adds the step but stops at the maximum: 95 + 10 gives 100, 50 + 10 gives 60, and a
// step of 0 leaves 99 as it is.
TEST_F(ProgressTest, TheManagerStepsUpToTheMaximumAndNoFurther) {
    controls::ProgressBar bar;
    clsProgBarMgr mgr;
    // The default step of 10 is checked before any bar is attached.
    EXPECT_EQ(mgr.StepValue(), 10);
    mgr.setProgBar(&bar);
    mgr.setMaxValue(100);
    struct Case { int16_t value, step, after; };
    const Case cases[] = {{95, 10, 100}, {100, 10, 100}, {90, 10, 100}, {50, 10, 60}, {0, 1, 1}, {99, 0, 99}};
    for (const auto& c : cases) {
        mgr.setBarValue(c.value);
        mgr.setStepValue(c.step);
        mgr.Increment();
        EXPECT_EQ(mgr.BarValue(), c.after) << c.value << " + " << c.step;
    }
    mgr.setMaxValue(250);
    EXPECT_EQ(mgr.MaxValue(), 250);
    mgr.Complete();
    EXPECT_EQ(mgr.BarValue(), 250);
    // Complete sets the bar itself, not only the manager's copy, to the maximum.
    EXPECT_FLOAT_EQ(bar.Value(), 250);
    // Read back rounded, halves to even.
    bar.setMax(12.5f);
    EXPECT_EQ(mgr.MaxValue(), 12);
    bar.setMax(13.5f);
    EXPECT_EQ(mgr.MaxValue(), 14);

    // A manager with no bar raises on each call; the expected sources differ between '.' and '_'
    // per member and must be matched exactly.
    clsProgBarMgr none;
    EXPECT_EQ(testsupport::caught([&] { none.Increment(); }).source(), "[clsProgBarMgr.Increment]clsProgBarMgr");
    EXPECT_EQ(testsupport::caught([&] { none.Complete(); }).source(), "[clsProgBarMgr_Complete]clsProgBarMgr");
    EXPECT_EQ(testsupport::caught([&] { none.BarValue(); }).source(), "[clsProgBarMgr_BarValue]clsProgBarMgr");
    EXPECT_EQ(testsupport::caught([&] { none.setBarValue(1); }).source(), "[clsProgBarMgr.BarValue]clsProgBarMgr");
}

// The panel index is 1-based here: 1 is the first panel, and 3 is past the two panels and raises.
TEST_F(ProgressTest, TheBarCoversItsPanelAndFollowsIt) {
    auto* form = new forms::Form();
    form->setClientSizeTwips(9000, 5000);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Ship-tos", form), 1);
    auto* status = new controls::StatusBar(form);
    layout->addWidget(status);
    controls::StatusPanel* first = status->AddPanel("Progress", "", 3000);
    // A spring panel takes up spare width, so the resize below widens it and the bar must follow.
    first->setAutoSize(controls::StatusPanel::sbrSpring);
    status->AddPanel("Count", "12 rows", 2000);
    auto* bar = new controls::ProgressBar(form);
    // The bar stays hidden until it is moved into the panel, which is then expected to show it and
    // give it focus.
    bar->hide();
    form->Load();
    form->show();
    form->activateWindow();
    testsupport::ProcessEvents();

    StatusBarCtrl::MoveProgressBarIntoPanel(*bar, *status, 1);
    testsupport::ProcessEvents();
    EXPECT_EQ(first->Bevel(), controls::StatusPanel::sbrNoBevel);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar);
    // The bar covers the whole panel, in the window's coordinates.
    auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    EXPECT_EQ(inWindow(bar), inWindow(first));
    // Two pixels of slack are allowed between the bar's bottom edge and the status bar's bottom
    // edge.
    EXPECT_GE(inWindow(bar).bottom(), inWindow(status).bottom() - 2);
    // Wider window, wider panel, wider bar.
    form->resize(form->width() + 200, form->height());
    testsupport::ProcessEvents();
    EXPECT_EQ(inWindow(bar), inWindow(first));
    EXPECT_EQ(testsupport::caught([&] { StatusBarCtrl::MoveProgressBarIntoPanel(*bar, *status, 3); }).source(),
              "[StatusBarCtrl.MoveProgressBarIntoPanel]StatusBar");
}

// The loading window is shown without being modal, with step 10, value 0 and maximum 100; hiding
// it unloads it, so the next one starts at 0.
TEST_F(ProgressTest, TheLoadingWindow) {
    ProgBarDialog::DisplayProgBarDialog();
    fProgBarDialog* dlg = forms::Find<fProgBarDialog>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isShownModal());
    EXPECT_EQ(dlg->lblMsg->text(), "Loading...");
    EXPECT_EQ(dlg->StepValue(), 10);
    EXPECT_FLOAT_EQ(dlg->bar->Value(), 0);
    EXPECT_FLOAT_EQ(dlg->bar->Max(), 100);
    // Steps while below the maximum; the bar holds a step past it at the maximum.
    dlg->SetBarValue(95);
    dlg->Increment();
    EXPECT_FLOAT_EQ(dlg->bar->Value(), 100);
    dlg->Increment();
    EXPECT_FLOAT_EQ(dlg->bar->Value(), 100);
    dlg->setStepValue(25);
    // 10 + 25 gives 35, well below the maximum, so the full step is applied.
    dlg->SetBarValue(10);
    dlg->Increment();
    EXPECT_FLOAT_EQ(dlg->bar->Value(), 35);
    testsupport::SaveScreenshot(dlg, "fProgBarDialog");

    ProgBarDialog::HideProgBarDialog();
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fProgBarDialog>(), nullptr);
    // The next one starts afresh.
    ProgBarDialog::DisplayProgBarDialog();
    EXPECT_FLOAT_EQ(forms::Find<fProgBarDialog>()->bar->Value(), 0);
    ProgBarDialog::HideProgBarDialog();
}
