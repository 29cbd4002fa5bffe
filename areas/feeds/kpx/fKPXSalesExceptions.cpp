/*
 * Shows the exceptions of one KPX sales import in a 10-column grid whose column 0 is fixed, with a
 * Done button that only hides the window. setKPXSalesImport loads the window, keeps the importer
 * and refills the grid. Each Critical, ShipTo Match or Product Match exception becomes one row,
 * and its row data holds the line's KPXSalesID, or 0 for Critical. Only the KPXShipTo column takes
 * input, and only for users who may change data. Its cell button picks a ship-to, shows it in the
 * grid and writes it to the importer's line at once.
 */
#include "areas/feeds/kpx/fKPXSalesExceptions.h"

#include <QPushButton>

#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"
#include "data/clsProduct.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace {

// The amount as plain decimal text: 12.50 shows as 12.5.
std::string plainAmount(basic::Currency amount) { return basic::Variant(amount).toString(); }

}  // namespace

fKPXSalesExceptions::fKPXSalesExceptions() {
    setObjectName("fKPXSalesExceptions");
    setCaption("KPX Sales Exceptions");
    ui_detail::DialogFrame(*this);
    setControlBox(true);
    grdExceptions = new controls::Grid(this);
    grdExceptions->setObjectName("grdExceptions");
    PlaceTwips(grdExceptions, 60, 180, 9675, 3015);
    cmdDone = ui_detail::ButtonAt(this, "Done", "cmdDone", 8880, 3360, 915);
    // Wider than given for its caption: it keeps its right edge inside the window.
    cmdDone->move(ui_detail::Px(8880 + 915) - cmdDone->width(), cmdDone->y());
    grdExceptions->setCols(10);
    grdExceptions->setRows(1);
    grdExceptions->setFixedRows(1);
    grdExceptions->setFixedCols(1);
    // The pairs follow the Column enum, with the first pair being the fixed column 0 with no
    // heading, so index col holds that column's heading and width.
    static const std::pair<const char*, long> columns[] = {
        {"", 360}, {"Row", 555}, {"Category", 795}, {"Status", 1050}, {"Amt", 780}, {"ShipTo Name", 1425},
        {"Maj/Min ID", 975}, {"KPX Prod. Desc", 1485}, {"Product", 1140}, {"KPXShipTo", 1050},
    };
    for (long col = 0; col < 10; ++col) {
        grdExceptions->setTextMatrix(0, col, columns[col].first);
        grdExceptions->setColWidth(col, columns[col].second);
        grdExceptions->setFixedAlignment(col, controls::gaCenterCenter);
    }
    setFixedClientSizeTwips(9870, 3765);
    connect(cmdDone, &QPushButton::clicked, this, [this] { Hide(); });
    // Every edit outside the KPXShipTo column is cancelled, and so is every edit there when the
    // user may not change data; mayChange_ stays false until Form_Load reads the permission.
    connect(grdExceptions, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        if (col != colKPXShipTo || !mayChange_) cancel = true;
    });
    connect(grdExceptions, &controls::Grid::CellButtonClick, this,
            [this](long row, long col) { grdExceptions_CellButtonClick(row, col); });
}

void fKPXSalesExceptions::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        mayChange_ = gAppSetting().Permissions()->MayChangeData();
        // The "..." list gives the ship-to column's cells a button, and its clicks arrive through
        // the CellButtonClick connection.
        grdExceptions->setColComboList(colKPXShipTo, "...");
        grdExceptions->setEditable(mayChange_ ? controls::geKeyboardMouse : controls::geNone);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesExceptions_Form_Load]"); }
}

void fKPXSalesExceptions::setKPXSalesImport(std::shared_ptr<clsKPXSalesImport> importer) {
    // The window is loaded first so Form_Load has set the permission, the combo list and the
    // editing mode before any row is added.
    if (!isLoaded()) Load();
    importer_ = std::move(importer);
    PopulateGrid();
}

