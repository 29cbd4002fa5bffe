/*
 * The "Check Request Management" window. It lays out three grids, two labels and three buttons in
 * twips, then hands almost every event to its controller, which controllerAs returns as an
 * IfrmCheckRequest. Each forwarded event goes through forward(), which does nothing while no
 * controller is attached and reports any exception under the event's tag. "Vendor Edits" is
 * handled here instead: it opens the shared vendor window and gives it the controller to call back
 * when it unloads. Grid events arrive with long row and column numbers and are passed on as
 * int32_t.
 */
#include "areas/checkrequests/fCheckRequest.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "areas/checkrequests/IfrmCheckRequest.h"
#include "areas/checkrequests/fCheckRequestVendorsMaint.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/grid/Grid.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace {

// Every grid starts with one row and one column, its single row fixed as the heading row, and no
// fixed columns.
controls::Grid* grid(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* g = new controls::Grid(parent);
    g->setObjectName(name);
    PlaceTwips(g, left, top, width, height);
    g->setRows(1);
    g->setCols(1);
    g->setFixedRows(1);
    g->setFixedCols(0);
    return g;
}

void bold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    // The width only grows: it becomes the larger of the placed width and the width the bold text
    // needs.
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
}

}  // namespace

fCheckRequest::fCheckRequest() {
    setObjectName("fCheckRequest");
    setCaption("Check Request Management");
    setMinMaxButtons(true);
    // The client area is 14805 by 7305 twips. Every control below is placed in twips within it.
    setClientSizeTwips(14805, 7305);

    cmdProcessSelected = ui_detail::ButtonAt(this, "Process Selected Items", "cmdProcessSelected", 120, 120, 2295);
    cmdVendorEdit = ui_detail::ButtonAt(this, "Vendor Edits", "cmdVendorEdit", 12285, 120, 1815);
    grdCheckRequests = grid(this, "grdCheckRequests", 120, 600, 14205, 2902);
    lblGridDetail = ui_detail::LabelAt(this, "Payment Detail", 120, 3497, 255);
    lblGridDetail->setObjectName("lblGridDetail");
    grdCheckRequestsDetail = grid(this, "grdCheckRequestsDetail", 120, 3752, 6818, 2902);
    lblGridJEOffset = ui_detail::LabelAt(this, "Journal Entry Offset", 7138, 3497, 255);
    lblGridJEOffset->setObjectName("lblGridJEOffset");
    grdCheckRequestsJE = grid(this, "grdCheckRequestsJE", 7138, 3752, 6818, 2322);
    cmdAddJE = ui_detail::ButtonAt(this, "Add New", "cmdAddJE", 7138, 6174, 1215);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdProcessSelected, cmdVendorEdit, lblGridDetail, lblGridJEOffset,
                                                      cmdAddJE})
        bold(w);
    // Wiring must come after all the controls exist, because each connect reads a control pointer
    // that stays null until its line above has run.
    wireEvents();
}

// This may be null when no controller is attached; forward then skips the call.
std::shared_ptr<IfrmCheckRequest> fCheckRequest::parent() const { return controllerAs<IfrmCheckRequest>(); }

// With a null tag, exceptions from the controller reach the caller. With a tag, they are caught
// and reported as fatal under that tag. Either way the call is made only while a controller
// exists.
template <class F> void fCheckRequest::forward(const char* tag, F&& call) {
    if (!tag) {
        if (auto c = parent()) call(*c);
        return;
    }
    try {
        if (auto c = parent()) call(*c);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fCheckRequest::wireEvents() {
    using C = IfrmCheckRequest;
    connect(cmdProcessSelected, &QPushButton::clicked, this,
            [this] { forward("[fCheckRequest.cmdProcessSelected_Click]", [](C& c) { c.cmdProcessSelected_Click(); }); });
    connect(cmdAddJE, &QPushButton::clicked, this,
            [this] { forward("[fCheckRequest.cmdAddJE_Click]", [](C& c) { c.cmdAddJE_Click(); }); });
    connect(cmdVendorEdit, &QPushButton::clicked, this, [this] {
        try {
            cmdVendorEdit_Click();
        } catch (...) { FrameWork::ReportFatalError("[fCheckRequest.cmdVendorEdit_Click]"); }
    });
    auto* g = grdCheckRequests;
    // The cancel flag is passed by reference, so the controller can stop the edit before it
    // starts.
    connect(g, &controls::Grid::BeforeEdit, this, [this](long row, long col, bool& cancel) {
        forward("[fCheckRequest.grdCheckRequests_BeforeEdit]", [&](C& c) {
            c.grdCheckRequests_BeforeEdit(static_cast<int32_t>(row), static_cast<int32_t>(col), cancel);
        });
    });
    connect(g, &controls::Grid::AfterEdit, this, [this](long row, long col) {
        forward("[fCheckRequest.grdCheckRequests_AfterEdit]",
                [&](C& c) { c.grdCheckRequests_AfterEdit(static_cast<int32_t>(row), static_cast<int32_t>(col)); });
    });
    // The row, column and cancel flag are not passed on. The controller is given the whole grid
    // and reads what it needs from it.
    connect(g, &controls::Grid::ValidateEdit, this, [this](long, long, bool&) {
        forward("[fCheckRequest.grdCheckRequests_ValidateEdit]",
                [this](C& c) { c.grdCheckRequests_ValidateEdit(*grdCheckRequests); });
    });
    connect(g, &controls::Grid::ChangeEdit, this, [this] {
        forward("[fCheckRequest.grdCheckRequests_ChangeEdit]",
                [this](C& c) { c.grdCheckRequests_ChangeEdit(*grdCheckRequests); });
    });
    connect(g, &controls::Grid::Click, this, [this] {
        forward("[fCheckRequest.grdCheckRequests_Click]", [this](C& c) { c.grdCheckRequests_Click(*grdCheckRequests); });
    });
    // The arguments are the old row and column followed by the new row and column, each narrowed
    // to int32_t.
    connect(g, &controls::Grid::AfterRowColChange, this, [this](long o, long oc, long n, long nc) {
        forward("[fCheckRequest.grdCheckRequests_AfterRowColChange]", [&](C& c) {
            c.grdCheckRequests_AfterRowColChange(static_cast<int32_t>(o), static_cast<int32_t>(oc),
                                                 static_cast<int32_t>(n), static_cast<int32_t>(nc));
        });
    });
}

// The vendor window is the shared default instance, so repeated clicks show the same window. It
// reads the controller reference only when it unloads, so setting it after Show still takes
// effect.
void fCheckRequest::cmdVendorEdit_Click() {
    auto& vendors = forms::Default<fCheckRequestVendorsMaint>();
    vendors.Show();
    vendors.setCheckRequestRef(parent());
}

void fCheckRequest::Form_Load() {
    forward("[fCheckRequest.Form_Load]", [](IfrmCheckRequest& c) { c.Form_Load(); });
}

void fCheckRequest::Form_Resize() {
    // A minimized window is not laid out.
    if (isMinimized()) return;
    // The controller performs the layout. This window only filters out the minimized case.
    forward("[fCheckRequest.Form_Resize]", [](IfrmCheckRequest& c) { c.Form_Resize(); });
}
