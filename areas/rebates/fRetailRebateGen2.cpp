/*
 * Second step of the retail rebate wizard: the base rebate percentage of a retailer region, its
 * list of other rebates, and a grid of the region's stores with their sales, one rate column per
 * rebate, and the payment each store gets. setRetailerRegion loads the percentage and the other
 * rebates, then SortStoreRebates has PopulateStoreRebates rebuild the RetailerRebatePseudoPost
 * work rows for the dates chosen in step 1 and bind them to the store grid. Payments come from
 * paymentsOf, which joins the store grid's rates and attributes with the store flags of the
 * other-rebate rows found through typeMap_, so the other rebates must be loaded before the stores.
 * Rates the user types are held in kept_ by store and rebate and written again after each refill.
 * Next stores the percentage and opens step 4; Back drops the work rows and returns to step 1.
 */
#include "areas/rebates/fRetailRebateGen2.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen4.h"
#include "areas/rebates/fRetailRebateOtherAdd.h"
#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionRebateInfo.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

using basic::Variant;

namespace {

// Money format of the Existing Payments, Sales and Payment columns and of the two totals.
constexpr const char* kMoney = "$#,###.00";
// Name of the base rate column, used in kept_ keys and in the too-large message.
constexpr const char* kBaseRate = "Rebate Percent";

// paymentsOf reads every sales amount and rate through this, so the payment sums are worked in
// currency.
basic::Currency currencyOf(const Variant& value) {
    return basic::CCur(FrameWork::ConvertType(value, basic::vbCurrency));
}

// A store flag counts as set when it is numeric and not zero (1 and -1 alike) or, when not
// numeric, converts to true; null and empty are unset.
bool flagSet(const Variant& value) {
    if (value.isNull() || value.isEmpty()) return false;
    return basic::IsNumeric(value) ? basic::CDbl(value) != 0 : basic::CBool(value);
}

}  // namespace

