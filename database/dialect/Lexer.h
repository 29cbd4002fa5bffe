#pragma once
// Tokens of the program's SQL Server text. Digits run into letters are split ("118Order"
// is a number and a word), [bracketed] and "double-quoted" names are one token, N'…' is a
// string, 0x… a hex number, @Name a variable, @@NAME a system value, ? a parameter.
#include <string>
#include <string_view>
#include <vector>

namespace dialect {

enum class TokenKind { Word, QuotedName, String, Number, Hex, Variable, SystemVariable, Parameter, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // the name without brackets, the string without quotes, the symbol
    size_t offset = 0;   // where it starts in the text (for messages)
};

std::vector<Token> Tokenize(std::string_view text);   // raises a syntax error on an unclosed quote

// The literals of a text (strings, numbers, hex numbers) and the text with each of them
// replaced by a mark of its kind: texts that differ only in their values have the same
// skeleton. Marks are kLiteralMark followed by S (string), I (whole number), F (number with a
// point or an exponent) or X (hex); a text that holds kLiteralMark itself is not `usable`.
inline constexpr char kLiteralMark = '\x01';
struct LiteralToken {
    TokenKind kind = TokenKind::String;
    size_t start = 0, end = 0;   // where it stands in the text (N'…' with its N)
};
struct Skeleton {
    std::string text;
    std::vector<LiteralToken> literals;
    bool usable = true;
};
Skeleton ScanLiterals(std::string_view text);   // raises the errors Tokenize raises
// A literal's value as its token holds it: a string without quotes, a number as written,
// hex digits without 0x.
std::string LiteralText(std::string_view text, const LiteralToken& literal);

bool IsWord(const Token& t, std::string_view upperWord);  // a bare word, case-insensitive
bool IsSymbol(const Token& t, std::string_view symbol);

}  // namespace dialect
