/*
 * Helpers that windows share while they set up and refresh: text boxes and grids reset to a given
 * state, the retail rebate wizard closed as a group, pick lists filled from the database, and
 * messages listed. Most loaders run a gateway call or a SQL string through query, then pass the
 * rows to one of three fillers chosen by the control's type at run time with qobject_cast. Each
 * public routine rethrows any failure tagged with its own name.
 */
#include "ui/LedgraForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPointer>

#include "common/FrameWork.h"
#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Form.h"
#include "ui/GridGeneric.h"
#include "ui/RecordsetRows.h"
#include "ui/ScopedState.h"
#include "ui/fMsgDisplay.h"

namespace LedgraForm {

namespace {

// Raises error 438, used when a loader is handed a control of a type it has no filler for.
[[noreturn]] void raiseWrongControl() {
    basic::Raise(438, "LedgraForm", "Object doesn't support this property or method");
}

// Runs the text as given through the gateway's executor and returns its recordset; every
// hand-written query below goes through here.
std::shared_ptr<ado::Recordset> query(const std::string& sql) { return gDB().DBExec()->ExecSimpleSQL(sql, false); }

// Replaces every "?" of `sql` by `value`.
std::string fill(std::string sql, const std::string& value) { return basic::Replace(sql, "?", value); }

// The background of an edit box that follows the theme: the base colour of edit boxes when
// enabled, the window colour when not. Read from the theme on every call.
void paintEnabledState(QWidget& box, bool enabled) {
    box.setEnabled(enabled);
    QPalette palette = box.palette();
    // The application palette is read each time, so a theme change is picked up on the next call.
    const QColor back = QApplication::palette().color(enabled ? QPalette::Base : QPalette::Window);
    // Writes the same Base colour into all three colour groups, so the box looks alike focused,
    // unfocused and disabled instead of taking the style's own disabled shade.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, back);
    box.setPalette(palette);
}

}  // namespace

// ---- window set-up ----

void DisplayColors(forms::Form& window) {
    try { window.DisplayColors(); } catch (...) { basic::Reraise("[LedgraForm_DisplayColors]"); }
}

void ResetTextBox(QLineEdit& box, bool enabled, const std::string& text) {
    try {
        // The text is set before the state, so a disabled box still shows the value given.
        box.setText(QString::fromStdString(text));
        paintEnabledState(box, enabled);
    } catch (...) { basic::Reraise("[LedgraForm_ResetTextBox]"); }
}

void ResetTextBox(QPlainTextEdit& box, bool enabled, const std::string& text) {
    try {
        box.setPlainText(QString::fromStdString(text));
        paintEnabledState(box, enabled);
    } catch (...) { basic::Reraise("[LedgraForm_ResetTextBox]"); }
}

void resetgrid(controls::Grid& grid, bool enabled) {
    try {
        // EmptyGridData cuts the grid back to its fixed rows before the enabled state is set.
        GridGeneric::EmptyGridData(grid);
        grid.setEnabled(enabled);
    } catch (...) { basic::Reraise("[LedgraForm_resetgrid]"); }
}

std::string RegionTypeName(const std::string& code) {
    if (code == "B") return "Builder";
    if (code == "D") return "Distributor";
    if (code == "R") return "Retailer";
    return "";
}

const std::vector<std::string>& RetailRebateWizardForms() {
    // There is no step 3.
    static const std::vector<std::string> names = {"fRetailRebateGen1", "fRetailRebateGen2", "fRetailRebateGen4",
                                                   "fRetailRebateGen5", "fRetailRebateGenFinal", "fRetailRebateGenConfirm",
                                                   "fRetailRebateGenConfirmManual"};
    // Built once on first call and returned by reference, so every caller shares one list.
    return names;
}

void RetailRebateUnloadForms() {
    // Static across calls: while it is set, any call, such as one from a window's unload handler,
    // returns at once.
    static bool unloading = false;
    try {
        if (unloading) return;
        // Cleared however the unloading ends: a failed run must not stop every later one.
        ui::LoadingFlag running(unloading);
        for (const std::string& name : RetailRebateWizardForms()) {
            // Looked up afresh each time: unloading one step may have unloaded others.
            for (forms::Form* form : forms::LoadedForms())
                if (form->isLoaded() && form->objectName().toStdString() == name) form->Unload();
        }
    } catch (...) { basic::Reraise("[LedgraForm_RetailRebateUnloadForms]"); }
}

// ---- fillers ----

void LoadCombo(controls::ComboBox& combo, ado::Recordset& rs, const std::string& keyField, const std::string& textField) {
    // Nothing is cleared here, so a caller wanting a fresh list empties the combo first.
    try {
        ui_detail::ForEachRow(rs, [&] {
            combo.AddItem(ui_detail::TextOrEmpty(rs(basic::Variant(textField))));
            // Each key is read as a long and stored on the index NewIndex gives for the entry just
            // added.
            combo.setItemData(combo.NewIndex(), rs(basic::Variant(keyField)).toLong());
        });
    } catch (...) { basic::Reraise("[LedgraForm_LoadCombo]"); }
}

void LoadEnhancedCombo(controls::ZEVComboBox& combo, ado::Recordset& rs, const std::string& keyField,
                       const std::string& textField, bool keepValue) {
    try {
        // Kept before Clear so it can be restored below; for example, with key 12 selected and
        // keepValue true, 12 is set again after the reload.
        const basic::Variant value = combo.Value();
        combo.Clear();
        ui_detail::ForEachRow(rs, [&] {
            combo.AddItem(rs(basic::Variant(keyField)), ui_detail::TextOrEmpty(rs(basic::Variant(textField))));
        });
        // A null value is not written back.
        if (keepValue && !value.isNull()) combo.setValue(value);
    } catch (...) { basic::Reraise("[LedgraForm_LoadEnhancedCombo]"); }
}

void LoadGridColumnCombo(controls::Grid& grid, ado::Recordset& rs, const std::string& keyField,
                         const std::string& textField, int32_t column) {
    try {
        std::string list;
        bool first = true;
        ui_detail::ForEachRow(rs, [&] {
            std::string text = rs(basic::Variant(textField)).toString();
            // An empty text is written as a single blank, so every entry keeps text after its
            // semicolon.
            if (text.empty()) text = " ";
            const std::string key = rs(basic::Variant(keyField)).toString();
            // Only entries after the first get the leading bar. Example: rows (1, Oak) and (2,
            // empty) build "#1;Oak|#2; ".
            list += (first ? "#" : "|#") + key + ";" + text;
            first = false;
        });
        // Column -1 maps to 0; any other number is passed through as given.
        grid.setColComboList(column == -1 ? 0 : column, list);
    } catch (...) { basic::Reraise("[LedgraForm_LoadGridColumnCombo]"); }
}

// ---- loaders ----

void LoadMillCombo(QWidget* control, int32_t column) {
    try {
        // The control is tried as a plain combo, then as a grid; anything else is left untouched,
        // with no query run.
        if (auto* combo = qobject_cast<controls::ComboBox*>(control)) {
            LoadCombo(*combo, *gDB().GetMills(), "MillID", "MillName");
        } else if (auto* grid = qobject_cast<controls::Grid*>(control)) {
            LoadGridColumnCombo(*grid, *gDB().GetMills(), "MillID", "MillName", column);
        }
    } catch (...) { basic::Reraise("[LedgraForm_LoadMillCombo]"); }
}

void LoadAmountTypeCombo(QWidget* control, const std::string& regionTypeCode, int32_t column) {
    try {
        std::shared_ptr<ado::Recordset> rs;
        // The grouping code, NULL taken as II, becomes the letter shown in parentheses after each
        // name: III gives P, IV gives F, anything else R.
        const char* grouping = "CASE ISNULL(b.GroupingTypeCode, 'II') WHEN 'III' THEN 'P' WHEN 'IV' THEN 'F' ELSE 'R' END";
        if (regionTypeCode == "B") {
            // The first SELECT yields one row of key 0 and empty text when the table has any rows,
            // and none when it is empty; ORDER BY 2 sorts by description, so that empty entry
            // comes first. The WHERE on rt.TypeCode keeps only types whose reduction type code is
            // R or P.
            rs = query(std::string("SELECT DISTINCT 0 AS AmtTypeID, '' AS AmtTypeDesc FROM BuilderRebateBaseType "
                                   "UNION ALL SELECT a.BuilderRebateBaseTypeID AS AmtTypeID, "
                                   "BuilderRebateBaseDesc + ' (' + ") + grouping + " + ')' AS AmtTypeDesc "
                       "FROM BuilderRebateBaseType AS a "
                       "LEFT JOIN AccrualGroupings AS b ON b.ID = a.AccrualGroupingID AND b.RegionTypeCode = 'B' "
                       "LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = a.ReductionTypeID "
                       "WHERE rt.TypeCode IN ('R','P') ORDER BY 2");
        } else if (regionTypeCode == "R") {
            // Same shape as the builder query, over retail rebate types and groupings with region
            // type R.
            rs = query(std::string("SELECT DISTINCT 0 AS AmtTypeID, '' AS AmtTypeDesc FROM RetailRebateType "
                                   "UNION ALL SELECT a.RetailRebateTypeID AS AmtTypeID, "
                                   "a.RetailRebateTypeDesc + ' (' + ") + grouping + " + ')' AS AmtTypeDesc "
                       "FROM RetailRebateType AS a "
                       "LEFT JOIN AccrualGroupings AS b ON b.ID = a.AccrualGroupingID AND b.RegionTypeCode = 'R' "
                       "LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = a.ReductionTypeID "
                       "WHERE rt.TypeCode IN ('R','P') ORDER BY 2");
        }
        auto* combo = qobject_cast<controls::ComboBox*>(control);
        auto* grid = qobject_cast<controls::Grid*>(control);
        // A combo or grid with a code other than B or R has no recordset, and this raises error 91
        // rather than dereferencing it; any other control ends without filling.
        if ((combo || grid) && !rs)
            basic::Raise(basic::err::ObjectVariableNotSet, "LedgraForm", "Object variable or With block variable not set");
        if (combo) LoadCombo(*combo, *rs, "AmtTypeID", "AmtTypeDesc");
        else if (grid) LoadGridColumnCombo(*grid, *rs, "AmtTypeID", "AmtTypeDesc", column);
    } catch (...) { basic::Reraise("[LedgraForm_LoadAmountTypeCombo]"); }
}

void LoadProductCombo(controls::ComboBox& combo) {
    try { LoadCombo(combo, *gDB().GetProducts(), "ProductTypeID", "ProductDesc"); }
    catch (...) { basic::Reraise("[LedgraForm_LoadProductCombo]"); }
}

void LoadBuilderRebateBaseTypeCombo(controls::ComboBox& combo) {
    try { LoadCombo(combo, *gDB().GetBuilderRebateBaseTypes(), "BuilderRebateBaseTypeID", "BuilderRebateBaseDesc"); }
    catch (...) { basic::Reraise("[LedgraForm_LoadBuilderRebateBaseTypeCombo]"); }
}

void LoadBuilderRebateBaseTypeEnhancedCombo(QWidget* control, int32_t column) {
    try {
        // The query runs before the control's type is checked, so a wrong control still costs one
        // query before error 438.
        auto rs = gDB().GetBuilderRebateBaseTypes();
        if (auto* combo = qobject_cast<controls::ZEVComboBox*>(control))
            LoadEnhancedCombo(*combo, *rs, "BuilderRebateBaseTypeID", "BuilderRebateBaseDesc", false);
        else if (auto* grid = qobject_cast<controls::Grid*>(control))
            LoadGridColumnCombo(*grid, *rs, "BuilderRebateBaseTypeID", "BuilderRebateBaseDesc", column);
        else
            raiseWrongControl();
    } catch (...) { basic::Reraise("[LedgraForm_LoadBuilderRebateBaseTypeEnhancedCombo]"); }
}

void LoadBuilderPayoutTypeEnhancedCombo(controls::ZEVComboBox& combo) {
    try { LoadEnhancedCombo(combo, *gDB().GetBuilderPayoutTypes(), "BuilderPayoutTypeCode", "BuilderPayoutTypeDesc", false); }
    catch (...) { basic::Reraise("[LedgraForm_LoadBuilderPayoutTypeEnhancedCombo]"); }
}

void LoadFTManagersEnhancedCombo(controls::ZEVComboBox& combo, bool allManagers) {
    try { LoadEnhancedCombo(combo, *gDB().GetFTManagers(allManagers), "ManagerID", "ManagerName", false); }
    catch (...) { basic::Reraise("[LedgraForm_LoadFTManagersEnhancedCombo]"); }
}

void LoadRegionMarketEnhancedCombo(controls::ZEVComboBox& combo, bool unused) {
    try { LoadEnhancedCombo(combo, *gDB().GetRegionMarkets(unused), "MarketID", "Name", false); }
    catch (...) { basic::Reraise("[LedgraForm_LoadRegionMarketEnhancedCombo]"); }
}

void LoadTieredProgramsEnhancedCombo(controls::ZEVComboBox& combo, const std::string& regionTypeCode, int32_t regionID,
                                     const basic::Variant& defaultValue) {
    try {
        auto rs = gDB().GetProgramNames(regionTypeCode, regionID, "", regionID == 0);
        // A missing default becomes an empty Variant, which converts to empty text below and
        // selects nothing.
        basic::Variant selected = defaultValue.isMissing() ? basic::Variant() : defaultValue;
        // A default that converts to true is replaced by the current row's first field when the
        // recordset has a row; for example, a first row whose field 0 is 17 ends with "17" set.
        if (!defaultValue.isMissing() && FrameWork::ConvertType(defaultValue, basic::vbBoolean).toBoolean() &&
            clsdb_detail::hasRow(*rs))
            selected = (*rs)(basic::Variant(int32_t{0}));
        // Cleared here as well as inside LoadEnhancedCombo; keepValue is false, so no earlier
        // value is brought back.
        combo.Clear();
        LoadEnhancedCombo(combo, *rs, "RebateProgramID", "RebateProgramName", false);
        // A default that is not a program's ID (yes with no program at all) selects nothing.
        const std::string text = FrameWork::ConvertType(selected, basic::vbString).toString();
        if (!text.empty()) combo.setValue(basic::Variant(text));
    } catch (...) { basic::Reraise("[LedgraForm_LoadTieredProgramsEnhancedCombo]"); }
}

void LoadRetailPayoutTypeEnhancedCombo(controls::ZEVComboBox& combo) {
    try {
        LoadEnhancedCombo(combo, *gDB().GetRetailerPayoutTypes(), "RetailerRegionPayoutType", "RetailerPayoutTypeDesc", false);
    } catch (...) { basic::Reraise("[LedgraForm_LoadRetailPayoutTypeEnhancedCombo]"); }
}

void LoadRetailRebateTypeCombo(QWidget* control) {
    try {
        auto rs = gDB().GetRetailRebateTypes();
        // Checked as code combo first, then grid, then plain combo; the first match wins.
        if (auto* code = qobject_cast<controls::ZEVComboBox*>(control))
            LoadEnhancedCombo(*code, *rs, "RetailRebateTypeID", "RetailRebateTypeDesc", false);
        else if (auto* grid = qobject_cast<controls::Grid*>(control))
            LoadGridColumnCombo(*grid, *rs, "RetailRebateTypeID", "RetailRebateTypeDesc", 0);
        else if (auto* combo = qobject_cast<controls::ComboBox*>(control))
            LoadCombo(*combo, *rs, "RetailRebateTypeID", "RetailRebateTypeDesc");
        else
            raiseWrongControl();
    } catch (...) { basic::Reraise("[LedgraForm_LoadRetailRebateTypeCombo]"); }
}

void LoadRetailerDivisionCombo(controls::ZEVComboBox& combo, const std::string& /*regionTypeCode*/,
                               int32_t topLevelRetailerID) {
    try {
        // Lists the rows under the given top-level retailer other than the top itself, that are
        // active or used as some row's DivisionID, with attribute bit 0x4 clear; the region type
        // code is not used.
        auto rs = query(fill("SELECT rr.RetailerRegionID AS RegionID, "
                             "rr.RetailerRegionDesc AS RegionName "
                             "FROM Retailers_V AS rr "
                             "WHERE rr.TopLevelParentID <> rr.RetailerRegionID "
                             "AND (rr.Active = 'Y' OR rr.RetailerRegionID IN (SELECT DISTINCT DivisionID FROM RetailerRegion)) "
                             "AND (ISNULL(rr.Attributes, 0) & 0x4) <> 0x4 AND rr.TopLevelParentID = ? "
                             "ORDER BY rr.RetailerRegionDesc",
                             std::to_string(topLevelRetailerID)));
        LoadEnhancedCombo(combo, *rs, "RegionID", "RegionName", false);
    } catch (...) { basic::Reraise("[LedgraForm_LoadRetailerDivisionCombo]"); }
}

void LoadRegionPicklistCombo(controls::ZEVComboBox& combo, const std::string& regionTypeCode, int32_t distributorID,
                             bool keepValue) {
    try {
        std::string sql;
        if (regionTypeCode == "B") {
            // Builders whose attribute bit 0x1000 is clear, named by dbo.udf_ProperNameFromID and
            // sorted by that name.
            sql = "SELECT br.BuilderRegionID AS RegionID, "
                  "dbo.udf_ProperNameFromID( br.BuilderRegionID, 'B') AS RegionName "
                  "FROM BuilderRegion AS br "
                  "WHERE (ISNULL(br.Attributes, 0) & 0x1000) <> 0x1000 "
                  "ORDER BY 2";
        } else if (regionTypeCode == "R" && distributorID != 0) {
            // DISTINCT merges retailers of one top-level parent: two divisions of the same parent
            // linked to the distributor give a single row keyed by the parent's ID.
            sql = fill("SELECT DISTINCT "
                       "rr.[TopLevelParentID] AS RegionID, "
                       "rr.[TopLevelRetailerRegionDesc] AS RegionName "
                       "FROM Retailers_V AS rr "
                       "INNER JOIN DistributorRetailerRegion AS drr ON rr.RetailerRegionID = drr.RetailerRegionID "
                       "WHERE rr.Active = 'Y' "
                       "AND drr.DistributorRegionID = ? "
                       "ORDER BY rr.TopLevelRetailerRegionDesc",
                       std::to_string(distributorID));
        } else if (regionTypeCode == "R") {
            sql = "SELECT rr.RetailerRegionID AS RegionID, "
                  "rr.RetailerRegionDesc AS RegionName "
                  "FROM Retailers_V AS rr "
                  "WHERE rr.TopLevelParentID = rr.RetailerRegionID AND rr.Active = 'Y' "
                  "ORDER BY rr.RetailerRegionDesc";
        } else {
            // Distributors with attribute bit 0x1000 clear, sorted by the stored region name
            // rather than the name shown.
            sql = "SELECT rr.DistributorRegionID AS RegionID, "
                  "dbo.udf_ProperNameFromID(rr.DistributorRegionID, 'D') AS RegionName "
                  "FROM DistributorRegion AS rr "
                  "WHERE (ISNULL(rr.Attributes, 0) & 0x1000) <> 0x1000"
                  "ORDER BY rr.DistributorRegionName";
        }
        // keepValue is passed through only here; every other loader reloads with no value kept.
        LoadEnhancedCombo(combo, *query(sql), "RegionID", "RegionName", keepValue);
    } catch (...) { basic::Reraise("[LedgraForm_LoadRegionPicklistCombo]"); }
}

void LoadImportBatchCombo(controls::ZEVComboBox& combo, bool /*unused*/, const std::string& dataSource) {
    try {
        // The data source replaces the ? inside LIKE's quotes, so it is matched as a pattern, and
        // a batch with no source counts as KPX. CAST to CHAR(20) pads the creation date to 20
        // characters ahead of the file name.
        auto rs = query(fill("SELECT b.BatchID, CAST(b.CreatedDate AS CHAR(20)) + b.Filename AS BatchName FROM KPXBatch AS b "
                             "WHERE ISNULL(DataSource, 'KPX') LIKE '?' ORDER BY b.CreatedDate DESC",
                             dataSource));
        LoadEnhancedCombo(combo, *rs, "BatchID", "BatchName", false);
    } catch (...) { basic::Reraise("[LedgraForm_LoadImportBatchCombo]"); }
}

void LoadTamberBatchCombo(controls::ZEVComboBox& combo, bool /*unused*/) {
    try {
        // Every batch of the table, newest first, with no source filter.
        auto rs = query("SELECT b.BatchID, CAST(b.CreatedDate AS CHAR(20)) + b.Filename AS BatchName FROM TamberBatch AS b "
                        "ORDER BY b.CreatedDate DESC");
        LoadEnhancedCombo(combo, *rs, "BatchID", "BatchName", false);
    } catch (...) { basic::Reraise("[LedgraForm_LoadTamberBatchCombo]"); }
}

void LoadCoefficientYears(controls::ComboBox& combo, ado::Recordset& rs) {
    try {
        // Cleared first; each entry is the year as text, with no item data set.
        combo.Clear();
        ui_detail::ForEachRow(rs, [&] { combo.AddItem(rs(basic::Variant("CoefYear")).toString()); });
    } catch (...) { basic::Reraise("[LedgraForm.LoadCoefficientYears]"); }
}

// ---- message list ----

void DisplayErrors(const std::vector<std::string>& messages, int32_t count, bool /*showCancel*/) {
    try {
        // A count above the number of messages raises error 9 before the window is touched; a
        // count of 0 or less shows the window with nothing added.
        if (count > static_cast<int32_t>(messages.size()))
            basic::Raise(basic::err::SubscriptOutOfRange, "LedgraForm", "Subscript out of range");
        // The QPointer goes null if the window is destroyed while it is modal, so the Unload below
        // runs only on a window that still exists.
        QPointer<fMsgDisplay> window = &forms::Default<fMsgDisplay>();
        for (int32_t i = 0; i < count; ++i) window->AddMessage(messages[static_cast<size_t>(i)]);
        window->ShowModal();
        if (window) window->Unload();
    } catch (...) { basic::Reraise("[LedgraForm_DisplayErrors]"); }
}

}  // namespace LedgraForm
