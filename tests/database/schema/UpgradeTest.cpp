// Upgrading an older database in place, and enrolling the first administrator.
#include <gtest/gtest.h>

#include "TestDatabase.h"

using basic::Variant;
using schematest::FileSession;

namespace {

// Counts the sqlite_master rows of the given type and name and is true only when there is exactly
// one, so an object that is missing (a count of 0) fails the check.
bool hasObject(FileSession& s, const char* type, const char* name) {
    return s.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?", {Variant(type), Variant(name)})
               .toLong() == 1;
}

// A fresh file that has no SchemaVersion table reads as version 0. After create it reads as the
// current version, and a second create must not add another version row.
TEST(SchemaUpgrade, EmptyDatabaseHasVersionZero) {
    FileSession s(schematest::freshPath("upgrade_empty"));
    EXPECT_EQ(schema::readVersion(s), 0);
    schema::create(s);
    EXPECT_EQ(schema::readVersion(s), schema::currentVersion());
    // Creating again changes nothing and keeps one version row.
    schema::create(s);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM SchemaVersion").toLong(), 1);
}

// Builds a current schema, strips it until it looks like an older program's database with no
// version kept, then reopens the file and upgrades it from 0. The objects must come back, and the
// rows added before must survive.
TEST(SchemaUpgrade, BringsAnOlderDatabaseUpToDateKeepingItsRows) {
    auto path = schematest::freshPath("upgrade_older");
    {
        // This session is destroyed at the closing brace, which closes the file, so the upgrade
        // below runs on a new connection with the functions registered again.
        FileSession s(path);
        schema::create(s);
        // Make it look like a database of an older program: a table, a column, a view, an
        // index, a trigger and reference rows missing, and no version kept.
        s.exec("INSERT INTO RetailerRegion (RetailerRegionDesc) VALUES ('Kept Lumber')");
        // Item is 'X' here, but the column is dropped below, so after the upgrade re-adds it the
        // row must read NULL there (checked at the end).
        s.exec("INSERT INTO KPXSales (ActivityDate, SalesAmt, Item) VALUES ('2024-01-02', 5, 'X')");
        // Each object dropped from here on is one the upgrade is expected to recreate, as the
        // hasObject checks after the upgrade require.
        s.exec("DROP VIEW GLAccountNumber_V");
        s.exec("DROP VIEW GLProduct_V");
        s.exec("DROP VIEW GLAffiliate_V");
        s.exec("DROP TABLE GLCodes");
        s.exec("DROP VIEW Retailers_V");
        s.exec("DROP INDEX IX_KPXSales_BatchID");
        // The length guards name the column, and a database that old had none.
        s.exec("DROP TRIGGER TL_KPXSales_Insert");
        s.exec("DROP TRIGGER TL_KPXSales_Update");
        s.exec("ALTER TABLE KPXSales DROP COLUMN Item");
        s.exec("DROP TRIGGER TN_CheckRequests_Insert");
        // Reference row 6 of UserPermissions is removed so that the upgrade has to put it back.
        s.exec("DELETE FROM UserPermissions WHERE ID = 6");
        s.exec("DROP TABLE SchemaVersion");
    }
    FileSession s(path);
    EXPECT_EQ(schema::readVersion(s), 0);
    schema::upgrade(s, 0);
    EXPECT_EQ(schema::readVersion(s), schema::currentVersion());
    EXPECT_TRUE(hasObject(s, "table", "GLCodes"));
    EXPECT_TRUE(hasObject(s, "view", "Retailers_V"));
    EXPECT_TRUE(hasObject(s, "view", "GLProduct_V"));
    EXPECT_TRUE(hasObject(s, "index", "IX_KPXSales_BatchID"));
    EXPECT_TRUE(hasObject(s, "trigger", "TN_CheckRequests_Insert"));
    EXPECT_TRUE(hasObject(s, "trigger", "TL_KPXSales_Insert"));
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM UserPermissions WHERE ID = 6").toLong(), 1);
    // The view finds the row stored as 'Kept Lumber' when asked for 'kept lumber', so the
    // comparison through the recreated Retailers_V ignores case.
    EXPECT_EQ(s.scalar("SELECT TopLevelRetailerRegionDesc FROM Retailers_V WHERE RetailerRegionDesc = 'kept lumber'")
                  .toString(),
              "Kept Lumber");
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM KPXSales WHERE Item IS NULL AND SalesAmt = 5").toLong(), 1);
    // An insert of -1 reads back as 1, which shows the restored TN_CheckRequests_Insert mends a
    // nonzero bit to 1.
    s.exec("INSERT INTO CheckRequests (StatusApproved) VALUES (-1)");
    EXPECT_EQ(s.scalar("SELECT StatusApproved FROM CheckRequests").toLong(), 1);
    // Upgrading again is harmless.
    schema::upgrade(s, schema::readVersion(s));
    // Still exactly one RetailerRegion row after the repeated upgrade: it neither duplicated nor
    // lost rows.
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM RetailerRegion").toLong(), 1);
}

// Drops every TD_ trigger to stand for version 1, seeds an allocation whose mill does not exist,
// and requires the upgrade to restore the same number of guards without rejecting that dangling
// row.
TEST(SchemaUpgrade, FromVersionOneAddsTheDeleteGuardsAndKeepsRowsAlreadyInUse) {
    FileSession s(schematest::freshPath("upgrade_guards"));
    schema::create(s);
    // Version 1 had no delete guards.
    auto guards = [&] {
        // ESCAPE '!' makes the underscore literal, so only names starting with "TD_" are counted
        // (LIKE also ignores ASCII case here).
        return s.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TD!_%' ESCAPE '!'")
            .toLong();
    };
    const long long all = guards();
    ASSERT_GT(all, 0);
    for (const auto& row : s.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TD!_%' ESCAPE '!'"))
        s.exec("DROP TRIGGER " + row[0].toString());
    s.exec("DELETE FROM SchemaVersion");
    s.exec("INSERT INTO SchemaVersion (Version) VALUES (1)");
    // A row that already names a mill that is gone (77) stays as it is.
    s.exec("INSERT INTO Mill (MillName) VALUES ('North'), ('South')");
    // The test relies on North and South receiving MillID 1 and 2. The row naming mill 77 has no
    // matching mill.
    s.exec("INSERT INTO AccrualAllocations (HeaderID, MillID) VALUES (1, 1), (1, 77)");
    ASSERT_EQ(schema::readVersion(s), 1);

    schema::upgrade(s, 1);
    EXPECT_EQ(schema::readVersion(s), schema::currentVersion());
    EXPECT_EQ(guards(), all);
    // Mill 1 is referred to by an allocation, so its delete is refused. The count that follows
    // confirms that both mills are still there.
    EXPECT_THROW(s.exec("DELETE FROM Mill WHERE MillID = 1"), std::runtime_error);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM Mill").toLong(), 2);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM AccrualAllocations").toLong(), 2);
    // Mill 2 has no referrer, so its delete must go through.
    s.exec("DELETE FROM Mill WHERE MillID = 2");
    // Upgrading again rebuilds them once.
    schema::upgrade(s, 2);
    // Rebuilding from version 2 leaves exactly as many guards as before, with none added twice.
    EXPECT_EQ(guards(), all);
}

