/*
 * Reads a ship-to list workbook: from row 3 down to the first blank row, each row names a retailer
 * and a list of ship-to numbers. Each number becomes its own ship-to built from that row. A
 * ship-to not yet in the database is added and matched to a retailer root and then a store region.
 * A stored one that already has a region is only marked "Already in DB"; a stored one without a
 * region is matched again and updated. Status text goes to column 7, and problems go to
 * exceptions_ under their row. A failure outside a row's own handling ends the run as one Critical
 * on row -1.
 */
#include "areas/feeds/kpx/clsKPXShipToImport.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "common/Collectors.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

namespace {

// The error number raised when a cell is not a valid list of ship-to numbers.
constexpr int32_t kBadShipToList = basic::err::UserBase + 0x654;

// The '\x1f' separator keeps the name and the number apart: without it, "A1" with 2 and "A" with
// 12 would both give "A12".
std::string storedKey(const std::string& name, int32_t shipToID) {
    return basic::FoldTextBlind(basic::RTrim(name)) + '\x1f' + std::to_string(shipToID);
}

// One part or bound: a whole number, blanks around it allowed.
int32_t wholeNumber(const std::string& text, const std::string& cell) {
    // Only unsigned digits pass, at most 10 of them, so signs, blanks inside the text and empty
    // parts are refused. A 10-digit value above INT32_MAX, such as 4294967295, is refused too. The
    // message quotes the whole cell, not just the part.
    const std::string digits = basic::Trim(text);
    bool ok = !digits.empty() && digits.size() <= 10;
    for (unsigned char c : digits) ok = ok && std::isdigit(c);
    const long long value = ok ? std::stoll(digits) : 0;
    if (!ok || value > INT32_MAX)
        basic::Raise(kBadShipToList, "Ledgra", "\"" + cell + "\" is not a list of ship-to numbers.");
    return static_cast<int32_t>(value);
}

}  // namespace

namespace feeds {

// Splits on commas; each part is either one number or "low-high". Example: "5, 7-9" gives 5, 7, 8,
// 9. A part with a second dash fails, because the text after the first dash is then not all
// digits.
std::vector<int32_t> ParseShipTo(const std::string& text) {
    try {
        clsArrayBuilderLong ids;
        for (const auto& part : basic::Split(text, ",")) {
            const auto dash = part.find('-');
            if (dash == std::string::npos) {
                ids.AddElement(wholeNumber(part, text));
                continue;
            }
            const int32_t low = wholeNumber(part.substr(0, dash), text);
            const int32_t high = wholeNumber(part.substr(dash + 1), text);
            // The difference is taken in 64 bits so that it cannot overflow. A range therefore
            // covers at most kMaxShipToRange numbers, and 1-kMaxShipToRange is already one too
            // many.
            if (int64_t(high) - low >= kMaxShipToRange)
                basic::Raise(kBadShipToList, "Ledgra",
                             "\"" + text + "\" lists more than " + std::to_string(kMaxShipToRange) + " ship-tos in one range.");
            for (int64_t id = low; id <= high; ++id) ids.AddElement(static_cast<int32_t>(id));
        }
        ids.TrimArray();   // no number at all raises
        return ids.ResultArray();
    } catch (...) { basic::Reraise("[clsKPXShipToImport_ParseShipTo]"); }
}

}  // namespace feeds

void clsKPXShipToImport::Import(forms::Form* caller, clsProgBarMgr* progress) {
    // An empty path means the user chose no workbook; the run ends with nothing read and no
    // exception.
    const std::string path = feeds::ChooseImportWorkbook(caller, "*.xls");
    if (path.empty()) return;
    feeds::ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    try {
        // The stored ship-tos are read before the workbook is opened, so every row is tested
        // against the database as it was at the start, plus what this run adds.
        feeds::Advance(progress);
        readExisting();
        feeds::Advance(progress);
        book = workbook::Workbook::open(path);
        auto sheet = book->Sheets(1);
        if (sheet->isChart())
            basic::Raise(workbook::ErrWorkbook, "[clsKPXShipToImport_Import]", "The first sheet of the workbook is a chart.");
        const int32_t lastRow = feeds::LastUsedRow(*sheet);
        // Data starts at row 3, and progress moves on every third row. Reading stops at the first
        // blank row even if used rows follow it.
        for (int32_t row = 3; row <= lastRow; ++row) {
            if (row % 3 == 0) feeds::Advance(progress);
            if (IsRowBlank(*sheet, row)) break;
            ImportRow(*sheet, row);
        }
        savedBesideXls_ = book->isOldFormat();
        // Only failures that ImportRow does not catch itself reach the catch below, such as
        // opening, reading the sheet or saving. They become a single Critical on row -1.
        savedPath_ = book->Save();
    } catch (...) {
        pointer.release();
        feeds::AddCritical(exceptions_, feeds::RunCriticalText(feeds::CurrentError()), -1);
    }
    try {
        // Closing is tried on its own and any error from it is dropped, so it cannot replace the
        // run's result. book is null when opening failed.
        if (book) book->Close(false);
    } catch (...) {
    }
}

