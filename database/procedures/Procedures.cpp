/*
 * Keeps a process-wide registry of procedures, each a named parameter list with a body written in
 * C++, and runs them through Invoke. Invoke finds a procedure without regard to case or a leading
 * "dbo.", binds the arguments by position and then by name, and fills in defaults. It converts
 * each value to its parameter's type, raising server-style messages, then runs the body on a Call
 * inside a transaction or a savepoint. Through Call a body reads its values, sets outputs, runs
 * statements through the Executor, returns rows and creates work tables. Work table names carry
 * their creation time, which DropStaleWorkTables reads back to drop tables older than a day.
 */
#include "database/procedures/Procedures.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "database/functions/Functions.h"
#include "database/functions/SqlDate.h"
#include "platform/basic/Strings.h"

namespace procedures {
namespace {

constexpr int32_t kSqlError = static_cast<int32_t>(0x80040E14u);
constexpr const char* kSource = ado::ProviderSource;

// Strips a leading "dbo." in any case only when more follows it, then lowercases the rest, so
// "DBO.GetX" and "getx" map to the same entry.
std::string key(std::string_view name) {
    if (name.size() > 4 && basic::EqualsNoCase(name.substr(0, 4), "dbo.")) name.remove_prefix(4);
    return basic::LCase(name);
}

// Function-local statics are built on first use, so Register and Find can run before or after
// other static initialisation; each of them locks this mutex.
std::mutex& registryMutex() { static std::mutex m; return m; }
std::map<std::string, std::shared_ptr<Procedure>>& registry() {
    static std::map<std::string, std::shared_ptr<Procedure>> r;
    return r;
}

// Gives the text that conversions work on: true and false become "1" and "0", and doubles keep 15
// significant digits. Currency gets four decimals, dates get ISO text, and any other alternative
// gives an empty string.
std::string variantText(const basic::Variant& v) {
    return std::visit([](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, bool>) return x ? "1" : "0";
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) { char b[64]; std::snprintf(b, sizeof b, "%.15g", x); return b; }
        else if constexpr (std::is_same_v<T, basic::Currency>) { char b[64]; std::snprintf(b, sizeof b, "%.4f", x.toDouble()); return b; }
        else if constexpr (std::is_same_v<T, basic::Date>) return functions::FormatIso(functions::SqlDateTime::fromSerial(x.serial()));
        else return std::string();
    }, v.storage());
}

// The number a value holds, or nullopt for text that is no number.
std::optional<double> variantNumber(const basic::Variant& v, bool& wasText) {
    // wasText is reset first and set only for strings. Callers use it to treat text apart: integer
    // conversion refuses fractional text but truncates fractional numbers.
    wasText = false;
    return std::visit([&](const auto& x) -> std::optional<double> {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return x ? 1.0 : 0.0;
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) return static_cast<double>(x);
        else if constexpr (std::is_same_v<T, double>) return x;
        else if constexpr (std::is_same_v<T, basic::Currency>) return x.toDouble();
        else if constexpr (std::is_same_v<T, basic::Date>) return x.serial() - 2;   // as the server: days from 1900
        else if constexpr (std::is_same_v<T, std::string>) {
            wasText = true;
            std::string s(basic::TrimWhitespace(x));
            // Blank or whitespace-only text counts as zero. strtod must consume the whole trimmed
            // text, so "12abc" gives nullopt.
            if (s.empty()) return 0.0;
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            if (end && *end == 0) return d;
            return std::nullopt;
        } else return std::nullopt;
    }, v.storage());
}

// Names nested savepoints proc_1, proc_2 and so on. Invoke increments it on entry and decrements
// it after the release, on success and on failure alike.
std::atomic<int> savepointDepth{0};

}  // namespace

// Drops one leading "@" so that the message names the field without the parameter sigil.
std::string TextTooLong(std::string_view field, int32_t size, int64_t length) {
    if (!field.empty() && field.front() == '@') field.remove_prefix(1);
    return ado::TextTooLong(field, size, length);
}