// Builds the controls and the layout, then wires each event to its handler; rights are applied in
// Form_Load and the data arrives in setRetailerRegion.
fRetailRebateGen2::fRetailRebateGen2() {
    setObjectName("fRetailRebateGen2");
    setCaption("Rebate Generator - Step 2");
    setMinMaxButtons(true);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    txtName->setLocked(true);
    txtNote = new controls::TextBox(this);
    txtNote->setObjectName("txtNote");
    auto* explain = new QLabel("Enter the Rebate Percentage to use in calculating the base rebate.  This rate will apply "
                               "to all Retailers underneath the current Retailer.", this);
    explain->setWordWrap(true);
    Label1_0 = new QLabel("Base Rebate Percentage:", this);
    txtPercent = new controls::TextBox(this);
    txtPercent->setObjectName("txtPercent");
    txtPercent->setAlignment(Qt::AlignRight);
    cmdPrev = new QPushButton("<< Back", this);
    cmdPrev->setObjectName("cmdPrev");
    OKButton = new QPushButton("Next >>", this);
    OKButton->setObjectName("OKButton");
    grdOtherRebates = new controls::Grid(this);
    grdOtherRebates->setObjectName("grdOtherRebates");
    grdOtherRebates->setEditable(controls::geKeyboardMouse);
    cmdAddNew = new QPushButton("Insert", this);
    cmdAddNew->setObjectName("cmdAddNew");
    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    Label1_1 = new QLabel("Total Sales:", this);
    Text1_0 = new controls::TextBox(this);
    Text1_0->setObjectName("Text1_0");
    Label1_2 = new QLabel("Total Payment:", this);
    Text1_1 = new controls::TextBox(this);
    Text1_1->setObjectName("Text1_1");
    // The two totals are written only by CalculatePayments, never typed.
    for (auto* box : {Text1_0, Text1_1}) {
        box->setAlignment(Qt::AlignRight);
        box->setLocked(true);
    }
    cmdRefresh = new QPushButton("Refresh", this);
    cmdRefresh->setObjectName("cmdRefresh");
    // None of the buttons acts as a default one, so Enter in a box presses none of them.
    for (auto* b : {cmdPrev, OKButton, cmdAddNew, cmdDelete, cmdRefresh}) b->setAutoDefault(false);
    grdRebates = new controls::Grid(this);
    grdRebates->setObjectName("grdRebates");
    grdRebates->setEditable(controls::geKeyboardMouse);
    grdRebates->setExplorerBar(controls::gxMove);

    mnuEdit = new QMenu("Edit", this);
    mnuEditCopy = mnuEdit->addAction("Copy");
    mnuEditPaste = mnuEdit->addAction("Paste");
    mnuEditFill = mnuEdit->addAction("Fill");
    // Fill stays in the menu but hidden; no handler is connected to it.
    mnuEditFill->setVisible(false);
    mnuEditExportToExcel = mnuEdit->addAction("Export to Excel");
    QMenu* sort = mnuEdit->addMenu("Sort");
    mnuEditSortAsc = sort->addAction("Ascending");
    mnuEditSortDesc = sort->addAction("Descending");

    // Top left: the retailer, the note, the base percentage; top right: the other rebates.
    auto* left = new QGridLayout;
    left->addWidget(new QLabel("For Retailer:", this), 0, 0, Qt::AlignRight);
    left->addWidget(txtName, 0, 1, 1, 3);
    left->addWidget(new QLabel("Note:", this), 1, 0, Qt::AlignRight);
    left->addWidget(txtNote, 1, 1, 1, 3);
    left->addWidget(explain, 2, 0, 1, 4);
    left->addWidget(Label1_0, 3, 0, 1, 2);
    left->addWidget(txtPercent, 3, 2);
    auto* steps = new QHBoxLayout;
    steps->addStretch();
    steps->addWidget(cmdPrev);
    steps->addWidget(OKButton);
    left->addLayout(steps, 4, 0, 1, 4);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdAddNew);
    listButtons->addWidget(cmdDelete);
    listButtons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 5);
    top->addWidget(grdOtherRebates, 6);
    top->addLayout(listButtons);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(Label1_1);
    totals->addWidget(Text1_0);
    totals->addWidget(Label1_2);
    totals->addWidget(Text1_1);
    totals->addWidget(cmdRefresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(totals);
    layout->addWidget(grdRebates, 1);
    ui_detail::SizeTwips(txtPercent, 1200, 315);
    ui_detail::SizeTwips(Text1_0, 1800, 315);
    ui_detail::SizeTwips(Text1_1, 1800, 315);
    ui_detail::SizeTwips(grdOtherRebates, 6000, 1600);
    ui_detail::SizeTwips(grdRebates, 12000, 3000);
    setClientSizeTwips(14145, 6945);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
    connect(mnuEditExportToExcel, &QAction::triggered, this, [this] { mnuEditExportToExcel_Click(); });
    connect(mnuEditSortAsc, &QAction::triggered, this, [this] { mnuEditSortAsc_Click(); });
    connect(mnuEditSortDesc, &QAction::triggered, this, [this] { mnuEditSortDesc_Click(); });

    // Only digits, the decimal point, the percent sign and backspace (8) reach the box; any other
    // key is set to 0 and so dropped.
    connect(txtPercent, &controls::TextBox::KeyPress, this, [](int& key) {
        try {
            const bool allowed = (key >= '0' && key <= '9') || key == '.' || key == '%' || key == 8;
            if (!allowed) key = 0;
        } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.txtPercent_KeyPress]"); }
    });
    // Leaving the box rewrites the text through ConvertPercentage and DisplayPercentage, so 5, 5%
    // and 0.05 all end up shown the same way.
    connect(txtPercent, &controls::TextBox::LostFocus, this, [this] { rewritePercent(); });
    connect(txtPercent, &controls::TextBox::Validate, this, [this](bool&) { rewritePercent(); });

    // Only rate columns are edited, and only with the right to change; sales, stores and payments
    // stay read-only.
    connect(grdRebates, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        if (!rebates::IsRateColumn(col, lastRateCol_) || !mayChange()) cancel = true;
    });
    // A typed rate is kept before it is written: a write refused because another user refilled
    // the row still reaches the rows at the next load.
    connect(grdRebates, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool& cancel) {
        try {
            const std::string text = grdRebates->EditText();
            if (const std::string refused = refusedRate(row, col, text); !refused.empty()) {
                forms::MsgBox(refused, forms::vbExclamation, "Validation Error", this);
                cancel = true;
                return;
            }
            keep(row, col, text);
        } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.grdRebates_ValidateEdit]"); }
    });
    // A right click (button 2) opens the Edit menu over the store grid.
    connect(grdRebates, &controls::Grid::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2) grdRebates->PopupMenu(mnuEdit);
    });
    connect(grdRebates, &controls::Grid::BeforeMoveColumn, this,
            [this](long col, long& position) { grdRebates_BeforeMoveColumn(col, position); });
    connect(grdRebates, &controls::Grid::AfterMoveColumn, this, [this](long, long) { grdRebates_AfterMoveColumn(); });

    connect(grdOtherRebates, &controls::Grid::AfterDataRefresh, this, [this] { grdOtherRebates_AfterDataRefresh(); });
    // The list is edited in place for the percentage, the active flag and the store flags; the
    // type is chosen only when the rebate is added.
    connect(grdOtherRebates, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        // Columns 0 and 1 and those from 8 on stay locked; columns 2 to 7 are the ones
        // AfterDataRefresh formats as the percentage and the flags.
        if (col <= 1 || col >= 8 || !mayChange()) cancel = true;
    });
    connect(grdOtherRebates, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool&) {
        // A percentage typed as 5, 5% or 0.05 is stored as the fraction 0.05. The editor opens on
        // the stored fraction: left as it was, it is not read again (1.5, 150%, would become 1.5%).
        if (col == 2 && grdOtherRebates->EditText() != grdOtherRebates->TextMatrix(row, col))
            grdOtherRebates->setEditText(basic::CStr(Variant(Numbers::ConvertPercentage(grdOtherRebates->EditText()))));
    });
}

