#include "reports/RegionSheetImport.h"

#include <set>

#include "data/UnitOfWork.h"
#include "data/clsRegionRecord.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "reports/ExcelGeneric.h"

namespace {

constexpr int32_t kFirstDataRow = 3;
constexpr int32_t kLastSheetRow = 65536;   // the highest row a parent pointer may name

void raiseOutOfRange() { basic::Raise(basic::err::SubscriptOutOfRange, "RegionSheetImport", "Subscript out of range"); }

// A cell as text without the blanks around it; an error value reads as its text ("#N/A").
std::string cellText(workbook::Worksheet& sheet, int32_t row, int32_t col) {
    const basic::Variant value = sheet.Cells(row, col).Value();
    if (const auto error = formula::errorCodeOf(value)) return formula::errorText(*error);
    return basic::Trim(value.isEmpty() ? std::string() : basic::CStr(value));
}

// Whether the row's texts can be read: an error value cannot.
bool readableRow(workbook::Worksheet& sheet, int32_t row, int32_t texts) {
    for (int32_t col = 1; col <= texts; ++col)
        if (formula::isError(sheet.Cells(row, col).Value())) return false;
    return true;
}

// The data end at the first row with no name, or with nothing in its texts and parent pointer.
bool endsData(workbook::Worksheet& sheet, int32_t row, int32_t columns) {
    return !ExcelGeneric::RangeHasMoreData(sheet.Cells(row, 1).Resize(1, columns), 1, columns) ||
           cellText(sheet, row, 1).empty();
}

}  // namespace

void RegionSheetImport::AddErrorMsg(const std::string& message) {
    try {
        hasErrors_ = true;
        messages_.AddMessage(message);
    } catch (...) { basic::Reraise("[RegionSheetImport_AddErrorMsg]"); }
}

std::string RegionSheetImport::ProcessedMessage(int32_t processed) const {
    if (failed_) return "The import failed and stored nothing.";
    return std::to_string(processed) + " records processed." +
           (hasErrors_ ? "  Some errors were encountered during import." : "");
}

int32_t RegionSheetImport::ParentRow(const std::string& pointer) {
    const double row = basic::Round(basic::CDbl(basic::Variant(pointer)));
    if (row < 0 || row > kLastSheetRow) raiseOutOfRange();
    return static_cast<int32_t>(row);
}

void RegionSheetImport::addCriticalMessage() {
    try {
        throw;
    } catch (const basic::Error& e) {
        AddErrorMsg(criticalMessage(e.description(), e.number(), e.source()));
    } catch (const std::exception& e) {
        AddErrorMsg(criticalMessage(e.what(), 0, ""));
    } catch (...) {
        AddErrorMsg(criticalMessage("Unknown error", 0, ""));
    }
}

int32_t RegionSheetImport::Run(forms::Form& caller) {
    reused_.clear();
    added_.clear();
    failed_ = false;
    const std::string path =
        mDirTreeView::GetFileNameWithFilters("Select Import XLS", &caller, {{"Excel Spreadsheet", "*.xls"}, {}});
    if (path.empty()) {
        forms::MsgBox("Import cancelled.", forms::vbOKOnly, "Cancelled Operation", &caller);
        return 0;
    }
    caller.setMousePointer(forms::vbHourglass);
    workbook::Application application;
    std::shared_ptr<workbook::Workbook> book;
    int32_t lastRow = kFirstDataRow - 1;
    try {
        book = application.Workbooks().Open(path);
        writeRows(readRows(*book->Worksheets(sheetName()), lastRow));
    } catch (...) {
        failed_ = true;   // the unit of work of writeRows, if it began, is undone
        addCriticalMessage();
    }
    // The workbook is only read. A failure here is told once and ends the clean-up.
    try {
        if (book) book->Close(false);
        application.Quit();
    } catch (...) {
        addCriticalMessage();
    }
    caller.setMousePointer(forms::vbArrow);
    return lastRow - (kFirstDataRow - 1);
}

