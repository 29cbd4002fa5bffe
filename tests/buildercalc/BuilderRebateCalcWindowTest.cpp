// The calculator window offscreen on a fixture: builder 21 Harbor Homes with an active child 22
// and an inactive child 23; programs R (Model, due monthly), N (Unit, two tiers, quarterly) and
// S (Floor, three tiers, ended mid-June) assigned to 21, R to 22 as well; an own base amount of
// type 4 for 21; two mills. The period is June 2009.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QPushButton>
#include <filesystem>

#include "app/Areas.h"
#include "GridTyping.h"
#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "areas/builders/fBuilderEdit.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsDB.h"
#include "data/RecordingRunner.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/grid/Grid.h"
#include "support/AreaTest.h"
#include "support/Screenshot.h"
#include "ui/fMsgDisplay.h"

using namespace buildercalc;
using basic::Variant;

namespace calcwindowtest {

class CalcWindowTest : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        fillCustomers();
        run("UPDATE BuilderRegion SET Attributes = 4096 WHERE BuilderRegionID = 23");
        run("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North Mill'), (2, 'South Mill')");
        run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID IN (1, 2)");
        programR = addProgram("R", "Volume R", "M", "31-Dec-2009", {{1, 1000000, 0.05}}, {21, 22});
        addProgram("N", "Units N", "Q", "31-Dec-2009", {{2, 100, 0.1}, {2, 1000000, 0.2}}, {21});
        addProgram("S", "Floors S", "M", "15-Jun-2009", {{3, 10, 0.1}, {3, 20, 0.2}, {3, 30, 0.3}}, {21});
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue) "
            "VALUES (21, 4, 0.125)");
        signIn(testsupport::kAdministrator);
    }
    void TearDown() override {
        if (window) window->Unload();
        unsetenv("LEDGRA_TEMPLATES_DIR");
        AreaTest::TearDown();
    }

    struct Tier { int type; double ceiling, factor; };
    int addProgram(const std::string& code, const std::string& name, const std::string& payout, const std::string& ends,
                   const std::vector<Tier>& tiers, const std::vector<int>& builders) {
        run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
            "RebateProgramTieredCalcCode, RebatePayoutType, RegionTypeCode) VALUES ('" + name + "', '01-Jan-2009', '" +
            ends + "', '" + code + "', '" + payout + "', 'B')");
        const int id = static_cast<int>(count("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
        for (const Tier& t : tiers)
            run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) VALUES (" +
                std::to_string(id) + ", " + std::to_string(t.type) + ", " + basic::CStr(Variant(t.factor)) + ", " +
                basic::CStr(Variant(t.ceiling)) + ")");
        for (int b : builders)
            run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (" +
                std::to_string(b) + ", 99, " + std::to_string(id) + ")");
        return id;
    }

    fBuilderRebateCalc& open(basic::Date begin = basic::Date::fromParts(2009, 6, 1),
                             basic::Date end = basic::Date::fromParts(2009, 6, 30)) {
        window = new fBuilderRebateCalc();
        window->Load();
        window->dtPeriodDates[0]->setValue(Variant(begin));
        window->dtPeriodDates[1]->setValue(Variant(end));
        window->setBuilderRegion(gDB().GetBuilderRegion(21));
        return *window;
    }
    // Adds the builder at the list's entry as leaving the list would.
    void choose(int entry) {
        window->cboBuilderName->setSelected(entry, true);
        window->cboBuilderName_Validate();
    }
    static bool enter(controls::Grid& grid, long row, long col, const std::string& text) {
        return buildercalctest::Enter(grid, row, col, text);
    }
    controls::Grid& visibleMills() { return *window->grdMillAlloc[fBuilderRebateCalc::FindVisibleGrid(window->grdMillAlloc)]; }
    controls::Grid& visibleAdjustments() {
        return *window->grdAdjustments[fBuilderRebateCalc::FindVisibleGrid(window->grdAdjustments)];
    }
    std::string cell(long row, long col) const { return window->grdRebate->TextMatrix(row, col); }

    QPointer<fBuilderRebateCalc> window;
    int programR = 0;
};

}  // namespace calcwindowtest

using calcwindowtest::CalcWindowTest;

