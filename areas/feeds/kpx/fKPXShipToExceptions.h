#pragma once
// "Import Exceptions": the exceptions of one ship-to list import, one row each; for a
// ship-to the import could not match to a retailer or a store, the button of "Matched Store"
// picks a retailer region and writes it to the ship-to at once. The ship-to maintenance window
// shows it modally after an import that reports exceptions; Done hides it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QPushButton;
class clsKPXShipToImport;
namespace controls { class Grid; }

class fKPXShipToExceptions : public forms::Form {
    Q_OBJECT
public:
    fKPXShipToExceptions();

    enum Column : long { colRow = 1, colCategory = 2, colStatus = 3, colShipToID = 4, colMatched = 9, colRegionID = 10 };

    controls::Grid* grdExceptions;
    QPushButton* cmdDone;

    // Keeps the importer and fills the grid from its exceptions.
    void setKPXShipToImport(std::shared_ptr<clsKPXShipToImport> importer);

    void grdExceptions_CellButtonClick(long row, long col);

protected:
    void Form_Load() override;

private:
    void PopulateGrid();
    void AddRow(const std::vector<std::string>& texts, int32_t kpxShipToID);

    std::shared_ptr<clsKPXShipToImport> importer_;
    bool mayChange_ = false;
};
