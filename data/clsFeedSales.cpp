#include "data/clsFeedSales.h"

void clsFeedSales::clearFields() {
    id_ = shipToKey_ = majorMinorID_ = batchID_ = 0;
    activityDate_ = basic::Date();
    warehouse_ = customer_ = productSize_ = productDesc_ = importedDate_ = importShipToID_ = basic::Variant::Null();
    salesAmt_ = basic::Currency();
    shipToName_.clear();
    shipToCity_.clear();
    shipToState_.clear();
    workbookProductDesc_.clear();
    imported_ = false;
}

void clsFeedSales::readFields(ado::Fields& fields) {
    id_ = column(fields, keyColumn_).toLong();
    activityDate_ = column(fields, "ActivityDate").toDate();
    warehouse_ = column(fields, "Warehouse");
    customer_ = column(fields, "Customer");
    productSize_ = column(fields, "ProductSize");
    productDesc_ = column(fields, "ProductDesc");
    salesAmt_ = column(fields, "SalesAmt").toCurrency();
    shipToKey_ = column(fields, shipToColumn_).toLong();
    majorMinorID_ = column(fields, "MajorMinorID").toLong();
    shipToName_ = column(fields, "ShipToName").toString();
    shipToCity_ = column(fields, "ShipToCity").toString();
    shipToState_ = column(fields, "ShipToState").toString();
    imported_ = column(fields, "Imported").toBoolean();
    importedDate_ = column(fields, "ImportedDate");
    importShipToID_ = column(fields, "ImportShipToID");
    batchID_ = column(fields, "BatchID").toLong();
}
