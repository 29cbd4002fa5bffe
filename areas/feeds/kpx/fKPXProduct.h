#pragma once
// "Products" of the KPX review window (areas/feeds/ProductForm.h): KPX products (KPXProduct) or
// Rovell products (ROVProduct) as DataSourceCode says; the window takes the review window's code
// when it loads. Once per run, modeless.
#include <string>

#include "areas/feeds/ProductForm.h"

class fKPXProduct : public feeds::ProductForm {
    Q_OBJECT
public:
    fKPXProduct();

    controls::Grid* grdKPXProduct;   // the shared window's grid

    const std::string& DataSourceCode() const { return code_; }
    // Another feed reloads the lists (the tabs stay); the same feed changes nothing.
    void setDataSourceCode(const std::string& code);

protected:
    void Form_Load() override;

private:
    std::string code_ = "KPX";
};
