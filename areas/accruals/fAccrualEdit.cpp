/*
 * Builds the accrual editor window and turns each control's signal into a named event raised to
 * its controller. The constructor places the labels, boxes, history list, two grids, buttons, a
 * hidden customer tree and a popup menu in twips. wireEvents then connects every control through
 * raise, which reports any error from a handler as fatal. The window also keeps its own copy of
 * the user's rights, read in Form_Load, and uses them to lock boxes, refuse grid edits, disable
 * Add Accrual and hide the popup menu. ShowCustomerTree switches to customer-tree mode by sliding
 * the whole layout right.
 */
#include "areas/accruals/fAccrualEdit.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace {

// Creates a control of type C on the parent, gives it an object name so it can be found by name,
// and places it in twips.
template <class C> C* placed(QWidget* parent, const std::string& name, int left, int top, int width, int height) {
    auto* c = new C(parent);
    c->setObjectName(QString::fromStdString(name));
    PlaceTwips(c, left, top, width, height);
    return c;
}

// Each label is named after its slot in Label1, so index 4 gives "Label1_4".
QLabel* label(QWidget* parent, const char* text, int index, int left, int top) {
    auto* l = ui_detail::LabelAt(parent, text, left, top, 315);
    l->setObjectName(QString("Label1_%1").arg(index));
    return l;
}

// The four boxes every user only reads: the totals, the customer and the EWP Program sum.
bool alwaysReadOnly(size_t index) { return index == 6 || index == 7 || index == 8 || index == 9; }

// Client size in twips without the tree; ShowCustomerTree widens it by kTreeWidth.
constexpr int kClientWidth = 8025, kClientHeight = 8460;
// The customer tree's column on the left, in customer-tree mode.
constexpr int kTreeWidth = 3120;

}  // namespace

// Text1[1] is never created, so that slot stays empty, and loops over all of Text1 must check for
// null.
fAccrualEdit::fAccrualEdit() {
    setObjectName("fAccrualEdit");
    setCaption("Accrual Edit");
    setMinMaxButtons(false);

    // The customer box at the top; customer-tree mode hides it because the tree names the
    // customer.
    Text1[8] = placed<controls::TextBox>(this, "Text1_8", 120, 120, 6480, 315);
    cmdButton[6] = ui_detail::ButtonAt(this, "Delete", "cmdButton_6", 6780, 90, 1095);

    Label1[4] = label(this, "Description:", 4, 120, 540);
    Text1[0] = placed<controls::TextBox>(this, "Text1_0", 1560, 540, 3480, 315);
    Label1[8] = label(this, "Time Period:", 8, 120, 960);
    Text1[2] = placed<controls::TextBox>(this, "Text1_2", 1560, 960, 1335, 315);
    Label1[9] = label(this, "Date Created:", 9, 120, 1380);
    Text1[3] = placed<controls::TextBox>(this, "Text1_3", 1560, 1380, 3480, 315);
    Label1[10] = label(this, "Last Modified:", 10, 120, 1800);
    Text1[4] = placed<controls::TextBox>(this, "Text1_4", 1560, 1800, 3480, 315);
    Label1[6] = label(this, "Notes:", 6, 120, 2220);
    Text1[5] = placed<controls::TextBox>(this, "Text1_5", 1560, 2220, 3480, 315);
    Label1[3] = label(this, "Date of Estimate:", 3, 3600, 1380);
    dtDate = placed<controls::DTPicker>(this, "dtDate", 3600, 1620, 1440, 315);

    Label1[1] = label(this, "Accrual History", 1, 5280, 540);
    lstLists[0] = placed<controls::ListBox>(this, "lstLists_0", 5280, 840, 2595, 1695);

    Label1[13] = label(this, "EWP Program:", 13, 120, 2640);
    Text1[9] = placed<controls::TextBox>(this, "Text1_9", 1560, 2640, 1095, 315);
    Label1[14] = label(this, "Orlin/Pexa:", 14, 2820, 2640);
    Text1[10] = placed<controls::TextBox>(this, "Text1_10", 3960, 2640, 1095, 315);
    Label1[15] = label(this, "LVL:", 15, 5280, 2640);
    Text1[11] = placed<controls::TextBox>(this, "Text1_11", 5880, 2640, 1095, 315);

    Label1[2] = label(this, "Accrual Basis and Adjustments", 2, 120, 3060);
    VSFlexGrid1[0] = placed<controls::Grid>(this, "VSFlexGrid1_0", 120, 3360, 7755, 2055);
    Label1[11] = ui_detail::LabelLeftOf(this, "Total Accrual:", 6420, 5475, 1335, 315);
    Label1[11]->setObjectName("Label1_11");
    Text1[6] = placed<controls::TextBox>(this, "Text1_6", 6420, 5475, 1455, 315);

    Label1[7] = label(this, "Mill Allocations", 7, 120, 5520);
    VSFlexGrid1[1] = placed<controls::Grid>(this, "VSFlexGrid1_1", 120, 5850, 7755, 1575);
    Label1[12] = ui_detail::LabelLeftOf(this, "Total Allocation:", 6420, 7485, 1335, 315);
    Label1[12]->setObjectName("Label1_12");
    Text1[7] = placed<controls::TextBox>(this, "Text1_7", 6420, 7485, 1455, 315);

    cmdButton[4] = ui_detail::ButtonAt(this, "Add Allocation", "cmdButton_4", 120, 7920, 1455);
    cmdButton[3] = ui_detail::ButtonAt(this, "Add Adj.", "cmdButton_3", 1740, 7920, 1095);
    cmdButton[2] = ui_detail::ButtonAt(this, "Add Accrual", "cmdButton_2", 3000, 7920, 1335);
    cmdButton[5] = ui_detail::ButtonAt(this, "Save", "cmdButton_5", 4500, 7920, 1095);
    cmdButton[1] = ui_detail::ButtonAt(this, "Cancel", "cmdButton_1", 5640, 7920, 1095);
    cmdButton[0] = ui_detail::ButtonAt(this, "OK", "cmdButton_0", 6780, 7920, 1095);
    // Save and Cancel are built but hidden, so only OK, Delete and the three add buttons show.
    cmdButton[5]->hide();
    cmdButton[1]->hide();
    setFixedClientSizeTwips(kClientWidth, kClientHeight);

    for (const char* key : {"Closed", "Open"}) imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));
    // Leaves a 120-twip margin on each side: the width 3120 - 240 = 2880 ends the tree at 3000,
    // before the shifted controls, which start at 120 + 3120 = 3240.
    tvCustomers = placed<controls::TreeView>(this, "tvCustomers", 120, 120, kTreeWidth - 240, kClientHeight - 240);
    tvCustomers->setImageList(&imlToolbarIcons);
    tvCustomers->hide();

    // The created and last-modified dates and the four always-read-only boxes start locked;
    // SetEditable skips all of them, so they stay locked.
    for (size_t i : {3u, 4u, 6u, 7u, 8u, 9u}) Text1[i]->setLocked(true);
    for (size_t i : {6u, 7u, 9u}) Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each grid gets one fixed header row and no fixed column.
    for (auto* g : VSFlexGrid1) {
        g->setFixedRows(1);
        g->setFixedCols(0);
    }

    mnuEdit = new QMenu("mnuEdit", this);
    mnuEditDelete = mnuEdit->addAction("Delete");
    mnuEditDelete->setObjectName("mnuEditDelete");
    mnuEditFiller = mnuEdit->addSeparator();
    mnuEditCopy = mnuEdit->addAction("Copy Accrual");
    mnuEditCopy->setObjectName("mnuEditCopy");
    wireEvents();
}

