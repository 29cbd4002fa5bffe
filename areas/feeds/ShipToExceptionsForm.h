#pragma once
// "Import Exceptions", for one feed: the exceptions of one ship-to list import, one row each;
// for a ship-to the import could not match to a retailer or a store, the button of "Matched
// Store" (which takes no typed text) picks a retailer region and writes it to the ship-to at
// once. The ship-to maintenance window shows it modally after an import that reports
// exceptions; Done hides it, and it keeps the import until the next one replaces it. Each feed
// has its own window (fKPXShipToExceptions, fTamberShipToExceptions), which hands the import's
// exceptions over as ShipToExceptionRows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "areas/feeds/FeedExceptions.h"
#include "platform/forms/Form.h"

class QPushButton;
class clsFeedShipTo;
namespace controls { class Grid; }

namespace feeds {

// One exception as the window lists it: the ship-to and its ID for the two matching kinds.
struct ShipToExceptionRow {
    int32_t row = 0;
    int32_t kind = kCritical;
    std::string message;
    std::shared_ptr<clsFeedShipTo> shipTo;
    int32_t shipToKey = 0;
};

// The ship-to a row's store choice is written to, by its ID (nullptr when the import has none).
using ShipToLookup = std::function<std::shared_ptr<clsFeedShipTo>(int32_t shipToKey)>;

// The rows of a ship-to import's exceptions, in their order; the sales kinds give none.
template <class Feed, class ExceptionList>
std::vector<ShipToExceptionRow> ShipToExceptionRows(const ExceptionList& exceptions) {
    std::vector<ShipToExceptionRow> rows;
    for (const auto& e : exceptions) {
        ShipToExceptionRow row{e->RowID(), e->ExceptionType(), e->Message(), nullptr, 0};
        if (row.kind == kRootMatch) row.shipTo = std::static_pointer_cast<typename Feed::MatchRoot>(e)->record();
        else if (row.kind == kStoreMatch) row.shipTo = std::static_pointer_cast<typename Feed::MatchStore>(e)->record();
        else if (row.kind != kCritical && row.kind != kValidation) continue;
        if (row.shipTo) row.shipToKey = Feed::IdOf(*std::static_pointer_cast<typename Feed::ShipTo>(row.shipTo));
        rows.push_back(std::move(row));
    }
    return rows;
}

class ShipToExceptionsForm : public forms::Form {
    Q_OBJECT
public:
    enum Column : long { colRow = 1, colCategory = 2, colStatus = 3, colShipToID = 4, colMatched = 9, colRegionID = 10 };

    controls::Grid* grdExceptions;
    QPushButton* cmdDone;

    void grdExceptions_CellButtonClick(long row, long col);

protected:
    explicit ShipToExceptionsForm(const char* name);

    void Form_Load() override;
    // Keeps the import (alive for `find`) and fills the grid from its rows.
    void setRows(std::vector<ShipToExceptionRow> rows, ShipToLookup find, std::shared_ptr<const void> importer);

private:
    void PopulateGrid();
    void AddRow(const std::vector<std::string>& texts, int32_t shipToKey);
    std::string tag(const char* procedure) const;

    std::string name_;
    std::vector<ShipToExceptionRow> rows_;
    ShipToLookup find_;
    std::shared_ptr<const void> importer_;
    bool mayChange_ = false;
};

}  // namespace feeds