void clsKPXShipToImport::readExisting() {
    try {
        std::string code;
        // Every stored ship-to goes into stored_ as a name-and-number key; IsNewShipTo tests
        // against these keys.
        auto rs = gDB().GetAllKPXShipTo(code);
        while (!rs->EOF_()) {
            stored_.insert(storedKey(basic::CStr(rs->Fields().Item(basic::Variant("RetailerName")).Value()),
                                     basic::CLng(rs->Fields().Item(basic::Variant("ShipToID")).Value())));
            rs->MoveNext();
        }
    } catch (...) { basic::Reraise("[clsKPXShipToImport_ReadExisting]"); }
}

bool clsKPXShipToImport::IsRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Only columns 1 to 6, the ones a ship-to is built from, count; column 7 holds the status
        // this import writes.
        for (int32_t c = 1; c <= 6; ++c)
            if (!basic::Trim(feeds::CellText(sheet.Cells(row, c))).empty()) return false;
        return true;
    } catch (...) { basic::Reraise("[clsKPXShipToImport.IsRowBlank]"); }
}

bool clsKPXShipToImport::ValidateRow(workbook::Worksheet& sheet, int32_t row) {
    try {
        return !basic::Trim(feeds::CellText(sheet.Cells(row, 2))).empty() &&
               !basic::Trim(feeds::CellText(sheet.Cells(row, 1))).empty();
    } catch (...) { basic::Reraise("[clsKPXShipToImport_ValidateRow]"); }
}

void clsKPXShipToImport::ImportRow(workbook::Worksheet& sheet, int32_t row) {
    try {
        if (ValidateRow(sheet, row)) {
            // Each number in column 2 is imported on its own. If the list cannot be parsed, none
            // of the row's numbers are imported and the row gets a Critical.
            for (int32_t id : feeds::ParseShipTo(feeds::CellText(sheet.Cells(row, 2)))) ImportOneShipTo(sheet, row, id);
        } else {
            WriteStatus(sheet, row, "Validation Failed: both RetailerName and ShipToID required.");
            auto e = std::make_shared<clsKPXExceptionValidate>();
            e->setLocalMessage("RetailerName and ShipToID are required.");
            e->setLocalRowID(row);
            exceptions_.push_back(e);
        }
    } catch (...) { feeds::AddCritical(exceptions_, feeds::RowCriticalText(feeds::CurrentError()), row); }
}

void clsKPXShipToImport::ImportOneShipTo(workbook::Worksheet& sheet, int32_t row, int32_t shipToID) {
    try {
        const std::string name = feeds::CellText(sheet.Cells(row, 1));
        // A new key is added, matched and recorded in stored_, so the same name and number later
        // in the run takes the stored path instead.
        if (IsNewShipTo(name, shipToID)) {
            auto shipTo = CreateShipTo(sheet, row, shipToID);
            MatchToRetailer(shipTo, sheet, row);
            shipTo->AddRow();
            stored_.insert(storedKey(name, shipToID));
            keep(shipTo);
            return;
        }
        auto shipTo = gDB().GetKPXShipTo(name, shipToID);
        // When the key is known but the database returns no ship-to, one is built from the row; it
        // is then matched and written with UpdateRow.
        if (!shipTo) shipTo = CreateShipTo(sheet, row, shipToID);
        const basic::Variant& store = shipTo->RetailerRegionID();
        // A region ID that is numeric and above zero means the ship-to is already matched, so it
        // is left unchanged and not kept for the exceptions window.
        if (basic::IsNumeric(store) && basic::CDbl(store) > 0) {
            WriteStatus(sheet, row, "Already in DB");
            return;
        }
        MatchToRetailer(shipTo, sheet, row);
        shipTo->UpdateRow();
        keep(shipTo);
    } catch (...) { feeds::AddCritical(exceptions_, feeds::RowCriticalText(feeds::CurrentError()), row); }
}

void clsKPXShipToImport::keep(const std::shared_ptr<clsKPXShipTo>& shipTo) {
    // The same ship-to met twice in one run (listed twice while unmatched) is kept once.
    const std::string key = "K" + std::to_string(shipTo->KPXShipToID());
    if (!shipTos_.Exists(key)) shipTos_.Add(shipTo, key);
}

