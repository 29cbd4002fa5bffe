#pragma once
// "KPX Sales Add New" (the shared manual line dialog, areas/feeds/SalesAddNewForm.h): the KPX
// product and ship-to choosers, and the line stored in KPXSales.
#include "areas/feeds/SalesAddNewForm.h"

class fKPXSalesAddNew : public feeds::SalesAddNewForm {
    Q_OBJECT
public:
    fKPXSalesAddNew();

    controls::TextBox* txtKPXShipToID;
    QPushButton* cmdKPXShipToID;

    void cmdKPXShipToID_Click() { cmdShipToKey_Click(); }

protected:
    bool chooseProduct(int32_t& majorMinorID) override;
    bool chooseShipTo(int32_t current, int32_t& shipToID, std::string& name, std::string& location) override;
    void insertLine() override;
};
