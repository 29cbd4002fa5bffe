#pragma once
// What the rebate benchmarks share: a signed-in administrator and the program's gateway on a
// benchmark database.
#include <memory>
#include <string>

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace rebatebench {

// The administrator's rows, in the caller's open transaction.
inline void addAdministrator(ado::Session& s) {
    s.executeNative("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (901, 'Admin', 1288490189)");
    s.executeNative("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('BENCH', 'Bench', 901)");
}

// The gateway and the settings on the database, the administrator signed in.
inline void installGateway(const std::string& cs) {
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID("BENCH");
}

}  // namespace rebatebench
