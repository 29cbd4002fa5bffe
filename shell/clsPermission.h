#pragma once
// The signed-in user: one row of Users with the permission bit word of its group, and the
// tests every editing window asks before it shows or enables a control.
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsUtil.h"

class SQLExec;

class clsPermission {
public:
    static constexpr int32_t ErrUnauthorized = static_cast<int32_t>(0x80040000u);
    static constexpr int32_t ErrUserExists = static_cast<int32_t>(0x80040002u);
    static constexpr int32_t AdministratorMask = 0x4CCCCCCD;

    void setDBExec(std::shared_ptr<SQLExec> exec) { dbExec_ = std::move(exec); }

    bool IsAdministrator() const { return mask_ == AdministratorMask; }
    bool IsDataManager() const { return (mask_ & 0x10000) != 0; }
    bool IsReadOnly() const { return (mask_ & 0x1) == 0; }
    bool IsDataEntry() const { return (mask_ & 0x1000) != 0; }
    bool IsAuditor() const { return (mask_ & 0x100) != 0; }
    bool IsManager() const { return (mask_ & 0x10) != 0; }
    // The one rule of every window that writes: a user who is neither read-only nor an
    // auditor may change data. Windows show their commands by it and every handler that
    // writes checks it again, whatever the menus show.
    bool MayChangeData() const { return !IsReadOnly() && !IsAuditor(); }

    // Writes the user to Users: an update when the row is known, else an insert.
    void Save();
    void setPermissionID(int32_t id) { permissionID_ = id; }
    void setAdministrator(std::shared_ptr<clsPermission> admin) { administrator_ = std::move(admin); }
    void setUserNotes(const std::string& notes) { userNotes_ = notes; }
    void setUserName(const std::string& name) { userName_ = name; }
    const std::string& LoginID() const { return loginID_; }
    // Looks the login up and stamps its row with the date of use and the program version.
    // Unknown logins raise "Unauthorized use of Ledgra." unless an administrator is adding
    // the user; a login that already has a row cannot be added again (nothing is changed).
    void setLoginID(const std::string& login);

    // What the user administration shows; not part of the tests above.
    const std::string& UserName() const { return userName_; }
    int32_t ID() const { return id_; }

private:
    SQLExec& exec() const;
    // Whether any user has the login, whatever the user's level.
    bool loginTaken(const std::string& login) const;

    std::string loginID_;
    std::string userName_ = "Guest";
    int32_t mask_ = 0;
    int32_t id_ = 0;
    int32_t permissionID_ = 0;
    std::string userNotes_;
    std::shared_ptr<SQLExec> dbExec_;
    clsUtil util_;
    std::shared_ptr<clsPermission> administrator_;
};