fRetailRebateGen2::~fRetailRebateGen2() = default;

// Rights are read from the current permissions on each call, so every guard below asks again.
bool fRetailRebateGen2::mayChange() const { return rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange; }

void fRetailRebateGen2::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // The note becomes the payment's note: it takes no more than that column holds.
        txtNote->setMaxLength(clsdb_detail::DefinedSizes(*gDB().DBExec(), "RetailerRegionPayment", {"RetailerRegionPaymentNote"})[0]);
        // The list's columns come with its binding, which gives them their list and format.
        grdRebates->setRowHeight(0, grdRebates->RowHeight(0) * 2);
        grdRebates->setWordWrap(true);
        LedgraForm::DisplayColors(*this);
        const bool may = mayChange();
        // Without the right to change, Next, Insert and Delete stay disabled; PopulateOtherRebates
        // keeps Next disabled the same way.
        for (auto* b : {OKButton, cmdAddNew, cmdDelete}) b->setEnabled(may);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2_Form_Load]"); }
}

// region must not be null: it is read at once for its name and ID.
void fRetailRebateGen2::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        txtName->setText(region_->RetailerRegionDesc());
        // The region's most recent rebate info gives the starting percentage, which basePercent_
        // keeps as a fraction.
        info_ = gDB().GetMostRecentRetailerRegionRebateInfo(region_->RetailerRegionID());
        basePercent_ = info_->RebatePercent();
        txtPercent->setText(Numbers::DisplayPercentage(info_->RebatePercent()));
        // The other rebates come first: the store refill runs paymentsOf, which finds each rate
        // column's rebate in typeMap_ and raises when it is missing.
        PopulateOtherRebates();
        SortStoreRebates(rebates::kNoSort);
    } catch (...) { basic::Reraise("[fRetailRebateGen2.RetailerRegion]"); }
}

void fRetailRebateGen2::rewritePercent() {
    txtPercent->setText(Numbers::DisplayPercentage(Numbers::ConvertPercentage(txtPercent->Text())));
}

void fRetailRebateGen2::LoadTypes() {
    try { LedgraGrid::LoadRetailRebateTypes(*grdOtherRebates, 1); }
    catch (...) { basic::Reraise("[fRetailRebateGen2_LoadTypes]"); }
}

// Runs after each rebind of the other-rebate list. The flag loop stops at the grid's last column,
// so a list with fewer columns does not fail.
void fRetailRebateGen2::grdOtherRebates_AfterDataRefresh() {
    try {
        const int32_t key = GridGeneric::GridFindCol(*grdOtherRebates, 0, "RetailerRegionOtherRebateID");
        if (key >= 0) grdOtherRebates->setColHidden(key, true);
        GridGeneric::GridResize(*grdOtherRebates, 1);
        LoadTypes();
        grdOtherRebates->setColFormat(2, "##.##%");
        for (long col = 3; col <= 7 && col < grdOtherRebates->Cols(); ++col)
            grdOtherRebates->setColDataType(col, basic::vbBoolean);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.grdOtherRebates_AfterDataRefresh]"); }
}

