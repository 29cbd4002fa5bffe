#include "data/UnitOfWork.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "DataTestDb.h"
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "data/clsRetailerRegionPayment.h"
#include "platform/forms/Dialogs.h"

using namespace datatest;
using basic::Variant;

class UnitOfWorkTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db.setConnection(cs);
    }
    void insertMill(const std::string& name) { db.DBExec()->RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('" + name + "')"); }
    long mills() { return count("SELECT COUNT(*) FROM Mill"); }
    clsDB db;
};

TEST_F(UnitOfWorkTest, AFailingFourthCallLeavesNothingAndTheErrorTravelsUnchanged) {
    // The error as it is without a unit.
    auto plain = errorOf([&] { db.DBExec()->ExecSQL("INSERT INTO NoSuchTable (A) VALUES (1)"); });
    basic::Error inUnit(0, "", "");
    try {
        UnitOfWork uow;
        insertMill("One");
        insertMill("Two");
        insertMill("Three");
        db.DBExec()->ExecSQL("INSERT INTO NoSuchTable (A) VALUES (1)");
        uow.Commit();
        FAIL() << "the fourth call did not fail";
    } catch (const basic::Error& e) {
        inUnit = e;
    }
    EXPECT_EQ(mills(), 0);
    EXPECT_EQ(inUnit.number(), plain.number());
    EXPECT_EQ(inUnit.source(), plain.source());
    EXPECT_EQ(inUnit.description(), plain.description());
    EXPECT_FALSE(UnitOfWork::IsOpen());
}

TEST_F(UnitOfWorkTest, ACommittedUnitLeavesEveryRow) {
    std::vector<int32_t> ids;
    {
        UnitOfWork uow;
        for (const char* name : {"A", "B", "C", "D"})
            ids.push_back(db.DBExec()->RunInsertSQLReturnID(std::string("INSERT INTO Mill (MillName) VALUES ('") + name + "')"));
        uow.Commit();
    }
    EXPECT_EQ(mills(), 4);
    // Each insert read back its own identity on the shared connection.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(db.GetMillName(3), "C");
}

TEST_F(UnitOfWorkTest, NestedUnitsCommitOnceAtTheOutermost) {
    {
        UnitOfWork outer;
        insertMill("Outer");
        {
            UnitOfWork inner;
            insertMill("Inner");
            inner.Commit();
        }
        EXPECT_EQ(mills(), 0);   // another connection sees nothing before the outer commit
        outer.Commit();
    }
    EXPECT_EQ(mills(), 2);
}

TEST_F(UnitOfWorkTest, AnInnerFailureRollsTheWholeUnitBack) {
    UnitOfWork outer;
    insertMill("Outer");
    try {
        UnitOfWork inner;
        insertMill("Inner");
        basic::Raise(basic::err::UserBase + 1, "[Test]", "inner failed");
    } catch (const basic::Error&) {
    }
    EXPECT_EQ(errorOf([&] { insertMill("After"); }).number(), kUnitOfWorkRolledBack);
    EXPECT_EQ(errorOf([&] { outer.Commit(); }).number(), kUnitOfWorkRolledBack);
    EXPECT_EQ(mills(), 0);
}

