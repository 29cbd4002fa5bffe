#pragma once
// "Tamber Product Add New" (areas/feeds/ProductDialogs.h): one Tamber product code with its
// description and product type, from the product window's "Insert New". OK (when its rules pass)
// and Cancel hide it, and the window keeps it loaded for the next use; the close box unloads it.
// A code stored without a product type is unmapped (ProductTypeID Null) and shows in the window's
// grid.
#include "areas/feeds/ProductDialogs.h"

class fTamberProductAddNew : public feeds::ProductAddForm {
    Q_OBJECT
public:
    fTamberProductAddNew();

    controls::TextBox* txtTamberDesc;   // the shared dialog's description box
};
