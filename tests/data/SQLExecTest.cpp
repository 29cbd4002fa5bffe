/*
 * Tests SQLExec against the test database: binding a connection string, building and collecting
 * parameter arrays under the NULL rules, running procedures and reading "@retval" by name,
 * returning client-side or updatable recordsets, reading the identity after an insert, and tagging
 * each error's source with the member's name. The time-out fixture binds SQLExec to a "flaky:"
 * connection string, whose provider is registered once per process and wraps a real session in
 * FlakySession. The shared FlakyControl is reset before each case. It decides how many probe
 * statements raise and records the time-out in force at each one. From that record the tests check
 * which reading calls retry once with a longer time-out and which writing calls never retry.
 */
#include "data/SQLExec.h"

#include <mutex>

#include "DataTestDb.h"
#include "database/procedures/Procedures.h"

using namespace datatest;
using basic::Variant;

// ---- a backend whose statements time out on demand ----
// Sessions of "flaky:<sqlite path>" are real SQLite sessions that raise a time-out for the
// statements naming the table flaky_probe while failures are left, and note every time-out
// they were given.
struct FlakyControl {
    // How many of the coming probe statements raise. Each raise uses up one, so 1 fails only the
    // first attempt and 2 fails the retry as well.
    int failuresLeft = 0;
    // The error number and text that a failing probe raises. WhatCountsAsATimeOut swaps them to
    // find which pairs SQLExec treats as a time-out.
    int32_t number = basic::err::TimeoutExpired;
    std::string description = "Query timeout expired";
    std::vector<int> timeouts;            // the time-out in force at each probe statement
    // The value from the latest setTimeout call. It is copied into timeouts when a probe statement
    // runs, because executeNative itself receives no time-out.
    int lastTimeout = 0;
    int identityReads = 0;                // how often the session was asked for @@IDENTITY
    bool nullIdentity = false;            // the session answers Null
};
// One control shared by every FlakySession, so a test can set and read it without holding the
// session that SQLExec opened. Each case assigns FlakyControl{} to go back to the defaults.
FlakyControl& flaky() {
    static FlakyControl c;
    return c;
}

