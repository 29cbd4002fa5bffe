#include "areas/customers/clsRetailerImport.h"

#include <set>

#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "reports/ExcelGeneric.h"
#include "ui/ScopedState.h"
#include "ui/mDirTreeView.h"

namespace {

constexpr int32_t kFirstDataRow = 3;
constexpr int32_t kLastSheetRow = 65536;   // the highest row a parent pointer may name

// A cell as text with the blanks around it removed; an error value reads as its text ("#N/A").
std::string cellText(workbook::Worksheet& sheet, int32_t row, int32_t col) {
    const basic::Variant value = sheet.Cells(row, col).Value();
    if (const auto error = formula::errorCodeOf(value)) return formula::errorText(*error);
    return basic::Trim(value.isEmpty() ? std::string() : basic::CStr(value));
}

// Whether the row's name, store number, state and note can be read: an error value cannot.
bool readableRow(workbook::Worksheet& sheet, int32_t row) {
    for (int32_t col = 1; col <= 4; ++col)
        if (formula::isError(sheet.Cells(row, col).Value())) return false;
    return true;
}

std::string shownText(const basic::Variant& value) { return value.isNull() ? std::string() : basic::CStr(value); }

// What the database's duplicate search compares: name, store number and state, without regard
// to case or surrounding blanks, no value counting as an empty text.
std::string duplicateKey(const clsRetailerRegion& region) {
    std::string key;
    for (const std::string& text : {region.RetailerRegionDesc(), shownText(region.RetailerStoreNo()),
                                    shownText(region.RetailerStoreState())})
        key += basic::UCase(basic::Trim(text)) + '\n';
    return key;
}

}  // namespace

void clsRetailerImport::AddErrorMsg(const std::string& message) {
    try {
        hasErrors_ = true;
        messages_.AddMessage(message);
    } catch (...) { basic::Reraise("[clsRetailerImport_AddErrorMsg]"); }
}

int32_t clsRetailerImport::ImportRetailers(forms::Form& caller) {
    reused_.clear();
    added_.clear();
    const std::string path =
        mDirTreeView::GetFileNameWithFilters("Select Import XLS", &caller, {{"Excel Spreadsheet", "*.xls"}, {}});
    if (path.empty()) {
        forms::MsgBox("Import cancelled.", forms::vbOKOnly, "Cancelled Operation", &caller);
        return 0;
    }
    ui::BusyPointer busy(caller);
    workbook::Application application;
    std::shared_ptr<workbook::Workbook> book;
    int32_t lastRow = kFirstDataRow - 1;
    try {
        book = application.Workbooks().Open(path);
        const std::vector<SheetRow> rows = readRows(*book->Worksheets("Retailers"), lastRow);
        writeRows(rows);
    } catch (const basic::Error& e) {
        AddErrorMsg("Critical Error while Importing Retailers: " + e.description() + ": " + std::to_string(e.number()) +
                    ": [" + e.source() + "]");
    } catch (const std::exception& e) {
        AddErrorMsg(std::string("Critical Error while Importing Retailers: ") + e.what() + ": 0: []");
    }
    // The workbook is only read.
    try { if (book) book->Close(false); } catch (...) {}
    try { application.Quit(); } catch (...) {}
    return lastRow - (kFirstDataRow - 1);
}

std::vector<clsRetailerImport::SheetRow> clsRetailerImport::readRows(workbook::Worksheet& sheet, int32_t& lastRow) {
    std::vector<SheetRow> rows;
    for (int32_t row = kFirstDataRow;; ++row) {
        // The data end at the first row with nothing in columns 1 to 5 or no name.
        if (!ExcelGeneric::RangeHasMoreData(sheet.Cells(row, 1).Resize(1, 5), 1, 5) || cellText(sheet, row, 1).empty())
            break;
        lastRow = row;
        if (row > kLastSheetRow) basic::Raise(basic::err::SubscriptOutOfRange, "clsRetailerImport", "Subscript out of range");
        auto record = ParseRow(sheet, row);
        if (!record) AddErrorMsg("Row #" + std::to_string(row) + " could not be parsed; it was skipped.");
        rows.push_back({row, record, cellText(sheet, row, 5)});
    }
    return rows;
}

