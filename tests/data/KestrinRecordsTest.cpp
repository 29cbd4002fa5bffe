// The Kestrin account, point entry and mill allocation records.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderKestrin.h"
#include "data/clsBuilderKestrinMillAlloc.h"
#include "data/clsKestrinAccount.h"

using namespace datatest;
using basic::Date;
using basic::Variant;

// Adds nothing to RecordTest; the tests below use only what that fixture and the datatest
// namespace provide, such as run, text, count, row, bound, loaded, errorOf and the connection cs.
class KestrinRecordsTest : public RecordTest {};

// Checks the exact statements the three records build, with no database involved: Texts<T> exposes
// the insert, update and delete texts that AddRow, UpdateRow and DeleteRow would send.
TEST_F(KestrinRecordsTest, TextsAsTheRecordsWriteThem) {
    Texts<clsKestrinAccount> sample;
    // "12A" is not a number, so the account number goes out as Null in the insert, and the getter
    // also returns Null, as checked after the table.
    sample.setKestrinAccountNo(Variant("12A"));
    sample.setKestrinAccountName(Variant("Sample"));
    Texts<clsKestrinAccount> club;
    club.setKestrinAccountID(4);
    // The text "00417" is sent as the number 417, so its leading zeros are dropped, as the insert
    // and update texts expect.
    club.setKestrinAccountNo(Variant("00417"));
    club.setKestrinAccountName(Variant("Builders' Club"));
    Texts<clsKestrinAccount> nameless;
    // Both empty texts become Null, in the statement and in the getters.
    nameless.setKestrinAccountNo(Variant(""));
    nameless.setKestrinAccountName(Variant(""));
    Texts<clsBuilderKestrin> entry;
    entry.setBuilderKestrinPoints(250);
    // The date is half a day past 5 March 2004, and the expected text '05-Mar-2004' shows that the
    // time part is not written.
    entry.setBuilderKestrinDate(Date(Date::fromParts(2004, 3, 5).serial() + 0.5));
    entry.setKestrinAccountID(17);
    Texts<clsBuilderKestrin> storedEntry = entry;
    // A copy of the entry with ID -1: the update and delete texts carry -1 as it is, so nothing
    // refuses a negative ID when the text is built.
    storedEntry.setBuilderKestrinID(-1);
    Texts<clsBuilderKestrinMillAlloc> mill;
    mill.setBuilderKestrinMillAllocID(6);
    mill.setMillID(2);
    mill.setBuilderKestrinID(9);

    struct Case { std::string sent, expected; };
    // The default entry expects points 0, account 0 and the date '30-Dec-1899', which is how date
    // serial 0 is written.
    const Case cases[] = {
        {sample.insertSQL(), "exec KestrinAccountAddRow Null,'Sample'"},
        {club.insertSQL(), "exec KestrinAccountAddRow 417,'Builders'' Club'"},
        {club.updateSQL(), "exec KestrinAccountUpdateRow 4,417,'Builders'' Club'"},
        {club.deleteSQL(), "exec KestrinAccountDeleteRow 4"},
        {nameless.insertSQL(), "exec KestrinAccountAddRow Null,Null"},
        {entry.insertSQL(), "exec BuilderKestrinAddRow 250,'05-Mar-2004',17"},
        {storedEntry.updateSQL(), "exec BuilderKestrinUpdateRow -1,250,'05-Mar-2004',17"},
        {storedEntry.deleteSQL(), "exec BuilderKestrinDeleteRow -1"},
        {Texts<clsBuilderKestrin>().insertSQL(), "exec BuilderKestrinAddRow 0,'30-Dec-1899',0"},
        {mill.insertSQL(), "exec BuilderKestrinMillAllocAddRow 2,9"},
        {mill.updateSQL(), "exec BuilderKestrinMillAllocUpdateRow 6,2,9"},
        {mill.deleteSQL(), "exec BuilderKestrinMillAllocDeleteRow 6"},
    };
    // EXPECT_EQ prints both the built and the expected text on a mismatch, so a failure names the
    // statement that differs.
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(sample.KestrinAccountNo().isNull());
    EXPECT_TRUE(nameless.KestrinAccountName().isNull());
}