// Forwards every call to the wrapped session. It adds only the probe check before execution, the
// count of identity reads, the Null identity on demand and the record of time-outs.
class FlakySession : public ado::Session {
public:
    explicit FlakySession(std::unique_ptr<ado::Session> inner) : inner_(std::move(inner)) {}
    std::string backend() const override { return inner_->backend(); }
    ado::Outcome executeNative(std::string_view sql, const std::vector<Variant>& parameters) override {
        // Only statement text containing flaky_probe is recorded or failed; every other statement
        // passes straight through to the inner session.
        if (sql.find("flaky_probe") != std::string_view::npos) {
            // Recorded before the failure check, so an attempt that raises still leaves its
            // time-out in the list. For example, one failure followed by a retry records two
            // entries.
            flaky().timeouts.push_back(flaky().lastTimeout);
            if (flaky().failuresLeft > 0) {
                --flaky().failuresLeft;
                // Raised with the provider's own source, so SQLExec sees it as a database error.
                // The inner statement does not run on this attempt.
                basic::Raise(flaky().number, ado::ProviderSource, flaky().description);
            }
        }
        return inner_->executeNative(sql, parameters);
    }
    void begin() override { inner_->begin(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    Variant identity() const override {
        ++flaky().identityReads;
        // With nullIdentity set, a row still goes in but no identity comes back, which shows how
        // RunInsertSQLReturnID handles that case.
        return flaky().nullIdentity ? Variant::Null() : inner_->identity();
    }
    void setIdentity(const Variant& id) override { inner_->setIdentity(id); }
    void setTimeout(int seconds) override {
        flaky().lastTimeout = seconds;
        inner_->setTimeout(seconds);
    }
    std::vector<std::string> primaryKey(const std::string& table) override { return inner_->primaryKey(table); }
    std::string schemaKey() override { return inner_->schemaKey(); }
    std::optional<Variant> numberLiteral(std::string_view text) override { return inner_->numberLiteral(text); }

private:
    std::unique_ptr<ado::Session> inner_;
};

class FlakyProvider : public ado::Provider {
public:
    // Cuts off the "flaky:" prefix and opens the rest with whichever provider it names, so the
    // wrapped session is a real one of the test database's backend. The prefix is cut by its
    // length without being checked.
    std::unique_ptr<ado::Session> open(const std::string& connectionString) override {
        // "flaky:" before the test database's own setting, of either backend.
        std::string inner = connectionString.substr(std::string("flaky:").size());
        return std::make_unique<FlakySession>(ado::requireProvider(inner)->open(inner));
    }
};

class SQLExecTest : public DataTest {
protected:
    // Binds the member SQLExec once the base fixture has prepared the database. setConnectString
    // runs a test connection, so an unreachable database fails here.
    void SetUp() override {
        DataTest::SetUp();
        exec.setConnectString(cs);
    }
    SQLExec exec;
};

// ---- binding and the test connection ----

TEST_F(SQLExecTest, ConnectStringRunsATestConnectionAndKeepsAFailingString) {
    // After binding, the connection object exists, is closed again and is set to client-side
    // cursors.
    EXPECT_EQ(exec.ConnectString(), cs);
    ASSERT_TRUE(exec.ConnectionObject());
    EXPECT_EQ(exec.ConnectionObject()->State(), ado::adStateClosed);
    EXPECT_EQ(exec.ConnectionObject()->CursorLocation(), ado::adUseClient);

    // A string naming no known provider raises ConnectionFailed. ConnectString still returns the
    // failing string afterwards.
    SQLExec broken;
    auto e = errorOf([&] { broken.setConnectString("nowhere:/x"); });
    EXPECT_EQ(e.number(), ado::provider::ConnectionFailed);
    EXPECT_EQ(e.source(), ado::ProviderSource);   // untagged: start-up recognises it by its source
    EXPECT_EQ(broken.ConnectString(), "nowhere:/x");
    // A call with an empty connection string fails with the provider's error, tagged.
    SQLExec unbound;
    auto e2 = errorOf([&] { unbound.ExecSQL("DELETE FROM Mill"); });
    EXPECT_EQ(e2.source(), std::string("[SQLExec.ExecSQL]") + ado::ProviderSource);
}

TEST_F(SQLExecTest, BuildParamArrayElementKeepsItsFiveItemsInOrder) {
    auto e = exec.BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, Variant(int32_t{12}), ado::adParamInput);
    EXPECT_EQ(e[0], Variant("@RetailerRegionID"));
    EXPECT_EQ(e[1], Variant(int32_t{ado::adInteger}));
    // The size item is held as a 16-bit integer, while the type, value and direction items here
    // are 32-bit. The comparisons have to use those widths.
    EXPECT_EQ(e[2], Variant(int16_t{4}));
    EXPECT_EQ(e[3], Variant(int32_t{12}));
    EXPECT_EQ(e[4], Variant(int32_t{ado::adParamInput}));
    // Missing marks an element without a value, here an output parameter, and the element keeps it
    // unchanged.
    auto noValue = exec.BuildParamArrayElement("@retval", ado::adVarChar, 50, Variant::Missing(), ado::adParamOutput);
    EXPECT_TRUE(noValue[3].isMissing());
    // What a caller builds the elements for: a command parameter made of each.
    ado::Command command;
    // collectParams appends one command parameter for each element, and each parameter can then be
    // looked up by its name.
    exec.collectParams(command, {e, noValue});
    ASSERT_EQ(command.Parameters().Count(), 2);
    auto id = command.Parameters().Item(Variant("@RetailerRegionID"));
    EXPECT_EQ(id->Type(), ado::adInteger);
    EXPECT_EQ(id->Size(), 4);
    EXPECT_EQ(id->Direction(), ado::adParamInput);
    EXPECT_EQ(id->Value(), Variant(int32_t{12}));
    auto out = command.Parameters().Item(Variant("@retval"));
    EXPECT_EQ(out->Type(), ado::adVarChar);
    EXPECT_EQ(out->Size(), 50);
    EXPECT_EQ(out->Direction(), ado::adParamOutput);
}

TEST_F(SQLExecTest, SQLSafeStringDoublesQuotesThenApostrophes) {
    // SQLSafeString changes the string it is given as well as returning it. Each '"' becomes '""'
    // and each apostrophe becomes two apostrophes.
    std::string text = "O'Neil said \"hi\"";
    EXPECT_EQ(exec.SQLSafeString(text), "O''Neil said \"\"hi\"\"");
    EXPECT_EQ(text, "O''Neil said \"\"hi\"\"");
}

// ---- the NULL rules, as the parameters reach the command and the database ----

TEST_F(SQLExecTest, CollectParamsAppliesTheNullRules) {
    struct Case { Variant given; Variant sent; };
    const basic::Date day = basic::Date::fromParts(2009, 3, 31);
    // By these cases, an empty string and a negative number of any numeric type go as NULL. Text
    // goes unchanged, even "-1". Zero, positive numbers, dates and Null go unchanged, and Missing
    // stays Missing. So int32 -1 becomes NULL, but the text "-1" does not.
    const Case cases[] = {
        {Variant(""), Variant::Null()},
        {Variant("0"), Variant("0")},
        {Variant("-1"), Variant("-1")},
        {Variant("abc"), Variant("abc")},
        {Variant(int32_t{-1}), Variant::Null()},
        {Variant(-0.5), Variant::Null()},
        {Variant(int16_t{-7}), Variant::Null()},
        {Variant(basic::Currency::fromDouble(-2)), Variant::Null()},
        {Variant(int32_t{0}), Variant(int32_t{0})},
        {Variant(int32_t{42}), Variant(int32_t{42})},
        {Variant(day), Variant(day)},
        {Variant::Null(), Variant::Null()},
        {Variant::Missing(), Variant::Missing()},
    };
    for (const auto& c : cases) {
        ado::Command command;
        exec.collectParams(command, {exec.BuildParamArrayElement("@P", ado::adVarChar, 20, c.given, ado::adParamInputOutput)});
        ASSERT_EQ(command.Parameters().Count(), 1);
        // Looked up by position 0, since exactly one parameter was collected.
        auto p = command.Parameters().Item(Variant(int32_t{0}));
        // The message prints Missing as an empty Variant rather than passing Missing to CStr.
        EXPECT_EQ(p->Value(), c.sent) << "given " << c.given.typeName() << " " << basic::CStr(c.given.isMissing() ? Variant() : c.given);
        // Name, type, direction and size reach the parameter from their own items.
        EXPECT_EQ(p->Name(), "@P");
        EXPECT_EQ(p->Type(), ado::adVarChar);
        EXPECT_EQ(p->Direction(), ado::adParamInputOutput);
        EXPECT_EQ(p->Size(), 20);
    }
}

namespace {
// The "@ID" the procedure without "@retval" was last called with.
Variant& noRetvalGot() {
    // Written by the DataTestNoRetval procedure. ProcedureValuesAndRetvalFoundByName clears it
    // before the call, so a stale value cannot make the check pass.
    static Variant got;
    return got;
}

// A procedure that reports how each argument arrived: "N" for NULL, else the value's text.
void registerEcho() {
    // The immediately invoked lambda runs once per process, so the four procedures are registered
    // only the first time any test calls registerEcho.
    static bool done = [] {
        procedures::Register({"DataTestEcho",
                              {{"@Text", ado::adVarChar, 20}, {"@Number", ado::adInteger, 4},
                               {"@retval", ado::adVarChar, 100, ado::adParamOutput}, {"@Other", ado::adVarChar, 20}},
                              [](procedures::Call& call) {
                                  // Shows "N" for a NULL argument. An empty text or a negative
                                  // number that collectParams turned into NULL therefore reads as
                                  // "N".
                                  auto shown = [&](const char* name) {
                                      const Variant& v = call[name];
                                      return v.isNull() ? std::string("N") : basic::CStr(v);
                                  };
                                  call.setOutput("@retval", shown("@Text") + "|" + shown("@Number") + "|" + shown("@Other"));
                              }});
        // Sets "@retval" to Null, to test how each RunSP member reads a Null result.
        procedures::Register({"DataTestNullRetval", {{"@retval", ado::adInteger, 4, ado::adParamOutput}},
                              [](procedures::Call& call) { call.setOutput("@retval", Variant::Null()); }});
        procedures::Register({"DataTestNoRetval", {{"@ID", ado::adInteger, 4}},
                              [](procedures::Call& call) { noRetvalGot() = call["@ID"]; }});
        procedures::Register({"DataTestMills", {{"@MinID", ado::adInteger, 4}}, [](procedures::Call& call) {
                                  // ISNULL(?, 0) turns a NULL @MinID into 0. An argument of -1,
                                  // which collectParams sends as NULL, therefore returns every
                                  // mill.
                                  call.returnRows("SELECT MillID, MillName FROM Mill WHERE MillID >= ISNULL(?, 0) ORDER BY MillID",
                                                  {call["@MinID"]});
                              }});
        return true;
    }();
    (void)done;
}
}  // namespace

TEST_F(SQLExecTest, ProcedureValuesAndRetvalFoundByName) {
    registerEcho();
    // Shorthand for BuildParamArrayElement, with input as the default direction.
    auto el = [&](const char* name, int32_t type, int16_t size, Variant value, int32_t dir = ado::adParamInput) {
        return exec.BuildParamArrayElement(name, type, size, value, dir);
    };
    struct Case { Variant text, number, other; std::string expected; };
    // Case one: "" and int -1 both arrive as NULL, while the text "-1" arrives as "-1". Case two:
    // zeros arrive as values. Case three: the apostrophe arrives unchanged and Null shows as N.
    const Case cases[] = {
        {Variant(""), Variant(int32_t{-1}), Variant("-1"), "N|N|-1"},
        {Variant("0"), Variant(int32_t{0}), Variant("x"), "0|0|x"},
        {Variant("O'Neil"), Variant(int32_t{17}), Variant::Null(), "O'Neil|17|N"},
    };
    for (const auto& c : cases) {
        // "@retval" stands in the middle of the list; it is found by its name.
        SQLExec::ParamList params{el("@Text", ado::adVarChar, 20, c.text), el("@Number", ado::adInteger, 4, c.number),
                                  el("@retval", ado::adVarChar, 100, Variant(""), ado::adParamOutput),
                                  el("@Other", ado::adVarChar, 20, c.other)};
        EXPECT_EQ(exec.RunSPReturnString("DataTestEcho", params), c.expected);
        // RunSPReturnInteger returns "@retval" as a Variant without conversion, so a text result
        // compares equal to the string.
        EXPECT_EQ(exec.RunSPReturnInteger("DataTestEcho", params), Variant(c.expected));
    }
    // A Null "@retval" reads as "" through RunSPReturnString and stays Null through RunSPReturnInteger.
    SQLExec::ParamList nullRetval{el("@retval", ado::adInteger, 4, Variant::Missing(), ado::adParamOutput)};
    EXPECT_EQ(exec.RunSPReturnString("DataTestNullRetval", nullRetval), "");
    EXPECT_TRUE(exec.RunSPReturnInteger("DataTestNullRetval", nullRetval).isNull());
    // A list without "@retval" fails when the value is looked up, with the member's tag.
    SQLExec::ParamList noRetval{el("@ID", ado::adInteger, 4, Variant(int32_t{1}))};
    auto e = errorOf([&] { exec.RunSPReturnInteger("DataTestNoRetval", noRetval); });
    EXPECT_EQ(e.number(), ado::adoerr::ItemNotFound);
    EXPECT_TRUE(startsWith(e.source(), "[SQLExec.RunSPReturnInteger]")) << e.source();
    // RunSP needs no "@retval": the procedure runs with its argument.
    noRetvalGot() = Variant();
    EXPECT_NO_THROW(exec.RunSP("DataTestNoRetval", noRetval));
    EXPECT_EQ(noRetvalGot(), Variant(int32_t{1}));
}

// ---- recordsets ----

TEST_F(SQLExecTest, RecordsetsHoldAllRowsAndKeepTheirOwnConnection) {
    registerEcho();
    // Three mills, A, B and C, which the ORDER BY on MillName returns in that order.
    for (const char* name : {"A", "B", "C"}) run(std::string("INSERT INTO Mill (MillName) VALUES ('") + name + "')");
    auto a = exec.RunSQLReturnRS("SELECT MillID, MillName FROM Mill ORDER BY MillName");
    auto b = exec.RunSPReturnRS("DataTestMills", {exec.BuildParamArrayElement("@MinID", ado::adInteger, 4, Variant(int32_t{-1}), ado::adParamInput)});
    EXPECT_EQ(a->RecordCount(), 3);
    EXPECT_EQ(b->RecordCount(), 3);   // -1 went as NULL: every mill
    ASSERT_TRUE(a->ActiveConnection());
    ASSERT_TRUE(b->ActiveConnection());
    // The two recordsets hold different connection objects, and the first is still open after the
    // call returned.
    EXPECT_NE(a->ActiveConnection(), b->ActiveConnection());
    EXPECT_EQ(a->ActiveConnection()->State(), ado::adStateOpen);
    // Client-side: counted, moved back and forth, searched.
    a->MoveLast();
    EXPECT_EQ(a->Fields(Variant("MillName")).Value().toString(), "C");
    a->MoveFirst();
    a->Find("MillName = 'B'");
    EXPECT_FALSE(a->EOF_());
    EXPECT_EQ(a->LockType(), ado::adLockReadOnly);

    // Passing false gives a forward-only recordset. Passing true gives a client-side copy whose
    // RecordCount is known.
    auto simple = exec.ExecSimpleSQL("SELECT MillName FROM Mill ORDER BY MillName", false);
    EXPECT_EQ(simple->CursorType(), ado::adOpenForwardOnly);
    EXPECT_EQ(simple->Fields(Variant(int32_t{0})).Value().toString(), "A");
    auto copy = exec.ExecSimpleSQL("SELECT MillName FROM Mill ORDER BY MillName", true);
    EXPECT_EQ(copy->CursorLocation(), ado::adUseClient);
    EXPECT_EQ(copy->RecordCount(), 3);

    // Through a procedure, the writable recordset uses batch-optimistic locking. Through SQL it
    // uses optimistic locking, as the next test shows.
    auto rw = exec.RunSPReturnRS_RW("DataTestMills", {exec.BuildParamArrayElement("@MinID", ado::adInteger, 4, Variant(int32_t{0}), ado::adParamInput)});
    EXPECT_EQ(rw->RecordCount(), 3);
    EXPECT_EQ(rw->LockType(), ado::adLockBatchOptimistic);
}

TEST_F(SQLExecTest, UpdatableRecordsetWritesBackToItsTable) {
    run("INSERT INTO Mill (MillName) VALUES ('Old')");
    auto rs = exec.RunSQLReturnRS_RW("SELECT MillID, MillName FROM Mill");
    EXPECT_EQ(rs->LockType(), ado::adLockOptimistic);
    rs->Fields(Variant("MillName")).setValue(Variant("New"));
    // Update writes through to Mill. scalar reads the table over the fixture's own connection to
    // confirm it.
    rs->Update();
    EXPECT_EQ(scalar("SELECT MillName FROM Mill").toString(), "New");
}

TEST_F(SQLExecTest, ExecSQLReturnsTheRowsAffected) {
    for (int i = 0; i < 3; ++i) run("INSERT INTO Mill (MillName) VALUES ('M')");
    // Returns the rows affected. Three rows matching 'M' give 3, and a DELETE matching no MillID
    // gives 0.
    EXPECT_EQ(exec.ExecSQL("UPDATE Mill SET MillName = 'X' WHERE MillName = 'M'"), 3);
    EXPECT_EQ(exec.ExecSQL("DELETE Mill WHERE MillID = -5"), 0);
}

TEST_F(SQLExecTest, RunInsertSQLReturnID) {
    struct Case { std::string sql; bool inserts; };
    // A procedure call that inserts a row also gives an identity. A statement that puts in no row
    // gives -1.
    const Case cases[] = {
        {"INSERT INTO Mill (MillName) VALUES ('One')", true},
        {"exec RetailerRegionCoefficientAddRow 2009,0.25,7,1", true},
        {"INSERT INTO Mill (MillName) SELECT MillName FROM Mill WHERE 1 = 0", false},   // no row: -1, no identity read
        {"UPDATE Mill SET MillName = 'x' WHERE MillID = -1", false},
        {"UPDATE Mill SET MillName = MillName", false},   // rows affected, but no identity on this connection: -1
    };
    for (const auto& c : cases) {
        int32_t id = exec.RunInsertSQLReturnID(c.sql);
        if (c.inserts) EXPECT_GT(id, 0) << c.sql;
        else EXPECT_EQ(id, -1) << c.sql;
    }
    // The identity is the one the inserting statement made, not a later one of another call.
    int32_t first = exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('Two')");
    int32_t second = exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('Three')");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = " + std::to_string(first)).toString(), "Two");
    EXPECT_EQ(second, first + 1);
}