// Puts back a version-5-style TN_Mill_Insert that spells every rule out, records what ten inserts
// give, then upgrades. The new trigger must call srv_mends, contain no RAISE, and give identical
// outcomes.
TEST(SchemaUpgrade, FromVersionFiveTheMendingRulesAreShortCallsThatDecideAlike) {
    FileSession s(schematest::freshPath("upgrade_mending"));
    schema::create(s);
    // Version 5 wrote each rule out in the trigger, as here for the mills (bits and an int).
    s.exec("DROP TRIGGER TN_Mill_Insert");
    s.exec(R"(CREATE TRIGGER TN_Mill_Insert AFTER INSERT ON Mill WHEN (NEW.Inactive NOT IN (0, 1)) OR (NEW.AlwaysInclude NOT IN (0, 1)) OR (typeof(NEW.Attributes) IN ('real', 'text', 'blob') OR NEW.Attributes > 2147483647 OR NEW.Attributes < -2147483648) BEGIN SELECT RAISE(ABORT, 'Conversion failed when converting a text value to data type bit.') WHERE typeof(NEW.Inactive) IN ('text', 'blob') AND lower(trim(NEW.Inactive)) NOT IN ('true', 'false'); SELECT RAISE(ABORT, 'Conversion failed when converting a text value to data type bit.') WHERE typeof(NEW.AlwaysInclude) IN ('text', 'blob') AND lower(trim(NEW.AlwaysInclude)) NOT IN ('true', 'false'); SELECT RAISE(ABORT, 'Conversion failed when converting a text value to data type int.') WHERE typeof(NEW.Attributes) IN ('text', 'blob') AND trim(NEW.Attributes) <> ''; SELECT RAISE(ABORT, 'Arithmetic overflow error converting expression to data type int.') WHERE typeof(NEW.Attributes) IN ('integer', 'real') AND (NEW.Attributes >= 2147483648 OR NEW.Attributes <= -2147483649); UPDATE Mill SET Inactive = CASE WHEN Inactive IS NULL THEN NULL WHEN typeof(Inactive) = 'text' THEN CASE WHEN lower(trim(Inactive)) = 'true' THEN 1 ELSE 0 END WHEN Inactive <> 0 THEN 1 ELSE 0 END, AlwaysInclude = CASE WHEN AlwaysInclude IS NULL THEN NULL WHEN typeof(AlwaysInclude) = 'text' THEN CASE WHEN lower(trim(AlwaysInclude)) = 'true' THEN 1 ELSE 0 END WHEN AlwaysInclude <> 0 THEN 1 ELSE 0 END, Attributes = CASE WHEN typeof(Attributes) = 'real' THEN CAST(Attributes AS INTEGER) WHEN typeof(Attributes) = 'text' THEN 0 ELSE Attributes END WHERE rowid = NEW.rowid; END)");
    s.exec("DELETE FROM SchemaVersion");
    s.exec("INSERT INTO SchemaVersion (Version) VALUES (5)");
    // What each row becomes (or the refusal), under the trigger of the time.
    const char* values[] = {"-1, 0, 7", "' True ', 'false', 1.7", "0.5, NULL, -2.9", "'yes', 0, 1", "0, x'00', 1",
                            "0, 0, 'x'", "0, 0, ''", "0, 0, 2147483648", "0, 0, -2147483648.5", "2, 1, x'00'"};
    // Mill is emptied before each insert so that the single-row SELECT reads only that row. Each
    // outcome is the quote() of the three columns, or the error text.
    auto outcomes = [&] {
        std::vector<std::string> out;
        for (const char* v : values) {
            s.exec("DELETE FROM Mill");
            try {
                s.exec(std::string("INSERT INTO Mill (MillName, Inactive, AlwaysInclude, Attributes) VALUES ('m', ") + v + ")");
                out.push_back(s.scalar("SELECT quote(Inactive) || ' ' || quote(AlwaysInclude) || ' ' || quote(Attributes) "
                                       "FROM Mill").toString());
            } catch (const std::runtime_error& e) {
                out.push_back(e.what());
            }
        }
        return out;
    };
    const auto before = outcomes();
    // Trace of -1, 0, 7: -1 is not in (0, 1), so the trigger fires. In the CASE, -1 <> 0 gives 1,
    // 0 stays 0 and the integer 7 is kept, giving "1 0 7".
    EXPECT_EQ(before[0], "1 0 7");
    // Trace of 'x' for Attributes: it is text and its trim is not empty, so the int conversion
    // RAISE aborts the insert.
    EXPECT_EQ(before[5], "Conversion failed when converting a text value to data type int.");
    schema::upgrade(s, 5);
    EXPECT_EQ(schema::readVersion(s), schema::currentVersion());
    const std::string text = s.scalar("SELECT sql FROM sqlite_master WHERE name = 'TN_Mill_Insert'").toString();
    EXPECT_NE(text.find("srv_mends("), std::string::npos) << text;
    EXPECT_EQ(text.find("RAISE"), std::string::npos) << text;
    EXPECT_EQ(outcomes(), before);
}

