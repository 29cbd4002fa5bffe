#include "data/clsKPXProduct.h"

std::string clsKPXProduct::updateSQL() const {
    using basic::Variant;
    std::string text = clsFeedProduct::updateSQL();
    if (!dataSource_.empty())
        text += "," + util_.SQLFormatChar(Variant(dataSource_), true) + "," + util_.SQLFormatChar(Variant(item_), false);
    return text;
}
