/*
 * Describes the KPX choose and add-new product dialogs to the shared product forms. The add-new
 * dialog trims and keeps a data source. That source decides whether the item row is shown, which
 * table's ID is checked for duplicates, and whether the saved product carries a data source and an
 * item. Both the check and the save read the source when they run, so they follow the latest
 * setDataSource.
 */
#include "areas/feeds/kpx/fKPXProductDialogs.h"

#include <QLabel>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"

namespace {

feeds::ProductChooseFeed kpxProductChooseFeed() {
    feeds::ProductChooseFeed feed;
    feed.name = "fKPXProductChoose";
    feed.caption = "Select KPX Product";
    feed.descField = "KPXProductDesc";
    feed.tabStops = {24, 120};
    feed.escCancels = true;
    feed.closeBoxCancels = true;
    feed.allProducts = [] { return gDB().GetAllKPXProduct(); };
    return feed;
}

feeds::ProductAddFeed kpxProductAddFeed(fKPXProductAddNew* dialog) {
    feeds::ProductAddFeed feed;
    feed.name = "fKPXProductAddNew";
    feed.caption = "Product Add New";
    feed.descLabel = "Desc:";
    feed.descBox = "txtKPXDesc";
    feed.boxLeft = 1440;
    feed.productTypeTop = 1500;
    feed.clientHeight = 1935;
    feed.itemRow = true;
    feed.escCancels = true;
    // A Rovell product's description goes to ROVProduct.ProductDesc, of the same size.
    feed.descTable = "KPXProduct";
    feed.descColumn = "KPXProductDesc";
    // ProductAddErrors fills id by reference. The duplicate check is chosen again on each call,
    // between the Rovell and KPX tables, from the current data source.
    feed.validate = [dialog](const feeds::ProductAddEntries& e, int32_t& id) {
        const bool rovell = feeds::ProductHasItem(dialog->DataSource());
        return feeds::ProductAddErrors(
            e.description, e.item, dialog->DataSource(), e.idText, e.productTypeIndex,
            [rovell](int32_t n) { return rovell ? gDB().ROVProductMajorMinorIDExists(n) : gDB().KPXProductMajorMinorIDExists(n); },
            id);
    };
    feed.save = [dialog](const feeds::ProductAddEntries& e, int32_t id) {
        auto product = gDB().CreateKPXProduct();
        product->setKPXProductDesc(e.description);
        product->setMajorMinorID(id);
        product->setProductTypeID(e.productTypeID);
        // A KPX product is written with its three values; a Rovell one with the code and item.
        const bool rovell = feeds::ProductHasItem(dialog->DataSource());
        // A product whose source has no item is saved with an empty data source and an empty item.
        product->setDataSource(rovell ? dialog->DataSource() : "");
        product->setItem(rovell ? e.item : "");
        product->AddRow();
    };
    return feed;
}

}  // namespace

fKPXProductChoose::fKPXProductChoose() : feeds::ProductChooseForm(kpxProductChooseFeed()) {}

fKPXProductAddNew::fKPXProductAddNew() : feeds::ProductAddForm(kpxProductAddFeed(this)), txtKPXDesc(txtDesc) {}

void fKPXProductAddNew::setDataSource(const std::string& code) {
    // The source is trimmed here, and the item label and box are shown only for a source that
    // ProductHasItem accepts.
    dataSource_ = basic::Trim(code);
    const bool item = feeds::ProductHasItem(dataSource_);
    Label1_0->setVisible(item);
    txtItem->setVisible(item);
}
