/*
 * Implements string functions with 1-based positions over byte strings: trimming, case changes,
 * slicing, searching, replacing, splitting, comparing, pattern matching and character codes. Bad
 * arguments go through badArgument, which raises InvalidProcedureCall. Text comparison folds each
 * byte with tolower, or with toupper in the trailing-blank-blind pair, while binary comparison
 * uses the bytes as they are. Chr and Asc map codes 128-255 to and from two-byte UTF-8, and other
 * functions count bytes, not characters.
 */
#include "platform/basic/Strings.h"

#include <algorithm>
#include <cctype>

#include "platform/basic/Error.h"

namespace basic {

namespace strings_detail {

// The unsigned char cast keeps bytes above 127 valid for tolower and toupper.
char lowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upperChar(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Every range check in this file ends here, so callers need no return value after the guard.
[[noreturn]] void badArgument() { Raise(err::InvalidProcedureCall, "", "Invalid procedure call or argument"); }

bool charsEqual(char a, char b, CompareMethod cmp) {
    return cmp == vbTextCompare ? lowerChar(a) == lowerChar(b) : a == b;
}

// 0-based position of `find` in `s` at or after `from`, npos when absent.
size_t findFrom(std::string_view s, std::string_view find, size_t from, CompareMethod cmp) {
    // Binary compare uses the library search; text compare falls back to trying each start
    // position in turn.
    if (cmp == vbBinaryCompare) return s.find(find, from);
    if (find.size() > s.size()) return std::string_view::npos;
    for (size_t i = from; i + find.size() <= s.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; k < find.size() && ok; ++k) ok = charsEqual(s[i + k], find[k], cmp);
        if (ok) return i;
    }
    return std::string_view::npos;
}

}  // namespace strings_detail

using namespace strings_detail;

// Only the space character is trimmed, not tabs or newlines, unlike TrimWhitespace.
std::string LTrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// Returns a view into the caller's text, which must outlive it. It strips any isspace character
// from both ends.
std::string_view TrimWhitespace(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string UCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = upperChar(c);
    return r;
}

std::string LCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = lowerChar(c);
    return r;
}

std::string Left(std::string_view s, long length) {
    if (length < 0) badArgument();
    // substr clamps an overlong length, so Left("ab", 5) is "ab".
    return std::string(s.substr(0, static_cast<size_t>(length)));
}

std::string Right(std::string_view s, long length) {
    if (length < 0) badArgument();
    // Right("abc", 5) clamps n to 3 and returns "abc".
    size_t n = std::min(s.size(), static_cast<size_t>(length));
    return std::string(s.substr(s.size() - n));
}

// start is 1-based: Mid("hello", 2, 3) is "ell". A start past the end gives an empty string, and
// any negative length takes the rest.
std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) badArgument();
    if (static_cast<size_t>(start) > s.size()) return std::string();
    if (length < 0) return std::string(s.substr(static_cast<size_t>(start - 1)));
    return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

// Counts bytes, so a two-byte character from Chr adds 2.
long Len(std::string_view s) { return static_cast<long>(s.size()); }

long InStr(std::string_view s, std::string_view find, CompareMethod cmp) { return InStr(1, s, find, cmp); }

