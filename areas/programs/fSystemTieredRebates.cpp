/*
 * Implements the assignment window. PopulateForm sets the mode and keys and fills the grid;
 * Form_Load reads the right and fills the grid again. Each grid line carries the other side's
 * number, its name, the tick, the assignment row's ID, and a hidden copy of the tick as read.
 * Because of that copy, SaveChanges can ask programs::AssignmentChangeFor, line by line, whether
 * the current tick differs from the one read. OK and Cancel only set cancelled_ and hide the
 * window; the writing happens in Form_QueryUnload and is skipped after Cancel or without the
 * right.
 */
#include "areas/programs/fSystemTieredRebates.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "areas/programs/Programs.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsDB.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/RecordsetRows.h"
#include "ui/WindowLayout.h"

using basic::Variant;

namespace {

// Converts any Variant to a 32-bit number through vbLong; it reads IDs from both the recordset and
// the grid text.
int32_t longOf(const Variant& value) { return FrameWork::ConvertType(value, basic::vbLong).toLong(); }
}  // namespace

fSystemTieredRebates::fSystemTieredRebates() {
    setObjectName("fSystemTieredRebates");
    setCaption("Assign Programs and Regions");
    auto* outer = new QVBoxLayout(this);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    txtName->setMaxLength(50);
    txtName->setLocked(true);
    txtName->setEnabled(false);
    outer->addWidget(txtName);
    grdTiers = new controls::Grid(this);
    grdTiers->setObjectName("grdTiers");
    grdTiers->setMinimumSize(ui_detail::Px(5655), ui_detail::Px(3495));
    outer->addWidget(grdTiers, 1);
    auto* buttons = new QHBoxLayout();
    outer->addLayout(buttons);
    buttons->addStretch(1);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Neither button is an auto-default button, so Enter in the grid does not click one.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(ui_detail::Px(1095));
        buttons->addWidget(b);
    }
    setCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The tick is the one thing the user changes.
    connect(grdTiers, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        // mayChange_ is false until Form_Load sets it, so no tick can change before the window has
        // loaded.
        if (col != kAssigned || !mayChange_) cancel = true;
    });
}

void fSystemTieredRebates::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // The flag is cleared on each load, so a Cancel from an earlier show does not block
        // saving.
        cancelled_ = false;
        // The ticks write assignments: the same right as editing the programs themselves.
        mayChange_ = programs::EditorRightsFor(*gAppSetting().Permissions()).mayEdit;
        grdTiers->setFixedCols(0);
        // If PopulateForm has not yet given a region type code, this builds only the header row.
        PopulateGrid();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fSystemTieredRebates_Form_Load]"); }
}

void fSystemTieredRebates::PopulateForm(const std::string& regionTypeCode, int32_t programID, int32_t regionID,
                                        const std::string& name) {
    try {
        regionTypeCode_ = regionTypeCode;
        // For example, PopulateForm("B", -1, 12, "") lists the programs for region 12, while
        // PopulateForm("B", 7, 0, "") lists the regions for program 7. In program mode regionID_
        // keeps whatever value it had before.
        programMode_ = programID != -1;
        if (programMode_) programID_ = programID;
        else regionID_ = regionID;
        // A blank name leaves the text box as it was.
        if (!basic::Trim(name).empty()) txtName->setText(name);
        PopulateGrid();
    } catch (...) { basic::Reraise("[fSystemTieredRebates_PopulateForm]"); }
}

