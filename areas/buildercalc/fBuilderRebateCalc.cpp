/*
 * The builder rebate calculator window. It has period pickers, a one-entry builder list, the
 * activity grid of rebate lines per builder region and, per region, a mill-allocation grid and an
 * adjustment grid tagged with the region's ID. Only the grids of the current row's region are
 * shown. setBuilderRegion and the pickers lead to PopulateValues, which fills rows through the
 * BuilderCalcRules functions and then totals the grids into the locked boxes through
 * ComputeCalculatedRebate. Calculate hands the activity to clsRebateProgram and adds the tiered
 * extras it leaves in mRebateData to each line's rebate. filling_ makes grid events ignore writes
 * that the code makes itself.
 */
#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "areas/buildercalc/fBuilderRebateCalcParts.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/FirstRow.h"
#include "data/GatewayErrors.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsDB.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/RecordsetRows.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/WindowLayout.h"

using basic::Currency;
using basic::Variant;
using namespace buildercalc;
using namespace buildercalc_detail;

namespace {

// Seventeen headers in the order of buildercalc::Column. Form_Load applies them and hides the
// columns that carry IDs and codes.
constexpr const char* kFormat =
    "Region|RegionID|ProgramID|TierID|SalesID|TerminationDate|BaseID|Tiered|Check|Base|Activity|At|Factor|"
    "Subtotal (n/a)|Rebate|Dup.|Notes";
// Where the bottom grids stand (twips).
constexpr int kMillLeft = 120, kAdjLeft = 5280, kGridTop = 6000, kMillWidth = 4995, kAdjWidth = 5460, kGridHeight = 1695;

// An empty picker gives "", otherwise mm/dd/yyyy, the text form that the base-amount read takes.
std::string dateText(const Variant& value) {
    return value.isNull() || value.isEmpty() ? std::string() : basic::Format(value, "mm/dd/yyyy");
}

}  // namespace