// ---- errors and their tags ----

TEST_F(SQLExecTest, EveryMemberTagsItsErrors) {
    const std::string bad = "SELECT nothing FROM NoSuchTable";
    struct Case { std::function<void()> call; std::string tag; };
    // The test pins each tag as written: some members put '.' after SQLExec and others put '_'.
    const Case cases[] = {
        {[&] { exec.RunSPReturnInteger("NoSuchProcedure", {}); }, "[SQLExec.RunSPReturnInteger]"},
        {[&] { exec.RunSPReturnString("NoSuchProcedure", {}); }, "[SQLExec.RunSPReturnString]"},
        {[&] { exec.RunSP("NoSuchProcedure", {}); }, "[SQLExec.RunSP]"},
        {[&] { exec.RunSPReturnRS_RW("NoSuchProcedure", {}); }, "[SQLExec.RunSPReturnRS_RW]"},
        {[&] { exec.RunSPReturnRS("NoSuchProcedure", {}); }, "[SQLExec.RunSPReturnRS]"},
        {[&] { exec.RunSQLReturnRS(bad); }, "[SQLExec.RunSQLReturnRS]"},
        {[&] { exec.RunSQLReturnRS_RW(bad); }, "[SQLExec_RunSQLReturnRS_RW]"},
        {[&] { exec.ExecSQL(bad); }, "[SQLExec.ExecSQL]"},
        {[&] { exec.ExecSimpleSQL(bad, false); }, "[SQLExec_ExecSimpleSQL]"},
        {[&] { exec.ExecSimpleSQL(bad, true); }, "[SQLExec_ExecSimpleSQL]"},
        {[&] { exec.RunInsertSQLReturnID("INSERT INTO NoSuchTable (A) VALUES (1)"); }, "[SQLExec_RunInsertSQLReturnID]"},
    };
    for (const auto& c : cases) {
        auto e = errorOf(c.call);
        // The member's tag, then the database's own source.
        EXPECT_TRUE(startsWith(e.source(), c.tag)) << e.source();
        EXPECT_GT(e.source().size(), c.tag.size()) << e.source();
        // No '[' after the first character, so each of these errors carries exactly one member's
        // tag in front of the database's source.
        EXPECT_EQ(e.source().find('[', 1), std::string::npos) << e.source();
    }
    // collectParams tags first, then the calling member.
    SQLExec::ParamList unusable{{Variant("@X"), Variant("no type"), Variant(int16_t{4}), Variant(int32_t{1}), Variant(int32_t{1})}};
    auto e = errorOf([&] { exec.RunSP("DataTestNoRetval", unusable); });
    EXPECT_TRUE(startsWith(e.source(), "[SQLExec.RunSP][SQLExec.collectParams]")) << e.source();
}