TEST_F(CalcWindowTest, TheBuildersLinesTheirTierCodesFactorsAndShading) {
    auto& w = open();
    auto& g = *w.grdRebate;
    ASSERT_EQ(g.Rows(), 5);
    struct Line { const char* base; int code; const char* factor; bool shaded; };
    // An R or N tier pays through its tiered amount alone: its line's factor is 0.
    const Line lines[] = {{"Model", 2, "0", false}, {"Unit", 3, "0", false}, {"Floor", 3, "0", true},
                          {"Percent Sales", 1, "0.125", false}};
    for (long r = 1; r <= 4; ++r) {
        const Line& l = lines[r - 1];
        EXPECT_EQ(cell(r, colRegion), "Harbor Homes");
        EXPECT_EQ(cell(r, colRegionID), "21");
        EXPECT_EQ(cell(r, colBase), l.base);
        EXPECT_EQ(basic::CLng(g.CellValue(r, colTiered)), l.code) << l.base;
        EXPECT_EQ(basic::CStr(g.CellValue(r, colFactor)), l.factor) << l.base;
        EXPECT_EQ(g.CellBackColor(r, colActivity) != g.CellBackColor(1, colActivity), l.shaded) << l.base;
        EXPECT_EQ(w.IsPlainRow(r), l.code == 1);
    }
    // The ended line takes no edit; a running one takes Activity and Notes only.
    EXPECT_FALSE(enter(g, 3, colActivity, "5"));
    EXPECT_FALSE(enter(g, 1, colFactor, "5"));
    EXPECT_TRUE(enter(g, 1, colNotes, "first"));

    // Only the active child is offered; choosing it appends its lines and its own pair of grids.
    ASSERT_EQ(w.cboBuilderName->ListCount(), 2);
    EXPECT_EQ(w.cboBuilderName->ItemData(1), 22);
    choose(1);
    EXPECT_EQ(w.cboBuilderName->SelectedCount(), 1);
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(cell(5, colRegion), "Harbor Homes North");
    EXPECT_EQ(cell(5, colBase), "Model");
    EXPECT_EQ(w.grdMillAlloc.size(), 2u);
    EXPECT_EQ(w.MainBuilderID(), 21);
    choose(1);
    EXPECT_EQ(g.Rows(), 6);
    // A new period re-shades without reloading the lines.
    w.dtPeriodDates[1]->setValue(Variant(basic::Date::fromParts(2009, 6, 10)));
    w.dtPeriodDates_Validate();
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.CellBackColor(3, colActivity), g.CellBackColor(1, colActivity));
}

TEST_F(CalcWindowTest, CalculateAddsTheTieredPartsAndReusesItsHeader) {
    auto& w = open();
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "100"));
    EXPECT_EQ(g.CellValue(1, colRebate), Variant(basic::Currency()));   // R's part comes with "Calculate"
    ASSERT_TRUE(enter(g, 4, colActivity, "1"));
    EXPECT_EQ(w.txtCalcRebate[1]->Text(), MoneyText(basic::Currency()));
    EXPECT_EQ(g.CellValue(4, colRebate), Variant(basic::Currency::fromDouble(0.12)));   // plain: not in the totals
    w.cmdCalcRebate_Click();
    // R pays 100 x 0.05 on the Model line, once; N has no activity of its type; S has ended.
    EXPECT_EQ(g.CellValue(1, colRebate), Variant(basic::Currency::fromDouble(5)));
    EXPECT_EQ(w.txtCalcRebate[0]->Text(), MoneyText(basic::Currency::fromDouble(5)));
    EXPECT_EQ(w.txtDifference[0]->Text(), MoneyText(basic::Currency::fromDouble(5)));
    EXPECT_TRUE(w.txtDifference[0]->property("differenceRed").toBool());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans"), 2);
    w.cmdCalcRebate_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    EXPECT_EQ(w.PaymentID(), w.CalculationHeaderID());
    EXPECT_EQ(g.CellValue(1, colRebate), Variant(basic::Currency::fromDouble(5)));

    // Leaving without "Next >>" takes the header and its transactions away again.
    window->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans"), 0);
}

