#pragma once
// What the two add-ship-to windows share: the column of labelled boxes, the three buttons, the
// filling from a sales line in either flavour, the retailer choice and the writing of the new
// ship-to. fKPXShipToAdd and the view fDShipToAdd differ only in where Choose Retailer sits,
// how wide the boxes are and who answers the buttons.
#include <QLabel>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/forms/Form.h"

class QPushButton;
class IKPXShipToSink;
class clsKPXSales;
class clsKPXShipTo;

namespace feeds {

class ShipToAddForm : public forms::Form {
    Q_OBJECT
public:
    controls::ControlArray<QLabel> Label1;
    controls::TextBox* txtRetailer;
    controls::TextBox* txtShipToID;
    controls::TextBox* txtSuperBroup;
    controls::TextBox* txtBranch;
    controls::TextBox* txtStoreNo;
    controls::TextBox* txtLocation;
    controls::TextBox* txtState;
    controls::TextBox* txtRetailerRegionDesc;
    QPushButton* cmdChooseRetailer;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    // The retailer region chosen so far; 0 or less: none.
    int32_t ChosenRetailerRegionID() const { return regionID_; }
    // Puts the boxes in the Rovell order and labels (Super Group, Buying Group, Retailer
    // Name …) with the Ship To ID box hidden.
    void RovellLayout();
    bool IsRovellLayout() const { return rovell_; }

protected:
    // `chooseBeside`: Choose Retailer right of the Matched Retailer box (else bottom left).
    ShipToAddForm(const char* name, int boxWidth, bool chooseBeside);

    // The load step both windows share: centre, empty every box, digits-only boxes.
    void prepare();
    void fillFrom(const clsKPXSales& line);
    // The Select Retailer dialog; the Rovell layout offers the "CAD" retailers only.
    void chooseRetailer();
    // The OK steps: validation (a message box and false when refused), the new ship-to written
    // (with the code "ROV" in the Rovell layout or when `code` says so), the caller told.
    bool writeShipTo(IKPXShipToSink* caller, const std::string& code);

    int32_t regionID_ = 0;
    bool rovell_ = false;
};

}  // namespace feeds
