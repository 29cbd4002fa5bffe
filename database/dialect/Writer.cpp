/*
 * Translates a parsed statement tree into one backend's SQL text, along with the list of
 * parameters it takes and a description of the columns it returns. Spelling objects supply the
 * backend-specific parts: identifier quoting, function names, collation, LIKE, LIMIT, row ids and
 * identity returns; SpellingFor picks one by backend name. The private Writer walks the tree
 * recursively. Each expression becomes a Typed value holding its SQL and an inferred SqlType, and
 * the coercion helpers use these to convert constants at translation time as the server would,
 * raising SqlError when a value does not convert. Parameters are appended to Writer::params in the
 * order expr visits them. Lifted literals are first written as marks, and placeLiftedLiterals
 * turns them into '?' parameters after the statement is written. LiteralSql later applies a lifted
 * literal's recorded conversions to its run-time value.
 */
#include "database/dialect/Writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "database/dialect/Errors.h"
#include "database/functions/SqlDate.h"
#include "platform/basic/Strings.h"

namespace dialect {

// ---- SQLite spelling ----------------------------------------------------------------------------

std::string SqliteSpelling::quote(std::string_view name) const {
    // Embedded double quotes are doubled and case is kept, so a"b becomes "a""b".
    std::string r = "\"";
    for (char c : name) { if (c == '"') r += '"'; r += c; }
    return r + "\"";
}
// Every logical function name gets the same prefix, so fn("int", …) is written srv_int(…).
std::string SqliteSpelling::function(std::string_view logical) const { return "srv_" + std::string(logical); }
// Puts the SSCI collation after the expression; callers pass the expression through atom first, so
// that COLLATE applies to the whole expression and not only its last operand.
std::string SqliteSpelling::collateText(const std::string& expr) const { return expr + " COLLATE SSCI"; }
std::string SqliteSpelling::concat(const std::string& a, const std::string& b) const { return "(" + a + " || " + b + ")"; }
std::string SqliteSpelling::limit(const std::string& count) const { return " LIMIT " + count; }
std::string SqliteSpelling::rowId() const { return "rowid"; }

// The value's trailing blanks are cut but the pattern's are not, so 'DALLAS ' matches 'DALLAS'.
// Case handling is left to the backend's own LIKE. ESCAPE is added only when the statement gave an
// escape.
std::string Spelling::plainLike(const std::string& value, const std::string& pattern, const std::string* escape,
                                bool negated) const {
    std::string s = "(rtrim(" + value + ", ' ')" + (negated ? " NOT LIKE " : " LIKE ") + pattern;
    if (escape) s += " ESCAPE " + *escape;
    return s + ")";
}

// ---- PostgreSQL spelling ------------------------------------------------------------------------

std::string PostgresSpelling::quote(std::string_view name) const {
    // Every character is lower-cased as well as quoted, so a quoted name matches one that the
    // server folded to lower case when it was created unquoted: CustName becomes "custname".
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return r + "\"";
}
std::string PostgresSpelling::function(std::string_view logical) const { return "srv_" + std::string(logical); }
// Text is compared through the key srv_ssci produces, under the byte-wise "C" collation, so both
// sides must go through the same key for the comparison to hold.
std::string PostgresSpelling::collateText(const std::string& expr) const { return "srv_ssci(" + expr + ") COLLATE \"C\""; }
// Gives the bare key, with no collation; it is used on both sides of comparisons, in GROUP BY
// terms and in IN lists when the spelling keys both sides.
std::string PostgresSpelling::textKey(const std::string& expr) const { return "srv_ssci(" + expr + ")"; }
// The collation compares without regard to case; trailing blanks are cut so that they do not
// count either (the value keeps its case; a text of blanks only stays as it is, so that a
// blank entry of a list still shows).
std::string PostgresSpelling::distinctText(const std::string& expr) const {
    // For example, 'Ann  ' becomes 'Ann', while '   ' stays '   ' because its trimmed form is
    // empty. Either result is then compared under ssci_blind.
    return "((CASE WHEN rtrim(" + expr + ", ' ') = '' THEN " + expr + " ELSE rtrim(" + expr + ", ' ') END) COLLATE ssci_blind)";
}
std::string PostgresSpelling::concat(const std::string& a, const std::string& b) const { return "(" + a + " || " + b + ")"; }
std::string PostgresSpelling::limit(const std::string& count) const { return " LIMIT " + count; }
std::string PostgresSpelling::rowId() const { return "ctid"; }
// The server's LIKE has '\\' for escape unless told otherwise, and compares case.
std::string PostgresSpelling::plainLike(const std::string& value, const std::string& pattern, const std::string* escape,
                                        bool negated) const {
    // Both sides are upper-cased under "C" so that case does not count. With no escape given,
    // ESCAPE '' turns off the backslash default, so a '\' in the pattern is matched as itself.
    return "(upper(rtrim(" + value + ", ' ') COLLATE \"C\")" + (negated ? " NOT LIKE " : " LIKE ") + "upper(" + pattern +
           " COLLATE \"C\") ESCAPE " + (escape ? *escape : std::string("''")) + ")";
}
std::string PostgresSpelling::truth(const std::string& expr, bool negated) const {
    // The server-side matcher returns a number, so truth compares it with 1, or with 0 when
    // negated; a NULL result stays NULL either way.
    return "(" + expr + (negated ? " = 0)" : " = 1)");
}
// RETURNING makes the INSERT give back the identity value of each row it adds; statement reports
// this through returnsIdentity.
std::string PostgresSpelling::returningIdentity(const std::string& column) const { return " RETURNING " + column; }

// There is one function-local instance per spelling, and it lives for the whole process, so the
// returned pointer stays valid. Any other backend name yields nullptr, which callers must check.
const Spelling* SpellingFor(const std::string& backend) {
    static const SqliteSpelling sqlite;
    static const PostgresSpelling postgres;
    if (backend == "sqlite") return &sqlite;
    if (backend == "postgres") return &postgres;
    return nullptr;
}

// ---- catalog helpers ----------------------------------------------------------------------------

namespace {
using basic::EqualsNoCase;
using basic::UCase;
}  // namespace

// Linear search ignoring case; the first matching column wins, and nullptr means the table has no
// such column.
const ColumnDef* TableDef::find(std::string_view column) const {
    for (const auto& c : columns)
        if (EqualsNoCase(c.name, column)) return &c;
    return nullptr;
}

// Sets *size from the digits after the first '(', or to 0 when there is none, before typing. The
// tests then run in a fixed order and the first match wins: "VARCHAR(40)" is Text with size 40,
// "DECIMAL(10,2)" is Float with size 10 (atoi stops at the comma), "BIGINT" is Int because BIT is
// matched only as a prefix, and "" is Unknown.
SqlType TypeFromDeclared(std::string_view declared, int* size) {
    std::string u = UCase(declared);
    if (size) {
        *size = 0;
        auto open = u.find('(');
        if (open != std::string::npos) *size = std::atoi(u.c_str() + open + 1);
    }
    auto has = [&](const char* w) { return u.find(w) != std::string::npos; };
    // This test follows the size step, so an empty declaration still resets *size to 0.
    if (u.empty()) return SqlType::Unknown;
    if (has("DATE") || has("TIME")) return SqlType::Date;
    if (has("MONEY")) return SqlType::Money;
    if (u.rfind("BIT", 0) == 0 || u == "BOOLEAN") return SqlType::Bit;
    if (has("INT")) return SqlType::Int;
    if (has("CHAR") || has("TEXT") || has("CLOB")) return SqlType::Text;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("DEC") || has("NUMERIC")) return SqlType::Float;
    return SqlType::Unknown;
}

