/*
 * Exercises clsUtil's text builders for SQL literals, CSV fields, file names, IN lists and
 * comma-separated matches, along with its sorting, date comparison and recordset-reading helpers.
 * Each is checked by comparing what it returns with an expected value. One const clsUtil and one
 * Null Variant are shared by every test. The tests that replace the clock or the login name set
 * them back before they finish. Several cases check the prefix of an Error's source or
 * description, which holds the bracketed names of the routines the error passed through.
 */
#include <gtest/gtest.h>

#include "common/clsUtil.h"
#include "platform/os/System.h"

using basic::Variant;

namespace {
// Held as const, so each method called on it here must be callable on a const object.
const clsUtil util;
// Variant::Null() is not the same as an empty Variant(): SQLFormatBoolean gives Null for Variant()
// but 0 for this value.
const Variant null = Variant::Null();
}  // namespace

TEST(clsUtil, SqlLiterals) {
    struct Case { std::string got, expected; };
    const basic::Date march5 = basic::Date::fromParts(2007, 3, 5, 14, 30);
    // For SQLFormatChar the second argument chooses between the SQL word Null and an empty
    // literal: empty text with true gives Null, and a Null with false gives two apostrophes. For
    // dates only a Null with true gives Null; empty or unreadable text gives 0.
    const Case cases[] = {
        {util.SQLFormatChar("O'Brien", false), "'O''Brien'"},
        {util.SQLFormatChar(null, true), "Null"},
        {util.SQLFormatChar(null, false), "''"},
        {util.SQLFormatChar("", true), "Null"},
        {util.SQLFormatChar("  ", true), "'  '"},
        {util.SQLFormatChar(int32_t{0}, true), "'0'"},
        {util.SQLFormatDate(march5, false), "'05-Mar-2007'"},
        {util.SQLFormatDate("", false), "0"},
        {util.SQLFormatDate("abc", true), "0"},
        {util.SQLFormatDate(null, true), "Null"},
        {util.SQLFormatNumber(int32_t{0}, false, true), "Null"},
        {util.SQLFormatNumber(int32_t{0}, false, false), "0"},
        {util.SQLFormatNumber("12a", true), "Null"},
        {util.SQLFormatNumber(null, false), "0"},
        {util.SQLFormatNumber(-3.5, false), "-3.5"},
        {util.SQLFormatNumber(basic::Currency::fromDouble(12.5), false), "12.5"},
        {util.SQLFormatNumber(basic::Currency::fromRaw(INT64_MAX), false), "922337203685477.5807"},   // every decimal
        {util.SQLFormatNumber(1234.5, false), "1234.5"},
        {util.SQLFormatBoolean(true, false), "-1"},
        {util.SQLFormatBoolean(false, false), "0"},
        {util.SQLFormatBoolean(Variant(), true), "Null"},
        {util.SQLFormatBoolean(null, true), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    // A text that is no boolean raises an Error instead of being formatted.
    EXPECT_THROW(util.SQLFormatBoolean("abc", false), basic::Error);
}

// SQLSafeStringApostrophe doubles each apostrophe in the caller's own string as well as returning
// it.
TEST(clsUtil, SafeStringsChangeTheirArgument) {
    std::string text = "it's";
    EXPECT_EQ(util.SQLSafeStringApostrophe(text), "it''s");
    EXPECT_EQ(text, "it''s");
    std::string quoted = "say \"hi\"";
    EXPECT_EQ(util.SQLSafeStringQuote(quoted), "say \"\"hi\"\"");
}

TEST(clsUtil, CsvFields) {
    // The cases trace the codes. With 8, texts come back quoted, with inner quotes doubled and a
    // CR LF pair replaced by a space and a dash. A Null gives an empty quoted field with -1 but
    // nothing at all with 3.
    struct Case { Variant value; int code; std::string expected; };
    const Case cases[] = {
        {"Smith, J", 8, "\"Smith, J\""},
        {"a \"b\"", 8, "\"a \"\"b\"\"\""},
        {"one\r\ntwo", 8, "\"one -two\""},
        {null, -1, "\"\""},
        {null, 3, ""},
        {"00123", -1, "00123"},
        {"abc", 3, ""},
        {12.5, -1, "12.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(util.CSVFormat(c.value, c.code), c.expected);
}

TEST(clsUtil, FileNamesAndCharacters) {
    // Each character a file name cannot hold is replaced by the given text, and surrounding spaces
    // are trimmed.
    EXPECT_EQ(util.CleanseFileName("A/B: C?", "-"), "A-B- C-");
    EXPECT_EQ(util.CleanseFileName("  Name  ", ""), "Name");
    EXPECT_EQ(util.RemoveChars("a-b_c", "-_"), "abc");
    // Matching is case-sensitive: only the lower-case a is removed.
    EXPECT_EQ(util.RemoveChars("Aa", "a"), "A");
    // Letters of more than one byte are removed or kept whole.
    EXPECT_EQ(util.RemoveChars("Pr\u00e9s\u00e8", "\u00e8"), "Pr\u00e9s");
    EXPECT_EQ(util.RemoveChars("a\u00e9b", "\u00e9-"), "ab");
}

TEST(clsUtil, InListsCannotChangeTheStatement) {
    // Texts are upper-cased and quoted, numbers are written bare, and each list ends with a space
    // after the closing parenthesis.
    EXPECT_EQ(util.BuildWhereFromArray({"tx", "ok"}, "State", false), "State IN ('TX','OK') ");
    EXPECT_EQ(util.BuildWhereFromArray({"1", "2"}, "ID", true), "ID IN (1,2) ");
    EXPECT_EQ(util.BuildWhereFromArray({"o'x"}, "State", false), "State IN ('O''X') ");
    // In numeric mode an element that is no number raises an Error instead of reaching the
    // statement. An empty list also raises one, whose description begins with the routine's
    // bracketed name.
    EXPECT_THROW(util.BuildWhereFromArray({"1) OR (1=1"}, "ID", true), basic::Error);
    try {
        util.BuildWhereFromArray({}, "ID", true);
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.description().rfind("[clsUtil:BuildWhereFromArray]", 0), 0u);
    }
}

TEST(clsUtil, MatchedElementsAndSort) {
    // Elements of the first list found in the second are kept, duplicates included, and sorted
    // ascending: 5,3,9,3 against 3,4,5 gives 3,3,5.
    EXPECT_EQ(util.GetMatchedElementsString("5,3,9,3", "3,4,5"), "3,3,5");
    EXPECT_EQ(util.GetMatchedElementsString("", "3,4"), "");
    EXPECT_EQ(util.GetMatchedElementsString("1,2", "3,4"), "");
    try {
        // The empty element between the commas fails inside the sort, so the source names both the
        // caller and QuickSort.
        util.GetMatchedElementsString("1,,2", "1");
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.source().rfind("[clsUtil_GetMatchedElementsString][clsUtil.QuickSort]", 0), 0u);
    }

    // Sorts a copy with QuickSortLong and reads each element back as a 32-bit integer. last is the
    // last index sorted, e.g. {3,1,2} with last 1 sorts only the first two and gives {1,3,2}. desc
    // reverses the order.
    auto sorted = [](std::vector<Variant> v, std::optional<int32_t> last = std::nullopt, bool desc = false) {
        util.QuickSortLong(v, last, desc);
        std::vector<int32_t> out;
        for (auto& x : v) out.push_back(basic::CLng(x));
        return out;
    };
    EXPECT_EQ(sorted({3, 1, 2}), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sorted({1, 3, 2}, std::nullopt, true), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(sorted({3, 1, 2}, 1), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(sorted({}), std::vector<int32_t>{});
    EXPECT_EQ(sorted({7}), std::vector<int32_t>{7});
    // An element with a fraction is compared by its value and comes back through the swap as a whole number.
    EXPECT_EQ(sorted({int32_t{1}, 2.7}), (std::vector<int32_t>{1, 3}));
    // In descending order, 2.7 and 2.2 are ordered by value and read back rounded to 3 and 2.
    EXPECT_EQ(sorted({2.7, 2.2, int32_t{1}}, std::nullopt, true), (std::vector<int32_t>{3, 2, 1}));
    try {
        std::vector<Variant> three{3, 1, 2};
        // Index 3 is one past the end of a three-element vector, so the sort raises
        // SubscriptOutOfRange.
        util.QuickSortLong(three, 3);
        FAIL() << "a last index past the array was accepted";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::SubscriptOutOfRange);
        EXPECT_EQ(e.source().rfind("[clsUtil.QuickSort]", 0), 0u);
    }
    std::vector<Variant> many;
    // Since 7919 and 1000 share no factor, the 500 values are distinct and scrambled.
    for (int i = 0; i < 500; ++i) many.emplace_back((i * 7919) % 1000);
    const auto big = sorted(many);
    EXPECT_TRUE(std::is_sorted(big.begin(), big.end()));
}

TEST(clsUtil, DatesAndNvl) {
    const basic::Date d = basic::Date::fromParts(2020, 1, 2);
    const basic::Date e = basic::Date::fromParts(2021, 1, 2);
    // A Null on either side yields the other date.
    EXPECT_EQ(util.MaxDate(d, null), Variant(d));
    EXPECT_EQ(util.MinDate(null, d), Variant(d));
    EXPECT_EQ(util.MaxDate(d, e), Variant(e));
    EXPECT_EQ(util.MinDate(d, e), Variant(d));
    EXPECT_EQ(util.MaxDate(d, "01/02/2020"), Variant(d));  // a tie returns the first argument
    // The clock is replaced so that the both-Null case, which returns the current time, has a
    // known result, and it is restored right after.
    basic::Date::setClock([] { return basic::Date::fromParts(2030, 6, 1, 8, 0, 0); });
    EXPECT_EQ(util.MaxDate(null, null), Variant(basic::Date::fromParts(2030, 6, 1, 8, 0, 0)));
    basic::Date::setClock(nullptr);
    // NVL turns Null into 0 and numeric text into its value.
    EXPECT_EQ(util.NVL(null), 0);
    EXPECT_EQ(util.NVL("7.5"), 7.5);
    EXPECT_EQ(util.DebugPrintArrayLong({1, 2, 3}), "1,2,3");
}

#include "platform/ado/Ado.h"

namespace {
// Builds a static, read-only recordset with a single ID column and one row per value, attached
// with no connection.
std::shared_ptr<ado::Recordset> idRows(std::vector<basic::Variant> values) {
    ado::ResultSet result;
    result.columns.push_back(ado::ColumnInfo{"ID", ado::adVariant, 0, "", ""});
    for (auto& v : values) result.rows.push_back({v});
    auto rs = std::make_shared<ado::Recordset>();
    rs->attach(nullptr, std::move(result), ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
}
}  // namespace

TEST(clsUtil, BuildStringFromFieldData) {
    auto numbers = idRows({int32_t{1}, int32_t{2}, int32_t{3}});
    // The field name is matched regardless of case, and reading leaves the recordset at EOF.
    EXPECT_EQ(util.BuildStringFromFieldData(*numbers, "id", true, ","), "1,2,3");
    EXPECT_TRUE(numbers->EOF_());
    // Read again from the first row after being read to the end.
    EXPECT_EQ(util.BuildStringFromFieldData(*numbers, "ID", true, ", "), "1, 2, 3");
    EXPECT_EQ(util.BuildStringFromFieldData(*idRows({}), "ID", true, ","), "");

    auto texts = idRows({"O'Neil", null, "x"});
    // A Null text is an empty quoted text, so an IN list made of it stays valid; a Null number adds nothing.
    EXPECT_EQ(util.BuildStringFromFieldData(*texts, "ID", false, ","), "'O''Neil','','x'");
    // In numeric mode a Null leaves an empty element, so both separators stay: 1, Null, 3 gives
    // 1,,3.
    EXPECT_EQ(util.BuildStringFromFieldData(*idRows({int32_t{1}, null, int32_t{3}}), "ID", true, ","), "1,,3");

    // Numeric mode takes numbers only, so a value cannot change the statement it goes into.
    auto hostile = idRows({int32_t{1}, "2) OR (1=1"});
    try {
        util.BuildStringFromFieldData(*hostile, "ID", true, ",");
        FAIL() << "a text that is no number was accepted";
    } catch (const basic::Error& e) {
        // The refusal is a TypeMismatch whose source begins with the routine's bracketed name.
        EXPECT_EQ(e.number(), basic::err::TypeMismatch);
        EXPECT_EQ(e.source().rfind("[clsUtil.BuildStringFromField]", 0), 0u);
    }
}

TEST(clsUtil, UserAndMachineNames) {
    // The login name is overridden here and the override is cleared, so later code sees the real
    // name.
    os::setLoginNameForTests(std::string("jdoe"));
    EXPECT_EQ(util.GetUserName(), "jdoe");
    os::setLoginNameForTests(std::nullopt);
    // The computer name must match the platform's machine name and must not be empty.
    EXPECT_EQ(util.GetComputerName(), os::MachineName());
    EXPECT_FALSE(util.GetComputerName().empty());
}
