/*
 * Edit Products on the shared reference editor. It reads products through the read-write query and
 * adds a product by its typed name, always with print visibility on. It deletes the current
 * product by key and passes the refusal text that the editor shows when the database will not
 * delete.
 */
#include "areas/admin/fSystemProducts.h"

#include "data/clsDB.h"
#include "data/clsProduct.h"
#include "platform/basic/Variant.h"

// The last config entry is the message shown when deleteStored fails.
fSystemProducts::fSystemProducts()
    : ReferenceEditor({"fSystemProducts", "Edit Products", "grdProducts", "txtProduct", "ProductTypeID",
                       "Can't Delete this Product, probably due to data associated with it."}),
      grdProducts(grid_), txtProduct(nameBox_) {}

std::shared_ptr<ado::Recordset> fSystemProducts::readRows() { return gDB().GetProductsRW(); }

void fSystemProducts::insertNamed(const std::string& typed) {
    auto product = gDB().CreateProduct();
    // The description is wrapped in a Variant because the product setter takes one, unlike the
    // mill's name setter.
    product->setProductDesc(basic::Variant(typed));
    product->setPrintVisible(true);
    product->AddRow();
}

// Deletes by the hidden key column's value. Any refusal comes out of gDB().DeleteProduct and is
// left to the editor.
void fSystemProducts::deleteStored(int32_t key) { gDB().DeleteProduct(key); }