basic::Variant ConvertArgument(const basic::Variant& value, const Parameter& p, std::string_view procedure) {
    // Null, Empty and Missing all become Null before any type check, so no conversion error is
    // ever raised for them.
    if (value.isNull() || value.isEmpty() || value.isMissing()) return basic::Variant::Null();
    bool wasText = false;
    switch (p.type) {
    case ado::adInteger: case ado::adSmallInt: case ado::adTinyInt: case ado::adBigInt: {
        auto n = variantNumber(value, wasText);
        // A double 3.7 is truncated to 3, the text "3.7" raises the varchar-to-int error, and the
        // text "3" is accepted.
        if (!n || (wasText && *n != std::trunc(*n)))
            basic::Raise(kSqlError, kSource, "Error converting data type varchar to int.");
        double t = std::trunc(*n);
        // Ranges are checked from widest to narrowest. For a tinyint parameter, 300 passes the int
        // check and then fails with "value = 300.".
        if (t < INT32_MIN || t > INT32_MAX)
            basic::Raise(kSqlError, kSource, "Arithmetic overflow error converting expression to data type int.");
        if (p.type == ado::adSmallInt && (t < INT16_MIN || t > INT16_MAX))
            basic::Raise(kSqlError, kSource, "Arithmetic overflow error converting expression to data type smallint.");
        if (p.type == ado::adTinyInt && (t < 0 || t > 255))
            basic::Raise(kSqlError, kSource, "Arithmetic overflow error for data type tinyint, value = " +
                                                 std::to_string(static_cast<long long>(t)) + ".");
        // Only smallint gets an int16; every other integer type comes back as int32.
        if (p.type == ado::adSmallInt) return basic::Variant(static_cast<int16_t>(t));
        return basic::Variant(static_cast<int32_t>(t));
    }
    case ado::adBoolean: {
        // Numbers and numeric text give true when nonzero. Only text that is no number is tested
        // for "true" or "false" in any case, so "TRUE" gives true and "yes" raises.
        auto n = variantNumber(value, wasText);
        if (!n) {
            std::string s = variantText(value);
            if (basic::EqualsNoCase(s, "true")) return basic::Variant(true);
            if (basic::EqualsNoCase(s, "false")) return basic::Variant(false);
            basic::Raise(kSqlError, kSource, "Error converting data type varchar to bit.");
        }
        return basic::Variant(*n != 0);
    }
    case ado::adCurrency: {
        if (std::holds_alternative<basic::Currency>(value.storage())) return value;
        // An amount given as text is held against the range of money digit by digit, as the
        // same amount written in an exec text is: its Double may be a bound's although the
        // amount is beyond it ("922337203685477.5808").
        if (const auto* text = std::get_if<std::string>(&value.storage())) {
            int64_t amount = 0;
            // Amount is exact and returned as is, and Overflow raises. NotDecimal falls through to
            // the numeric path below.
            switch (functions::ParseMoneyText(*text, amount)) {
            case functions::MoneyText::Amount: return basic::Variant(basic::Currency::fromRaw(amount));
            case functions::MoneyText::Overflow: basic::Raise(kSqlError, kSource, functions::kMoneyOverflow);
            case functions::MoneyText::NotDecimal: break;
            }
        }
        auto n = variantNumber(value, wasText);
        if (!n) basic::Raise(kSqlError, kSource, "Error converting data type varchar to money.");
        // On the numeric path the range is checked on the double before it is scaled to
        // ten-thousandths.
        if (!functions::InMoneyRange(*n)) basic::Raise(kSqlError, kSource, functions::kMoneyOverflow);
        return basic::Variant(basic::Currency::fromRaw(functions::MoneyTenThousandths(*n)));
    }
    case ado::adDouble: {
        auto n = variantNumber(value, wasText);
        if (!n) basic::Raise(kSqlError, kSource, "Error converting data type varchar to float.");
        return basic::Variant(*n);
    }
    case ado::adDate: case ado::adDBTimeStamp: {
        // Dates pass unchanged and strings are parsed as SQL date text. A number n is taken as
        // server days and stored as serial n + 2, the inverse of the -2 that variantNumber applies
        // to dates.
        if (std::holds_alternative<basic::Date>(value.storage())) return value;
        if (value.isString()) {
            auto d = functions::ParseSqlDate(std::get<std::string>(value.storage()));
            if (!d) basic::Raise(kSqlError, kSource, "Error converting data type varchar to datetime.");
            return basic::Variant(basic::Date(d->serial()));
        }
        auto n = variantNumber(value, wasText);
        if (!n) basic::Raise(kSqlError, kSource, "Error converting data type to datetime.");
        if (!functions::InDateRange(*n)) basic::Raise(kSqlError, kSource, functions::kDateOverflow);
        return basic::Variant(basic::Date(functions::SqlDateTime::fromSerial(*n + 2).serial()));
    }
    case ado::adChar: case ado::adVarChar: case ado::adLongVarChar: case ado::adVarWChar: case ado::adBSTR: {
        std::string s = variantText(value);
        // Dates become text through FormatStyle style 0 rather than the ISO form that variantText
        // gives.
        if (std::holds_alternative<basic::Date>(value.storage()))
            s = functions::FormatStyle(functions::SqlDateTime::fromSerial(std::get<basic::Date>(value.storage()).serial()), 0);
        // Only input parameters with a positive size are checked. The byte length is a first test
        // and the character count decides, so text that is longer in bytes but not in counted
        // characters passes whole.
        if (p.size > 0 && static_cast<int32_t>(s.size()) > p.size && p.direction == ado::adParamInput) {
            // An input text longer than its declared size is refused, never cut: a cut text is
            // a changed one nobody was told of. Characters are counted as the columns count them.
            const int64_t chars = ado::CharacterCount(s);
            if (chars > p.size) basic::Raise(kSqlError, kSource, TextTooLong(p.name, p.size, chars));
        }
        return basic::Variant(s);
    }
    // Types not listed above pass through unchanged.
    default:
        (void)procedure;
        return value;
    }
}