TEST_F(UnitOfWorkTest, RecordsAndGatewayCallsRollBackTogether) {
    run("INSERT INTO CheckRequests (RetailerRegionPaymentID, StatusPrinted) VALUES (1, 1)");
    try {
        UnitOfWork uow;
        auto mill = db.CreateMill();
        mill->setMillName("Record");
        mill->AddRow();
        auto payment = db.CreateRetailerRegionPayment();
        payment->setRetailerRegionID(5);
        ASSERT_EQ(payment->AddRow(), 1);   // through its procedure, in the unit
        db.DeleteMill(12345);
        EXPECT_FALSE(payment->DeleteRow());   // refused by its procedure: a check request names it
        db.DBExec()->ExecSQL("DELETE FROM NoSuchTable");   // a failure ends the unit
        uow.Commit();
    } catch (const basic::Error& e) {
        EXPECT_TRUE(startsWith(e.source(), "[SQLExec.ExecSQL]")) << e.source();
    }
    EXPECT_EQ(mills(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
}

TEST_F(UnitOfWorkTest, CallsShareTheUnitsConnectionOnlyInsideIt) {
    insertMill("M");
    auto a = db.DBExec()->RunSQLReturnRS("SELECT * FROM Mill");
    auto b = db.DBExec()->RunSQLReturnRS("SELECT * FROM Mill");
    EXPECT_NE(a->ActiveConnection(), b->ActiveConnection());
    std::shared_ptr<ado::Recordset> c, d;
    {
        UnitOfWork uow;
        c = db.DBExec()->RunSQLReturnRS("SELECT * FROM Mill");
        insertMill("N");
        d = db.DBExec()->ExecSimpleSQL("SELECT MillName FROM Mill ORDER BY MillID", false);
        EXPECT_EQ(c->ActiveConnection(), d->ActiveConnection());
    }   // not committed: rolled back
    // The recordsets opened inside hold their rows after the unit ended.
    EXPECT_EQ(c->RecordCount(), 1);
    EXPECT_EQ(d->Fields(Variant(int32_t{0})).Value().toString(), "M");
    d->MoveNext();
    EXPECT_EQ(d->Fields(Variant(int32_t{0})).Value().toString(), "N");
    EXPECT_EQ(mills(), 1);
    auto e = db.DBExec()->RunSQLReturnRS("SELECT * FROM Mill");
    EXPECT_NE(e->ActiveConnection(), c->ActiveConnection());
}

namespace {
class AnswerYes : public forms::DialogProvider {
public:
    int messageBox(const std::string&, int, const std::string&, QWidget*) override { return forms::vbYes; }
    std::string inputBox(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
        cancelled = false;
        return "typed";
    }
    std::string openFile(const forms::FileDialogRequest&) override { return "/tmp/a"; }
    std::string saveFile(const forms::FileDialogRequest&) override { return "/tmp/b"; }
    std::string browseFolder(const std::string&, QWidget*) override { return "/tmp"; }
};
}  // namespace

TEST_F(UnitOfWorkTest, AskingTheUserInsideAUnitRaises) {
    auto previous = forms::SetDialogProvider(std::make_shared<AnswerYes>());
    {
        UnitOfWork uow;
        insertMill("Kept?");
        auto e = errorOf([] { forms::MsgBox("Post all imported transactions?", forms::vbYesNo); });
        EXPECT_EQ(e.number(), kUnitOfWorkDialog);
        EXPECT_NE(e.description().find("Post all imported transactions?"), std::string::npos);
        EXPECT_EQ(errorOf([] { forms::InputBox("Name?"); }).number(), kUnitOfWorkDialog);
        EXPECT_EQ(errorOf([] { forms::GetSaveFileName({}); }).number(), kUnitOfWorkDialog);
        EXPECT_EQ(errorOf([] { forms::PrintSetup({}); }).number(), kUnitOfWorkDialog);
    }
    EXPECT_EQ(mills(), 0);
    // After the unit the program's own dialogs answer again.
    EXPECT_EQ(forms::MsgBox("Again?", forms::vbYesNo), forms::vbYes);
    forms::SetDialogProvider(previous);
}

namespace {

// The file system layer SQLite opens files through, with one change: each wait of a
// connection for a lock (its busy time-out sleeping) is counted and announced, so a test
// can wait until another connection is waiting.
struct LockWaits {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};
LockWaits& lockWaits() {
    static LockWaits waits;
    return waits;
}

void countLockWaits() {
    static const bool installed = [] {
        static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs counting = *real;
        counting.zName = "ledgra-test-counting";
        counting.xSleep = [](sqlite3_vfs*, int microseconds) {
            {
                std::lock_guard lock(lockWaits().mutex);
                ++lockWaits().count;
            }
            lockWaits().changed.notify_all();
            return real->xSleep(real, microseconds);
        };
        return sqlite3_vfs_register(&counting, 1) == SQLITE_OK;
    }();
    ASSERT_TRUE(installed);
}

}  // namespace

// Connections opened from here on are counted, the ones the fixture opens included.
class UnitOfWorkLockTest : public UnitOfWorkTest {
protected:
    void SetUp() override {
        countLockWaits();
        UnitOfWorkTest::SetUp();
    }
};

TEST_F(UnitOfWorkLockTest, AnotherProgramWaitsForTheUnitsWriteLock) {
    std::string failed;
    bool waiting = false, otherDone = false;
    std::thread other;
    {
        UnitOfWork uow;
        insertMill("Mine");                // the unit holds the write lock from here
        const int before = [] {
            std::lock_guard lock(lockWaits().mutex);
            return lockWaits().count;
        }();
        other = std::thread([&] {
            try {
                ado::Connection c;         // another program's connection, outside any unit
                c.Open(cs);
                c.Execute("INSERT INTO Mill (MillName) VALUES ('Theirs')");
            } catch (const basic::Error& e) {
                failed = e.description();
            }
            {
                std::lock_guard lock(lockWaits().mutex);
                otherDone = true;
            }
            lockWaits().changed.notify_all();
        });
        if (testsupport::OnPostgres()) {
            // The server tells of a waiting connection only when asked: its lock not granted yet.
            auto watcher = ado::requireProvider(cs)->open(cs);
            const std::string asked =
                "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
                "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())";
            for (;;) {
                auto o = watcher->executeNative(asked);
                if (o.results.at(0).rows.get(0, 0).toLong() > 0) {
                    waiting = true;
                    break;
                }
                {
                    std::lock_guard lock(lockWaits().mutex);
                    if (otherDone) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else {
            // Until the other program waits for the lock, or is done without waiting.
            std::unique_lock lock(lockWaits().mutex);
            lockWaits().changed.wait(lock, [&] { return lockWaits().count > before || otherDone; });
            waiting = lockWaits().count > before;
        }
        insertMill("Mine too");
        uow.Commit();
    }
    other.join();
    EXPECT_TRUE(waiting) << "the other program never waited for the lock";
    EXPECT_EQ(failed, "");                // it waited instead of failing
    EXPECT_EQ(mills(), 3);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 3").toString(), "Theirs");   // after the unit's rows
}

TEST_F(UnitOfWorkTest, AUnitHoldsNoLockBeforeItsFirstCall) {
    UnitOfWork uow;
    // Another connection on this same thread writes: were the lock taken already, it could
    // only wait out its busy time-out and fail.
    EXPECT_NO_THROW(run("INSERT INTO Mill (MillName) VALUES ('Theirs')"));
    insertMill("Mine");
    uow.Commit();
    EXPECT_EQ(mills(), 2);
}

TEST_F(UnitOfWorkTest, AnUpdatableRecordsetOpenedBeforeTheUnitWritesInsideIt) {
    insertMill("Alder");
    insertMill("Birch");
    auto rs = db.DBExec()->RunSQLReturnRS_RW("SELECT MillID, MillName FROM Mill ORDER BY MillID");
    const auto rename = [&](const char* name) {
        rs->Fields(Variant("MillName")).setValue(Variant(std::string(name)));
        rs->Update();
    };
    // A unit that fails after the recordset's write leaves the row as it was.
    try {
        UnitOfWork uow;
        rename("Aspen");
        db.DBExec()->ExecSQL("INSERT INTO NoSuchTable (A) VALUES (1)");
        uow.Commit();
        FAIL() << "the second call did not fail";
    } catch (const basic::Error&) {
    }
    EXPECT_EQ(db.GetMillName(1), "Alder");
    // A committed unit keeps the recordset's writes with its own.
    rs = db.DBExec()->RunSQLReturnRS_RW("SELECT MillID, MillName FROM Mill ORDER BY MillID");
    {
        UnitOfWork uow;
        rename("Aspen");
        rs->MoveNext();
        rename("Beech");
        insertMill("Cedar");
        EXPECT_EQ(mills(), 2);   // another connection sees nothing before the commit
        uow.Commit();
    }
    EXPECT_EQ(db.GetMillName(1), "Aspen");
    EXPECT_EQ(db.GetMillName(2), "Beech");
    EXPECT_EQ(mills(), 3);
}

TEST_F(UnitOfWorkTest, ARecordsetOnAConnectionItWasGivenWritesThereAsACommandGivenOneDoes) {
    // A recordset opened on a connection the caller holds (here one to another database) is
    // no call of the unit's: its writes stay on that connection, whether they come before the
    // unit's own calls or after them, and a unit that rolls back does not take them back.
    const std::string other = freshConnection("UnitOfWorkTest_AnotherDatabase");
    datatest::run(other, "INSERT INTO Mill (MillName) VALUES ('Alder')");
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(other);
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open("SELECT MillID, MillName FROM Mill", connection, ado::adOpenDynamic, ado::adLockOptimistic);
    const auto rename = [&](const char* name) {
        rs->Fields(Variant("MillName")).setValue(Variant(std::string(name)));
        rs->Update();
    };
    const auto otherName = [&] { return datatest::scalar(other, "SELECT MillName FROM Mill").toString(); };
    {
        UnitOfWork uow;
        rename("Aspen");
        insertMill("Birch");
        uow.Commit();
    }
    EXPECT_EQ(otherName(), "Aspen");
    EXPECT_EQ(mills(), 1);
    try {
        UnitOfWork uow;
        insertMill("Cedar");
        rename("Ash");
        db.DBExec()->ExecSQL("INSERT INTO NoSuchTable (A) VALUES (1)");
        uow.Commit();
        FAIL() << "the last call did not fail";
    } catch (const basic::Error& e) {
        EXPECT_NE(e.number(), kUnitOfWorkOtherDatabase) << e.description();
    }
    EXPECT_EQ(otherName(), "Ash");
    EXPECT_EQ(mills(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillName = 'Cedar'"), 0);
}