TEST_F(CalcWindowTest, ANewPeriodEndLeavesAnotherPaymentsHeaderAlone) {
    // A payment an earlier window left for 31 May, with R's transaction under it.
    run("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate, BuilderRegionPaymentAmt, "
        "BuilderRegionPaymentNote) VALUES (21, '31-May-2009', 0, 'Volume R')");
    const std::string earlier = std::to_string(count("SELECT MAX(BuilderRegionPaymentID) FROM BuilderRegionPayment"));
    run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RegionTypeCode, RebateProgramID, RebatePaymentAmt, "
        "RebateBaseValue) VALUES (" + earlier + ", 21, 'B', " + std::to_string(programR) + ", 7, 70)");
    auto& w = open();
    ASSERT_TRUE(enter(*w.grdRebate, 1, colActivity, "100"));
    w.cmdCalcRebate_Click();
    const int32_t june = w.CalculationHeaderID();
    ASSERT_GT(june, 0);

    w.dtPeriodDates[0]->setValue(Variant(basic::Date::fromParts(2009, 5, 1)));
    w.dtPeriodDates[1]->setValue(Variant(basic::Date::fromParts(2009, 5, 31)));
    w.dtPeriodDates_Validate();
    w.cmdCalcRebate_Click();
    // May's calculation has a header of its own; June's, which nothing uses now, is gone.
    EXPECT_NE(w.CalculationHeaderID(), june);
    EXPECT_NE(std::to_string(w.CalculationHeaderID()), earlier);
    EXPECT_EQ(w.PaymentID(), w.CalculationHeaderID());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + std::to_string(june)), 0);
    const std::string earlierTrans = "SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionPaymentID = " + earlier +
                                     " AND RebatePaymentAmt = 7 AND RebateBaseValue = 70";
    EXPECT_EQ(count(earlierTrans), 1);

    // Leaving takes the window's header away and keeps the earlier payment as it was.
    window->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans"), 1);
    EXPECT_EQ(count(earlierTrans), 1);
}

TEST_F(CalcWindowTest, AHeaderACheckRequestActedOnKeepsIsNamedWhenTheWindowCloses) {
    auto& w = open();
    ASSERT_TRUE(enter(*w.grdRebate, 1, colActivity, "100"));
    w.cmdCalcRebate_Click();
    const std::string header = std::to_string(w.CalculationHeaderID());
    run("INSERT INTO CheckRequests (BuilderRegionPaymentID, StatusPrinted) VALUES (" + header + ", 1)");
    script().answerMsgBox(forms::vbOK);
    window->Unload();
    EXPECT_EQ(script().last().prompt, "Payment " + header + " was not deleted: a check request refers to it.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
}

TEST_F(CalcWindowTest, TotalsFollowTheCurrentBuildersGridsAndTheMillRemainder) {
    // Model's program paid through the lines' own factor (0.05), as an "S" program is.
    run("UPDATE RebatePrograms SET RebateProgramTieredCalcCode = 'S' WHERE RebateProgramID = " + std::to_string(programR));
    auto& w = open();
    choose(1);
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "100"));   // 5.00
    ASSERT_TRUE(enter(g, 5, colActivity, "20"));    // the child's 1.00
    g.Select(1, colActivity);
    w.ComputeCalculatedRebate();
    EXPECT_EQ(w.txtCalcRebate[1]->Text(), MoneyText(basic::Currency::fromDouble(5)));
    EXPECT_EQ(w.txtCalcRebate[0]->Text(), MoneyText(basic::Currency::fromDouble(6)));

    // An adjustment with a value grows a row only once its note is typed.
    auto& adjust = visibleAdjustments();
    ASSERT_TRUE(enter(adjust, 1, 2, "2"));
    EXPECT_EQ(adjust.Rows(), 2);
    ASSERT_TRUE(enter(adjust, 1, 3, "Late lot"));
    EXPECT_EQ(adjust.Rows(), 3);
    EXPECT_EQ(w.txtTotalAllocation->Text(), MoneyText(basic::Currency::fromDouble(7)));

    // Picking a mill fills what remains; a second mill on the next row gets nothing left.
    auto& mills = visibleMills();
    ASSERT_TRUE(enter(mills, 1, 3, "3"));
    ASSERT_TRUE(enter(mills, 1, 1, "1"));   // North Mill
    EXPECT_EQ(mills.TextMatrix(1, 1), "1");
    EXPECT_EQ(mills.CellValue(1, 3), Variant("3"));   // a row holding an amount keeps it
    ASSERT_EQ(mills.Rows(), 3);
    ASSERT_TRUE(enter(mills, 2, 1, "2"));   // South Mill
    EXPECT_EQ(mills.CellValue(2, 3), Variant(basic::Currency::fromDouble(4)));
    EXPECT_EQ(w.txtDifference[1]->Text(), MoneyText(basic::Currency()));
    EXPECT_FALSE(w.txtDifference[1]->property("differenceRed").toBool());
    // Letters and clearing a held amount are refused.
    EXPECT_FALSE(enter(mills, 2, 3, "abc"));
    EXPECT_FALSE(enter(mills, 2, 3, ""));
    ASSERT_TRUE(enter(mills, 2, 3, "0"));
    EXPECT_EQ(mills.CellValue(2, 3), Variant(basic::Currency::fromDouble(4)));

    // Moving to the child's line shows its grids and builder boxes; the whole stays.
    g.Select(5, colActivity);
    w.ShowRegionGrids(22);
    w.ComputeCalculatedRebate();
    EXPECT_EQ(fBuilderRebateCalc::FindVisibleGrid(w.grdMillAlloc), 1);
    EXPECT_EQ(w.txtCalcRebate[1]->Text(), MoneyText(basic::Currency::fromDouble(1)));
    EXPECT_EQ(w.txtTotalRebate->Text(), MoneyText(basic::Currency::fromDouble(8)));
    EXPECT_EQ(w.txtDifference[0]->Text(), MoneyText(basic::Currency::fromDouble(1)));
    EXPECT_TRUE(w.txtDifference[1]->property("differenceRed").toBool());
}

