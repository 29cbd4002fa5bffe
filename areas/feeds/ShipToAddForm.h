#pragma once
// What the add-ship-to windows of the feeds share: the column of labelled boxes, the three
// buttons, the filling from a sales line, the retailer choice, the checks of OK and the writing
// of the new ship-to. fKPXShipToAdd and the view fDShipToAdd differ only in where Choose
// Retailer sits, how wide the boxes are and who answers the buttons; fTamberShipToAdd has a
// layout of its own (ShipToAddLayout) and writes a Tamber ship-to.
#include <QLabel>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/forms/Form.h"

class QPushButton;
class IKPXShipToSink;
class clsFeedSales;
class clsFeedShipTo;
class clsKPXSales;
class clsKPXShipTo;

namespace feeds {

// A layout given box by box, in twips: the seven boxes (Retailer Name, Ship To ID, Branch,
// Store No, Location, State, Matched Retailer) at one left edge, their labels right-aligned
// in a column left of them, and the three buttons where the layout puts them.
struct ShipToAddLayout {
    int boxLeft;
    int boxWidth;
    int boxHeight;
    int boxTops[7];
    int labelLeft;
    int labelWidth;
    int lastLabelLeft;    // the Matched Retailer label's column
    int lastLabelWidth;
    int chooseLeft, chooseTop, chooseWidth, chooseHeight;
    int cancelLeft, okLeft, buttonsTop, buttonWidth, buttonHeight;
    int width, height;    // the client area
};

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
    ShipToAddForm(const char* name, const ShipToAddLayout& layout);

    // The load step both windows share: centre, empty every box, digits-only boxes, and each
    // text box kept to the size of its column in `table` (KPXShipTo or TamberShipTo).
    void prepare(const char* table);
    void fillFrom(const clsKPXSales& line);
    // The feed-neutral filling: name, ship-to number ("0" for none), customer as branch,
    // city and state; Store No and the chosen retailer stay as they are.
    void fillFromLine(const clsFeedSales& line);
    // The Select Retailer dialog; the Rovell layout offers the "CAD" retailers only.
    void chooseRetailer();
    // The OK steps: validation (a message box and false when refused), the new ship-to written
    // (with the code "ROV" in the Rovell layout or when `code` says so), the caller told.
    bool writeShipTo(IKPXShipToSink* caller, const std::string& code);
    // OK's checks with their "Validation Error" box: false when refused; `shipToID` then holds
    // the number to write. `onFile` (when given) answers whether the name and number are
    // stored already.
    bool validEntries(int32_t& shipToID,
                      const std::function<bool(const std::string&, int32_t)>& onFile = nullptr);
    // The entries into a new record, in the order the record takes them.
    void fillRecord(clsFeedShipTo& shipTo, int32_t shipToID) const;

    int32_t regionID_ = 0;
    bool rovell_ = false;
};

}  // namespace feeds