namespace {

// Bit counts as numeric here, so comparisons and coercions treat a flag like a number.
bool isNumeric(SqlType t) { return t == SqlType::Int || t == SqlType::Float || t == SqlType::Money || t == SqlType::Bit; }

// The order used when two types meet: Date ranks above every numeric type, and Text is the lowest
// known type. Unknown and Null rank 0, so any known type wins over them.
int rank(SqlType t) {
    switch (t) {
    case SqlType::Date: return 6;
    case SqlType::Float: return 5;
    case SqlType::Money: return 4;
    case SqlType::Int: return 3;
    case SqlType::Bit: return 2;
    case SqlType::Text: return 1;
    default: return 0;
    }
}
// A tie keeps a. For example, higher(Int, Float) is Float and higher(Unknown, Text) is Text.
SqlType higher(SqlType a, SqlType b) { return rank(a) >= rank(b) ? a : b; }
// Bits are promoted to Int first, so Bit + Bit gives Int. Int + Money gives Money through higher.
// A Text, Date or Unknown operand makes the result Unknown, which tells the caller that this is
// not plain arithmetic.
SqlType arithmetic(SqlType a, SqlType b) {
    if (a == SqlType::Bit) a = SqlType::Int;
    if (b == SqlType::Bit) b = SqlType::Int;
    if (!isNumeric(a) || !isNumeric(b)) return SqlType::Unknown;
    return higher(a, b);
}

// Single quotes are doubled, so O'Neil becomes 'O''Neil'.
std::string quoteLiteral(std::string_view s) {
    std::string r = "'";
    for (char c : s) { if (c == '\'') r += '\''; r += c; }
    return r + "'";
}

// A number literal as the backend reads it: ".01" → "0.01", "-.5" → "-0.5".
std::string numberText(std::string_view t) {
    // At most one of the two rewrites applies, because "-.5" does not start with '.'.
    std::string s(t);
    if (!s.empty() && s[0] == '.') s = "0" + s;
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') s = "-0" + s.substr(1);
    return s;
}

// Which conversions of a constant change it, and the type it then has: the same for every
// value of the literal's kind, so that a literal lifted out of the text is typed as its value
// would be.
std::optional<SqlType> convertedType(Expr::Kind kind, SqlType target) {
    // A string may be converted to Date or to any numeric type. A number or hex constant may be
    // converted to Date, Text, Bit or Money. Every other pair, such as a number to Int or Float,
    // or a string to Text, gives nullopt, and coerceLiteral then leaves the literal as written.
    if (kind == Expr::Kind::String) {
        if (target == SqlType::Date || isNumeric(target)) return target;
    } else if (kind == Expr::Kind::Number || kind == Expr::Kind::Hex) {
        if (target == SqlType::Date || target == SqlType::Text || target == SqlType::Bit || target == SqlType::Money)
            return target;
    }
    return std::nullopt;
}

// A number text literal as the server converts it, as the backend's number literal.
std::optional<std::string> numberFromText(std::string_view text, bool integerOnly) {
    // The parsing is left to ParseNumberText. An integer comes back as its decimal digits. A real
    // is refused when integerOnly is set, so '1.5' cannot become an Int or a Bit; otherwise it is
    // printed with %.17g, which is enough digits to read back the same double.
    int64_t whole = 0;
    double real = 0;
    switch (functions::ParseNumberText(text, whole, real)) {
    case functions::NumberKind::Int: return std::to_string(whole);
    case functions::NumberKind::Real: {
        if (integerOnly) return std::nullopt;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", real);
        return std::string(buf);
    }
    case functions::NumberKind::None: break;
    }
    return std::nullopt;
}

// The date is written in ISO form, quoted as a text literal.
std::string dateLiteral(const functions::SqlDateTime& d) { return quoteLiteral(functions::FormatIso(d)); }

// A money constant at four decimals; one beyond the range of money is refused, as the
// server refuses it. A decimal constant is read digit by digit (moneyText), so that an amount
// just beyond a bound is refused although its Double is the bound's; one of another form
// (hexadecimal) is a whole number that a Double holds exactly.
std::string moneyLiteral(double v) {
    // The range check comes before the bound checks below, so only values inside the money range
    // reach them.
    if (!functions::InMoneyRange(v)) SqlError(functions::kMoneyOverflow);
    // The Doubles nearest the bounds stand for the bounds, which no Double holds (an exact
    // money column would refuse the Double's own value).
    if (v >= 922337203685477.5807) return "922337203685477.5807";
    if (v <= -922337203685477.5808) return "-922337203685477.5808";
    char buf[64];
    // As printf's "%.4f" writes it in the C locale.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, functions::RoundMoney(v), std::chars_format::fixed, 4);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// A decimal text as a money constant; nothing when it is no decimal number.
std::optional<std::string> moneyText(std::string_view text) {
    // Reads the amount digit by digit through ParseMoneyText and writes it back with
    // MoneyDecimalText. Overflow raises the money overflow error; text that is not decimal gives
    // nullopt, so the caller falls back to reading it as a number.
    int64_t amount = 0;
    switch (functions::ParseMoneyText(text, amount)) {
    case functions::MoneyText::Amount: return functions::MoneyDecimalText(amount);
    case functions::MoneyText::Overflow: SqlError(functions::kMoneyOverflow);
    case functions::MoneyText::NotDecimal: break;
    }
    return std::nullopt;
}

// The constant `e`, written `sql` so far, converted to `target` (one convertedType allows), as
// the server converts constants: a value that does not convert raises the server's error.
std::string convertedText(const Expr& e, const std::string& sql, SqlType target) {
    // For a string: Date goes through ParseSqlDate. Money first tries the exact decimal reading,
    // then a general number. Int and Bit accept only whole numbers: '12' becomes 12, '1.5' raises
    // the int conversion error, and '7' as a Bit becomes 1.
    if (e.kind == Expr::Kind::String) {
        if (target == SqlType::Date) {
            auto d = functions::ParseSqlDate(e.text);
            if (!d) SqlError("Conversion failed when converting date and/or time from character string.");
            return dateLiteral(*d);
        }
        if (target == SqlType::Money)
            if (auto money = moneyText(e.text)) return *money;
        // Int and Bit targets accept only whole numbers, so a real text reaches the int error
        // message below rather than the numeric one.
        auto n = numberFromText(e.text, target == SqlType::Int || target == SqlType::Bit);
        if (!n) {
            if (target == SqlType::Int || target == SqlType::Bit)
                SqlError("Conversion failed when converting the varchar value '" + e.text + "' to data type int.");
            SqlError("Error converting data type varchar to numeric.");
        }
        if (target == SqlType::Money) return moneyLiteral(std::strtod(n->c_str(), nullptr));
        // numberFromText writes a zero integer as "0", so any text that reads as integer zero
        // gives bit 0; every other whole number gives 1.
        return target == SqlType::Bit ? (*n == "0" ? "0" : "1") : *n;
    }
    // A decimal number constant is read for money by its digits, so an amount just past a bound is
    // refused even when its double would round onto the bound.
    if (target == SqlType::Money && e.kind == Expr::Kind::Number)
        if (auto money = moneyText(e.text)) return *money;
    // A hex constant is read as an unsigned 64-bit value and then turned into a double; a decimal
    // one is read after numberText normalization.
    double v = e.kind == Expr::Kind::Hex ? static_cast<double>(std::strtoull(e.text.c_str(), nullptr, 16))
                                         : std::strtod(numberText(e.text).c_str(), nullptr);
    switch (target) {
    case SqlType::Date: {
        if (!functions::InDateRange(v)) SqlError(functions::kDateOverflow);
        return dateLiteral(functions::SqlDateTime::fromSerial(v + 2));
    }
    // A hex constant becomes the text of its decimal value as already written (literalBase writes
    // 0x1F as 31, so it becomes '31'). A decimal constant keeps its written digits, with a leading
    // 0 added before the point.
    case SqlType::Text: return quoteLiteral(e.kind == Expr::Kind::Hex ? sql : numberText(e.text));
    // Any nonzero value gives 1; the default branch covers the Money target for hex constants, and
    // for decimal ones that moneyText did not accept.
    case SqlType::Bit: return v != 0 ? "1" : "0";
    default: return moneyLiteral(v);
    }
}

// A constant as written in the backend's SQL before any conversion.
std::string literalBase(const Expr& e) {
    // Hex is written as a signed decimal integer, strings and every other kind as quoted text.
    // This is the starting point that both translation-time and run-time conversions build on.
    switch (e.kind) {
    case Expr::Kind::Number: return numberText(e.text);
    case Expr::Kind::Hex: return std::to_string(static_cast<long long>(std::strtoull(e.text.c_str(), nullptr, 16)));
    default: return quoteLiteral(e.text);
    }
}

// A literal lifted out of the text: which one, and the conversions made to it so far.
struct LiftVariant {
    // literal is the index stored in ParameterSource::index, and conversions grows by one entry
    // each time coerceLiteral converts this literal. A conversion adds a new variant rather than
    // editing the old one, so a Typed copied earlier, such as the IN operand, still refers to its
    // own variant.
    int literal = 0;
    std::vector<SqlType> conversions;
};

// Lifted literals stand in the SQL being written as kLiftMark, their number, kLiftEnd; once
// the statement is written they become '?' parameters in the order they stand there.
constexpr char kLiftMark = '\x02';
// A mark is the start byte, the decimal variant number, then this byte. placeLiftedLiterals finds
// the end with find and reads the number with stoi.
constexpr char kLiftEnd = '\x03';

// An entry of a FROM list. alias falls back to the table name. def is null when the catalog does
// not know the table, and for derived tables, whose columns instead come from their select.
struct Source {
    std::string alias;
    std::string table;
    const TableDef* def = nullptr;
    bool derived = false;
    std::vector<OutputColumn> columns;   // of a derived table
};

// Scopes form a chain through outer, so name lookup walks outward and a subquery can see the
// enclosing query's sources. Scopes live on the stack of the Writer call that builds them, and an
// inner scope is used only while those calls run.
struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
};

struct Typed {
    // sql is what the expression is written as so far. node points into the parsed tree; coercions
    // read its kind and text.
    std::string sql;
    SqlType type = SqlType::Unknown;
    const Expr* node = nullptr;
    // Set for constants, NULL and date-part names; only these can be rewritten by coerceLiteral.
    bool literal = false;
    int lift = -1;             // a lifted literal: its variant (Writer::lifts_)
    // Set when the value is a column reference; info then holds what columnOf found, or only the
    // name when the column is unknown.
    bool column = false;
    OutputColumn info;
};

struct SelectOut {
    std::string sql;
    std::vector<OutputColumn> columns;
    // Kept without collation or alias so that ORDER BY can reuse an item's plain expression.
    std::vector<std::string> itemSql;    // each output column's expression, without its alias
};

// Holds state for a single statement: params, lifts_, insertTargets_ and returnsIdentity_ all
// accumulate while statement() runs. WriteStatement therefore builds a fresh Writer for each call.
class Writer {
public:
    Writer(Catalog& catalog, const Spelling& sp) : catalog_(catalog), sp_(sp) {}

    // User and Identity parameters are pushed in the order expr reaches them; this is their order
    // in the final list unless placeLiftedLiterals interleaves lifted ones.
    std::vector<ParameterSource> params;

    // Dispatches on the statement kind. Parameters and lifted literals are settled after the SQL
    // is complete, because their final order depends on where the marks ended up in the text.
    NativeStatement statement(const Statement& st) {
        NativeStatement out;
        switch (st.kind) {
        case Statement::Kind::Select: {
            SelectOut s = select(*st.select, nullptr);
            out.sql = std::move(s.sql);
            out.columns = std::move(s.columns);
            out.returnsRows = true;
            break;
        }
        case Statement::Kind::Insert:
            out.sql = insert(st);
            out.returnsIdentity = returnsIdentity_;
            break;
        case Statement::Kind::Update: out.sql = update(st); break;
        case Statement::Kind::Delete: out.sql = remove(st); break;
        case Statement::Kind::DropTable:
            out.sql = std::string("DROP TABLE ") + (st.ifExists ? "IF EXISTS " : "") + tableName(st.table);
            break;
        // TRUNCATE is written as an unconditional DELETE of every row.
        case Statement::Kind::Truncate: out.sql = "DELETE FROM " + tableName(st.table); break;
        case Statement::Kind::Raw:
            out.sql = st.raw;
            // Raw text is passed through untouched; its parameters are the statement's user
            // parameters, numbered consecutively from firstParameter.
            for (int i = 0; i < st.parameterCount; ++i) params.push_back({ParameterSource::Kind::User, st.firstParameter + i, {}});
            break;
        case Statement::Kind::Exec: SqlError("A procedure call cannot be written as SQL.");
        }
        // Moved out, so params is left empty by the time placeLiftedLiterals reads out.parameters.
        out.parameters = std::move(params);
        if (!lifts_.empty()) placeLiftedLiterals(out);
        return out;
    }

private:
    Catalog& catalog_;
    const Spelling& sp_;
    // select() moves this out as it starts, so only the outermost select of an INSERT … SELECT
    // sees the targets; every nested select starts with none.
    std::vector<SqlType> insertTargets_;   // INSERT … SELECT: the target column types, consumed by the select
    // Indexed by the number written inside each lift mark.
    std::vector<LiftVariant> lifts_;
    bool returnsIdentity_ = false;

