/*
 * Builds the KPXBatch add and update calls, and loads or resets a batch's ID, creation date, file
 * name, row count and sales total from a row. Both calls end in the file name and the two totals.
 * Only the update puts the ID first, and the creation date is never sent.
 */
#include "data/clsKPXBatch.h"

std::string clsKPXBatch::totalsText() const {
    return util_.SQLFormatChar(basic::Variant(filename_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(totalRows_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(totalSales_), false);
}

std::string clsKPXBatch::insertSQL() const { return "exec KPXBatchAddRow " + totalsText(); }

std::string clsKPXBatch::updateSQL() const {
    return "exec KPXBatchUpdateRow " + util_.SQLFormatNumber(basic::Variant(batchID_), false) + "," + totalsText();
}

void clsKPXBatch::clearFields() {
    batchID_ = 0;
    createdDate_ = basic::Date();
    filename_.clear();
    totalRows_ = 0;
    totalSales_ = basic::Currency();
}

void clsKPXBatch::readFields(ado::Fields& fields) {
    batchID_ = column(fields, "BatchID").toLong();
    createdDate_ = column(fields, "CreatedDate").toDate();
    filename_ = column(fields, "Filename").toString();
    totalRows_ = column(fields, "TotalRows").toLong();
    totalSales_ = column(fields, "TotalSales").toCurrency();
}
