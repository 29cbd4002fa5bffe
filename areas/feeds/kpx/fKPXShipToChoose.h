#pragma once
// "Choose Ship-To": every live ship-to of both feeds with the store it is mapped to; the user
// picks one for a sales line, and may map a ship-to to a store on the spot (the button of the
// store column). Once per run, modal, hidden by OK and Cancel; the caller reads FormCancel and
// KPXShipToID (ShiptoName, ShipToLocation) back and does the writing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; class TextBox; }

class fKPXShipToChoose : public forms::Form {
    Q_OBJECT
public:
    fKPXShipToChoose();

    enum Column : long { colRetailerName = 1, colShipToID = 2, colLocation = 5, colStore = 7, colStoreID = 8,
                         colKPXShipToID = 9 };

    controls::Grid* grdShipTo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;
    QLabel* Label1;
    controls::TextBox* txtChosen;

    bool FormCancel() const { return formCancel_; }
    // Of the first selected row; -1 and "" when no data row is selected.
    int32_t KPXShipToID() const;
    std::string ShiptoName() const;
    std::string ShipToLocation() const;
    // Reads the list again (ship-tos made or changed elsewhere show), then selects the row of
    // the ID, if there is one.
    void LoadData(int32_t kpxShipToID);

    void grdShipTo_CellButtonClick(long row, long col);
    void cmdNoSelection_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void PopulateGrid();
    long FindKPXShipToID(int32_t id) const;
    long firstSelectedRow() const;
    void grdShipTo_AfterDataRefresh();
    void grdShipTo_AfterSelChange(long newRow);

    std::shared_ptr<ado::Recordset> shipTos_;
    bool formCancel_ = false;
    bool mayChange_ = false;
};
