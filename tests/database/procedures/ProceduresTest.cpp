// The procedure registry: binding by name and by position, defaults, conversions to the
// declared types, output parameters, rows affected, identity and transactions.
#include <gtest/gtest.h>

#include "database/procedures/Procedures.h"
#include "../dialect/DialectHarness.h"

using basic::Variant;
using dialect_test::Database;
using dialect_test::render;
using dialect_test::renderRows;

namespace {

// Each test calls this first; the static flag lets only the first call in the process register the
// five procedures, so later calls return at once and the registry holds one entry per name
// whatever order the tests run in.
void registerProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    // Echoes its bound arguments as one row, so a test sees what the body received.
    procedures::Register({"EchoArgs",
                          {{"@ID", ado::adInteger, 4},
                           {"@Amount", ado::adCurrency, 8, ado::adParamInput, Variant(int32_t{0})},
                           {"@When", ado::adDate, 8, ado::adParamInput, Variant::Null()},
                           {"@Flag", ado::adBoolean, 1, ado::adParamInput, Variant(false)},
                           {"@Code", ado::adVarChar, 3, ado::adParamInput, Variant("")}},
                          [](procedures::Call& c) {
                              // Five unnamed columns, one per declared parameter in declaration
                              // order, so a rendered row reads ID|Amount|When|Flag|Code as the
                              // case table expects.
                              ado::ResultSet rs;
                              rs.columns.resize(5);
                              // The values read here are the ones the call bound: converted to the
                              // declared types, or the declared defaults where the exec text left
                              // a parameter out or gave DEFAULT.
                              rs.rows.push_back({c["@ID"], c["@Amount"], c["@When"], c["@Flag"], c["@Code"]});
                              c.returnRows(std::move(rs));
                          }});
    // Exercises the range checks of the two small integer types: -32768 and 255 go through, while
    // 40000 for smallint and 256 for tinyint are refused with different messages.
    procedures::Register({"SmallArgs", {{"@Small", ado::adSmallInt, 2}, {"@Tiny", ado::adTinyInt, 1}},
                          [](procedures::Call& c) {
                              ado::ResultSet rs;
                              rs.columns.resize(2);
                              rs.rows.push_back({c["@Small"], c["@Tiny"]});
                              c.returnRows(std::move(rs));
                          }});
    // Reports a rows-affected count, an identity and an output parameter that the procedure sets
    // itself, rather than ones taken from the statements its body runs.
    procedures::Register({"UsersAddRow",
                          {{"@LoginID", ado::adVarChar, 20}, {"@retval", ado::adInteger, 4, ado::adParamOutput}},
                          [](procedures::Call& c) {
                              c.execute("INSERT INTO Users (LoginID) VALUES (?)", {c["@LoginID"]});
                              c.execute("UPDATE Users SET LastVersionUsed = 'x' WHERE ID = 1");   // not the main row
                              // The identity is read after the UPDATE, so the expected value of 2
                              // holds only while updating row 1 leaves the session's identity at
                              // the inserted row.
                              Variant id = c.session().identity();
                              c.setIdentity(id);
                              // Set to 1 explicitly, so the outcome counts only the insert even
                              // though the UPDATE may also touch a row.
                              c.setRowsAffected(1);
                              // The caller reads this back from its own parameter list, matched by
                              // the name "@retval".
                              c.setOutput("@retval", id);
                          }});
    // Calls another procedure inside its own transaction; the inner one fails and is undone alone.
    procedures::Register({"OuterCallsInner", {}, [](procedures::Call& c) {
                              c.execute("INSERT INTO Users (LoginID) VALUES ('outer')");
                              // The inner error is swallowed, so the outer body finishes and its
                              // own insert stays; the test expects 'outer' and no 'inner'
                              // afterwards.
                              try {
                                  c.execute("exec InnerFails");
                              } catch (const basic::Error&) {
                              }
                          }});
    procedures::Register({"InnerFails", {}, [](procedures::Call& c) {
                              c.execute("INSERT INTO Users (LoginID) VALUES ('inner')");
                              // Raised after the insert, so the test can see that this procedure's
                              // own insert is undone while the caller's insert survives.
                              basic::Raise(basic::err::UserBase + 1, "InnerFails", "inner failure");
                          }});
}