// Any exception from the controller's handler is caught here and reported as fatal under the tag,
// so it never unwinds into Qt's signal dispatch.
void fAccrualEdit::raise(const char* tag, const std::string& name, forms::EventArgs& args) {
    try {
        RaiseEvent(name, args);
    } catch (...) { FrameWork::ReportFatalError(tag); }
}

void fAccrualEdit::wireEvents() {
    // The button's slot goes out as a.index, which lets the controller tell OK (0) from Delete
    // (6).
    for (int i = 0; i < static_cast<int>(cmdButton.size()); ++i)
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] {
            forms::EventArgs a;
            a.index = i;
            raise("[fAccrualEdit_cmdButton_Click]", "CommandButton_Click", a);
        });
    connect(lstLists[0], &controls::ListBox::Click, this, [this] {
        forms::EventArgs a;
        a.index = 0;
        raise("[fAccrualEdit_lstLists_Click]", "ListBox_Click", a);
    });
    // Skips the empty slot. The handler can set a.cancel, which is copied back so the box keeps
    // focus.
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i)
        if (Text1[i]) connect(Text1[i], &controls::TextBox::Validate, this, [this, i](bool& cancel) {
            forms::EventArgs a;
            a.index = i;
            raise("[fAccrualEdit_Text1_Validate]", "TextBox_Validate", a);
            cancel = a.cancel;
        });
    for (int i = 0; i < 2; ++i) {
        controls::Grid* g = VSFlexGrid1[i];
        // Handled in the window, not raised: without the save right, every edit is refused before
        // it starts, on top of the grid's edit mode.
        connect(g, &controls::Grid::BeforeEdit, this, [this](long, long, bool& cancel) {
            if (!rights_.save) cancel = true;
        });
        // Builds a handler that raises the given event with the grid's index and the row and
        // column as Int32 values.
        auto rowCol = [this, i](const char* tag, const char* name) {
            return [this, i, tag, name](long row, long col) {
                forms::EventArgs a;
                a.index = i;
                a.values = {basic::Variant(static_cast<int32_t>(row)), basic::Variant(static_cast<int32_t>(col))};
                raise(tag, name, a);
            };
        };
        connect(g, &controls::Grid::AfterEdit, this, rowCol("[fAccrualEdit_VSFlexGrid1_AfterEdit]", "VSGrid_AfterEdit"));
        connect(g, &controls::Grid::CellChanged, this,
                rowCol("[fAccrualEdit_VSFlexGrid1_CellChanged]", "VSGrid_CellChanged"));
        // The finish flag goes out as a third value after row and column.
        connect(g, &controls::Grid::ComboCloseUp, this, [this, i](long row, long col, bool& finish) {
            forms::EventArgs a;
            a.index = i;
            a.values = {basic::Variant(static_cast<int32_t>(row)), basic::Variant(static_cast<int32_t>(col)),
                        basic::Variant(finish)};
            raise("[fAccrualEdit_VSFlexGrid1_ComboCloseUp]", "VSGrid_ComboCloseUp", a);
        });
        // Button 2 is the right button and opens the popup for this grid. A mouse down, click or
        // cell move each record this grid as focusedGrid_.
        connect(g, &controls::Grid::MouseDown, this, [this, g](int button, int, double, double) {
            focusedGrid_ = g;
            if (button == 2) OpenPopup(g);
        });
        connect(g, &controls::Grid::Click, this, [this, g] { focusedGrid_ = g; });
        connect(g, &controls::Grid::AfterRowColChange, this, [this, g](long, long, long, long) { focusedGrid_ = g; });
    }
    // A click on no node is ignored; the node's key is the only value passed.
    connect(tvCustomers, &controls::TreeView::NodeClick, this, [this](controls::Node* node) {
        if (!node) return;
        forms::EventArgs a;
        a.values = {basic::Variant(node->Key())};
        raise("[fAccrualEdit_tvCustomers_NodeClick]", "TreeView_NodeClick", a);
    });
    connect(mnuEditDelete, &QAction::triggered, this, [this] {
        forms::EventArgs a;
        a.values = {basic::Variant(std::string("mnuEditDelete"))};
        raise("[fAccrualEdit_mnuEditDelete_Click]", "Menu_Click", a);
    });
    // Copy raises "Clone" straight away with empty arguments, instead of going through Menu_Click
    // as Delete does.
    connect(mnuEditCopy, &QAction::triggered, this, [this] {
        forms::EventArgs a;
        raise("[fAccrualEdit_mnuEditCopy_Click]", "Clone", a);
    });
}

