#pragma once
// Edit Products: every product's name and print flag, the key hidden; a product is added by
// name (always print-visible) and the current one deleted, which the database refuses while
// any sales, coefficient, allocation or feed row names the product.
#include "areas/admin/ReferenceEditor.h"

class fSystemProducts : public admin::ReferenceEditor {
    Q_OBJECT
public:
    fSystemProducts();

    controls::Grid* const grdProducts;
    controls::TextBox* const txtProduct;

protected:
    std::shared_ptr<ado::Recordset> readRows() override;
    void insertNamed(const std::string& typed) override;
    void deleteStored(int32_t key) override;
    void afterPopulate() override { hideKeyColumn(); }
};
