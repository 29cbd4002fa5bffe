/*
 * Reads, resets and writes one line of a sales feed; the subclass gives the key column, the
 * ship-to column and the procedure prefix. valuesText builds the thirteen shared values: AddRow
 * takes them alone, UpdateRow takes them after the ID, and DeleteRow takes only the ID.
 */
#include "data/clsFeedSales.h"

void clsFeedSales::clearFields() {
    id_ = shipToKey_ = majorMinorID_ = batchID_ = 0;
    activityDate_ = basic::Date();
    // Six Variant fields go back to Null, the value an empty text is also held as.
    warehouse_ = customer_ = productSize_ = productDesc_ = importedDate_ = importShipToID_ = basic::Variant::Null();
    salesAmt_ = basic::Currency();
    shipToName_.clear();
    shipToCity_.clear();
    shipToState_.clear();
    // readFields never sets this, so after a clear and a read it stays empty.
    workbookProductDesc_.clear();
    imported_ = false;
}

void clsFeedSales::readFields(ado::Fields& fields) {
    id_ = column(fields, keyColumn_).toLong();
    activityDate_ = column(fields, "ActivityDate").toDate();
    // These six are taken as they stand, Null included; the other columns are converted and fail
    // on Null.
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

std::string clsFeedSales::valuesText() const {
    using basic::Variant;
    // The order must match the procedures' parameters. The true flag marks the five values that
    // may go as Null; the ship-to texts go as quoted text even when empty.
    const std::string parts[] = {
        util_.SQLFormatDate(Variant(ActivityDate()), false),
        util_.SQLFormatChar(Warehouse(), true),
        util_.SQLFormatChar(Customer(), true),
        util_.SQLFormatChar(ProductSize(), true),
        util_.SQLFormatChar(ProductDesc(), true),
        util_.SQLFormatNumber(Variant(SalesAmt()), false),
        util_.SQLFormatNumber(Variant(shipToKey_), false),
        util_.SQLFormatNumber(Variant(MajorMinorID()), false),
        util_.SQLFormatChar(Variant(ShiptoName()), false),
        util_.SQLFormatChar(Variant(ShipToCity()), false),
        util_.SQLFormatChar(Variant(ShipToState()), false),
        util_.SQLFormatChar(ImportShipToID(), true),
        util_.SQLFormatNumber(Variant(BatchID()), false),
    };
    std::string text;
    // Commas go only between parts: three parts a, b and c give "a,b,c".
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

std::string clsFeedSales::insertSQL() const { return "exec " + recordName() + "AddRow " + valuesText(); }

std::string clsFeedSales::updateSQL() const {
    return "exec " + recordName() + "UpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           valuesText();
}

std::string clsFeedSales::deleteSQL() const { return "exec " + recordName() + "DeleteRow " + std::to_string(id_); }
