#pragma once
// The server functions the program's SQL calls, registered on every SQLite connection:
//   SSCI collation   text compared without regard to case or trailing blanks (ASCII upper-cased order)
//   srv_add          "+" decided by the operands' run-time types: numbers add, texts join, Null spreads
//   srv_datetime, srv_date, srv_dateadd, srv_datepart, srv_datediff, srv_getdate
//   srv_text (CAST/CONVERT to VARCHAR/CHAR with styles), srv_int, srv_float, srv_money, srv_bit
//   srv_left, srv_right, srv_len, srv_charindex, srv_soundex, srv_difference,
//   srv_like (LIKE with the server's [abc] / [^abc] classes), srv_divisor (division by zero raises)
//   srv_mends, srv_mended: the rules of the schema's mending triggers (database/schema/Model.cpp)
//   srv_too_long: the refusal of the schema's length guards, naming the column (Model.cpp)
// and the user functions (dbo.udf_…) from the registry below.
//
// Adding a user function (the schema and domain layers do this):
//
//     functions::RegisterUserFunction({"udf_ProperName", 5, functions::SqlType::Text,
//         [](functions::UdfContext& db, const std::vector<basic::Variant>& args) -> basic::Variant {
//             auto rows = db.query("SELECT Name FROM Mill WHERE MillID = ?", {args[0]});
//             return rows.empty() ? basic::Variant::Null() : rows[0][0];
//         }});
//
// Register before the first connection opens, from a registration function that start-up
// calls (schema::registerUserFunctions, called by database::Install, is the list); never from
// a static initializer, which the linker drops from a static library. The dialect then writes "dbo.udf_ProperName(…)" as a call of it. The query text is the
// backend's own SQL with '?' parameters, kept to plain SELECTs so it serves every engine.
// Arguments arrive as Null, Long/Double or String (dates as 'YYYY-MM-DD HH:MM:SS.fff' text).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Variant.h"

struct sqlite3;
struct sqlite3_value;

namespace functions {

// The static types the dialect reasons with (what the server would call the expression's type).
enum class SqlType { Unknown, Null, Int, Float, Money, Text, Date, Bit };

class UdfContext {
public:
    virtual ~UdfContext() = default;
    // Runs a read on the connection the calling statement runs on.
    virtual std::vector<std::vector<basic::Variant>> query(std::string_view nativeSql,
                                                           const std::vector<basic::Variant>& params = {}) = 0;
};

using UserFunctionBody = std::function<basic::Variant(UdfContext&, const std::vector<basic::Variant>&)>;

struct UserFunction {
    std::string name;          // without "dbo.", e.g. "udf_ProperNameFromID"
    int argumentCount = -1;    // -1: any number
    SqlType resultType = SqlType::Unknown;
    UserFunctionBody body;
    // The same function for a PostgreSQL database: the whole CREATE FUNCTION statement(s),
    // created with the schema (a server cannot call back into the program).
    std::string postgres;
    // The parameters that take text: an argument of another type (a number, a date) is
    // converted to text before the call, as the server converts an argument to its
    // parameter's type. Empty: arguments go as they are.
    std::vector<bool> textParameters = {};
};

void RegisterUserFunction(UserFunction function);
const UserFunction* FindUserFunction(std::string_view name);   // case-insensitive; nullptr when unknown
std::vector<const UserFunction*> UserFunctions();               // every one registered, by name

// The server functions above (and the SSCI key srv_ssci) as PostgreSQL functions: the
// statements that create them in a database.
std::vector<std::string> PostgresServerFunctions();

// Registers the collation, the server functions and the user functions on one connection.
// Also turns off SQLite's habit of reading an unknown "name" as a string literal.
void RegisterOn(sqlite3* db);

// The pieces, for other engines and for tests.
// Text as the server converts it to a number: blanks around, an optional sign, digits, one
// point or an exponent; '' is 0. Int when it is a whole number that fits 64 bits (in `whole`),
// Real otherwise (in `real`), None when it is no number.
enum class NumberKind { None, Int, Real };
NumberKind ParseNumberText(std::string_view text, int64_t& whole, double& real);
int CompareSSCI(std::string_view a, std::string_view b);
// Money as the backend stores it (a Double): within the range of money (the Doubles nearest
// the two bounds count as in), and rounded to four decimals, halves away from zero (a Double
// of 2^39 or more has no finer step and is its own nearest).
bool InMoneyRange(double value);
double RoundMoney(double value);
// A Double within the range as a count of ten-thousandths, halves away from zero; the Doubles
// nearest the bounds give the bounds.
int64_t MoneyTenThousandths(double value);
constexpr const char* kMoneyOverflow = "Arithmetic overflow error converting expression to data type money.";
// A decimal number written as text (blanks around, a sign, digits, one point, an exponent; ''
// is 0) as money: rounded to four decimals, halves away from zero, and held against the range
// digit by digit, so that the bounds and the amounts just beyond them are told apart (a Double
// cannot: 922337203685477.5807 and .5808 are the same Double). `NotDecimal` for any other text.
enum class MoneyText { Amount, Overflow, NotDecimal };
MoneyText ParseMoneyText(std::string_view text, int64_t& tenThousandths);
// Ten-thousandths as the decimal text of the amount, with its four decimals ("-1.5000").
std::string MoneyDecimalText(int64_t tenThousandths);
std::string Soundex(std::string_view text);
int Difference(std::string_view a, std::string_view b);

// Values between SQLite and the value model: dates become ISO text, Currency a double
// rounded to four decimals, Boolean 1/0.
basic::Variant VariantFromSqliteValue(::sqlite3_value* value);

}  // namespace functions
