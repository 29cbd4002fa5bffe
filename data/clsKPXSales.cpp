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
