/*
 * Reads a feed's ship-to list workbook into its ship-to table; it is instantiated for the KPX and
 * Tamber feeds. Import asks for a workbook, loads the name and ID of every stored ship-to, then
 * walks the rows from row 3 up to the first blank one. A row's ShipToID cell may list several IDs
 * and ranges, which ParseShipTo expands. Each ID becomes a new ship-to, or, if it is already
 * stored without a store, it is matched again. Matching goes from the retailer name to a root
 * region, cached per name, and then to a store under that root. Failures become exceptions, a
 * status text goes into column 7, and the workbook is saved with those statuses.
 */
#include "areas/feeds/ShipToListImport.h"

#include <cmath>

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "common/Collectors.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

namespace {

// Error number raised when a ShipToID cell cannot be read as a list of numbers.
constexpr int32_t kBadShipToList = basic::err::UserBase + 0x654;

// The right-trimmed, folded name and the ID, joined by a separator, so names that differ only in
// trailing blanks or in what FoldTextBlind folds give the same key for the same ID.
std::string storedKey(const std::string& name, int32_t shipToID) {
    return basic::FoldTextBlind(basic::RTrim(name)) + '\x1f' + std::to_string(shipToID);
}

// One part or bound: a number without a sign, blanks around it allowed, rounded to a whole one
// (halves to the even one).
int32_t wholeNumber(const std::string& text, const std::string& cell) {
    // Accepts at most 20 characters of digits and at most one point, with at least one digit. For
    // example, "3." gives 3, while "." and "-5" raise; "3000000000" raises because it is above
    // INT32_MAX.
    const std::string digits = basic::Trim(text);
    size_t points = 0, figures = 0;
    bool ok = !digits.empty() && digits.size() <= 20;
    for (unsigned char c : digits) {
        if (c == '.') ++points;
        else if (std::isdigit(c)) ++figures;
        else ok = false;
    }
    ok = ok && points <= 1 && figures > 0;
    // stod runs only after the character check, so it sees digits and at most one point.
    const double value = ok ? std::nearbyint(std::stod(digits)) : 0;
    if (!ok || value > INT32_MAX)
        basic::Raise(kBadShipToList, "Ledgra", "\"" + cell + "\" is not a list of ship-to numbers.");
    return static_cast<int32_t>(value);
}

}  // namespace

namespace feeds {

// Splits at commas. A part without a dash is one ID; otherwise it is an inclusive range from low
// to high, so "5, 8-10" gives 5, 8, 9 and 10. A reversed range such as "10-8" adds no IDs, and a
// second dash leaves "-" in the high part, which raises. Duplicate IDs are kept.
std::vector<int32_t> ParseShipTo(const std::string& text, std::string_view importer) {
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
            // The width is computed in 64 bits so that high minus low cannot overflow; a range may
            // hold at most kMaxShipToRange IDs.
            if (int64_t(high) - low >= kMaxShipToRange)
                basic::Raise(kBadShipToList, "Ledgra",
                             "\"" + text + "\" lists more than " + std::to_string(kMaxShipToRange) + " ship-tos in one range.");
            for (int64_t id = low; id <= high; ++id) ids.AddElement(static_cast<int32_t>(id));
        }
        ids.TrimArray();   // no number at all raises
        return ids.ResultArray();
    } catch (...) { basic::Reraise("[" + std::string(importer) + "_ParseShipTo]"); }
}

template <class Feed>
std::string ShipToListImport<Feed>::tag(const char* procedure) {
    return std::string("[") + Feed::kImporter + procedure + "]";
}

template <class Feed>
void ShipToListImport<Feed>::Import(forms::Form* caller, clsProgBarMgr* progress) {
    // Without the right to import, or with no workbook chosen, the import returns with no
    // exceptions and nothing saved.
    if (!MayImport()) return;
    const std::string path = ChooseImportWorkbook(caller, "*.xls");
    if (path.empty()) return;
    ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    try {
        // The bar advances at the start, after the stored ship-tos are read, and then on every
        // third row.
        Advance(progress);
        readExisting();
        Advance(progress);
        book = workbook::Workbook::open(path);
        auto sheet = book->Sheets(1);
        if (sheet->isChart())
            basic::Raise(workbook::ErrWorkbook, tag("_Import"), "The first sheet of the workbook is a chart.");
        const int32_t lastRow = LastUsedRow(*sheet);
        // Data starts at row 3. The first row whose columns 1–6 are all blank ends the list, even
        // if later rows hold data.
        for (int32_t row = 3; row <= lastRow; ++row) {
            if (row % 3 == 0) Advance(progress);
            if (IsRowBlank(*sheet, row)) break;
            ImportRow(*sheet, row);
        }
        // The format is recorded before Save, for the caller's note on where the result was saved.
        savedBesideXls_ = book->isOldFormat();
        savedPath_ = book->Save();
    } catch (...) {
        // Any failure here, including a chart as the first sheet, becomes one Critical exception
        // with row -1. The book is closed afterwards whether or not the run succeeded.
        pointer.release();
        AddCritical(exceptions_, RunCriticalText(CurrentError()), -1);
    }
    CloseQuietly(book);
}