// The payment's note and each adjustment's note keep no more than their columns hold, typed or
// pasted; a note at the limit is kept whole.
TEST_F(CalcWindowTest, TheNotesKeepNoMoreThanTheirColumnsHold) {
    auto& w = open();
    choose(1);
    w.grdRebate->Select(1, colActivity);
    w.ShowRegionGrids(21);
    controls::Grid& adjustments = visibleAdjustments();
    const int size = 255;
    struct Way { const char* what; bool typed; int extra; char letter; };
    const Way ways[] = {{"typed one longer", true, 1, 't'}, {"pasted one longer", false, 1, 'p'}, {"typed at the limit", true, 0, 'k'}};
    auto enterInto = [](QWidget* box, const Way& way, const QString& text) {
        if (way.typed) {
            QTest::keyClicks(box, text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(box, QKeySequence::Paste);
        }
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const std::string kept(size, way.letter);
        const QString entered = QString::fromStdString(std::string(size + way.extra, way.letter));
        w.txtBuilderNote->setText("");
        enterInto(w.txtBuilderNote, way, entered);
        EXPECT_EQ(w.txtBuilderNote->Text(), kept);
        adjustments.Select(1, 3);
        adjustments.EditCell();
        QLineEdit* editor = nullptr;   // the open edit's (a finished one is hidden)
        for (auto* e : adjustments.findChildren<QLineEdit*>())
            if (e->isVisibleTo(&adjustments)) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->clear();
        enterInto(editor, way, entered);
        EXPECT_TRUE(adjustments.FinishEditing());
        EXPECT_EQ(adjustments.TextMatrix(1, 3), kept);
    }
}

TEST_F(CalcWindowTest, NextSavesThePaymentWithItsRowsAndWritesTheWorkbook) {
    // The child's Model line is paid through its factor, by an "S" program of its own.
    addProgram("S", "Model S North", "M", "31-Dec-2009", {{1, 1000000, 0.05}}, {22});
    auto& w = open();
    choose(1);
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "100"));
    ASSERT_TRUE(enter(g, 4, colActivity, "1"));
    ASSERT_TRUE(enter(g, 5, colActivity, "20"));
    w.txtBuilderNote->setText("June rebate");
    // Without "Calculate": the main builder's mills are typed against its adjustment of 2.00, though
    // the R tier adds 5.00 when "Next >>" calculates.
    g.Select(1, colActivity);
    w.ShowRegionGrids(21);
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 2, "2"));
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 3, "Late lot"));
    ASSERT_TRUE(enter(visibleMills(), 1, 1, "1"));   // North Mill
    g.Select(5, colActivity);
    w.ShowRegionGrids(22);
    w.ComputeCalculatedRebate();
    ASSERT_TRUE(enter(visibleMills(), 1, 1, "2"));   // South Mill
    EXPECT_EQ(visibleMills().CellValue(1, 3), Variant(basic::Currency::fromDouble(1)));

    // The check runs after the calculation: the difference it makes is refused, nothing saved.
    script().answerMsgBox(forms::vbOK);
    w.cmdDone_Click();
    EXPECT_EQ(script().last().title, "Validation");
    EXPECT_EQ(script().last().prompt, std::string(kUnbalanced) + "\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPaymentAdjust"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocPayment"), 0);
    EXPECT_FALSE(w.PaymentSaved());
    EXPECT_EQ(w.txtCalcRebate[0]->Text(), MoneyText(basic::Currency::fromDouble(6)));

    // The mill takes the new remainder; now it balances.
    g.Select(1, colActivity);
    w.ShowRegionGrids(21);
    w.ComputeCalculatedRebate();
    ASSERT_TRUE(enter(visibleMills(), 1, 3, "0"));
    const std::string book = (folder() / "rebate.xls").string();
    script().answerSaveFile(book).answerMsgBox(forms::vbNo);
    w.cmdDone_Click();
    EXPECT_EQ(script().last().prompt, "Report Created -- Open the report in Excel now?");
    EXPECT_TRUE(w.PaymentSaved());
    EXPECT_EQ(w.WorkbookPath(), (folder() / "rebate.xlsx").string());
    EXPECT_TRUE(std::filesystem::exists(w.WorkbookPath()));

    const std::string id = std::to_string(w.PaymentID());
    EXPECT_EQ(text("SELECT BuilderRegionID FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + id), "21");
    EXPECT_EQ(basic::CCur(scalar("SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + id)),
              basic::Currency::fromDouble(8));
    EXPECT_EQ(basic::CCur(scalar("SELECT BuilderRegionPaymentGrossAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + id)),
              basic::Currency::fromDouble(6));
    EXPECT_EQ(text("SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + id), "June rebate");
    // The actuals of the rebate lines, all under the main builder, in line order.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual WHERE BuilderRegionID = 21 AND BuilderRegionPaymentID = " + id), 2);
    EXPECT_EQ(text("SELECT MIN(ActualAmt) FROM BuilderActual"), "20");
    // A transaction per edited line with a rebate, under the line's own builder.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionPaymentID = " + id), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionID = 22 AND RegionPaymentID = " + id), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionID = 21 AND RegionPaymentID = " + id +
                    " AND RebateProgramID = " + std::to_string(programR)), 1);
    // The adjustment and the mill payments, each under its builder, dated the calculation day.
    EXPECT_EQ(text("SELECT BuilderID FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentID = " + id), "21");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = " + id), 2);
    EXPECT_EQ(text("SELECT BuilderID FROM BuilderMillAllocPayment WHERE MillID = 2"), "22");
    ASSERT_TRUE(w.GetMillAllocList());
    EXPECT_EQ(w.GetMillAllocList()->BuilderName(), "Harbor Homes");
    ASSERT_TRUE(w.GetMillAllocList()->NextAllocation());
    EXPECT_EQ(w.GetMillAllocList()->NextAllocation()->BuilderName(), "Harbor Homes North");
    ASSERT_TRUE(w.GetPaymentAdjustmentList());
    EXPECT_EQ(w.GetPaymentAdjustmentList()->AdjNote(), "Late lot");

    // The calculation's header went with the save: the saved rebate is the builder's one
    // payment, and the check requests make one request for it.
    window->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    gDB().CheckRequestGetNew();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 1);
    EXPECT_EQ(std::to_string(count("SELECT BuilderRegionPaymentID FROM CheckRequests")), id);
    EXPECT_EQ(basic::CCur(scalar("SELECT Amount FROM CheckRequestsDetail")),
              basic::CCur(scalar("SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment")));
}

// Check requests opened while the calculator is open may make a request for the calculation's
// header (it has the tiers' lines); it goes with the header when the rebate is saved, and the
// saved rebate is the builder's one payment with one request.
TEST_F(CalcWindowTest, ASavedRebateIsOnePaymentAndOneCheckRequest) {
    auto& w = open();
    ASSERT_TRUE(enter(*w.grdRebate, 4, colActivity, "8"));   // a plain line: 1.00, nothing to allocate
    w.txtBuilderNote->setText("June");
    w.cmdCalcRebate_Click();
    ASSERT_GT(w.CalculationHeaderID(), 0);
    gDB().CheckRequestGetNew();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE BuilderRegionPaymentID <> " +
                    std::to_string(w.CalculationHeaderID())),
              0);
    script().answerSaveFile((folder() / "rebate.xls").string()).answerMsgBox(forms::vbNo);
    w.cmdDone_Click();
    ASSERT_TRUE(w.PaymentSaved());
    const std::string id = std::to_string(w.PaymentID());
    window->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    gDB().CheckRequestGetNew();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE BuilderRegionPaymentID = " + id), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsDetail"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionPaymentID <> " + id), 0);
}

TEST_F(CalcWindowTest, AWorkbookThatFailsIsReportedAndNotOffered) {
    auto& w = open();
    ASSERT_TRUE(enter(*w.grdRebate, 4, colActivity, "8"));   // a plain line: 1.00, nothing to allocate
    w.txtBuilderNote->setText("June");
    const std::string empty = folder().string();
    setenv("LEDGRA_TEMPLATES_DIR", empty.c_str(), 1);   // no template there
    std::vector<std::string> listed;
    whenModal([&](QWidget* modal) {
        auto* list = qobject_cast<fMsgDisplay*>(modal);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->lstMsgs->ListCount(); ++i) listed.push_back(list->lstMsgs->List(i));
        click(list->OKButton);
    });
    w.cmdDone_Click();
    // The payment stays saved; the run's message is shown, and no file is offered for opening.
    EXPECT_TRUE(w.PaymentSaved());
    EXPECT_EQ(w.WorkbookPath(), "");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].rfind("Critical Error while Creating Report: [", 0), 0u) << listed[0];
    for (const auto& asked : script().asked()) EXPECT_NE(asked.prompt, "Report Created -- Open the report in Excel now?");
}

