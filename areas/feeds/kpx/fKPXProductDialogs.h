#pragma once
// The KPX product dialogs (areas/feeds/ProductDialogs.h): "Select KPX Product"
// (fKPXProductChoose), which hands the picked KPX product to the manual line entry, and
// "Product Add New" (fKPXProductAddNew), which creates one product of the product window's feed
// with its type (and, for Rovell, its item).
#include <string>

#include "areas/feeds/ProductDialogs.h"

class fKPXProductChoose : public feeds::ProductChooseForm {
    Q_OBJECT
public:
    fKPXProductChoose();
};

class fKPXProductAddNew : public feeds::ProductAddForm {
    Q_OBJECT
public:
    fKPXProductAddNew();

    controls::TextBox* txtKPXDesc;   // the shared dialog's description box

    // The feed the new product belongs to; the item box shows for Rovell only.
    void setDataSource(const std::string& code);
    const std::string& DataSource() const { return dataSource_; }

private:
    std::string dataSource_;
};
