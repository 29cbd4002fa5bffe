// Formula text to expression tree. Precedence, lowest first: comparison, "&", "+ -",
// "* /", "^", postfix "%", unary sign (so -2^2 is 4, as in spreadsheets).
#include <array>

#include "platform/workbook/formula/Internal.h"
#include "platform/workbook/NumberText.h"

namespace formula {

namespace {

// An entry names a function whose argument count the parser checks; minArgs and maxArgs are
// inclusive bounds.
struct FunctionArity {
    const char* name;
    int minArgs;
    int maxArgs;
};

// Names are upper case. function() matches them exactly against its upper-cased name, and
// computable() matches them without regard to case. A function not listed here takes any number of
// arguments, and computable() reports false for it. For example, ROUND(1) has one argument, below
// the minimum of 2, so it fails.
constexpr std::array<FunctionArity, 15> kFunctionArity{{
    {"SUM", 1, 255}, {"SUMIF", 2, 3}, {"IF", 1, 3}, {"AND", 1, 255}, {"OR", 1, 255},
    {"NOT", 1, 1}, {"ROUND", 2, 2}, {"ABS", 1, 1}, {"MIN", 1, 255}, {"MAX", 1, 255},
    {"AVERAGE", 1, 255}, {"COUNT", 1, 255}, {"COUNTA", 1, 255}, {"IFERROR", 2, 2}, {"ISBLANK", 1, 1},
}};

// Bounds how deep parentheses, function calls and leading signs may nest, counted together in
// depth_. It also bounds a run of postfix "%" signs on its own. Chains of binary operators are
// loops rather than recursion, so they do not count toward it.
constexpr int kMaxNesting = 100;

// A recursive descent over the tokens, with pos_ as the next unread token. Each level parses
// operands at the next tighter level and loops on its own operators, so operators of equal
// precedence group to the left: 1-2-3 is (1-2)-3.
class FormulaParser {
public:
    explicit FormulaParser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // The whole token list must be used up. For "1 2", the number 2 is left over and raises
    // Unexpected "2".
    std::unique_ptr<Node> parseAll() {
        if (t_.empty()) fail("The formula is empty");
        auto n = comparison();
        if (pos_ < t_.size()) fail("Unexpected \"" + describe(t_[pos_]) + "\" in the formula");
        return n;
    }

private:
    std::vector<Token> t_;
    size_t pos_ = 0;
    int depth_ = 0;

    // basic::Raise does not return, so fail() can end a switch branch or a non-void path.
    [[noreturn]] static void fail(const std::string& what) { basic::Raise(ErrFormula, "formula", what); }

    // Gives the token as shown in error messages: numbers in formula number text, and "value" for
    // a token with no text.
    static std::string describe(const Token& t) {
        switch (t.type) {
        case TokenType::LeftParen: return "(";
        case TokenType::RightParen: return ")";
        case TokenType::Comma: return ",";
        case TokenType::Number: return workbook::FormulaNumberText(t.number);
        default: return t.text.empty() ? "value" : t.text;
        }
    }

    bool atOperator(std::string_view op) const {
        return pos_ < t_.size() && t_[pos_].type == TokenType::Operator && t_[pos_].text == op;
    }

    static std::unique_ptr<Node> binary(std::string op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->type = NodeType::Binary;
        n->text = std::move(op);
        n->children.push_back(std::move(l));
        n->children.push_back(std::move(r));
        return n;
    }

    // Every candidate is tried, but atOperator compares the whole token text, so at most one
    // matches. Comparisons chain left: 1<2<3 is (1<2)<3.
    std::unique_ptr<Node> comparison() {
        auto l = concat();
        for (;;) {
            std::string op;
            for (const char* c : {"=", "<>", "<", ">", "<=", ">="})
                if (atOperator(c)) op = c;
            if (op.empty()) return l;
            ++pos_;
            l = binary(op, std::move(l), concat());
        }
    }