    // What follows an INSERT into `def` so that the session learns the identity it gave.
    std::string identityReturned(const TableDef* def) {
        // Looks only at the first identity column. When the spelling gives an empty clause,
        // returnsIdentity_ stays false and the INSERT is not marked as returning rows.
        if (!def) return {};
        for (const auto& c : def->columns)
            if (c.identity) {
                std::string r = sp_.returningIdentity(sp_.quote(c.name));
                returnsIdentity_ = !r.empty();
                return r;
            }
        return {};
    }

    // Returns the new variant's index, which is the number its mark carries.
    int addLift(LiftVariant variant) {
        lifts_.push_back(std::move(variant));
        return static_cast<int>(lifts_.size()) - 1;
    }
    // For lift 3 this gives the mark byte, "3", then the end byte.
    static std::string liftMark(int lift) { return kLiftMark + std::to_string(lift) + kLiftEnd; }

    // Turns the marks of lifted literals into '?' parameters. The parameters are listed in the
    // order their '?' stand in the statement: the other parameters keep the order they were
    // written in, and a lifted literal takes its place where its mark stands.
    void placeLiftedLiterals(NativeStatement& out) const {
        // For example, text `a = ? AND b = <mark 0>` with parameters [User 1] becomes `a = ? AND b
        // = ?` with [User 1, Literal].
        std::string sql;
        sql.reserve(out.sql.size());
        std::vector<ParameterSource> placed;
        placed.reserve(out.parameters.size() + lifts_.size());
        size_t nextOther = 0;
        // Tracks whether the scan is inside a quoted text or identifier, so a '?' inside quotes is
        // copied as is and takes no parameter.
        char quote = 0;
        for (size_t i = 0; i < out.sql.size(); ++i) {
            char c = out.sql[i];
            if (quote) {
                // In 'it''s' the second quote ends the quoted run and the third starts a new one,
                // so the doubled quote is handled without special code.
                if (c == quote) quote = 0;   // a doubled quote closes and opens again
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '?') {
                // An ordinary '?' takes the next non-lifted parameter in pushed order; a '?'
                // beyond their count takes none.
                if (nextOther < out.parameters.size()) placed.push_back(out.parameters[nextOther++]);
            } else if (c == kLiftMark) {
                size_t end = out.sql.find(kLiftEnd, i);
                // The digits between the mark and its end are the variant's index in lifts_.
                const LiftVariant& v = lifts_[static_cast<size_t>(std::stoi(out.sql.substr(i + 1, end - i - 1)))];
                ParameterSource p;
                p.kind = ParameterSource::Kind::Literal;
                p.index = v.literal;
                p.conversions = v.conversions;
                placed.push_back(std::move(p));
                sql += '?';
                // Jumps to the end byte; continue then skips the end byte itself and the copy
                // below.
                i = end;
                continue;
            }
            sql += c;
        }
        while (nextOther < out.parameters.size()) placed.push_back(out.parameters[nextOther++]);
        out.sql = std::move(sql);
        out.parameters = std::move(placed);
    }

    // Builds a call to a logical function under the spelling's name. On both spellings shown,
    // fn("int", {"x"}) gives srv_int(x).
    std::string fn(std::string_view logical, const std::vector<std::string>& args) const {
        std::string r = sp_.function(logical) + "(";
        for (size_t i = 0; i < args.size(); ++i) r += (i ? ", " : "") + args[i];
        return r + ")";
    }

    // Uses the catalog's spelling of a known table, and the name as written otherwise.
    std::string tableName(const std::string& name) {
        const TableDef* def = catalog_.table(name);
        return sp_.quote(def ? def->name : name);
    }

    // ---- literals and conversions ------------------------------------------------------------

    // A literal converted to `target` at translation time, as the server converts constants.
    // A lifted literal (its value known only when the statement runs) gets the same type and
    // notes the conversion, which is made on its value then (LiteralSql).
    Typed coerceLiteral(const Typed& t, SqlType target) {
        // Non-literals, NULL and nodeless values pass through unchanged, as does any pair that
        // convertedType leaves alone.
        if (!t.literal || !t.node || t.node->kind == Expr::Kind::Null) return t;
        std::optional<SqlType> type = convertedType(t.node->kind, target);
        if (!type) return t;
        Typed r = t;
        r.type = *type;
        // A lifted literal stays a parameter: it gets a copy of its variant with this conversion
        // appended, and a fresh mark, so LiteralSql repeats the same conversion on the run-time
        // value.
        if (t.lift >= 0) {
            LiftVariant converted = lifts_[static_cast<size_t>(t.lift)];
            converted.conversions.push_back(target);
            r.lift = addLift(std::move(converted));
            r.sql = liftMark(r.lift);
        } else {
            r.sql = convertedText(*t.node, t.sql, target);
        }
        return r;
    }

    // A value stored into a column of type `target` (INSERT, UPDATE SET, ISNULL's second argument).
    Typed coerceValue(const Typed& t, SqlType target) {
        // An unknown target (unknown table or column) and a NULL value are left as they are.
        if (target == SqlType::Unknown || t.type == SqlType::Null) return t;
        // For a spelling that stores integers through a conversion, a literal is converted first.
        // A Float, a Text or a parameter is then wrapped in int: the string '12' already became 12
        // and stays bare, while 1.5 keeps its Float type (Number to Int is not a literal
        // conversion) and is written through int.
        if (target == SqlType::Int && sp_.storesIntegersThroughConversion()) {
            Typed r = t.literal ? coerceLiteral(t, target) : t;
            const bool parameter = r.node && r.node->kind == Expr::Kind::Parameter;
            if (r.type == SqlType::Float || r.type == SqlType::Text || parameter) {
                r.sql = fn("int", {r.sql});
                r.type = SqlType::Int;
            }
            return r;
        }
        if (t.literal) return coerceLiteral(t, target);
        Typed r = t;
        // Non-literals are wrapped only when their type differs from the target. Money accepts Int
        // and Bit unwrapped, and Int and Float wrap only Text.
        switch (target) {
        case SqlType::Date:
            if (t.type != SqlType::Date) { r.sql = fn("datetime", {t.sql}); r.type = SqlType::Date; }
            break;
        case SqlType::Money:
            if (t.type != SqlType::Money && t.type != SqlType::Int && t.type != SqlType::Bit) { r.sql = fn("money", {t.sql}); r.type = SqlType::Money; }
            break;
        case SqlType::Bit:
            if (t.type != SqlType::Bit) { r.sql = fn("bit", {t.sql}); r.type = SqlType::Bit; }
            break;
        case SqlType::Int:
            if (t.type == SqlType::Text) { r.sql = fn("int", {t.sql}); r.type = SqlType::Int; }
            break;
        case SqlType::Float:
            if (t.type == SqlType::Text) { r.sql = fn("float", {t.sql}); r.type = SqlType::Float; }
            break;
        default: break;
        }
        return r;
    }

    // Two sides of a comparison: constants take the other side's type; a text compared
    // with a date is read as a date.
    void coercePair(Typed& a, Typed& b) {
        // A number compared with a bit compares as a number (the bit is the lower type), so
        // "Flag = -1" is false for a set flag, as on the server.
        auto target = [](const Typed& lit, SqlType other) {
            // Against a Bit, a non-text constant is typed as Int. So -1 stays a number (Number to
            // Int changes nothing), while a text '1' is converted to a bit.
            return other == SqlType::Bit && lit.type != SqlType::Text ? SqlType::Int : other;
        };
        // Only one side is converted, and only a constant facing a typed non-constant. When both
        // sides are constants of which just one is numeric, the other is converted to its type:
        // '5' = 5 becomes 5 = 5.
        if (a.literal && !b.literal && (b.type == SqlType::Date || isNumeric(b.type))) a = coerceLiteral(a, target(a, b.type));
        else if (b.literal && !a.literal && (a.type == SqlType::Date || isNumeric(a.type))) b = coerceLiteral(b, target(b, a.type));
        else if (a.literal && b.literal && a.type != b.type && isNumeric(a.type) != isNumeric(b.type)) {
            if (isNumeric(a.type)) b = coerceLiteral(b, a.type); else a = coerceLiteral(a, b.type);
        }
        // A text compared with a number constant is read as a number, as the server converts
        // the text side: "RetailerStoreNo = 56" finds '0056', and a text that is no number
        // raises the server's conversion error. (Against a numeric column the backend converts
        // the text by itself.)
        auto textSide = [&](Typed& t, const Typed& n) {
            if (!t.literal && t.type == SqlType::Text && n.literal && n.node &&
                (n.node->kind == Expr::Kind::Number || n.node->kind == Expr::Kind::Hex)) {
                // The text side is read as an int for an Int constant and as a float otherwise;
                // after this it carries the constant's type.
                t.sql = fn(n.type == SqlType::Int ? "int" : "float", {t.sql});
                t.type = n.type;
            }
        };
        textSide(a, b);
        textSide(b, a);
        auto dateSide = [&](Typed& d, Typed& o) {
            // A date compared with a text or a parameter wraps the other side in datetime. A
            // parameter is Unknown, so without this it would be compared by the backend's own
            // rules.
            if (d.type == SqlType::Date && !o.literal && o.type != SqlType::Date &&
                (o.type == SqlType::Text || (o.node && o.node->kind == Expr::Kind::Parameter))) {
                o.sql = fn("datetime", {o.sql});
                o.type = SqlType::Date;
            }
        };
        dateSide(a, b);
        dateSide(b, a);
    }

    // Counts as a text comparison only when one side is Text and neither side is numeric or Date;
    // Text against Unknown (a parameter, say) counts.
    bool textCompare(const Typed& a, const Typed& b) const {
        bool anyText = a.type == SqlType::Text || b.type == SqlType::Text;
        bool other = isNumeric(a.type) || isNumeric(b.type) || a.type == SqlType::Date || b.type == SqlType::Date;
        return anyText && !other;
    }

    std::string atom(const std::string& s) const {
        // Values that start with a bracket, a quote or '?' are treated as already whole. Otherwise
        // any space causes wrapping: srv_left("n", 3) becomes (srv_left("n", 3)), so a following
        // COLLATE applies to the whole call.
        if (s.empty() || s.front() == '(' || s.front() == '\'' || s.front() == '"' || s.front() == '?') return s;
        for (char c : s) if (c == ' ') return "(" + s + ")";
        return s;
    }

    // ---- names ---------------------------------------------------------------------------------

