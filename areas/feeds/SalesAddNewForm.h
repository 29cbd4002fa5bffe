#pragma once
// The manual sales line dialog both feeds share ("KPX Sales Add New", "Tamber Sales Add New"):
// one pending line typed by hand, its product and ship-to picked in the feed's choosers. The
// review window's Insert New makes one for each use, shows it modally and fills its list again
// afterwards; OK (after a successful save) and Cancel hide it.
//
// OK refuses an amount that is no number ("Please enter a numeric Sales Amount.") and one too
// large for an amount ("The Sales Amount is too large."), keeping the entries; empty product
// and ship-to boxes become -1. A feed's dialog is a named subclass that gives its texts, its
// choosers and its insert.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class DTPicker; class TextBox; }

namespace feeds {

// Where the dialog's controls stand, in twips. The rows start at 180 and are 420 apart; each
// label ends just left of its box.
struct SalesAddNewLayout {
    int boxLeft = 1680;          // the boxes of the entered values and the two codes
    int dateWidth = 1500;
    int codeWidth = 1500;        // the amount and the two codes
    int textWidth = 2400;        // branch and customer
    int shownLeft = 1680;        // the ship-to's name and location, shown only
    int shownWidth = 2400;
    int selectLeft = 3300, selectWidth = 800, selectRaise = 30;   // the two "Select" buttons
    int okLeft = 1680, cancelLeft = 2805, buttonWidth = 975, buttonHeight = 0;   // 0: the house height
    int buttonTop = 3660;
    int clientWidth = 4680, clientHeight = 4260;
};

struct SalesAddNewFeed {
    const char* formName;        // "fTamberSalesAddNew": object name and error tags
    const char* caption;         // "Tamber Sales Add New"
    const char* shipToLabel;     // "Tamber ShipTo ID:"
    const char* shipToBoxName;   // "txtTamberShipToID"
    const char* shipToButtonName;   // "cmdTamberShipToID"
    const char* salesTable;      // "TamberSales": the table the line goes to
    bool escapeCancels = true;   // Escape presses Cancel
    SalesAddNewLayout layout = {};
};

class SalesAddNewForm : public forms::Form {
    Q_OBJECT
public:
    explicit SalesAddNewForm(SalesAddNewFeed feed);

    controls::DTPicker* dtActivityDate;
    controls::TextBox* txtWarehouse;
    controls::TextBox* txtCustomer;
    controls::TextBox* txtSalesAmt;
    controls::TextBox* txtMajorMinorID;
    controls::TextBox* txtShipToKey;     // the feed's ship-to ID
    controls::TextBox* txtShipToName;
    controls::TextBox* txtShipToLocation;
    QPushButton* cmdMajorMinorID;
    QPushButton* cmdShipToKey;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    // The labels: 0 date, 1 branch, 2 customer, 3 amount, 4 ship-to ID, 5 ship-to name,
    // 6 location, 7 product code.
    QLabel* Label1[8];

    void cmdOK_Click();
    void cmdMajorMinorID_Click();
    void cmdShipToKey_Click();

protected:
    void Form_Load() override;

    // The product chooser: false when cancelled, else the code chosen (negative: none).
    virtual bool chooseProduct(int32_t& majorMinorID) = 0;
    // The ship-to chooser, opened on `current` (-1: none): false when cancelled.
    virtual bool chooseShipTo(int32_t current, int32_t& shipToID, std::string& name, std::string& location) = 0;
    // Inserts the line the boxes hold (they passed the checks).
    virtual void insertLine() = 0;

    std::string tag(const char* procedure) const;

    SalesAddNewFeed feed_;

private:
    void SaveRecord();
};

// The two choosers as the dialog runs them, for a feed's chooseProduct and chooseShipTo: the
// product chooser is made for each use; the ship-to chooser is the feed's one window, which
// stays loaded, hidden, with the list it first read. `keyOf` reads the chosen ship-to's ID.
template <class ProductChooser> bool RunProductChooser(int32_t& majorMinorID) {
    auto* chooser = new ProductChooser();
    chooser->Load();
    chooser->ShowModal();
    const bool chosen = !chooser->FormCancel();
    if (chosen) majorMinorID = chooser->MajorMinorID();
    chooser->Unload();
    return chosen;
}

template <class ShipToChooser, class KeyOf>
bool RunShipToChooser(int32_t current, int32_t& shipToID, std::string& name, std::string& location, KeyOf keyOf) {
    auto& chooser = forms::Default<ShipToChooser>();
    chooser.LoadData(current);
    chooser.ShowModal();
    if (chooser.FormCancel()) return false;
    shipToID = keyOf(chooser);
    name = chooser.ShiptoName();
    location = chooser.ShipToLocation();
    return true;
}

}  // namespace feeds