// typeMap_ maps each type's display text to its first row; a second row of the same type is
// reported and leaves Next disabled, since typeMap_ keeps only the first row and the flags of the
// second would be ignored.
void fRetailRebateGen2::PopulateOtherRebates() {
    try {
        otherRs_ = gDB().GetRetailerRegionOtherRebateInfo(region_->RetailerRegionID());
        grdOtherRebates->setDataSource(otherRs_);
        grdOtherRebates->AutoSize(grdOtherRebates->FixedCols(), grdOtherRebates->Cols() - 1);
        typeMap_.clear();
        bool duplicate = false;
        for (long row = grdOtherRebates->FixedRows(); row < grdOtherRebates->Rows(); ++row) {
            const std::string type = grdOtherRebates->DisplayText(row, 1);
            if (!typeMap_.emplace(type, row).second) {
                duplicate = true;
                forms::MsgBox(rebates::DuplicateTypeMessage(type), forms::vbCritical, "", this);
            }
        }
        OKButton->setEnabled(!duplicate && mayChange());
    } catch (...) { basic::Reraise("[fRetailRebateGen2.PopulateOtherRebates]"); }
}

void fRetailRebateGen2::PopulateStoreRebates(int32_t regionID) {
    const std::string id = std::to_string(regionID);
    auto exec = gDB().DBExec();
    // Work rows left for this top-level parent are removed first; the procedure then fills them
    // again for the dates of step 1.
    exec->ExecSQL("DELETE FROM RetailerRebatePseudoPost WHERE TopLevelParentID IN (SELECT TopLevelParentID "
                  "FROM Retailers_V  WHERE TopLevelParentID = " + id + ")");
    const auto& step1 = forms::Default<fRetailRebateGen1>();
    const std::string start = step1.StartDate(), end = step1.EndDate();
    // The procedure returns, in @retval, the text of further select columns, a column per other
    // rebate, which is spliced between the base rate and Payment.
    const std::string extra = exec->RunSPReturnString(
        "RetailerRebatePseudoPostEdit",
        {exec->BuildParamArrayElement("@retval", ado::adVarChar, 1000, Variant(std::string()), ado::adParamOutput),
         exec->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(regionID), ado::adParamInput),
         exec->BuildParamArrayElement("@StartDate", ado::adVarChar, static_cast<int16_t>(start.size()), Variant(start),
                                      ado::adParamInput),
         exec->BuildParamArrayElement("@EndDate", ado::adVarChar, static_cast<int16_t>(end.size()), Variant(end),
                                      ado::adParamInput)});
    // Column order matters: the code below finds Payment, Attribute and ID by counting from the
    // right (cols-3, cols-2, cols-1) and takes the rates as the columns before Payment, so a
    // change to this select must keep that order. orderBy_ comes from SortStoreRebates.
    storeRs_ = exec->RunSQLReturnRS_RW(
        "SELECT ParentRetailerRegionDesc AS 'Division', RetailerRegionExistingPaymentAmt AS 'Existing Payments', "
        "RetailerRegionDesc AS 'Store', RetailerStoreNo AS 'Store Number', RetailerStoreState AS 'State', "
        "RetailerRegionSalesAmt AS 'Sales', RebatePercent AS 'Rebate Percent'" + extra +
        ", RetailerRegionPaymentAmt AS 'Payment', Attributes AS 'Attribute', [ID] AS 'ID' "
        "FROM RetailerRebatePseudoPost WHERE TopLevelParentID = " + id + orderBy_);
    // The store of each work row: typed rates follow the store, whatever row a refill gives it.
    storeOfWorkRow_.clear();
    // A separate read-only query gives the store of each work-row ID, since the bound columns
    // carry no RetailerRegionID.
    auto stores = exec->RunSQLReturnRS("SELECT [ID], RetailerRegionID FROM RetailerRebatePseudoPost WHERE TopLevelParentID = " + id);
    for (; stores && !stores->EOF_(); stores->MoveNext())
        storeOfWorkRow_[basic::CLng((*stores)(Variant("ID")))] = basic::CLng(FrameWork::ConvertType((*stores)(Variant("RetailerRegionID")), basic::vbLong));
    {
        // While the flag holds loading_, edit events raised by the binding are neither refused nor
        // kept.
        ui::LoadingFlag loading(loading_);
        grdRebates->setDataSource(storeRs_);
    }
    const long cols = grdRebates->Cols();
    // Hides ID and Attribute, the last two, and columns 1 and 2; the code still reads them from
    // the grid.
    for (long col : {cols - 1, cols - 2, 1L, 2L}) grdRebates->setColHidden(col, true);
    // Payment sits at cols-3, so the rates end one column before it. Example: with 12 columns,
    // Payment is 9, Attribute 10, ID 11, and lastRateCol_ is 8.
    lastRateCol_ = cols - 4;
    // Kept rates are written before payments are computed, so the totals include them.
    writeKeptRates();
    // Rate columns (after 6) show as percentages; of the earlier ones only Existing Payments and
    // Sales take the money format.
    for (long col = grdRebates->FixedCols(); col <= lastRateCol_; ++col) {
        if (col > 6) grdRebates->setColFormat(col, ".00%");
        else if (grdRebates->TextMatrix(0, col) == "Existing Payments" || grdRebates->TextMatrix(0, col) == "Sales")
            grdRebates->setColFormat(col, kMoney);
    }
    CalculatePayments();
    // Sized once the amounts show in their formats, so none is cut.
    grdRebates->AutoSize(grdRebates->FixedCols(), cols - 1);
}