Call::Call(ado::Session& session, const Procedure& procedure, std::vector<basic::Variant> values, Executor executor)
    : session_(session), procedure_(procedure), values_(std::move(values)), executor_(std::move(executor)) {}

// values_ is parallel to procedure_.parameters, so a case-insensitive match at index i selects
// value i. An unknown name raises the same message Invoke uses for a misnamed argument.
const basic::Variant& Call::operator[](std::string_view parameter) const {
    for (size_t i = 0; i < procedure_.parameters.size(); ++i)
        if (basic::EqualsNoCase(procedure_.parameters[i].name, parameter)) return values_[i];
    basic::Raise(kSqlError, kSource, std::string(parameter) + " is not a parameter for procedure " + procedure_.name + ".");
}

void Call::setOutput(std::string_view parameter, basic::Variant value) {
    for (size_t i = 0; i < procedure_.parameters.size(); ++i)
        if (basic::EqualsNoCase(procedure_.parameters[i].name, parameter)) { values_[i] = std::move(value); return; }
    basic::Raise(kSqlError, kSource, std::string(parameter) + " is not a parameter for procedure " + procedure_.name + ".");
}

// While rowsSet_ is false, each statement that reports a count of zero or more overwrites the
// call's count, so the last such statement's count is kept. Negative counts leave it as it was.
ado::Outcome Call::execute(std::string_view text, const std::vector<basic::Variant>& parameters) {
    ado::Outcome o = executor_(text, parameters);
    if (!rowsSet_ && o.rowsAffected >= 0) rowsAffected_ = o.rowsAffected;
    return o;
}

// Returns the first column of the first row of the first result set, or Null when any of these is
// absent.
basic::Variant Call::value(std::string_view text, const std::vector<basic::Variant>& parameters) {
    ado::Outcome o = executor_(text, parameters);
    if (o.results.empty() || o.results[0].rows.empty() || o.results[0].rows[0].empty()) return basic::Variant::Null();
    return o.results[0].rows[0][0];
}

// Zero numbers and blank text also mean no date. Anything else goes through ConvertArgument as an
// adDate, so its errors match those of date parameters.
basic::Variant DateOrNull(const basic::Variant& value, std::string_view procedure) {
    if (value.isNull() || value.isEmpty() || value.isMissing() || (value.isNumber() && value.toDouble() == 0) ||
        (value.isString() && basic::TrimWhitespace(value.toString()).empty()))
        return basic::Variant::Null();
    return ConvertArgument(value, Parameter{"", ado::adDate, 8}, procedure);
}

