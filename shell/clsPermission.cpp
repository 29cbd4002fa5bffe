#include "shell/clsPermission.h"

#include "common/FrameWork.h"
#include "data/SQLExec.h"
#include "platform/basic/Strings.h"

using basic::Variant;

namespace {
std::string nowText() { return basic::Format(Variant(basic::Date::now()), "mm/dd/yyyy hh:nn:ss"); }
}  // namespace

SQLExec& clsPermission::exec() const {
    if (!dbExec_) basic::Raise(basic::err::ObjectVariableNotSet, "clsPermission", "Object variable or With block variable not set");
    return *dbExec_;
}

bool clsPermission::loginTaken(const std::string& login) const {
    auto rs = exec().ExecSimpleSQL("SELECT ID FROM Users WHERE LoginID = " + util_.SQLFormatChar(Variant(login), false),
                                   false);
    const bool taken = rs && !rs->isEOF();
    if (rs && rs->State() != 0) rs->Close();
    return taken;
}

void clsPermission::setLoginID(const std::string& login) {
    try {
        loginID_ = login;
        // The login is a quoted literal, so a name with an apostrophe cannot change the statement.
        auto rs = exec().ExecSimpleSQL(
            "SELECT u.ID, u.Name, u.PermissionID, p.Permission, u.Notes "
            "FROM Users AS u INNER JOIN UserPermissions AS p ON p.ID = u.PermissionID "
            "WHERE LoginID = " + util_.SQLFormatChar(Variant(login), false),
            false);
        const bool found = rs && !rs->isEOF();
        if (administrator_) {
            // Adding a user: the login may belong to a user whose level is no level, whom the join
            // leaves out; the login is that user's all the same.
            if (rs && rs->State() != 0) rs->Close();
            if (found || loginTaken(login))
                basic::Raise(ErrUserExists, "clsPermission", "The login " + login + " already has a user.");
        }
        if (found) {
            const int32_t id = basic::CLng((*rs)("ID"));
            userName_ = basic::CStr((*rs)("Name"));
            mask_ = basic::CLng((*rs)("Permission"));
            permissionID_ = basic::CLng((*rs)("PermissionID"));
            userNotes_ = basic::CStr(FrameWork::ConvertType((*rs)("Notes"), basic::vbString));
            id_ = id;
            // The row is read: let its connection go before the stamp, which would otherwise
            // open a second one.
            rs->Close();
            exec().ExecSQL("UPDATE Users SET DateLastUsed = CAST(" + util_.SQLFormatChar(Variant(nowText()), false) +
                           " AS DATETIME), LastVersionUsed = " +
                           util_.SQLFormatChar(Variant(FrameWork::GetVersionString()), false) +
                           " WHERE ID = " + std::to_string(id_));
        } else if (!administrator_) {
            if (rs) rs->Close();
            basic::Raise(ErrUnauthorized, "clsPermission", "Unauthorized use of Ledgra.");
        }
        if (rs && rs->State() != 0) rs->Close();
    } catch (...) { basic::Reraise("[clsPermission_Let_UserID]"); }
}

void clsPermission::Save() {
    const std::string now = util_.SQLFormatChar(Variant(nowText()), false);
    const std::string login = util_.SQLFormatChar(Variant(loginID_), false);
    // An empty name is kept as an empty text: a Null name would make the user's next start-up fail.
    const std::string name = util_.SQLFormatChar(Variant(userName_), false);
    const std::string group = util_.SQLFormatNumber(Variant(permissionID_), false);
    if (id_ != 0) {
        exec().ExecSQL("UPDATE Users SET LoginID = " + login + ", Name = " + name + ", PermissionID = " + group +
                       ", Notes = " + util_.SQLFormatChar(Variant(userNotes_), false) + ", LastModified = " + now +
                       " WHERE ID = " + std::to_string(id_));
    } else {
        id_ = exec().RunInsertSQLReturnID(
            "INSERT INTO Users (LoginID, Name, PermissionID, Notes, DateCreated, LastModified) VALUES (" + login + ", " +
            name + ", " + group + ", " + util_.SQLFormatChar(Variant(userNotes_), true) + ", " + now + ", " + now + ")");
    }
}