// Builds every control at fixed twip positions and wires its events. Grid shapes, values and
// rights are set later in Form_Load. Handlers that can fail report under their own tag, so an
// error does not escape a Qt slot.
fBuilderRebateCalc::fBuilderRebateCalc() {
    using namespace ui_detail;
    setObjectName("fBuilderRebateCalc");
    setCaption("Builder Rebate Calculator");

    cboBuilderName = new controls::YORComboBox(this);
    cboBuilderName->setObjectName("cboBuilderName");
    PlaceTwips(cboBuilderName, 120, 120, 3975, 315);
    const char* dateCaptions[] = {"Beginning Date:", "Ending Date:"};
    // Index 0 is the beginning date and 1 the ending date. Both Validate and LostFocus re-run
    // PopulateValues.
    for (int i = 0; i < 2; ++i) {
        auto* picker = new controls::DTPicker(this);
        picker->setObjectName(QString("dtPeriodDates(%1)").arg(i));
        PlaceTwips(picker, 5700 + i * 3000, 120, 1455, 315);
        dtPeriodDates.Add(i, picker);
        lblPeriodDate.Add(i, LabelLeftOf(this, dateCaptions[i], 5700 + i * 3000, 120, 1215, 315));
        connect(picker, &controls::DTPicker::Validate, this, [this](bool&) { dtPeriodDates_Validate(); });
        connect(picker, &controls::DTPicker::LostFocus, this, [this] { dtPeriodDates_Validate(); });
    }

    lblBuilderRebate.Add(0, LabelAt(this, "Notes:", 120, 555, 255));
    txtBuilderNote = new controls::MultiLineTextBox(this);
    txtBuilderNote->setObjectName("txtBuilderNote");
    PlaceTwips(txtBuilderNote, 120, 810, 10620, 555);
    // Cuts the note to noteMax_[0], the size of the payment-note column read in Form_Load.
    connect(txtBuilderNote, &controls::MultiLineTextBox::Change, this, [this] { ui::KeepWithin(*txtBuilderNote, noteMax_[0]); });

    grdRebate = new controls::Grid(this);
    grdRebate->setObjectName("grdRebate");
    PlaceTwips(grdRebate, 120, 1485, 10620, 3375);

    // The totals under the activity grid.
    auto lockedBox = [this](const char* name, int left, int top, int width) {
        auto* box = new controls::TextBox(this);
        box->setObjectName(name);
        box->setLocked(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(box, left, top, width, 315);
        return box;
    };
    // Index 1 shows the current region's calculated rebate and index 0 every region's, as
    // ComputeTotals fills them.
    txtCalcRebate.Add(1, lockedBox("txtCalcRebate(1)", 2160, 4980, 1575));
    txtCalcRebate.Add(0, lockedBox("txtCalcRebate(0)", 9165, 4980, 1575));
    lblBuilderRebate.Add(17, LabelLeftOf(this, "Calculated Rebate:", 2160, 4980, 1455, 315));
    txtTotalAllocation = lockedBox("txtTotalAllocation", 2160, 5370, 1575);
    lblBuilderRebate.Add(2, LabelLeftOf(this, "Calculated Allocation:", 2160, 5370, 1455, 315));
    // Index 1 is the current region's allocation minus its mill shares. Index 0 is the total
    // rebate minus all mill shares.
    txtDifference.Add(1, lockedBox("txtDifference(1)", 5160, 5370, 1575));
    QFont bold = font();
    bold.setBold(true);
    // A bold label left of its box, as wide as its bold text needs.
    auto boldLeftOf = [this, &bold](const char* text, int right, int top, int width) {
        auto* label = LabelLeftOf(this, text, right, top, width, 315);
        label->setFont(bold);
        const int pixels = std::max(Px(width), label->sizeHint().width());
        label->setGeometry(Px(right - 45) - pixels, Px(top), pixels, Px(315));
        return label;
    };
    lblBuilderRebate.Add(3, boldLeftOf("Difference:", 5160, 5370, 975));

    lblBuilderRebate.Add(4, LabelAt(this, "Mill Allocations:", kMillLeft, 5760, 255));
    lblBuilderRebate.Add(18, LabelAt(this, "Adjustments:", kAdjLeft, 5760, 255));
    // One pair of bottom grids exists from the start, untagged. AddRegionGrids gives it to the
    // first region and makes new pairs after that.
    grdMillAlloc.push_back(makeMillGrid());
    grdAdjustments.push_back(makeAdjustmentGrid());

    txtTotalRebate = lockedBox("txtTotalRebate", 7605, 7815, 1575);
    txtTotalRebate->setFont(bold);
    txtDifference.Add(0, lockedBox("txtDifference(0)", 9165, 7815, 1575));
    lblBuilderRebate.Add(19, boldLeftOf("Total Rebate:", 7605, 7815, 1215));

    // The calculation date: hidden, the moment the window was loaded.
    lblBuilderRebate.Add(1, LabelAt(this, "Calculatiion Date:", 120, 8310, 255));
    lblBuilderRebate[1]->hide();
    dtRebate = new controls::DTPicker(this);
    dtRebate->setObjectName("dtRebate");
    PlaceTwips(dtRebate, 1560, 8310, 1455, 315);
    dtRebate->hide();
    // Recomputes from the rows already in the grid, since PopulateActivity keeps the rows of
    // regions it has already read.
    connect(dtRebate, &controls::DTPicker::CloseUp, this, [this] {
        try {
            RefreshPage();
            for (auto* box : {txtCalcRebate[0], txtCalcRebate[1], txtTotalRebate}) box->setText("0");
            PopulateValues();
        } catch (...) {
            // The hidden date changes nothing the user sees.
        }
    });

    // Edit Base stays hidden and disabled, so nothing in this window reaches it.
    cmdBaseAmtEdit = ButtonAt(this, "Edit Base", "cmdBaseAmtEdit", 120, 8280, 1215);
    cmdBaseAmtEdit->hide();
    cmdBaseAmtEdit->setEnabled(false);
    cmdCalcRebate = ButtonAt(this, "Calculate", "cmdCalcRebate", 6585, 8280, 1215);
    cmdCancel = ButtonAt(this, "Cancel", "cmdCancel", 7950, 8280, 1215);
    cmdDone = ButtonAt(this, "Next >>", "cmdDone", 9315, 8280, 1425);
    setCancelButton(cmdCancel);
    setFixedClientSizeTwips(10860, 8790);

    connect(cmdCalcRebate, &QPushButton::clicked, this, [this] {
        try { cmdCalcRebate_Click(); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_cmdCalcRebate_Click]"); }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        try { cmdDone_Click(); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_cmdDone_Click]"); }
    });
    connect(cboBuilderName, &controls::YORComboBox::Validate, this, [this](bool&) {
        try { cboBuilderName_Validate(); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_cboBuilderName_Validate]"); }
    });
    // One builder at a time: ticking an entry unticks the one ticked before.
    connect(cboBuilderName, &controls::YORComboBox::Click, this, [this] {
        // Takes the first ticked entry other than the one held in chosenBuilder_. selectOnly
        // blocks signals, so clearing the other ticks does not raise Click again.
        for (int i = 0; i < cboBuilderName->ListCount(); ++i)
            if (cboBuilderName->Selected(i) && i != chosenBuilder_) {
                selectOnly(i);
                return;
            }
    });

    connect(grdRebate, &controls::Grid::BeforeEdit, this,
            [this](long row, long col, bool& cancel) { grdRebate_BeforeEdit(row, col, cancel); });
    // After an edit, the edited line's rebate is recomputed before the totals, because the totals
    // read the Rebate column.
    connect(grdRebate, &controls::Grid::AfterEdit, this, [this](long row, long) {
        try {
            ComputeDollarsPerActivity(row);
            ComputeCalculatedRebate();
        } catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_grdRebate_AfterEdit]"); }
    });
    connect(grdRebate, &controls::Grid::CellChanged, this, [this](long row, long col) {
        try { grdRebate_CellChanged(row, col); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_grdRebate_CellChanged]"); }
    });
    // Region totals depend on which row is current, so a move to another row shows that region's
    // grids and recomputes. Header rows and moves made while filling are ignored.
    connect(grdRebate, &controls::Grid::AfterRowColChange, this, [this](long, long, long newRow, long) {
        if (filling_ || newRow < grdRebate->FixedRows()) return;
        ShowRegionGrids(longOf(grdRebate->CellValue(newRow, colRegionID)));
        ComputeCalculatedRebate();
    });
}