    std::unique_ptr<Node> concat() {
        auto l = additive();
        while (atOperator("&")) {
            ++pos_;
            l = binary("&", std::move(l), additive());
        }
        return l;
    }

    std::unique_ptr<Node> additive() {
        auto l = term();
        while (atOperator("+") || atOperator("-")) {
            std::string op = t_[pos_++].text;
            l = binary(op, std::move(l), term());
        }
        return l;
    }

    std::unique_ptr<Node> term() {
        auto l = power();
        while (atOperator("*") || atOperator("/")) {
            std::string op = t_[pos_++].text;
            l = binary(op, std::move(l), power());
        }
        return l;
    }

    // The operator is left associative: 2^3^2 is (2^3)^2, which is 64. Its operands come from
    // unary(), so the sign binds first and -2^2 is 4.
    std::unique_ptr<Node> power() {
        auto l = unary();
        while (atOperator("^")) {
            ++pos_;
            l = binary("^", std::move(l), unary());
        }
        return l;
    }

    // Each leading sign recurses and counts toward depth_. "%" applies to the primary before any
    // sign, so -50% is Unary(-, Percent(50)).
    std::unique_ptr<Node> unary() {
        if (atOperator("+") || atOperator("-")) {
            std::string op = t_[pos_++].text;
            if (++depth_ > kMaxNesting) fail("The formula is nested too deeply");
            auto n = std::make_unique<Node>();
            n->type = NodeType::Unary;
            n->text = op;
            n->children.push_back(unary());
            --depth_;
            return n;
        }
        auto p = primary();
        // Each "%" wraps the node built so far. The counter stops a run of more than kMaxNesting
        // signs.
        for (int percents = 0; atOperator("%"); ++percents) {
            if (percents >= kMaxNesting) fail("The formula is nested too deeply");
            ++pos_;
            auto n = std::make_unique<Node>();
            n->type = NodeType::Percent;
            n->children.push_back(std::move(p));
            p = std::move(n);
        }
        return p;
    }

    // Literals, references and names consume exactly one token and copy its sheet part. A left
    // parenthesis parses a whole comparison and then requires ")".
    std::unique_ptr<Node> primary() {
        if (pos_ >= t_.size()) fail("The formula ends too early");
        const Token& tok = t_[pos_];
        auto n = std::make_unique<Node>();
        switch (tok.type) {
        case TokenType::Number:
            n->type = NodeType::Number;
            n->number = tok.number;
            ++pos_;
            return n;
        case TokenType::String:
            n->type = NodeType::String;
            n->text = tok.text;
            ++pos_;
            return n;
        case TokenType::Boolean:
            n->type = NodeType::Boolean;
            n->boolean = tok.boolean;
            ++pos_;
            return n;
        case TokenType::Error:
            n->type = NodeType::Error;
            n->error = tok.error;
            ++pos_;
            return n;
        case TokenType::Reference:
            n->type = NodeType::Reference;
            n->hasSheet = tok.hasSheet;
            n->sheet = tok.sheet;
            n->ref = tok.ref;
            ++pos_;
            return n;
        case TokenType::Name:
            n->type = NodeType::Name;
            n->hasSheet = tok.hasSheet;
            n->sheet = tok.sheet;
            n->text = tok.text;
            ++pos_;
            return n;
        case TokenType::Function:
            return function();
        case TokenType::LeftParen: {
            ++pos_;
            if (++depth_ > kMaxNesting) fail("The formula is nested too deeply");
            auto inner = comparison();
            --depth_;
            if (pos_ >= t_.size() || t_[pos_].type != TokenType::RightParen) fail("A closing parenthesis is missing");
            ++pos_;
            return inner;
        }
        default:
            fail("Unexpected \"" + describe(tok) + "\" in the formula");
        }
    }

