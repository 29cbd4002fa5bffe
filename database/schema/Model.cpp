#include "database/schema/Model.h"

#include <cctype>
#include <stdexcept>

#include "platform/basic/Strings.h"

namespace schema {

namespace model_detail {

std::string trim(std::string_view s) { return std::string(basic::TrimWhitespace(s)); }

// "(A, B) where X" → columns A, B and the condition X.
void readColumnList(std::string_view rest, Constraint& c, const std::string& line) {
    auto open = rest.find('('), close = rest.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        throw std::invalid_argument("schema: no column list in \"" + line + "\"");
    std::string_view list = rest.substr(open + 1, close - open - 1);
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string name = trim(list.substr(start, comma - start));
        if (name.empty()) throw std::invalid_argument("schema: empty column in \"" + line + "\"");
        c.columns.push_back(name);
        start = comma + 1;
    }
    std::string tail = trim(rest.substr(close + 1));
    if (!tail.empty()) {
        if (basic::LCase(tail.substr(0, 6)) != "where ")
            throw std::invalid_argument("schema: unexpected \"" + tail + "\" in \"" + line + "\"");
        c.where = trim(tail.substr(6));
    }
}

Type readType(const std::string& word, int& size, const std::string& line) {
    std::string w = basic::LCase(word);
    size = 0;
    auto sized = [&](std::string_view prefix) {
        if (w.size() > prefix.size() + 2 && w.compare(0, prefix.size(), prefix) == 0 && w[prefix.size()] == '(' &&
            w.back() == ')') {
            size = std::stoi(w.substr(prefix.size() + 1, w.size() - prefix.size() - 2));
            return true;
        }
        return false;
    };
    if (w == "id") return Type::Id;
    if (w == "intkey") return Type::IntKey;
    if (w == "int") return Type::Int;
    if (w == "money") return Type::Money;
    if (w == "float") return Type::Float;
    if (w == "datetime") return Type::DateTime;
    if (w == "bit") return Type::Bit;
    if (w == "yn") return Type::YN;
    if (w == "numeric") return Type::Numeric;
    if (sized("char")) return Type::Char;
    if (sized("text")) return Type::Text;
    throw std::invalid_argument("schema: unknown type \"" + word + "\" in \"" + line + "\"");
}

const char* const kNowSqlite = "(strftime('%Y-%m-%d %H:%M:%f','now','localtime'))";

}  // namespace model_detail

using namespace model_detail;

const Column* Table::column(std::string_view n) const {
    for (const auto& c : columns)
        if (basic::EqualsNoCase(c.name, n)) return &c;
    return nullptr;
}