fBuilderRebateCalc::~fBuilderRebateCalc() = default;

// Mill grid: column 0 is a fixed selector, followed by Mill, Type and Amt, with one empty data
// row. Amt entries are checked by grdMillAlloc_ValidateEdit, a mill pick or a 0 fills in the
// remainder, and a completed row adds an empty one.
controls::Grid* fBuilderRebateCalc::makeMillGrid() {
    auto* grid = new controls::Grid(this);
    grid->setObjectName("grdMillAlloc");
    ui_detail::PlaceTwips(grid, kMillLeft, kGridTop, kMillWidth, kGridHeight);
    grid->setCols(4);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setFormatString("|Mill|Type|Amt");
    const long widths[] = {255, 1395, 1305, 1470};
    for (long c = 0; c < 4; ++c) grid->setColWidth(c, widths[c]);
    // The currency format makes Amt show as money. The sums still read the cell values.
    grid->setColFormat(kMillAmt, "Currency");
    grid->setEditable(controls::geKeyboardMouse);
    connect(grid, &controls::Grid::ValidateEdit, this, [this, grid](long row, long col, bool& cancel) {
        try { grdMillAlloc_ValidateEdit(*grid, row, col, cancel); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_grdMillAlloc_ValidateEdit]"); }
    });
    connect(grid, &controls::Grid::CellChanged, this, [this, grid](long row, long col) { grdMillAlloc_CellChanged(*grid, row, col); });
    connect(grid, &controls::Grid::AfterEdit, this, [this, grid](long row, long) {
        try { bottomGrid_AfterEdit(*grid, row, kMillType); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc.grdMillAlloc_AfterEdit]"); }
    });
    // Moving around a mill grid recomputes the totals, unless the code itself is filling.
    connect(grid, &controls::Grid::AfterRowColChange, this, [this](long, long, long, long) {
        if (!filling_) ComputeCalculatedRebate();
    });
    grid->hide();
    return grid;
}

// Adjustment grid: a fixed selector, followed by Type, Value and Note, with one empty data row.
// Edits and row moves recompute the totals, and a completed row adds an empty one.
controls::Grid* fBuilderRebateCalc::makeAdjustmentGrid() {
    auto* grid = new controls::Grid(this);
    grid->setObjectName("grdAdjustments");
    ui_detail::PlaceTwips(grid, kAdjLeft, kGridTop, kAdjWidth, kGridHeight);
    grid->setCols(4);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setFormatString("|Type|Value|Note");
    const long widths[] = {225, 1305, 1305, 2220};
    for (long c = 0; c < 4; ++c) grid->setColWidth(c, widths[c]);
    grid->setColFormat(kAdjValue, "Currency");
    grid->setEditable(controls::geKeyboardMouse);
    ui::KeepColumnWithin(*grid, kAdjNote, noteMax_[1]);   // 0 until the window loads; Form_Load sets the first grid's
    connect(grid, &controls::Grid::AfterEdit, this, [this, grid](long row, long) {
        try { bottomGrid_AfterEdit(*grid, row, kAdjType); }
        catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_grdAdjustments_AfterEdit]"); }
    });
    // Any Value edit changes the region and grand totals, so every cell change recomputes unless
    // the code is filling.
    connect(grid, &controls::Grid::CellChanged, this, [this](long, long) {
        if (!filling_) ComputeCalculatedRebate();
    });
    connect(grid, &controls::Grid::AfterRowColChange, this, [this](long, long, long, long) {
        if (!filling_) ComputeCalculatedRebate();
    });
    grid->hide();
    return grid;
}

// ---- loading ----