TEST_F(CalcWindowTest, EveryCheckOfNextInItsOrderAndNothingWritten) {
    auto& w = open();
    auto& adjust = visibleAdjustments();
    ASSERT_TRUE(enter(adjust, 1, 2, "abc"));
    script().answerMsgBox(forms::vbOK);
    w.cmdDone_Click();
    EXPECT_EQ(script().last().prompt, std::string(kNoRebate) + "\r\n" + kNoNote + "\r\n" +
                                          "Harbor Homes Adjustment Row # 1" + kAdjustmentNote + "\r\n" +
                                          "Harbor Homes Adjustment Row # 1" + kAdjustmentNumber + "\r\n");
    EXPECT_FALSE(w.PaymentSaved());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPaymentAdjust"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual"), 0);
    window->Unload();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 0);
}

TEST_F(CalcWindowTest, ANumberNoAmountCanHoldEndsNothing) {
    auto& w = open();
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "100"));
    ASSERT_TRUE(enter(g, 2, colActivity, "1e20"));
    EXPECT_EQ(g.CellValue(2, colRebate), Variant(basic::Currency()));
    g.Select(1, colActivity);
    w.ComputeCalculatedRebate();
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 2, "1e20"));
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 3, "typo"));
    EXPECT_FALSE(enter(visibleMills(), 1, 3, "1e20"));
    EXPECT_EQ(w.txtTotalRebate->Text(), MoneyText(basic::Currency()));   // R's part comes with "Calculate"
    w.txtBuilderNote->setText("June");
    script().answerMsgBox(forms::vbOK);
    w.cmdDone_Click();
    EXPECT_EQ(script().last().title, "Validation");
    EXPECT_EQ(script().last().prompt, std::string("Harbor Homes Adjustment Row # 1") + kAdjustmentNumber + "\r\n" +
                                          kUnbalanced + "\r\n");
    EXPECT_TRUE(window && window->isLoaded());
    EXPECT_FALSE(w.PaymentSaved());
}