// The base rate column is keyed by the constant name; every other rate column by the rebate name
// RateColumnRebate reads from its caption.
std::string fRetailRebateGen2::rebateOfColumn(long col) const {
    return col == rebates::kFirstRateColumn ? std::string(kBaseRate) : rebates::RateColumnRebate(grdRebates->TextMatrix(0, col));
}

// The work-row ID is read from the last column; a row whose ID is not in the map gives store 0.
int32_t fRetailRebateGen2::storeOfRow(long row) const {
    const auto it = storeOfWorkRow_.find(basic::CLng(FrameWork::ConvertType(grdRebates->CellValue(row, grdRebates->Cols() - 1), basic::vbLong)));
    return it == storeOfWorkRow_.end() ? 0 : it->second;
}

// Keyed by store and rebate, not by row or column, a typed rate survives a sort, a moved column or
// a refill that puts the store on another row. The last text typed for a pair wins.
void fRetailRebateGen2::keep(long row, long col, const std::string& text) {
    if (loading_ || row < grdRebates->FixedRows() || !rebates::IsRateColumn(col, lastRateCol_)) return;
    kept_[{storeOfRow(row), rebateOfColumn(col)}] = text;
}

// With nothing kept, a refill leaves the rates as the work rows give them.
void fRetailRebateGen2::writeKeptRates() {
    if (kept_.empty()) return;
    std::map<std::string, long> columns;
    // Columns are found by rebate name, so a rate kept for a rebate with no column now is skipped
    // but stays kept.
    for (long col = rebates::kFirstRateColumn; col <= lastRateCol_; ++col) columns[rebateOfColumn(col)] = col;
    for (long row = grdRebates->FixedRows(); row < grdRebates->Rows(); ++row) {
        const int32_t store = storeOfRow(row);
        for (const auto& [rebate, col] : columns) {
            const auto it = kept_.find({store, rebate});
            if (it == kept_.end()) continue;
            try {
                grdRebates->setCellValue(row, col, Variant(it->second));
            } catch (const basic::Error&) {
                // Refilled by another user meanwhile: still kept, written at the next load.
            }
        }
    }
}

// Only the informational columns up to 6 are searched; 0 comes back when no caption matches.
long fRetailRebateGen2::FindFixedColumn(const std::string& caption) const {
    for (long col = grdRebates->FixedCols(); col <= 6 && col < grdRebates->Cols(); ++col)
        if (grdRebates->TextMatrix(0, col) == caption) return col;
    return 0;
}

// Row i of paymentsOf belongs to grid row FixedRows + i. paymentsOf runs before anything is
// written, so when it raises, the grid and the totals keep their old figures.
void fRetailRebateGen2::CalculatePayments() {
    const Payments payments = paymentsOf();
    const long paymentCol = grdRebates->Cols() - 3;
    for (size_t i = 0; i < payments.rows.size(); ++i)
        grdRebates->setCellValue(grdRebates->FixedRows() + static_cast<long>(i), paymentCol, Variant(payments.rows[i]));
    totalPayment_ = payments.total;
    totalSales_ = payments.sales;
    grdRebates->setColFormat(paymentCol, kMoney);
    Text1_1->setText(basic::Format(Variant(totalPayment_), kMoney));
    Text1_0->setText(basic::Format(Variant(totalSales_), kMoney));
}

