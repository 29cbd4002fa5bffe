#include "data/clsManager.h"

#include "platform/basic/Strings.h"

std::string clsManager::Identifier() const {
    const std::string name = managerName_.isNull() || managerName_.isEmpty() ? std::string() : basic::CStr(managerName_);
    return "#" + std::to_string(managerID_) + ";" + name + "|";
}

void clsManager::setManagerName(const basic::Variant& value) { managerName_ = textOrNull(value); }

std::string clsManager::insertSQL() const {
    return "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES (" +
           util_.SQLFormatChar(managerName_, false) + ", " +
           util_.SQLFormatChar(basic::Variant(managerTypeCode_), false) + ", " +
           util_.SQLFormatNumber(basic::Variant(int32_t{0}), false) + ")";
}

std::string clsManager::updateSQL() const {
    return "UPDATE FieldTechnicalManagers SET ManagerName = " + util_.SQLFormatChar(managerName_, false) +
           ", ManagerTypeCode = " + util_.SQLFormatChar(basic::Variant(managerTypeCode_), false) +
           " WHERE ManagerID = " + std::to_string(managerID_);
}

std::string clsManager::deleteSQL() const {
    return "DELETE FieldTechnicalManagers WHERE ManagerID = " + std::to_string(managerID_);
}

void clsManager::clearFields() {
    managerID_ = 0;
    managerName_ = basic::Variant::Null();
    managerTypeCode_ = "F";
}

void clsManager::readFields(ado::Fields& fields) {
    managerID_ = column(fields, "ManagerID").toLong();
    managerName_ = column(fields, "ManagerName");
    managerTypeCode_ = column(fields, "ManagerTypeCode").toString();
}