void fBuilderRebateCalc::Form_Load() {
    try {
        // One permission decides both Calculate and Next.
        rights_ = CalcRightsFor(*gAppSetting().Permissions());
        // The payment's note and each adjustment's note take no more than their columns hold.
        noteMax_ = {clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRegionPayment", {"BuilderRegionPaymentNote"})[0],
                    clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRegionPaymentAdjust", {"AdjNote"})[0]};
        // The grids made before the sizes were known are capped again. Grids made later take
        // noteMax_[1] when they are created.
        for (controls::Grid* grid : grdAdjustments) ui::KeepColumnWithin(*grid, kAdjNote, noteMax_[1]);
        FrameWork::FormCenter(*this);
        for (auto* box : {txtCalcRebate[0], txtCalcRebate[1], txtTotalRebate}) box->setText("0");
        // The pickers start on the whole month before today.
        const Period period = DefaultPeriod(basic::Date::today());
        dtPeriodDates[0]->setValue(Variant(period.begin));
        dtPeriodDates[1]->setValue(Variant(period.end));
        // The hidden calculation date is the moment of loading.
        dtRebate->setValue(Variant(basic::Date::now()));

        // One fixed header row and no fixed columns, so AutoSize in RefreshPage covers all 17
        // columns.
        grdRebate->setCols(17);
        grdRebate->setRows(1);
        grdRebate->setFixedRows(1);
        grdRebate->setFixedCols(0);
        grdRebate->setFormatString(kFormat);
        // Hides the ID, code, check, terminations, subtotal and duplicate columns. Region, Base,
        // Activity, Factor, Rebate and Notes stay visible.
        for (long c : {colRegionID, colProgramID, colTierID, colBaseID, colTiered, colAt, colCheck, colSalesID, colTermDate,
                       colSubtotal, colDup})
            grdRebate->setColHidden(c, true);
        grdRebate->setColFormat(colRebate, "Currency");
        grdRebate->setEditable(controls::geKeyboardMouse);
        grdRebate->setSelectionMode(controls::gsmFree);
        // A run of rows of one region shows its name once.
        grdRebate->setMergeCells(controls::gmFree);
        grdRebate->setMergeCol(colRegion, true);
        grdRebate->AutoSize(0, 16);
        // Without calculation data, ComputeDollarsPerActivity adds no tiered extras.
        mRebateData.clear();

        // Buttons the user may not use are disabled. cmdCalcRebate_Click also checks again.
        cmdCalcRebate->setEnabled(rights_.calculate);
        cmdDone->setEnabled(rights_.save);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_Form_Load]"); }
}

// Adds the region once by ID and makes the stored object current. When its parent is already
// loaded and non-zero, that parent becomes the main builder; otherwise the region itself does. For
// example, the first builder, with parent 0, becomes the main builder, and a later region whose
// parent is that builder keeps it as main. Names are loaded only into an empty list. Pending
// adjustments are dropped and the window is refilled.
void fBuilderRebateCalc::setBuilderRegion(const std::shared_ptr<clsBuilderRegion>& builder) {
    try {
        // A null builder changes nothing.
        if (!builder) return;
        const int32_t id = builder->BuilderRegionID();
        bool known = false;
        for (const auto& r : mRegions) known = known || r->BuilderRegionID() == id;
        if (!known) {
            mRegions.push_back(builder);
            const Variant parent = builder->BuilderRegionParentID();
            mMainBuilderID = parent.isNull() || parent.isEmpty() ? 0 : basic::CLng(parent);
            bool parentKnown = false;
            for (const auto& r : mRegions) parentKnown = parentKnown || r->BuilderRegionID() == mMainBuilderID;
            // Each newly added region sets mMainBuilderID again.
            if (!parentKnown || mMainBuilderID == 0) mMainBuilderID = id;
        }
        for (const auto& r : mRegions)
            if (r->BuilderRegionID() == id) mBuilderRegion = r;
        if (cboBuilderName->ListCount() == 0) {
            LoadBuilderNames();
            // The current builder is the first list entry, so it starts ticked.
            selectOnly(0);
        }
        mPaymentAdjust.reset();
        PopulateValues();
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_BuilderRegion]"); }
}

void fBuilderRebateCalc::selectOnly(int index) {
    QSignalBlocker block(cboBuilderName);
    for (int i = 0; i < cboBuilderName->ListCount(); ++i) cboBuilderName->setSelected(i, i == index);
    chosenBuilder_ = index;
}

// The list is the current builder, followed by its active child regions ordered by name. Each
// entry's item data is its ID. An already filled list is left as it is.
void fBuilderRebateCalc::LoadBuilderNames() {
    try {
        if (cboBuilderName->ListCount() > 0) return;
        cboBuilderName->AddItem(mBuilderRegion->BuilderRegionName(), mBuilderRegion->BuilderRegionID());
        auto rs = gDB().DBExec()->ExecSimpleSQL(
            "SELECT BuilderRegionID, BuilderRegionName FROM Builders_V WHERE Active = 'Y' AND BuilderRegionParentID = " +
                std::to_string(mBuilderRegion->BuilderRegionID()) + " ORDER BY BuilderRegionName",
            true);
        ui_detail::ForEachRow(*rs, [&] {
            cboBuilderName->AddItem(ui_detail::TextOrEmpty((*rs)(Variant("BuilderRegionName"))),
                                    basic::CLng((*rs)(Variant("BuilderRegionID"))));
        });
        clsdb_detail::closeQuietly(rs);
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_LoadBuilderNames]"); }
}

// Each ticked entry with a non-zero ID is read again and made current. mBuilderRegion is cleared
// first, so that setBuilderRegion sets it from the list of known regions.
void fBuilderRebateCalc::cboBuilderName_Validate() {
    for (int n = 0; n < cboBuilderName->SelectedCount(); ++n) {
        const int32_t id = cboBuilderName->SelectedItemData(n);
        if (id == 0) continue;
        auto builder = gDB().GetBuilderRegion(id);
        mBuilderRegion.reset();
        setBuilderRegion(builder);
    }
    update();
}

void fBuilderRebateCalc::dtPeriodDates_Validate() {
    try { PopulateValues(); }
    catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_dtPeriodDates_Validate]"); }
}

