#pragma once
// Pieces shared by the formula engine's sources: the tokens of a formula text (with their
// place in the text, so shifting can rewrite references and keep everything else as it was
// written) and the parsed expression tree.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Strings.h"
#include "platform/workbook/formula/Formula.h"

namespace formula::detail {

// One part of a reference: a row or a column number with its "$".
struct RefPart {
    int index = 0;
    bool absolute = false;
    bool operator==(const RefPart&) const = default;
};

enum class RefKind {
    Cell,     // A1
    Range,    // A1:B2
    Columns,  // A:C (whole columns)
    Rows,     // 3:5 (whole rows)
    Error,    // #REF! standing where a reference was
};

// A reference as written: r1/c1 the first corner, r2/c2 the second (equal for Cell).
// Columns kinds leave rows at 1..MaxRows, Rows kinds leave columns at 1..MaxColumns.
struct RefValueText {
    RefKind kind = RefKind::Cell;
    RefPart r1, c1, r2, c2;

    Area area() const;
    std::string text() const;  // rendered in upper case, "$" kept
    bool operator==(const RefValueText&) const = default;
};

enum class TokenType {
    Number, String, Boolean, Error, Reference, Name, Function, Operator, LeftParen, RightParen, Comma,
};

struct Token {
    TokenType type = TokenType::Operator;
    size_t begin = 0, end = 0;  // place in the text
    std::string text;           // operator, function or name (as written), string contents
    double number = 0;
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;

    // References and names may carry a sheet part.
    bool hasSheet = false;
    std::string sheet;          // unquoted
    size_t refBegin = 0;        // where the part after "Sheet!" begins
    RefValueText ref;
};

// Raises ErrFormula for text that cannot be split into tokens.
std::vector<Token> tokenize(std::string_view text);

// ------------------------------------------------------------------ expression tree
enum class NodeType { Number, String, Boolean, Error, Missing, Reference, Name, Unary, Percent, Binary, Function };

struct Node {
    NodeType type = NodeType::Number;
    double number = 0;
    std::string text;  // string value; operator; upper-cased function name; name
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;
    bool hasSheet = false;
    std::string sheet;
    RefValueText ref;
    std::vector<std::unique_ptr<Node>> children;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Takes the tree apart with a loop: a long chain (1+1+…+1) would overflow the stack
    // if each node destroyed its children itself.
    ~Node();
};

// Text to number the way arithmetic on text does ("1,234", "$5", "10%", "3/15/2004").
std::optional<double> textToNumber(std::string_view text);

}  // namespace formula::detail

namespace formula {

// The engine's own files name these parts without the detail prefix.
using detail::Node;
using detail::NodeType;
using detail::RefKind;
using detail::RefPart;
using detail::RefValueText;
using detail::Token;
using detail::TokenType;

class Expression {
public:
    std::unique_ptr<detail::Node> root;
};
}  // namespace formula