// ---- time-outs ----

class SQLExecTimeoutTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The lambda runs once per process, so the "flaky" provider is registered only once
        // however many tests use this fixture.
        static bool registered = [] {
            ado::registerProvider("flaky", std::make_shared<FlakyProvider>());
            return true;
        }();
        (void)registered;
        // The probe's rows get an identity, so that an insert has one to hand back.
        const std::string probe = "CREATE TABLE flaky_probe (ProbeID INTEGER PRIMARY KEY, ID INT)";
        // On Postgres the statement goes through PostgresFixtureSql first; on other backends it
        // runs as written.
        run(testsupport::OnPostgres() ? testsupport::PostgresFixtureSql(probe) : probe);
        run("INSERT INTO flaky_probe (ID) VALUES (1)");
        // The control is reset after binding, so nothing the test connection set is left when the
        // tests read it.
        exec.setConnectString("flaky:" + cs);
        flaky() = FlakyControl{};
    }
    SQLExec exec;
};

TEST_F(SQLExecTimeoutTest, OneTimeOutRunsTheFailedStepAgainWithALongerTimeOut) {
    struct Case {
        const char* name;
        std::function<void(SQLExec&)> call;
        // The time-out expected for the retry. It is 60 for most members and 1200 for
        // RunSPReturnString.
        int longer;
    };
    registerEcho();
    // The probe procedure reads from flaky_probe before setting "@retval", so every procedure call
    // in the cases below runs one probe statement.
    procedures::Register({"DataTestProbe", {{"@retval", ado::adVarChar, 20, ado::adParamOutput}}, [](procedures::Call& call) {
                              call.returnRows("SELECT ID FROM flaky_probe");
                              call.setOutput("@retval", Variant("done"));
                          }});
    auto retval = [](SQLExec& x) {
        return SQLExec::ParamList{x.BuildParamArrayElement("@retval", ado::adVarChar, 20, Variant(""), ado::adParamOutput)};
    };
    // The probe's one row, as the second attempt read it.
    auto probeRow = [](const std::shared_ptr<ado::Recordset>& rs) {
        ASSERT_TRUE(rs && rs->State() == ado::adStateOpen && !rs->EOF_());
        EXPECT_EQ(rs->Fields(Variant("ID")).Value().toLong(), 1);
    };
    const Case cases[] = {
        {"RunSQLReturnRS", [](SQLExec& x) { EXPECT_EQ(x.RunSQLReturnRS("SELECT ID FROM flaky_probe")->RecordCount(), 1); }, 60},
        {"RunSQLReturnRS_RW", [&](SQLExec& x) { probeRow(x.RunSQLReturnRS_RW("SELECT ID FROM flaky_probe")); }, 60},
        {"ExecSimpleSQL", [&](SQLExec& x) { probeRow(x.ExecSimpleSQL("SELECT ID FROM flaky_probe", false)); }, 60},
        {"ExecSimpleSQL copy", [&](SQLExec& x) { probeRow(x.ExecSimpleSQL("SELECT ID FROM flaky_probe", true)); }, 60},
        {"RunSPReturnInteger", [&](SQLExec& x) { EXPECT_EQ(x.RunSPReturnInteger("DataTestProbe", retval(x)), Variant("done")); }, 60},
        {"RunSPReturnString", [&](SQLExec& x) { EXPECT_EQ(x.RunSPReturnString("DataTestProbe", retval(x)), "done"); }, 1200},
        {"RunSPReturnRS", [&](SQLExec& x) { probeRow(x.RunSPReturnRS("DataTestProbe", retval(x))); }, 60},
        {"RunSPReturnRS_RW", [&](SQLExec& x) { probeRow(x.RunSPReturnRS_RW("DataTestProbe", retval(x))); }, 60},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults with exactly one failure left, so the first attempt
        // raises and the retry succeeds.
        flaky() = FlakyControl{};
        flaky().failuresLeft = 1;
        EXPECT_NO_THROW(c.call(exec)) << c.name;
        // The first attempt ran under the default 30 s; only the failed step ran again, with the longer time-out.
        EXPECT_EQ(flaky().timeouts, (std::vector<int>{30, c.longer})) << c.name;
    }
}

