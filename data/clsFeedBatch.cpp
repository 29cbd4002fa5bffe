/*
 * Builds the add and update calls for a feed's import batch, and loads or resets the batch's five
 * fields from a row. The procedure names come from the table name that the subclass passes in.
 * Insert sends the file name and totals; update sends the ID, then the same totals.
 */
#include "data/clsFeedBatch.h"

std::string clsFeedBatch::totalsText() const {
    return util_.SQLFormatChar(basic::Variant(filename_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(totalRows_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(totalSales_), false);
}

std::string clsFeedBatch::insertSQL() const { return "exec " + recordName() + "AddRow " + totalsText(); }

std::string clsFeedBatch::updateSQL() const {
    return "exec " + recordName() + "UpdateRow " + util_.SQLFormatNumber(basic::Variant(batchID_), false) + "," + totalsText();
}

void clsFeedBatch::clearFields() {
    batchID_ = 0;
    createdDate_ = basic::Date();
    filename_.clear();
    totalRows_ = 0;
    totalSales_ = basic::Currency();
}

void clsFeedBatch::readFields(ado::Fields& fields) {
    batchID_ = column(fields, "BatchID").toLong();
    createdDate_ = column(fields, "CreatedDate").toDate();
    filename_ = column(fields, "Filename").toString();
    totalRows_ = column(fields, "TotalRows").toLong();
    totalSales_ = column(fields, "TotalSales").toCurrency();
}
