#include "database/dialect/Lexer.h"

#include <cctype>

#include "database/dialect/Errors.h"

namespace dialect {

void SqlError(std::string_view description) { basic::Raise(kSqlErrorNumber, kErrorSource, description); }

void SyntaxError(std::string_view nearText) {
    if (nearText.empty()) SqlError("Incorrect syntax near the end of the statement.");
    SqlError("Incorrect syntax near '" + std::string(nearText) + "'.");
}

namespace {
// Letters, digits and the other characters of names, looked up in a table made once (bytes
// from 0x80 on are parts of names).
struct CharClasses {
    bool wordStart[256] = {};
    bool wordChar[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            wordStart[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' || c >= 0x80;
            wordChar[c] = wordStart[c] || (c >= '0' && c <= '9') || c == '$' || c == '@';
        }
    }
};
constexpr CharClasses kClasses;
bool isWordStart(char c) { return kClasses.wordStart[static_cast<unsigned char>(c)]; }
bool isWordChar(char c) { return kClasses.wordChar[static_cast<unsigned char>(c)]; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) {
    return c == ' ' || (static_cast<unsigned char>(c) < 0x80 ? (c >= '\t' && c <= '\r') : std::isspace(static_cast<unsigned char>(c)) != 0);
}

// Where the next token starts at or after `i` (blanks and comments skipped); s.size() at the end.
size_t skipBlanks(std::string_view s, size_t i) {
    const size_t n = s.size();
    while (i < n) {
        char c = s[i];
        if (isSpace(c)) { ++i; continue; }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') { while (i < n && s[i] != '\n') ++i; continue; }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
            continue;
        }
        break;
    }
    return i;
}

// The text between quotes that start at `open` (the opening quote), with doubled closing
// quotes made single; `end` is set past the closing quote. Raises on an unclosed quote.
std::string unquote(std::string_view s, size_t open, char close, size_t* end) {
    std::string text;
    size_t i = open + 1;
    const size_t n = s.size();
    for (;;) {
        size_t at = s.find(close, i);
        if (at == std::string_view::npos) {
            text.append(s.substr(i));
            SqlError("Unclosed quotation mark after the character string '" + text + "'.");
        }
        text.append(s.substr(i, at - i));
        if (at + 1 < n && s[at + 1] == close) {
            text += close;
            i = at + 2;
            continue;
        }
        i = at + 1;
        break;
    }
    if (end) *end = i;
    return text;
}

// The token that starts at s[i]: its kind, where it ends, and (when `text` is given) its text
// as Token::text holds it.
TokenKind scanToken(std::string_view s, size_t i, size_t& end, std::string* text) {
    const size_t n = s.size();
    char c = s[i];
    const size_t start = i;
    if ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'') { ++i; c = '\''; }
    if (c == '\'' || c == '[' || c == '"') {
        char close = c == '[' ? ']' : c;
        TokenKind kind = c == '\'' ? TokenKind::String : TokenKind::QuotedName;
        if (!text) {
            // Only where it ends: a doubled closing quote stays inside.
            for (size_t j = i + 1; j < n; ++j) {
                if (s[j] != close) continue;
                if (j + 1 < n && s[j + 1] == close) { ++j; continue; }
                end = j + 1;
                return kind;
            }
        }
        std::string content = unquote(s, i, close, &end);
        if (text) *text = std::move(content);
        return kind;
    }
    if (c == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < n &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        size_t j = i + 2;
        while (j < n && std::isxdigit(static_cast<unsigned char>(s[j]))) ++j;
        end = j;
        if (text) *text = std::string(s.substr(i + 2, j - i - 2));
        return TokenKind::Hex;
    }
    if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1]))) {
        size_t j = i;
        while (j < n && isDigit(s[j])) ++j;
        if (j < n && s[j] == '.') { ++j; while (j < n && isDigit(s[j])) ++j; }
        if (j + 1 < n && (s[j] == 'e' || s[j] == 'E') &&
            (isDigit(s[j + 1]) || ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < n && isDigit(s[j + 2])))) {
            j += 2;
            while (j < n && isDigit(s[j])) ++j;
        }
        end = j;   // letters right after the digits start a new token ("118Order")
        if (text) *text = std::string(s.substr(i, j - i));
        return TokenKind::Number;
    }
    if (c == '@') {
        size_t j = i + 1;
        TokenKind kind = TokenKind::Variable;
        if (j < n && s[j] == '@') { kind = TokenKind::SystemVariable; ++j; }
        size_t first = j;
        while (j < n && isWordChar(s[j])) ++j;
        if (j == first) SyntaxError("@");
        end = j;
        if (text) *text = std::string(s.substr(i, j - i));
        return kind;
    }
    if (isWordStart(c)) {
        size_t j = i;
        while (j < n && isWordChar(s[j])) ++j;
        end = j;
        if (text) *text = std::string(s.substr(start, j - start));
        return TokenKind::Word;
    }
    if (c == '?') {
        end = i + 1;
        if (text) *text = "?";
        return TokenKind::Parameter;
    }
    static const char* const two[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||"};
    size_t length = 1;
    for (const char* op : two)
        if (i + 1 < n && s[i] == op[0] && s[i + 1] == op[1]) { length = 2; break; }
    end = i + length;
    std::string_view symbol = s.substr(i, length);
    if (symbol.find_first_of(",().;=<>!+-*/%&|^~") == std::string_view::npos) SyntaxError(symbol);
    if (text) *text = std::string(symbol);
    return TokenKind::Symbol;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 2);
    for (size_t i = skipBlanks(s, 0); i < s.size(); i = skipBlanks(s, i)) {
        Token t;
        t.offset = i;
        size_t end = i;
        t.kind = scanToken(s, i, end, &t.text);
        out.push_back(std::move(t));
        i = end;
    }
    Token end;
    end.offset = s.size();
    out.push_back(end);
    return out;
}

Skeleton ScanLiterals(std::string_view s) {
    Skeleton out;
    out.text.reserve(s.size());
    out.usable = s.find(kLiteralMark) == std::string_view::npos;
    size_t copied = 0;
    for (size_t i = skipBlanks(s, 0); i < s.size(); i = skipBlanks(s, i)) {
        size_t end = i;
        TokenKind kind = scanToken(s, i, end, nullptr);
        if (kind == TokenKind::String || kind == TokenKind::Number || kind == TokenKind::Hex) {
            char mark = kind == TokenKind::String ? 'S' : kind == TokenKind::Hex ? 'X' : 'I';
            if (kind == TokenKind::Number && s.substr(i, end - i).find_first_of(".eE") != std::string_view::npos) mark = 'F';
            out.text.append(s.substr(copied, i - copied));
            out.text += kLiteralMark;
            out.text += mark;
            out.literals.push_back(LiteralToken{kind, i, end});
            copied = end;
        }
        i = end;
    }
    out.text.append(s.substr(copied));
    return out;
}

std::string LiteralText(std::string_view text, const LiteralToken& literal) {
    size_t end = literal.end;
    std::string out;
    scanToken(text, literal.start, end, &out);
    return out;
}

bool IsWord(const Token& t, std::string_view w) {
    if (t.kind != TokenKind::Word || t.text.size() != w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(t.text[i])) != w[i]) return false;
    return true;
}

bool IsSymbol(const Token& t, std::string_view sym) { return t.kind == TokenKind::Symbol && t.text == sym; }

}  // namespace dialect