TEST_F(SQLExecTimeoutTest, ASecondTimeOutIsRaisedWithTheTag) {
    // Two failures make the retry fail too. The second time-out is raised with the member's tag,
    // and no third attempt is made.
    flaky().failuresLeft = 2;
    auto e = errorOf([&] { exec.RunSQLReturnRS("SELECT ID FROM flaky_probe"); });
    EXPECT_EQ(e.number(), basic::err::TimeoutExpired);
    EXPECT_EQ(e.source(), std::string("[SQLExec.RunSQLReturnRS]") + ado::ProviderSource);
    EXPECT_EQ(flaky().timeouts, (std::vector<int>{30, 60}));
}

TEST_F(SQLExecTimeoutTest, WhatCountsAsATimeOut) {
    struct Case { int32_t number; std::string description; bool retried; };
    // A TimeoutExpired number retries whatever its text. A CommandFailed retries only when its
    // text holds "Query Timeout expired" with this letter case, so the lowercase form is raised at
    // once.
    const Case cases[] = {
        {basic::err::TimeoutExpired, "anything", true},
        {ado::provider::CommandFailed, "Query Timeout expired here", true},
        {ado::provider::CommandFailed, "query timeout expired", false},   // letter case counts
        {ado::provider::CommandFailed, "Syntax error", false},
    };
    for (const auto& c : cases) {
        flaky() = FlakyControl{};
        flaky().failuresLeft = 1;
        flaky().number = c.number;
        flaky().description = c.description;
        bool raised = false;
        try {
            exec.RunSQLReturnRS("SELECT ID FROM flaky_probe");
        } catch (const basic::Error&) {
            raised = true;
        }
        EXPECT_EQ(raised, !c.retried) << c.description;
        // Two recorded time-outs mean a retry ran; one means the error was raised after the first
        // attempt.
        EXPECT_EQ(flaky().timeouts.size(), c.retried ? 2u : 1u) << c.description;
    }
}

