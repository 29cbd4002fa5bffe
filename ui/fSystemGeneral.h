#pragma once
// "General Results": a table of results in one grid, filled by its caller cell by cell,
// with subtotals per group of column 0 (UpdateState), shown modally. A right click on the
// grid offers Print. A new window for each use.
//
//   auto* w = new fSystemGeneral();
//   w->Load();
//   w->setFixedCols(2); w->setFixedRows(1); w->setRows(n); w->setCols(m);
//   w->setColumnHeadings("||Retailer|…|Total"); w->setReportName("…");
//   w->setText(r, c, "…"); …
//   w->setColHidden(0, true); w->setSortBy(0, 2, 1); w->UpdateState();
//   w->ShowModal();
#include <string>

#include "platform/forms/Form.h"

class QMenu;
class QAction;
namespace controls { class Grid; }

class fSystemGeneral : public forms::Form {
    Q_OBJECT
public:
    fSystemGeneral();

    // Sizes the columns to their contents, applies the window's grid look and adds a sum of
    // every data column per group of equal values in column 0.
    void UpdateState();

    void setHeadingRows(long rows);
    void setHeadingCols(long cols);
    // The headings from column 0 on, separated by "|".
    void setColumnHeadings(const std::string& headings);
    // The document name when printing.
    void setReportName(const std::string& name) { reportName_ = name; }
    const std::string& ReportName() const { return reportName_; }
    long Rows() const;
    void setRows(long rows);
    long Cols() const;
    void setCols(long cols);
    std::string Text(long row, long col) const;
    void setText(long row, long col, const std::string& text);
    long FixedRows() const;
    void setFixedRows(long rows);
    long FixedCols() const;
    void setFixedCols(long cols);
    // A row2 or col2 of -1 takes the first corner's.
    void SelectCells(long row1, long col1, long row2 = -1, long col2 = -1);
    void setColHidden(long col, bool hidden);
    // Sorts the selected rows by the selected columns.
    void setSort(int setting);
    // Sorts every data row by columns col1 … col2, then puts the cursor at the first data cell.
    void setSortBy(long col1, long col2, int setting);

    controls::Grid* VSGrid;
    QMenu* mnuFile;
    QAction* mnuFilePrint;

    void mnuFilePrint_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void applyLook();
    std::string reportName_;
};
