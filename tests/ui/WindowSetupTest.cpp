// The window set-up helpers: shared colours, text boxes by their enabled state, emptying a
// grid, region type names, and closing the retail rebate wizard's chain of windows.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "UiTest.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Look.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"

#include <stdexcept>

class WindowSetupTest : public testsupport::WindowTest {};

TEST_F(WindowSetupTest, SharedColoursReachLabelsBoxesFramesAndOptionsOnly) {
    auto* form = new forms::Form();
    auto* frame = new QGroupBox("Frame", form);
    auto* inFrame = new QLabel("In frame", frame);
    auto* check = new QCheckBox("Check", form);
    auto* option = new QRadioButton("Option", frame);
    auto* text = new controls::TextBox(form);
    auto* button = new QPushButton("OK", form);
    auto* grid = new controls::Grid(form);
    // The colours are captured before Load and DisplayColors so the text box and button can be
    // shown unchanged afterwards.
    const QColor textBefore = text->palette().color(text->backgroundRole());
    const QColor buttonBefore = button->palette().color(button->backgroundRole());
    form->Load();
    // The form, the frame, the label inside the frame, the check box and the option button take
    // the shared back colour.
    LedgraForm::DisplayColors(*form);
    const QColor shared = forms::ToQColor(forms::FormBackColor());
    EXPECT_EQ(form->palette().color(QPalette::Window), shared);
    for (QWidget* w : std::initializer_list<QWidget*>{frame, inFrame, check, option})
        EXPECT_EQ(w->palette().color(w->backgroundRole()), shared) << w->metaObject()->className();
    EXPECT_EQ(text->palette().color(text->backgroundRole()), textBefore);
    EXPECT_EQ(button->palette().color(button->backgroundRole()), buttonBefore);
    // The grid's band beside its headings and its outline bar keep the system's colour.
    EXPECT_EQ(grid->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST_F(WindowSetupTest, TextBoxesTakeTheThemeColourOfTheirState) {
    controls::TextBox box;
    // A disabled box takes the application's window colour as its disabled base. The text is set
    // whether the box is enabled or not.
    LedgraForm::ResetTextBox(box, false, "Net 30");
    EXPECT_EQ(box.Text(), "Net 30");
    EXPECT_FALSE(box.isEnabled());
    EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Base), QApplication::palette().color(QPalette::Window));
    LedgraForm::ResetTextBox(box, true, "");
    EXPECT_EQ(box.Text(), "");
    EXPECT_TRUE(box.isEnabled());
    // An enabled box keeps the application's normal base colour.
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Base));

    controls::MultiLineTextBox notes;   // the box of several lines alike
    LedgraForm::ResetTextBox(notes, false, "Line one\nLine two");
    EXPECT_EQ(notes.Text(), "Line one\nLine two");
    EXPECT_FALSE(notes.isEnabled());
    EXPECT_EQ(notes.palette().color(QPalette::Disabled, QPalette::Base), QApplication::palette().color(QPalette::Window));
}

TEST_F(WindowSetupTest, ResetGridEmptiesAndEnables) {
    controls::Grid grid;
    grid.setCols(3);
    grid.setRows(6);
    // The grid is cut from 6 rows to 1, and its enabled state follows the flag.
    LedgraForm::resetgrid(grid, false);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_FALSE(grid.isEnabled());
    LedgraForm::resetgrid(grid, true);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_TRUE(grid.isEnabled());
}

TEST_F(WindowSetupTest, RegionTypeNames) {
    struct Case { const char* code; const char* name; };
    // Only the single upper-case letters B, D and R have names. Lower case, an empty code, other
    // letters and two letters all give an empty string.
    const Case cases[] = {{"B", "Builder"}, {"D", "Distributor"}, {"R", "Retailer"}, {"b", ""}, {"d", ""}, {"r", ""},
                          {"", ""}, {"X", ""}, {"BR", ""}};
    for (const auto& c : cases) EXPECT_EQ(LedgraForm::RegionTypeName(c.code), c.name) << c.code;
}

// A wizard step whose unload handler closes the whole chain, as every step does.
class WizardStep : public forms::Form {
public:
    // The object name is what the log records and what the test matches when it closes a step.
    explicit WizardStep(const std::string& name, std::vector<std::string>& log) : log_(log) {
        setObjectName(QString::fromStdString(name));
    }

protected:
    // Each step's unload logs itself and then calls the chain closer, so the closer's own unloads
    // call it again from inside. Each step must still appear in the log only once.
    void Form_Unload(bool&) override {
        log_.push_back(objectName().toStdString());
        LedgraForm::RetailRebateUnloadForms();
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(WindowSetupTest, ClosingOneWizardStepClosesTheChainOnce) {
    std::vector<std::string> unloaded;
    // Nothing is loaded: nothing happens.
    LedgraForm::RetailRebateUnloadForms();
    const auto& names = LedgraForm::RetailRebateWizardForms();
    ASSERT_EQ(names.size(), 7u);
    auto* other = new forms::Form();
    other->setObjectName("fRetailEdit");
    other->Load();
    // The steps are loaded in reverse, so the unload order that is checked follows the list of
    // names, not the load order.
    for (auto it = names.rbegin(); it != names.rend(); ++it) (new WizardStep(*it, unloaded))->Load();
    // The user closes step 4: its handler closes the rest, in the wizard's order.
    for (forms::Form* f : forms::LoadedForms())
        if (f->objectName() == "fRetailRebateGen4") f->Unload(forms::vbFormControlMenu);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"fRetailRebateGen4", "fRetailRebateGen1", "fRetailRebateGen2",
                                                  "fRetailRebateGen5", "fRetailRebateGenFinal", "fRetailRebateGenConfirm",
                                                  "fRetailRebateGenConfirmManual"}));
    // The unrelated fRetailEdit form stays loaded.
    ASSERT_EQ(forms::LoadedForms().size(), 1u);
    EXPECT_EQ(forms::LoadedForms().front(), other);
    // The next call runs again.
    unloaded.clear();
    (new WizardStep("fRetailRebateGen2", unloaded))->Load();
    LedgraForm::RetailRebateUnloadForms();
    // A call after the first round unloads the step loaded since.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"fRetailRebateGen2"}));
}

// The guards restore the pointer and the flag when they are destroyed, including during unwinding
// from the throw. Nested guards that end leave the outer guards' state in place.
TEST(ScopedStateTest, TheHourglassAndTheLoadingFlagComeBackHoweverTheScopeEnds) {
    testsupport::EnsureApplication();
    forms::Form window;
    bool loading = false;
    try {
        ui::BusyPointer busy(window);
        ui::LoadingFlag flag(loading);
        EXPECT_EQ(window.mousePointer(), forms::vbHourglass);
        EXPECT_TRUE(loading);
        {
            ui::BusyPointer inner(window);
            ui::LoadingFlag innerFlag(loading);
        }
        EXPECT_EQ(window.mousePointer(), forms::vbHourglass);   // the outer scope still holds them
        EXPECT_TRUE(loading);
        throw std::runtime_error("a failed load");
    } catch (const std::runtime_error&) {
    }
    // Once both outer guards are destroyed by the throw, the pointer is back to the default and
    // loading is false.
    EXPECT_EQ(window.mousePointer(), forms::vbDefault);
    EXPECT_FALSE(loading);
}