TEST_F(SQLExecTimeoutTest, WritingCallsNeverRetry) {
    struct Case { std::function<void()> call; std::string tag; };
    const Case cases[] = {
        {[&] { exec.ExecSQL("UPDATE flaky_probe SET ID = 2"); }, "[SQLExec.ExecSQL]"},
        {[&] { exec.RunInsertSQLReturnID("INSERT INTO flaky_probe (ID) VALUES (3)"); }, "[SQLExec_RunInsertSQLReturnID]"},
        {[&] { exec.RunSP("DataTestProbe", {exec.BuildParamArrayElement("@retval", ado::adVarChar, 20, Variant(""), ado::adParamOutput)}); },
         "[SQLExec.RunSP]"},
    };
    // Registered here with execute, so RunSP runs one probe statement through the procedure.
    procedures::Register({"DataTestProbe", {{"@retval", ado::adVarChar, 20, ado::adParamOutput}}, [](procedures::Call& call) {
                              call.execute("SELECT ID FROM flaky_probe");
                          }});
    for (const auto& c : cases) {
        flaky() = FlakyControl{};
        flaky().failuresLeft = 1;
        // Each writing call makes one attempt. The time-out is raised with the member's tag in
        // front of the provider's source.
        auto e = errorOf(c.call);
        EXPECT_EQ(e.number(), basic::err::TimeoutExpired) << c.tag;
        EXPECT_EQ(e.source(), c.tag + ado::ProviderSource);
        EXPECT_EQ(flaky().timeouts.size(), 1u) << c.tag;
    }
}

TEST_F(SQLExecTimeoutTest, TheIdentityIsAskedForOnlyAfterARowWentIn) {
    struct Case { std::string sql; bool nullIdentity; bool inserted; int reads; };
    // identityReads shows whether the session was asked for an identity. It is asked after an
    // insert that put in a row, even when the answer is Null and the result is -1. It is never
    // asked when no row went in.
    const Case cases[] = {
        {"INSERT INTO flaky_probe (ID) VALUES (7)", false, true, 1},
        {"INSERT INTO flaky_probe (ID) SELECT ID FROM flaky_probe WHERE 1 = 0", false, false, 0},   // no row: not asked
        {"DELETE FROM flaky_probe WHERE ID = -5", false, false, 0},
        {"INSERT INTO flaky_probe (ID) VALUES (8)", true, false, 1},                               // a Null identity: -1
    };
    for (const auto& c : cases) {
        flaky() = FlakyControl{};
        flaky().nullIdentity = c.nullIdentity;
        int32_t id = exec.RunInsertSQLReturnID(c.sql);
        if (c.inserted) EXPECT_GT(id, 0) << c.sql;
        else EXPECT_EQ(id, -1) << c.sql;
        EXPECT_EQ(flaky().identityReads, c.reads) << c.sql;
    }
}
