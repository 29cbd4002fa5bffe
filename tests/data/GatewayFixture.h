#pragma once
// The fixture of the gateway's query tests: a fresh database holding gatewayFixtureRows(), a
// gateway bound to it (installed as the program's gateway), and readers of what came back.
#include <algorithm>
#include <string>
#include <vector>

#include "BuilderCheckRequestFixtureRows.h"
#include "GatewayFixtureRows.h"
#include "RecordFixture.h"
#include "RecordingRunner.h"

namespace datatest {

class GatewayTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        for (const auto& sql : gatewayFixtureRows()) run(sql);
        db.setConnection(cs);
        program = std::make_unique<ProgramGateway>(db);
    }
    void TearDown() override {
        program.reset();
        RecordTest::TearDown();
    }

    // A value as the tests write it: "NULL" for Null, otherwise its text.
    static std::string shown(const basic::Variant& v) { return v.isNull() ? "NULL" : basic::CStr(v); }

    // The values of one column of every row from the current one on, as text.
    static std::vector<std::string> column(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
        std::vector<std::string> out;
        if (!rs || rs->State() != ado::adStateOpen) return out;
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(shown(rs->Fields(basic::Variant(name)).Value()));
        return out;
    }
    // Every row from the current one on, the named columns joined by "|".
    static std::vector<std::string> rows(const std::shared_ptr<ado::Recordset>& rs, const std::vector<std::string>& names) {
        std::vector<std::string> out;
        if (!rs || rs->State() != ado::adStateOpen) return out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            std::string line;
            for (const auto& name : names)
                line += (line.empty() ? "" : "|") + shown(rs->Fields(basic::Variant(name)).Value());
            out.push_back(line);
        }
        return out;
    }
    // Rows a query returns in the database's order (none asked for), compared as a sorted list.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // The column names, in order.
    static std::vector<std::string> names(const std::shared_ptr<ado::Recordset>& rs) {
        std::vector<std::string> out;
        auto fields = rs->Fields();
        for (long i = 0; i < fields.Count(); ++i) out.push_back(fields.Item(basic::Variant(int32_t(i))).Name());
        return out;
    }
    // Changes one column of the row the recordset stands on and writes the row back.
    static void edit(const std::shared_ptr<ado::Recordset>& rs, const char* name, const basic::Variant& value) {
        rs->Fields(basic::Variant(name)).setValue(value);
        rs->Update();
    }

    clsDB db;
    std::unique_ptr<ProgramGateway> program;
};

// The same with the builder-side, tree and check-request rows added.
class BuilderGatewayTest : public GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        for (const auto& sql : builderCheckRequestFixtureRows()) run(sql);
    }
};

}  // namespace datatest
