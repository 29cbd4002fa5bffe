#include "data/clsRetailerRegionSales.h"

std::string clsRetailerRegionSales::values() const {
    return util_.SQLFormatDate(basic::Variant(date_), false) + "," + util_.SQLFormatNumber(basic::Variant(amount_), false) +
           "," + util_.SQLFormatNumber(basic::Variant(productTypeID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(distroRetailID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(batchID_), true);
}

std::string clsRetailerRegionSales::insertSQL() const { return "exec RetailerRegionSalesAddRow " + values(); }

std::string clsRetailerRegionSales::updateSQL() const {
    return "exec RetailerRegionSalesUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsRetailerRegionSales::deleteSQL() const {
    return "exec RetailerRegionSalesDeleteRow " + std::to_string(id_);
}

void clsRetailerRegionSales::clearFields() {
    // The batch is not a column the record reads back, so it stays as it is.
    id_ = productTypeID_ = distroRetailID_ = 0;
    amount_ = basic::Currency();
    date_ = basic::Date(0.0);
}

void clsRetailerRegionSales::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionSalesID").toLong();
    date_ = column(fields, "RetailerRegionSalesDate").toDate();
    amount_ = column(fields, "RetailerRegionSalesAmt").toCurrency();
    productTypeID_ = column(fields, "ProductTypeID").toLong();
    distroRetailID_ = column(fields, "DistroRetailID").toLong();
}