// Totals sales and payments over all store rows. Each payment is the base rate's share of the
// row's sales plus the share of every other rebate whose store flags RebateAppliesTo matches the
// row's attributes. When typed is given it replaces the cell at column typedCol, on row typedRow
// only or on every row when typedRow is negative: refusedRate passes the edited row,
// refusedBasePercent passes -1.
fRetailRebateGen2::Payments fRetailRebateGen2::paymentsOf(long typedRow, long typedCol, const Variant* typed) const {
    Payments result;
    const long salesCol = FindFixedColumn("Sales");
    const long attributeCol = grdRebates->Cols() - 2;
    // The store flags of each rate column's other rebate, looked up once per load.
    const auto flagCol = [this](const char* name) { return GridGeneric::GridFindCol(*grdOtherRebates, 0, name); };
    const int32_t allCol = flagCol("All"), hubCol = flagCol("Hub"), tenloCol = flagCol("Tenlo"), supportingCol = flagCol("Supporting");
    std::vector<rebates::StoreFlags> flags;
    // Flags are indexed by col - 8: entry 0 belongs to column 8, the first other-rebate rate.
    for (long col = 8; col <= lastRateCol_; ++col) {
        const std::string name = rebates::RateColumnRebate(grdRebates->TextMatrix(0, col));
        const auto it = typeMap_.find(name);
        if (it == typeMap_.end())
            basic::Raise(basic::err::InvalidProcedureCall, "fRetailRebateGen2", "Invalid procedure call or argument");
        const long r = it->second;
        // A flag column missing from the list reads as unset.
        const auto cell = [&](int32_t c) { return c >= 0 && flagSet(grdOtherRebates->CellValue(r, c)); };
        flags.push_back({cell(allCol), cell(hubCol), cell(tenloCol), cell(supportingCol)});
    }
    const auto rate = [&](long row, long col) {
        const bool override = typed && col == typedCol && (typedRow < 0 || row == typedRow);
        return currencyOf(override ? *typed : grdRebates->CellValue(row, col));
    };
    for (long row = grdRebates->FixedRows(); row < grdRebates->Rows(); ++row) {
        const basic::Currency sales = currencyOf(grdRebates->CellValue(row, salesCol));
        result.sales += sales;
        basic::Currency payment = rebates::RateShare(rate(row, rebates::kFirstRateColumn), sales);
        const int32_t attributes = basic::CLng(FrameWork::ConvertType(grdRebates->CellValue(row, attributeCol), basic::vbLong));
        for (long col = 8; col <= lastRateCol_; ++col)
            if (rebates::RebateAppliesTo(flags[static_cast<size_t>(col - 8)], attributes))
                payment += rebates::RateShare(rate(row, col), sales);
        result.rows.push_back(payment);
        result.total += payment;
    }
    return result;
}

// Returns the message to show, or empty when the text may stand. A numeric rate is refused when
// TypedCurrency cannot take it or when trying it through paymentsOf overflows; any other error
// goes on to the caller.
std::string fRetailRebateGen2::refusedRate(long row, long col, const std::string& text) const {
    if (loading_ || row < grdRebates->FixedRows() || !rebates::IsRateColumn(col, lastRateCol_)) return "";
    // Text that is no number is the grid's to refuse; it reads as a rate of 0 here.
    if (!basic::IsNumeric(Variant(text))) return "";
    const std::string refused = "This " + rebateOfColumn(col) + " rate is too large.";
    const auto typed = Numbers::TypedCurrency(Variant(text));
    if (!typed) return refused;
    try {
        const Variant value(*typed);
        (void)paymentsOf(row, col, &value);
    } catch (const basic::Error& e) {
        if (e.number() != basic::err::Overflow) throw;
        return refused;
    }
    return "";
}

// sortColumn is a grid column, negated for descending order, or kNoSort. The order is built from
// the captions now at columns 1 to 6, so it follows columns the user has moved; before the first
// binding those captions are empty. Every sort is a full refill through PopulateStoreRebates.
void fRetailRebateGen2::SortStoreRebates(int sortColumn) {
    ui::BusyPointer busy(*this);
    std::vector<std::string> captions;
    for (long col = 1; col <= 6; ++col) captions.push_back(col < grdRebates->Cols() ? grdRebates->TextMatrix(0, col) : "");
    orderBy_ = rebates::OrderByClause(captions, sortColumn);
    PopulateStoreRebates(region_->RetailerRegionID());
}

// Tries the typed base percentage on every store at once before anything is stored, with the same
// refusal text that refusedRate uses.
std::string fRetailRebateGen2::refusedBasePercent() const {
    const std::string refused = std::string("This ") + kBaseRate + " rate is too large.";
    const double fraction = Numbers::ConvertPercentage(txtPercent->Text());
    const auto rate = Numbers::TypedCurrency(Variant(fraction));
    if (!rate) return refused;
    try {
        const Variant value(*rate);
        (void)paymentsOf(-1, rebates::kFirstRateColumn, &value);
    } catch (const basic::Error& e) {
        if (e.number() != basic::err::Overflow) throw;
        return refused;
    }
    return "";
}

