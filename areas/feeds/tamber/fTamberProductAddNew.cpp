/*
 * Fills the shared add-product dialog's settings for Tamber. These are its texts, box placement in
 * twips, the TamberProduct table and description column, and two callbacks. The validate callback
 * checks the entries and yields a Major Minor ID through its reference argument. The save callback
 * writes a new TamberProduct row from the entries and that ID.
 */
#include "areas/feeds/tamber/fTamberProductAddNew.h"

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "data/clsDB.h"
#include "data/clsTamberProduct.h"

namespace {

feeds::ProductAddFeed tamberProductAddFeed() {
    feeds::ProductAddFeed feed;
    feed.name = "fTamberProductAddNew";
    feed.caption = "Tamber Product Add New";
    feed.descLabel = "Tamber Desc:";
    feed.descBox = "txtTamberDesc";
    feed.boxLeft = 1380;
    feed.productTypeTop = 1140;
    feed.clientHeight = 1620;
    feed.descTable = "TamberProduct";
    feed.descColumn = "TamberProductDesc";
    feed.validate = [](const feeds::ProductAddEntries& e, int32_t& id) {
        // No product type stores the code unmapped, as the product list import stores new codes.
        const feeds::ProductAddRules rules{"Please enter a Tamber description.", false, false,
                                           "Please enter a valid Major Minor ID."};
        // The uniqueness test asks the database whether the Major Minor ID is already stored;
        // ProductAddErrors gets the rules' messages and writes the ID through its last argument.
        return feeds::ProductAddErrors(rules, e.description, e.item, e.idText, e.productTypeIndex,
                                       [](int32_t n) { return gDB().TamberProductMajorMinorIDExists(n); }, id);
    };
    feed.save = [](const feeds::ProductAddEntries& e, int32_t id) {
        // A fresh record from the database layer; nothing reaches the table until AddRow.
        auto product = gDB().CreateTamberProduct();
        product->setTamberProductDesc(e.description);
        product->setMajorMinorID(id);
        product->setProductTypeID(e.productTypeID);
        product->AddRow();
    };
    return feed;
}

}  // namespace

fTamberProductAddNew::fTamberProductAddNew() : feeds::ProductAddForm(tamberProductAddFeed()), txtTamberDesc(txtDesc) {}