    const Source* findSource(const Scope* scope, std::string_view qualifier, const Scope** where = nullptr) const {
        // Scopes are searched innermost first. Within each scope, aliases are matched before table
        // names, and a derived table can be named only by its alias; where receives the scope in
        // which the source was found.
        for (const Scope* s = scope; s; s = s->outer) {
            for (const auto& src : s->sources)
                if (EqualsNoCase(src.alias, qualifier)) { if (where) *where = s; return &src; }
            for (const auto& src : s->sources)
                if (!src.derived && EqualsNoCase(src.table, qualifier)) { if (where) *where = s; return &src; }
        }
        return nullptr;
    }

    bool columnOf(const Source& src, std::string_view name, OutputColumn& out) const {
        // A derived column must have a name to be found. Its base table and column are cleared,
        // since it comes from a select rather than straight from a table.
        if (src.derived) {
            for (const auto& c : src.columns)
                if (!c.name.empty() && EqualsNoCase(c.name, name)) {
                    out = c;
                    out.name = c.name;
                    out.baseTable.clear();
                    out.baseColumn.clear();
                    return true;
                }
            return false;
        }
        if (!src.def) return false;
        const ColumnDef* c = src.def->find(name);
        if (!c) return false;
        out.name = c->name;
        // When the spelling folds names and the catalog holds the name in lower case, the name as
        // the statement wrote it is reported: custname referenced as CustName is reported as
        // CustName.
        if (sp_.foldsNames() && basic::LCase(c->name) == c->name) out.name = std::string(name);
        out.type = c->type;
        out.size = c->size;
        out.fixedLength = c->fixedLength;
        // Columns of a view carry no base table or column.
        if (!src.def->isView) { out.baseTable = src.def->name; out.baseColumn = c->name; }
        return true;
    }

    Typed column(const Expr& e, const Scope* scope) {
        Typed t;
        t.node = &e;
        t.column = true;
        const std::string& name = e.parts.back();
        t.info.name = name;
        // A qualified name uses the part before the last as its qualifier. The SQL names the
        // source's alias, or the qualifier as written when no source matches; in that case the
        // type stays Unknown.
        if (e.parts.size() >= 2) {
            const std::string& q = e.parts[e.parts.size() - 2];
            const Source* src = findSource(scope, q);
            if (src) columnOf(*src, name, t.info);
            t.sql = sp_.quote(src ? src->alias : q) + "." + sp_.quote(name);
        } else {
            // An unqualified name binds to the first source in the innermost scope that has the
            // column, and is written unqualified for the backend to resolve.
            for (const Scope* s = scope; s; s = s->outer) {
                bool found = false;
                for (const auto& src : s->sources)
                    if (columnOf(src, name, t.info)) { found = true; break; }
                if (found) break;
            }
            t.sql = sp_.quote(name);
        }
        t.type = t.info.type;
        return t;
    }

    // ---- expressions ---------------------------------------------------------------------------

    Typed literal(const Expr& e, std::string sql, SqlType type) {
        // Builds a constant that coercion may rewrite; made below builds values that have no node
        // and are never rewritten.
        Typed t;
        t.node = &e;
        t.sql = std::move(sql);
        t.type = type;
        t.literal = true;
        return t;
    }

    Typed made(std::string sql, SqlType type) {
        Typed t;
        t.sql = std::move(sql);
        t.type = type;
        return t;
    }

    std::string condition(const ExprPtr& e, const Scope* scope) { return expr(e, scope).sql; }

    Typed expr(const ExprPtr& ep, const Scope* scope) {
        const Expr& e = *ep;
        switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::Hex:
        case Expr::Kind::String: {
            // The type of a number follows how it is written, not its value.
            SqlType type = e.kind == Expr::Kind::String ? SqlType::Text
                           : e.kind == Expr::Kind::Hex || e.text.find_first_of(".eE") == std::string::npos ? SqlType::Int
                                                                                                         : SqlType::Float;
            // A number is Int unless it contains '.', 'e' or 'E': 15 and 0x1F are Int, 1.5 and 1e3
            // are Float. A lifted constant gets a fresh variant with no conversions and is written
            // as its mark.
            if (!e.lifted) return literal(e, literalBase(e), type);
            int lift = addLift(LiftVariant{e.literal, {}});
            Typed t = literal(e, liftMark(lift), type);
            t.lift = lift;
            return t;
        }
        case Expr::Kind::Null: return literal(e, "NULL", SqlType::Null);
        // A date-part name such as the first argument of DATEADD goes to the logical function as
        // quoted text.
        case Expr::Kind::DatePart: return literal(e, quoteLiteral(e.text), SqlType::Text);
        case Expr::Kind::Column: return column(e, scope);
        case Expr::Kind::Star: SqlError("Incorrect syntax near '*'.");
        case Expr::Kind::Parameter: {
            // The node is kept so that coercions can recognize a parameter; its type stays
            // Unknown.
            params.push_back({ParameterSource::Kind::User, e.index, {}});
            Typed t = made("?", SqlType::Unknown);
            t.node = &e;
            return t;
        }
        case Expr::Kind::Identity:
            params.push_back({ParameterSource::Kind::Identity, 0, {}});
            return made("?", SqlType::Int);
        case Expr::Kind::Variable: SqlError("Must declare the scalar variable \"" + e.text + "\".");
        case Expr::Kind::Unary: {
            Typed a = expr(e.args[0], scope);
            // NOT and ~ always give Int; unary minus keeps the operand's type but returns a made
            // value, so a negated constant is no longer a literal.
            if (e.text == "NOT") return made("(NOT " + a.sql + ")", SqlType::Int);
            if (e.text == "~") return made("(~" + a.sql + ")", SqlType::Int);
            return made("(-" + a.sql + ")", a.type);
        }
        case Expr::Kind::Binary: return binary(e, scope);
        case Expr::Kind::Function: return function(e, scope);
        case Expr::Kind::Case: return caseExpr(e, scope);
        case Expr::Kind::Cast: return cast(e, scope);
        case Expr::Kind::In: {
            Typed x = expr(e.args[0], scope);
            std::string list, keyedItems;
            SqlType itemType = SqlType::Unknown;
            if (e.select) {
                // A subquery list takes its item type from the first output column.
                SelectOut s = select(*e.select, scope);
                list = s.sql;
                if (!s.columns.empty()) itemType = s.columns[0].type;
            } else {
                // Each item is coerced against a copy of the operand. Only the first item's change
                // to the operand is kept, so a text column IN (1, 2) is read as an int for the
                // whole list.
                for (size_t i = 1; i < e.args.size(); ++i) {
                    Typed v = expr(e.args[i], scope);
                    Typed xx = x;
                    coercePair(xx, v);
                    if (i == 1) x.sql = xx.sql, x.type = xx.type;
                    itemType = higher(itemType, v.type);
                    list += (i > 1 ? ", " : "") + v.sql;
                    keyedItems += (i > 1 ? ", " : "") + sp_.textKey(v.sql);
                }
            }
            std::string left = x.sql;
            // A text operand against items that are neither numeric nor dates compares as text. A
            // spelling that does not key both sides collates the operand only; a keying spelling
            // keys the operand and every item.
            if (x.type == SqlType::Text && !isNumeric(itemType) && itemType != SqlType::Date) {
                if (!sp_.keysBothSides()) {
                    left = sp_.collateText(atom(left));
                } else {
                    left = sp_.textKey(left);
                    if (e.select) {
                        // The subquery is wrapped so that its single column, renamed v, can go
                        // through the key.
                        list = "SELECT " + sp_.textKey(sp_.quote("__in") + "." + sp_.quote("v")) + " FROM (" + list + ") AS " +
                               sp_.quote("__in") + " (" + sp_.quote("v") + ")";
                    } else {
                        list = keyedItems;
                    }
                }
            }
            return made("(" + left + (e.negated ? " NOT IN (" : " IN (") + list + "))", SqlType::Int);
        }
        case Expr::Kind::Between: {
            Typed x = expr(e.args[0], scope), lo = expr(e.args[1], scope), hi = expr(e.args[2], scope);
            // The operand is coerced separately against each bound. The upper bound's version wins
            // when it changed and the operand is not a constant; when both versions are constants,
            // the date-typed one wins.
            Typed x2 = x;
            coercePair(x, lo);
            coercePair(x2, hi);
            if (x2.sql != x.sql && !x.literal) x = x2;   // the value side converted for the upper bound
            if (x.literal && x2.literal) x = x2.type == SqlType::Date ? x2 : x;
            std::string left = x.sql, low = lo.sql, high = hi.sql;
            // Text handling applies only when both comparisons are text comparisons.
            if (textCompare(x, lo) && textCompare(x, hi)) {
                if (sp_.keysBothSides()) left = sp_.textKey(left), low = sp_.textKey(low), high = sp_.textKey(high);
                else left = sp_.collateText(atom(left));
            }
            return made("(" + left + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + low + " AND " + high + ")", SqlType::Int);
        }
        case Expr::Kind::IsNull: {
            Typed x = expr(e.args[0], scope);
            return made("(" + x.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)"), SqlType::Int);
        }
        case Expr::Kind::Like: {
            Typed x = expr(e.args[0], scope), pat = expr(e.args[1], scope);
            Typed esc;
            if (e.args.size() > 2) esc = expr(e.args[2], scope);
            // The server ignores trailing blanks of the value matched ('DALLAS ' LIKE 'Dallas').
            // The backend's LIKE serves plain patterns, matched against the value without its
            // trailing blanks: exact as long as the pattern holds no blank and no '_', which
            // could match one. [classes], such patterns and patterns known only at run time go
            // to the server's own matcher.
            bool plain = pat.literal && pat.node && pat.node->kind == Expr::Kind::String &&
                         pat.node->text.find_first_of("[ _") == std::string::npos;
            if (!plain) {
                std::vector<std::string> a{x.sql, pat.sql};
                if (e.args.size() > 2) a.push_back(esc.sql);
                // For example, 'Dal%' stays on the backend's LIKE, while 'A_C' or a parameter
                // pattern goes through the server's like function, whose result truth turns into a
                // condition.
                return made(sp_.truth(fn("like", a), e.negated), SqlType::Int);
            }
            return made(sp_.plainLike(x.sql, pat.sql, e.args.size() > 2 ? &esc.sql : nullptr, e.negated), SqlType::Int);
        }
        case Expr::Kind::Exists: {
            SelectOut s = select(*e.select, scope);
            return made("(EXISTS (" + s.sql + "))", SqlType::Int);
        }
        case Expr::Kind::Subquery: {
            SelectOut s = select(*e.select, scope);
            // A scalar subquery takes the type of its first output column, or Unknown when none is
            // known.
            return made("(" + s.sql + ")", s.columns.empty() ? SqlType::Unknown : s.columns[0].type);
        }
        }
        // Reached only for kinds that none of the cases above return or raise for.
        SqlError("Unsupported expression.");
    }

