#pragma once
// "KPX Sales Exceptions": the Critical, Shipto Match and Product Match exceptions of one
// finished sales import, one row each; the button of a line's ship-to column picks a ship-to in
// the chooser and writes it to the line at once. The review window shows it modally after an
// import that reports exceptions; Done hides it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QPushButton;
class clsKPXSalesImport;
class IKPXException;
namespace controls { class Grid; }

class fKPXSalesExceptions : public forms::Form {
    Q_OBJECT
public:
    fKPXSalesExceptions();

    enum Column : long { colRow = 1, colCategory = 2, colStatus = 3, colAmt = 4, colShipToName = 5, colMajorMinor = 6,
                         colProdDesc = 7, colProduct = 8, colKPXShipTo = 9 };

    controls::Grid* grdExceptions;
    QPushButton* cmdDone;

    // Keeps the importer and fills the grid from its exceptions (loading the window first).
    void setKPXSalesImport(std::shared_ptr<clsKPXSalesImport> importer);

    void grdExceptions_CellButtonClick(long row, long col);

protected:
    void Form_Load() override;

private:
    void PopulateGrid();
    void AddRow(const std::vector<std::string>& texts, int32_t kpxSalesID);

    std::shared_ptr<clsKPXSalesImport> importer_;
    bool mayChange_ = false;
};
