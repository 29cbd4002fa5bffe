// A sales workbook's lines are stored once, whatever two processes importing it at the same
// moment do and wherever a run is killed: both feeds, on both backends. The runs of other
// processes are feed_import_run children.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "TamberFixture.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "platform/workbook/Workbook.h"
#include "support/ChildProcess.h"

using namespace feedtest;
using basic::Variant;
namespace fs = std::filesystem;

namespace importonce {

struct Feed {
    const char* name;       // feed_import_run's FEED
    const char* batches;    // its batch table
    const char* lines;      // its sales table
    const char* results;    // the sheet that marks a workbook imported
};
void PrintTo(const Feed& feed, std::ostream* out) { *out << feed.name; }

const Feed kFeeds[] = {{"kpx", "KPXBatch", "KPXSales", "Import Results"},
                       {"tamber", "TamberBatch", "TamberSales", "TamberPly Import Results"}};

// Two sales rows of the feed, the second amount told apart by `tag` so that each trial's
// workbook has a content of its own.
Rows salesRows(const Feed& feed, int tag) {
    if (std::string(feed.name) == "kpx")
        return {{Variant("heading")},
                {Variant(basic::DateSerial(2009, 3, 3)), Variant("W1"), Variant("ACME"), Variant(500.0),
                 Variant("Acme Lumber"), Variant("Boston"), Variant("MA"), Variant(), Variant(1001.0), Variant("JOIST"),
                 Variant(100.0)},
                {Variant(basic::DateSerial(2009, 3, 4)), Variant("W1"), Variant("ACME"), Variant(500.0),
                 Variant("Acme Lumber"), Variant("Boston"), Variant("MA"), Variant(), Variant(1001.0), Variant("JOIST"),
                 Variant(double(tag))}};
    auto row = [](double amount) {
        return std::vector<Variant>{Variant("W1"), Variant(500.0), Variant(), Variant("Acme Lumber"), Variant(),
                                    Variant("Boston"), Variant("MA"), Variant(1001.0), Variant("OSB"), Variant(amount)};
    };
    return {{Variant("Tamber Ply sales")}, {Variant("Divid"), Variant("Customer"), Variant("Shipto")}, row(100.0),
            row(double(tag))};
}

fs::path workFileOf(const std::string& path) {
    const fs::path p(path);
    return p.parent_path() / ("." + p.stem().string() + ".importing.xlsx");
}

bool marked(const std::string& path, const Feed& feed) {
    auto book = workbook::Workbook::open(path);
    const bool found = book->findWorksheet(feed.results) != nullptr;
    book->Close(false);
    return found;
}

}  // namespace importonce

using namespace importonce;

class SalesImportOnceTest : public TamberTest, public ::testing::WithParamInterface<Feed> {
protected:
    void SetUp() override {
        TamberTest::SetUp();
        // The user the other processes sign in as.
        run("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (990, 'Feed runs', " +
            std::to_string(testsupport::kAdministrator) + ")");
        run("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('FEEDRUN', 'Feed run', 990)");
    }
    std::unique_ptr<testsupport::ChildProcess> start(const std::string& path, const std::string& stop = "") {
        std::vector<std::string> argv{LEDGRA_FEED_IMPORT_RUN, GetParam().name, cs, path};
        if (!stop.empty()) argv.push_back(stop);
        return std::make_unique<testsupport::ChildProcess>(argv);
    }
    // A run of another process stopped at `stop` (after its own first stop) and killed there.
    void killedAt(const std::string& path, const std::string& stop) {
        auto run = start(path, stop);
        ASSERT_TRUE(run->WaitUntilStopped());
        run->Continue();
        ASSERT_TRUE(run->WaitUntilStopped());
        run->Kill();
    }
    long batchesOf(const std::string& path) const {
        return count(std::string("SELECT COUNT(*) FROM ") + GetParam().batches + " WHERE Filename = '" + path + "'");
    }
    long linesOf(const std::string& path) const {
        return count(std::string("SELECT COUNT(*) FROM ") + GetParam().lines + " s INNER JOIN " + GetParam().batches +
                     " b ON b.BatchID = s.BatchID WHERE b.Filename = '" + path + "'");
    }
    // An import in this process; true when it was refused as imported before.
    bool importHere(const std::string& path) {
        script().clear();
        script().answerOpenFile(path).answerMsgBox(forms::vbOK);
        if (std::string(GetParam().name) == "kpx") {
            clsKPXSalesImport import;
            import.Import(nullptr, nullptr);
        } else {
            StandInReviewWindow window;
            clsTamberSalesImport import;
            import.Import(window, nullptr);
        }
        for (const auto& asked : script().asked())
            if (asked.prompt.find("has already been imported") != std::string::npos) return true;
        return false;
    }
};

