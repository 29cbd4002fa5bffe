/*
 * Fills the shared product window's feed description with the KPX labels, grid name, import and
 * add-new actions. The product queries pass the window's DataSourceCode when they run, so they
 * follow whatever code is current at that moment. On load, the window takes the code of an open
 * review window; a later code change reloads both lists only when the normal form of the code
 * differs.
 */
#include "areas/feeds/kpx/fKPXProduct.h"

#include "areas/feeds/kpx/clsKPXProductImport.h"
#include "areas/feeds/kpx/fKPXProductDialogs.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "data/clsDB.h"

namespace {

feeds::ProductFormFeed kpxProductFeed(fKPXProduct* window) {
    feeds::ProductFormFeed feed;
    feed.name = "fKPXProduct";
    feed.caption = "Products";
    feed.notAssignedLabel = "Products NOT assigned:";
    feed.assignedLabel = "Products Assigned to Product IDs:";
    feed.gridName = "grdKPXProduct";
    feed.idHeading = "ID";
    feed.importQuestion = "Import Products from the KPX Product Spreadsheet?";
    feed.descField = "KPXProductDesc";
    feed.tabStops = {32};
    // The window pointer is captured rather than the code, so each query reads the code current at
    // the time of the call.
    feed.productsOfType = [window](const basic::Variant& type) {
        return gDB().GetKPXProductByProductTypeID(type, window->DataSourceCode());
    };
    feed.changeIndex = [window](int32_t code, const basic::Variant& type) {
        gDB().ChangeKPXProductIndex(code, type, window->DataSourceCode());
    };
    feed.runImport = &feeds::RunProductImport<clsKPXProductImport>;
    feed.insertNew = [window] {
        auto& dialog = forms::Default<fKPXProductAddNew>();
        dialog.setDataSource(window->DataSourceCode());
        dialog.ShowModal();
    };
    return feed;
}

}  // namespace

fKPXProduct::fKPXProduct() : feeds::ProductForm(kpxProductFeed(this)), grdKPXProduct(grid) {}

void fKPXProduct::Form_Load() {
    // The code is taken before the base load so that the first lists shown belong to the review
    // window's feed.
    if (auto* review = forms::Find<fKPXSalesEntry>()) code_ = feeds::NormalFeedCode(review->DataSourceCode());
    feeds::ProductForm::Form_Load();
}

void fKPXProduct::setDataSourceCode(const std::string& code) {
    const std::string wanted = feeds::NormalFeedCode(code);
    // Both codes are compared after NormalFeedCode, so two codes it maps to the same value reload
    // nothing.
    if (wanted == code_) return;
    code_ = wanted;
    LoadProductListBox();
    LoadUnassignedProducts();
}
