#include <cmath>
#include <mutex>
#include <unordered_map>

#include "database/dialect/Dialect.h"
#include "database/dialect/Errors.h"
#include "database/dialect/Writer.h"
#include "database/functions/SqlDate.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

namespace dialect {
namespace {

constexpr size_t kMaxCacheEntries = 4096;

std::mutex& cacheMutex() { static std::mutex m; return m; }
std::unordered_map<std::string, std::shared_ptr<const Batch>>& parseCache() {
    static std::unordered_map<std::string, std::shared_ptr<const Batch>> c;
    return c;
}
std::unordered_map<std::string, std::shared_ptr<const NativeStatement>>& writeCache() {
    static std::unordered_map<std::string, std::shared_ptr<const NativeStatement>> c;
    return c;
}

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

// Tables and views read from SQLite, shared by every session on the same database file and
// schema version.
struct CatalogStore {
    std::mutex mutex;
    std::unordered_map<std::string, std::unordered_map<std::string, std::shared_ptr<const TableDef>>> byKey;
};
CatalogStore& catalogStore() { static CatalogStore s; return s; }

class SessionCatalog : public Catalog {
public:
    SessionCatalog(ado::Session& session, std::string key) : session_(session), key_(std::move(key)) {}

    const TableDef* table(std::string_view name) override {
        std::string k = basic::LCase(name);
        auto local = local_.find(k);
        if (local != local_.end()) return local->second.get();
        std::shared_ptr<const TableDef> def;
        bool known = false;
        if (!key_.empty()) {
            auto& store = catalogStore();
            std::lock_guard lock(store.mutex);
            auto& tables = store.byKey[key_];
            auto it = tables.find(k);
            if (it != tables.end()) { def = it->second; known = true; }
        }
        if (!known) {
            def = load(name);
            if (!key_.empty()) {
                auto& store = catalogStore();
                std::lock_guard lock(store.mutex);
                if (store.byKey.size() > 64) store.byKey.clear();
                store.byKey[key_][k] = def;
            }
        }
        local_[k] = def;
        return def.get();
    }

private:
    ado::Session& session_;
    std::string key_;
    std::unordered_map<std::string, std::shared_ptr<const TableDef>> local_;

    std::shared_ptr<const TableDef> load(std::string_view name) {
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
            c.fixedLength = lower.rfind("char", 0) == 0 || lower.rfind("nchar", 0) == 0;
            c.identity = text(row[4]) == "1" && lower == "integer";
            if (text(row[4]) != "0") ++pkCount;
            def->columns.push_back(std::move(c));
        }
        if (pkCount != 1)
            for (auto& c : def->columns) c.identity = false;
        return def;
    }
};

// The database file and its schema version: translations and catalog entries are shared
// under it. An in-memory database gets no key and so no sharing.
std::string databaseKey(ado::Session& session) {
    ado::Outcome o = session.executeNative(
        "SELECT (SELECT file FROM pragma_database_list WHERE name = 'main'), "
        "(SELECT schema_version FROM pragma_schema_version)");
    if (o.results.empty() || o.results[0].rows.empty()) return {};
    std::string file = text(o.results[0].rows[0][0]);
    if (file.empty()) return {};
    return file + "#" + text(o.results[0].rows[0][1]);
}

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

void convertValue(basic::Variant& v, ado::DataType type) {
    const auto& s = v.storage();
    switch (type) {
    case ado::adCurrency:
        // A number beyond the range of money (stored before such values were refused) stays a
        // Double, so the rest of the result can still be read.
        if (auto d = std::get_if<double>(&s); d && functions::InMoneyRange(*d))
            v = basic::Variant(basic::Currency::fromRaw(functions::MoneyTenThousandths(*d)));
        else if (auto i = std::get_if<int32_t>(&s)) v = basic::Variant(basic::Currency::fromRaw(static_cast<int64_t>(*i) * 10000));
        break;
    case ado::adDate:
        if (auto str = std::get_if<std::string>(&s)) {
            if (auto d = functions::ParseSqlDate(*str)) v = basic::Variant(basic::Date(d->serial()));
        }
        break;
    case ado::adBoolean:
        if (auto i = std::get_if<int32_t>(&s)) v = basic::Variant(*i != 0);
        else if (auto d = std::get_if<double>(&s)) v = basic::Variant(*d != 0);
        break;
    case ado::adDouble:
        if (auto i = std::get_if<int32_t>(&s)) v = basic::Variant(static_cast<double>(*i));
        break;
    case ado::adInteger:
        if (auto b = std::get_if<bool>(&s)) v = basic::Variant(int32_t{*b ? 1 : 0});
        break;
    default: break;
    }
}

basic::Variant execValue(const ExprPtr& e, const ado::Statement& st) {
    switch (e->kind) {
    case Expr::Kind::Number: {
        const std::string& t = e->text;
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
        if (e->index >= static_cast<int>(st.parameters.size())) SqlError("No value given for one or more required parameters.");
        return st.parameters[static_cast<size_t>(e->index)].value;
    case Expr::Kind::Variable: SqlError("Must declare the scalar variable \"" + e->text + "\".");
    default: SqlError("Incorrect syntax near the procedure's arguments.");
    }
}

}  // namespace

void MapCatalog::add(TableDef table) { tables_.push_back(std::move(table)); }

const TableDef* MapCatalog::table(std::string_view name) {
    for (const auto& t : tables_)
        if (basic::EqualsNoCase(t.name, name)) return &t;
    return nullptr;
}

std::shared_ptr<Catalog> SqliteCatalog(ado::Session& session) {
    return std::make_shared<SessionCatalog>(session, databaseKey(session));
}

std::shared_ptr<const Batch> ParseCached(std::string_view sql) {
    std::string key(sql);
    {
        std::lock_guard lock(cacheMutex());
        auto it = parseCache().find(key);
        if (it != parseCache().end()) return it->second;
    }
    auto batch = std::make_shared<const Batch>(Parse(sql));
    std::lock_guard lock(cacheMutex());
    if (parseCache().size() >= kMaxCacheEntries) parseCache().clear();
    parseCache()[key] = batch;
    return batch;
}

std::vector<std::shared_ptr<const NativeStatement>> TranslateCached(std::string_view sql, Catalog& catalog,
                                                                    const std::string& cacheKey) {
    auto batch = ParseCached(sql);
    std::vector<std::shared_ptr<const NativeStatement>> out;
    static const SqliteSpelling spelling;
    for (size_t i = 0; i < batch->statements.size(); ++i) {
        const Statement& st = batch->statements[i];
        if (st.kind == Statement::Kind::Exec) { out.push_back(nullptr); continue; }
        std::string key;
        if (!cacheKey.empty()) {
            key.reserve(cacheKey.size() + sql.size() + 8);
            key.append(cacheKey).append(1, '\x1f').append(std::to_string(i)).append(1, '\x1f').append(sql);
            std::lock_guard lock(cacheMutex());
            auto it = writeCache().find(key);
            if (it != writeCache().end()) { out.push_back(it->second); continue; }
        }
        auto native = std::make_shared<const NativeStatement>(WriteStatement(st, catalog, spelling));
        if (!key.empty()) {
            std::lock_guard lock(cacheMutex());
            if (writeCache().size() >= kMaxCacheEntries) writeCache().clear();
            writeCache()[key] = native;
        }
        out.push_back(native);
    }
    return out;
}

std::vector<NativeStatement> TranslateForSqlite(std::string_view sql, Catalog& catalog) {
    Batch batch = Parse(sql);
    SqliteSpelling spelling;
    std::vector<NativeStatement> out;
    for (const auto& st : batch.statements)
        if (st.kind != Statement::Kind::Exec) out.push_back(WriteStatement(st, catalog, spelling));
    return out;
}

void ClearTranslationCache() {
    std::lock_guard lock(cacheMutex());
    parseCache().clear();
    writeCache().clear();
    std::lock_guard lock2(catalogStore().mutex);
    catalogStore().byKey.clear();
}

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
        for (auto& row : result.rows)
            if (index < row.size()) convertValue(row[index], ci.type);
    }
}