// The exec text; the expected single row with its values joined by '|'; and the expected error
// description, where "" means the call must succeed.
struct BindCase { const char* text; const char* row; const char* error; };

TEST(Procedures, BindAndConvertArguments) {
    registerProcedures();
    Database db;
    // Omitted trailing arguments take the declared defaults (0.0000, NULL, false, ""). An explicit
    // Null for Code renders as NULL, unlike the empty default. -1 for Flag reads as true, 0 for
    // When as 1900-01-01, unquoted abc is taken as text, and a "dbo." prefix in any case is
    // accepted.
    const BindCase cases[] = {
        {"exec EchoArgs 5", "5|0.0000|NULL|false|", ""},
        {"exec EchoArgs '12', '0.25', '02-Mar-2007', -1, abc", "12|0.2500|2007-03-02 00:00:00|true|abc", ""},
        {"exec EchoArgs 1, 1250.5, 0, 0, 'abc'", "1|1250.5000|1900-01-01 00:00:00|false|abc", ""},
        // A text longer than its declared size is refused, never cut; characters are counted.
        {"exec EchoArgs 1, 0, 0, 0, 'abcd'", "",
         "String or binary data would be truncated: Code holds at most 3 characters, the text given has 4."},
        {"exec EchoArgs 1, 0, 0, 0, '\xC3\xA9\xC3\xA9\xC3\xA9'", "1|0.0000|1900-01-01 00:00:00|false|\xC3\xA9\xC3\xA9\xC3\xA9", ""},
        {"exec EchoArgs 1, Null, '01/31/2009 23:59:57'", "1|NULL|2009-01-31 23:59:57|false|", ""},
        {"EXEC EchoArgs @Code = 'R', @ID = 7", "7|0.0000|NULL|false|R", ""},
        {"exec EchoArgs 1, DEFAULT, DEFAULT, 1", "1|0.0000|NULL|true|", ""},
        {"exec dbo.EchoArgs 3", "3|0.0000|NULL|false|", ""},
        {"exec Dbo.EchoArgs 3", "3|0.0000|NULL|false|", ""},
        {"exec EchoArgs -3,-1.25,'30-Dec-1899',1,'12'", "-3|-1.2500|1899-12-30 00:00:00|true|12", ""},
        {"exec  EchoArgs  7 ,  NULL , Null, 0, Null", "7|NULL|NULL|false|NULL", ""},
        {"exec EchoArgs", "", "Procedure or function 'EchoArgs' expects parameter '@ID', which was not supplied."},
        {"exec EchoArgs 'x'", "", "Error converting data type varchar to int."},
        {"exec EchoArgs 1, 2, 'not a date'", "", "Error converting data type varchar to datetime."},
        {"exec EchoArgs 1, 2, 3, 4, 5, 6", "", "Procedure or function EchoArgs has too many arguments specified."},
        {"exec EchoArgs @Nope = 1", "", "@Nope is not a parameter for procedure EchoArgs."},
        {"exec EchoArgs @StartDate", "", "Must declare the scalar variable \"@StartDate\"."},
        {"exec EchoArgs ?", "", "No value given for one or more required parameters."},
        {"exec SmallArgs -32768, 255", "-32768|255", ""},
        {"exec SmallArgs 40000, 1", "", "Arithmetic overflow error converting expression to data type smallint."},
        {"exec SmallArgs 1, 256", "", "Arithmetic overflow error for data type tinyint, value = 256."},
    };
    // Each case must either throw a basic::Error with exactly the expected description or return
    // exactly the expected row; SCOPED_TRACE names the failing text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A non-empty error string marks a case that must be refused; continue skips the row check
        // for it.
        if (*c.error) {
            try {
                db.run(c.text);
                // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
                // still run.
                ADD_FAILURE() << "no error";
            } catch (const basic::Error& e) {
                EXPECT_EQ(e.description(), c.error);
            }
            continue;
        }
        // Wrapping the row in a one-element vector also checks that exactly one row came back.
        EXPECT_EQ(renderRows(db.run(c.text)), (std::vector<std::string>{c.row}));
    }
    // '?' in an exec text takes the statement's parameters by position.
    EXPECT_EQ(renderRows(db.run("exec EchoArgs ?, ?", {Variant(int32_t{9}), Variant("3.5")})),
              (std::vector<std::string>{"9|3.5000|NULL|false|"}));
    // An amount given as text is held against the range of money as a literal is: one beyond
    // it is refused, never stored as the limit.
    EXPECT_EQ(renderRows(db.run("exec EchoArgs ?, ?", {Variant(int32_t{9}), Variant("12345.6789")})),
              (std::vector<std::string>{"9|12345.6789|NULL|false|"}));
    // The money range is -922337203685477.5808 to 922337203685477.5807; each text here lies one
    // ten-thousandth beyond one end of it.
    for (const char* beyond : {"922337203685477.5808", "-922337203685477.5809"}) {
        SCOPED_TRACE(beyond);
        try {
            db.run("exec EchoArgs ?, ?", {Variant(int32_t{9}), Variant(beyond)});
            ADD_FAILURE() << "no error";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.description(), "Arithmetic overflow error converting expression to data type money.");
        }
    }
}