std::vector<RegionSheetImport::SheetRow> RegionSheetImport::readRows(workbook::Worksheet& sheet, int32_t& lastRow) {
    std::vector<SheetRow> rows;
    const int32_t lastUsed = sheet.UsedRange().LastRow();
    const int32_t parentColumn = textColumns() + 1;
    for (int32_t row = kFirstDataRow; row <= lastUsed && !endsData(sheet, row, parentColumn); ++row) {
        lastRow = row;
        if (row > kLastSheetRow) raiseOutOfRange();
        auto record = parseRow(sheet, row);
        if (!record) AddErrorMsg("Row #" + std::to_string(row) + " could not be parsed; it was skipped.");
        rows.push_back({row, record, cellText(sheet, row, parentColumn)});
    }
    return rows;
}

std::shared_ptr<clsRegionRecord> RegionSheetImport::parseRow(workbook::Worksheet& sheet, int32_t row) {
    try {
        if (!readableRow(sheet, row, textColumns())) return nullptr;
        std::vector<std::string> texts;
        for (int32_t col = 1; col <= textColumns(); ++col) texts.push_back(cellText(sheet, row, col));
        auto record = newRecord(texts);
        // The older record like this one: a stored one (the same object when an earlier row
        // chose it), else one an earlier row of this run made.
        std::shared_ptr<clsRegionRecord> older;
        const std::string key = duplicateKey(*record);
        int32_t storedID = 0;
        if (isStoredDuplicate(*record, storedID)) {
            auto chosen = reused_.find(storedID);
            older = chosen != reused_.end() ? chosen->second : storedRecord(storedID);
        } else if (auto earlier = added_.find(key); earlier != added_.end()) {
            older = earlier->second;
        }
        if (older && forms::MsgBox(duplicateQuestion(*older), forms::vbYesNo | duplicateIcon(), duplicateTitle()) ==
                         forms::vbYes) {
            // It stands for the row, whose own texts are dropped.
            if (regionID(*older) > 0) reused_[regionID(*older)] = older;
            return older;
        }
        added_.emplace(key, record);   // the first stays the one asked about
        return record;
    } catch (...) {
        return nullptr;
    }
}

void RegionSheetImport::writeRows(const std::vector<SheetRow>& rows) {
    UnitOfWork uow;
    // Each record once, however many rows stand for it; a stored one chosen is written back.
    // The ID of each row's region, by sheet row; a row whose region got none has no entry.
    std::map<int32_t, int32_t> rowIDs;
    std::set<const clsRegionRecord*> written;
    for (const SheetRow& r : rows) {
        if (!r.record) continue;
        if (written.insert(r.record.get()).second) {
            r.record->AddRow();
            if (regionID(*r.record) < 1)
                AddErrorMsg("Row #" + std::to_string(r.row) + " could not be stored; it was skipped.");
        }
        if (regionID(*r.record) > 0) rowIDs[r.row] = regionID(*r.record);
    }
    for (const SheetRow& r : rows) {
        if (r.parentPointer.empty()) continue;   // no parent
        const std::string prefix = "Couldn't resolve parent pointer for Row " + std::to_string(r.row);
        if (!basic::IsNumeric(basic::Variant(r.parentPointer))) {
            AddErrorMsg(prefix + " - Parent Pointer must be numeric.");
        } else if (!rowIDs.count(r.row)) {
            AddErrorMsg(prefix + " - Element does not exist!");
        } else {
            auto parent = rowIDs.find(ParentRow(r.parentPointer));
            if (parent == rowIDs.end()) AddErrorMsg(prefix + ", Can't create relationship.");
            else if (const std::string refusal = linkRefusal(*r.record, parent->second); !refusal.empty())
                AddErrorMsg(prefix + refusal);   // the region stays where it was
            else linkToParent(*r.record, parent->second);
        }
    }
    uow.Commit();
}