std::vector<Table> parseTables(std::string_view text, std::string_view domain) {
    std::vector<Table> tables;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (auto hash = line.find("--"); hash != std::string::npos) line = trim(line.substr(0, hash));
        if (line.empty()) continue;

        std::string first = line.substr(0, line.find_first_of(" \t("));
        std::string rest = trim(line.substr(first.size()));
        std::string kw = basic::LCase(first);
        if (kw == "table") {
            Table t;
            t.name = rest;
            t.domain = std::string(domain);
            tables.push_back(std::move(t));
            continue;
        }
        if (tables.empty()) throw std::invalid_argument("schema: \"" + line + "\" before any table");
        Table& t = tables.back();
        if (kw == "refers") {
            // refers Column to Table [where condition]
            Reference r;
            std::string lo = basic::LCase(rest);
            auto to = lo.find(" to ");
            if (to == std::string::npos) throw std::invalid_argument("schema: no \"to\" in \"" + line + "\"");
            r.column = trim(rest.substr(0, to));
            std::string target = trim(rest.substr(to + 4));
            auto where = basic::LCase(target).find(" where ");
            if (where != std::string::npos) {
                r.where = trim(target.substr(where + 7));
                target = trim(target.substr(0, where));
            }
            r.table = target;
            if (r.column.empty() || r.table.empty() || r.column.find_first_of(" \t") != std::string::npos ||
                r.table.find_first_of(" \t") != std::string::npos)
                throw std::invalid_argument("schema: cannot read \"" + line + "\"");
            t.references.push_back(std::move(r));
            continue;
        }
        if (kw == "unique" || kw == "key" || kw == "index") {
            Constraint c;
            c.kind = kw == "unique" ? Constraint::Unique : kw == "key" ? Constraint::PrimaryKey : Constraint::Index;
            readColumnList(rest, c, line);
            t.constraints.push_back(std::move(c));
            continue;
        }
        // Column line: Name type [not null] [default value]
        Column c;
        c.name = first;
        if (c.name.size() > 2 && c.name.front() == '[' && c.name.back() == ']') {
            c.name = c.name.substr(1, c.name.size() - 2);
            c.quoted = true;
        }
        size_t sp = rest.find_first_of(" \t");
        std::string typeWord = rest.substr(0, sp);
        c.type = readType(typeWord, c.size, line);
        std::string opts = sp == std::string::npos ? std::string() : trim(rest.substr(sp));
        while (!opts.empty()) {
            std::string lo = basic::LCase(opts);
            if (lo.compare(0, 8, "not null") == 0) {
                c.notNull = true;
                opts = trim(opts.substr(8));
            } else if (lo.compare(0, 8, "default ") == 0) {
                opts = trim(opts.substr(8));
                // The value runs to the end, or to the closing quote of a quoted literal.
                if (!opts.empty() && opts[0] == '\'') {
                    size_t q = 1;
                    while (q < opts.size()) {
                        if (opts[q] == '\'' && (q + 1 >= opts.size() || opts[q + 1] != '\'')) break;
                        q += opts[q] == '\'' ? 2 : 1;
                    }
                    c.defaultValue = opts.substr(0, q + 1);
                    opts = trim(opts.substr(std::min(q + 1, opts.size())));
                } else {
                    size_t s2 = opts.find_first_of(" \t");
                    c.defaultValue = opts.substr(0, s2);
                    opts = s2 == std::string::npos ? std::string() : trim(opts.substr(s2));
                }
            } else {
                throw std::invalid_argument("schema: cannot read \"" + opts + "\" in \"" + line + "\"");
            }
        }
        if (t.column(c.name)) throw std::invalid_argument("schema: column repeated in \"" + line + "\"");
        t.columns.push_back(std::move(c));
    }
    return tables;
}

std::string sqliteType(const Column& c) {
    switch (c.type) {
    case Type::Id: return "INTEGER";
    case Type::IntKey: return "INT";
    case Type::Int: return "INT";
    case Type::Money: return "MONEY";
    case Type::Float: return "FLOAT";
    case Type::DateTime: return "DATETIME";
    case Type::Bit: return "BIT";
    case Type::YN: return "CHAR(1) COLLATE SSCI";
    case Type::Char: return "CHAR(" + std::to_string(c.size) + ") COLLATE SSCI";
    case Type::Text: return "VARCHAR(" + std::to_string(c.size) + ") COLLATE SSCI";
    case Type::Numeric: return "NUMERIC";
    }
    return "INT";
}

std::string sqliteName(const Column& c) { return c.quoted ? "\"" + c.name + "\"" : c.name; }

std::string sqliteColumnDefinition(const Column& c) {
    std::string s = sqliteName(c) + " " + sqliteType(c);
    if (c.type == Type::Id) return s + " PRIMARY KEY AUTOINCREMENT";
    if (c.type == Type::IntKey) s += " NOT NULL PRIMARY KEY";
    else if (c.notNull) s += " NOT NULL";
    if (!c.defaultValue.empty()) {
        s += " DEFAULT ";
        s += basic::LCase(c.defaultValue) == "now" ? std::string(kNowSqlite) : c.defaultValue;
    }
    return s;
}

std::string createTableWith(const Table& t, std::string (*columnDefinition)(const Column&)) {
    std::string s = "CREATE TABLE " + t.name + " (";
    bool first = true;
    for (const auto& c : t.columns) {
        s += first ? "\n  " : ",\n  ";
        s += columnDefinition(c);
        first = false;
    }
    for (const auto& k : t.constraints) {
        if (k.kind != Constraint::PrimaryKey) continue;
        s += ",\n  PRIMARY KEY (";
        for (size_t i = 0; i < k.columns.size(); ++i) s += (i ? ", " : "") + k.columns[i];
        s += ")";
    }
    return s + "\n)";
}