// Appends every result set of the statement, in order, after those already collected.
void Call::returnRows(std::string_view text, const std::vector<basic::Variant>& parameters) {
    ado::Outcome o = executor_(text, parameters);
    for (auto& r : o.results) results_.push_back(std::move(r));
}

void Call::returnRows(ado::ResultSet rows) { results_.push_back(std::move(rows)); }

namespace {

// A work table's names: the server folds the schema's names to lower case, so its work
// tables are named in lower case too, and the program's spelling of their columns is kept for
// the results that show them.
std::string quotedWorkTableName(std::string_view name, bool postgres = false) {
    // Embedded double quotes are doubled, and for postgres every character is lowercased: My"T
    // becomes "my""t".
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += postgres ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return quoted + "\"";
}

// A declared type of the embedded backend's vocabulary in the server's.
std::string postgresWorkType(const std::string& type) {
    const std::string upper = basic::UCase(type);
    if (upper == "INTEGER PRIMARY KEY AUTOINCREMENT") return "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    if (upper == "INTEGER" || upper == "INT") return "integer";
    if (upper == "BIT") return "smallint";
    if (upper == "MONEY") return "numeric(19,4)";
    if (upper == "DATETIME") return "timestamp(3)";
    if (upper == "FLOAT" || upper == "REAL") return "double precision";
    // Text types lose any COLLATE clause and take "C": "VARCHAR(50) COLLATE X" becomes
    // "VARCHAR(50) COLLATE "C"".
    if (upper.find("CHAR") != std::string::npos || upper.find("TEXT") != std::string::npos)
        return type.substr(0, upper.find(" COLLATE")) + " COLLATE \"C\"";
    return type;
}

std::string workTableDdl(ado::Session& session, const std::vector<std::pair<std::string, std::string>>& columns,
                         std::string_view name) {
    // For postgres each type is translated and each column's spelling is registered. Other
    // backends keep the type but give text columns without a collation SSCI.
    const bool postgres = session.backend() == "postgres";
    std::string ddl = "CREATE TABLE " + quotedWorkTableName(name, postgres) + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string type = columns[i].second;
        std::string upper = basic::UCase(type);
        if (postgres) {
            type = postgresWorkType(type);
            ado::registerNameSpelling(columns[i].first);
        } else if ((upper.find("CHAR") != std::string::npos || upper.find("TEXT") != std::string::npos) &&
                   upper.find("COLLATE") == std::string::npos) {
            type += " COLLATE SSCI";
        }
        ddl += (i ? ", " : "") + quotedWorkTableName(columns[i].first, postgres) + " " + type;
    }
    return ddl + ")";
}

// "wt_", the time in milliseconds and a counter with a random part: 16 characters.
std::string newWorkTableName() {
    static std::mutex mutex;
    static unsigned counter = 0;
    static std::mt19937_64 rng{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Writes v as exactly width base-36 digits, most significant first, with leading zeros; higher
    // digits beyond width are dropped.
    auto base36 = [&](uint64_t v, size_t width) {
        std::string s(width, '0');
        for (size_t i = width; i-- > 0;) { s[i] = digits[v % 36]; v /= 36; }
        return s;
    };
    uint64_t ms = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch()).count());
    std::lock_guard lock(mutex);
    // The counter wraps at 1296 and fills the upper two digits, and the random part fills the
    // lower two. Counter 5 and random 7 give 5 * 1296 + 7 = 6487; the largest value, 36^4 - 1,
    // still fits in four digits.
    return "wt_" + base36(ms, 9) + base36((counter++ % 1296) * 1296 + rng() % 1296, 4);
}

}  // namespace

std::string Call::createWorkTable(const std::vector<std::pair<std::string, std::string>>& columns) {
    // A name another call holds already (another program on the same database in the same
    // millisecond) is passed over, never dropped: its table is that call's result.
    for (int attempt = 0;; ++attempt) {
        std::string name = newWorkTableName();
        try {
            session_.executeNative(workTableDdl(session_, columns, name));
            return name;
        } catch (const basic::Error&) {
            if (attempt >= 4) throw;
        }
    }
}