// Removes the TL_ length guards to stand for version 8 and stores a 60-character MillName. After
// the upgrade, 51 characters must be refused, while the old row stays writable.
TEST(SchemaUpgrade, FromVersionEightTextsLongerThanTheirColumnsAreRefusedAndOldRowsStayWritable) {
    FileSession s(schematest::freshPath("upgrade_lengths"));
    schema::create(s);
    // Version 8 had no length guards: the file kept an over-long text whole.
    for (const auto& row : s.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TL!_%' ESCAPE '!'"))
        s.exec("DROP TRIGGER " + row[0].toString());
    s.exec("DELETE FROM SchemaVersion");
    s.exec("INSERT INTO SchemaVersion (Version) VALUES (8)");
    // Sixty characters is more than the 50 MillName allows, yet it is stored, because no guard
    // exists yet.
    const std::string old(60, 'o');
    s.exec("INSERT INTO Mill (MillName) VALUES ('" + old + "')");

    schema::upgrade(s, 8);
    EXPECT_EQ(schema::readVersion(s), schema::currentVersion());
    // The message names the table and column, the limit of 50, and the 51 characters that were
    // given.
    const std::string refusal = "String or binary data would be truncated: Mill.MillName holds at most 50 characters, "
                                "the text given has 51.";
    // Returns the error text, or "stored" when the statement went through.
    auto refused = [&](const std::string& sql) {
        try {
            s.exec(sql);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("stored");
    };
    EXPECT_EQ(refused("INSERT INTO Mill (MillName) VALUES ('" + std::string(51, 'n') + "')"), refusal);
    EXPECT_EQ(refused("UPDATE Mill SET MillName = '" + std::string(51, 'n') + "'"), refusal);
    // The row stored before keeps its text, and its other columns (and that text unchanged) can be written.
    EXPECT_EQ(refused("UPDATE Mill SET BusinessUnit = 'BU1', MillName = MillName"), "stored");
    EXPECT_EQ(s.scalar("SELECT MillName || '/' || BusinessUnit FROM Mill").toString(), old + "/BU1");
    // Blanks beyond the size are let through, as the server drops them rather than refuse.
    EXPECT_EQ(refused("INSERT INTO Mill (MillName) VALUES ('" + std::string(50, 'b') + "   ')"), "stored");
    // Two rows, the old one and the padded one: none of the refused statements left a row behind.
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM Mill").toLong(), 2);
}

TEST(SchemaUpgrade, FailsWholeAndRefusesANewerDatabase) {
    FileSession s(schematest::freshPath("upgrade_refuse"));
    schema::create(s);
    // One past the current version is newer than this code knows, so the upgrade must refuse it.
    EXPECT_THROW(schema::upgrade(s, schema::currentVersion() + 1), std::runtime_error);
    // Rows that break a uniqueness the schema now wants stop the upgrade, and nothing of it stays.
    s.exec("DROP INDEX UX_Users_LoginID");
    s.exec("DROP VIEW Builders_V");
    s.exec("INSERT INTO Users (LoginID, Name) VALUES ('AB', 'x'), ('ab', 'y')");
    EXPECT_THROW(schema::upgrade(s, 1), std::runtime_error);
    // Builders_V is still absent and no transaction is left open, so the work the failed upgrade
    // had done was rolled back.
    EXPECT_FALSE(hasObject(s, "view", "Builders_V"));
    EXPECT_FALSE(s.inTransaction());
}

TEST(SchemaEnrol, MakesTheLoginAnAdministratorWhoCanSignIn) {
    FileSession s(schematest::freshPath("enrol"));
    schema::create(s);
    // The padded login is trimmed, and the user is stored as JDOE with JDOE as the name.
    schema::enrollAdministrator(s, "  jdoe ");
    // The sign-in lookup, as the program writes it.
    auto r = s.rows("SELECT u.ID, u.Name, u.PermissionID, p.Permission, u.Notes FROM Users AS u INNER JOIN "
                    "UserPermissions AS p ON p.ID = u.PermissionID WHERE LoginID = 'JDOE'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].toString(), "JDOE");
    EXPECT_EQ(r[0][3].toLong(), 0x4CCCCCCD);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM SystemPermissions WHERE SubSystemName = 'CheckRequest' AND "
                       "LoginID = 'jdoe'")
                  .toLong(),
              2);
    // Again: still one row each.
    schema::enrollAdministrator(s, "JDoe");
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM Users").toLong(), 1);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM SystemPermissions").toLong(), 2);
    // An existing user is raised to administrator and keeps its name.
    s.exec("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('ASMITH', 'Smith, Ann', 6)");
    schema::enrollAdministrator(s, "asmith");
    EXPECT_EQ(s.scalar("SELECT PermissionID FROM Users WHERE LoginID = 'ASMITH'").toLong(), 1);
    EXPECT_EQ(s.scalar("SELECT Name FROM Users WHERE LoginID = 'ASMITH'").toString(), "Smith, Ann");
    // A login that is blank after trimming is rejected with invalid_argument.
    EXPECT_THROW(schema::enrollAdministrator(s, "   "), std::invalid_argument);
}

TEST(SchemaEnrol, AddUserTakesALevelByNumberOrName) {
    FileSession s(schematest::freshPath("adduser"));
    schema::create(s);
    // The level is given by name, in lower case, and resolves to 3. The "6" below is taken as a
    // number.
    schema::addUser(s, "bjones", "Jones, Bob", "data entry");
    schema::addUser(s, "ckim", "", "6");
    EXPECT_EQ(s.scalar("SELECT PermissionID FROM Users WHERE LoginID = 'BJONES'").toLong(), 3);
    // With an empty name, the upper-cased login is stored as the name.
    EXPECT_EQ(s.scalar("SELECT Name FROM Users WHERE LoginID = 'CKIM'").toString(), "CKIM");
    // Adding BJones again updates the existing row's name and level rather than adding a row, as
    // the count of 2 shows.
    schema::addUser(s, "BJones", "Jones, Robert", "Administrator");
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM Users").toLong(), 2);
    EXPECT_EQ(s.scalar("SELECT Name FROM Users WHERE PermissionID = 1").toString(), "Jones, Robert");
    // A level name that matches no level throws invalid_argument.
    EXPECT_THROW(schema::addUser(s, "x", "", "Wizard"), std::invalid_argument);
}

}  // namespace
