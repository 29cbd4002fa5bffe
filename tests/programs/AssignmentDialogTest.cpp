// The assignment dialog: the lines of a program's regions (and of a region's programs), and what
// closing writes for each tick the user changed.
#include <QPushButton>

#include "ProgramsFixture.h"
#include "areas/programs/fSystemTieredRebates.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"

using namespace programstest;

namespace {

// Fixture for the assignment dialog: each test signs in through ProgramsTest, seeds two builder
// programs and opens dialogs through the helpers below.
class AssignmentDialogTest : public ProgramsTest {
protected:
    // Gold gets regions 21 and 23 and Silver gets region 21 only. The extra type-1 base amount on
    // region 21 is a row that is not an assignment, so later checks can show that clearing Gold's
    // tick removes only Gold's own row.
    void SetUp() override {
        ProgramsTest::SetUp();
        gold = addProgram("B", "Gold", "R", {21, 23});
        silver = addProgram("B", "Silver", "R", {21});
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue) "
            "VALUES (21, 1, 250)");
    }
    // Each call allocates a fresh dialog and runs Load, PopulateForm, Show in that order; callers
    // end it with Unload or close. A program id with region -1 lists the regions of that program,
    // and program -1 with a region id lists the programs of that region.
    fSystemTieredRebates& open(const std::string& kind, int program, int region, const std::string& name) {
        auto* d = new fSystemTieredRebates();
        d->Load();
        d->PopulateForm(kind, program, region, name);
        d->Show();
        return *d;
    }
    // Each line as No.|Name|Assigned|RowID|Last.
    static std::vector<std::string> lines(const fSystemTieredRebates& d) {
        // Fixed heading rows are skipped, so the first entry is the first data line.
        std::vector<std::string> out;
        for (long r = d.grdTiers->FixedRows(); r < d.grdTiers->Rows(); ++r) {
            std::string line;
            // Cells are joined with "|" and no leading separator, e.g. "21|Harbor Homes|True|<row
            // id>|True".
            for (long c = 0; c < d.grdTiers->Cols(); ++c) line += (c ? "|" : "") + d.grdTiers->TextMatrix(r, c);
            out.push_back(line);
        }
        return out;
    }
    // Sets the tick of the line whose No. is `number`, as a click leaves it.
    static void tick(fSystemTieredRebates& d, int number, const std::string& value) {
        // Writes the text straight into the cell, bypassing the editor; every line with that
        // number is changed, and an unknown number changes nothing.
        for (long r = d.grdTiers->FixedRows(); r < d.grdTiers->Rows(); ++r)
            if (d.grdTiers->TextMatrix(r, fSystemTieredRebates::kNumber) == std::to_string(number))
                d.grdTiers->setTextMatrix(r, fSystemTieredRebates::kAssigned, value);
    }
    // Type 99 rows are the plain assignments, so this returns Gold's assigned regions in region
    // order as text.
    std::vector<std::string> goldRegions() const {
        return values("SELECT BuilderRegionID FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseTypeID = 99 AND "
                      "RebateProgramID = " + std::to_string(gold) + " ORDER BY BuilderRegionID");
    }
    std::string rowOf(int region, int program) const {
        return text("SELECT BuilderRebateBaseAmtID FROM BuilderRebateBaseAmt WHERE BuilderRegionID = " +
                    std::to_string(region) + " AND RebateProgramID = " + std::to_string(program));
    }

    // Program ids filled in by SetUp.
    int gold = 0, silver = 0;
};

// Program mode: lines come in name order, and ticked lines carry their row id with Last "True"
// while unticked ones show 0 and "False".
TEST_F(AssignmentDialogTest, TheRegionsOfAProgramByName) {
    auto& d = open("B", gold, -1, "Gold");
    EXPECT_EQ(d.caption(), "Assign Programs and Regions");
    EXPECT_EQ(d.txtName->Text(), "Gold");
    EXPECT_FALSE(d.txtName->isEnabled());
    EXPECT_EQ(d.grdTiers->FormatString(), "No.|Name|Assigned|RowID|Last");
    EXPECT_TRUE(d.grdTiers->ColHidden(fSystemTieredRebates::kRowID));
    EXPECT_TRUE(d.grdTiers->ColHidden(fSystemTieredRebates::kLast));
    EXPECT_EQ(lines(d), (std::vector<std::string>{
                            "25|Bayside|False|0|False", "21|Harbor Homes|True|" + rowOf(21, gold) + "|True",
                            "22|Harbor Homes North|False|0|False", "23|Harbor Homes South|True|" + rowOf(23, gold) + "|True",
                            "24|Summit Builders|False|0|False"}));
    // Only the tick can be changed.
    d.grdTiers->Select(1, fSystemTieredRebates::kName);
    // Editing the name column must not start an editor.
    d.grdTiers->EditCell();
    EXPECT_FALSE(d.grdTiers->IsEditing());
    testsupport::ExpectCaptionsFit(&d);
    testsupport::SaveScreenshot(&d, "fSystemTieredRebates_program");
}

