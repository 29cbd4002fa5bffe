/*
 * Builds the Tamber settings for the shared product-mapping window and hands them to
 * feeds::ProductForm. The settings are its texts, grid name, description field and tab stops. They
 * also carry callbacks to list the Tamber products of a product type, change a code's product
 * type, run the Tamber product import and open the add-new dialog. The constructor keeps the
 * shared grid under its Tamber name.
 */
#include "areas/feeds/tamber/fTamberProduct.h"

#include "areas/feeds/tamber/clsTamberProductImport.h"
#include "areas/feeds/tamber/fTamberProductAddNew.h"
#include "data/clsDB.h"

namespace {

feeds::ProductFormFeed tamberProductFeed() {
    feeds::ProductFormFeed feed;
    feed.name = "fTamberProduct";
    feed.caption = "Tamber Products";
    feed.notAssignedLabel = "Tamber Products NOT assigned:";
    feed.assignedLabel = "Tamber Products Assigned to Product IDs:";
    feed.gridName = "grdTamberProduct";
    feed.idHeading = "Tamber ID";
    feed.importQuestion = "Import Products from the Tamber Product Spreadsheet?";
    feed.descField = "TamberProductDesc";
    feed.tabStops = {32, 0};
    feed.alignedGrid = true;
    // Both database callbacks reach gDB() when called and capture nothing; the window passes in
    // the type to list or assign.
    feed.productsOfType = [](const basic::Variant& type) { return gDB().GetTamberProductByProductTypeID(type); };
    feed.changeIndex = [](int32_t code, const basic::Variant& type) { gDB().ChangeTamberProductIndex(code, type); };
    // The import is the shared product-import template run with the Tamber importer, stored as a
    // plain function pointer.
    feed.runImport = &feeds::RunProductImport<clsTamberProductImport>;
    // The dialog stays loaded and hidden between uses, keeping its entries.
    feed.insertNew = [] { forms::Default<fTamberProductAddNew>().ShowModal(); };
    return feed;
}

}  // namespace

fTamberProduct::fTamberProduct() : feeds::ProductForm(tamberProductFeed()), grdTamberProduct(grid) {}
