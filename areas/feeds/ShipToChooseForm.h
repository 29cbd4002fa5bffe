#pragma once
// "Choose Ship-To", for one feed: every live ship-to of the feed with the store it is mapped
// to; the user picks one for a sales line, and may map a ship-to to a store on the spot (the
// button of the store column, which takes no typed text). Once per run, modal, without a close
// box, hidden by OK and Cancel; the caller reads FormCancel and the chosen ship-to (ShiptoName,
// ShipToLocation) back and does the writing. Each feed has its own window (fKPXShipToChoose,
// fTamberShipToChoose), given its queries and names in a ShipToChooseFeed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; class TextBox; }

namespace feeds {

struct ShipToChooseFeed {
    const char* name;         // the window's name, which its error tags begin with
    const char* keyHeading;   // the heading of the hidden ID column: "KPXShipToID"
    // The list: RetailerName, ShipToID, Branch, StoreNo, Location, StoreState,
    // RetailerRegionDesc, RetailerRegionID and the key, in this order.
    std::function<std::shared_ptr<ado::Recordset>()> read;
    // Maps a ship-to to a store (0 or less: to none).
    std::function<void(int32_t shipToKey, int32_t retailerRegionID)> associate;
    // The tags of the load handler and of ShiptoName, as each feed's window has them.
    const char* loadTag = nullptr;        // nullptr: "[<name>_Form_Load]"
    const char* nameProcedure = "ShiptoName";
};

class ShipToChooseForm : public forms::Form {
    Q_OBJECT
public:
    enum Column : long { colRetailerName = 1, colShipToID = 2, colLocation = 5, colStore = 7, colStoreID = 8,
                         colShipToKey = 9 };

    controls::Grid* grdShipTo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;
    QLabel* Label1;
    controls::TextBox* txtChosen;

    bool FormCancel() const { return formCancel_; }
    // Of the first selected row; -1 and "" when no data row is selected.
    int32_t ChosenShipToKey() const;
    std::string ShiptoName() const;
    std::string ShipToLocation() const;
    // Reads the list again (ship-tos made or changed elsewhere show), then selects the row of
    // the ID, if there is one; else the earlier choice stays selected.
    void LoadData(int32_t shipToKey);

    void grdShipTo_CellButtonClick(long row, long col);
    void cmdNoSelection_Click();

protected:
    explicit ShipToChooseForm(ShipToChooseFeed feed);

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Resize() override;

private:
    void PopulateGrid();
    long FindShipToKey(int32_t id) const;
    long firstSelectedRow() const;
    void grdShipTo_AfterDataRefresh();
    void grdShipTo_AfterSelChange(long newRow);
    std::string tag(const char* procedure) const;

    ShipToChooseFeed feed_;
    std::shared_ptr<ado::Recordset> shipTos_;
    bool formCancel_ = false;
    bool mayChange_ = false;
};

}  // namespace feeds
