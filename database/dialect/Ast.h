#pragma once
// The tree the parser builds from the program's SQL Server text. It says what the text
// means, not how any engine spells it; the writers (SqliteWriter, later one for PostgreSQL)
// turn it into the backend's SQL.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dialect {

struct Select;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
using SelectPtr = std::shared_ptr<Select>;

// A type named in CAST/CONVERT or declared for a column: base name upper-cased, length.
struct TypeName {
    std::string base;        // "INT", "VARCHAR", "DATETIME", "MONEY" …
    int length = -1;         // VARCHAR(50) → 50; -1 when not given
    int scale = -1;          // DECIMAL(p, s) → s
};

struct Expr {
    enum class Kind {
        Number,     // text: as written ("1250.5", ".01")
        Hex,        // text: the hex digits
        String,     // text: the value
        Null,
        Column,     // parts: [qualifier…, name]
        Star,       // parts: [qualifier] or none
        Parameter,  // index: the 0-based position among the text's '?'
        Variable,   // text: "@Name" (raises "Must declare the scalar variable" when written)
        Identity,   // @@IDENTITY / SCOPE_IDENTITY()
        Unary,      // text: "-", "+", "~", "NOT"; args[0]
        Binary,     // text: "+", "-", "*", "/", "%", "&", "|", "^", "=", "<>", "<", ">", "<=", ">=", "AND", "OR"
        Function,   // text: the name as written without "dbo."; args; distinct; star (COUNT(*))
        Case,       // args[0]: operand or null; then pairs (when, then); elseExpr
        Cast,       // args[0]; type; style (CONVERT) or -1
        In,         // args[0] IN (args[1…]) or IN (select); negated
        Between,    // args[0] BETWEEN args[1] AND args[2]; negated
        IsNull,     // args[0] IS [NOT] NULL; negated
        Like,       // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        Exists,     // select
        Subquery,   // (select) as a value
        DatePart,   // text: canonical part ("year", "month" …) written as a literal argument
    };
    Kind kind;
    std::string text;
    std::vector<std::string> parts;
    std::vector<ExprPtr> args;
    ExprPtr elseExpr;
    SelectPtr select;
    TypeName type;
    int style = -1;
    int index = -1;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool dboPrefix = false;
    int literal = -1;          // Number, Hex, String: the place of its token among the text's literals
    bool lifted = false;       // its value comes from the text at run time, not from this tree (Parser.h)

    explicit Expr(Kind k) : kind(k) {}
};

struct SelectItem {
    ExprPtr expr;              // for "*" and "t.*" an Expr of kind Star
    std::string alias;         // as written, without quotes
    bool hasAlias = false;
};

struct TableRef;
using TableRefPtr = std::shared_ptr<TableRef>;

struct TableRef {
    enum class Kind { Table, Derived, Join } kind = Kind::Table;
    std::string name;          // table or view name, schema prefix dropped
    std::string alias;         // empty when none
    SelectPtr select;          // Derived
    // Join
    std::string joinType;      // "INNER", "LEFT", "RIGHT", "FULL", "CROSS"
    TableRefPtr left, right;
    ExprPtr on;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct SelectCore {
    bool distinct = false;
    ExprPtr top;               // TOP n
    std::vector<SelectItem> items;
    std::vector<TableRefPtr> from;   // comma-separated items; each may be a join tree
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct Select {
    std::vector<SelectCore> cores;    // joined by unions
    std::vector<std::string> unions;  // "UNION", "UNION ALL", "EXCEPT", "INTERSECT" between cores
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    std::vector<std::string> column;  // [qualifier…, name]
    ExprPtr value;
};

struct ExecArgument {
    std::string name;          // "@Name" when passed by name, else empty
    ExprPtr value;             // literal, Null, bare word (as String), Parameter or Variable
    bool isDefault = false;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Exec, DropTable, Truncate, Raw } kind = Kind::Raw;
    SelectPtr select;                    // Select; Insert … SELECT
    std::string table;                   // Insert / Update / Delete / Drop / Truncate target as written
    std::vector<std::string> columns;    // Insert column list
    std::vector<std::vector<ExprPtr>> values;   // Insert VALUES rows
    std::vector<Assignment> sets;        // Update
    std::vector<TableRefPtr> from;       // Update / Delete … FROM
    ExprPtr where;
    bool ifExists = false;               // DROP TABLE IF EXISTS
    std::string procedure;               // Exec
    std::vector<ExecArgument> arguments;
    std::string raw;                     // Raw: the text as given (statements passed through)
    int parameterCount = 0;              // '?' markers in this statement
    int firstParameter = 0;              // index of its first '?' in the whole text
};

}  // namespace dialect
