#pragma once
// The runtime's string helpers, 1-based where the language counts that way.
// Texts are UTF-8; positions and lengths count characters of the text as bytes
// (the program's data is plain ASCII).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

std::string Trim(std::string_view s);   // blanks only, as the runtime trims
// The text without the white space around it (blanks, tabs, line ends), for reading
// texts that are not the program's data (SQL, definitions, templates).
std::string_view TrimWhitespace(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
std::string Mid(std::string_view s, long start, long length = -1);   // start is 1-based
long Len(std::string_view s);
long InStr(std::string_view s, std::string_view find, CompareMethod cmp = vbBinaryCompare);
long InStr(long start, std::string_view s, std::string_view find, CompareMethod cmp = vbBinaryCompare);
long InStrRev(std::string_view s, std::string_view find, long start = -1, CompareMethod cmp = vbBinaryCompare);
std::string Replace(std::string_view s, std::string_view find, std::string_view with,
                    long start = 1, long count = -1, CompareMethod cmp = vbBinaryCompare);
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ", long limit = -1);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
std::string Space(long n);
std::string String(long n, char ch);
int StrComp(std::string_view a, std::string_view b, CompareMethod cmp = vbBinaryCompare);
std::string Chr(int code);
// Appends one code point (up to 0x10FFFF) to a UTF-8 text.
void AppendUtf8(std::string& out, uint32_t codePoint);
int Asc(std::string_view s);                       // empty raises 5
bool Like(std::string_view s, std::string_view pattern);  // ? * # [list] [!list]
std::string StrReverse(std::string_view s);
// The runtime's Hex of a 32-bit number: upper-case digits without leading zeros; a
// negative number as its two's complement (-1 → "FFFFFFFF").
std::string Hex(int32_t number);

// Case-blind equality for names and keys (ASCII).
bool EqualsNoCase(std::string_view a, std::string_view b);
// How the database compares text: without regard to case (as upper case) or trailing
// blanks. Returns -1, 0 or 1.
int CompareTextBlind(std::string_view a, std::string_view b);
// The text as CompareTextBlind sees it: trailing blanks dropped, upper-cased.
std::string FoldTextBlind(std::string_view s);

}  // namespace basic
