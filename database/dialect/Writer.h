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
    virtual std::string collateText(const std::string& expr) const = 0;   // case- and trailing-blank-blind
    virtual std::string concat(const std::string& a, const std::string& b) const = 0;
    virtual std::string limit(const std::string& count) const = 0;
    virtual std::string rowId() const = 0;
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

NativeStatement WriteStatement(const Statement& statement, Catalog& catalog, const Spelling& spelling);

// A lifted literal of kind `kind` (Number, Hex, String) with the value `value`, as the
// statement that lifted it would have written it: its conversions (ParameterSource) made in
// order, with the server's error for a value that does not convert.
std::string LiteralSql(Expr::Kind kind, std::string value, const std::vector<SqlType>& conversions);

}  // namespace dialect