template <class Feed>
void ShipToListImport<Feed>::readExisting() {
    try {
        static const char* const kColumns[] = {"RetailerName", "Branch", "StoreLocation", "State"};
        // Defined column sizes in kColumns order; ImportRow uses them as sizes_[0] to sizes_[3].
        sizes_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), Feed::kTable, kColumns);
        // Every stored ship-to's key goes into stored_, so IsNewShipTo is a set lookup.
        auto rs = Feed::ReadStored();
        while (!rs->EOF_()) {
            stored_.insert(storedKey(basic::CStr(rs->Fields().Item(basic::Variant("RetailerName")).Value()),
                                     basic::CLng(rs->Fields().Item(basic::Variant("ShipToID")).Value())));
            rs->MoveNext();
        }
    } catch (...) { basic::Reraise(tag("_ReadExisting")); }
}

template <class Feed>
bool ShipToListImport<Feed>::IsRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Only columns 1–6 count; the status column 7 is ignored.
        for (int32_t c = 1; c <= 6; ++c)
            if (!basic::Trim(CellText(sheet.Cells(row, c))).empty()) return false;
        return true;
    } catch (...) { basic::Reraise(tag(".IsRowBlank")); }
}

template <class Feed>
bool ShipToListImport<Feed>::ValidateRow(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Column 2 (ShipToID) and column 1 (RetailerName) must both be non-blank.
        return !basic::Trim(CellText(sheet.Cells(row, 2))).empty() && !basic::Trim(CellText(sheet.Cells(row, 1))).empty();
    } catch (...) { basic::Reraise(tag("_ValidateRow")); }
}

template <class Feed>
void ShipToListImport<Feed>::ImportRow(workbook::Worksheet& sheet, int32_t row) {
    RowCells cells(sheet, row);
    try {
        // Reads the four text columns against their defined sizes. Any failure makes a Critical
        // exception that carries the cell's location, and the row is skipped.
        cells.text(1, "RetailerName", sizes_[0]);
        cells.text(3, "Branch", sizes_[1]);
        cells.text(5, "StoreLocation", sizes_[2]);
        cells.text(6, "State", sizes_[3]);
    } catch (...) {
        AddCritical(exceptions_, RowCriticalText(CurrentError().tagged(tag("_ImportRow"))) + " " + cells.where(), row);
        return;
    }
    try {
        if (ValidateRow(sheet, row)) {
            // The store-number note is only a warning: the row's IDs are still imported.
            noteUnreadStoreNumber(sheet, row);
            // Every listed ID is imported with the same row data; for example, "5,8-9" adds three
            // ship-tos.
            for (int32_t id : ParseShipTo(CellText(sheet.Cells(row, 2)), Feed::kImporter)) ImportOneShipTo(sheet, row, id);
        } else {
            // The row imports nothing; it gets a status text and a Validation exception.
            WriteStatus(sheet, row, "Validation Failed: both RetailerName and ShipToID required.");
            auto e = std::make_shared<typename Feed::Validate>();
            e->setLocalMessage("RetailerName and ShipToID are required.");
            e->setLocalRowID(row);
            exceptions_.push_back(e);
        }
    } catch (...) { AddCritical(exceptions_, RowCriticalText(CurrentError()), row); }
}

template <class Feed>
void ShipToListImport<Feed>::noteUnreadStoreNumber(workbook::Worksheet& sheet, int32_t row) {
    const basic::Variant storeNo = CellValue(sheet.Cells(row, 4));
    // An empty, blank or numeric store number passes silently; any other text gives a Validation
    // exception.
    if (storeNo.isEmpty() || basic::Trim(basic::CStr(storeNo)).empty() || basic::IsNumeric(storeNo)) return;
    auto e = std::make_shared<typename Feed::Validate>();
    e->setLocalMessage("Store number \"" + basic::CStr(storeNo) +
                       "\" is no number: the ship-to is stored without it and matched by its location alone.");
    e->setLocalRowID(row);
    exceptions_.push_back(e);
}

template <class Feed>
void ShipToListImport<Feed>::ImportOneShipTo(workbook::Worksheet& sheet, int32_t row, int32_t shipToID) {
    try {
        const std::string name = CellText(sheet.Cells(row, 1));
        // A new ship-to is created, matched and added, and its key is recorded, so the same name
        // and ID later in the run take the stored path.
        if (IsNewShipTo(name, shipToID)) {
            auto shipTo = CreateShipTo(sheet, row, shipToID);
            MatchToRetailer(shipTo, sheet, row);
            shipTo->AddRow();
            stored_.insert(storedKey(name, shipToID));
            keep(shipTo);
            return;
        }
        // When GetStored finds nothing, a fresh object built from the row is matched and updated
        // instead.
        auto shipTo = Feed::GetStored(name, shipToID);
        if (!shipTo) shipTo = CreateShipTo(sheet, row, shipToID);
        const basic::Variant& store = shipTo->RetailerRegionID();
        // A ship-to whose store ID is a positive number keeps its store, and the row is only
        // marked.
        if (basic::IsNumeric(store) && basic::CDbl(store) > 0) {
            WriteStatus(sheet, row, "Already in DB");
            return;
        }
        MatchToRetailer(shipTo, sheet, row);
        shipTo->UpdateRow();
        keep(shipTo);
    } catch (...) { AddCritical(exceptions_, RowCriticalText(CurrentError()), row); }
}