// Runs at most once. It moves every direct child except the tree right by the tree's width in
// pixels, so a control at 120 twips lands at 3240. It hides the customer box and widens the client
// to 8025 + 3120 = 11145 twips.
void fAccrualEdit::ShowCustomerTree() {
    if (customerTree_) return;
    customerTree_ = true;
    const int shift = ui_detail::Px(kTreeWidth);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != tvCustomers) child->move(child->x() + shift, child->y());
    Text1[8]->hide();
    tvCustomers->show();
    setFixedClientSizeTwips(kClientWidth + kTreeWidth, kClientHeight);
}

// Does nothing without the popup right. With a grid the menu shows only Delete; for the form
// itself it shows only Copy Accrual. The separator is hidden either way.
void fAccrualEdit::OpenPopup(controls::Grid* grid) {
    if (!rights_.popupMenu) return;
    if (grid) focusedGrid_ = grid;
    mnuEditDelete->setVisible(grid != nullptr);
    mnuEditFiller->setVisible(false);
    mnuEditCopy->setVisible(grid == nullptr);
    PopupMenu(mnuEdit);
}

// A right click on the form opens the popup with no grid, so only Copy Accrual shows.
void fAccrualEdit::mousePressEvent(QMouseEvent* event) {
    try {
        if (event->button() == Qt::RightButton) OpenPopup(nullptr);
    } catch (...) { FrameWork::ReportFatalError("[fAccrualEdit_Form_MouseDown]"); }
}

// The rights are read before SetEditable and the Add Accrual button, because both read rights_, as
// do the grid edit check and OpenPopup. With no permissions the rights are default-constructed.
// Errors here are rethrown with the tag, not reported as fatal.
void fAccrualEdit::Form_Load() {
    try {
        CenterOnScreen();
        forms::Form::Form_Load();
        auto user = gAppSetting().Permissions();
        rights_ = user ? accruals::AccrualEditRightsFor(*user) : accruals::AccrualEditRights{};
        SetEditable(rights_.editText);
        if (!rights_.save) cmdButton[2]->setEnabled(false);
        DisplayColors();
    } catch (...) { basic::Reraise("[fAccrualEdit.Form_Load]"); }
}

// The argument governs only the boxes. Grid edit mode follows the save right whatever is passed,
// so a user who may edit text but not save can type in the boxes but not in the grids.
void fAccrualEdit::SetEditable(bool editable) {
    for (size_t i = 0; i < Text1.size(); ++i)
        if (Text1[i] && !alwaysReadOnly(i) && i != 3 && i != 4) Text1[i]->setLocked(!editable);
    for (auto* g : VSFlexGrid1) g->setEditable(rights_.save ? controls::geKeyboardMouse : controls::geNone);
}

// The controller decides whether to close; its a.cancel keeps the window open.
void fAccrualEdit::Form_QueryUnload(bool& cancel, int unloadMode) {
    forms::EventArgs a;
    a.unloadMode = unloadMode;
    raise("[fAccrualEdit_Form_QueryUnload]", "Form_QueryUnload", a);
    cancel = a.cancel;
}
