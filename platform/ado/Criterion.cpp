/*
 * Parses Find and Filter criterion text into a tree of AND, OR and clause nodes, then tests one
 * row at a time against that tree. CriterionParser is a recursive-descent parser: OR binds looser
 * than AND, parentheses group, and each clause is a field name, an operator and one literal. While
 * parsing, each distinct field name (ignoring case) gets a slot number in the order it is first
 * seen. fieldNames() rebuilds that list from the tree; the caller maps each name to a column and
 * passes those indices to matches(). compareClause chooses a numeric, date or text comparison from
 * the type of the row's value, not from the literal's.
 */
#include "platform/ado/Criterion.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"

namespace ado::detail {

struct Criterion::Node {
    enum Kind { And, Or, Clause } kind = Clause;
    std::shared_ptr<Node> left, right;
    // Clause
    std::string field;
    // Clauses that name the same field (in any case) share one slot, so a field is resolved to a
    // column once.
    int slot = 0;                 // index into fieldNames()
    std::string op;               // = <> < > <= >= LIKE
    basic::Variant value;         // Null, number (double), text, or Date
    // Marks a #date# literal; a date keeps this flag so a text or numeric column can still treat
    // it as a date.
    bool valueIsDate = false;
};

namespace {

// Never returns: every parse error leaves through basic::Raise with the whole criterion quoted.
[[noreturn]] void badCriterion(std::string_view text, std::string_view why) {
    basic::Raise(adoerr::InvalidArgument, "ADODB.Recordset",
                 "The criterion \"" + std::string(text) + "\" cannot be used: " + std::string(why) + ".");
}

class CriterionParser {
public:
    CriterionParser(std::string_view text, std::vector<std::string>& names) : text_(text), names_(names) {}

