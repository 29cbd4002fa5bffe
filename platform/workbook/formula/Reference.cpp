// Error values, addresses and the tokenizer of formula texts.
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/workbook/formula/Internal.h"

namespace formula {

// ------------------------------------------------------------------ errors
namespace {
struct ErrorName {
    ErrorCode code;
    const char* text;
};
constexpr std::array<ErrorName, 8> kErrorNames{{
    {ErrorCode::Null, "#NULL!"},
    {ErrorCode::Div0, "#DIV/0!"},
    {ErrorCode::Value, "#VALUE!"},
    {ErrorCode::Ref, "#REF!"},
    {ErrorCode::Name, "#NAME?"},
    {ErrorCode::Num, "#NUM!"},
    {ErrorCode::NA, "#N/A"},
    {ErrorCode::Circular, "#CIRCULAR!"},
}};
}  // namespace

std::string errorText(ErrorCode code) {
    for (const auto& e : kErrorNames)
        if (e.code == code) return e.text;
    return "#VALUE!";
}

std::string ErrorValue::text() const { return errorText(code_); }

std::optional<ErrorCode> errorFromText(std::string_view text) {
    for (const auto& e : kErrorNames)
        if (basic::EqualsNoCase(text, e.text)) return e.code;
    return std::nullopt;
}

basic::Variant makeError(ErrorCode code) {
    // One instance per code, so equal errors are equal Variants.
    static const std::array<basic::ObjectRef, 8> instances = [] {
        std::array<basic::ObjectRef, 8> a;
        for (size_t i = 0; i < a.size(); ++i) a[i] = std::make_shared<ErrorValue>(static_cast<ErrorCode>(i));
        return a;
    }();
    return basic::Variant(instances[static_cast<size_t>(code)]);
}

std::optional<ErrorCode> errorCodeOf(const basic::Variant& value) {
    if (const auto* obj = std::get_if<basic::ObjectRef>(&value.storage())) {
        if (const auto* e = dynamic_cast<const ErrorValue*>(obj->get())) return e->code();
    }
    return std::nullopt;
}

bool isError(const basic::Variant& value) { return errorCodeOf(value).has_value(); }

// ------------------------------------------------------------------ names and addresses
namespace detail {

Area RefValueText::area() const {
    Area a{r1.index, c1.index, r2.index, c2.index};
    if (a.row1 > a.row2) std::swap(a.row1, a.row2);
    if (a.col1 > a.col2) std::swap(a.col1, a.col2);
    return a;
}

std::string RefValueText::text() const {
    auto col = [](const RefPart& p) { return (p.absolute ? "$" : "") + columnLetters(p.index); };
    auto row = [](const RefPart& p) { return (p.absolute ? "$" : "") + std::to_string(p.index); };
    switch (kind) {
    case RefKind::Cell: return col(c1) + row(r1);
    case RefKind::Range: return col(c1) + row(r1) + ":" + col(c2) + row(r2);
    case RefKind::Columns: return col(c1) + ":" + col(c2);
    case RefKind::Rows: return row(r1) + ":" + row(r2);
    case RefKind::Error: return "#REF!";
    }
    return "#REF!";
}

}  // namespace detail

std::string columnLetters(int col) {
    if (col < 1 || col > MaxColumns) return "";
    std::string s;
    while (col > 0) {
        int rem = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

int columnNumber(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char ch : letters) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) return 0;
        n = n * 26 + (std::toupper(static_cast<unsigned char>(ch)) - 'A' + 1);
    }
    return n <= MaxColumns ? n : 0;
}

std::string addressText(const Area& area, bool absolute) {
    RefValueText r;
    r.r1 = {area.row1, absolute};
    r.c1 = {area.col1, absolute};
    r.r2 = {area.row2, absolute};
    r.c2 = {area.col2, absolute};
    if (area.row1 == 1 && area.row2 == MaxRows) r.kind = RefKind::Columns;
    else if (area.col1 == 1 && area.col2 == MaxColumns) r.kind = RefKind::Rows;
    else if (area.row1 == area.row2 && area.col1 == area.col2) r.kind = RefKind::Cell;
    else r.kind = RefKind::Range;
    return r.text();
}