// Runs the three records against the test's database: inserts, AddRow updating a stored ID, and
// deletes that cascade from the account to its entries and from each entry to its mill rows.
TEST_F(KestrinRecordsTest, AccountsEntriesAndMillsStoreAndDeleteTogether) {
    // In a fresh table the two mills take IDs 1 and 2, and the loop below refers to them by those
    // IDs.
    run("INSERT INTO Mill (MillName) VALUES ('North')");
    run("INSERT INTO Mill (MillName) VALUES ('South')");
    auto account = bound<clsKestrinAccount>();
    account->setKestrinAccountNo(Variant("00417"));
    account->setKestrinAccountName(Variant("Builders' Club"));
    // AddRow returns the new ID and also stores it in the record, so a second AddRow on the same
    // record updates that row.
    int32_t accountID = account->AddRow();
    ASSERT_GT(accountID, 0);
    // The stored number is 417: the leading zeros are lost on the way in.
    EXPECT_EQ(text("SELECT KestrinAccountNo FROM KestrinAccount"), "417");
    account->setKestrinAccountName(Variant(""));
    EXPECT_EQ(account->AddRow(), accountID);   // stored: an update
    // The empty name was written as Null, which text() reports as "NULL".
    EXPECT_EQ(text("SELECT KestrinAccountName FROM KestrinAccount"), "NULL");

    // Two entries with two mills each; UpdateRow on a new record inserts.
    std::vector<int32_t> entries;
    // Two entries of 250 and 100 points, each with rows for mills 1 and 2, give four mill rows and
    // 350 points before the change below.
    for (int points : {250, 100}) {
        auto entry = bound<clsBuilderKestrin>();
        entry->setBuilderKestrinPoints(points);
        entry->setBuilderKestrinDate(Date::fromParts(2004, 3, 5));
        entry->setKestrinAccountID(accountID);
        // The ID is still 0, so UpdateRow inserts and fills BuilderKestrinID.
        entry->UpdateRow();
        ASSERT_GT(entry->BuilderKestrinID(), 0);
        entries.push_back(entry->BuilderKestrinID());
        for (int32_t millID : {1, 2}) {
            auto mill = bound<clsBuilderKestrinMillAlloc>();
            mill->setMillID(millID);
            mill->setBuilderKestrinID(entry->BuilderKestrinID());
            EXPECT_GT(mill->AddRow(), 0);
        }
    }
    auto entry = loaded<clsBuilderKestrin>("SELECT * FROM BuilderKestrin WHERE BuilderKestrinID = " +
                                           std::to_string(entries[0]));
    EXPECT_EQ(entry->BuilderKestrinPoints(), 250);
    EXPECT_EQ(entry->BuilderKestrinDate(), Date::fromParts(2004, 3, 5));
    entry->setBuilderKestrinPoints(300);
    EXPECT_EQ(entry->AddRow(), entries[0]);
    // 300 + 100 = 400, which shows the first entry was updated in place and not inserted again.
    EXPECT_EQ(count("SELECT SUM(BuilderKestrinPoints) FROM BuilderKestrin"), 400);

    auto mill = loaded<clsBuilderKestrinMillAlloc>("SELECT * FROM BuilderKestrinMillAlloc WHERE MillID = 2 AND "
                                                   "BuilderKestrinID = " + std::to_string(entries[1]));
    EXPECT_EQ(mill->MillID(), 2);
    // A successful delete returns true; four mill rows less this one leaves 3.
    EXPECT_TRUE(mill->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrinMillAlloc"), 3);

    // An entry takes its mill rows; the account its entries and theirs.
    EXPECT_TRUE(entry->DeleteRow());
    // Deleting the first entry removes both of its mill rows, so 3 − 2 = 1 is left, and it belongs
    // to the second entry.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrinMillAlloc"), 1);
    EXPECT_TRUE(account->DeleteRow());
    for (const char* table : {"KestrinAccount", "BuilderKestrin", "BuilderKestrinMillAlloc"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;

    auto read = bound<clsKestrinAccount>();
    run("INSERT INTO KestrinAccount (KestrinAccountNo, KestrinAccountName) VALUES (NULL, NULL)");
    // PopulateFromRow takes the row's fields and the connection; Null columns in these two Variant
    // fields load as Null rather than failing.
    read->PopulateFromRow(row("SELECT * FROM KestrinAccount")->Fields(), cs);
    EXPECT_TRUE(read->KestrinAccountNo().isNull());
    EXPECT_TRUE(read->KestrinAccountName().isNull());
    // Clear resets the ID to 0; for the entry it sets the date to Date(0.0), and for the mill row
    // the ID to 0.
    read->Clear();
    EXPECT_EQ(read->KestrinAccountID(), 0);
    entry->Clear();
    EXPECT_EQ(entry->BuilderKestrinDate(), Date(0.0));
    mill->Clear();
    EXPECT_EQ(mill->BuilderKestrinMillAllocID(), 0);
}

TEST_F(KestrinRecordsTest, FailuresCarryTheRecordsTags) {
    auto entry = bound<clsBuilderKestrin>();
    entry->setBuilderKestrinID(5);
    RecordingRunner sent;
    // While sent is in scope, each statement that starts with "exec " fails, and every record
    // statement here is an exec call.
    sent.failWhen("exec ");
    // A failed delete returns false instead of raising, and it leaves the ID at 5.
    EXPECT_FALSE(entry->DeleteRow());
    EXPECT_EQ(entry->BuilderKestrinID(), 5);
    struct Case { std::function<void()> call; std::string tag; };
    auto account = bound<clsKestrinAccount>();
    auto mill = bound<clsBuilderKestrinMillAlloc>();
    // The entry has ID 5, so its UpdateRow runs an update through ExecSQL, while the mill row has
    // ID 0, so its UpdateRow goes through AddRow, as the nested tag shows.
    const Case cases[] = {
        {[&] { account->AddRow(); }, "[KestrinAccount.AddRow][SQLExec_RunInsertSQLReturnID]"},
        {[&] { entry->UpdateRow(); }, "[BuilderKestrin.UpdateRow][SQLExec.ExecSQL]"},
        {[&] { mill->UpdateRow(); }, "[BuilderKestrinMillAlloc.UpdateRow][BuilderKestrinMillAlloc.AddRow]"},
    };
    for (const auto& c : cases) EXPECT_TRUE(startsWith(errorOf(c.call).source(), c.tag)) << c.tag;
    // A Null date in the entry's typed date column makes the read fail under the record's
    // PopulateFromRow tag; a plain INSERT does not match the failing "exec " prefix.
    run("INSERT INTO BuilderKestrin (KestrinAccountID, BuilderKestrinDate, BuilderKestrinPoints) VALUES (1, NULL, 5)");
    auto e = errorOf([&] { loaded<clsBuilderKestrin>("SELECT * FROM BuilderKestrin"); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderKestrin.PopulateFromRow]")) << e.source();
}