TEST_P(SalesImportOnceTest, TwoProcessesImportingOneWorkbookAtOnceStoreOneBatch) {
    constexpr int kTrials = 4;
    int twice = 0;
    for (int trial = 1; trial <= kTrials; ++trial) {
        const std::string path = workbookOf(salesRows(GetParam(), trial), "Both" + std::to_string(trial) + ".xlsx");
        auto first = start(path), second = start(path);
        ASSERT_TRUE(first->WaitUntilStopped());
        ASSERT_TRUE(second->WaitUntilStopped());
        first->Continue();
        second->Continue();
        std::string out1, out2;
        EXPECT_EQ(first->Finish(&out1), 0) << out1;
        EXPECT_EQ(second->Finish(&out2), 0) << out2;
        const long batches = batchesOf(path);
        if (batches > 1) ++twice;
        EXPECT_EQ(batches, 1) << "trial " << trial << ": " << out1 << " / " << out2;
        EXPECT_EQ(linesOf(path), 2);
        // One run stored it; the other was told it is imported already (or failed, storing nothing).
        const std::string both = out1 + out2;
        EXPECT_NE(both.find("stored 2"), std::string::npos) << both;
        EXPECT_EQ(both.find("stored 2"), both.rfind("stored 2")) << both;
        EXPECT_FALSE(fs::exists(workFileOf(path)));
    }
    std::cout << GetParam().name << ": workbook stored twice in " << twice << " of " << kTrials << " trials\n";
}

TEST_P(SalesImportOnceTest, ARunOfAnotherProcessStoredMeanwhileRefusesThisOne) {
    // The first run stops inside its unit of work with its batch uncommitted; the second then
    // opens the workbook (no batch is stored yet) and is held at its batch until the first
    // commits, then refused.
    const std::string path = workbookOf(salesRows(GetParam(), 7), "Held.xlsx");
    // Both signed in first: signing in writes, and would wait for the held unit.
    auto first = start(path, "before-commit"), second = start(path);
    ASSERT_TRUE(first->WaitUntilStopped());
    ASSERT_TRUE(second->WaitUntilStopped());
    first->Continue();
    ASSERT_TRUE(first->WaitUntilStopped());   // at its commit
    second->Continue();
    first->Continue();
    std::string out1, out2;
    EXPECT_EQ(first->Finish(&out1), 0) << out1;
    EXPECT_EQ(second->Finish(&out2), 0) << out2;
    EXPECT_EQ(out1, "stored 2\n");
    EXPECT_NE(out2.find("stored"), 0u) << out2;
    EXPECT_EQ(batchesOf(path), 1);
    EXPECT_EQ(linesOf(path), 2);
    std::cout << GetParam().name << ": second process: " << out2;
}

TEST_P(SalesImportOnceTest, KilledBetweenCommitAndReplacingTheWorkbookIsNotStoredAgain) {
    const std::string path = workbookOf(salesRows(GetParam(), 8), "Killed.xlsx");
    killedAt(path, "after-commit");
    // Stored, the workbook not marked, the marked copy left in the work file.
    EXPECT_EQ(batchesOf(path), 1);
    EXPECT_FALSE(marked(path, GetParam()));
    EXPECT_TRUE(fs::exists(workFileOf(path)));

    EXPECT_TRUE(importHere(path));
    EXPECT_EQ(batchesOf(path), 1);
    EXPECT_EQ(linesOf(path), 2);
    EXPECT_FALSE(fs::exists(workFileOf(path)));   // tidied
}

TEST_P(SalesImportOnceTest, KilledBeforeItsCommitStoresNothingAndTheNextImportStoresItOnce) {
    const std::string path = workbookOf(salesRows(GetParam(), 9), "Unfinished.xlsx");
    killedAt(path, "before-commit");
    EXPECT_TRUE(fs::exists(workFileOf(path)));
    EXPECT_EQ(batchesOf(path), 0);

    EXPECT_FALSE(importHere(path));
    EXPECT_EQ(batchesOf(path), 1);
    EXPECT_EQ(linesOf(path), 2);
    EXPECT_TRUE(marked(path, GetParam()));
    EXPECT_FALSE(fs::exists(workFileOf(path)));
    EXPECT_TRUE(importHere(path));   // and once only
    EXPECT_EQ(batchesOf(path), 1);
}

TEST_P(SalesImportOnceTest, AnXlsKilledBeforeItsCommitLeavesNoMarkAndTheNextImportStoresItOnce) {
    // The marked copy of an .xls goes beside it as "Name.xlsx", which marks the .xls imported;
    // a run killed before its commit must not leave that mark.
    const std::string xls = asXls(workbookOf(salesRows(GetParam(), 10), "Older.xlsx"));
    ASSERT_FALSE(xls.empty());
    const fs::path twin = fs::path(xls).replace_extension(".xlsx");
    killedAt(xls, "before-commit");
    EXPECT_EQ(batchesOf(xls), 0);
    EXPECT_FALSE(fs::exists(twin));
    EXPECT_TRUE(fs::exists(workFileOf(xls)));   // the marked copy under its work name, tidied next

    EXPECT_FALSE(importHere(xls));
    EXPECT_EQ(batchesOf(xls), 1);
    EXPECT_EQ(linesOf(xls), 2);
    ASSERT_TRUE(fs::exists(twin));
    EXPECT_TRUE(marked(twin.string(), GetParam()));
    EXPECT_FALSE(fs::exists(workFileOf(xls)));
    EXPECT_TRUE(importHere(xls));   // and once only
    EXPECT_EQ(batchesOf(xls), 1);
}

INSTANTIATE_TEST_SUITE_P(Feeds, SalesImportOnceTest, ::testing::ValuesIn(kFeeds),
                         [](const auto& info) { return std::string(info.param.name); });
