#pragma once
// "Tamber Products" (areas/feeds/ProductForm.h): the Tamber product codes (TamberProduct) mapped
// to the system's product types. Shown modeless from the Tamber review window's Tools menu and
// its Product cell button: `forms::Default<fTamberProduct>().Show()` brings the one window of the
// run forward, with its lists as they are.
#include "areas/feeds/ProductForm.h"

class fTamberProduct : public feeds::ProductForm {
    Q_OBJECT
public:
    fTamberProduct();

    controls::Grid* grdTamberProduct;   // the shared window's grid
};