std::string Call::createWorkTable(const std::vector<std::pair<std::string, std::string>>& columns,
                                  const std::string& name) {
    // Any existing table of that name is dropped first, so its rows are lost and the new columns
    // apply.
    session_.executeNative("DROP TABLE IF EXISTS " + quotedWorkTableName(name, session_.backend() == "postgres"));
    session_.executeNative(workTableDdl(session_, columns, name));
    return name;
}

namespace {

// The database's tables whose names begin with `prefix` (letters compared without case), or
// the one so named when `exact`.
std::vector<std::string> tablesNamed(ado::Session& session, const std::string& name, bool exact) {
    // For a prefix search, '_', '%' and '\' are escaped with a backslash and '%' is appended, so
    // "wt_" becomes "wt\_%" and matches only a literal underscore.
    std::string pattern = name;
    if (!exact) {
        pattern.clear();
        for (char c : name) {
            if (c == '_' || c == '%' || c == '\\') pattern += '\\';
            pattern += c;
        }
        pattern += '%';
    }
    const bool sqlite = session.backend() == "sqlite";
    std::string sql = sqlite ? "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                             : "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND ";
    // For an exact name, sqlite compares with NOCASE, while other backends lower both sides.
    sql += exact ? (sqlite ? "name = ? COLLATE NOCASE" : "LOWER(table_name) = LOWER(?)")
                 : (sqlite ? "name LIKE ? ESCAPE '\\'" : "LOWER(table_name) LIKE LOWER(?) ESCAPE '\\'");
    std::vector<std::string> names;
    for (auto& result : session.executeNative(sql, {basic::Variant(pattern)}).results)
        for (auto& row : result.rows)
            if (!row.empty()) names.push_back(row[0].toString());
    return names;
}

}  // namespace

std::string Call::createWorkTableIfMissing(const std::vector<std::pair<std::string, std::string>>& columns,
                                           const std::string& name) {
    // An existing table is kept with its rows; its columns are not compared with `columns`.
    if (tablesNamed(session_, name, true).empty()) session_.executeNative(workTableDdl(session_, columns, name));
    return name;
}

bool IsStaleWorkTable(std::string_view name, int64_t nowMilliseconds) {
    // "wt_", nine base-36 digits of the creation time, four of a counter (newWorkTableName).
    if (name.size() != 16 || basic::LCase(std::string(name.substr(0, 3))) != "wt_") return false;
    int64_t created = 0;
    for (char c : name.substr(3, 9)) {
        const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Any character that is not a base-36 digit marks the name as not one of ours, so it is
        // not stale.
        int digit = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'z' ? d - 'a' + 10 : -1;
        if (digit < 0) return false;
        created = created * 36 + digit;
    }
    constexpr int64_t kDay = 24LL * 60 * 60 * 1000;
    // A table is stale only when strictly more than 24 hours have passed since its creation time.
    return nowMilliseconds - created > kDay;
}

int DropStaleWorkTables(ado::Session& session) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    int dropped = 0;
    // The prefix query matches any table starting with "wt_"; only those whose names decode as
    // older than a day are dropped and counted.
    for (const auto& name : tablesNamed(session, "wt_", false)) {
        if (!IsStaleWorkTable(name, now)) continue;
        session.executeNative("DROP TABLE IF EXISTS " + quotedWorkTableName(name, session.backend() == "postgres"));
        ++dropped;
    }
    return dropped;
}

void Register(Procedure procedure) {
    std::lock_guard lock(registryMutex());
    std::string k = key(procedure.name);
    // Registering a name that is already present replaces the earlier procedure.
    registry()[k] = std::make_shared<Procedure>(std::move(procedure));
}

const Procedure* Find(std::string_view name) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(key(name));
    return it == registry().end() ? nullptr : it->second.get();
}