void fKPXSalesExceptions::PopulateGrid() {
    try {
        // The grid is emptied first so a second call does not duplicate rows; without an importer
        // it stays empty.
        GridGeneric::EmptyGridData(*grdExceptions);
        if (!importer_) return;
        for (const auto& exception : importer_->Exceptions()) {
            switch (exception->ExceptionType()) {
            case feeds::kCritical:
                try {
                    // A Critical row has no sales line: its message goes in Status, the remaining
                    // columns are blank, and its row data is 0, so the cell button refuses it.
                    AddRow({std::to_string(exception->RowID()), "Critical", exception->Message(), "", "", "", "", "", ""}, 0);
                } catch (...) { basic::Reraise("[fKPXSalesExceptions_AddException_Critical]"); }
                break;
            case feeds::kShiptoMatch:
            case feeds::kProductMatch: {
                const bool shipTo = exception->ExceptionType() == feeds::kShiptoMatch;
                try {
                    // The cast relies on the exception type just tested; each match kind carries
                    // its own sales line.
                    std::shared_ptr<clsKPXSales> line =
                        shipTo ? std::static_pointer_cast<clsKPXExceptionMatchShipto>(exception)->kpxSales()
                               : std::static_pointer_cast<clsKPXExceptionMatchProduct>(exception)->kpxSales();
                    std::string product;
                    // The Product column is filled only for ShipTo Match, by following the KPX
                    // product's ProductTypeID to a product description. It stays empty when the
                    // product is missing, its type is null or no product is found.
                    if (shipTo) {
                        auto mapped = gDB().GetKPXProduct(line->MajorMinorID());
                        if (mapped && !mapped->ProductTypeID().isNull())
                            if (auto type = gDB().GetProduct(basic::CLng(mapped->ProductTypeID())))
                                product = feeds::VariantText(type->ProductDesc());
                    }
                    AddRow({std::to_string(exception->RowID()), shipTo ? "ShipTo Match" : "Product Match",
                            exception->Message(), plainAmount(line->SalesAmt()), line->ShiptoName(),
                            std::to_string(line->MajorMinorID()), line->KPXProductDesc(), product,
                            std::to_string(line->KPXShipToID())},
                           line->KPXSalesID());
                } catch (...) {
                    basic::Reraise(shipTo ? "[fKPXSalesExceptions_AddException_MatchShipTo]"
                                          : "[fKPXSalesExceptions_AddException_MatchProduct]");
                }
                break;
            }
            // Other exception types get no row.
            default:
                break;
            }
        }
        // The given widths are too narrow for the headings in this font.
        grdExceptions->AutoSize(1, colKPXShipTo);
    } catch (...) { basic::Reraise("[fKPXSalesExceptions_PopulateGrid]"); }
}

void fKPXSalesExceptions::AddRow(const std::vector<std::string>& texts, int32_t kpxSalesID) {
    try {
        std::string row;
        // AddItem takes tab-separated text, and the leading tab leaves the fixed column 0 blank,
        // so {"5","Critical",...} becomes "\t5\tCritical..." and fills columns 1, 2 and on.
        for (const std::string& t : texts) row += "\t" + t;
        grdExceptions->AddItem(row);
        // The added row is always the last one, and its row data lets the cell button find the
        // sales line later.
        grdExceptions->setRowData(grdExceptions->Rows() - 1, basic::Variant(kpxSalesID));
    } catch (...) { basic::Reraise("[fKPXSalesExceptions.AddRow]"); }
}

void fKPXSalesExceptions::grdExceptions_CellButtonClick(long row, long) {
    try {
        // Permission is checked again in case a click arrives while editing is off.
        if (!mayChange_) return;
        const int32_t id = basic::CLng(grdExceptions->RowData(row));
        // Zero is the row data of Critical rows, which have no line to change.
        if (id <= 0) {
            forms::MsgBox("You cannot select a ShipTo for this type of exception.", forms::vbInformation, "Select ShipTo", this);
            return;
        }
        auto& chooser = forms::Default<fKPXShipToChoose>();
        chooser.LoadData(0);
        chooser.ShowModal();
        // A cancelled chooser leaves both the grid and the line unchanged.
        if (chooser.FormCancel()) return;
        const int32_t shipTo = chooser.KPXShipToID();
        grdExceptions->setTextMatrix(row, colKPXShipTo, std::to_string(shipTo));
        auto line = importer_->KPXSalesCollection().Item("K" + std::to_string(id));
        line->setKPXShipToID(shipTo);
        // The change is written to the database here, not when Done is pressed.
        line->UpdateRow();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesExceptions_grdExceptions_CellButtonClick]"); }
}
