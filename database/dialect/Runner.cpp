/*
 * Runs the program's SQL Server text on a session's native backend. Stored-procedure commands go
 * to procedures::Invoke. Other text is scanned into a skeleton, parsed once per skeleton and set
 * of kept literal values, written once per schema key by WriteStatement, and run with its lifted
 * literal values bound as parameters. Process-wide LRU caches hold these trees and translations, a
 * thread-local ring skips even the scan for texts sent again, and table definitions read from
 * SQLite or PostgreSQL are shared by sessions with the same schema key. DescribeResult then names,
 * types and converts the returned columns.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "database/dialect/Dialect.h"
#include "database/dialect/Errors.h"
#include "database/dialect/Lexer.h"
#include "database/dialect/Writer.h"
#include "database/functions/SqlDate.h"
#include "database/procedures/Procedures.h"
#include "platform/ado/LruCache.h"
#include "platform/basic/Strings.h"

namespace dialect {
namespace {

// Capacity of each LRU cache in Caches: shapes, plain parses, written statements and converted
// literals each keep at most this many entries.
constexpr size_t kMaxCacheEntries = 4096;
// Capacity of CatalogStore::byKey, one entry per schema key.
constexpr size_t kMaxSchemas = 64;              // databases (and versions of their schema) described at once
// When a Prepared already holds this many schema keys, translation drops the first entry of
// bySchema, the oldest added, before adding another.
constexpr size_t kMaxSchemasPerShape = 8;       // translations kept of one text for different databases
// Capacity of each Shape's byKept cache.
constexpr size_t kMaxVariantsPerShape = 256;    // one skeleton with different values of the literals it keeps
// Runner::run calls executeWritten on attempts 0 to 2, restarting after each SchemaChanged error;
// attempt 3 uses executeNative, whose errors are not retried.
constexpr int kMaxRewrites = 3;                 // a statement written again for a schema changed under it

// One text: parsed, with its translations for each database (schema key) it ran on.
struct Prepared {
    // Parsed with liftLiterals set: its lifted nodes take their value from each text through
    // TextLiterals, not from the tree.
    std::shared_ptr<const Batch> batch;
    // Indexed like skeleton.literals and filled from batch->lifted in prepare.
    std::vector<bool> negative;                 // per literal: a lifted one written after a minus sign
    // Oldest key first. Each vector has one slot per statement of batch, filled lazily by
    // translation; Exec statements never get one.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<const NativeStatement>>>> bySchema;
};

// One skeleton (Lexer.h): which of its literals are lifted, and its texts by the values of the
// literals that are not.
struct Shape {
    // Taken from the first text prepared for this skeleton. A later text that lifts other literals
    // is not stored under this shape.
    std::vector<bool> isLifted;                 // per literal
    // Keyed by keptValues of the text.
    std::unique_ptr<ado::LruCache<std::shared_ptr<Prepared>>> byKept;
};

// One process-wide set. `mutex` guards shapes, parsed and written, and also the bySchema of every
// Prepared. The literal cache has its own mutex so date conversions do not wait on translation
// lookups.
struct Caches {
    std::mutex mutex;
    ado::LruCache<Shape> shapes{kMaxCacheEntries};
    // Texts read without lifting anything (sessions that share nothing, values a parameter
    // cannot carry, ParseCached/TranslateCached).
    ado::LruCache<std::shared_ptr<const Batch>> parsed{kMaxCacheEntries};
    // Keyed by schema key, 0x1f, statement index, 0x1f, text. plainTranslation and TranslateCached
    // build the key in the same form.
    ado::LruCache<std::shared_ptr<const NativeStatement>> written{kMaxCacheEntries};
    // A RecentText saved under an older generation is not found again.
    std::atomic<uint64_t> generation{0};        // counts ClearTranslationCache
    // Dates converted lately: a record's saves send the same ones again and again.
    std::mutex literalMutex;
    // Keyed by the literal's kind, its conversions as digits, 0x1f and its value. The value stored
    // is LiteralSql's output.
    ado::LruCache<std::string> literals{kMaxCacheEntries};
};
// A function-local static: built on first use and shared by all threads.
Caches& caches() {
    static Caches c;
    return c;
}

// Reads one catalog query cell as a string. Integers become decimal text, a Double is truncated
// (2.7 gives "2"), a Boolean gives "1" or "0", and any other value, Null included, gives "".
std::string text(const basic::Variant& v) {
    return std::visit([](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) return std::to_string(static_cast<long long>(x));
        else if constexpr (std::is_same_v<T, bool>) return x ? "1" : "0";
        else return std::string();
    }, v.storage());
}

// Tables and views read from SQLite, shared by every session that gives the same schema key.
struct CatalogStore {
    // Guards byKey only; it is separate from Caches::mutex.
    std::mutex mutex;
    // Each value maps a lower-cased table name to its definition. A name the backend did not know
    // is stored as nullptr, so it stays unknown until ClearTranslationCache.
    ado::LruCache<std::unordered_map<std::string, std::shared_ptr<const TableDef>>> byKey{kMaxSchemas};
};
CatalogStore& catalogStore() { static CatalogStore s; return s; }

// A Catalog for one session. Lookups go first to its own map, then to the shared store under its
// key, then to the backend. With an empty key nothing is read from or written to the store.
class SessionCatalog : public Catalog {
public:
    SessionCatalog(ado::Session& session, std::string key) : session_(session), key_(std::move(key)) {}

    // Matches names case-insensitively through LCase. The returned pointer lives as long as local_
    // holds it, even after the store evicts the entry.
    const TableDef* table(std::string_view name) override {
        std::string k = basic::LCase(name);
        auto local = local_.find(k);
        if (local != local_.end()) return local->second.get();
        // `known` tells "stored as absent" (def null) apart from "not looked up yet".
        std::shared_ptr<const TableDef> def;
        bool known = false;
        if (!key_.empty()) {
            auto& store = catalogStore();
            std::lock_guard lock(store.mutex);
            if (auto* tables = store.byKey.find(key_)) {
                auto it = tables->find(k);
                if (it != tables->end()) { def = it->second; known = true; }
            }
        }
        // The load runs outside the store lock, so two sessions may load the same table; the later
        // one replaces the entry.
        if (!known) {
            def = load(name);
            if (!key_.empty()) {
                auto& store = catalogStore();
                std::lock_guard lock(store.mutex);
                auto* tables = store.byKey.find(key_);
                // A schema key's map is created when its first table is loaded.
                if (!tables) tables = &store.byKey.insert(key_, {});
                (*tables)[k] = def;
            }
        }
        // Kept even when null, so a repeated miss in this session does not query again.
        local_[k] = def;
        return def.get();
    }

private:
    // A reference: this catalog must not outlive the session.
    ado::Session& session_;
    std::string key_;
    std::unordered_map<std::string, std::shared_ptr<const TableDef>> local_;

    // The server folds names to lower case: they come back in the program's spelling, and
    // declared types in the schema's vocabulary, so that TypeFromDeclared decides as it does
    // for the embedded backend.
    std::shared_ptr<const TableDef> loadPostgres(std::string_view name) {
        // Looks only at tables, views and partitioned tables of current_schema(). System and
        // dropped columns are skipped and the rest come in declared order; lower(?) matches the
        // server's folded name.
        ado::Outcome o = session_.executeNative(
            "SELECT c.relkind, c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity "
            "FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace AND n.nspname = current_schema() "
            "JOIN pg_attribute AS a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "WHERE c.relname = lower(?) AND c.relkind IN ('r', 'v', 'p') ORDER BY a.attnum",
            {basic::Variant(std::string(name))});
        // No rows means no such relation; the caller stores nullptr.
        if (o.results.empty() || o.results[0].rows.empty()) return nullptr;
        auto def = std::make_shared<TableDef>();
        for (const auto& row : o.results[0].rows) {
            // Every row repeats the relation's kind and name, so the last row's values stand.
            def->isView = text(row[0]) == "v";
            def->name = ado::nameSpelling(text(row[1]));
            ColumnDef c;
            c.name = ado::nameSpelling(text(row[2]));
            const std::string type = text(row[3]);
            // "character varying" is tested before "character", which it starts with. "character
            // varying(255)" keeps substr(17), "(255)", giving "VARCHAR(255)". "character(10)"
            // gives "CHAR(10)". Only exactly numeric(19,4) is MONEY, and smallint and boolean both
            // give BIT.
            if (type == "integer") c.declaredType = "INT";
            else if (type == "bigint") c.declaredType = "BIGINT";
            else if (type == "smallint" || type == "boolean") c.declaredType = "BIT";
            else if (type == "numeric(19,4)") c.declaredType = "MONEY";
            else if (type.rfind("timestamp", 0) == 0 || type == "date") c.declaredType = "DATETIME";
            else if (type == "double precision" || type == "real") c.declaredType = "FLOAT";
            else if (type.rfind("numeric", 0) == 0) c.declaredType = "NUMERIC";
            else if (type.rfind("character varying", 0) == 0) c.declaredType = "VARCHAR" + type.substr(17);
            else if (type.rfind("character", 0) == 0) c.declaredType = "CHAR" + type.substr(9);
            else c.declaredType = "TEXT";
            // c.size is passed for TypeFromDeclared to fill from the declared text.
            c.type = TypeFromDeclared(c.declaredType, &c.size);
            // Only CHAR types count as fixed length; "VARCHAR…" does not start with "CHAR".
            c.fixedLength = c.declaredType.rfind("CHAR", 0) == 0;
            // PostgreSQL leaves attidentity empty for a column that is not an identity column.
            c.identity = !text(row[4]).empty();
            def->columns.push_back(std::move(c));
        }
        return def;
    }

    std::shared_ptr<const TableDef> load(std::string_view name) {
        if (session_.backend() == "postgres") return loadPostgres(name);
        ado::Outcome o = session_.executeNative(
            "SELECT m.type, m.name, p.name, p.type, p.pk FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
            "WHERE m.name = ? COLLATE NOCASE AND m.type IN ('table', 'view') ORDER BY p.cid",
            {basic::Variant(std::string(name))});
        if (o.results.empty() || o.results[0].rows.empty()) return nullptr;
        auto def = std::make_shared<TableDef>();
        int pkCount = 0;
        for (const auto& row : o.results[0].rows) {
            def->isView = text(row[0]) == "view";
            def->name = text(row[1]);
            ColumnDef c;
            c.name = text(row[2]);
            c.declaredType = text(row[3]);
            c.type = TypeFromDeclared(c.declaredType, &c.size);
            std::string lower = basic::LCase(c.declaredType);
            // True for declared types such as "CHAR(10)" or "nchar(5)"; "varchar" does not match.
            c.fixedLength = lower.rfind("char", 0) == 0 || lower.rfind("nchar", 0) == 0;
            // Only a key column declared exactly "integer" (any case) is an identity candidate.
            c.identity = text(row[4]) == "1" && lower == "integer";
            // pk is 0 for columns outside the primary key, so this counts the key's columns.
            if (text(row[4]) != "0") ++pkCount;
            def->columns.push_back(std::move(c));
        }
        // With a composite key, e.g. (a INTEGER, b INTEGER), or no key at all, no column is an
        // identity.
        if (pkCount != 1)
            for (auto& c : def->columns) c.identity = false;
        return def;
    }
};

// Maps a translated column type to its ADO type. Unknown, Null and any other type give adVariant,
// which DescribeResult leaves unconverted.
ado::DataType dataType(SqlType t) {
    switch (t) {
    case SqlType::Int: return ado::adInteger;
    case SqlType::Float: return ado::adDouble;
    case SqlType::Money: return ado::adCurrency;
    case SqlType::Text: return ado::adVarChar;
    case SqlType::Date: return ado::adDate;
    case SqlType::Bit: return ado::adBoolean;
    default: return ado::adVariant;
    }
}

// Converts the values of one column to the type the server gives it; values already of that
// type are not touched.
void convertColumn(ado::Rows& rows, size_t column, ado::DataType type) {
    switch (type) {
    case ado::adCurrency:
        for (size_t r : rows.rowsOfType(column, {basic::vbDouble, basic::vbLong})) {
            basic::Variant v = rows.get(r, column);
            if (v.varType() == basic::vbLong) {
                // A Long is scaled to ten-thousandths: 12 becomes raw 120000, i.e. 12.0000.
                rows.set(r, column, basic::Variant(basic::Currency::fromRaw(static_cast<int64_t>(v.toLong()) * 10000)));
            } else {
                // A number beyond the range of money (stored before such values were refused)
                // stays a Double, so the rest of the result can still be read.
                double d = v.toDouble();
                if (functions::InMoneyRange(d)) rows.set(r, column, basic::Variant(basic::Currency::fromRaw(functions::MoneyTenThousandths(d))));
            }
        }
        break;
    case ado::adDate:
        // Strings ParseSqlDate cannot read stay strings.
        for (size_t r : rows.rowsOfType(column, {basic::vbString}))
            if (auto d = functions::ParseSqlDate(rows.get(r, column).toString()))
                rows.set(r, column, basic::Variant(basic::Date(d->serial())));
        break;
    case ado::adBoolean:
        // Any nonzero value becomes True: 2 gives True, 0.0 gives False.
        for (size_t r : rows.rowsOfType(column, {basic::vbLong, basic::vbDouble})) {
            basic::Variant v = rows.get(r, column);
            rows.set(r, column, basic::Variant(v.varType() == basic::vbLong ? v.toLong() != 0 : v.toDouble() != 0));
        }
        break;
    case ado::adDouble:
        for (size_t r : rows.rowsOfType(column, {basic::vbLong}))
            rows.set(r, column, basic::Variant(static_cast<double>(rows.get(r, column).toLong())));
        break;
    case ado::adInteger:
        // Booleans become 1 or 0.
        for (size_t r : rows.rowsOfType(column, {basic::vbBoolean}))
            rows.set(r, column, basic::Variant(int32_t{rows.get(r, column).toBoolean() ? 1 : 0}));
        break;
    default: break;
    }
}

// The last texts this thread ran, with their skeleton and tree: a text sent again (a query
// repeated, a record saved again as it was) is not read again. A handful, looked for one by
// one, costs less than a table every new text would have to be entered into.
struct RecentText {
    std::string text;
    std::shared_ptr<const Skeleton> skeleton;
    std::shared_ptr<Prepared> prepared;
    // The cache generation when the slot was filled; find skips slots from older generations.
    uint64_t generation = 0;
    // Its first statement's translation and the values its lifted literals were bound with.
    std::shared_ptr<const NativeStatement> bound;
    std::vector<basic::Variant> literalValues;
};
// A ring of eight slots. add overwrites them in turn through `next`, however often a slot was hit.
struct RecentTexts {
    static constexpr size_t kSize = 8;
    RecentText slots[kSize];
    size_t next = 0;
    // A linear scan. Empty slots never match because their prepared is null, and add is only
    // called for usable skeletons.
    RecentText* find(std::string_view text) {
        const uint64_t generation = caches().generation.load(std::memory_order_relaxed);
        for (auto& slot : slots)
            if (slot.prepared && slot.generation == generation && slot.text == text) return &slot;
        return nullptr;
    }
    // bound and literalValues belong to the slot's previous text, so they are reset here.
    void add(std::string_view text, std::shared_ptr<const Skeleton> skeleton, std::shared_ptr<Prepared> prepared) {
        RecentText& slot = slots[next];
        next = (next + 1) % kSize;
        slot.text.assign(text);
        slot.skeleton = std::move(skeleton);
        slot.prepared = std::move(prepared);
        slot.generation = caches().generation.load(std::memory_order_relaxed);
        slot.bound.reset();
        slot.literalValues.clear();
    }
};
RecentTexts& recentTexts() {
    // thread_local, so no lock is needed: each thread keeps its own eight texts.
    thread_local RecentTexts recent;
    return recent;
}

// Any token kind other than Number or Hex is treated as a String.
Expr::Kind literalKind(TokenKind kind) {
    return kind == TokenKind::Number ? Expr::Kind::Number : kind == TokenKind::Hex ? Expr::Kind::Hex : Expr::Kind::String;
}

// The literals of the text being run.
struct TextLiterals {
    std::string_view text;
    const Skeleton* skeleton = nullptr;
    const Prepared* prepared = nullptr;

    // A lifted literal's value as a literal node of the tree would hold it.
    std::string value(int literal) const {
        const LiteralToken& token = skeleton->literals[static_cast<size_t>(literal)];
        std::string_view written = text.substr(token.start, token.end - token.start);
        std::string v = prepared->negative[static_cast<size_t>(literal)] ? "-" : "";
        if (token.kind == TokenKind::Number) {
            v.append(written);
        } else if (token.kind == TokenKind::String && written.back() == '\'' &&
                   written.find('\'', written.find('\'') + 1) == written.size() - 1) {
            // No quote doubled inside: the text between the quotes.
            size_t open = written.find('\'');
            v.append(written.substr(open + 1, written.size() - open - 2));
        } else {
            v += LiteralText(text, token);
        }
        return v;
    }
    Expr::Kind kind(int literal) const { return literalKind(skeleton->literals[static_cast<size_t>(literal)].kind); }
};

// Evaluates a procedure argument or assigned value without the server. A lifted node is replaced
// by a fresh node holding the text's value for that literal, and that node is evaluated.
basic::Variant execValue(const ExprPtr& e, const ado::Statement& st, const TextLiterals& literals) {
    if (e->lifted) {
        auto value = std::make_shared<Expr>(e->kind);
        value->text = literals.value(e->literal);
        return execValue(value, st, literals);
    }
    switch (e->kind) {
    case Expr::Kind::Number: {
        const std::string& t = e->text;
        // A literal without '.', 'e' or 'E' that fits 32 bits becomes a Long: "42" gives 42,
        // "3000000000" gives a Double, and "1.5" gives a Double.
        if (t.find_first_of(".eE") == std::string::npos) {
            long long v = std::strtoll(t.c_str(), nullptr, 10);
            if (v >= INT32_MIN && v <= INT32_MAX) return basic::Variant(static_cast<int32_t>(v));
        }
        return basic::Variant(std::strtod(t.c_str(), nullptr));
    }
    case Expr::Kind::Hex: return basic::Variant(static_cast<int32_t>(std::strtoll(e->text.c_str(), nullptr, 16)));
    case Expr::Kind::String: return basic::Variant(e->text);
    case Expr::Kind::Null: return basic::Variant::Null();
    case Expr::Kind::Parameter:
        // The same message Runner::run raises when the batch needs more parameters than were
        // given.
        if (e->index >= static_cast<int>(st.parameters.size())) SqlError("No value given for one or more required parameters.");
        return st.parameters[static_cast<size_t>(e->index)].value;
    case Expr::Kind::Variable: SqlError("Must declare the scalar variable \"" + e->text + "\".");
    default: SqlError("Incorrect syntax near the procedure's arguments.");
    }
}

// The server names no column when a text is too long for it ("value too long for type character
// varying(255)"): the statement's own values name it, in the words the embedded backend and the
// procedures use. A value the statement computes is not looked at; the server's words stay then.
std::optional<std::string> textTooLong(const Statement& st, const ado::Statement& statement, const TextLiterals& literals,
                                       ado::Session& session) {
    // Only INSERT and UPDATE are looked at; for any other statement the server's message stays.
    if (st.kind != Statement::Kind::Insert && st.kind != Statement::Kind::Update) return std::nullopt;
    std::string name = st.table;
    // "dbo.[Orders]" becomes "[Orders]", then "Orders".
    if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    SessionCatalog catalog(session, session.schemaKey());
    const TableDef* table = catalog.table(name);
    if (!table) return std::nullopt;
    std::vector<std::pair<const ColumnDef*, ExprPtr>> assigned;
    if (st.kind == Statement::Kind::Insert) {
        std::vector<const ColumnDef*> columns;
        // A listed name the table lacks gives nullptr, which the loop below skips.
        for (const auto& c : st.columns) columns.push_back(table->find(c));
        // With no column list, VALUES pair with the non-identity columns in table order: for (ID
        // identity, Name, Code), ('a','b') sets Name and Code.
        if (st.columns.empty())
            for (const auto& c : table->columns)
                if (!c.identity) columns.push_back(&c);
        for (const auto& row : st.values)
            for (size_t i = 0; i < row.size() && i < columns.size(); ++i) assigned.emplace_back(columns[i], row[i]);
    } else {
        for (const auto& a : st.sets)
            if (!a.column.empty()) assigned.emplace_back(table->find(a.column.back()), a.value);
    }
    for (const auto& [column, value] : assigned) {
        // Columns without a declared length (size <= 0) cannot be too long.
        if (!column || column->size <= 0 || !value) continue;
        // Only string literals, lifted literals and '?' parameters are evaluated; any other
        // expression would need the server.
        if (!value->lifted && value->kind != Expr::Kind::String && value->kind != Expr::Kind::Parameter) continue;
        const basic::Variant v = execValue(value, statement, literals);
        const auto* text = std::get_if<std::string>(&v.storage());
        if (!text) continue;
        // The first value found too long decides the message, e.g. naming "Orders.Name".
        if (const auto chars = ado::TooLongFor(*text, column->size))
            return ado::TextTooLong(table->name + "." + column->name, column->size, *chars);
    }
    return std::nullopt;
}

// The SQLite spelling. It is used where no session chooses one (TranslateCached,
// TranslateForSqlite) and as the fallback.
const Spelling& spelling() { return *SpellingFor("sqlite"); }

// The spelling of the session's backend (Runner::run refuses a backend without one).
const Spelling& spellingOf(ado::Session& session) {
    const Spelling* s = SpellingFor(session.backend());
    return s ? *s : spelling();
}

// The literals of `text` that a text of the same skeleton must hold alike to share its tree.
std::string keptValues(std::string_view text, const Skeleton& skeleton, const std::vector<bool>& isLifted) {
    std::string key;
    for (size_t i = 0; i < skeleton.literals.size(); ++i) {
        if (isLifted[i]) continue;
        const LiteralToken& l = skeleton.literals[i];
        key += std::to_string(l.end - l.start);
        key += ':';
        key.append(text.substr(l.start, l.end - l.start));
    }
    return key;
}

// The tree of `text` with its literals lifted, shared by every text of the same skeleton and
// the same kept literals.
std::shared_ptr<Prepared> prepare(std::string_view text, const Skeleton& skeleton) {
    auto& c = caches();
    {
        std::lock_guard lock(c.mutex);
        if (Shape* shape = c.shapes.find(skeleton.text))
            if (auto* prepared = shape->byKept->find(keptValues(text, skeleton, shape->isLifted))) return *prepared;
    }
    auto prepared = std::make_shared<Prepared>();
    auto batch = std::make_shared<const Batch>(Parse(text, true));
    prepared->batch = batch;
    prepared->negative.assign(skeleton.literals.size(), false);
    std::vector<bool> isLifted(skeleton.literals.size(), false);
    for (const auto& l : batch->lifted) {
        // A lifted index outside the skeleton means Parse and ScanLiterals counted differently.
        // The result serves this run only.
        if (l.literal < 0 || static_cast<size_t>(l.literal) >= isLifted.size()) return prepared;   // not shared
        isLifted[static_cast<size_t>(l.literal)] = true;
        prepared->negative[static_cast<size_t>(l.literal)] = l.negative;
    }
    std::lock_guard lock(c.mutex);
    Shape* shape = c.shapes.find(skeleton.text);
    if (!shape) {
        Shape fresh;
        fresh.isLifted = isLifted;
        fresh.byKept = std::make_unique<ado::LruCache<std::shared_ptr<Prepared>>>(kMaxVariantsPerShape);
        shape = &c.shapes.insert(skeleton.text, std::move(fresh));
    }
    // A text that lifts other literals than the shape records is used once and not stored.
    if (shape->isLifted == isLifted) shape->byKept->insert(keptValues(text, skeleton, isLifted), prepared);
    return prepared;
}

// Statement `index` of a prepared text written for the database `schemaKey` names.
std::shared_ptr<const NativeStatement> translation(Prepared& prepared, size_t index, const std::string& schemaKey,
                                                   ado::Session& session) {
    auto& c = caches();
    {
        std::lock_guard lock(c.mutex);
        for (const auto& [key, natives] : prepared.bySchema)
            if (key == schemaKey && natives[index]) return natives[index];
    }
    SessionCatalog catalog(session, schemaKey);
    auto native = std::make_shared<const NativeStatement>(
        WriteStatement(prepared.batch->statements[index], catalog, spellingOf(session)));
    std::lock_guard lock(c.mutex);
    auto it = std::find_if(prepared.bySchema.begin(), prepared.bySchema.end(),
                           [&](const auto& entry) { return entry.first == schemaKey; });
    if (it == prepared.bySchema.end()) {
        // With eight keys held, a ninth database evicts the first one added.
        if (prepared.bySchema.size() >= kMaxSchemasPerShape) prepared.bySchema.erase(prepared.bySchema.begin());
        prepared.bySchema.emplace_back(schemaKey, std::vector<std::shared_ptr<const NativeStatement>>(prepared.batch->statements.size()));
        it = prepared.bySchema.end() - 1;
    }
    // A translation another thread stored meanwhile is replaced by this one.
    it->second[index] = native;
    return native;
}

// Statement `index` of `text` read without lifting anything, written for `schemaKey` (cached
// under it; not cached when it is empty).
std::shared_ptr<const NativeStatement> plainTranslation(std::string_view text, size_t index, const std::string& schemaKey,
                                                        ado::Session& session) {
    auto batch = ParseCached(text);
    std::string key;
    if (!schemaKey.empty()) {
        key.reserve(schemaKey.size() + text.size() + 8);
        // Key "k", index 2 and text "SELECT 1" give "k\x1f2\x1fSELECT 1".
        key.append(schemaKey).append(1, '\x1f').append(std::to_string(index)).append(1, '\x1f').append(text);
        std::lock_guard lock(caches().mutex);
        if (auto* native = caches().written.find(key)) return *native;
    }
    // With an empty key the catalog neither reads nor fills the shared store.
    SessionCatalog catalog(session, schemaKey);
    auto native = std::make_shared<const NativeStatement>(WriteStatement(batch->statements[index], catalog, spellingOf(session)));
    if (!key.empty()) {
        std::lock_guard lock(caches().mutex);
        caches().written.insert(std::move(key), native);
    }
    return native;
}

// A lifted literal's value as a parameter carries it: the literal the statement would have
// held, read as the backend reads it. Nothing when no parameter can carry it exactly.
std::optional<basic::Variant> literalParameter(const TextLiterals& literals, const ParameterSource& source,
                                               ado::Session& session) {
    const Expr::Kind kind = literals.kind(source.index);
    std::string sql;
    const bool toDate = std::find(source.conversions.begin(), source.conversions.end(), SqlType::Date) != source.conversions.end();
    if (source.conversions.empty() && kind == Expr::Kind::String) {
        // A text as it stands (LiteralSql quotes it).
        return basic::Variant(literals.value(source.index));
    } else if (!toDate) {
        sql = LiteralSql(kind, literals.value(source.index), source.conversions);
    } else {
        const std::string value = literals.value(source.index);
        std::string key;
        key.reserve(source.conversions.size() + value.size() + 2);
        // The kind and each SqlType are stored as single bytes, each type as '0' plus its ordinal.
        key += static_cast<char>(kind);
        for (SqlType t : source.conversions) key += static_cast<char>('0' + static_cast<int>(t));
        key += '\x1f';
        key += value;
        auto& c = caches();
        {
            std::lock_guard lock(c.literalMutex);
            if (const std::string* known = c.literals.find(key)) sql = *known;
        }
        if (sql.empty()) {
            sql = LiteralSql(kind, value, source.conversions);
            std::lock_guard lock(c.literalMutex);
            c.literals.insert(std::move(key), sql);
        }
    }
    // Quoted SQL is unquoted and doubled quotes are undoubled: 'it''s' gives it's.
    if (!sql.empty() && sql.front() == '\'') {
        std::string value;
        value.reserve(sql.size());
        for (size_t i = 1; i + 1 < sql.size(); ++i) {
            value += sql[i];
            if (sql[i] == '\'') ++i;   // a doubled quote
        }
        return basic::Variant(std::move(value));
    }
    // Any other SQL is read by the backend. No value sends the caller to the plain translation.
    return session.numberLiteral(sql);
}

// The parameters of a written statement: the caller's, the session's identity, the literals.
// `literalValues`, when given, holds the literals' values from the same text run before (used
// when there are as many as the statement has), or receives them.
bool collectParameters(const NativeStatement& native, const ado::Statement& statement, const TextLiterals* literals,
                       ado::Session& session, std::vector<basic::Variant>& params,
                       std::vector<basic::Variant>* literalValues = nullptr) {
    params.clear();
    params.reserve(native.parameters.size());
    size_t lifted = 0;
    for (const auto& ps : native.parameters) lifted += ps.kind == ParameterSource::Kind::Literal;
    // Stored values are reused only when their count matches the statement's literal sources and
    // is nonzero; two sources and two stored values skip conversion.
    const bool known = literalValues && literalValues->size() == lifted && lifted > 0;
    // Otherwise the vector is emptied and refilled in the same order the sources come.
    if (literalValues && !known) {
        literalValues->clear();
        literalValues->reserve(lifted);
    }
    size_t next = 0;
    for (const auto& ps : native.parameters) {
        switch (ps.kind) {
        case ParameterSource::Kind::Identity: params.push_back(session.identity()); break;
        // The index is not checked here; Runner::run has compared parameterCount with the given
        // parameters.
        case ParameterSource::Kind::User: params.push_back(statement.parameters[static_cast<size_t>(ps.index)].value); break;
        case ParameterSource::Kind::Literal: {
            if (known) {
                params.push_back((*literalValues)[next++]);
                break;
            }
            if (!literals) return false;
            auto value = literalParameter(*literals, ps, session);
            if (!value) return false;
            if (literalValues) literalValues->push_back(*value);
            params.push_back(std::move(*value));
            break;
        }
        }
    }
    return true;
}

}  // namespace

// table() returns pointers into tables_; a later add may reallocate the vector and invalidate
// them.
void MapCatalog::add(TableDef table) { tables_.push_back(std::move(table)); }

// A linear, case-insensitive search; the first match wins.
const TableDef* MapCatalog::table(std::string_view name) {
    for (const auto& t : tables_)
        if (basic::EqualsNoCase(t.name, name)) return &t;
    return nullptr;
}

// A SessionCatalog under the session's schema key; load chooses the PostgreSQL or SQLite query by
// backend.
std::shared_ptr<Catalog> SqliteCatalog(ado::Session& session) {
    return std::make_shared<SessionCatalog>(session, session.schemaKey());
}

// Parses without lifting and caches by the whole text. Parse runs outside the lock.
std::shared_ptr<const Batch> ParseCached(std::string_view sql) {
    auto& c = caches();
    {
        std::lock_guard lock(c.mutex);
        if (auto* batch = c.parsed.find(sql)) return *batch;
    }
    auto batch = std::make_shared<const Batch>(Parse(sql));
    std::lock_guard lock(c.mutex);
    c.parsed.insert(std::string(sql), batch);
    return batch;
}

// Writes each statement with the SQLite spelling. Exec statements get nullptr so indexes match the
// batch's statements. An empty cacheKey disables caching.
std::vector<std::shared_ptr<const NativeStatement>> TranslateCached(std::string_view sql, Catalog& catalog,
                                                                    const std::string& cacheKey) {
    auto batch = ParseCached(sql);
    std::vector<std::shared_ptr<const NativeStatement>> out;
    auto& c = caches();
    for (size_t i = 0; i < batch->statements.size(); ++i) {
        const Statement& st = batch->statements[i];
        if (st.kind == Statement::Kind::Exec) { out.push_back(nullptr); continue; }
        std::string key;
        if (!cacheKey.empty()) {
            key.reserve(cacheKey.size() + sql.size() + 8);
            key.append(cacheKey).append(1, '\x1f').append(std::to_string(i)).append(1, '\x1f').append(sql);
            std::lock_guard lock(c.mutex);
            if (auto* native = c.written.find(key)) { out.push_back(*native); continue; }
        }
        auto native = std::make_shared<const NativeStatement>(WriteStatement(st, catalog, spelling()));
        if (!key.empty()) {
            std::lock_guard lock(c.mutex);
            c.written.insert(std::move(key), native);
        }
        out.push_back(native);
    }
    return out;
}

// Uncached. Exec statements are dropped, so indexes here need not match the batch's statements.
std::vector<NativeStatement> TranslateForSqlite(std::string_view sql, Catalog& catalog) {
    Batch batch = Parse(sql);
    std::vector<NativeStatement> out;
    for (const auto& st : batch.statements)
        if (st.kind != Statement::Kind::Exec) out.push_back(WriteStatement(st, catalog, spelling()));
    return out;
}

// Empties every cache, then bumps the generation so each thread's recent slots go stale, then
// drops the shared table definitions.
void ClearTranslationCache() {
    auto& c = caches();
    {
        std::lock_guard lock(c.mutex);
        c.shapes.clear();
        c.parsed.clear();
        c.written.clear();
    }
    {
        std::lock_guard lock(c.literalMutex);
        c.literals.clear();
    }
    ++c.generation;
    std::lock_guard lock(catalogStore().mutex);
    catalogStore().byKey.clear();
}

// Maps translated output columns onto the result's columns. Without a star, the counts must match;
// with one, columns before it keep their index and those after it align with the end. E.g. [a, *,
// b] over 5 columns puts a at 0 and b at 5-(3-2)=4. Any mismatch leaves the result as it is.
void DescribeResult(ado::ResultSet& result, const std::vector<OutputColumn>& columns) {
    const size_t n = result.columns.size();
    if (columns.empty()) return;
    size_t star = columns.size();
    for (size_t i = 0; i < columns.size(); ++i) if (columns[i].star) { star = i; break; }
    if (star == columns.size() && columns.size() != n) return;
    if (star != columns.size() && columns.size() - 1 > n) return;
    std::vector<std::pair<size_t, const OutputColumn*>> mapping;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].star) continue;
        size_t target = i < star ? i : n - (columns.size() - i);
        mapping.emplace_back(target, &columns[i]);
    }
    for (const auto& [index, oc] : mapping) {
        ado::ColumnInfo& ci = result.columns[index];
        ci.name = oc->name;
        if (oc->type != SqlType::Unknown && oc->type != SqlType::Null)
            ci.type = oc->type == SqlType::Text && oc->fixedLength ? ado::adChar : dataType(oc->type);
        if (oc->size > 0) ci.definedSize = oc->size;
        ci.baseTable = oc->baseTable;
        ci.baseColumn = oc->baseColumn;
        if (ci.type == ado::adVariant) continue;
        // Only columns the rows actually have are converted.
        if (index < result.rows.width()) convertColumn(result.rows, index, ci.type);
    }
}

// A stored-procedure command calls procedures::Invoke directly. Any other text takes the lifted
// route when the skeleton is usable and the session has a schema key, else the plain route. Each
// statement is then executed and its results collected in one Outcome.
ado::Outcome Runner::run(ado::Session& session, ado::Statement& statement) {
    session.setTimeout(statement.timeoutSeconds);
    // Procedures run their own SQL through this same run, with the outer timeout and unnamed
    // parameters in order.
    procedures::Executor executor = [this, &session, &statement](std::string_view sql, const std::vector<basic::Variant>& params) {
        ado::Statement inner;
        inner.text = std::string(sql);
        inner.timeoutSeconds = statement.timeoutSeconds;
        for (const auto& p : params) {
            ado::ParameterValue pv;
            pv.value = p;
            inner.parameters.push_back(std::move(pv));
        }
        return run(session, inner);
    };

    if (statement.type == ado::adCmdStoredProc) {
        std::vector<procedures::Argument> args;
        for (const auto& p : statement.parameters) {
            if (p.direction == ado::adParamReturnValue) continue;
            procedures::Argument a;
            a.name = p.name;
            // Output parameters are passed as Missing; return values are skipped, and outputs are
            // copied back below by name, ignoring case.
            a.value = p.direction == ado::adParamOutput ? basic::Variant::Missing() : p.value;
            args.push_back(std::move(a));
        }
        std::string name = statement.text;
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
        std::vector<std::pair<std::string, basic::Variant>> outputs;
        ado::Outcome o = procedures::Invoke(session, name, args, executor, &outputs);
        for (auto& p : statement.parameters)
            for (const auto& [n, v] : outputs)
                if (basic::EqualsNoCase(n, p.name)) p.value = v;
        return o;
    }

    // Raised before any scanning when the backend has no spelling.
    if (!SpellingFor(session.backend()))
        SqlError("The SQL dialect has no writer for the " + session.backend() + " backend.");
    // Texts that differ only in the values of their literals share one tree, one translation
    // and (below) one prepared statement: the values are bound as parameters.
    std::shared_ptr<const Skeleton> skeleton;
    std::shared_ptr<Prepared> prepared;
    std::shared_ptr<const NativeStatement> bound;     // of the first statement, when the text ran before
    std::vector<basic::Variant> literalValues;
    RecentTexts& recent = recentTexts();
    // A hit reuses the skeleton, the tree and the first statement's last binding.
    if (const RecentText* known = recent.find(statement.text)) {
        skeleton = known->skeleton;
        prepared = known->prepared;
        bound = known->bound;
        literalValues = known->literalValues;
    } else {
        skeleton = std::make_shared<const Skeleton>(ScanLiterals(statement.text));
        // With an unusable skeleton, prepared stays null, ParseCached reads the text, and the text
        // is not added to recent.
        if (skeleton->usable) {
            prepared = prepare(statement.text, *skeleton);
            recent.add(statement.text, skeleton, prepared);
        }
    }
    std::shared_ptr<const Batch> batch = prepared ? prepared->batch : ParseCached(statement.text);
    TextLiterals literals{statement.text, skeleton.get(), prepared.get()};
    // Null on the plain route, so collectParameters refuses literal sources there.
    const TextLiterals* lifted = prepared ? &literals : nullptr;
    if (batch->parameterCount > static_cast<int>(statement.parameters.size()))
        SqlError("No value given for one or more required parameters.");
    ado::Outcome out;
    std::vector<basic::Variant> params;
    for (size_t i = 0; i < batch->statements.size(); ++i) {
        const Statement& st = batch->statements[i];
        if (st.kind == Statement::Kind::Exec) {
            std::vector<procedures::Argument> args;
            for (const auto& a : st.arguments) {
                procedures::Argument pa;
                pa.name = a.name;
                pa.isDefault = a.isDefault;
                if (!a.isDefault) {
                    // decimalText keeps a number's source text, e.g. "-12.50" for a lifted
                    // negative literal, next to its converted value.
                    pa.value = execValue(a.value, statement, literals);
                    if (a.value->kind == Expr::Kind::Number)
                        pa.decimalText = a.value->lifted ? literals.value(a.value->literal) : a.value->text;
                }
                args.push_back(std::move(pa));
            }
            // Called without an outputs vector. Results are appended, and the last nonnegative
            // rowsAffected wins.
            ado::Outcome o = procedures::Invoke(session, st.procedure, args, executor);
            for (auto& r : o.results) out.results.push_back(std::move(r));
            if (o.rowsAffected >= 0) out.rowsAffected = o.rowsAffected;
            continue;
        }
        std::shared_ptr<const NativeStatement> native;
        ado::Outcome o;
        // Written for the schema as the session knows it (asked for every statement: one
        // before may have changed it), and written again when it changed before it ran.
        try {
            for (int attempt = 0;; ++attempt) {
                // Read again on each attempt, so a retry after SchemaChanged writes for the new
                // schema.
                const std::string key = session.schemaKey();
                native.reset();
                // The lifted route needs a key; with an empty key every statement goes the plain,
                // uncached way.
                if (prepared && !key.empty()) {
                    native = translation(*prepared, i, key, session);
                    // The first statement's literals converted as they were when the same text ran last.
                    const bool first = i == 0;
                    // A different translation than the one bound last (a new key, or the first
                    // run) makes stored values useless, so they are recomputed.
                    if (first && native != bound) literalValues.clear();
                    // Only the first statement reuses stored literal values; later ones convert
                    // theirs on every run.
                    if (!collectParameters(*native, statement, lifted, session, params, first ? &literalValues : nullptr)) {
                        native.reset();
                    } else if (first && native != bound) {
                        bound = native;
                        // Saved in the text's slot when it is still present, for the next run of
                        // this text.
                        if (RecentText* slot = recent.find(statement.text)) {
                            slot->bound = native;
                            slot->literalValues = literalValues;
                        }
                    }
                }
                if (!native) {
                    native = plainTranslation(statement.text, i, key, session);
                    collectParameters(*native, statement, nullptr, session, params);
                }
                // With no key, or on the last attempt, the statement runs through executeNative
                // and is not retried.
                if (key.empty() || attempt == kMaxRewrites) {
                    o = session.executeNative(native->sql, params);
                    break;
                }
                try {
                    // A SchemaChanged error from this call restarts the loop; any other error
                    // propagates.
                    o = session.executeWritten(native->sql, params, key);
                    break;
                } catch (const basic::Error& e) {
                    if (e.number() != ado::provider::SchemaChanged) throw;
                }
            }
        } catch (const basic::Error& e) {
            // Only the server's "text too long" error is reworded, and only when textTooLong can
            // name the column.
            if (e.description().rfind(ado::ServerTextTooLong, 0) != 0) throw;
            const auto named = textTooLong(st, statement, literals, session);
            if (!named) throw;
            basic::Raise(e.number(), e.source(), *named);
        }
        // These result sets carry the identities the INSERT gave, not rows for the caller: the
        // last row's first column becomes the session's identity and the sets are dropped.
        if (native->returnsIdentity) {
            // The identities the INSERT gave: the last is the session's.
            for (const auto& r : o.results)
                if (!r.rows.empty() && r.rows.width() > 0) session.setIdentity(r.rows.get(r.rows.size() - 1, 0));
            o.results.clear();
        }
        if (native->returnsRows) {
            for (auto& r : o.results) {
                // Each result set is named and converted to the translation's output columns
                // before being returned.
                DescribeResult(r, native->columns);
                out.results.push_back(std::move(r));
            }
        } else {
            // The last nonnegative count among the batch's statements is the one reported.
            if (o.rowsAffected >= 0) out.rowsAffected = o.rowsAffected;
            // A statement passed through as written (PRAGMA integrity_check) may return rows too.
            for (auto& r : o.results) out.results.push_back(std::move(r));
        }
    }
    return out;
}

}  // namespace dialect