    // Skips the name and the token after it without checking that it is "(". The tokenizer is
    // expected to emit a Function token only before "(".
    std::unique_ptr<Node> function() {
        auto n = std::make_unique<Node>();
        n->type = NodeType::Function;
        n->text = basic::UCase(t_[pos_].text);
        pos_ += 2;  // name and "("
        if (++depth_ > kMaxNesting) fail("The formula is nested too deeply");
        auto missing = [] {
            auto m = std::make_unique<Node>();
            m->type = NodeType::Missing;
            return m;
        };
        // F() has no children, so SUM() then fails its minimum of one argument.
        if (pos_ < t_.size() && t_[pos_].type == TokenType::RightParen) {
            ++pos_;
        } else {
            for (;;) {
                // An empty slot before "," or ")" becomes a Missing node. IF(A1,,2) has the
                // children A1, Missing and 2, and "F(1,)" has two children.
                if (pos_ < t_.size() && (t_[pos_].type == TokenType::Comma || t_[pos_].type == TokenType::RightParen))
                    n->children.push_back(missing());
                else
                    n->children.push_back(comparison());
                if (pos_ >= t_.size()) fail("A closing parenthesis is missing");
                if (t_[pos_].type == TokenType::RightParen) { ++pos_; break; }
                if (t_[pos_].type != TokenType::Comma) fail("Unexpected \"" + describe(t_[pos_]) + "\" in the formula");
                ++pos_;
            }
        }
        // The argument count is checked only after the closing parenthesis, against the full list
        // including Missing slots.
        --depth_;
        for (const auto& f : kFunctionArity) {
            if (n->text == f.name) {
                int count = static_cast<int>(n->children.size());
                if (count < f.minArgs || count > f.maxArgs)
                    fail("Wrong number of arguments to " + n->text);
            }
        }
        return n;
    }
};

}  // namespace

// Moves children onto an explicit stack. Each popped node hands over its children before it is
// destroyed, so its own destructor finds an empty list, and the stack depth stays flat however
// deep the tree is.
detail::Node::~Node() {
    std::vector<std::unique_ptr<Node>> pending;
    for (auto& c : children) pending.push_back(std::move(c));
    while (!pending.empty()) {
        std::unique_ptr<Node> n = std::move(pending.back());
        pending.pop_back();
        for (auto& c : n->children) pending.push_back(std::move(c));
        n->children.clear();
    }
}

// Tokenizing raises ErrFormula for text that cannot be split into tokens, and the parser raises it
// for bad syntax. Callers get the tree only when both succeed.
ParsedFormula parse(std::string_view formulaText) {
    auto e = std::make_shared<Expression>();
    e->root = FormulaParser(detail::tokenize(formulaText)).parseAll();
    return e;
}

// Function names are checked before parsing, so any unlisted name returns false without a parse.
// Any basic::Error from tokenizing or parsing also gives false.
bool computable(std::string_view formulaText) {
    try {
        for (const auto& t : detail::tokenize(formulaText)) {
            if (t.type != TokenType::Function) continue;
            bool known = false;
            for (const auto& f : kFunctionArity) known = known || basic::EqualsNoCase(t.text, f.name);
            if (!known) return false;
        }
        parse(formulaText);
        return true;
    } catch (const basic::Error&) {
        return false;
    }
}

// Works on tokens without parsing, so a text with a syntax error still reports what it refers to.
// #REF! references are skipped, and duplicates are kept in the order written.
Precedents precedentsOf(std::string_view formulaText) {
    Precedents out;
    std::vector<Token> tokens;
    try {
        tokens = detail::tokenize(formulaText);
    } catch (const basic::Error&) {
        return out;
    }
    for (const auto& t : tokens) {
        if (t.type == TokenType::Reference && t.ref.kind != RefKind::Error) out.areas.push_back({t.sheet, t.ref.area()});
        else if (t.type == TokenType::Name) out.names.emplace_back(t.sheet, t.text);
    }
    return out;
}

// The message is the description of the error parse() raised.
std::optional<std::string> syntaxError(std::string_view formulaText) {
    try {
        parse(formulaText);
        return std::nullopt;
    } catch (const basic::Error& e) {
        return e.description();
    }
}

}  // namespace formula