ado::Outcome Invoke(ado::Session& session, std::string_view name, const std::vector<Argument>& arguments,
                    const Executor& executor, std::vector<std::pair<std::string, basic::Variant>>* outputs) {
    std::string shown(name);
    // Error messages show the name without its "dbo." prefix.
    if (shown.size() > 4 && key(shown.substr(0, 4)) == "dbo.") shown = shown.substr(4);
    const Procedure* proc = Find(name);
    if (!proc) basic::Raise(kSqlError, kSource, "Could not find stored procedure '" + shown + "'.");

    // Bind: by position first, then by name.
    const auto& params = proc->parameters;
    // Every value starts as Missing, and given records which parameters the caller truly supplied.
    std::vector<basic::Variant> values(params.size(), basic::Variant::Missing());
    std::vector<bool> given(params.size(), false);
    std::vector<std::string> decimals(params.size());
    size_t position = 0;
    for (const auto& a : arguments) {
        size_t index;
        if (a.name.empty()) {
            if (position >= params.size())
                basic::Raise(kSqlError, kSource, "Procedure or function " + proc->name + " has too many arguments specified.");
            index = position++;
        } else {
            index = params.size();
            for (size_t i = 0; i < params.size(); ++i)
                if (basic::EqualsNoCase(params[i].name, a.name)) { index = i; break; }
            if (index == params.size())
                basic::Raise(kSqlError, kSource, a.name + " is not a parameter for procedure " + proc->name + ".");
        }
        // An argument marked default or holding Missing counts as not given, so the parameter's
        // default applies. A later argument for the same index overwrites an earlier one.
        given[index] = !a.isDefault && !a.value.isMissing();
        if (given[index]) {
            values[index] = a.value;
            decimals[index] = a.decimalText;
        }
    }
    for (size_t i = 0; i < params.size(); ++i) {
        const Parameter& p = params[i];
        if (!given[i]) {
            // A parameter not given takes its default if it has one. Otherwise an output or
            // input-output parameter gets Null, and any other parameter raises.
            if (!p.defaultValue.isMissing()) values[i] = p.defaultValue;
            else if (p.direction == ado::adParamOutput || p.direction == ado::adParamInputOutput) values[i] = basic::Variant::Null();
            else
                basic::Raise(kSqlError, kSource, "Procedure or function '" + proc->name + "' expects parameter '" + p.name +
                                                     "', which was not supplied.");
        }
        // An amount the text wrote is held against the range of money digit by digit: its
        // Double may be a bound's although the amount is beyond it.
        int64_t amount = 0;
        // When the caller kept the literal's text, that text decides the amount over the Double
        // bound above.
        if (p.type == ado::adCurrency && !decimals[i].empty()) {
            switch (functions::ParseMoneyText(decimals[i], amount)) {
            case functions::MoneyText::Amount: values[i] = basic::Variant(basic::Currency::fromRaw(amount)); break;
            case functions::MoneyText::Overflow: basic::Raise(kSqlError, kSource, functions::kMoneyOverflow);
            case functions::MoneyText::NotDecimal: break;
            }
        }
        values[i] = ConvertArgument(values[i], p, proc->name);
    }

    Call call(session, *proc, std::move(values), executor);
    // The outermost call owns the transaction and commits or rolls it back. A call made inside an
    // open transaction uses a numbered savepoint instead, so only its own work is undone.
    bool own = !session.inTransaction();
    std::string savepoint;
    if (own) session.begin();
    else {
        savepoint = "proc_" + std::to_string(++savepointDepth);
        session.executeNative("SAVEPOINT " + savepoint);
    }
    try {
        proc->body(call);
        if (own) session.commit();
        else { session.executeNative("RELEASE " + savepoint); --savepointDepth; }
    } catch (...) {
        // Errors from the rollback are swallowed so that the body's exception is the one that
        // propagates.
        try {
            if (own) session.rollback();
            else { session.executeNative("ROLLBACK TO " + savepoint); session.executeNative("RELEASE " + savepoint); --savepointDepth; }
        } catch (...) {
        }
        throw;
    }
    // The identity and the outputs are copied only after the body and the commit or release have
    // succeeded.
    if (call.identitySet()) session.setIdentity(call.identity());
    if (outputs) {
        outputs->clear();
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].direction != ado::adParamInput) outputs->emplace_back(params[i].name, call.values()[i]);
    }
    ado::Outcome out;
    out.results = std::move(call.results());
    out.rowsAffected = call.rowsAffected();
    return out;
}

}  // namespace procedures
