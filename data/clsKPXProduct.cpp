#include "data/clsKPXProduct.h"

std::string clsKPXProduct::updateSQL() const {
    using basic::Variant;
    std::string text = "exec KPXProductAddRow " + util_.SQLFormatNumber(Variant(MajorMinorID()), false) + "," +
                       util_.SQLFormatChar(Variant(KPXProductDesc()), false) + "," +
                       util_.SQLFormatNumber(ProductTypeID(), true);
    if (!dataSource_.empty())
        text += "," + util_.SQLFormatChar(Variant(dataSource_), true) + "," + util_.SQLFormatChar(Variant(item_), false);
    return text;
}

std::string clsKPXProduct::deleteSQL() const { return "exec KPXProductDeleteRow " + std::to_string(MajorMinorID()); }