// Rows first, then the totals that read them, then column widths for the new contents.
void fBuilderRebateCalc::PopulateValues() {
    PopulateActivity();
    ComputeCalculatedRebate();
    RefreshPage();
}

basic::Date fBuilderRebateCalc::periodEnd() const {
    const Variant end = dtPeriodDates[1]->Value();
    // An empty picker gives a default Date.
    return end.isNull() || end.isEmpty() ? basic::Date() : basic::CDate(end).datePart();
}

void fBuilderRebateCalc::PopulateActivity() {
    try {
        // Nothing is read until the builder list shows a name.
        if (cboBuilderName->Text().empty()) return;
        // filling_ stays set until the function returns, so CellChanged and AfterRowColChange
        // ignore the rows written here.
        ui::LoadingFlag filling(filling_);
        for (const auto& region : mRegions) {
            const int32_t id = region->BuilderRegionID();
            // A region that already has rows keeps them and is only shown. Rows are read only for
            // regions with none.
            if (RegionInGrid(id)) {
                ShowRegionGrids(id);
                continue;
            }
            // Adding a region drops the last calculation's extras, so no line's rebate includes
            // them until Calculate runs again.
            mRebateData.clear();
            const std::string name = basic::Trim(region->BuilderRegionName());
            AddRegionGrids(id);
            ShowRegionGrids(id);
            // Base amounts of type 0 for the region within the picked period, as date texts.
            auto rs = gDB().GetBuilderRebateBaseAmt_ByType(id, 0, dateText(dtPeriodDates[0]->Value()),
                                                            dateText(dtPeriodDates[1]->Value()));
            std::vector<BaseRecord> records;
            ui_detail::ForEachRow(*rs, [&] {
                BaseRecord r;
                r.baseTypeID = longOf((*rs)(Variant("BuilderRebateBaseTypeID")));
                r.tiered = static_cast<int16_t>(
                    longOf((*rs)(Variant("Tiered"))));
                r.value = CurrencyOrZero((*rs)(Variant("BuilderRebateBaseValue")));
                r.desc = ui_detail::TextOrEmpty((*rs)(Variant("BuilderRebateBaseDesc")));
                r.programID = (*rs)(Variant("RebateProgramID"));
                r.tierID = (*rs)(Variant("TierID"));
                r.termDate = (*rs)(Variant("RebateProgramTermDate"));
                records.push_back(r);
            });
            clsdb_detail::closeQuietly(rs);
            // Called only for plain first lines, to fetch the region's own base amount of that
            // type.
            const auto lines = LinesFromRecords(records, [id](int32_t type) {
                return gDB().GetBuilderRebateBaseAmtObj_ByType(id, type)->BuilderRebateBaseValue();
            });
            for (const BaseLine& line : lines) {
                // Each line is appended as a new row below the existing ones.
                const long row = grdRebate->Rows();
                grdRebate->setRows(row + 1);
                grdRebate->setTextMatrix(row, colRegion, name);
                grdRebate->setCellValue(row, colRegionID, Variant(id));
                grdRebate->setCellValue(row, colProgramID, line.programID.isNull() ? Variant() : line.programID);
                grdRebate->setCellValue(row, colTierID, line.tierID.isNull() ? Variant() : line.tierID);
                // Only a termination that is a date is written. Otherwise the cell stays
                // unwritten, and LineTerminated counts an empty cell as never ending.
                if (!line.termDate.isNull() && basic::IsDate(line.termDate))
                    grdRebate->setCellValue(row, colTermDate, Variant(basic::CDate(line.termDate)));
                grdRebate->setTextMatrix(row, colBaseID, std::to_string(line.baseTypeID));
                grdRebate->setCellValue(row, colTiered, Variant(line.tierCode));
                // Check and Base both show the description. Base is the visible one.
                grdRebate->setTextMatrix(row, colCheck, line.desc);
                grdRebate->setTextMatrix(row, colBase, line.desc);
                grdRebate->setTextMatrix(row, colAt, AtText(line.desc));
                grdRebate->setCellValue(row, colFactor, Variant(line.factor));
            }
            grdRebate->AutoSize(0, 16);
        }
        // Once rows are read, the main builder becomes current again, whichever region was added
        // last.
        for (const auto& r : mRegions)
            if (r->BuilderRegionID() == mMainBuilderID) mBuilderRegion = r;
        ShadeTerminatedLines();
        // Puts the cursor on the first data row when it is still on the header, so the region
        // grids can follow it.
        if (grdRebate->Rows() > grdRebate->FixedRows() && grdRebate->Row() < grdRebate->FixedRows())
            grdRebate->setRow(grdRebate->FixedRows());
        if (grdRebate->Row() >= grdRebate->FixedRows())
            ShowRegionGrids(longOf(grdRebate->CellValue(grdRebate->Row(), colRegionID)));
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_PopulateActivity]"); }
}