    std::shared_ptr<Criterion::Node> parseAll() {
        auto node = parseOr();
        skipBlanks();
        // The whole text must be consumed. "A = 1 B = 2" fails here after "A = 1" because nothing
        // joins the second clause.
        if (pos_ < text_.size()) badCriterion(text_, "unexpected text after the last clause");
        return node;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Matches without regard to case and needs a word boundary after the word, so "ORDER" is never
    // read as OR and "ANDY" never as AND.
    bool keyword(std::string_view word) {
        skipBlanks();
        // The length check comes first so substr never reads past the end of the text.
        if (text_.size() - pos_ < word.size()) return false;
        if (!basic::EqualsNoCase(text_.substr(pos_, word.size()), word)) return false;
        size_t end = pos_ + word.size();
        if (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
            return false;
        pos_ = end;
        return true;
    }
    // Operands joined by `word`, grouped from the left.
    std::shared_ptr<Criterion::Node> parseJoined(std::string_view word, Criterion::Node::Kind kind,
                                                 std::shared_ptr<Criterion::Node> (CriterionParser::*operand)()) {
        // The loop groups from the left: "a=1 OR b=2 OR c=3" becomes Or(Or(a, b), c).
        auto left = (this->*operand)();
        while (keyword(word)) {
            auto n = std::make_shared<Criterion::Node>();
            n->kind = kind;
            n->left = left;
            n->right = (this->*operand)();
            left = n;
        }
        return left;
    }
    // OR parses AND operands and AND parses factors, so AND binds tighter: "a=1 OR b=2 AND c=3"
    // means a=1 OR (b=2 AND c=3).
    std::shared_ptr<Criterion::Node> parseOr() { return parseJoined("OR", Criterion::Node::Or, &CriterionParser::parseAnd); }
    std::shared_ptr<Criterion::Node> parseAnd() {
        return parseJoined("AND", Criterion::Node::And, &CriterionParser::parseFactor);
    }
    std::shared_ptr<Criterion::Node> parseFactor() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '(') {
            ++pos_;
            // A parenthesis holds a full OR expression, which lets it override AND's tighter
            // binding.
            auto n = parseOr();
            skipBlanks();
            if (pos_ >= text_.size() || text_[pos_] != ')') badCriterion(text_, "a parenthesis is not closed");
            ++pos_;
            return n;
        }
        return parseClause();
    }
    std::string parseName() {
        skipBlanks();
        // A [bracketed] or `quoted` name runs to the next closing mark with no escape, so it may
        // hold blanks, as in [Order Date].
        if (pos_ < text_.size() && (text_[pos_] == '[' || text_[pos_] == '`')) {
            char close = text_[pos_] == '[' ? ']' : '`';
            size_t end = text_.find(close, pos_ + 1);
            if (end == std::string_view::npos) badCriterion(text_, "a bracketed name is not closed");
            std::string name(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return name;
        }
        size_t start = pos_;
        // A bare name may contain dots, so "t.Col" is read as one name and must match a column
        // name as a whole.
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
            ++pos_;
        if (start == pos_) badCriterion(text_, "a field name is expected");
        return std::string(text_.substr(start, pos_ - start));
    }
    std::string parseOperator() {
        skipBlanks();
        // Two-character operators are tried first so "<=" is not read as "<" followed by "=". "!="
        // is stored as "<>".
        static const char* ops[] = {"<=", ">=", "<>", "!=", "=", "<", ">"};
        for (const char* op : ops) {
            std::string_view o(op);
            if (text_.substr(pos_, o.size()) == o) {
                pos_ += o.size();
                return o == "!=" ? "<>" : std::string(o);
            }
        }
        if (keyword("LIKE")) return "LIKE";
        badCriterion(text_, "a comparison operator is expected");
    }
    void parseValue(Criterion::Node& n) {
        skipBlanks();
        if (pos_ >= text_.size()) badCriterion(text_, "a value is expected");
        char c = text_[pos_];
        // Either quote mark opens a text; the same mark doubled inside stands for itself, so
        // 'O''Hara' gives O'Hara, while the other mark is plain text.
        if (c == '\'' || c == '"') {
            std::string s;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) badCriterion(text_, "a quoted text is not closed");
                if (text_[pos_] == c) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        s += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += text_[pos_++];
            }
            n.value = basic::Variant(std::move(s));
            return;
        }
        // The text between the # marks is converted by CDate; a failure is reported as a criterion
        // error, not as a conversion error.
        if (c == '#') {
            size_t end = text_.find('#', pos_ + 1);
            if (end == std::string_view::npos) badCriterion(text_, "a #date# is not closed");
            std::string s(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            try {
                n.value = basic::Variant(basic::CDate(basic::Variant(s)));
            } catch (const basic::Error&) {
                badCriterion(text_, "\"" + s + "\" is not a date");
            }
            n.valueIsDate = true;
            return;
        }
        if (keyword("NULL")) {
            n.value = basic::Variant::Null();
            return;
        }
        // TRUE is stored as -1 and FALSE as 0, the same numbers asNumber gives a Boolean field, so
        // a Boolean column compares equal to them.
        if (keyword("TRUE")) {
            n.value = basic::Variant(-1.0);
            return;
        }
        if (keyword("FALSE")) {
            n.value = basic::Variant(0.0);
            return;
        }
        // Gathers a sign, digits, dots and exponent letters, then strtod must use all of them:
        // "2.5" gives 2.5, while "abc" gathers nothing and fails.
        std::string number;
        size_t p = pos_;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) number += text_[p++];
        while (p < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[p])) || text_[p] == '.' ||
                                    text_[p] == 'e' || text_[p] == 'E'))
            number += text_[p++];
        char* end = nullptr;
        double d = number.empty() ? 0 : std::strtod(number.c_str(), &end);
        if (number.empty() || end != number.c_str() + number.size())
            badCriterion(text_, "the value after the operator is not a number, 'text', #date# or Null");
        pos_ = p;
        n.value = basic::Variant(d);
    }
    std::shared_ptr<Criterion::Node> parseClause() {
        auto n = std::make_shared<Criterion::Node>();
        n->kind = Criterion::Node::Clause;
        n->field = parseName();
        n->op = parseOperator();
        parseValue(*n);
        // Null takes only = or <>, so "X LIKE Null" and "X < Null" are rejected when parsed, not
        // when evaluated.
        if (n->value.isNull() && n->op != "=" && n->op != "<>") badCriterion(text_, "Null can only be compared with = or <>");
        // Slots follow first appearance ignoring case: "a=1 OR A=2 OR b=3" gives the slots 0, 0, 1
        // and the names [a, b].
        n->slot = -1;
        for (size_t i = 0; i < names_.size(); ++i)
            if (basic::EqualsNoCase(names_[i], n->field)) n->slot = static_cast<int>(i);
        if (n->slot < 0) {
            n->slot = static_cast<int>(names_.size());
            names_.push_back(n->field);
        }
        return n;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::vector<std::string>& names_;
};

// Rebuilds the names by slot from the clauses. When clauses share a slot with different spellings,
// the one visited last is kept, which is harmless because names are looked up ignoring case.
void collectNames(const std::shared_ptr<Criterion::Node>& n, std::vector<std::string>& out) {
    if (!n) return;
    if (n->kind == Criterion::Node::Clause) {
        // The resize lets a slot be written whatever order the clauses are visited in.
        if (static_cast<size_t>(n->slot) >= out.size()) out.resize(n->slot + 1);
        out[n->slot] = n->field;
        return;
    }
    collectNames(n->left, out);
    collectNames(n->right, out);
}

// LIKE with * or % for any run and ? or _ for one character.
bool likeMatch(std::string_view s, std::string_view p) {
    // Greedy matching that goes back to the last star: for "abcd" against "a*d", the star first
    // takes nothing, then on each mismatch takes one more character until 'd' lines up. The
    // pattern has no escape, so a literal * or ? always acts as a wildcard.
    size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == '_' || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '%')) ++pi;
    return pi == p.size();
}

