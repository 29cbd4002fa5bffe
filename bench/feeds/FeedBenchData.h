#pragma once
// What the feed benchmarks share: a scratch folder of the run, the retailer names and cities the
// generated ship-tos and workbooks use, and a retailer tree of 100 roots with 10 stores each
// (root 1000 + r * 11, its stores the next ten IDs, store numbers 1 to 10, all in TX).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/clsDB.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace feedbench {

inline std::string scratchFolder(const std::string& name) {
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/ledgra-" + name + "-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string retailerName(int i) { return "Retailer " + std::to_string(i % 700); }
inline std::string city(int i) { return (i % 2 ? "Springfield " : "Riverside ") + std::to_string(i % 50); }
// The store of the tree that ship-to i is mapped to.
inline int storeOf(int i) { return 1000 + (i % 100) * 11 + i % 10 + 1; }

inline std::vector<std::string> retailerTreeRows() {
    std::vector<std::string> sql;
    for (int r = 0; r < 100; ++r) {
        const int root = 1000 + r * 11;
        sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (" +
                      std::to_string(root) + ", 'Retailer " + std::to_string(r) + "', 0)");
        for (int s = 1; s <= 10; ++s)
            sql.push_back("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, "
                          "RetailerStoreNo, RetailerStoreState, Attributes) VALUES (" + std::to_string(root + s) + ", " +
                          std::to_string(root) + ", '" + city(s) + "', '" + std::to_string(s) + "', 'TX', 4)");
    }
    return sql;
}

// The program's gateway and settings on the database `cs`, with the user BENCH, an
// administrator, signed in (the rows `administratorRows()` gives).
inline std::vector<std::string> administratorRows() {
    return {"INSERT INTO UserPermissions (ID, Name, Permission) VALUES (901, 'Admin', 1288490189)",
            "INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('BENCH', 'Bench', 901)"};
}
inline void signInAdministrator(const std::string& cs) {
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID("BENCH");
}

}  // namespace feedbench