// Drives a procedure through a parameter list rather than exec text, checking the output value,
// the rows affected and @@IDENTITY in a single run.
TEST(Procedures, ParameterListOutputIdentityAndCount) {
    registerProcedures();
    Database db;
    ado::Statement st;
    st.text = "UsersAddRow";
    st.type = ado::adCmdStoredProc;
    ado::ParameterValue login, retval;
    login.name = "@LoginID"; login.type = ado::adVarChar; login.size = 20; login.value = Variant("NEW");
    retval.name = "@retval"; retval.type = ado::adInteger; retval.size = 4; retval.direction = ado::adParamOutput;
    st.parameters = {retval, login};    // bound by name, wherever "@retval" stands
    // Running the statement writes the output value back into st.parameters.
    ado::Outcome o = db.run(st);
    EXPECT_EQ(o.rowsAffected, 1);
    // parameters[0] is @retval because it was listed first. Users starts with one row, as the
    // nested-call test's expected rows show, so the new row gets ID 2.
    EXPECT_EQ(render(st.parameters[0].value), "2");
    // @@IDENTITY reports the identity the procedure set through setIdentity.
    EXPECT_EQ(renderRows(db.run("SELECT @@IDENTITY")), (std::vector<std::string>{"2"}));
    EXPECT_EQ(renderRows(db.run("SELECT LoginID FROM Users WHERE ID = 2")), (std::vector<std::string>{"NEW"}));

    ado::Statement missing;
    missing.text = "NoSuchProcedure";
    missing.type = ado::adCmdStoredProc;
    try {
        db.run(missing);
        ADD_FAILURE() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.description(), "Could not find stored procedure 'NoSuchProcedure'.");
        // A missing procedure is reported with the provider's source, not under a procedure name.
        EXPECT_EQ(e.source(), ado::ProviderSource);  // what the server's errors carry, untagged
    }
}

TEST(Procedures, NestedCallRollsBackOnlyItsOwnWork) {
    registerProcedures();
    Database db;
    // Does not throw, because OuterCallsInner catches the inner failure.
    db.run("exec OuterCallsInner");
    // Only the fixture's existing row and the outer insert remain; the inner insert was undone.
    EXPECT_EQ(renderRows(db.run("SELECT LoginID FROM Users ORDER BY ID")), (std::vector<std::string>{"m4t9qe", "outer"}));
    // No transaction is left open after the nested calls, whether they succeeded or failed.
    EXPECT_FALSE(db.session().inTransaction());
}

}  // namespace