TEST_F(CalcWindowTest, AHeaderInsertGivingNoIDWritesNothingUnderIt) {
    // 2010: no program is due, so only the builder's own line is there, and no calculation
    // inserts a header of its own.
    auto& w = open(basic::Date::fromParts(2010, 3, 1), basic::Date::fromParts(2010, 3, 31));
    auto& g = *w.grdRebate;
    ASSERT_EQ(g.Rows(), 2);
    ASSERT_TRUE(enter(g, 1, colActivity, "8"));   // the own line: 1.00
    w.txtBuilderNote->setText("March");
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 3, "noted"));
    ASSERT_TRUE(enter(visibleMills(), 1, 1, "1"));
    datatest::RecordingRunner sent;
    sent.skipWhen("exec BuilderRegionPaymentAddRow");   // the database ignores the header's insert
    script().answerMsgBox(forms::vbOK);
    w.cmdDone_Click();
    EXPECT_EQ(script().last().prompt, "Error: Couldn't create Payment Record!");
    EXPECT_EQ(script().last().title, "Critical Error");
    EXPECT_FALSE(w.PaymentSaved());
    for (const char* table : {"BuilderRegionPayment", "RebatePaymentTrans", "BuilderActual", "BuilderRegionPaymentAdjust",
                              "BuilderMillAllocPayment"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
}

TEST_F(CalcWindowTest, AFailingSaveLeavesNoneOfItsRows) {
    auto& w = open();
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 4, colActivity, "8"));   // a plain line: 1.00, no tiers
    w.txtBuilderNote->setText("June");
    g.Select(4, colActivity);
    w.ComputeCalculatedRebate();
    ASSERT_TRUE(enter(visibleMills(), 1, 1, "1"));   // North Mill
    w.cmdCalcRebate_Click();
    ASSERT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    datatest::RecordingRunner sent;
    sent.failWhen("exec BuilderMillAllocPaymentAddRow");
    script().answerMsgBox(forms::vbOK);
    w.cmdDone->click();
    EXPECT_EQ(script().last().title, "Fatal Error!");
    // The payment's inserts went back with the unit of work; the window, closed by the error,
    // took its calculation's header away.
    EXPECT_FALSE(window && window->isLoaded());
    for (const char* table : {"BuilderRegionPayment", "RebatePaymentTrans", "BuilderActual", "BuilderMillAllocPayment"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
}

TEST_F(CalcWindowTest, TheBuilderEditorOpensItForTheChosenBuilder) {
    RegisterAreas();
    ASSERT_TRUE(fBuilderEdit::Linked().rebateCalculator);
    bool shown = false;
    whenModal([&](QWidget* modal) {
        auto* calc = qobject_cast<fBuilderRebateCalc*>(modal);
        ASSERT_NE(calc, nullptr);
        shown = true;
        EXPECT_EQ(calc->caption(), "Builder Rebate Calculator");
        EXPECT_EQ(calc->MainBuilderID(), 21);
        click(calc->cmdCancel);
    });
    fBuilderEdit::Linked().rebateCalculator(gDB().GetBuilderRegion(21));
    EXPECT_TRUE(shown);
}

TEST_F(CalcWindowTest, Picture) {
    auto& w = open();
    choose(1);
    auto& g = *w.grdRebate;
    ASSERT_TRUE(enter(g, 1, colActivity, "100"));
    ASSERT_TRUE(enter(g, 2, colActivity, "40"));
    ASSERT_TRUE(enter(g, 5, colActivity, "20"));
    w.txtBuilderNote->setText("June rebate");
    w.cmdCalcRebate_Click();
    g.Select(1, colActivity);
    w.ShowRegionGrids(21);
    w.ComputeCalculatedRebate();
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 2, "2"));
    ASSERT_TRUE(enter(visibleAdjustments(), 1, 3, "Late lot"));
    ASSERT_TRUE(enter(visibleMills(), 1, 3, "10"));
    ASSERT_TRUE(enter(visibleMills(), 1, 1, "1"));   // North Mill
    EXPECT_TRUE(w.txtDifference[1]->property("differenceRed").toBool());
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fBuilderRebateCalc");
}

TEST_F(CalcWindowTest, AUserWhoMayChangeNothingNeitherCalculatesNorSaves) {
    for (int32_t mask : {testsupport::kReadOnly, testsupport::kAuditor}) {
        signIn(mask);
        auto& w = open();
        EXPECT_FALSE(w.cmdCalcRebate->isEnabled());
        EXPECT_FALSE(w.cmdDone->isEnabled());
        ASSERT_TRUE(enter(*w.grdRebate, 1, colActivity, "100"));
        w.txtBuilderNote->setText("June");
        w.cmdCalcRebate_Click();
        w.cmdDone_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 0);
        window->Unload();
    }
}
