#pragma once
// Reads the KPX distributor's product list workbook (areas/feeds/ProductListImport.h) into
// KPXProduct. Import returns the number of products added (0 after a cancel), which the product
// window reports. A number listed twice is written twice (the later description wins).
#include "areas/feeds/ProductListImport.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"

namespace feeds {

struct KPXProductFeed {
    static constexpr const char* kImporter = "clsKPXProductImport";
    static constexpr const char* kTable = "KPXProduct";
    static constexpr const char* kDescriptionColumn = "KPXProductDesc";
    static constexpr bool kCountRowsRead = false;
    static constexpr bool kPassOverAdded = false;
    static constexpr bool kFromUsedRangeTop = false;   // the list starts in row 1
    static std::shared_ptr<ado::Recordset> ReadProducts() { return gDB().GetAllKPXProduct(); }
    static std::shared_ptr<clsKPXProduct> Create() { return gDB().CreateKPXProduct(); }
    static void SetDescription(clsKPXProduct& product, const std::string& text) { product.setKPXProductDesc(text); }
};

extern template class ProductListImport<KPXProductFeed>;

}  // namespace feeds

class clsKPXProductImport : public feeds::ProductListImport<feeds::KPXProductFeed> {};
