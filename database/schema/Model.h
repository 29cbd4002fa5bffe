#pragma once
// The table model: every table, view and reference row of the database, described once in
// a small type vocabulary so that the DDL of each backend is generated from the same text.
//
// Table text (one file per domain, see the *.cpp files of this folder):
//
//   table Name
//     Column     type [not null] [default <value>]
//     unique (A, B) [where <condition>]
//     key (A, B)                       composite primary key
//     index (A, B)
//     refers Column to Other [where <condition>]
//                                      the column names a row of Other by its key; deleting
//                                      that row is refused while such a row exists (a key of
//                                      0 or less means "none" and names nothing)
//
// Types:  id        32-bit identity key          int     32-bit integer
//         intkey    32-bit key the caller gives   float   double
//         money     exact to four decimals        bit     stores 0/1 (any non-zero write becomes 1)
//         datetime  one sortable text form        yn      'Y'/'N' flag
//         char(n)   fixed text                    text(n) variable text
//         numeric   a number of any kind
// A column whose name is a keyword is written [Name].
// Texts compare without regard to case or trailing blanks (collation SSCI). Defaults are
// literals, or `now` for the current local date and time.
#include <string>
#include <string_view>
#include <vector>

namespace schema {

enum class Type { Id, IntKey, Int, Money, Float, DateTime, Bit, YN, Char, Text, Numeric };

struct Column {
    std::string name;
    Type type = Type::Int;
    int size = 0;                 // char(n) / text(n)
    bool notNull = false;
    std::string defaultValue;     // literal as written, "now", or empty for none
    bool quoted = false;          // written [Name] because the name is a keyword ([All])
};

// The column's name as SQLite DDL writes it ("All" for a keyword).
std::string sqliteName(const Column& c);

struct Constraint {
    enum Kind { Unique, PrimaryKey, Index } kind = Unique;
    std::vector<std::string> columns;
    std::string where;            // partial unique index condition (portable SQL)
};

// A column that names a row of another table by that table's key.
struct Reference {
    std::string column;           // in the referring table
    std::string table;            // the table whose row is named
    std::string where;            // further condition on the referring row (portable SQL), or empty
};

struct Table {
    std::string name;
    std::string domain;
    std::vector<Column> columns;
    std::vector<Constraint> constraints;
    std::vector<Reference> references;
    const Column* column(std::string_view name) const;   // case-insensitive; nullptr when absent
};

struct View {
    std::string name;
    std::string domain;
    std::string select;           // the SELECT text, in SQL common to SQLite and PostgreSQL
};

// Parses table text as above; a line it cannot read raises std::invalid_argument naming it.
std::vector<Table> parseTables(std::string_view text, std::string_view domain);

// CREATE TABLE for a backend, given how it writes one column.
std::string createTableWith(const Table& t, std::string (*columnDefinition)(const Column&));
// "CREATE [UNIQUE] INDEX <name> ON <table> (": the same index name on every backend.
std::string createIndexHead(const Table& t, const Constraint& k);

// SQLite DDL: CREATE TABLE (+ indexes + the triggers that keep bits at 0/1, money at four
// decimals and within its range, integers within 32 bits (a fraction cut as the server cuts
// it), and dates within years 1 to 9999 in the stored form).
std::string sqliteType(const Column& c);
std::string sqliteColumnDefinition(const Column& c);
std::vector<std::string> sqliteCreateTable(const Table& t);
std::vector<std::string> sqliteIndexes(const Table& t);
std::vector<std::string> sqliteTriggers(const Table& t);
// The length guards: a text longer than its char(n)/text(n) column is refused by an insert or
// an update ("String or binary data would be truncated: Mill.MillName holds at most 50
// characters, the text given has 51."), as the server refuses it. Trigger names begin TL_.
std::vector<std::string> sqliteLengthGuards(const Table& t);
std::string sqliteCreateView(const View& v);

// The one key column of a table (an id or intkey column, or a single-column key); nullptr when
// the table has no such key.
const Column* keyColumn(const Table& t);

// One `refers` line of a set of tables, resolved: `when` is the SQL condition (on the named
// row as OLD) that another row still names it. Raises std::invalid_argument for a reference to
// a table or column that is not in the set, or to a table without a key.
struct ReferenceGuard {
    const Table* target;          // the table whose row is named
    const Table* referrer;
    const Column* column;         // in the referrer
    const Column* key;            // of the target
    std::string when;
};
std::vector<ReferenceGuard> referenceGuards(const std::vector<Table>& all);

// The delete guards of a set of tables: for every reference, a BEFORE DELETE trigger on the
// named table that refuses the delete while a referring row names the row, with a message that
// names both tables.
std::vector<std::string> sqliteDeleteGuards(const std::vector<Table>& all);

// The update guards: an identity column cannot be changed ("Cannot update identity column
// 'MillID'."), and a key the caller gives cannot be changed while other rows name the row by
// it. Trigger names begin TK_.
std::vector<std::string> sqliteUpdateGuards(const std::vector<Table>& all);

// PostgreSQL DDL of the same model. Names are written unquoted, so the server folds them to
// lower case and SQL text written with bare names (views, guards, conditions) reads them in any
// case; a keyword column is written "all". Types: id an identity integer, int integer, money
// numeric(19,4), float double precision, datetime timestamp(3), bit smallint 0/1, texts
// varchar(n)/char(n) COLLATE "C" (compared through srv_ssci: case- and trailing-blank-blind),
// numeric numeric. The mending rules are BEFORE triggers in PL/pgSQL (functions tn_, td_, tk_);
// a unique text column is unique by its srv_ssci key.
std::string postgresName(const Column& c);
std::string postgresType(const Column& c);
std::string postgresColumnDefinition(const Column& c);
std::vector<std::string> postgresCreateTable(const Table& t);
std::vector<std::string> postgresIndexes(const Table& t);
std::vector<std::string> postgresTriggers(const Table& t);
std::vector<std::string> postgresDeleteGuards(const std::vector<Table>& all);
std::vector<std::string> postgresUpdateGuards(const std::vector<Table>& all);
std::string postgresCreateView(const View& v);

}  // namespace schema