std::shared_ptr<clsRetailerRegion> clsRetailerImport::ParseRow(workbook::Worksheet& sheet, int32_t row) {
    try {
        if (!readableRow(sheet, row)) return nullptr;
        auto record = gDB().CreateRetailerRegion();
        record->setRetailerRegionDesc(cellText(sheet, row, 1));
        record->setRetailerRegionNote(basic::Variant(cellText(sheet, row, 4)));
        record->setRetailerStoreNo(basic::Variant(cellText(sheet, row, 2)));
        record->setRetailerStoreState(basic::Variant(cellText(sheet, row, 3)));
        // The older record like this one: a stored one, else one an earlier row of this run made.
        std::shared_ptr<clsRetailerRegion> older;
        const std::string key = duplicateKey(*record);
        int32_t storedID = 0;
        if (gDB().IsRetailerRegionDuplicate(*record, storedID)) {
            auto found = reused_.find(storedID);
            older = found != reused_.end() ? found->second : gDB().GetRetailerRegion(storedID);
        } else if (auto earlier = added_.find(key); earlier != added_.end()) {
            older = earlier->second;
        }
        if (older) {
            const std::string question = "Retailer '" + older->RetailerRegionDesc() + "' appears to be a duplicate.\r\n" +
                                         "use the older record instead? \r\n(Store#: " + shownText(older->RetailerStoreNo()) +
                                         ", State: " + shownText(older->RetailerStoreState()) +
                                         ", Note: " + shownText(older->RetailerRegionNote()) + ")?";
            if (forms::MsgBox(question, forms::vbYesNo, "Duplicate Found") == forms::vbYes) {
                // It stands for the row, whose own texts are dropped.
                if (older->RetailerRegionID() > 0) reused_[older->RetailerRegionID()] = older;
                return older;
            }
        }
        added_.emplace(key, record);   // the first stays the one asked about
        return record;
    } catch (...) {
        return nullptr;
    }
}

void clsRetailerImport::writeRows(const std::vector<SheetRow>& rows) {
    // The sheet row of each record, for the parent pointers.
    std::map<int32_t, std::shared_ptr<clsRetailerRegion>> byRow;
    for (const SheetRow& r : rows)
        if (r.record) byRow[r.row] = r.record;

    // The links, and messages for the pointers that name no record; nothing is written yet.
    std::vector<std::pair<std::shared_ptr<clsRetailerRegion>, std::shared_ptr<clsRetailerRegion>>> links;
    for (const SheetRow& r : rows) {
        const std::string prefix = "Couldn't resolve parent pointer for Row " + std::to_string(r.row);
        if (r.parentPointer.empty()) continue;   // a top-level retailer
        if (!basic::IsNumeric(basic::Variant(r.parentPointer))) {
            AddErrorMsg(prefix + " - Parent Pointer must be numeric.");
        } else if (!r.record) {
            AddErrorMsg(prefix + " - Element does not exist!");
        } else {
            const double pointer = basic::Round(basic::CDbl(basic::Variant(r.parentPointer)));   // 4.5 names row 4
            if (pointer < 0 || pointer > kLastSheetRow)
                basic::Raise(basic::err::SubscriptOutOfRange, "clsRetailerImport", "Subscript out of range");
            auto parent = byRow.find(static_cast<int32_t>(pointer));
            if (parent == byRow.end()) AddErrorMsg(prefix + ", Can't create relationship.");
            else links.emplace_back(r.record, parent->second);
        }
    }

    UnitOfWork uow;
    std::set<const clsRetailerRegion*> written;
    for (const SheetRow& r : rows)
        if (r.record && written.insert(r.record.get()).second) r.record->AddRow();   // a reused record is written back
    for (const auto& [child, parent] : links) {
        child->setRetailerRegionParentID(basic::Variant(parent->RetailerRegionID()));
        child->UpdateRow();
    }
    uow.Commit();
}
