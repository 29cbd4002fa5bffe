// XML text as the engine writes it (escaping, numbers), the DOM of the small parts, the
// file format's own escapes and the page header and footer text.
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

void unprefix(pugi::xml_node n, const std::string& prefix) {
    for (auto c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string name = c.name();
        if (name.compare(0, prefix.size(), prefix) == 0) c.set_name(name.substr(prefix.size()).c_str());
        unprefix(c, prefix);
    }
}

}  // namespace

std::unique_ptr<pugi::xml_document> ParseXml(const std::string& text, const char* what) {
    auto d = std::make_unique<pugi::xml_document>();
    auto r = d->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r) Fail(std::string("The workbook's part ") + what + " cannot be read: " + r.description());
    NormalizePrefixes(*d);
    return d;
}

std::string SaveXml(const pugi::xml_document& d) {
    std::ostringstream os;
    os << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    d.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return os.str();
}

pugi::xml_attribute EnsureAttr(pugi::xml_node n, const char* name) {
    auto a = n.attribute(name);
    return a ? a : n.append_attribute(name);
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string DecodeEscapes(std::string s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_' && i + 6 < s.size() + 0 && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])) && std::isxdigit(static_cast<unsigned char>(s[i + 3])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 4])) && std::isxdigit(static_cast<unsigned char>(s[i + 5]))) {
            unsigned v = std::stoul(s.substr(i + 2, 4), nullptr, 16);
            if (v < 0x80) {
                out += static_cast<char>(v);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

void NormalizePrefixes(pugi::xml_document& doc) {
    // Some writers put the spreadsheet elements under a prefix (<x:worksheet xmlns:x="…">);
    // the engine reads and writes them in the default namespace.
    auto root = doc.document_element();
    std::string name = root.name();
    auto colon = name.find(':');
    if (colon == std::string::npos) return;
    std::string prefix = name.substr(0, colon + 1);
    std::string ns = root.attribute(("xmlns:" + name.substr(0, colon)).c_str()).value();
    if (ns.empty()) return;
    root.set_name(name.substr(colon + 1).c_str());
    if (!root.attribute("xmlns")) root.append_attribute("xmlns") = ns.c_str();
    unprefix(root, prefix);
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (static_cast<unsigned char>(ch) >= 0x80) {
            // Bytes that are not UTF-8 (text from an 8-bit source, a letter cut in half)
            // would make the whole part unreadable: each such byte becomes U+FFFD.
            unsigned char c = static_cast<unsigned char>(ch);
            size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            bool valid = n != 0 && i + n <= text.size();
            for (size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out.append(text.substr(i, n));
                i += n - 1;
            } else {
                out += "\xEF\xBF\xBD";
            }
            continue;
        }
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) out += "&quot;";
            else out += ch;
            break;
        case '\n':
            if (attribute) out += "&#10;";
            else out += ch;
            break;
        case '\t':
            if (attribute) out += "&#9;";
            else out += ch;
            break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20) {
                char buf[10];
                std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(static_cast<unsigned char>(ch)));
                out += buf;
            } else {
                out += ch;
            }
        }
    }
}

size_t LetterCount(std::string_view text) {
    size_t n = 0;
    for (char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

std::string NumberText(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

HeaderFooter ParseHeaderFooter(std::string_view text) {
    HeaderFooter hf;
    std::string* cur = &hf.center;  // text before any section code is centred
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            char n = text[i + 1];
            if (n == 'L') { cur = &hf.left; ++i; continue; }
            if (n == 'C') { cur = &hf.center; ++i; continue; }
            if (n == 'R') { cur = &hf.right; ++i; continue; }
            *cur += text[i];
            *cur += n;
            ++i;
            continue;
        }
        *cur += text[i];
    }
    return hf;
}

std::string HeaderFooterText(const HeaderFooter& hf) {
    std::string s;
    if (!hf.left.empty()) s += "&L" + hf.left;
    if (!hf.center.empty()) s += "&C" + hf.center;
    if (!hf.right.empty()) s += "&R" + hf.right;
    return s;
}

}  // namespace workbook::detail
