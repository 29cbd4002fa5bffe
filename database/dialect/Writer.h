#pragma once
// Writes a parsed statement in a backend's SQL. The decisions that follow the server's
// rules (the type of each expression, '+' as addition or joining, date and number texts
// compared with typed columns, UPDATE … FROM bound to its FROM instance, -1 into a bit)
// are made here once; how the backend spells the result is a Spelling, so a second
// backend only adds its own Spelling.
#include <string>
#include <vector>
#include <string_view>

#include "database/dialect/Ast.h"
#include "database/dialect/Catalog.h"
#include "database/dialect/Translation.h"

namespace dialect {

class Spelling {
public:
    virtual ~Spelling() = default;
    virtual std::string quote(std::string_view name) const = 0;
    // A server function by its logical name: "add", "datetime", "date", "dateadd", "datepart",
    // "datediff", "getdate", "text", "int", "float", "money", "bit", "left", "right", "len",
    // "charindex", "soundex", "difference".
    virtual std::string function(std::string_view logical) const = 0;
    // The text as it compares, orders and groups without regard to case or trailing blanks: a
    // collated value on one backend, a key on another; never an item shown to the caller.
    virtual std::string collateText(const std::string& expr) const = 0;
    virtual std::string concat(const std::string& a, const std::string& b) const = 0;
    virtual std::string limit(const std::string& count) const = 0;
    virtual std::string rowId() const = 0;

    // How texts compare without regard to case or trailing blanks. A backend whose collation
    // does it (SQLite's SSCI) collates one side of a comparison; one that compares keys
    // (keysBothSides) wraps every side in textKey. DISTINCT and UNION items keep their values.
    virtual bool keysBothSides() const { return false; }
    virtual std::string textKey(const std::string& expr) const { return collateText(expr); }
    virtual std::string distinctText(const std::string& expr) const { return collateText(expr); }
    // Texts grouped by their key, the grouped column itself shown through an aggregate.
    virtual bool groupsTextByKey() const { return false; }
    // A plain LIKE pattern (no blank, no '_', no class) against the value's trailing-blank-free
    // text, letters without regard to case.
    virtual std::string plainLike(const std::string& value, const std::string& pattern, const std::string* escape,
                                  bool negated) const;
    // A server function's 1/0 result as a condition.
    virtual std::string truth(const std::string& expr, bool negated) const {
        return negated ? "(NOT " + expr + ")" : "(" + expr + ")";
    }
    // What follows an INSERT so that it hands back the identity it gave (the column quoted);
    // empty when the session learns it by itself.
    virtual std::string returningIdentity(const std::string& /*column*/) const { return {}; }
    // Whether the server folds names: a name whose spelling the catalogue does not know (it
    // gives it in lower case) is then shown as the statement wrote it.
    virtual bool foldsNames() const { return false; }
    // NULLs sort first in an ascending order and last in a descending one, as on the server.
    virtual std::string nullsOrder(bool /*descending*/) const { return {}; }
    // The backend's int column rounds a fraction it is given and has its own words for a value
    // out of range: a real or a text stored into one goes through srv_int, which cuts it and
    // refuses it as the server does (the embedded backend's column triggers do that).
    virtual bool storesIntegersThroughConversion() const { return false; }
};

class SqliteSpelling : public Spelling {
public:
    std::string quote(std::string_view name) const override;
    std::string function(std::string_view logical) const override;
    std::string collateText(const std::string& expr) const override;
    std::string concat(const std::string& a, const std::string& b) const override;
    std::string limit(const std::string& count) const override;
    std::string rowId() const override;
};

// The shared server: names folded to lower case (quoted so), texts compared by srv_ssci keys,
// DISTINCT and UNION blind to case through the ssci_blind collation, ctid as the row's name.
class PostgresSpelling : public Spelling {
public:
    std::string quote(std::string_view name) const override;
    std::string function(std::string_view logical) const override;
    std::string collateText(const std::string& expr) const override;
    std::string concat(const std::string& a, const std::string& b) const override;
    std::string limit(const std::string& count) const override;
    std::string rowId() const override;
    bool keysBothSides() const override { return true; }
    std::string textKey(const std::string& expr) const override;
    std::string distinctText(const std::string& expr) const override;
    bool groupsTextByKey() const override { return true; }
    std::string plainLike(const std::string& value, const std::string& pattern, const std::string* escape,
                          bool negated) const override;
    std::string truth(const std::string& expr, bool negated) const override;
    std::string returningIdentity(const std::string& column) const override;
    bool foldsNames() const override { return true; }
    std::string nullsOrder(bool descending) const override { return descending ? " NULLS LAST" : " NULLS FIRST"; }
    bool storesIntegersThroughConversion() const override { return true; }
};

// The spelling of a backend ("sqlite", "postgres"); nullptr for one the dialect cannot write.
const Spelling* SpellingFor(const std::string& backend);

NativeStatement WriteStatement(const Statement& statement, Catalog& catalog, const Spelling& spelling);

// A lifted literal of kind `kind` (Number, Hex, String) with the value `value`, as the
// statement that lifted it would have written it: its conversions (ParameterSource) made in
// order, with the server's error for a value that does not convert.
std::string LiteralSql(Expr::Kind kind, std::string value, const std::vector<SqlType>& conversions);

}  // namespace dialect