namespace {

bool isNameChar(char ch) {
    auto u = static_cast<unsigned char>(ch);
    return std::isalnum(u) || ch == '_' || ch == '.' || ch == '\\' || ch == '?' || u >= 0x80;
}

bool isNameStart(char ch) {
    auto u = static_cast<unsigned char>(ch);
    return std::isalpha(u) || ch == '_' || ch == '\\' || u >= 0x80;
}

// "$"? letters — a column part; returns chars used (0 when none).
size_t scanColumnPart(std::string_view s, size_t pos, RefPart& part) {
    size_t i = pos;
    bool abs = false;
    if (i < s.size() && s[i] == '$') { abs = true; ++i; }
    size_t start = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && i - start < 4) ++i;
    if (i == start || i - start > 3) return 0;
    int n = columnNumber(s.substr(start, i - start));
    if (n == 0) return 0;
    part = {n, abs};
    return i - pos;
}

size_t scanRowPart(std::string_view s, size_t pos, RefPart& part) {
    size_t i = pos;
    bool abs = false;
    if (i < s.size() && s[i] == '$') { abs = true; ++i; }
    size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 8) ++i;
    if (i == start || s[start] == '0') return 0;
    long n = std::strtol(std::string(s.substr(start, i - start)).c_str(), nullptr, 10);
    if (n < 1 || n > MaxRows) return 0;
    part = {static_cast<int>(n), abs};
    return i - pos;
}

size_t scanCellPart(std::string_view s, size_t pos, RefPart& row, RefPart& col) {
    size_t a = scanColumnPart(s, pos, col);
    if (!a) return 0;
    size_t b = scanRowPart(s, pos + a, row);
    if (!b) return 0;
    return a + b;
}

bool endsReference(std::string_view s, size_t pos) {
    return pos >= s.size() || (!isNameChar(s[pos]) && s[pos] != '(' && s[pos] != '!' && s[pos] != '$');
}

// A reference starting at pos: A1, A1:B2, A:C, 3:5. Returns its length, 0 when none.
size_t scanReference(std::string_view s, size_t pos, RefValueText& ref) {
    RefPart r1, c1, r2, c2;
    if (size_t n = scanCellPart(s, pos, r1, c1)) {
        if (pos + n < s.size() && s[pos + n] == ':') {
            if (size_t m = scanCellPart(s, pos + n + 1, r2, c2); m && endsReference(s, pos + n + 1 + m)) {
                ref = {RefKind::Range, r1, c1, r2, c2};
                return n + 1 + m;
            }
        }
        if (!endsReference(s, pos + n)) return 0;
        ref = {RefKind::Cell, r1, c1, r1, c1};
        return n;
    }
    if (size_t n = scanColumnPart(s, pos, c1); n && pos + n < s.size() && s[pos + n] == ':') {
        if (size_t m = scanColumnPart(s, pos + n + 1, c2); m && endsReference(s, pos + n + 1 + m)) {
            ref = {RefKind::Columns, {1, false}, c1, {MaxRows, false}, c2};
            return n + 1 + m;
        }
    }
    if (size_t n = scanRowPart(s, pos, r1); n && pos + n < s.size() && s[pos + n] == ':') {
        if (size_t m = scanRowPart(s, pos + n + 1, r2); m && endsReference(s, pos + n + 1 + m)) {
            ref = {RefKind::Rows, r1, {1, false}, r2, {MaxColumns, false}};
            return n + 1 + m;
        }
    }
    return 0;
}

[[noreturn]] void formulaError(std::string_view what) {
    basic::Raise(ErrFormula, "formula", std::string(what));
}

