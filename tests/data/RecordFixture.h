#pragma once
// What the record tests share: records bound to the test's database, a row read back for
// PopulateFromRow, the statements a record builds read through its own class, and the program
// gateway installed for the records that write through its shared command layer.
#include <memory>
#include <string>

#include "DataTestDb.h"
#include "data/clsDB.h"

namespace datatest {

// The statements a record builds, read through its own class.
template <class R> struct Texts : R {
    using R::deleteSQL;
    using R::insertSQL;
    using R::updateSQL;
};

// The rows of a query on a client cursor, at the first row.
inline std::shared_ptr<ado::Recordset> clientRows(const std::string& connection, const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    auto c = std::make_shared<ado::Connection>();
    c->Open(connection);
    rs->Open(sql, c);
    return rs;
}

// Installs `gateway` as the program's gateway for the fixture's life, then takes it back.
class ProgramGateway {
public:
    explicit ProgramGateway(clsDB& gateway) { SetProgramGateway(std::shared_ptr<clsDB>(&gateway, [](clsDB*) {})); }
    ~ProgramGateway() { SetProgramGateway(nullptr); }
    ProgramGateway(const ProgramGateway&) = delete;
    ProgramGateway& operator=(const ProgramGateway&) = delete;
};

class RecordTest : public DataTest {
protected:
    // A test that sets the clock gets the real one back.
    void TearDown() override { basic::Date::setClock(nullptr); }
    template <class R> std::shared_ptr<R> bound() {
        auto r = std::make_shared<R>();
        r->setConnectString(cs);
        return r;
    }
    std::shared_ptr<ado::Recordset> row(const std::string& sql) { return clientRows(cs, sql); }
    // A record filled from the first row of a query.
    template <class R> std::shared_ptr<R> loaded(const std::string& sql) {
        auto r = std::make_shared<R>();
        r->PopulateFromRow(row(sql)->Fields(), cs);
        return r;
    }
    std::string text(const std::string& sql) const {
        basic::Variant v = scalar(sql);
        return v.isNull() ? "NULL" : basic::CStr(v);
    }
};

}  // namespace datatest