    Typed binary(const Expr& e, const Scope* scope) {
        const std::string& op = e.text;
        if (op == "AND" || op == "OR") {
            // AND and OR combine conditions and give Int, without coercion.
            Typed a = expr(e.args[0], scope), b = expr(e.args[1], scope);
            return made("(" + a.sql + " " + op + " " + b.sql + ")", SqlType::Int);
        }
        Typed a = expr(e.args[0], scope), b = expr(e.args[1], scope);
        if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            coercePair(a, b);
            std::string left = a.sql, right = b.sql;
            // For a text comparison, a keying spelling keys both sides; otherwise only the right
            // side is collated, which is enough for COLLATE to govern the comparison.
            if (textCompare(a, b)) {
                if (sp_.keysBothSides()) left = sp_.textKey(left), right = sp_.textKey(right);
                else right = sp_.collateText(atom(right));
            }
            return made("(" + left + " " + op + " " + right + ")", SqlType::Int);
        }
        if (op == "+") {
            // A NULL operand makes the whole sum NULL, typed with the other side's type.
            if (a.type == SqlType::Null || b.type == SqlType::Null) return made("NULL", higher(a.type, b.type));
            SqlType num = arithmetic(a.type, b.type);
            // A money sum is rounded to four decimals by the money function.
            if (num == SqlType::Money) return made(fn("money", {"(" + a.sql + " + " + b.sql + ")"}), num);
            if (num != SqlType::Unknown) return made("(" + a.sql + " + " + b.sql + ")", num);
            // Text + Text is concatenation, and date + number adds days, whichever side the date
            // is on.
            if (a.type == SqlType::Text && b.type == SqlType::Text) return made(sp_.concat(a.sql, b.sql), SqlType::Text);
            if (a.type == SqlType::Date && isNumeric(b.type)) return made(fn("dateadd", {"'day'", b.sql, a.sql}), SqlType::Date);
            if (b.type == SqlType::Date && isNumeric(a.type)) return made(fn("dateadd", {"'day'", a.sql, b.sql}), SqlType::Date);
            // Any other pair is left to the run-time add. Its type is Unknown when one side is
            // Text and the other Unknown, such as a parameter, since that could be either a sum or
            // a concatenation.
            SqlType t = a.type == SqlType::Text && b.type == SqlType::Text ? SqlType::Text
                      : (a.type == SqlType::Text || b.type == SqlType::Text) && (a.type == SqlType::Unknown || b.type == SqlType::Unknown)
                          ? SqlType::Unknown : higher(a.type, b.type);
            return made(fn("add", {a.sql, b.sql}), t);
        }
        if (op == "-" && a.type == SqlType::Date && isNumeric(b.type))
            return made(fn("dateadd", {"'day'", "(-" + b.sql + ")", a.sql}), SqlType::Date);
        // Exclusive or is built from or minus and: 6 ^ 3 is (7) - (2) = 5.
        if (op == "^") return made("((" + a.sql + " | " + b.sql + ") - (" + a.sql + " & " + b.sql + "))", SqlType::Int);
        if (op == "&" || op == "|") return made("(" + a.sql + " " + op + " " + b.sql + ")", SqlType::Int);
        // - * / %: the server's numeric rules; integer division stays integer on both engines.
        if ((a.literal && a.type == SqlType::Text) || (b.literal && b.type == SqlType::Text)) coercePair(a, b);
        SqlType t = arithmetic(a.type, b.type);
        std::string divisor = b.sql;
        // The divisor is wrapped in the divisor function unless it is a non-NULL constant whose
        // written SQL reads as nonzero. So / 2 stays as is, while / 0, / Qty and a lifted constant
        // (its SQL is a mark, which strtod reads as 0) are wrapped.
        if ((op == "/" || op == "%") && !(b.literal && b.node && b.node->kind != Expr::Kind::Null &&
                                          std::strtod(b.sql.c_str(), nullptr) != 0))
            divisor = fn("divisor", {b.sql});
        // A money or float quotient is never an integer one, even when both values are whole
        // (the backend keeps a whole amount of money as an integer: 200 / 16 must give 12.5).
        std::string dividend = a.sql;
        if (op == "/" && (t == SqlType::Money || t == SqlType::Float) && a.type != SqlType::Float)
            dividend = fn("float", {a.sql});
        // Money is exact to four decimals on the server: the result is rounded to them, so that
        // 200 - 199.99 is 0.01 exactly however the backend holds money.
        if (t == SqlType::Money) return made(fn("money", {"(" + dividend + " " + op + " " + divisor + ")"}), t);
        return made("(" + dividend + " " + op + " " + divisor + ")", t);
    }

    Typed caseExpr(const Expr& e, const Scope* scope) {
        std::string s = "(CASE";
        Typed operand;
        // A simple CASE has its operand in args[0]; a searched one has null there. WHEN/THEN pairs
        // follow, and ELSE is kept separately.
        bool simple = e.args[0] != nullptr;
        std::vector<Typed> whens, thens;
        if (simple) operand = expr(e.args[0], scope);
        for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
            whens.push_back(expr(e.args[i], scope));
            thens.push_back(expr(e.args[i + 1], scope));
        }
        Typed otherwise;
        bool hasElse = e.elseExpr != nullptr;
        if (hasElse) otherwise = expr(e.elseExpr, scope);
        // The result type is the highest among the THEN branches and ELSE.
        SqlType result = SqlType::Unknown;
        for (const auto& t : thens) result = higher(result, t.type);
        if (hasElse) result = higher(result, otherwise.type);
        if (simple) {
            // The operand is coerced against each WHEN, and the last change wins. It compares as
            // text only while every WHEN is Text or Unknown.
            bool text = operand.type == SqlType::Text;
            std::string operandSql = operand.sql;   // read as a number when compared with number constants
            for (auto& w : whens) {
                Typed o = operand;
                coercePair(o, w);
                if (o.sql != operand.sql) operandSql = o.sql;
                if (w.type != SqlType::Text) text = text && w.type == SqlType::Unknown;
            }
            // A text operand is keyed or collated like any other text comparison; when keyed,
            // every WHEN is keyed as well.
            s += " " + (text ? (sp_.keysBothSides() ? sp_.textKey(operandSql) : sp_.collateText(atom(operandSql))) : operandSql);
            if (text && sp_.keysBothSides())
                for (auto& w : whens) w.sql = sp_.textKey(w.sql);
        }
        for (size_t i = 0; i < whens.size(); ++i) {
            Typed th = thens[i];
            // A constant branch is converted to the result type unless that type is Text. With
            // THEN 0 and an ELSE of type Money, the 0 becomes a money constant, while a 1 in a
            // Float CASE stays as written.
            if (th.literal && result != th.type && result != SqlType::Text) th = coerceLiteral(th, result);
            s += " WHEN " + whens[i].sql + " THEN " + th.sql;
        }
        if (hasElse) {
            if (otherwise.literal && result != otherwise.type && result != SqlType::Text) otherwise = coerceLiteral(otherwise, result);
            s += " ELSE " + otherwise.sql;
        }
        return made(s + " END)", result);
    }

    // Tells the server-side text function what type its source has; Bit is reported as int and any
    // other type as an empty name.
    static std::string sourceTypeName(SqlType t) {
        switch (t) {
        case SqlType::Date: return "'date'";
        case SqlType::Money: return "'money'";
        case SqlType::Float: return "'float'";
        case SqlType::Int: case SqlType::Bit: return "'int'";
        case SqlType::Text: return "'text'";
        default: return "''";
        }
    }

    // Types the target from its declared base.
    Typed cast(const Expr& e, const Scope* scope) {
        Typed x = expr(e.args[0], scope);
        const std::string& b = e.type.base;
        SqlType target = TypeFromDeclared(b);
        // DATE drops the time of day. A constant is converted to a date literal, re-parsed without
        // its quotes and written again with the time zeroed; if it does not parse (NULL, say), it
        // is kept as it is.
        if (b == "DATE") {
            if (x.literal) {
                Typed d = coerceLiteral(x, SqlType::Date);
                auto parsed = functions::ParseSqlDate(d.sql.substr(1, d.sql.size() - 2));
                if (parsed) { parsed->hour = parsed->minute = parsed->second = parsed->millisecond = 0; d.sql = dateLiteral(*parsed); }
                return made(d.sql, SqlType::Date);
            }
            return made(fn("date", {x.sql}), SqlType::Date);
        }
        switch (target) {
        case SqlType::Date:
            if (x.literal) return made(coerceLiteral(x, SqlType::Date).sql, SqlType::Date);
            if (x.type == SqlType::Date) return made(x.sql, SqlType::Date);
            return made(fn("datetime", {x.sql}), SqlType::Date);
        case SqlType::Int:
            // A hex or Int constant, and an Int expression that is not a column, pass unchanged;
            // columns always go through int.
            if (x.literal && (x.node->kind == Expr::Kind::Hex || x.type == SqlType::Int)) return made(x.sql, SqlType::Int);
            if (x.type == SqlType::Int && !x.column) return made(x.sql, SqlType::Int);
            return made(fn("int", {x.sql}), SqlType::Int);
        case SqlType::Bit: return made(fn("bit", {x.sql}), SqlType::Bit);
        case SqlType::Money:
            // A number constant is held against the range by its digits (a Double cannot tell
            // the bound from the amounts just beyond it).
            if (x.literal && x.node && x.node->kind == Expr::Kind::Number)
                return made(coerceLiteral(x, SqlType::Money).sql, SqlType::Money);
            return made(fn("money", {x.sql}), SqlType::Money);
        case SqlType::Float:
            // A declared scale rounds the float, so DECIMAL(10,2) rounds to two places.
            if (e.type.scale >= 0) return made("round(" + fn("float", {x.sql}) + ", " + std::to_string(e.type.scale) + ")", SqlType::Float);
            return made(fn("float", {x.sql}), SqlType::Float);
        case SqlType::Text: {
            // The length defaults to 30 when none is given, and to 0 for TEXT and NTEXT. CHAR and
            // NCHAR pad. The style is passed when given and NULL otherwise.
            int length = e.type.length > 0 ? e.type.length : (b == "TEXT" || b == "NTEXT" ? 0 : 30);
            bool pad = b == "CHAR" || b == "NCHAR";
            Typed r = made(fn("text", {x.sql, std::to_string(length), pad ? "1" : "0",
                                       e.style >= 0 ? std::to_string(e.style) : "NULL", sourceTypeName(x.type)}),
                           SqlType::Text);
            // Size and fixed length are recorded so that a result column built from this cast is
            // described by them.
            r.info.size = length;
            r.info.fixedLength = pad;
            return r;
        }
        // Reached for any declared type that TypeFromDeclared types as Unknown.
        default: SqlError("Type " + b + " is not a defined system type.");
        }
    }

    // An argument for a text parameter: a value of another known type becomes its text, as
    // CAST(… AS VARCHAR) writes it; a text, a Null or an untyped value goes as it is.
    Typed passedAsText(const Typed& x) {
        if (x.type == SqlType::Text || x.type == SqlType::Null || x.type == SqlType::Unknown) return x;
        if (x.literal) {
            Typed r = coerceLiteral(x, SqlType::Text);
            // A number or hex constant is converted here at translation time. Any constant that
            // this conversion does not turn into text falls through to the run-time text call.
            if (r.type == SqlType::Text) return r;
        }
        return made(fn("text", {x.sql, "0", "0", "NULL", sourceTypeName(x.type)}), SqlType::Text);
    }

    Typed function(const Expr& e, const Scope* scope) {
        // Names are matched in upper case. args evaluates the arguments from a given index, and
        // need requires an exact count. plain writes the backend's own function name unprefixed,
        // where fn writes a logical one.
        std::string u = UCase(e.text);
        auto args = [&](size_t from = 0) {
            std::vector<Typed> r;
            for (size_t i = from; i < e.args.size(); ++i) r.push_back(expr(e.args[i], scope));
            return r;
        };
        auto sqls = [](const std::vector<Typed>& v) { std::vector<std::string> r; for (auto& t : v) r.push_back(t.sql); return r; };
        auto need = [&](size_t n) {
            if (e.args.size() != n)
                SqlError("The " + u + " function requires " + std::to_string(n) + " argument(s).");
        };
        auto plain = [&](const std::string& name, const std::vector<Typed>& a, SqlType t) {
            std::string s = name + "(";
            for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i].sql;
            return made(s + ")", t);
        };
        if (u == "ISNULL") {
            need(2);
            auto a = args();
            // The result type is the first argument's, or the second's when the first is Unknown
            // or NULL. The fallback is stored into that type like a column value, and a number
            // constant falling back for text becomes quoted text.
            SqlType t = a[0].type == SqlType::Unknown || a[0].type == SqlType::Null ? a[1].type : a[0].type;
            Typed second = coerceValue(a[1], t);
            if (second.literal && t == SqlType::Text) second = coerceLiteral(second, SqlType::Text);
            return made("coalesce(" + a[0].sql + ", " + second.sql + ")", t);
        }
        if (u == "COALESCE") {
            auto a = args();
            SqlType t = SqlType::Unknown;
            for (auto& x : a) t = higher(t, x.type);
            // Constants are converted to the highest type unless that type is Text; a single
            // argument is returned on its own.
            for (auto& x : a) if (x.literal && t != SqlType::Text) x = coerceLiteral(x, t);
            if (a.size() == 1) return made(a[0].sql, t);
            return plain("coalesce", a, t);
        }
        // After the pair is coerced, the result takes the first argument's type.
        if (u == "NULLIF") { need(2); auto a = args(); coercePair(a[0], a[1]); return plain("nullif", a, a[0].type); }
        // Every name for the current time maps to one logical getdate.
        if (u == "GETDATE" || u == "SYSDATETIME" || u == "CURRENT_TIMESTAMP") return made(fn("getdate", {}), SqlType::Date);
        if (u == "DATEADD") {
            need(3);
            auto a = args();
            // A constant date argument, such as a date string, is turned into a date literal at
            // translation time.
            Typed d = a[2].literal ? coerceLiteral(a[2], SqlType::Date) : a[2];
            return made(fn("dateadd", {a[0].sql, a[1].sql, d.sql}), SqlType::Date);
        }
        if (u == "DATEPART") { need(2); auto a = args(); return made(fn("datepart", sqls(a)), SqlType::Int); }
        if (u == "DATEDIFF") { need(3); auto a = args(); return made(fn("datediff", sqls(a)), SqlType::Int); }
        if (u == "YEAR" || u == "MONTH" || u == "DAY") {
            need(1);
            auto a = args();
            // YEAR, MONTH and DAY become datepart with the matching part name.
            std::string part = u == "YEAR" ? "'year'" : u == "MONTH" ? "'month'" : "'day'";
            return made(fn("datepart", {part, a[0].sql}), SqlType::Int);
        }
        // Only blanks are trimmed, through the backend's two-argument trim.
        if (u == "RTRIM" || u == "LTRIM") { need(1); auto a = args(); return made((u == "RTRIM" ? "rtrim(" : "ltrim(") + a[0].sql + ", ' ')", SqlType::Text); }
        if (u == "LEFT" || u == "RIGHT") { need(2); auto a = args(); return made(fn(u == "LEFT" ? "left" : "right", sqls(a)), SqlType::Text); }
        if (u == "UPPER" || u == "LOWER") { need(1); auto a = args(); return plain(u == "UPPER" ? "upper" : "lower", a, SqlType::Text); }
        if (u == "SUBSTRING") { need(3); auto a = args(); return plain("substr", a, SqlType::Text); }
        if (u == "REPLACE") { need(3); auto a = args(); return plain("replace", a, SqlType::Text); }
        if (u == "LEN") { need(1); auto a = args(); return made(fn("len", sqls(a)), SqlType::Int); }
        if (u == "DATALENGTH") { need(1); auto a = args(); return plain("length", a, SqlType::Int); }
        // CHARINDEX and ROUND pass whatever arguments they are given, without a count check.
        if (u == "CHARINDEX") { auto a = args(); return made(fn("charindex", sqls(a)), SqlType::Int); }
        if (u == "SOUNDEX") { need(1); auto a = args(); return made(fn("soundex", sqls(a)), SqlType::Text); }
        if (u == "DIFFERENCE") { need(2); auto a = args(); return made(fn("difference", sqls(a)), SqlType::Int); }
        if (u == "ABS" || u == "SIGN") { need(1); auto a = args(); return plain(u == "ABS" ? "abs" : "sign", a, a[0].type); }
        if (u == "ROUND") { auto a = args(); return plain("round", a, a.empty() ? SqlType::Unknown : a[0].type); }
        if (u == "FLOOR" || u == "CEILING") { need(1); auto a = args(); return plain(u == "FLOOR" ? "floor" : "ceil", a, a[0].type); }
        if (u == "SUM" || u == "MIN" || u == "MAX" || u == "AVG" || u == "COUNT") {
            // COUNT(*) needs no argument.
            if (e.star) return made("count(*)", SqlType::Int);
            need(1);
            auto a = args();
            std::string inner = (e.distinct ? "DISTINCT " : "") + a[0].sql;
            std::string name = u == "SUM" ? "sum" : u == "MIN" ? "min" : u == "MAX" ? "max" : u == "AVG" ? "avg" : "count";
            // COUNT gives Int and a Bit argument gives Int; MIN, MAX and the others keep the
            // argument's type.
            SqlType t = u == "COUNT" ? SqlType::Int : a[0].type == SqlType::Bit ? SqlType::Int : a[0].type;
            std::string s = name + "(" + inner + ")";
            if (u == "AVG" && t == SqlType::Int) s = fn("int", {s});     // the server's AVG of integers is an integer
            if ((u == "SUM" || u == "AVG") && t == SqlType::Money) s = fn("money", {s});   // exact to four decimals
            return made(s, t);
        }
        // A user function (dbo.udf_…) or another function the backend knows by the same name.
        auto a = args();
        SqlType t = SqlType::Unknown;
        // A known user function sets the result type and turns arguments for its text parameters
        // into text. Any other name is written as one quoted identifier with its arguments
        // unchanged.
        if (const auto* udf = functions::FindUserFunction(e.text)) {
            t = udf->resultType;
            for (size_t i = 0; i < a.size() && i < udf->textParameters.size(); ++i)
                if (udf->textParameters[i]) a[i] = passedAsText(a[i]);
        }
        std::string s = sp_.quote(e.text) + "(";
        for (size_t i = 0; i < a.size(); ++i) s += (i ? ", " : "") + a[i].sql;
        return made(s + ")", t);
    }

    // ---- FROM ----------------------------------------------------------------------------------

    // A table of the catalog under the name the statement gives it (its own when no alias).
    Source tableSource(const std::string& name, const std::string& alias) {
        // def stays null for a table the catalog does not know; the statement's name is then used
        // as written.
        Source src;
        src.def = catalog_.table(name);
        src.table = src.def ? src.def->name : name;
        src.alias = alias.empty() ? src.table : alias;
        return src;
    }

    std::string tableRef(const TableRefPtr& ref, Scope& scope, const Scope* outer) {
        // Sources are added to the scope in FROM order, so later ON clauses and the select list
        // can see them.
        switch (ref->kind) {
        case TableRef::Kind::Table: {
            Source src = tableSource(ref->name, ref->alias);
            std::string s = sp_.quote(src.table);
            // The alias is written only when the statement gave one, although alias always holds a
            // usable name.
            if (!ref->alias.empty()) s += " AS " + sp_.quote(ref->alias);
            scope.sources.push_back(std::move(src));
            return s;
        }
        case TableRef::Kind::Derived: {
            // A derived table is translated in the outer scope, not the current FROM list, so it
            // cannot see its sibling sources. Its output columns become the source's columns.
            SelectOut so = select(*ref->select, outer);
            Source src;
            src.derived = true;
            src.alias = ref->alias;
            src.columns = so.columns;
            scope.sources.push_back(std::move(src));
            return "(" + so.sql + ")" + (ref->alias.empty() ? "" : " AS " + sp_.quote(ref->alias));
        }
        case TableRef::Kind::Join: {
            std::string l = tableRef(ref->left, scope, outer);
            std::string r = tableRef(ref->right, scope, outer);
            // A join nested on the right is parenthesized so that it keeps its grouping.
            if (ref->right->kind == TableRef::Kind::Join) r = "(" + r + ")";
            // INNER and CROSS are written as given; other join types get OUTER, so LEFT becomes
            // LEFT OUTER JOIN.
            std::string s = l + " " + (ref->joinType == "INNER" ? std::string("INNER") : ref->joinType + (ref->joinType == "CROSS" ? "" : " OUTER")) +
                            " JOIN " + r;
            // ON is translated after both sides are added, so it sees them along with everything
            // earlier in the same FROM list.
            if (ref->on) s += " ON " + condition(ref->on, &scope);
            return s;
        }
        }
        return {};
    }

    std::string fromList(const std::vector<TableRefPtr>& from, Scope& scope, const Scope* outer) {
        std::string s;
        // All entries share one scope, joined by commas.
        for (size_t i = 0; i < from.size(); ++i) s += (i ? ", " : "") + tableRef(from[i], scope, outer);
        return s;
    }

    // ---- SELECT --------------------------------------------------------------------------------

    void expandStar(const Expr& star, const Scope& scope, std::vector<std::string>& items, std::vector<OutputColumn>& cols) {
        // A qualified star covers the one matching source, searched outward. An unqualified star
        // covers every source of the current scope only, not its outer scopes.
        std::vector<const Source*> sources;
        if (!star.parts.empty()) {
            const Source* s = findSource(&scope, star.parts[0]);
            if (s) sources.push_back(s);
        } else {
            for (const auto& s : scope.sources) sources.push_back(&s);
        }
        // A star is expanded only when every column is known: a table the catalog lacks, an
        // unnamed derived column or a derived star leaves it as written, as a single star column.
        bool known = !sources.empty();
        for (const Source* s : sources) {
            if (s->derived) { for (const auto& c : s->columns) if (c.name.empty() || c.star) known = false; }
            else if (!s->def) known = false;
        }
        if (!known) {
            items.push_back(star.parts.empty() ? "*" : sp_.quote(star.parts[0]) + ".*");
            OutputColumn c;
            c.star = true;
            cols.push_back(c);
            return;
        }
        for (const Source* s : sources) {
            if (s->derived) {
                for (const auto& c : s->columns) {
                    // Each column is written qualified by the source's alias. Derived columns lose
                    // their base info, and view columns have none.
                    items.push_back(sp_.quote(s->alias) + "." + sp_.quote(c.name));
                    OutputColumn oc = c;
                    oc.baseTable.clear();
                    oc.baseColumn.clear();
                    cols.push_back(oc);
                }
            } else {
                for (const auto& c : s->def->columns) {
                    items.push_back(sp_.quote(s->alias) + "." + sp_.quote(c.name));
                    OutputColumn oc;
                    oc.name = c.name;
                    oc.type = c.type;
                    oc.size = c.size;
                    oc.fixedLength = c.fixedLength;
                    if (!s->def->isView) { oc.baseTable = s->def->name; oc.baseColumn = c.name; }
                    cols.push_back(oc);
                }
            }
        }
    }

    SelectOut core(const SelectCore& c, const Scope* outer, bool collateItems, Scope& scope,
                   const std::vector<SqlType>& targets) {
        SelectOut out;
        // outer is set first, and FROM is translated before the items, so the items and WHERE
        // resolve against the full scope.
        scope.outer = outer;
        std::string from;
        if (!c.from.empty()) from = fromList(c.from, scope, outer);
        // A backend that groups texts by their key shows a grouped text column through min():
        // every value of the group is the same text but for case and trailing blanks.
        std::vector<std::string> groupTerms, groupedTexts;
        const bool keyedGroups = sp_.groupsTextByKey() && !c.groupBy.empty();
        // Group expressions are translated once, before the items. Text ones are keyed, and each
        // text one's SQL is remembered so that an identical item can be wrapped in min().
        if (keyedGroups)
            for (const auto& g : c.groupBy) {
                Typed t = expr(g, &scope);
                if (t.type == SqlType::Text) groupedTexts.push_back(t.sql);
                groupTerms.push_back(t.type == SqlType::Text ? sp_.textKey(t.sql) : t.sql);
            }
        std::vector<std::string> items;
        for (const auto& item : c.items) {
            if (item.expr->kind == Expr::Kind::Star) {
                size_t before = items.size();
                // The star's expanded items are also recorded as item SQL, one per column.
                expandStar(*item.expr, scope, items, out.columns);
                for (size_t i = before; i < items.size(); ++i) out.itemSql.push_back(items[i]);
                continue;
            }
            Typed t = expr(item.expr, &scope);
            size_t position = out.columns.size();
            // position counts output columns, so an expanded star's columns are counted one by one
            // when INSERT targets are matched by position; an unexpanded star counts as one.
            if (position < targets.size()) t = coerceValue(t, targets[position]);
            OutputColumn oc;
            if (t.column) oc = t.info;
            oc.type = t.type;
            // A non-column item gets its size and fixed length from a cast, and loses any name
            // unless it has an alias.
            if (!t.column) { oc.size = t.info.size; oc.fixedLength = t.info.fixedLength; }
            if (item.hasAlias) oc.name = item.alias;
            else if (!t.column) oc.name.clear();
            std::string s = t.sql;
            // Only exact SQL matches are wrapped: GROUP BY Name with the item Name is shown as
            // min("Name").
            if (keyedGroups && t.type == SqlType::Text &&
                std::find(groupedTexts.begin(), groupedTexts.end(), t.sql) != groupedTexts.end())
                s = "min(" + s + ")";
            out.itemSql.push_back(s);
            if (collateItems && t.type == SqlType::Text) s = sp_.distinctText(atom(s));
            if (item.hasAlias) s += " AS " + sp_.quote(item.alias);
            else if (t.type == SqlType::Text && t.column && (collateItems || s != t.sql)) s += " AS " + sp_.quote(oc.name);
            items.push_back(std::move(s));
            out.columns.push_back(std::move(oc));
        }
        std::string s = "SELECT ";
        if (c.distinct) s += "DISTINCT ";
        for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
        if (!from.empty()) s += " FROM " + from;
        if (c.where) s += " WHERE " + condition(c.where, &scope);
        if (!c.groupBy.empty()) {
            s += " GROUP BY ";
            for (size_t i = 0; i < c.groupBy.size(); ++i) {
                // Keyed terms were built before the items; otherwise text terms are collated here.
                if (keyedGroups) {
                    s += (i ? ", " : "") + groupTerms[i];
                    continue;
                }
                Typed g = expr(c.groupBy[i], &scope);
                s += (i ? ", " : "") + (g.type == SqlType::Text ? sp_.collateText(atom(g.sql)) : g.sql);
            }
        }
        if (c.having) s += " HAVING " + condition(c.having, &scope);
        out.sql = std::move(s);
        return out;
    }

    SelectOut select(const Select& sel, const Scope* outer) {
        // The INSERT targets are taken and cleared before any nested select can run.
        std::vector<SqlType> targets = std::move(insertTargets_);
        insertTargets_.clear();
        bool compound = sel.cores.size() > 1;
        SelectOut out;
        Scope firstScope;
        for (size_t i = 0; i < sel.cores.size(); ++i) {
            Scope local;
            const SelectCore& c = sel.cores[i];
            // Every core has its own scope; the first one's is kept for ORDER BY. A compound or
            // DISTINCT select has its text items treated through distinctText.
            SelectOut co = core(c, outer, compound || c.distinct, i == 0 ? firstScope : local, targets);
            if (i == 0) { out.columns = std::move(co.columns); out.sql = std::move(co.sql); out.itemSql = std::move(co.itemSql); }
            else out.sql += " " + sel.unions[i - 1] + " " + co.sql;
        }
        // Rows of a compound or DISTINCT result no longer map to rows of one table, so base table
        // and column are cleared.
        if (compound || sel.cores[0].distinct)
            for (auto& c : out.columns) { c.baseTable.clear(); c.baseColumn.clear(); }
        if (!sel.orderBy.empty()) {
            out.sql += " ORDER BY ";
            // A backend that keys texts can order a compound or DISTINCT result only by its
            // output names; otherwise it orders by the item's own expression.
            const bool byOutput = compound || sel.cores[0].distinct;
            for (size_t i = 0; i < sel.orderBy.size(); ++i) {
                const OrderItem& o = sel.orderBy[i];
                std::string term;
                SqlType t = SqlType::Unknown;
                const Expr& e = *o.expr;
                bool done = false;
                size_t item = out.columns.size();
                // Position numbers count from 1: with three output columns, ORDER BY 2 takes the
                // second column's type, while 0 or 4 raises the range error.
                if (e.kind == Expr::Kind::Number && e.text.find('.') == std::string::npos) {
                    size_t k = static_cast<size_t>(std::atoi(e.text.c_str()));
                    if (k < 1 || k > out.columns.size())
                        SqlError("The ORDER BY position number " + e.text + " is out of range of the number of items in the select list.");
                    term = e.text;
                    t = out.columns[k - 1].type;
                    item = k - 1;
                    done = true;
                } else if (e.kind == Expr::Kind::Column && e.parts.size() == 1) {
                    // A single-part name is first matched against the first core's aliases,
                    // ignoring case.
                    const auto& items = sel.cores[0].items;
                    for (size_t k = 0; k < items.size() && k < out.columns.size(); ++k)
                        if (items[k].hasAlias && EqualsNoCase(items[k].alias, e.parts[0])) {
                            term = sp_.quote(items[k].alias);
                            t = out.columns[k].type;
                            item = k;
                            done = true;
                            break;
                        }
                }
                // A column the select list carries under an alias: a DISTINCT or compound result
                // is ordered by that item (a server orders such a result only by what it shows).
                if (!done && byOutput && e.kind == Expr::Kind::Column) {
                    const auto& items = sel.cores[0].items;
                    for (size_t k = 0; k < items.size() && k < out.columns.size(); ++k) {
                        const Expr& shown = *items[k].expr;
                        if (!items[k].hasAlias || shown.kind != Expr::Kind::Column || shown.parts.empty() ||
                            !EqualsNoCase(shown.parts.back(), e.parts.back()))
                            continue;
                        if (e.parts.size() > 1 && shown.parts.size() > 1 &&
                            !EqualsNoCase(shown.parts[shown.parts.size() - 2], e.parts[e.parts.size() - 2]))
                            continue;
                        term = sp_.quote(items[k].alias);
                        t = out.columns[k].type;
                        item = k;
                        done = true;
                        break;
                    }
                }
                if (!done) {
                    // Otherwise the term is translated itself. A compound result has no scope and
                    // orders columns by their last name part; a keying spelling on a DISTINCT or
                    // compound result orders by the output column's name when one matches.
                    Typed x = expr(o.expr, compound ? nullptr : &firstScope);
                    if (compound && e.kind == Expr::Kind::Column) x.sql = sp_.quote(e.parts.back());
                    if (byOutput && sp_.keysBothSides() && e.kind == Expr::Kind::Column) {
                        x.sql = sp_.quote(e.parts.back());
                        for (size_t k = 0; k < out.columns.size(); ++k)
                            if (EqualsNoCase(out.columns[k].name, e.parts.back())) { x.sql = sp_.quote(out.columns[k].name); break; }
                    }
                    term = x.sql;
                    t = x.type;
                }
                // A text term is collated unless the spelling keys. A keying spelling collates the
                // matched item's plain SQL when the result is not DISTINCT or compound, and falls
                // back to the term when no item matched.
                if (t == SqlType::Text) {
                    if (!sp_.keysBothSides()) term = sp_.collateText(atom(term));
                    else if (!byOutput) term = sp_.collateText(item < out.itemSql.size() ? out.itemSql[item] : term);
                }
                out.sql += (i ? ", " : "") + term + (o.descending ? " DESC" : "") + sp_.nullsOrder(o.descending);
            }
        }
        // TOP becomes the spelling's limit, with its expression translated without a scope.
        if (sel.cores[0].top) out.sql += sp_.limit(expr(sel.cores[0].top, nullptr).sql);
        return out;
    }

    // ---- INSERT / UPDATE / DELETE --------------------------------------------------------------

    std::string insert(const Statement& st) {
        // Without a column list, every non-identity catalog column is the target. An unknown
        // column raises an error only when the table is known; an unknown table leaves every
        // target Unknown.
        const TableDef* def = catalog_.table(st.table);
        std::vector<std::string> columns = st.columns;
        if (columns.empty() && def)
            for (const auto& c : def->columns) if (!c.identity) columns.push_back(c.name);
        std::vector<SqlType> types;
        for (const auto& c : columns) {
            const ColumnDef* cd = def ? def->find(c) : nullptr;
            if (def && !cd) SqlError("Invalid column name '" + c + "'.");
            types.push_back(cd ? cd->type : SqlType::Unknown);
        }
        std::string s = "INSERT INTO " + sp_.quote(def ? def->name : st.table);
        if (!columns.empty()) {
            s += " (";
            for (size_t i = 0; i < columns.size(); ++i) s += (i ? ", " : "") + sp_.quote(columns[i]);
            s += ")";
        }
        if (st.select) {
            // The target types are passed to the select, which converts its items by position.
            insertTargets_ = types;
            s += " " + select(*st.select, nullptr).sql;
            return s + identityReturned(def);
        }
        if (st.values.empty()) return s + " DEFAULT VALUES" + identityReturned(def);
        s += " VALUES ";
        Scope empty;
        for (size_t r = 0; r < st.values.size(); ++r) {
            const auto& row = st.values[r];
            // Each row must match the column count: a row with fewer values than columns raises
            // the "more columns" message, and one with more raises the "fewer columns" message.
            if (!columns.empty() && row.size() != columns.size())
                SqlError(row.size() < columns.size()
                    ? "There are more columns in the INSERT statement than values specified in the VALUES clause. The number of values in the VALUES clause must match the number of columns specified in the INSERT statement."
                    : "There are fewer columns in the INSERT statement than values specified in the VALUES clause. The number of values in the VALUES clause must match the number of columns specified in the INSERT statement.");
            s += (r ? ", (" : "(");
            for (size_t i = 0; i < row.size(); ++i) {
                // Values are translated in an empty scope, so a column name in VALUES resolves to
                // nothing and stays untyped.
                Typed v = expr(row[i], &empty);
                if (i < types.size()) v = coerceValue(v, types[i]);
                s += (i ? ", " : "") + v.sql;
            }
            s += ")";
        }
        return s + identityReturned(def);
    }

    // The FROM instance an UPDATE or DELETE names: its alias, or the table itself.
    static const TableRef* findTarget(const std::vector<TableRefPtr>& from, const std::string& name) {
        // Collects the table entries of the FROM list through joins, skipping derived tables.
        std::vector<const TableRef*> tables;
        std::function<void(const TableRef*)> walk = [&](const TableRef* t) {
            if (t->kind == TableRef::Kind::Join) { walk(t->left.get()); walk(t->right.get()); }
            else if (t->kind == TableRef::Kind::Table) tables.push_back(t);
        };
        for (const auto& t : from) walk(t.get());
        // An alias match comes first, then an unaliased entry with that name, then a name shared
        // by exactly one entry. UPDATE T … FROM T a JOIN T b finds two aliased T entries and
        // returns nullptr.
        for (const auto* t : tables) if (!t->alias.empty() && EqualsNoCase(t->alias, name)) return t;
        for (const auto* t : tables) if (t->alias.empty() && EqualsNoCase(t->name, name)) return t;
        const TableRef* only = nullptr;
        for (const auto* t : tables)
            if (EqualsNoCase(t->name, name)) { if (only) return nullptr; only = t; }
        return only;
    }

    // A scope of the one table an UPDATE or DELETE names, under its own name.
    Scope tableScope(const std::string& name) {
        // The table is named by itself, with no alias.
        Scope scope;
        scope.sources.push_back(tableSource(name, ""));
        return scope;
    }

    std::string update(const Statement& st) {
        const TableRef* target = st.from.empty() ? nullptr : findTarget(st.from, st.table);
        // When there is no FROM, or the target is not among its entries, a plain UPDATE is
        // written. The FROM entries share the target's scope, and the column check runs only when
        // there is no FROM.
        if (!target) {
            // The target stands alone; with a FROM list it is joined to it by the WHERE clause.
            Scope scope = tableScope(st.table);
            const TableDef* def = scope.sources.front().def;
            std::string table = scope.sources.front().table;
            std::string from = st.from.empty() ? "" : fromList(st.from, scope, nullptr);
            std::string s = "UPDATE " + sp_.quote(table) + " SET ";
            for (size_t i = 0; i < st.sets.size(); ++i) {
                const std::string& col = st.sets[i].column.back();
                const ColumnDef* cd = def ? def->find(col) : nullptr;
                if (st.from.empty() && def && !cd) SqlError("Invalid column name '" + col + "'.");
                Typed v = coerceValue(expr(st.sets[i].value, &scope), cd ? cd->type : SqlType::Unknown);
                s += (i ? ", " : "") + sp_.quote(cd ? cd->name : col) + " = " + v.sql;
            }
            if (!st.from.empty()) s += " FROM " + from;
            if (st.where) s += " WHERE " + condition(st.where, &scope);
            return s;
        }
        // The target is one instance of the FROM list: compute the new values per target row
        // in a subquery over the whole FROM list and join back on the row id.
        Scope scope;
        // For example, UPDATE a SET x = b.y FROM T a JOIN U b … becomes UPDATE "T" SET "x" =
        // "__src"."__v0" FROM (SELECT "a".rowid AS "__rid", "b"."y" AS "__v0" FROM …) AS "__src"
        // WHERE "T".rowid = "__src"."__rid".
        std::string from = fromList(st.from, scope, nullptr);
        const Source src = tableSource(target->name, target->alias);
        std::string sub = "SELECT " + sp_.quote(src.alias) + "." + sp_.rowId() + " AS " + sp_.quote("__rid");
        std::string s = "UPDATE " + sp_.quote(src.table) + " SET ";
        for (size_t i = 0; i < st.sets.size(); ++i) {
            const auto& col = st.sets[i].column;
            // A qualified SET column must name the target, by alias or by table name.
            if (col.size() > 1 && !EqualsNoCase(col[col.size() - 2], src.alias) && !EqualsNoCase(col[col.size() - 2], src.table))
                SqlError("The column prefix '" + col[col.size() - 2] + "' does not match the table being updated.");
            const ColumnDef* cd = src.def ? src.def->find(col.back()) : nullptr;
            Typed v = coerceValue(expr(st.sets[i].value, &scope), cd ? cd->type : SqlType::Unknown);
            std::string name = "__v" + std::to_string(i);
            sub += ", " + v.sql + " AS " + sp_.quote(name);
            s += (i ? ", " : "") + sp_.quote(cd ? cd->name : col.back()) + " = " + sp_.quote("__src") + "." + sp_.quote(name);
        }
        sub += " FROM " + from;
        if (st.where) sub += " WHERE " + condition(st.where, &scope);
        s += " FROM (" + sub + ") AS " + sp_.quote("__src") + " WHERE " + sp_.quote(src.table) + "." + sp_.rowId() + " = " +
             sp_.quote("__src") + "." + sp_.quote("__rid");
        return s;
    }

    std::string remove(const Statement& st) {
        // Without FROM, rows are deleted directly; with FROM, the target must be one of its
        // entries, and rows are chosen by their row ids from a subquery over the whole list.
        if (st.from.empty()) {
            Scope scope = tableScope(st.table);
            std::string s = "DELETE FROM " + sp_.quote(scope.sources.front().table);
            if (st.where) s += " WHERE " + condition(st.where, &scope);
            return s;
        }
        const TableRef* target = findTarget(st.from, st.table);
        if (!target) SqlError("Invalid object name '" + st.table + "'.");
        Scope scope;
        std::string from = fromList(st.from, scope, nullptr);
        const Source src = tableSource(target->name, target->alias);
        std::string sub = "SELECT " + sp_.quote(src.alias) + "." + sp_.rowId() + " FROM " + from;
        if (st.where) sub += " WHERE " + condition(st.where, &scope);
        return "DELETE FROM " + sp_.quote(src.table) + " WHERE " + sp_.rowId() + " IN (" + sub + ")";
    }
};

}  // namespace

NativeStatement WriteStatement(const Statement& statement, Catalog& catalog, const Spelling& spelling) {
    // A fresh Writer for each statement keeps parameters, lifts and identity state from carrying
    // over between statements.
    Writer w(catalog, spelling);
    return w.statement(statement);
}

// Rebuilds a lifted literal from its run-time value by writing its base form and applying each
// recorded conversion in order, the same path as a constant converted at translation time. The
// text '12' with conversions [Int] gives 12, and a value that does not convert raises the server's
// error then.
std::string LiteralSql(Expr::Kind kind, std::string value, const std::vector<SqlType>& conversions) {
    Expr e(kind);
    e.text = std::move(value);
    std::string sql = literalBase(e);
    for (SqlType target : conversions) sql = convertedText(e, sql, target);
    return sql;
}

}  // namespace dialect
