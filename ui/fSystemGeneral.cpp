#include "ui/fSystemGeneral.h"

#include <QMenu>
#include <QVBoxLayout>

#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"

namespace {
// The subtotal rows: a pale yellow (0x00BBGGRR 0xEFF8 is red 248, green 239, blue 0).
constexpr forms::OleColor kSubtotalBackColor = 0xEFF8;
}

fSystemGeneral::fSystemGeneral() {
    setObjectName("fSystemGeneral");
    setCaption("General Results");
    setMinMaxButtons(true);
    setClientSizeTwips(10185, 3090);
    VSGrid = new controls::Grid(this);
    VSGrid->setObjectName("VSGrid");
    // The grid fills the window and follows its size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VSGrid);
    // The File menu is never shown in a menu bar: it pops up on a right click.
    mnuFile = new QMenu("File", this);
    mnuFile->setObjectName("mnuFile");
    mnuFilePrint = mnuFile->addAction("Print");
    mnuFilePrint->setObjectName("mnuFilePrint");
    connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    connect(VSGrid, &controls::Grid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2) VSGrid->PopupMenu(mnuFile);
    });
}

void fSystemGeneral::Form_Load() { LedgraForm::DisplayColors(*this); }

void fSystemGeneral::Form_Activate() {
    VSGrid->AutoSize(0, VSGrid->Cols() - 1);
    applyLook();
}

void fSystemGeneral::applyLook() {
    // One fixed look for every result: read-only cells selected as blocks, no merging, text
    // on one line, white cells, and the last column left at its own width.
    VSGrid->setEditable(controls::geNone);
    VSGrid->setSelectionMode(controls::gsmFree);
    VSGrid->setAllowSelection(true);
    VSGrid->setMergeCells(controls::gmNever);
    VSGrid->setWordWrap(false);
    VSGrid->setExtendLastCol(false);
    VSGrid->setBackColor(forms::vbWhite);
}

void fSystemGeneral::UpdateState() {
    VSGrid->AutoSize(0, VSGrid->Cols() - 1);
    applyLook();
    // With subtotals the groups can be folded from an outline bar.
    VSGrid->setOutlineBar(controls::gobComplete);
    for (long col = VSGrid->FixedCols(); col < VSGrid->Cols(); ++col)
        VSGrid->Subtotal(controls::gstSum, 0, col, "", kSubtotalBackColor, -1, true);
}

void fSystemGeneral::setHeadingRows(long rows) { VSGrid->setFixedRows(rows); }
void fSystemGeneral::setHeadingCols(long cols) { VSGrid->setFixedCols(cols); }
void fSystemGeneral::setColumnHeadings(const std::string& headings) { VSGrid->setFormatString(headings); }
long fSystemGeneral::Rows() const { return VSGrid->Rows(); }
void fSystemGeneral::setRows(long rows) { VSGrid->setRows(rows); }
long fSystemGeneral::Cols() const { return VSGrid->Cols(); }
void fSystemGeneral::setCols(long cols) { VSGrid->setCols(cols); }
std::string fSystemGeneral::Text(long row, long col) const { return VSGrid->TextMatrix(row, col); }
void fSystemGeneral::setText(long row, long col, const std::string& text) { VSGrid->setTextMatrix(row, col, text); }
long fSystemGeneral::FixedRows() const { return VSGrid->FixedRows(); }
void fSystemGeneral::setFixedRows(long rows) { VSGrid->setFixedRows(rows); }
long fSystemGeneral::FixedCols() const { return VSGrid->FixedCols(); }
void fSystemGeneral::setFixedCols(long cols) { VSGrid->setFixedCols(cols); }
void fSystemGeneral::SelectCells(long row1, long col1, long row2, long col2) { VSGrid->Select(row1, col1, row2, col2); }
void fSystemGeneral::setColHidden(long col, bool hidden) { VSGrid->setColHidden(col, hidden); }
void fSystemGeneral::setSort(int setting) { VSGrid->setSort(setting); }

void fSystemGeneral::setSortBy(long col1, long col2, int setting) {
    VSGrid->Select(VSGrid->FixedRows(), col1, VSGrid->Rows() - 1, col2);
    VSGrid->setSort(setting);
    VSGrid->Select(VSGrid->FixedRows(), VSGrid->FixedCols());
}

void fSystemGeneral::mnuFilePrint_Click() {
    // Landscape, half-inch margins; the print dialog asks first.
    try {
        VSGrid->PrintGrid(reportName_, true, 2, 720, 720, 720, 720);
    } catch (const basic::Error& e) {
        forms::MsgBox("The results could not be printed: " + e.description(), forms::vbOKOnly | forms::vbExclamation,
                      "Print");
    }
}
