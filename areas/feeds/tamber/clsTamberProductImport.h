#pragma once
// Reads the Tamber distributor's product list workbook (areas/feeds/ProductListImport.h) into
// TamberProduct. The list starts in the first row of the sheet's used range. Import returns the
// number of rows read (the rows before the first blank one, heading and passed-over rows
// included), which the product window reports with the messages.
// A code added earlier in the same run is passed over like one the map held.
#include "areas/feeds/ProductListImport.h"
#include "data/clsDB.h"
#include "data/clsTamberProduct.h"

namespace feeds {

struct TamberProductFeed {
    static constexpr const char* kImporter = "clsTamberProductImport";
    static constexpr const char* kTable = "TamberProduct";
    static constexpr const char* kDescriptionColumn = "TamberProductDesc";
    static constexpr bool kCountRowsRead = true;
    static constexpr bool kPassOverAdded = true;
    static constexpr bool kFromUsedRangeTop = true;   // the list starts in the used range's first row
    static std::shared_ptr<ado::Recordset> ReadProducts() { return gDB().GetAllTamberProduct(); }
    static std::shared_ptr<clsTamberProduct> Create() { return gDB().CreateTamberProduct(); }
    static void SetDescription(clsTamberProduct& product, const std::string& text) {
        product.setTamberProductDesc(text);
    }
};

extern template class ProductListImport<TamberProductFeed>;

}  // namespace feeds

class clsTamberProductImport : public feeds::ProductListImport<feeds::TamberProductFeed> {};