// "#REF!" and the other error literals, longest first where they share a start.
size_t scanErrorLiteral(std::string_view s, size_t pos, ErrorCode& code) {
    for (const auto& e : kErrorNames) {
        std::string_view t = e.text;
        if (e.code == ErrorCode::Circular) continue;
        if (s.size() - pos >= t.size() && basic::EqualsNoCase(s.substr(pos, t.size()), t)) {
            code = e.code;
            return t.size();
        }
    }
    return 0;
}

// After "Sheet!": a reference, "#REF!" or a sheet-scoped name.
void scanAfterSheet(std::string_view s, size_t& i, Token& tok) {
    tok.refBegin = i;
    ErrorCode code;
    if (size_t n = scanErrorLiteral(s, i, code); n && code == ErrorCode::Ref) {
        tok.type = TokenType::Reference;
        tok.ref.kind = RefKind::Error;
        i += n;
        return;
    }
    if (size_t n = scanReference(s, i, tok.ref)) {
        tok.type = TokenType::Reference;
        i += n;
        return;
    }
    if (i < s.size() && isNameStart(s[i])) {
        size_t start = i;
        while (i < s.size() && isNameChar(s[i])) ++i;
        tok.type = TokenType::Name;
        tok.text = std::string(s.substr(start, i - start));
        return;
    }
    formulaError("A reference is missing after \"" + std::string(s.substr(tok.begin, i - tok.begin)) + "\"");
}

}  // namespace

std::vector<Token> detail::tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    if (!s.empty() && s[0] == '=') i = 1;
    while (i < s.size()) {
        char ch = s[i];
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') { ++i; continue; }
        Token tok;
        tok.begin = i;
        if (ch == '"') {
            tok.type = TokenType::String;
            ++i;
            for (;;) {
                if (i >= s.size()) formulaError("A text in the formula has no closing quote");
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') { tok.text += '"'; i += 2; continue; }
                    ++i;
                    break;
                }
                tok.text += s[i++];
            }
        } else if (ch == '#') {
            size_t n = scanErrorLiteral(s, i, tok.error);
            if (!n) formulaError("Unknown error value in the formula");
            tok.type = TokenType::Error;
            i += n;
        } else if (ch == '\'') {
            // 'Sheet name'!ref
            ++i;
            std::string name;
            for (;;) {
                if (i >= s.size()) formulaError("A sheet name in the formula has no closing quote");
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') { name += '\''; i += 2; continue; }
                    ++i;
                    break;
                }
                name += s[i++];
            }
            if (i >= s.size() || s[i] != '!') formulaError("A quoted sheet name must be followed by \"!\"");
            ++i;
            tok.hasSheet = true;
            tok.sheet = name;
            scanAfterSheet(s, i, tok);
        } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '$' || isNameStart(ch)) {
            size_t n = scanReference(s, i, tok.ref);
            if (n && (i + n >= s.size() || s[i + n] != '!')) {
                tok.type = TokenType::Reference;
                tok.refBegin = i;
                i += n;
            } else if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') {
                const char* start = s.data() + i;
                // strtod needs a terminated buffer
                std::string rest(s.substr(i, 64));
                char* endp = nullptr;
                double v = std::strtod(rest.c_str(), &endp);
                size_t used = static_cast<size_t>(endp - rest.c_str());
                (void)start;
                if (used == 0 || rest[0] == '+' || rest[0] == '-') formulaError("A number in the formula is not valid");
                // strtod reads hex and "inf"; a formula number is decimal digits only
                for (size_t k = 0; k < used; ++k) {
                    char c = rest[k];
                    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
                        formulaError("A number in the formula is not valid");
                }
                tok.type = TokenType::Number;
                tok.number = v;
                i += used;
                if (i < s.size() && isNameChar(s[i])) formulaError("A number in the formula is not valid");
            } else if (ch == '$') {
                formulaError("A reference in the formula is not valid");
            } else {
                size_t start = i;
                while (i < s.size() && isNameChar(s[i])) ++i;
                std::string word(s.substr(start, i - start));
                if (i < s.size() && s[i] == '!') {
                    ++i;
                    tok.hasSheet = true;
                    tok.sheet = word;
                    scanAfterSheet(s, i, tok);
                } else if (i < s.size() && s[i] == '(') {
                    tok.type = TokenType::Function;
                    tok.text = word;
                } else if (basic::EqualsNoCase(word, "TRUE") || basic::EqualsNoCase(word, "FALSE")) {
                    tok.type = TokenType::Boolean;
                    tok.boolean = basic::EqualsNoCase(word, "TRUE");
                } else {
                    tok.type = TokenType::Name;
                    tok.text = word;
                }
            }
        } else {
            tok.type = TokenType::Operator;
            switch (ch) {
            case '(': tok.type = TokenType::LeftParen; ++i; break;
            case ')': tok.type = TokenType::RightParen; ++i; break;
            case ',': tok.type = TokenType::Comma; ++i; break;
            case '+': case '-': case '*': case '/': case '^': case '&': case '%': case '=':
                tok.text = std::string(1, ch);
                ++i;
                break;
            case '<':
                if (i + 1 < s.size() && (s[i + 1] == '=' || s[i + 1] == '>')) { tok.text = std::string(s.substr(i, 2)); i += 2; }
                else { tok.text = "<"; ++i; }
                break;
            case '>':
                if (i + 1 < s.size() && s[i + 1] == '=') { tok.text = ">="; i += 2; }
                else { tok.text = ">"; ++i; }
                break;
            default:
                formulaError(std::string("The formula holds a character it cannot use: \"") + ch + "\"");
            }
        }
        tok.end = i;
        out.push_back(std::move(tok));
    }
    return out;
}

