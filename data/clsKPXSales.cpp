#include "data/clsKPXSales.h"

void clsKPXSales::clearFields() {
    clsFeedSales::clearFields();
    superGroup_.clear();
    buyingGroup_.clear();
    salesRegion_.clear();
}

void clsKPXSales::readFields(ado::Fields& fields) {
    clsFeedSales::readFields(fields);
    superGroup_ = column(fields, "SuperGroup").toString();
    buyingGroup_ = column(fields, "BuyingGroup").toString();
    salesRegion_ = column(fields, "SalesRegion").toString();
}

std::string clsKPXSales::valuesText() const {
    using basic::Variant;
    const std::string parts[] = {
        util_.SQLFormatDate(Variant(ActivityDate()), false),
        util_.SQLFormatChar(Warehouse(), true),
        util_.SQLFormatChar(Customer(), true),
        util_.SQLFormatChar(ProductSize(), true),
        util_.SQLFormatChar(ProductDesc(), true),
        util_.SQLFormatNumber(Variant(SalesAmt()), false),
        util_.SQLFormatNumber(Variant(KPXShipToID()), false),
        util_.SQLFormatNumber(Variant(MajorMinorID()), false),
        util_.SQLFormatChar(Variant(ShiptoName()), false),
        util_.SQLFormatChar(Variant(ShipToCity()), false),
        util_.SQLFormatChar(Variant(ShipToState()), false),
        util_.SQLFormatChar(ImportShipToID(), true),
        util_.SQLFormatNumber(Variant(BatchID()), false),
    };
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

std::string clsKPXSales::insertSQL() const { return "exec KPXSalesAddRow " + valuesText(); }

std::string clsKPXSales::updateSQL() const {
    return "exec KPXSalesUpdateRow " + util_.SQLFormatNumber(basic::Variant(KPXSalesID()), false) + "," + valuesText();
}

std::string clsKPXSales::deleteSQL() const { return "exec KPXSalesDeleteRow " + std::to_string(KPXSalesID()); }
