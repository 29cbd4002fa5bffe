/*
 * Builds the Edit Managers window, with a grid above a name box and an Insert button, and passes
 * its events to the controller that created it. Each event goes through forward, which looks up
 * the controller through parent(), does nothing if there is none, and reports any exception as
 * fatal with a tag for that event. The window decides nothing itself: the editing rights, the
 * grid's contents and what Insert does all come from the controller. The grid's key presses are
 * connected directly, so a key the controller changes reaches the cell editor.
 */
#include "areas/admin/fSystemManagers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/admin/IfrmSystemManagers.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "ui/WindowLayout.h"

using ui_detail::SizeTwips;

fSystemManagers::fSystemManagers(QWidget* owner) : forms::Form(owner) {
    setObjectName("fSystemManagers");
    setCaption("Edit Managers");
    setMinMaxButtons(false);

    grdManagers = new controls::Grid(this);
    grdManagers->setObjectName("grdManagers");
    // One fixed row holds the headings and there is no fixed column, so the ID column is ordinary
    // data that the controller hides after each refresh.
    grdManagers->setFixedRows(1);
    grdManagers->setFixedCols(0);
    // The grid is editable by default; the controller turns editing off for users without change
    // rights.
    grdManagers->setEditable(controls::geKeyboardMouse);
    SizeTwips(grdManagers, 8400, 4800);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    // The name box accepts at most 50 characters.
    txtName->setMaxLength(50);
    SizeTwips(txtName, 4200, 315);
    cmdInsert = new QPushButton("Insert", this);
    cmdInsert->setObjectName("cmdInsert");
    cmdInsert->setAutoDefault(false);
    SizeTwips(cmdInsert, 1095, 375);

    auto* entry = new QHBoxLayout;
    entry->addWidget(txtName);
    entry->addWidget(cmdInsert);
    entry->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdManagers, 1);
    layout->addLayout(entry);
    ui_detail::FixClientSize(this, 8640, 5880);
    wireEvents();
}

// forward treats a null result as having no controller and skips the event.
std::shared_ptr<IfrmSystemManagers> fSystemManagers::parent() const { return controllerAs<IfrmSystemManagers>(); }

template <class F> void fSystemManagers::forward(const char* tag, F&& call) {
    auto controller = parent();
    // Once the controller is gone, events such as a late click or grid refresh are dropped.
    if (!controller) return;
    try {
        // Any exception from the controller is reported with this event's tag rather than being
        // passed on.
        call(*controller);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fSystemManagers::wireEvents() {
    using C = IfrmSystemManagers;
    connect(cmdInsert, &QPushButton::clicked, this,
            [this] { forward("[fSystemManagers_cmdInsert_Click]", [](C& c) { c.cmdInsert_Click(); }); });
    connect(grdManagers, &controls::Grid::AfterDataRefresh, this, [this] {
        forward("[fSystemManagers.grdMills_AfterDataRefresh]", [](C& c) { c.grdManagers_AfterDataRefresh(); });
    });
    connect(grdManagers, &controls::Grid::ComboDropDown, this, [this](long row, long col) {
        forward("[fSystemManagers.grdManagers_ComboDropDown]", [&](C& c) {
            c.grdManagers_ComboDropDown(static_cast<int32_t>(row), static_cast<int32_t>(col));
        });
    });
    // The key goes by reference: a key the controller replaces or drops reaches the editor so.
    connect(grdManagers, &controls::Grid::KeyPressEdit, this, [this](long row, long col, int& key) {
        forward("[fSystemManagers.grdManagers_KeyPressEdit]", [&](C& c) {
            c.grdManagers_KeyPressEdit(static_cast<int32_t>(row), static_cast<int32_t>(col), key);
        });
    }, Qt::DirectConnection);
}

void fSystemManagers::Form_Load() {
    // The window's load reaches the controller's Form_Load through this forward, which is where
    // the rights are set and the grid is filled.
    forward("[fSystemManagers_Form_Load]", [](IfrmSystemManagers& c) { c.Form_Load(); });
}

// The window never refuses to close and does not tell the controller; unloading drops it.
void fSystemManagers::Form_QueryUnload(bool&, int) {}
void fSystemManagers::Form_Unload(bool&) {}