// Greys the Activity cell of each line ended before the period's end. Other lines take the colour
// of their TermDate cell, or the grid's background when that cell has no colour of its own, which
// is a negative value.
void fBuilderRebateCalc::ShadeTerminatedLines() {
    const basic::Date end = periodEnd();
    for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row) {
        const bool ended = LineTerminated(grdRebate->CellValue(row, colTermDate), end);
        // A cell without a colour of its own shows the grid's.
        const int64_t own = grdRebate->CellBackColor(row, colTermDate);
        const auto colour = ended ? forms::OleColor(forms::vbApplicationWorkspace)
                                  : own < 0 ? grdRebate->BackColor() : forms::OleColor(own);
        grdRebate->setCellBackColor(row, colActivity, row, colActivity, colour);
    }
}

// Returns at once when the region already has grids. Otherwise it reuses the last pair while that
// pair is untagged, or appends a new pair. Both grids are tagged with the region's ID and hidden,
// and their mill and "B" amount-type lists are loaded.
void fBuilderRebateCalc::AddRegionGrids(int32_t regionID) {
    if (FindGridIndex(grdMillAlloc, regionID) >= 0) return;
    const QString tag = QString::number(regionID);
    if (!tagOf(*grdMillAlloc.back()).empty()) {
        grdMillAlloc.push_back(makeMillGrid());
        grdAdjustments.push_back(makeAdjustmentGrid());
    }
    controls::Grid* mill = grdMillAlloc.back();
    controls::Grid* adjust = grdAdjustments.back();
    mill->setProperty("tag", tag);
    adjust->setProperty("tag", tag);
    mill->hide();
    adjust->hide();
    LedgraGrid::LoadMills(*mill, kMill);
    LedgraForm::LoadAmountTypeCombo(mill, "B", kMillType);
    LedgraForm::LoadAmountTypeCombo(adjust, "B", kAdjType);
}

// ---- the window's parts ----

std::string fBuilderRebateCalc::GetRegionName(int32_t regionID) const {
    // Returns the name on the region's first row, or "" when the region has no row.
    for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row)
        if (longOf(grdRebate->CellValue(row, colRegionID)) == regionID)
            return grdRebate->TextMatrix(row, colRegion);
    return "";
}

bool fBuilderRebateCalc::RegionInGrid(int32_t regionID) const {
    for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row)
        if (longOf(grdRebate->CellValue(row, colRegionID)) == regionID)
            return true;
    return false;
}

// In each list, shows only the grid tagged with the region. A list with no grid for the region
// keeps its current visibility.
void fBuilderRebateCalc::ShowRegionGrids(int32_t regionID) {
    for (auto* grids : {&grdMillAlloc, &grdAdjustments}) {
        const int index = FindGridIndex(*grids, regionID);
        if (index < 0) continue;
        for (size_t i = 0; i < grids->size(); ++i) (*grids)[i]->setVisible(static_cast<int>(i) == index);
    }
}

int fBuilderRebateCalc::FindGridIndex(const std::vector<controls::Grid*>& grids, int32_t regionID) {
    const std::string tag = std::to_string(regionID);
    for (size_t i = 0; i < grids.size(); ++i)
        if (tagOf(*grids[i]) == tag) return static_cast<int>(i);
    return -1;
}

int fBuilderRebateCalc::FindVisibleGrid(const std::vector<controls::Grid*>& grids) {
    for (size_t i = 0; i < grids.size(); ++i)
        if (grids[i]->isVisibleTo(grids[i]->parentWidget())) return static_cast<int>(i);
    return -1;
}

bool fBuilderRebateCalc::IsPlainRow(long row) const {
    const Variant code = grdRebate->CellValue(row, colTiered);
    // A tier code that is not a number counts as 0, which is plain.
    return IsPlainTierCode(isNumber(code) ? basic::CLng(code) : 0);
}

void fBuilderRebateCalc::RefreshPage() {
    if (grdRebate->Cols() > grdRebate->FixedCols()) grdRebate->AutoSize(grdRebate->FixedCols(), grdRebate->Cols() - 1);
}

// Red text when the amount reads non-zero. The differenceRed property mirrors the same state on
// the box.
void fBuilderRebateCalc::SetDifferenceColor(controls::TextBox& box) {
    try {
        const bool zero = ReadMoney(box.Text()) == Currency();
        QPalette palette = box.palette();
        palette.setColor(QPalette::Text, zero ? Qt::black : Qt::red);
        box.setPalette(palette);
        box.setProperty("differenceRed", !zero);
    } catch (...) {
        // The colour only marks the amount; the amount itself is shown either way.
    }
}

// ---- the activity grid's edits ----

void fBuilderRebateCalc::grdRebate_BeforeEdit(long row, long col, bool& cancel) {
    // Header rows are not checked. A refused cell is cancelled, but its region's grids are still
    // shown.
    if (row < grdRebate->FixedRows()) return;
    // For example, Activity on a line that ended before the period's end is refused. Notes on an
    // open line is accepted.
    if (!ActivityCellEditable(col, grdRebate->CellValue(row, colTermDate), periodEnd())) cancel = true;
    ShowRegionGrids(longOf(grdRebate->CellValue(row, colRegionID)));
}

