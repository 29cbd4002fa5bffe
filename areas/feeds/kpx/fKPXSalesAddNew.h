#pragma once
// "KPX Sales Add New": one pending sales line typed by hand, its product and ship-to picked in
// their choosers. The review window's Insert New shows it modally and fills its list again
// afterwards; OK (after a successful save) and Cancel hide it.
#include "platform/forms/Form.h"

class QPushButton;
namespace controls { class DTPicker; class TextBox; }

class fKPXSalesAddNew : public forms::Form {
    Q_OBJECT
public:
    fKPXSalesAddNew();

    controls::DTPicker* dtActivityDate;
    controls::TextBox* txtWarehouse;
    controls::TextBox* txtCustomer;
    controls::TextBox* txtSalesAmt;
    controls::TextBox* txtMajorMinorID;
    controls::TextBox* txtKPXShipToID;
    controls::TextBox* txtShipToName;
    controls::TextBox* txtShipToLocation;
    QPushButton* cmdMajorMinorID;
    QPushButton* cmdKPXShipToID;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdMajorMinorID_Click();
    void cmdKPXShipToID_Click();

protected:
    void Form_Load() override;

private:
    void SaveRecord();
};