template <class Feed>
void ShipToListImport<Feed>::keep(const std::shared_ptr<ShipTo>& shipTo) {
    // The same ship-to met twice in one run (listed twice while unmatched) is kept once.
    const std::string key = "K" + std::to_string(Feed::IdOf(*shipTo));
    if (!shipTos_.Exists(key)) shipTos_.Add(shipTo, key);
}

template <class Feed>
bool ShipToListImport<Feed>::IsNewShipTo(const std::string& name, int32_t shipToID) const {
    return stored_.count(storedKey(name, shipToID)) == 0;
}

template <class Feed>
auto ShipToListImport<Feed>::CreateShipTo(workbook::Worksheet& sheet, int32_t row, int32_t shipToID)
    -> std::shared_ptr<ShipTo> {
    try {
        auto shipTo = Feed::Create();
        shipTo->setRetailerName(CellText(sheet.Cells(row, 1)));
        shipTo->setShipToID(shipToID);
        shipTo->setBranch(CellValue(sheet.Cells(row, 3)));
        shipTo->setStoreNo(CellValue(sheet.Cells(row, 4)));
        shipTo->setStoreLocation(CellValue(sheet.Cells(row, 5)));
        shipTo->setState(CellValue(sheet.Cells(row, 6)));
        return shipTo;
    } catch (...) { basic::Reraise(tag("_CreateShipTo")); }
}

template <class Feed>
void ShipToListImport<Feed>::MatchToRetailer(const std::shared_ptr<ShipTo>& shipTo, workbook::Worksheet& sheet,
                                             int32_t row) {
    try {
        const std::string& name = shipTo->RetailerName();
        int32_t rootID = -1;
        // The root ID is cached per name, including the -1 for a name with no root, so each name
        // is looked up only once per run.
        if (rootCache_.Exists(name)) {
            rootID = basic::CLng(rootCache_.Item(name));
        } else {
            auto rs = Feed::FindRoot(name);
            if (rs && !rs->EOF_()) rootID = basic::CLng(rs->Fields().Item(basic::Variant("RetailerRegionID")).Value());
            rootCache_.Add(name, basic::Variant(rootID));
        }
        if (rootID > 0) {
            MatchToRetailerStore(rootID, shipTo, sheet, row);
            return;
        }
        // The exception carries the ship-to, so the exceptions window can assign it a store by
        // hand.
        AppendRecordException<typename Feed::MatchRoot, typename Feed::Critical>(
            exceptions_, "AddException_MatchRoot", "Retailer Root: " + name + " not found.", row, shipTo);
        WriteStatus(sheet, row, "Retailer Root:" + name + " not found!");
    } catch (...) {
        // The ship-to is saved all the same.
        const basic::Error e = CurrentError();
        // The Critical text carries the error's description, source and number.
        AddCritical(exceptions_,
                    "Critical: " + e.description() + ":[MatchToRetailer]" + e.source() + ":" + std::to_string(e.number()),
                    row);
    }
}

template <class Feed>
void ShipToListImport<Feed>::MatchToRetailerStore(int32_t rootID, const std::shared_ptr<ShipTo>& shipTo,
                                                  workbook::Worksheet& sheet, int32_t row) {
    try {
        std::string message;
        // The candidates are the region IDs under the root. The matcher's message is written as
        // the row's status whether or not a match was found.
        if (!shipTo->FindRetailerRegionMatch(subtrees_.GetRetailerRegionIDs(rootID), message))
            AppendRecordException<typename Feed::MatchStore, typename Feed::Critical>(
                exceptions_, "AddException_MatchStore", "Couldn't Match Store: " + message, row, shipTo);
        WriteStatus(sheet, row, message);
    } catch (...) { basic::Reraise(tag("_MatchToRetailerStore")); }
}

template <class Feed>
void ShipToListImport<Feed>::WriteStatus(workbook::Worksheet& sheet, int32_t row, const std::string& text) {
    try {
        // Column 7 is the row's status column.
        PutText(sheet.Cells(row, 7), text);
    } catch (...) { basic::Reraise(tag("_WriteStatus")); }
}

// Explicit instantiation for both feeds, so the template bodies in this file are compiled for
// them.
template class ShipToListImport<KPXShipToFeed>;
template class ShipToListImport<TamberShipToFeed>;

}  // namespace feeds
