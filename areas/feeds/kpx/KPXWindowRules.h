#pragma once
// The decisions of the KPX and Rovell feed windows, out of their widgets: what the signed-in
// user may do, the names and captions of the two feeds, which pending lines are yellow, which
// add-ship-to dialog serves a line, what the add dialogs' OK refuses, and the closing messages
// of the imports and of the processing.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/basic/Variant.h"

class clsPermission;

namespace feeds {

struct FeedWindowRights {
    // The imports, "Process Sales Data" and "Select KPX Distributor": administrators and data
    // managers.
    bool manage = false;
    // Every other change: inserts, deletes, ship-to creation and matching, store and product
    // assignment, grid edits, the choosers' writes.
    bool change = false;
};
FeedWindowRights FeedWindowRightsFor(const clsPermission& user);

// "" counts as "KPX"; any other code stays as it is.
std::string NormalFeedCode(const std::string& code);
// The name captions and messages use: "KPX" for "KPX" (and ""), "Rovell" for "ROV"; any other
// code is shown as it is.
std::string FeedName(const std::string& code);
// The review window's answer when the main panel asks for one feed while the other's lines
// are pending.
std::string FeedMismatchMessage(const std::string& currentCode, const std::string& requestedCode);

// A pending line is yellow when no store is matched (an empty or 0 store ID) or it has no
// product type.
bool IsIncompleteLine(const basic::Variant& retailerRegionID, const std::string& productDesc);
// A pending line has no activity date when it is dated before 2 Jan 1900: an import stores a row
// without one on day 0 (30 Dec 1899), and a date given as the number 0 is 1 Jan 1900. The
// processing leaves such a line pending, and the grid marks it as it marks an incomplete one.
bool IsUndatedLine(const basic::Variant& activityDate);
// After "Process Sales Data": why the lines without a date stay pending ("" when there are none).
std::string UndatedLinesMessage(int32_t lines);
constexpr int64_t kIncompleteLineColor = 0x00FFFF;   // yellow
constexpr int64_t kCompleteLineColor = 0xFFFFFF;     // white

// Which add-ship-to dialog serves "Create New Ship To": the KPX dialog in the KPX layout;
// otherwise the selected line's own feed decides (its batch's code, "" meaning KPX).
enum class ShipToAddKind { KPXDialog, KPXController, ROVController };
ShipToAddKind ShipToAddFor(const std::string& windowCode, const std::string& lineDataSource);

// What the add-ship-to dialogs' OK refuses: "" when the entries are good, and then `shipToID`
// holds the number to write. In the Rovell layout the Ship To ID box is hidden: it is not
// checked, and an empty or non-numeric value is written as 0.
std::string ShipToAddErrors(const std::string& retailerName, const std::string& shipToIDText, bool rovellLayout,
                            int32_t& shipToID);

// After an import from an .xls (the results went to an .xlsx beside it): the sentence the
// closing message adds; "" otherwise.
std::string XlsResultNote(const std::string& savedPath, bool savedBesideXls);

// After "Process Sales Data", for one feed: "Done.", or, when its lines stay pending because no
// distributor is chosen for it, why.
std::string ProcessedMessage(const std::string& code, bool feedHasDistributor, int32_t linesLeft);

// What the add-product dialog's OK refuses, all lines in order: "" when the entries are good,
// and then `majorMinorID` holds the number. `inUse` answers whether the feed's table already
// has the number. Only the Rovell feed has an item.
std::string ProductAddErrors(const std::string& description, const std::string& item, const std::string& dataSource,
                             const std::string& idText, int productTypeIndex,
                             const std::function<bool(int32_t)>& inUse, int32_t& majorMinorID);
bool ProductHasItem(const std::string& dataSource);
// The same rules for any feed's add-product dialog: each feed says its description message,
// whether an item and a product type are needed, and what a code that is no 32-bit number gets
// ("" for the empty code's message).
struct ProductAddRules {
    std::string descriptionMessage;
    bool itemRequired = false;
    bool typeRequired = false;
    std::string invalidIDMessage;
};
std::string ProductAddErrors(const ProductAddRules& rules, const std::string& description, const std::string& item,
                             const std::string& idText, int productTypeIndex,
                             const std::function<bool(int32_t)>& inUse, int32_t& majorMinorID);

// What the manual line's OK refuses: "" when the amount is a number an amount can hold, else
// "Please enter a numeric Sales Amount." or "The Sales Amount is too large." (a line each). The
// product and ship-to boxes that hold no number become "-1" either way.
std::string SalesAddNewErrors(const std::string& amountText, std::string& majorMinorIDText, std::string& shipToIDText);

// A value as a grid cell or a box shows it: "" for Null and Empty.
std::string VariantText(const basic::Variant& value);

}  // namespace feeds
