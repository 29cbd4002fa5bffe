#include "data/clsKestrinAccount.h"

std::string clsKestrinAccount::insertSQL() const {
    return "exec KestrinAccountAddRow " + util_.SQLFormatNumber(accountNo_, true) + "," +
           util_.SQLFormatChar(accountName_, true);
}

std::string clsKestrinAccount::updateSQL() const {
    return "exec KestrinAccountUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatNumber(accountNo_, true) + "," + util_.SQLFormatChar(accountName_, true);
}

std::string clsKestrinAccount::deleteSQL() const {
    return "exec KestrinAccountDeleteRow " + util_.SQLFormatNumber(basic::Variant(id_), false);
}

void clsKestrinAccount::clearFields() {
    id_ = 0;
    accountNo_ = accountName_ = basic::Variant::Null();
}

void clsKestrinAccount::readFields(ado::Fields& fields) {
    id_ = column(fields, "KestrinAccountID").toLong();
    accountNo_ = column(fields, "KestrinAccountNo");
    accountName_ = column(fields, "KestrinAccountName");
}