// Without rights nothing is written; otherwise the percentage goes onto info_ and is written
// through AddRow.
void fRetailRebateGen2::storePercent() {
    if (!mayChange()) return;
    info_->setRebatePercent(Numbers::ConvertPercentage(txtPercent->Text()));
    info_->AddRow();
}

// A refused percentage stops here, before storePercent; otherwise the percentage is stored, then
// the other rebates and the stores are reloaded in that order.
void fRetailRebateGen2::cmdRefresh_Click() {
    try {
        if (const std::string refused = refusedBasePercent(); !refused.empty()) {
            forms::MsgBox(refused, forms::vbExclamation, "Validation Error", this);
            return;
        }
        ui::BusyPointer busy(*this);
        storePercent();
        PopulateOtherRebates();
        SortStoreRebates(rebates::kNoSort);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.cmdRefresh_Click]"); }
}

// Returns true only when the percentage passes and a refresh leaves the total payment as it was. A
// changed total shows a message and returns false, so the user sees the new payments first; a
// second Next with unchanged figures passes.
bool fRetailRebateGen2::ValidateForm() {
    try {
        if (const std::string refused = refusedBasePercent(); !refused.empty()) {
            forms::MsgBox(refused, forms::vbExclamation, "Validation Error", this);
            return false;
        }
        // The question comes before anything is stored: on No the region keeps its percentage.
        const double fraction = Numbers::ConvertPercentage(txtPercent->Text());
        // A percentage IsPercentSane rejects needs a Yes; No rewrites the box in display form and
        // stops.
        if (!Numbers::IsPercentSane(fraction) &&
            forms::MsgBox(rebates::PercentageQuestion(fraction), forms::vbYesNo, "Confirm Percentage", this) != forms::vbYes) {
            txtPercent->setText(Numbers::DisplayPercentage(fraction));
            return false;
        }
        const basic::Currency before = totalPayment_;
        // Stores the percentage and refills both grids; it reports its own errors and does not
        // throw.
        cmdRefresh_Click();
        basePercent_ = fraction;
        txtPercent->setText(Numbers::DisplayPercentage(fraction));
        if (totalPayment_ != before) {
            forms::MsgBox("The payment has changed, please review.", forms::vbOKOnly, "", this);
            return false;
        }
        return true;
    } catch (...) { basic::Reraise("[fRetailRebateGen2_ValidateForm]"); }
}

// Next does nothing without rights or while the button is disabled, as it is with duplicate types.
void fRetailRebateGen2::OKButton_Click() {
    try {
        if (!mayChange() || !OKButton->isEnabled()) return;
        if (!ValidateForm()) return;
        storePercent();
        auto& step4 = forms::Default<fRetailRebateGen4>();
        // Step 4 gets the same region; this window hides while step 4 is shown modally.
        step4.setRetailerRegion(region_);
        Hide();
        step4.ShowModal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2_OKButton_Click]"); }
}

// The work rows are dropped and the kept rates forgotten: step 1 may choose other dates or another
// region, so the next refill starts with nothing kept.
void fRetailRebateGen2::cmdPrev_Click() {
    try {
        gDB().DBExec()->ExecSQL("DELETE FROM RetailerRebatePseudoPost WHERE TopLevelParentID IN (SELECT TopLevelParentID "
                                "FROM Retailers_V  WHERE TopLevelParentID = " + std::to_string(region_->RetailerRegionID()) + ")");
        kept_.clear();
        Hide();
        forms::Default<fRetailRebateGen1>().Show();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2_cmdPrev_Click]"); }
}

// The add dialog runs modally and is unloaded after. The list is reloaded to show the new rebate,
// while the store grid keeps its columns until its next refill (Refresh or a sort).
void fRetailRebateGen2::cmdAddNew_Click() {
    try {
        if (!mayChange()) return;
        auto* dialog = new fRetailRebateOtherAdd();
        dialog->Load();
        dialog->setRetailerRegionID(region_->RetailerRegionID());
        dialog->ShowModal();
        dialog->Unload();
        PopulateOtherRebates();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2_cmdAddNew_Click]"); }
}

// Nothing happens on an empty list, without rights or without the user's confirmation; the row
// deleted is the current one, by its RetailerRegionOtherRebateID.
void fRetailRebateGen2::cmdDelete_Click() {
    try {
        if (!mayChange() || grdOtherRebates->Rows() <= grdOtherRebates->FixedRows()) return;
        if (!GridGeneric::GridConfirmDelete(*grdOtherRebates, "")) return;
        gDB().DeleteRetailerRegionOtherRebate(GridGeneric::GridGetCurrentID(*grdOtherRebates, "RetailerRegionOtherRebateID", -1));
        PopulateOtherRebates();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.cmdDelete_Click]"); }
}