// Check affects only the totals. Activity changes the line's rebate and then the totals. A Factor
// change recomputes only the line's rebate.
void fBuilderRebateCalc::grdRebate_CellChanged(long row, long col) {
    if (filling_ || row < grdRebate->FixedRows()) return;
    if (col == colCheck) {
        ComputeCalculatedRebate();
    } else if (col == colActivity) {
        ComputeDollarsPerActivity(row);
        ComputeCalculatedRebate();
    } else if (col == colFactor) {
        ComputeDollarsPerActivity(row);
    }
}

// ---- the bottom grids' edits ----

void fBuilderRebateCalc::bottomGrid_AfterEdit(controls::Grid& grid, long row, long typeColumn) {
    // A row marked grsAdded counts as an untouched new row, so an edit adds no second empty row.
    // Cells are read from column 1, skipping the selector column.
    bool hasNew = false;
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r) hasNew = hasNew || grid.RowStatus(r) == controls::grsAdded;
    std::vector<std::string> cells;
    for (long c = 1; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
    if (AddsEmptyRow(hasNew, cells, typeColumn)) grid.setRows(grid.Rows() + 1);
    ComputeCalculatedRebate();
}

void fBuilderRebateCalc::grdMillAlloc_ValidateEdit(controls::Grid& grid, long row, long col, bool& cancel) {
    // Only the Amt column is checked.
    if (col != kMillAmt) return;
    // The grid beeps and keeps its editor open on a refusal.
    if (!MillAmountAccepted(grid.EditText(), grid.TextMatrix(row, col))) cancel = true;
}

// Fills the row's Amt with the region allocation left over after the other rows, when a mill is
// picked or 0 is typed and the Amt reads 0. For example, an allocation of 1000 and 400 on the
// other rows gives 600. mAllocRegion is the value from the last ComputeCalculatedRebate.
void fBuilderRebateCalc::grdMillAlloc_CellChanged(controls::Grid& grid, long row, long col) {
    if (filling_ || row < grid.FixedRows()) return;
    const std::string amt = grid.TextMatrix(row, kMillAmt);
    // It counts as a typed 0 only when the Amt cell itself was edited to a number equal to 0.
    const bool zeroTyped = col == kMillAmt && isNumber(Variant(amt)) && basic::CCur(Variant(amt)) == Currency();
    Currency others;
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (r != row) others += CurrencyOrZero(grid.CellValue(r, kMillAmt));
    if (const auto remainder = MillRemainder(col == kMill, zeroTyped, amt, mAllocRegion, others)) {
        // The write is made under filling_, so this same handler returns at once on the
        // CellChanged it raises.
        ui::LoadingFlag filling(filling_);
        grid.setCellValue(row, kMillAmt, Variant(*remainder));
    }
    ComputeCalculatedRebate();
}

// ---- computation ----

void fBuilderRebateCalc::cmdCalcRebate_Click() {
    // Rights are checked again, since the button's state is not the only way to reach this.
    if (!rights_.calculate) return;
    ui::BusyPointer busy(*this);
    calculate();
}

void fBuilderRebateCalc::calculate() {
    try {
        // One entry per grid row, indexed by row, with index 0 the header and unused. Element 0 is
        // the base type ID and element 1 the activity, 0 when it is not money.
        mRebateData.assign(static_cast<size_t>(grdRebate->Rows()), clsRebateProgram::RebateRow{});
        for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row) {
            const int32_t base = longOf(grdRebate->CellValue(row, colBaseID));
            // The first row without a base ID ends the list. The data is then cut to that row
            // count whenever row − 1 is positive.
            if (base == 0) {
                if (row - 1 > 0) mRebateData.resize(static_cast<size_t>(row));
                break;
            }
            auto& data = mRebateData[static_cast<size_t>(row)];
            data[0] = Variant(base);
            data[1] = Variant(CurrencyOrZero(grdRebate->CellValue(row, colActivity)));
        }
        clsRebateProgram program;
        program.setRegionTypeCode("B");
        // The program is run for the current region, which PopulateActivity sets to the main
        // builder.
        program.setRegionID(mBuilderRegion->BuilderRegionID());
        // The window's first calculation asks for a header of its own; later ones find it again
        // by its date. A new period end must not find another payment's header of that date and
        // rewrite its transactions: the header made for the old end, which no payment uses, goes
        // (before the calculation, whose history would count it) and the new end gets its own.
        const basic::Date end = periodEnd();
        if (calcHeaderID_ > 0 && calcHeaderEnd_ != end) dropCalculationHeader();
        // A new header is asked for only while no payment is saved and this window holds no header
        // yet.
        const bool newHeader = !mPaymentSaved && calcHeaderID_ == 0;
        program.CalculateBuilderProgramRebate(end, mRebateData, newHeader);
        mPaymentID = program.PaymentID();
        // Keeps the header and its period end, so a later calculation can tell whether the end has
        // changed.
        if (newHeader && mPaymentID > 0) {
            calcHeaderID_ = mPaymentID;
            calcHeaderEnd_ = end;
        }
        // Recomputes every line with the extras that the calculation left in mRebateData.
        ComputeDollarsPerActivity(-1);
        ComputeCalculatedRebate();
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_cmdCalcRebate_Click]"); }
}

