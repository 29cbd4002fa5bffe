#pragma once
// "Tamber Sales Add New" (the shared manual line dialog, areas/feeds/SalesAddNewForm.h): the
// Tamber product and ship-to choosers, and the line stored in TamberSales with batch 0.
#include "areas/feeds/SalesAddNewForm.h"

class fTamberSalesAddNew : public feeds::SalesAddNewForm {
    Q_OBJECT
public:
    fTamberSalesAddNew();

    controls::TextBox* txtTamberShipToID;
    QPushButton* cmdTamberShipToID;

    void cmdTamberShipToID_Click() { cmdShipToKey_Click(); }

protected:
    bool chooseProduct(int32_t& majorMinorID) override;
    bool chooseShipTo(int32_t current, int32_t& shipToID, std::string& name, std::string& location) override;
    void insertLine() override;
};