void fRetailRebateGen2::mnuEditCopy_Click() {
    try { grdRebates->CopyBlock(); }
    catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.mnuEditCopy_Click]"); }
}

// Pastes one text, that of the first copied cell, into every rate cell of the current selection.
void fRetailRebateGen2::mnuEditPaste_Click() {
    try {
        if (!grdRebates->HasCopiedBlock() || !mayChange()) return;
        const std::string text = grdRebates->TextMatrix(grdRebates->CopiedRow1(), grdRebates->CopiedCol1());
        // Row/RowSel and Col/ColSel may run either way; min and max order them. Example: a
        // selection dragged from row 9 up to row 4 gives r1 4 and r2 9.
        const long r1 = std::min(grdRebates->Row(), grdRebates->RowSel()), r2 = std::max(grdRebates->Row(), grdRebates->RowSel());
        const long c1 = std::min(grdRebates->Col(), grdRebates->ColSel()), c2 = std::max(grdRebates->Col(), grdRebates->ColSel());
        // Only the rate columns take the text: sales, stores and payments are not the user's.
        bool refused = false;
        for (long row = std::max(r1, grdRebates->FixedRows()); row <= r2; ++row)
            for (long col = std::max(c1, long{rebates::kFirstRateColumn}); col <= std::min(c2, lastRateCol_); ++col) {
                if (grdRebates->ColHidden(col)) continue;
                keep(row, col, text);
                try {
                    grdRebates->setCellValue(row, col, Variant(text));
                } catch (const basic::Error& e) {
                    // Kept all the same: the next load writes it.
                    if (!refused) forms::MsgBox(e.description(), forms::vbExclamation, "Data Error", this);
                    // Only the first refusal of a paste shows a message; later ones pass without
                    // one.
                    refused = true;
                }
            }
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.mnuEditPaste_Click]"); }
}

void fRetailRebateGen2::mnuEditExportToExcel_Click() {
    try { ExcelGeneric::ExportGridToCSV(*grdRebates); }
    catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.mnuEditExportToExcel_Click]"); }
}

// The store grid's current column is the sort column.
void fRetailRebateGen2::mnuEditSortAsc_Click() {
    try { SortStoreRebates(static_cast<int>(grdRebates->Col())); }
    catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.mnuEditSortAsc_Click]"); }
}

// The negated column asks SortStoreRebates for descending order.
void fRetailRebateGen2::mnuEditSortDesc_Click() {
    try { SortStoreRebates(-static_cast<int>(grdRebates->Col())); }
    catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.mnuEditSortDesc_Click]"); }
}

// Example: moving column 3 to position 9 ends it at 6, and dragging column 8 anywhere leaves it at
// 8.
void fRetailRebateGen2::grdRebates_BeforeMoveColumn(long col, long& position) {
    // The informational columns stay left of the rates, the rates where they are.
    if (col > 6) position = col;
    else if (position > 6) position = 6;
}

// After a move the stores are refilled, so the order follows the new captions; the current cell is
// selected again when the refilled grid still has it.
void fRetailRebateGen2::grdRebates_AfterMoveColumn() {
    try {
        const long row = grdRebates->Row(), col = grdRebates->Col();
        grdRebates->Select(grdRebates->FixedRows(), 0, grdRebates->Rows() - grdRebates->FixedRows(),
                           grdRebates->Cols() - grdRebates->FixedCols());
        SortStoreRebates(rebates::kNoSort);
        if (row < grdRebates->Rows() && col < grdRebates->Cols()) grdRebates->Select(row, col);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGen2.grdRebates_AfterMoveColumn]"); }
}

// The grids are unbound before their recordsets are closed, so neither grid is left reading a
// closed recordset. Errors here are dropped so the unload goes on.
void fRetailRebateGen2::Form_Unload(bool&) {
    try {
        typeMap_.clear();
        grdRebates->setDataSource(nullptr);
        grdOtherRebates->setDataSource(nullptr);
        for (auto* rs : {&storeRs_, &otherRs_}) {
            if (*rs && (*rs)->State() == ado::adStateOpen) (*rs)->Close();
            rs->reset();
        }
        LedgraForm::RetailRebateUnloadForms();
    } catch (...) {}
}