// The rows share one database, so each starts from the previous result; e.g. the "ok" row starts
// at 21,23, clears 21, sets 24, and sets then clears 25, whose tick matches its Last so nothing is
// written for it, leaving 23,24.
TEST_F(AssignmentDialogTest, ClosingWritesTheChangedTicksOnly) {
    struct Row {
        const char* how;
        std::vector<std::pair<int, std::string>> ticks;
        std::vector<std::string> goldRegions;
    };
    const std::vector<Row> rows{
        {"ok, nothing changed", {}, {"21", "23"}},
        {"close box, nothing changed", {}, {"21", "23"}},
        {"ok", {{24, "-1"}, {21, "0"}, {25, "-1"}, {25, "0"}}, {"23", "24"}},
        {"close box", {{22, "True"}, {23, "False"}}, {"22", "24"}},
        {"cancel", {{25, "-1"}, {22, "0"}}, {"22", "24"}},
    };
    // A fresh dialog per row, torn down with Unload so the next row reloads from the database.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        auto& d = open("B", gold, -1, "Gold");
        for (const auto& [number, value] : r.ticks) tick(d, number, value);
        const std::string how = r.how;
        // rfind with position 0 is a prefix test. Close-box rows press no button and close() alone
        // must still save, while the cancel row's ticks leave 22,24 untouched.
        if (how.rfind("ok", 0) == 0) click(d.cmdOK);
        else if (how.rfind("cancel", 0) == 0) click(d.cmdCancel);
        if (how.rfind("close box", 0) == 0) d.close();
        d.Unload();
        EXPECT_EQ(goldRegions(), r.goldRegions);
    }
    // The cleared line took exactly its own row: Harbor Homes keeps Silver and its base amount.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 21"), 2);
    EXPECT_NE(rowOf(21, silver), "NULL");
    // A new row is a plain assignment: type 99, no amount, no dates, no flags.
    EXPECT_EQ(values("SELECT BuilderRebateBaseValue FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24"),
              std::vector<std::string>{"0"});

    // Lines without a region number are never written.
    auto& d = open("B", gold, -1, "Gold");
    // One line has number 0 and the other an empty number, both ticked with Last "False"; neither
    // may produce a row.
    d.grdTiers->AddItem("0\tNobody\tTrue\t0\tFalse");
    d.grdTiers->AddItem("\tNobody\t-1\t0\tFalse");
    click(d.cmdOK);
    d.Unload();
    EXPECT_EQ(goldRegions(), (std::vector<std::string>{"22", "24"}));
    // Writing must not have raised any prompt either.
    EXPECT_TRUE(script().asked().empty());
}

// Retailer kind "R" lists retailer regions by name and writes into RetailerRegionOtherRebateInfo
// instead.
TEST_F(AssignmentDialogTest, RetailersAndRegionModeAndReadOnlyUsers) {
    const int coop = addProgram("R", "Co-op", "R", {});
    auto& retail = open("R", coop, -1, "Co-op");
    EXPECT_EQ(lines(retail), (std::vector<std::string>{"1|Acme Lumber|False|0|False", "7|Bolt Supply|False|0|False",
                                                       "9|Cedar Home Center|False|0|False"}));
    tick(retail, 7, "-1");
    click(retail.cmdOK);
    retail.Unload();
    EXPECT_EQ(values("SELECT RetailerRegionID FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99 AND "
                     "RebateActive = 0 AND OtherRebatePercent = 0 AND RebateProgramID = " + std::to_string(coop)),
              std::vector<std::string>{"7"});

    // Region mode: the builder programs, ticked where the region has them.
    const int bronze = addProgram("B", "Bronze", "S", {});
    // Region mode for region 21, listing builder programs by name with Gold and Silver ticked from
    // SetUp.
    auto& region = open("B", -1, 21, "Harbor Homes");
    EXPECT_EQ(region.txtName->Text(), "Harbor Homes");
    EXPECT_EQ(lines(region), (std::vector<std::string>{std::to_string(bronze) + "|Bronze|False|0|False",
                                                       std::to_string(gold) + "|Gold|True|" + rowOf(21, gold) + "|True",
                                                       std::to_string(silver) + "|Silver|True|" + rowOf(21, silver) + "|True"}));
    tick(region, bronze, "-1");
    tick(region, silver, "0");
    // Closing saves: Bronze is added and Silver removed, giving Gold then Bronze in program id
    // order.
    region.close();
    EXPECT_EQ(values("SELECT RebateProgramID FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseTypeID = 99 AND "
                     "BuilderRegionID = 21 ORDER BY RebateProgramID"),
              (std::vector<std::string>{std::to_string(gold), std::to_string(bronze)}));

    // A user who may not edit programs (read-only, or without a role) cannot tick, and nothing
    // is written for ticks set anyway.
    for (int32_t mask : {kReadOnly, 0x1}) {
        SCOPED_TRACE(mask);
        signIn(mask);
        auto& ro = open("B", gold, -1, "Gold");
        ro.grdTiers->Select(1, fSystemTieredRebates::kAssigned);
        ro.grdTiers->EditCell();
        EXPECT_FALSE(ro.grdTiers->IsEditing());
        // Setting the cell directly still must not lead to a write on OK, so Gold keeps its SetUp
        // regions 21 and 23.
        tick(ro, 24, "-1");
        click(ro.cmdOK);
        ro.Unload();
        EXPECT_EQ(goldRegions(), (std::vector<std::string>{"21", "23"}));
    }
}

}  // namespace
