#pragma once
// Fresh embedded databases for the data benchmarks: built from the schema with the procedures
// installed, in a folder of this process, and filled with native SQL in one transaction.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/procedures/All.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"

namespace databench {

inline std::string freshDatabase(const std::string& name) {
    static bool installed = [] {
        database::Install();
        procedures::RegisterAll();
        return true;
    }();
    (void)installed;
    std::string dir = std::filesystem::temp_directory_path().string() + "/ledgra-data-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    static int counter = 0;
    std::string path = dir + "/" + name + "-" + std::to_string(counter++) + ".db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    sqlite::createDatabase("sqlite:" + path);
    return "sqlite:" + path;
}

// Native SQL in one transaction, for filling fixtures fast.
inline void fill(const std::string& cs, const std::vector<std::string>& statements) {
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    for (const auto& sql : statements) s.executeNative(sql);
    s.commit();
}

}  // namespace databench
