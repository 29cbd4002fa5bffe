#pragma once
// A new database of the program (schema, procedures, the running login as administrator) in
// this run's scratch folder; returns its connection string. Each call makes a file of its own.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"

namespace benchdata {

inline std::string freshDatabase(const std::string& name) {
    static bool installed = [] {
        database::Install();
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

}  // namespace benchdata