void fSystemTieredRebates::PopulateGrid() {
    try {
        // Each call rebuilds the grid from the header: the columns, the hidden ID and last-tick
        // columns, and the boolean tick column.
        grdTiers->setRows(1);
        grdTiers->setCols(5);
        grdTiers->setFormatString("No.|Name|Assigned|RowID|Last");
        grdTiers->setColHidden(kLast, true);
        grdTiers->setColHidden(kRowID, true);
        grdTiers->setColDataType(kAssigned, basic::vbBoolean);
        // Without a region type code there is nothing to query.
        if (regionTypeCode_.empty()) return;
        // The same query serves both modes; the side not fixed is passed as -1.
        auto rs = programMode_ ? gDB().GetRebateProgramAssignRecordSet(regionTypeCode_, -1, programID_)
                               : gDB().GetRebateProgramAssignRecordSet(regionTypeCode_, regionID_, -1);
        struct Line {
            std::string name, text;
        };
        std::vector<Line> lines;
        ui_detail::ForEachRow(*rs, [&] {
            // The mode swaps the columns. In program mode each line is a region and is ticked when
            // the row's RebateProgramID reads as nonzero; in region mode each line is a program
            // and is ticked by a nonzero RegionID.
            const Variant number = (*rs)(Variant(programMode_ ? "RegionID" : "RebateProgramID"));
            const std::string name = ui_detail::TextOrEmpty((*rs)(Variant(programMode_ ? "RegionName" : "RebateProgramName")));
            const bool assigned = longOf((*rs)(Variant(programMode_ ? "RebateProgramID" : "RegionID"))) != 0;
            const std::string tick = assigned ? "True" : "False";
            // The line is tab-separated in the grid's column order, with the tick written twice:
            // once as the visible tick and once as the hidden original. For example, region 12
            // "North", assigned with row 345, gives 12, North, True, 345, True.
            lines.push_back({name, ui_detail::TextOrEmpty(number) + "\t" + name + "\t" + tick + "\t" +
                                       std::to_string(longOf((*rs)(Variant("RebateBaseID")))) + "\t" + tick});
        });
        // The recordset is closed once every line is held in memory, before the grid is filled.
        rs->Close();
        // By name, letter case aside.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return basic::LCase(a.name) < basic::LCase(b.name);
        });
        for (const Line& line : lines) grdTiers->AddItem(line.text);
        // Sizes every column from 0 to the last, the hidden ones included.
        grdTiers->AutoSize(0, grdTiers->Cols() - 1);
    } catch (...) { basic::Reraise("[fSystemTieredRebates_PopulateGrid]"); }
}

void fSystemTieredRebates::cmdOK_Click() {
    cancelled_ = false;
    // OK writes nothing itself; SaveChanges runs when the window unloads.
    Hide();
}

void fSystemTieredRebates::cmdCancel_Click() {
    cancelled_ = true;
    Hide();
}

void fSystemTieredRebates::Form_QueryUnload(bool&, int) {
    // The save runs for every unload mode and never sets cancel, so a failed save does not keep
    // the window open.
    try { SaveChanges(); } catch (...) { FrameWork::ReportFatalError("[fSystemTieredRebates_Form_QueryUnload]"); }
}

void fSystemTieredRebates::SaveChanges() {
    try {
        if (cancelled_ || !mayChange_) return;
        // Any tick still being edited is ended before the cells are read.
        grdTiers->FinishEditing(false);
        // Walks the data rows only; the header rows are skipped.
        for (long row = grdTiers->FixedRows(); row < grdTiers->Rows(); ++row) {
            const auto change = programs::AssignmentChangeFor(grdTiers->TextMatrix(row, kNumber),
                                                              grdTiers->TextMatrix(row, kAssigned),
                                                              grdTiers->TextMatrix(row, kLast));
            // Lines whose tick is unchanged from the hidden copy write nothing.
            if (change == programs::AssignmentChange::None) continue;
            const int32_t number = longOf(Variant(grdTiers->TextMatrix(row, kNumber)));
            // In program mode the line's number is the region; in region mode it is the program.
            const int32_t region = programMode_ ? number : regionID_;
            const int32_t program = programMode_ ? programID_ : number;
            // The hidden assignment ID is used only by a delete; an add lets the insert create the
            // row.
            const int32_t key = longOf(Variant(grdTiers->TextMatrix(row, kRowID)));
            // A new row is added; a cleared one is deleted by its key alone.
            auto write = [&](auto& assignment, auto setKey) {
                if (change == programs::AssignmentChange::Add) {
                    assignment.AddRow();
                } else {
                    setKey(assignment, key);
                    assignment.DeleteRow();
                }
            };
            // Builder regions ("B") write builder base amounts; every other code writes retailer
            // rebate info.
            if (regionTypeCode_ == "B") {
                auto assignment = gDB().CreateBuilderRebateBaseAmt();
                assignment->setBuilderRegionID(region);
                assignment->setBuilderRebateBaseTypeID(99);
                assignment->setRebateProgramID(program);
                write(*assignment, [](clsBuilderRebateBaseAmt& a, int32_t id) { a.setBuilderRebateBaseAmtID(id); });
            } else {
                auto assignment = gDB().CreateRetailerOtherRebateInfo();
                // The retailer class takes its region and type as Variants, unlike the builder
                // class.
                assignment->setRetailerRegionID(Variant(region));
                assignment->setRetailRebateTypeID(Variant(int32_t{99}));
                assignment->setRebateProgramID(program);
                write(*assignment, [](clsRetailerOtherRebateInfo& a, int32_t id) { a.setRetailerRegionOtherRebateID(id); });
            }
        }
    } catch (...) { basic::Reraise("[fSystemTieredRebates_SaveChanges]"); }
}
