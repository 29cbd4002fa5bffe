#pragma once
// The world of a report benchmark: a fresh embedded database with the schema and procedures, in
// a folder of this process, filled with native SQL in one transaction; the program's gateway on
// it; and the dialogs answering every Save with the next file of the folder. Everything goes
// again when the object does.
//
//   static benchsupport::BenchDatabase db("sturdon", [](const auto& exec) { exec("INSERT …"); });
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/reports/SavingAnswers.h"
#include "data/clsDB.h"
#include "database/procedures/All.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/forms/Dialogs.h"

namespace benchsupport {

struct BenchDatabase {
    using Exec = std::function<void(const std::string&)>;

    std::filesystem::path dir;
    std::string cs;
    std::shared_ptr<clsDB> gateway;

    // `name` tells the folders of several benchmarks apart; `fill` runs each statement it is
    // given inside the one transaction.
    BenchDatabase(const std::string& name, const std::function<void(const Exec&)>& fill) {
        database::Install();
        procedures::RegisterAll();
        dir = std::filesystem::temp_directory_path() / ("ledgra-" + name + "-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        cs = "sqlite:" + (dir / "bench.db").string();
        sqlite::createDatabase(cs);
        ado::Connection c;
        c.Open(cs);
        auto& s = c.session();
        s.begin();
        fill([&s](const std::string& sql) { s.executeNative(sql); });
        s.commit();
        c.Close();
        gateway = std::make_shared<clsDB>();
        gateway->setConnection(cs);
        SetProgramGateway(gateway);
        forms::SetDialogProvider(std::make_shared<SavingAnswers>(dir));
    }
    ~BenchDatabase() {
        SetProgramGateway(nullptr);
        forms::SetDialogProvider(nullptr);
        std::filesystem::remove_all(dir);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
};

}  // namespace benchsupport
