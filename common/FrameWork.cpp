/*
 * Shared helpers used across the program: error numbers as text, conversion of a Variant to a type
 * code with blanks and non-numbers defaulted, collection membership tested by lookup, and the
 * program version. The version comes from the LEDGRA_VERSION_* macros, and is given as numbers, as
 * a dotted string or packed into one integer. Stamps of the form "version:serial" are split at the
 * first colon by the two FromString routines.
 */
#include "common/FrameWork.h"

#include <limits>

#include "platform/basic/Strings.h"

#ifndef LEDGRA_VERSION_MAJOR
// These defaults apply only when the build does not define LEDGRA_VERSION_MAJOR, so they give
// version 1.0.0.
#define LEDGRA_VERSION_MAJOR 1
#define LEDGRA_VERSION_MINOR 0
#define LEDGRA_VERSION_PATCH 0
#endif

using basic::Variant;

namespace FrameWork {

std::string ErrorNumberText(int32_t number) {
    if (number >= 0) return std::to_string(number);
    // Worked: -2147217871 comes out as 0x80040E31, the hex digits of its 32-bit two's complement.
    return "0x" + basic::Hex(number);
}

Variant ConvertType(const Variant& value, int32_t typeCode) {
    try {
        Variant v = value;
        // Blanks become empty text before a type is chosen, so numeric and date codes later
        // replace them with 0.
        if (v.isEmpty() || v.isMissing() || v.isNull()) v = std::string();
        if (typeCode < 0) {
            if (basic::IsNumeric(v)) {
                const double d = basic::CDbl(v);
                const int32_t l = basic::CLng(v);
                // Worked: "42" reads as 42.0 and CLng gives 42, equal, so Long; "2.5" reads as 2.5
                // but CLng gives 2, so Double.
                typeCode = (static_cast<double>(l) == d) ? basic::vbLong : basic::vbDouble;
            } else {
                typeCode = basic::IsDate(v) ? basic::vbDate : basic::vbString;
            }
        }
        switch (typeCode) {
            case basic::vbInteger: case basic::vbLong: case basic::vbSingle: case basic::vbDouble:
            case basic::vbCurrency: case basic::vbBoolean: case basic::vbByte:
                // Text that is no number is replaced by Long 0, so the conversion below gets 0
                // (false for Boolean).
                if (!basic::IsNumeric(v)) v = int32_t{0};
                break;
            case basic::vbDate:
                if (!basic::IsDate(v)) v = int32_t{0};
                break;
            default:
                break;
        }
        switch (typeCode) {
            case basic::vbInteger: return basic::CInt(v);
            case basic::vbLong: return basic::CLng(v);
            // Single narrows through float and widens back, so 0.1 comes out as 0.100000001490116…
            // in a Double.
            case basic::vbSingle: return static_cast<double>(static_cast<float>(basic::CDbl(v)));
            case basic::vbDouble: return basic::CDbl(v);
            case basic::vbCurrency: return basic::CCur(v);
            case basic::vbDate: return basic::CDate(v);
            case basic::vbString: return basic::CStr(v);
            case basic::vbBoolean: return basic::CBool(v);
            // Variant returns the value itself, apart from blanks, which have already become "".
            case basic::vbVariant: return v;
            case basic::vbByte: return basic::CByte(v);
            default: return Variant();
        }
    } catch (...) { basic::Reraise("[FrameWork_ConvertType]"); }
}

bool CollectionKeyExists(const Variant& key, const basic::Collection& collection) {
    try {
        // Any exception from Item, whatever its cause, counts as absent. The item's value is
        // discarded.
        collection.Item(key);
        return true;
    } catch (...) {
        return false;
    }
}

int32_t GetVersionMajor() { return LEDGRA_VERSION_MAJOR; }
int32_t GetVersionMinor() { return LEDGRA_VERSION_MINOR; }
int32_t GetVersionRevision() { return LEDGRA_VERSION_PATCH; }

std::string GetVersionString() {
    return std::to_string(GetVersionMajor()) + "." + std::to_string(GetVersionMinor()) + "." +
           std::to_string(GetVersionRevision());
}

Variant GetVersionNumberFromLong(int32_t major, int32_t minor, int32_t revision) {
    try {
        // Worked: 3, 2, 118 gives 300000 + 2000 + 118 = 302118. The sum is formed in 64 bits so
        // the range test sees its true value.
        const int64_t n = int64_t{major} * 100000 + int64_t{minor} * 1000 + revision;
        if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
            basic::Raise(basic::err::Overflow, "", "Overflow");
        return static_cast<int32_t>(n);
    } catch (...) { basic::Reraise("[FrameWork_GetVersionNumberFromLong]"); }
}

int32_t GetVersionNumberFromString(std::string_view stamp) {
    try {
        // Without a colon find gives npos, and substr(0, npos) keeps the whole stamp.
        std::string_view version = stamp.substr(0, stamp.find(':'));
        const auto parts = basic::Split(version, ".");
        // Parts after the third are ignored.
        if (parts.size() < 3) basic::Raise(basic::err::SubscriptOutOfRange, "", "Subscript out of range");
        return basic::CLng(GetVersionNumberFromLong(basic::CLng(Variant(parts[0])), basic::CLng(Variant(parts[1])),
                                                    basic::CLng(Variant(parts[2]))));
    } catch (...) { basic::Reraise("[FrameWork_GetVersionNumberFromString]"); }
}

std::string GetSerialNumberFromString(std::string_view stamp) {
    const auto colon = stamp.find(':');
    // Only the first colon splits, so later colons stay in the serial.
    return colon == std::string_view::npos ? std::string() : std::string(stamp.substr(colon + 1));
}

std::string GetTimeStampSerial() {
    try {
        const basic::Date now = basic::Date::now();
        // At noon timePart is 0.5, which gives 43200 seconds. Near 86400 a float resolves steps of
        // about 0.008 s before the value is formatted to hundredths.
        const float seconds = static_cast<float>(now.timePart() * 86400.0);
        // The result has eight date digits followed by the eight-character seconds field, 16
        // characters in all.
        return basic::Format(Variant(now), "yyyymmdd") + basic::Format(Variant(static_cast<double>(seconds)), "00000.00");
    } catch (...) { basic::Reraise("[FrameWork_GetTimeStampSerial]"); }
}

}  // namespace FrameWork
