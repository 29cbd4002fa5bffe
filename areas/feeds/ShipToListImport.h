#pragma once
// The ship-to list import both feeds share (clsKPXShipToImport, clsTamberShipToImport): from row 3
// of the first sheet to the first blank row (columns 1 to 6 blank), each row a retailer name (A),
// a list of ship-to numbers (B: "100-102,105"), branch, store number, location and state (C–F).
// Each number is one ship-to of the feed, created or refreshed, matched to a retailer root (a
// top-level retailer whose name sounds alike, looked up once per name) and then to a store under
// it; column G gets a status, and the workbook is saved (an .xls gets a new .xlsx beside it:
// SavedPath).
//
// A ship-to already in the database is refreshed only while it has no store; one with a store
// is "Already in DB". A name and number met again in the same run count as stored (names
// compared as the database compares them: case and trailing blanks aside): they are not
// inserted twice, and a ship-to is kept once in the collection. Inserts and updates are
// statements of their own: what was written stays when a later row fails.
//
// A row whose name, branch, location or state is longer than its column stores nothing and is a
// Critical exception naming the field, row, column and value. A store number that is no number
// ("12a") is stored as none, the ship-to matched by its location alone, and the row is listed
// as a Validate exception with the value.
//
// `Feed` names the feed's record, exceptions, gateway calls and tag (see clsKPXShipToImport.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/HashTable.h"
#include "data/RecordList.h"
#include "ui/clsRetailerCollection.h"

class clsProgBarMgr;
namespace forms { class Form; }
namespace workbook { class Worksheet; }

namespace feeds {

// The ship-to numbers of a cell: parts split at ",", each a number or a range "low-high" (blanks
// around allowed, a fraction rounded to the nearest whole number, halves to the even one; a range
// whose low end is above its high end gives nothing). An empty part, a missing bound, a second
// "-", a sign, letters, a range of more than kMaxShipToRange numbers, or no number at all raise,
// tagged "[<importer>_ParseShipTo]".
std::vector<int32_t> ParseShipTo(const std::string& text, std::string_view importer);
inline constexpr int32_t kMaxShipToRange = 10000;

template <class Feed>
class ShipToListImport {
public:
    using ShipTo = typename Feed::ShipTo;
    using ExceptionList = typename Feed::Exceptions;

    bool HasExceptions() const { return !exceptions_.empty(); }
    const ExceptionList& Exceptions() const { return exceptions_; }
    const std::string& SavedPath() const { return savedPath_; }
    // True when the workbook was an .xls, left as it was: SavedPath is the new .xlsx beside it.
    bool SavedBesideXls() const { return savedBesideXls_; }

    // One import; `progress` (may be null) moves twice before reading and once every 3 rows.
    void Import(forms::Form* caller, clsProgBarMgr* progress);

protected:
    ExceptionList exceptions_;
    RecordList<ShipTo> shipTos_;

private:
    void readExisting();
    void ImportRow(workbook::Worksheet& sheet, int32_t row);
    bool ValidateRow(workbook::Worksheet& sheet, int32_t row);
    // A store number that is no number: a Validate exception of the row, with the value.
    void noteUnreadStoreNumber(workbook::Worksheet& sheet, int32_t row);
    bool IsRowBlank(workbook::Worksheet& sheet, int32_t row);
    void ImportOneShipTo(workbook::Worksheet& sheet, int32_t row, int32_t shipToID);
    bool IsNewShipTo(const std::string& name, int32_t shipToID) const;
    std::shared_ptr<ShipTo> CreateShipTo(workbook::Worksheet& sheet, int32_t row, int32_t shipToID);
    void MatchToRetailer(const std::shared_ptr<ShipTo>& shipTo, workbook::Worksheet& sheet, int32_t row);
    void MatchToRetailerStore(int32_t rootID, const std::shared_ptr<ShipTo>& shipTo, workbook::Worksheet& sheet,
                              int32_t row);
    void WriteStatus(workbook::Worksheet& sheet, int32_t row, const std::string& text);
    void keep(const std::shared_ptr<ShipTo>& shipTo);
    static std::string tag(const char* procedure);

    // The feed's ship-tos stored, by name (case and trailing blanks aside, as the database
    // compares) and number: those read at the start and those this run inserted.
    std::unordered_set<std::string> stored_;
    // The declared sizes of RetailerName, Branch, StoreLocation and State.
    std::array<int, 4> sizes_{};
    HashTable rootCache_;   // exact name → root ID, -1 for none found
    clsRetailerCollection subtrees_;
    std::string savedPath_;
    bool savedBesideXls_ = false;
};

}  // namespace feeds