std::string createIndexHead(const Table& t, const Constraint& k) {
    std::string name = (k.kind == Constraint::Unique ? "UX_" : "IX_") + t.name;
    for (const auto& c : k.columns) name += "_" + c;
    return std::string(k.kind == Constraint::Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + name + " ON " + t.name +
           " (";
}

std::vector<std::string> sqliteCreateTable(const Table& t) { return {createTableWith(t, sqliteColumnDefinition)}; }

std::vector<std::string> sqliteIndexes(const Table& t) {
    std::vector<std::string> out;
    for (const auto& k : t.constraints) {
        if (k.kind == Constraint::PrimaryKey) continue;
        std::string s = createIndexHead(t, k);
        for (size_t i = 0; i < k.columns.size(); ++i) s += (i ? ", " : "") + k.columns[i];
        s += ")";
        if (!k.where.empty()) s += " WHERE " + k.where;
        out.push_back(s);
    }
    return out;
}

// Bits arrive as -1 (true) from the program and readers test "= 1", so any non-zero write
// becomes 1. Money keeps four decimals. Dates are kept as 'YYYY-MM-DD HH:MM:SS.fff' so that
// text order is date order: any other text form is read by the server function srv_datetime
// (the forms the program sends: 'dd-mmm-yyyy', 'mm/dd/yyyy [hh:mm:ss]', ISO), and a number
// is a day count from 1 Jan 1900, except that 0 means "no date" and is stored as NULL in a
// column that allows NULL. Text that is no number is refused in a bit, money or int column,
// and so is a number beyond the column's range. The triggers fire only when a value needs
// mending.
//
// The rules are the server functions srv_mends (which values of the row need mending, and the
// refusal of a value the column cannot hold) and srv_mended (a value as the column keeps it),
// database/functions: a connection reads every trigger's text when it first reads the schema,
// so each is one short call per column rather than the rules written out.
std::vector<std::string> sqliteTriggers(const Table& t) {
    std::string kinds, values, set, cols;
    for (const auto& c : t.columns) {
        char kind = 0;
        switch (c.type) {
        case Type::Bit: kind = 'b'; break;
        case Type::Money: kind = 'm'; break;
        case Type::Int: case Type::IntKey: kind = 'i'; break;
        case Type::DateTime: kind = c.notNull ? 'D' : 'd'; break;
        default: continue;
        }
        const std::string n = sqliteName(c);
        const bool first = kinds.empty();
        kinds += kind;
        values += ", NEW." + n;
        set += (first ? "" : ", ") + n + " = srv_mended('" + kind + "', " + n + ")";
        cols += (first ? "" : ", ") + n;
    }
    if (kinds.empty()) return {};
    const std::string when = " WHEN srv_mends('" + kinds + "'" + values + ")";
    const std::string body = " BEGIN UPDATE " + t.name + " SET " + set + " WHERE rowid = NEW.rowid; END";
    return {
        "CREATE TRIGGER TN_" + t.name + "_Insert AFTER INSERT ON " + t.name + when + body,
        "CREATE TRIGGER TN_" + t.name + "_Update AFTER UPDATE OF " + cols + " ON " + t.name + when + body,
    };
}

// A text longer than its column is refused, naming the column, as the server refuses it: SQLite
// would keep it whole. The condition is the backend's own length(), which counts characters
// and is cheap enough for bulk imports; only a row it finds too long calls srv_too_long, which
// raises the message (a RAISE of this SQLite takes a literal only, which could not say the
// length given). An update looks only at the texts it changes, so a row stored before the
// guards with a text beyond its size can still have its other columns written.
std::vector<std::string> sqliteLengthGuards(const Table& t) {
    std::string inserted, insertArgs, updated, updateArgs, cols;
    for (const auto& c : t.columns) {
        const int size = c.type == Type::YN ? 1 : c.type == Type::Char || c.type == Type::Text ? c.size : 0;
        if (size <= 0) continue;
        const std::string n = sqliteName(c), s = std::to_string(size);
        const std::string tooLong = "length(NEW." + n + ") > " + s, changed = "NEW." + n + " IS NOT OLD." + n + " COLLATE BINARY";
        const std::string more = inserted.empty() ? "" : " OR ";
        inserted += more + tooLong;
        updated += more + "(" + tooLong + " AND " + changed + ")";
        insertArgs += ", '" + c.name + "', " + s + ", NEW." + n;
        updateArgs += ", '" + c.name + "', " + s + ", CASE WHEN " + changed + " THEN NEW." + n + " END";
        cols += (cols.empty() ? "" : ", ") + n;
    }
    if (inserted.empty()) return {};
    const std::string call = " BEGIN SELECT srv_too_long('" + t.name + "'";
    return {
        "CREATE TRIGGER TL_" + t.name + "_Insert BEFORE INSERT ON " + t.name + " WHEN " + inserted + call + insertArgs + "); END",
        "CREATE TRIGGER TL_" + t.name + "_Update BEFORE UPDATE OF " + cols + " ON " + t.name + " WHEN " + updated + call +
            updateArgs + "); END",
    };
}

// An identity column is the row's name for every other row: it cannot be changed, as on the
// server. A key the caller gives (not an identity) may change, but not while other rows name
// the row by it (the same rule as the delete guards, below).
std::vector<std::string> sqliteUpdateGuards(const std::vector<Table>& all) {
    std::vector<std::string> out;
    for (const auto& t : all)
        for (const auto& c : t.columns)
            if (c.type == Type::Id) {
                const std::string n = sqliteName(c);
                out.push_back("CREATE TRIGGER TK_" + t.name + "_" + c.name + " BEFORE UPDATE OF " + n + " ON " + t.name +
                              " WHEN NEW." + n + " IS NOT OLD." + n + " BEGIN SELECT RAISE(ABORT, 'Cannot update identity column ''" +
                              c.name + "''.'); END");
            }
    for (const auto& g : referenceGuards(all)) {
        if (g.key->type == Type::Id) continue;
        const std::string k = sqliteName(*g.key);
        out.push_back("CREATE TRIGGER TK_" + g.target->name + "_" + g.referrer->name + "_" + g.column->name +
                      " BEFORE UPDATE OF " + k + " ON " + g.target->name + " WHEN NEW." + k + " IS NOT OLD." + k + " AND " +
                      g.when + " BEGIN SELECT RAISE(ABORT, 'Cannot change the key of this " + g.target->name + " row: " +
                      g.referrer->name + " rows still refer to it through " + g.column->name + ".'); END");
    }
    return out;
}

std::string sqliteCreateView(const View& v) { return "CREATE VIEW " + v.name + " AS\n" + v.select; }

const Column* keyColumn(const Table& t) {
    for (const auto& c : t.columns)
        if (c.type == Type::Id || c.type == Type::IntKey) return &c;
    for (const auto& k : t.constraints)
        if (k.kind == Constraint::PrimaryKey && k.columns.size() == 1) return t.column(k.columns[0]);
    return nullptr;
}

// The program deletes reference rows (mills, products, managers, rebate types, programs) by
// plain DELETE texts and relies on the database to refuse while other rows still use them. A
// trigger per reference does it, rather than a foreign key, because the referring columns use
// 0 (and -1) for "none", which a foreign key would refuse. The message is the error's
// description the program passes on.
std::vector<ReferenceGuard> referenceGuards(const std::vector<Table>& all) {
    auto find = [&](std::string_view name) -> const Table* {
        for (const auto& t : all)
            if (basic::EqualsNoCase(t.name, name)) return &t;
        return nullptr;
    };
    std::vector<ReferenceGuard> out;
    for (const auto& d : all)
        for (const auto& r : d.references) {
            const Table* target = find(r.table);
            const Column* column = d.column(r.column);
            if (!target || !column)
                throw std::invalid_argument("schema: " + d.name + " refers " + r.column + " to " + r.table +
                                            ", which is not there");
            const Column* key = keyColumn(*target);
            if (!key) throw std::invalid_argument("schema: " + d.name + " refers to " + target->name + ", which has no key");
            const std::string k = "OLD." + sqliteName(*key);
            bool numeric = key->type == Type::Id || key->type == Type::IntKey || key->type == Type::Int;
            std::string when = numeric ? k + " > 0 AND " : std::string();
            when += "EXISTS (SELECT 1 FROM " + d.name + " AS d WHERE d." + sqliteName(*column) + " = " + k;
            // A row that names itself does not keep itself.
            if (&d == target) when += " AND d." + sqliteName(*key) + " <> " + k;
            if (!r.where.empty()) when += " AND (" + r.where + ")";
            when += ")";
            out.push_back({target, &d, column, key, when});
        }
    return out;
}

std::vector<std::string> sqliteDeleteGuards(const std::vector<Table>& all) {
    std::vector<std::string> out;
    for (const auto& g : referenceGuards(all)) {
        const std::string message = "Cannot delete this " + g.target->name + " row: " + g.referrer->name +
                                    " rows still refer to it through " + g.column->name + ".";
        out.push_back("CREATE TRIGGER TD_" + g.target->name + "_" + g.referrer->name + "_" + g.column->name +
                      " BEFORE DELETE ON " + g.target->name + " WHEN " + g.when + " BEGIN SELECT RAISE(ABORT, '" + message +
                      "'); END");
    }
    return out;
}

}  // namespace schema