bool isNumeric(const basic::Variant& v) {
    switch (v.varType()) {
    // Boolean counts as numeric; vbDate does not, and it gets its own branch in compareClause.
    case basic::vbInteger: case basic::vbLong: case basic::vbDouble: case basic::vbCurrency:
    case basic::vbByte: case basic::vbBoolean: case basic::vbSingle:
        return true;
    default:
        return false;
    }
}

double asNumber(const basic::Variant& v) {
    if (v.varType() == basic::vbBoolean) return v.toBoolean() ? -1.0 : 0.0;
    return v.toDouble();
}

bool compareClause(const Criterion::Node& n, const basic::Variant& field) {
    // Against a Null literal an Empty field counts as Null too, so "X = Null" matches both.
    if (n.value.isNull()) {
        bool isNull = field.isNull() || field.isEmpty();
        return n.op == "=" ? isNull : !isNull;
    }
    // Every other comparison with a Null or Empty field fails, including <>: "Name <> 'x'" skips
    // rows where Name is Null.
    if (field.isNull() || field.isEmpty()) return false;
    int cmp = 0;
    if (n.op == "LIKE") {
        // LIKE always compares as text, whatever the field type, with both sides folded the same
        // way.
        return likeMatch(basic::FoldTextBlind(field.toString()), basic::FoldTextBlind(n.value.toString()));
    }
    if (isNumeric(field)) {
        double right;
        // A quoted number against a numeric field is trimmed and parsed: Qty = '12 ' matches 12,
        // while Qty = 'abc' matches no row instead of raising.
        if (n.value.isString()) {
            std::string t = basic::Trim(n.value.toString());
            char* end = nullptr;
            right = std::strtod(t.c_str(), &end);
            if (t.empty() || end != t.c_str() + t.size()) return false;
        } else if (n.valueIsDate) {
            right = n.value.toDate().serial();
        } else {
            right = n.value.toDouble();
        }
        double left = asNumber(field);
        cmp = left < right ? -1 : left > right ? 1 : 0;
    } else if (field.varType() == basic::vbDate) {
        double right;
        try {
            // For a date field, text and date literals go through CDate and plain numbers are
            // taken as date serials; text that is not a date makes the clause false.
            right = n.valueIsDate || n.value.isString() ? basic::CDate(n.value).serial() : n.value.toDouble();
        } catch (const basic::Error&) {
            return false;
        }
        // Dates compare to the millisecond, so a time typed in a criterion meets the stored one.
        long long left = std::llround(field.toDate().serial() * 86400000.0);
        long long r = std::llround(right * 86400000.0);
        cmp = left < r ? -1 : left > r ? 1 : 0;
    } else {
        // A text field compares with a non-text literal in its CStr form, so Name = 5 compares
        // against "5".
        const std::string right = n.valueIsDate || !n.value.isString() ? basic::CStr(n.value) : n.value.toString();
        cmp = basic::CompareTextBlind(field.toString(), right);
    }
    if (n.op == "=") return cmp == 0;
    if (n.op == "<>") return cmp != 0;
    if (n.op == "<") return cmp < 0;
    if (n.op == ">") return cmp > 0;
    if (n.op == "<=") return cmp <= 0;
    // The parser produces only these operators, so the last one left here is ">=".
    return cmp >= 0;
}

bool evaluate(const Criterion::Node& n, const Rows& rows, size_t row, const std::vector<int>& index) {
    switch (n.kind) {
    case Criterion::Node::And: return evaluate(*n.left, rows, row, index) && evaluate(*n.right, rows, row, index);
    case Criterion::Node::Or: return evaluate(*n.left, rows, row, index) || evaluate(*n.right, rows, row, index);
    // index must hold one column for each slot, in fieldNames() order; AND and OR stop at the
    // first side that decides the result.
    case Criterion::Node::Clause: return compareClause(n, rows.get(row, static_cast<size_t>(index[n.slot])));
    }
    return false;
}

}  // namespace

Criterion Criterion::parse(std::string_view text) {
    std::vector<std::string> names;
    Criterion c;
    // The names the parser collects are dropped here; fieldNames() rebuilds them from the tree
    // when asked.
    c.root = CriterionParser(text, names).parseAll();
    return c;
}

std::vector<std::string> Criterion::fieldNames() const {
    std::vector<std::string> out;
    collectNames(root, out);
    return out;
}

bool Criterion::matches(const Rows& rows, size_t row, const std::vector<int>& fieldIndex) const {
    // A Criterion that never went through parse has no root and matches no row.
    return root && evaluate(*root, rows, row, fieldIndex);
}

}  // namespace ado::detail