std::optional<Area> parseAddress(std::string_view text) {
    RefValueText ref;
    size_t n = scanReference(text, 0, ref);
    if (!n || n != text.size()) return std::nullopt;
    return ref.area();
}

std::string quoteSheetName(std::string_view sheet) {
    bool plain = !sheet.empty() && isNameStart(sheet[0]);
    for (char ch : sheet)
        if (!isNameChar(ch) || ch == '?' || ch == '\\') plain = false;
    // A name that reads as a cell (Q1, AB12) or as a Boolean needs quotes too.
    if (plain) {
        RefValueText ref;
        if (scanReference(sheet, 0, ref) == sheet.size()) plain = false;
        if (basic::EqualsNoCase(sheet, "TRUE") || basic::EqualsNoCase(sheet, "FALSE")) plain = false;
        if (sheet.size() >= 2 && (sheet[0] == 'R' || sheet[0] == 'r' || sheet[0] == 'C' || sheet[0] == 'c')) {
            // R1C1-looking names (R2, C3, R1C1) are quoted by spreadsheets as well
            bool rest = true;
            for (size_t k = 1; k < sheet.size(); ++k)
                if (!std::isdigit(static_cast<unsigned char>(sheet[k])) && sheet[k] != 'C' && sheet[k] != 'c') rest = false;
            if (rest) plain = false;
        }
    }
    if (plain) return std::string(sheet);
    std::string r = "'";
    for (char ch : sheet) {
        if (ch == '\'') r += "''";
        else r += ch;
    }
    return r + "'";
}

std::optional<SheetArea> parseReference(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::vector<Token> tokens;
    try {
        tokens = detail::tokenize(text);
    } catch (const basic::Error&) {
        return std::nullopt;
    }
    if (tokens.size() != 1 || tokens[0].type != TokenType::Reference || tokens[0].ref.kind == RefKind::Error)
        return std::nullopt;
    return SheetArea{tokens[0].sheet, tokens[0].ref.area()};
}

}  // namespace formula
