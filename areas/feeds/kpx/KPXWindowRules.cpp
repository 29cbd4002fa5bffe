/*
 * Keeps the feed windows' decisions as plain functions over strings and Variants, apart from any
 * widget. Two local helpers, rulesTrimmed and rulesWholeNumber, give every check one meaning for
 * blanks and for a 32-bit whole number. The message builders add each refusal as its own line
 * ending in CRLF, so an empty result means the entries pass. An output number is written only when
 * its text parses, except where a function sets it to 0 itself.
 */
#include "areas/feeds/kpx/KPXWindowRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/Numbers.h"
#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "shell/clsPermission.h"

namespace feeds {

namespace {

// Only spaces and tabs are trimmed, not other whitespace; an all-blank text gives "", and a space,
// tab, "12", space gives "12".
std::string rulesTrimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number within the 32-bit range, nothing else around it but blanks.
bool rulesWholeNumber(const std::string& text, int32_t& value) {
    const std::string t = rulesTrimmed(text);
    if (t.empty()) return false;
    // One optional sign, then at least one digit: "+" or "-" alone fails, and "007" passes as 7.
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    // errno is cleared first so only this call's overflow is seen; the bounds test also refuses
    // values that fit 64 bits but not 32, so "2147483648" fails while "-2147483648" passes.
    errno = 0;
    const long long n = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
    // value is written only on success; on false it keeps whatever the caller had in it.
    value = static_cast<int32_t>(n);
    return true;
}

}  // namespace

FeedWindowRights FeedWindowRightsFor(const clsPermission& user) {
    FeedWindowRights rights;
    rights.change = user.MayChangeData();
    // manage needs change as well, so a user who may not change data gets neither right, whatever
    // their role.
    rights.manage = rights.change && (user.IsAdministrator() || user.IsDataManager());
    return rights;
}

std::string NormalFeedCode(const std::string& code) { return code.empty() ? "KPX" : code; }

std::string FeedName(const std::string& code) {
    const std::string c = NormalFeedCode(code);
    return c == "ROV" ? "Rovell" : c;
}

std::string FeedMismatchMessage(const std::string& currentCode, const std::string& requestedCode) {
    const std::string current = FeedName(currentCode), requested = FeedName(requestedCode);
    return "There is existing " + current + " data that needs to be processed but " + requested +
           " data was selected.  The existing " + current + " data is shown. " +
           "Please finish processing the existing data before starting a new batch.";
}

bool IsIncompleteLine(const basic::Variant& retailerRegionID, const std::string& productDesc) {
    int32_t store = 0;
    // The store counts only as a non-zero whole number: Null, Empty, the texts "0", "abc" or "3.5"
    // all leave the line incomplete, while " 5 " counts.
    const bool hasStore = !retailerRegionID.isNull() && !retailerRegionID.isEmpty() &&
                          rulesWholeNumber(retailerRegionID.toString(), store) && store != 0;
    return !hasStore || productDesc.empty();
}

bool IsUndatedLine(const basic::Variant& activityDate) {
    // CDate below is reached only for values IsDate accepts, never for Null, Empty or text that is
    // no date.
    if (activityDate.isNull() || activityDate.isEmpty() || !basic::IsDate(activityDate)) return true;
    return basic::CDate(activityDate) < basic::DateSerial(1900, 1, 2);
}

std::string UndatedLinesMessage(int32_t lines) {
    // A negative count is treated like zero and gives no message.
    if (lines <= 0) return "";
    if (lines == 1)
        return "1 line has no activity date, so it stays pending: enter its date in the Date column and process again.";
    return std::to_string(lines) +
           " lines have no activity date, so they stay pending: enter their dates in the Date column and process again.";
}

ShipToAddKind ShipToAddFor(const std::string& windowCode, const std::string& lineDataSource) {
    // The window's own code wins: in the KPX layout the line's data source is not looked at.
    // Otherwise "ROV" picks the Rovell controller and any other source, "" included, the KPX
    // controller.
    if (NormalFeedCode(windowCode) == "KPX") return ShipToAddKind::KPXDialog;
    return NormalFeedCode(lineDataSource) == "ROV" ? ShipToAddKind::ROVController : ShipToAddKind::KPXController;
}

std::string ShipToAddErrors(const std::string& retailerName, const std::string& shipToIDText, bool rovellLayout,
                            int32_t& shipToID) {
    std::string message;
    // Checked in every layout; a name of only blanks counts as missing.
    if (rulesTrimmed(retailerName).empty()) message += "Please enter a Retailer Name.\r\n";
    if (rovellLayout) {
        // The box is out of sight: what it holds is written when it is a number, else 0.
        if (!rulesWholeNumber(shipToIDText, shipToID)) shipToID = 0;
    } else if (rulesTrimmed(shipToIDText).empty()) {
        message += "Please enter a Ship-To ID.\r\n";
    } else if (!rulesWholeNumber(shipToIDText, shipToID)) {
        message += "Please enter a valid Ship-To ID.\r\n";
    }
    return message;
}

std::string XlsResultNote(const std::string& savedPath, bool savedBesideXls) {
    // Both are needed: a path without the flag, or the flag without a path, adds no sentence.
    if (!savedBesideXls || savedPath.empty()) return "";
    return "The results were saved in " + savedPath + ". The .xls file was not changed.";
}

std::string ProcessedMessage(const std::string& code, bool feedHasDistributor, int32_t linesLeft) {
    // With linesLeft 0 the answer is "Done." even when no distributor is set; for code "ROV" the
    // text names Rovell, for "" KPX.
    if (!feedHasDistributor && linesLeft > 0)
        return "No " + FeedName(code) + " distributor is selected (Edit > Select KPX Distributor), so its lines stay pending.";
    return "Done.";
}

// Trims before comparing, unlike NormalFeedCode, so " ROV " also needs an item.
bool ProductHasItem(const std::string& dataSource) { return rulesTrimmed(dataSource) == "ROV"; }

std::string ProductAddErrors(const std::string& description, const std::string& item, const std::string& dataSource,
                             const std::string& idText, int productTypeIndex,
                             const std::function<bool(int32_t)>& inUse, int32_t& majorMinorID) {
    // The KPX rules: an item only for "ROV" sources, a product type always, and an empty
    // invalid-ID message so a non-number gets the same text as an empty box.
    const ProductAddRules rules{"Please enter a KPX description.", ProductHasItem(dataSource), true, ""};
    return ProductAddErrors(rules, description, item, idText, productTypeIndex, inUse, majorMinorID);
}

std::string ProductAddErrors(const ProductAddRules& rules, const std::string& description, const std::string& item,
                             const std::string& idText, int productTypeIndex,
                             const std::function<bool(int32_t)>& inUse, int32_t& majorMinorID) {
    std::string message;
    // Blanks count as a description.
    if (description.empty()) message += rules.descriptionMessage + "\r\n";
    if (rules.itemRequired && item.empty()) message += "Please enter a Item.\r\n";
    const std::string id = rulesTrimmed(idText);
    // The exact text "0" gets the empty-box message; other spellings of zero go on to the number
    // test.
    if (id.empty() || id == "0") {
        message += "Please enter a Major Minor ID.\r\n";
    } else if (!rulesWholeNumber(id, majorMinorID)) {
        message += (rules.invalidIDMessage.empty() ? "Please enter a Major Minor ID." : rules.invalidIDMessage) + "\r\n";
    } else if (inUse(majorMinorID)) {
        message += "That Major/Minor ID is in use, please select another one.\r\n";
    }
    // Only a negative index is refused; any index from 0 up passes.
    if (rules.typeRequired && productTypeIndex < 0) message += "Please select a Product Desc.\r\n";
    return message;
}

std::string SalesAddNewErrors(const std::string& amountText, std::string& majorMinorIDText, std::string& shipToIDText) {
    std::string message;
    // A number too large for an amount cannot be stored: it is refused, and says why.
    if (!basic::IsNumeric(basic::Variant(amountText))) {
        message += "Please enter a numeric Sales Amount.\r\n";
    } else {
        if (!Numbers::TypedCurrency(basic::Variant(amountText))) message += "The Sales Amount is too large.\r\n";
    }
    int32_t number = 0;
    // number is scratch: a box keeps its text when that parses, even with blanks around it;
    // anything else, an empty box included, becomes "-1".
    if (!rulesWholeNumber(majorMinorIDText, number)) majorMinorIDText = "-1";
    if (!rulesWholeNumber(shipToIDText, number)) shipToIDText = "-1";
    return message;
}

std::string VariantText(const basic::Variant& value) {
    // Null and Empty both give "" rather than whatever toString would make of them.
    return value.isNull() || value.isEmpty() ? std::string() : value.toString();
}

}  // namespace feeds