long InStr(long start, std::string_view s, std::string_view find, CompareMethod cmp) {
    if (start < 1) badArgument();
    // A start past the end returns 0 even for an empty search string.
    if (static_cast<size_t>(start) > s.size()) return 0;
    if (find.empty()) return start;
    // InStr(1, "abcabc", "c") finds 0-based 2 and returns 3.
    size_t p = findFrom(s, find, static_cast<size_t>(start - 1), cmp);
    return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

long InStrRev(std::string_view s, std::string_view find, long start, CompareMethod cmp) {
    // -1 means the end of the string; 0 and other negatives raise.
    if (start == 0 || start < -1) badArgument();
    if (start == -1) start = static_cast<long>(s.size());
    if (static_cast<size_t>(start) > s.size()) return 0;
    if (find.empty()) return start;
    // The match must end at or before `start`.
    if (find.size() > static_cast<size_t>(start)) return 0;
    // Scans backward from the last start whose match still ends by start. InStrRev("abcabc", "bc",
    // -1) tries i=4 first and returns 5.
    for (long i = start - static_cast<long>(find.size()); i >= 0; --i) {
        bool ok = true;
        for (size_t k = 0; k < find.size() && ok; ++k) ok = charsEqual(s[static_cast<size_t>(i) + k], find[k], cmp);
        if (ok) return i + 1;
    }
    return 0;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with, long start, long count,
                    CompareMethod cmp) {
    if (start < 1 || count < -1) badArgument();
    if (static_cast<size_t>(start) > s.size()) return std::string();
    // The result begins at start, so Replace("abcd", "c", "x", 2) gives "bxd".
    std::string_view rest = s.substr(static_cast<size_t>(start - 1));   // the runtime drops what lies before start
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    size_t pos = 0;
    long done = 0;
    // count -1 means no limit. Matches never overlap, since the search resumes after each one:
    // Replace("aaa", "aa", "b") is "ba".
    while (count == -1 || done < count) {
        size_t p = findFrom(rest, find, pos, cmp);
        if (p == std::string_view::npos) break;
        out.append(rest.substr(pos, p - pos));
        out.append(with);
        pos = p + find.size();
        ++done;
    }
    out.append(rest.substr(pos));
    return out;
}

// Always a binary match. With limit 2, "a,b,c" splits into "a" and "b,c", and any negative limit
// splits fully. A trailing delimiter yields a final empty piece.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter, long limit) {
    std::vector<std::string> parts;
    if (s.empty() || limit == 0) return parts;
    if (delimiter.empty()) return {std::string(s)};
    size_t pos = 0;
    while (true) {
        if (limit > 0 && static_cast<long>(parts.size()) == limit - 1) {
            parts.emplace_back(s.substr(pos));
            break;
        }
        size_t p = s.find(delimiter, pos);
        if (p == std::string_view::npos) {
            parts.emplace_back(s.substr(pos));
            break;
        }
        parts.emplace_back(s.substr(pos, p - pos));
        pos = p + delimiter.size();
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

std::string Space(long n) {
    if (n < 0) badArgument();
    return std::string(static_cast<size_t>(n), ' ');
}

std::string String(long n, char ch) {
    if (n < 0) badArgument();
    return std::string(static_cast<size_t>(n), ch);
}

// Bytes compare as unsigned, and a shorter prefix sorts first. Returns only -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, CompareMethod cmp) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(cmp == vbTextCompare ? lowerChar(a[i]) : a[i]);
        unsigned char y = static_cast<unsigned char>(cmp == vbTextCompare ? lowerChar(b[i]) : b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Encodes one code point in one to four bytes by its range: 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string Chr(int code) {
    if (code < 0 || code > 255) badArgument();
    // Codes 0-127 are single bytes; Chr(233) returns the two bytes 0xC3 0xA9.
    if (code < 128) return std::string(1, static_cast<char>(code));
    // Codes above 127 are the Latin-1 characters, written as UTF-8.
    std::string s;
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
    return s;
}

int Asc(std::string_view s) {
    if (s.empty()) badArgument();
    unsigned char c = static_cast<unsigned char>(s[0]);
    // Reads a two-byte UTF-8 lead so Asc(Chr(233)) is 233. When the decoded code exceeds 255, or
    // the second byte is missing, the first byte alone is returned.
    if ((c & 0xE0) == 0xC0 && s.size() >= 2) {
        int code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
        if (code <= 255) return code;
    }
    return c;
}

namespace strings_detail {

// Backtracking matcher for Like patterns. ? takes any byte, # a digit, and [list] a set with
// ranges such as a-z and a leading ! to negate. * tries every split point. Literals compare
// case-sensitively.
bool likeAt(std::string_view s, size_t si, std::string_view p, size_t pi) {
    while (pi < p.size()) {
        char pc = p[pi];
        if (pc == '*') {
            while (pi < p.size() && p[pi] == '*') ++pi;
            if (pi == p.size()) return true;
            for (size_t k = si; k <= s.size(); ++k)
                if (likeAt(s, k, p, pi)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        char c = s[si];
        if (pc == '?') {
            ++si; ++pi;
        } else if (pc == '#') {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            ++si; ++pi;
        } else if (pc == '[') {
            size_t close = p.find(']', pi + 1);
            // An unclosed '[' raises rather than matching the bracket literally.
            if (close == std::string_view::npos) badArgument();
            std::string_view list = p.substr(pi + 1, close - pi - 1);
            bool negate = !list.empty() && list[0] == '!';
            if (negate) list.remove_prefix(1);
            bool found = false;
            for (size_t k = 0; k < list.size(); ++k) {
                // A dash is a range only with a character on each side, so "[a-]" holds the
                // literals 'a' and '-'.
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    if (c >= list[k] && c <= list[k + 2]) found = true;
                    k += 2;
                } else if (list[k] == c) {
                    found = true;
                }
            }
            // Fails when the byte is absent from a plain list or present in a negated one.
            if (found == negate) return false;
            ++si;
            pi = close + 1;
        } else {
            if (c != pc) return false;
            ++si; ++pi;
        }
    }
    // The pattern must consume the whole string; "ab" does not match "a".
    return si == s.size();
}

}  // namespace strings_detail

bool Like(std::string_view s, std::string_view pattern) { return likeAt(s, 0, pattern, 0); }

// Reverses bytes, not characters.
std::string StrReverse(std::string_view s) { return std::string(s.rbegin(), s.rend()); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    return true;
}

// Ignores trailing spaces and folds to upper case, so "abc  " equals "ABC". Upper-folding sorts
// '_' (0x5F) after letters, where StrComp's lower-folding sorts it before them.
int CompareTextBlind(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::toupper(static_cast<unsigned char>(a[i])), y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Gives a key that equals another exactly when CompareTextBlind returns 0 for the pair.
std::string FoldTextBlind(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return UCase(s);
}

std::string Hex(int32_t number) {
    static const char digits[] = "0123456789ABCDEF";
    // Negatives print in two's complement, so -1 is "FFFFFFFF". The do-while writes "0" for zero,
    // and no leading zeros appear.
    uint32_t n = static_cast<uint32_t>(number);
    std::string out;
    do {
        out.insert(out.begin(), digits[n & 0xF]);
        n >>= 4;
    } while (n != 0);
    return out;
}

}  // namespace basic