bool clsKPXShipToImport::IsNewShipTo(const std::string& name, int32_t shipToID) const {
    return stored_.count(storedKey(name, shipToID)) == 0;
}

// Builds the ship-to in memory only, with columns 1 and 3 to 6 of the row and the given number;
// callers write it.
std::shared_ptr<clsKPXShipTo> clsKPXShipToImport::CreateShipTo(workbook::Worksheet& sheet, int32_t row,
                                                               int32_t shipToID) {
    try {
        auto shipTo = gDB().CreateKPXShipTo();
        shipTo->setRetailerName(feeds::CellText(sheet.Cells(row, 1)));
        shipTo->setShipToID(shipToID);
        shipTo->setBranch(feeds::CellValue(sheet.Cells(row, 3)));
        shipTo->setStoreNo(feeds::CellValue(sheet.Cells(row, 4)));
        shipTo->setStoreLocation(feeds::CellValue(sheet.Cells(row, 5)));
        shipTo->setState(feeds::CellValue(sheet.Cells(row, 6)));
        return shipTo;
    } catch (...) { basic::Reraise("[clsKPXShipToImport_CreateShipTo]"); }
}

// Only a std::exception thrown while building the exception is caught, and it is recorded as a
// Critical on row 0 that names the caller. Other exceptions propagate.
template <class Kind>
void clsKPXShipToImport::addShipToException(const std::string& name, const std::string& message, int32_t row,
                                            const std::shared_ptr<clsKPXShipTo>& shipTo) {
    try {
        auto e = std::make_shared<Kind>();
        e->setKpxShipTo(shipTo);
        e->setLocalMessage(message);
        e->setLocalRowID(row);
        exceptions_.push_back(e);
    } catch (const std::exception& failure) {
        feeds::AddCritical(exceptions_, "Error in " + name + ": " + failure.what(), 0);
    }
}

void clsKPXShipToImport::MatchToRetailer(const std::shared_ptr<clsKPXShipTo>& shipTo, workbook::Worksheet& sheet,
                                         int32_t row) {
    try {
        const std::string& name = shipTo->RetailerName();
        int32_t rootID = -1;
        // Each retailer name is looked up once per run. A miss is cached as -1, so a name that was
        // not found is not queried again.
        if (rootCache_.Exists(name)) {
            rootID = basic::CLng(rootCache_.Item(name));
        } else {
            auto rs = gDB().FindKPXRetailerRoot(name);
            if (rs && !rs->EOF_()) rootID = basic::CLng(rs->Fields().Item(basic::Variant("RetailerRegionID")).Value());
            rootCache_.Add(name, basic::Variant(rootID));
        }
        if (rootID > 0) {
            MatchToRetailerStore(rootID, shipTo, sheet, row);
            return;
        }
        addShipToException<clsKPXExceptionMatchRoot>("AddException_MatchRoot", "Retailer Root: " + name + " not found.",
                                                     row, shipTo);
        WriteStatus(sheet, row, "Retailer Root:" + name + " not found!");
    } catch (...) {
        // The ship-to is saved all the same.
        const basic::Error e = feeds::CurrentError();
        feeds::AddCritical(exceptions_,
                           "Critical: " + e.description() + ":[MatchToRetailer]" + e.source() + ":" +
                               std::to_string(e.number()),
                           row);
    }
}

// The store match searches the region IDs that subtrees_ gives for the root. Its message is
// written as the row's status whether or not a match was found; an exception is added only when
// there was no match.
void clsKPXShipToImport::MatchToRetailerStore(int32_t rootID, const std::shared_ptr<clsKPXShipTo>& shipTo,
                                              workbook::Worksheet& sheet, int32_t row) {
    try {
        std::string message;
        if (!shipTo->FindRetailerRegionMatch(subtrees_.GetRetailerRegionIDs(rootID), message))
            addShipToException<clsKPXExceptionMatchStore>("AddException_MatchStore", "Couldn't Match Store: " + message,
                                                          row, shipTo);
        WriteStatus(sheet, row, message);
    } catch (...) { basic::Reraise("[clsKPXShipToImport_MatchToRetailerStore]"); }
}

// Column 7 is the status column, just after the six columns read from the row.
void clsKPXShipToImport::WriteStatus(workbook::Worksheet& sheet, int32_t row, const std::string& text) {
    try {
        feeds::PutText(sheet.Cells(row, 7), text);
    } catch (...) { basic::Reraise("[clsKPXShipToImport_WriteStatus]"); }
}
