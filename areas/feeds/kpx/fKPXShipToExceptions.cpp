#include "areas/feeds/kpx/fKPXShipToExceptions.h"

#include <QPushButton>

#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsKPXShipTo.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"
#include "ui/fChooseRetailer.h"

using ui_detail::PlaceTwips;

fKPXShipToExceptions::fKPXShipToExceptions() {
    setObjectName("fKPXShipToExceptions");
    setCaption("Import Exceptions");
    grdExceptions = new controls::Grid(this);
    grdExceptions->setObjectName("grdExceptions");
    PlaceTwips(grdExceptions, 120, 120, 9855, 3075);
    cmdDone = ui_detail::ButtonAt(this, "Done", "cmdDone", 9060, 3360, 915);
    // Wider than given for its caption: it keeps its right edge inside the window.
    cmdDone->move(ui_detail::Px(9060 + 915) - cmdDone->width(), cmdDone->y());
    grdExceptions->setCols(11);
    grdExceptions->setRows(1);
    grdExceptions->setFixedRows(1);
    grdExceptions->setFixedCols(1);
    static const std::pair<const char*, long> columns[] = {
        {"", 255},       {"Row ", 615},     {"Category", 1125}, {"Status", 1620},        {"ShipToID", 750},
        {"Retailer Name", 1275}, {"Location", 915}, {"StoreNo", 825}, {"State", 765}, {"Matched Store", 1605},
        {"RetailerRegionID", 15},
    };
    for (long col = 0; col < 11; ++col) {
        grdExceptions->setTextMatrix(0, col, columns[col].first);
        grdExceptions->setColWidth(col, columns[col].second);
    }
    setFixedClientSizeTwips(10110, 3825);
    connect(cmdDone, &QPushButton::clicked, this, [this] { Hide(); });
    connect(grdExceptions, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        if (col != colMatched || !mayChange_) cancel = true;
    });
    connect(grdExceptions, &controls::Grid::CellButtonClick, this,
            [this](long row, long col) { grdExceptions_CellButtonClick(row, col); });
}

void fKPXShipToExceptions::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        mayChange_ = gAppSetting().Permissions()->MayChangeData();
        grdExceptions->setEditable(mayChange_ ? controls::geKeyboardMouse : controls::geNone);
        grdExceptions->setColComboList(colMatched, "...");
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXShipToExceptions_Form_Load]"); }
}

void fKPXShipToExceptions::setKPXShipToImport(std::shared_ptr<clsKPXShipToImport> importer) {
    if (!isLoaded()) Load();
    importer_ = std::move(importer);
    PopulateGrid();
}

void fKPXShipToExceptions::PopulateGrid() {
    try {
        GridGeneric::EmptyGridData(*grdExceptions);
        if (!importer_) return;
        for (const auto& exception : importer_->Exceptions()) {
            const int32_t kind = exception->ExceptionType();
            const std::string row = std::to_string(exception->RowID());
            if (kind == feeds::kCritical || kind == feeds::kValidation) {
                AddRow({row, kind == feeds::kCritical ? "Critical" : "Validation Error", exception->Message(), "", "", "", "",
                        "", "", ""},
                       0);
            } else if (kind == feeds::kRootMatch || kind == feeds::kStoreMatch) {
                const auto shipTo = kind == feeds::kRootMatch
                                        ? std::static_pointer_cast<clsKPXExceptionMatchRoot>(exception)->kpxShipTo()
                                        : std::static_pointer_cast<clsKPXExceptionMatchStore>(exception)->kpxShipTo();
                AddRow({row, kind == feeds::kRootMatch ? "Can't Match Root" : "Can't Match Store", exception->Message(),
                        std::to_string(shipTo->ShipToID()), shipTo->RetailerName(), feeds::VariantText(shipTo->StoreLocation()),
                        feeds::VariantText(shipTo->StoreNo()), feeds::VariantText(shipTo->State()), "", ""},
                       shipTo->KPXShipToID());
            }
        }
        // The given widths are too narrow for the headings in this font.
        grdExceptions->AutoSize(1, colMatched);
    } catch (...) { basic::Reraise("[fKPXShipToExceptions_PopulateGrid]"); }
}

void fKPXShipToExceptions::AddRow(const std::vector<std::string>& texts, int32_t kpxShipToID) {
    try {
        std::string row;
        for (const std::string& t : texts) row += "\t" + t;
        grdExceptions->AddItem(row);
        grdExceptions->setRowData(grdExceptions->Rows() - 1, basic::Variant(kpxShipToID));
    } catch (...) { basic::Reraise("[fKPXShipToExceptions.AddRow]"); }
}

void fKPXShipToExceptions::grdExceptions_CellButtonClick(long row, long) {
    try {
        if (!mayChange_) return;
        const int32_t id = basic::CLng(grdExceptions->RowData(row));
        if (id <= 0) {
            forms::MsgBox("You cannot select a Retailer for this type of Exception.", forms::vbInformation | forms::vbOKOnly,
                          "Select Retailer", this);
            return;
        }
        const std::string current = grdExceptions->TextMatrix(row, colRegionID);
        auto& chooser = forms::Default<fChooseRetailer>();
        chooser.LoadData(current.empty() ? 0 : basic::CLng(basic::Variant(current)), "");
        chooser.ShowModal();
        if (chooser.FormCancel()) return;
        const int32_t region = chooser.RetailerRegionID();
        grdExceptions->setTextMatrix(row, colRegionID, std::to_string(region));
        grdExceptions->setTextMatrix(row, colMatched, region > 0 ? chooser.RetailerRegionDesc() : "");
        auto shipTo = importer_->KPXShipToCollection().Item("K" + std::to_string(id));
        shipTo->setRetailerRegionID(region > 0 ? basic::Variant(region) : basic::Variant::Null());
        shipTo->UpdateRow();
    } catch (...) { FrameWork::ReportFatalError("[fKPXShipToExceptions_grdExceptions_CellButtonClick]"); }
}
