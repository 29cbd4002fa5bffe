/*
 * Turns the fields of a distributor sales row and of a distributor-to-mill link into the argument
 * text of their stored procedures, and fills or resets those fields from a result row. Each
 * values() serves both its class's insert and its update, so the add and update procedures receive
 * the same list in the same order.
 */
#include "data/clsDistributorSales.h"

std::string clsDistributorSales::values() const {
    // The order is region, sales ID, date, product type, amount; a record never read or given an
    // ID sends 0 as its ID.
    return util_.SQLFormatNumber(basic::Variant(distributorRegionID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(id_), false) + "," + util_.SQLFormatDate(basic::Variant(date_), false) +
           "," + util_.SQLFormatNumber(basic::Variant(productTypeID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(amount_), false);
}

void clsDistributorSales::clearFields() {
    distributorRegionID_ = id_ = productTypeID_ = 0;
    date_ = basic::Date(0.0);
    amount_ = basic::Currency();
}

void clsDistributorSales::readFields(ado::Fields& fields) {
    distributorRegionID_ = column(fields, "DistributorRegionID").toLong();
    id_ = column(fields, "DistributorSalesID").toLong();
    date_ = column(fields, "DistributorSalesDate").toDate();
    productTypeID_ = column(fields, "ProductTypeID").toLong();
    amount_ = column(fields, "DistributorSalesAmt").toCurrency();
}

std::string clsMillDistributor::values() const {
    return util_.SQLFormatNumber(basic::Variant(distributorRegionID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(millID_), false);
}

void clsMillDistributor::readFields(ado::Fields& fields) {
    distributorRegionID_ = column(fields, "DistributorRegionID").toLong();
    millID_ = column(fields, "MillID").toLong();
}