ado::Outcome Runner::run(ado::Session& session, ado::Statement& statement) {
    session.setTimeout(statement.timeoutSeconds);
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

    if (session.backend() != "sqlite")
        SqlError("The SQL dialect has no writer for the " + session.backend() + " backend yet.");
    auto batch = ParseCached(statement.text);
    if (batch->parameterCount > static_cast<int>(statement.parameters.size()))
        SqlError("No value given for one or more required parameters.");
    ado::Outcome out;
    std::shared_ptr<Catalog> catalog;
    std::string key;
    std::vector<std::shared_ptr<const NativeStatement>> natives;
    static const SqliteSpelling spelling;
    for (size_t i = 0; i < batch->statements.size(); ++i) {
        const Statement& st = batch->statements[i];
        if (st.kind == Statement::Kind::Exec) {
            std::vector<procedures::Argument> args;
            for (const auto& a : st.arguments) {
                procedures::Argument pa;
                pa.name = a.name;
                pa.isDefault = a.isDefault;
                if (!a.isDefault) pa.value = execValue(a.value, statement);
                args.push_back(std::move(pa));
            }
            ado::Outcome o = procedures::Invoke(session, st.procedure, args, executor);
            for (auto& r : o.results) out.results.push_back(std::move(r));
            if (o.rowsAffected >= 0) out.rowsAffected = o.rowsAffected;
            catalog.reset();   // a procedure may have made or dropped tables
            continue;
        }
        if (!catalog) {
            key = databaseKey(session);
            catalog = std::make_shared<SessionCatalog>(session, key);
        }
        std::shared_ptr<const NativeStatement> native;
        if (!key.empty()) {
            std::string cacheKey;
            cacheKey.append(key).append(1, '\x1f').append(std::to_string(i)).append(1, '\x1f').append(statement.text);
            {
                std::lock_guard lock(cacheMutex());
                auto it = writeCache().find(cacheKey);
                if (it != writeCache().end()) native = it->second;
            }
            if (!native) {
                native = std::make_shared<const NativeStatement>(WriteStatement(st, *catalog, spelling));
                std::lock_guard lock(cacheMutex());
                if (writeCache().size() >= kMaxCacheEntries) writeCache().clear();
                writeCache()[cacheKey] = native;
            }
        } else {
            native = std::make_shared<const NativeStatement>(WriteStatement(st, *catalog, spelling));
        }
        std::vector<basic::Variant> params;
        params.reserve(native->parameters.size());
        for (const auto& ps : native->parameters) {
            if (ps.kind == ParameterSource::Kind::Identity) params.push_back(session.identity());
            else params.push_back(statement.parameters[static_cast<size_t>(ps.index)].value);
        }
        ado::Outcome o = session.executeNative(native->sql, params);
        if (native->returnsRows) {
            for (auto& r : o.results) {
                DescribeResult(r, native->columns);
                out.results.push_back(std::move(r));
            }
        } else {
            if (o.rowsAffected >= 0) out.rowsAffected = o.rowsAffected;
            // A statement passed through as written (PRAGMA integrity_check) may return rows too.
            for (auto& r : o.results) out.results.push_back(std::move(r));
        }
        if (st.kind == Statement::Kind::DropTable || st.kind == Statement::Kind::Raw) catalog.reset();
    }
    return out;
}

}  // namespace dialect