// −1 means every data row. Otherwise only that row is done. Element 3 of the calculation data adds
// a tiered extra only where the row has data.
void fBuilderRebateCalc::ComputeDollarsPerActivity(long row) {
    const long first = row < 0 ? grdRebate->FixedRows() : row;
    const long last = row < 0 ? grdRebate->Rows() - 1 : row;
    for (long r = first; r <= last && r < grdRebate->Rows(); ++r) {
        Currency extra;
        if (static_cast<long>(mRebateData.size()) > r) extra = CurrencyOrZero(mRebateData[static_cast<size_t>(r)][3]);
        const Variant activity = grdRebate->CellValue(r, colActivity);
        const Variant factor = grdRebate->CellValue(r, colFactor);
        grdRebate->setCellValue(r, colRebate, Variant(LineRebate(activity, factor, extra)));
    }
}

// Adds every numeric cell of the column to total and returns the sum of the rows that belong to
// regionID. Activity rows are matched by their region ID column and skip plain lines. Bottom grids
// are matched by their tag. A regionID of −1 matches every row. For example, rebates of 10 and 20
// in region 7 and 5 in region 8, with regionID 7, give 30 and add 35 to total.
Currency fBuilderRebateCalc::SumGridColumn(controls::Grid& grid, long col, Currency& total, int32_t regionID,
                                           const std::string& tag) const {
    Currency result;
    const bool activity = &grid == grdRebate;
    for (long row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (activity && IsPlainRow(row)) continue;
        const Variant value = grid.CellValue(row, col);
        if (!isNumber(value)) continue;
        const Currency amount = basic::CCur(value);
        total += amount;
        const bool mine = activity ? regionID == -1 || longOf(grid.CellValue(row, colRegionID)) == regionID
                                   : regionID == -1 || tag == std::to_string(regionID);
        if (mine) result += amount;
    }
    return result;
}

void fBuilderRebateCalc::ComputeCalculatedRebate() {
    try {
        mCalcRebateTotal = mCalcRebateRegion = mAllocRegion = mTotalRebate = mAdjustRegion = mMillAllocRegion =
            mMillAllocTotal = Currency();
        Currency adjustGridTotal, millGridTotal;
        const long current = grdRebate->Row();
        // With no current data row, region is 0, no grids are found and the region's adjustment
        // and mill sums stay 0.
        const int32_t region = current >= grdRebate->FixedRows() && current < grdRebate->Rows()
                                   ? longOf(grdRebate->CellValue(current, colRegionID))
                                   : 0;
        const int index = FindGridIndex(grdAdjustments, region);
        // mCalcRebateTotal collects every region's rebate lines in the same pass.
        mCalcRebateRegion = SumGridColumn(*grdRebate, colRebate, mCalcRebateTotal, region, "");
        if (index >= 0) {
            // The totals these calls collect are local and discarded. The grand sums come from the
            // loops below, which cover every grid once.
            mAdjustRegion = SumGridColumn(*grdAdjustments[static_cast<size_t>(index)], kAdjValue, adjustGridTotal, region,
                                          tagOf(*grdAdjustments[static_cast<size_t>(index)]));
            mMillAllocRegion = SumGridColumn(*grdMillAlloc[static_cast<size_t>(index)], kMillAmt, millGridTotal, region,
                                             tagOf(*grdMillAlloc[static_cast<size_t>(index)]));
        }
        // A region's allocation is its calculated rebate plus its adjustments.
        mAllocRegion = mCalcRebateRegion + mAdjustRegion;
        // Every builder's adjustments and mill shares.
        mAdjustTotal = Currency();
        for (auto* grid : grdAdjustments) SumGridColumn(*grid, kAdjValue, mAdjustTotal, -1, tagOf(*grid));
        for (auto* grid : grdMillAlloc) SumGridColumn(*grid, kMillAmt, mMillAllocTotal, -1, tagOf(*grid));
        mTotalRebate = mCalcRebateTotal + mAdjustTotal;
        ComputeTotals();
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_ComputeCalculatedRebate]"); }
}

void fBuilderRebateCalc::ComputeTotals() {
    try {
        // Total Rebate is every region's rebate lines plus every adjustment.
        txtTotalRebate->setText(MoneyText(mTotalRebate));
        txtTotalAllocation->setText(MoneyText(mAllocRegion));
        txtCalcRebate[0]->setText(MoneyText(mCalcRebateTotal));
        txtCalcRebate[1]->setText(MoneyText(mCalcRebateRegion));
        // Index 0 compares the total rebate with all mill shares. Index 1 compares the current
        // region's allocation with its own mill shares. ValidationMessage refuses a save while
        // either reads non-zero.
        txtDifference[0]->setText(MoneyText(mTotalRebate - mMillAllocTotal));
        txtDifference[1]->setText(MoneyText(mAllocRegion - mMillAllocRegion));
        // Colours are set after the texts, since SetDifferenceColor reads the box's text back.
        SetDifferenceColor(*txtDifference[1]);
        SetDifferenceColor(*txtDifference[0]);
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_ComputeTotals]"); }
}
