#pragma once
// Statements built from a text with "?" places: each place, from the left, takes the next
// literal, and a literal put in is never searched for further places (a note "Paid?" stays a
// note). Places left without a literal stay "?"; literals left over are not used.
#include <string>
#include <string_view>
#include <vector>

inline std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& literals) {
    std::string out;
    size_t next = 0;
    for (char c : text) {
        if (c == '?' && next < literals.size()) {
            out += literals[next++];
        } else {
            out += c;
        }
    }
    return out;
}
