// The sales imports' in-place save (SaveAndCommit, which the KPX and Tamber imports share) on the
// workbooks of other producers and the hand-made namespace variants: each one, marked as an
// import marks it, replaces itself and reads back, also to a parser that knows namespaces.
#include <cstdlib>
#include <filesystem>

#include "FeedsFixture.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "data/UnitOfWork.h"
#include "platform/workbook/Workbook.h"
#include "tests/platform/workbook/foreign/ForeignCorpus.h"

using namespace feedtest;
namespace fs = std::filesystem;

TEST_F(FeedsTest, TheSalesImportsSaveOtherProducersWorkbooksInPlace) {
    LEDGRA_PRODUCERS_OR_SKIP();
    const fs::path dir = fs::absolute(testsupport::FreshTestFolder("feeds-foreign"));
    std::string all;
    for (const auto& f : foreigncorpus::makeCorpus(dir)) {
        SCOPED_TRACE(f.filename().string());
        try {
            auto book = workbook::Workbook::open(f.string());
            for (int r = 2; r <= 4; ++r) feeds::PutText(book->Sheets(1)->Cells(r, 3), "Import Successful ");
            book->AddWorksheet(nullptr, feeds::kImportResults)->Range("A1").setValue("Customer Name");
            UnitOfWork unit;
            std::string problem;
            EXPECT_EQ(feeds::SaveAndCommit(*book, f.string(), unit, nullptr, problem), f.string());
            EXPECT_EQ(problem, "");
        } catch (const basic::Error& e) {
            ADD_FAILURE() << e.description();
            continue;
        }
        auto saved = workbook::Workbook::open(f.string());
        EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(3, 1)), "Birch & Co");
        EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(4, 3)), "Import Successful ");
        EXPECT_TRUE(saved->findWorksheet(feeds::kImportResults));
        all += " '" + f.string() + "'";
    }
    const std::string check = std::string(foreigncorpus::kPython) + " '" + foreigncorpus::kCorpus + "' check" + all + " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
    // Nothing but the corpus is left: no marked copy beside a file it could have replaced.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().rfind('.', 0), std::string::npos) << e.path();
}
