// XML text as the engine writes it (escaping, numbers), the DOM of the small parts, the
// file format's own escapes and the page header and footer text.
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

const char* const kMarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const char* const kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The UTF-8 sequence at text[at]: its length and code point when it is one character. When it
// is none (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, past
// U+10FFFF), `valid` is false and the length 1: each byte that is no part of a character
// stands for one U+FFFD.
struct Utf8Step {
    size_t length;
    bool valid;
    uint32_t cp;
};

Utf8Step utf8At(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {1, true, lead};
    size_t more = 0;
    uint32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // what the second byte may be
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // overlong below
        if (lead == 0xED) high = 0x9F;  // the surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // overlong below
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF above
    } else {
        return {1, false, 0};
    }
    for (size_t k = 1; k <= more; ++k) {
        if (at + k >= text.size() || byte(at + k) < low || byte(at + k) > high) return {1, false, 0};
        cp = cp << 6 | (byte(at + k) & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {more + 1, true, cp};
}

bool xmlForbids(uint32_t cp) { return (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF; }

// The text with the characters `bad` refuses, and each byte that is no part of a character,
// as U+FFFD.
template <class Bad>
std::string replaced(std::string_view text, Bad bad) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8Step step = utf8At(text, i);
        if (step.valid && !bad(step.cp)) out.append(text.substr(i, step.length));
        else out += kReplacement;
        i += step.length;
    }
    return out;
}

template <class Bad>
bool holdsNone(std::string_view text, Bad bad) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = utf8At(text, i);
        if (!step.valid || bad(step.cp)) return false;
        i += step.length;
    }
    return true;
}

bool noneBad(uint32_t) { return false; }

// What a prefix no declaration names resolves to; such a name is kept as it is written.
const std::string kUndeclared = "\x01undeclared:";
bool undeclared(const std::string& uri) { return uri.rfind(kUndeclared, 0) == 0; }

// Puts a part's DOM into the one form the engine reads and writes: the root element's
// namespace is the default one, the relationships namespace has the prefix "r", every other
// namespace keeps its own prefix (a new one where that clashes), and all of them are declared
// once, on the root element. The names keep their namespaces, whatever prefixes and
// declarations the file used (on any element, or the default namespace), so the engine can
// match names as written and the part, once changed, goes out well-formed.
class NamespaceNormalizer {
public:
    void run(pugi::xml_node root) {
        docNs_ = resolveIn(root, elementPrefix(root.name()));
        prefixOf_[docNs_] = "";
        taken_.insert("");
        walk(root, true);
        scope_.clear();
        walk(root, false);
        if (IsSpreadsheetNamespace(docNs_) && !relsNs_)
            assign(docNs_ == kStrictSpreadsheetNamespace ? kStrictRelationshipsNamespace : kRelationshipsNamespace, "r");
        // The declarations first, in the order the namespaces were met.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const std::string& p = prefixOf_[*it];
            root.prepend_attribute(p.empty() ? "xmlns" : ("xmlns:" + p).c_str()) = it->c_str();
        }
        if (!docAttrPrefix_.empty()) root.prepend_attribute(("xmlns:" + docAttrPrefix_).c_str()) = docNs_.c_str();
        if (!docNs_.empty()) root.prepend_attribute("xmlns") = docNs_.c_str();
    }

private:
    static std::string elementPrefix(std::string_view name) {
        auto colon = name.find(':');
        return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    }
    static bool isDeclaration(std::string_view a) { return a == "xmlns" || a.substr(0, 6) == "xmlns:"; }

    // The namespace a prefix names at `n`, whose own declarations are not in scope_ yet.
    std::string resolveIn(pugi::xml_node n, const std::string& prefix) {
        auto a = n.attribute(prefix.empty() ? "xmlns" : ("xmlns:" + prefix).c_str());
        if (a) return a.value();
        return resolve(prefix);
    }
    std::string resolve(const std::string& prefix) const {
        if (prefix == "xml") return kXmlNamespace;
        for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
            if (it->first == prefix) return it->second;
        return prefix.empty() ? std::string() : kUndeclared + prefix;
    }

    // The prefix the namespace goes out with.
    std::string assign(const std::string& uri, const std::string& wanted) {
        if (auto it = prefixOf_.find(uri); it != prefixOf_.end()) return it->second;
        std::string p = wanted;
        if ((uri == kRelationshipsNamespace || uri == kStrictRelationshipsNamespace) && !relsNs_) {
            p = "r";
            relsNs_ = true;
        } else if (p.empty() || p == "r" || p == "xml" || p == "xmlns" || taken_.count(p)) {
            for (int k = 1; taken_.count(p = "ns" + std::to_string(k)) || p == "r"; ++k) {
            }
        }
        taken_.insert(p);
        order_.push_back(uri);
        return prefixOf_[uri] = p;
    }

    // The name as it goes out: the prefix of its namespace and its local part. An attribute
    // in the root's namespace needs a prefix for it (a bare attribute is in none).
    std::string outName(const std::string& uri, std::string_view name, bool attribute = false) {
        auto colon = name.find(':');
        if (undeclared(uri)) return std::string(name);
        std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
        std::string wanted = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
        if (uri == kXmlNamespace) return "xml:" + std::string(local);
        std::string p = assign(uri, wanted);
        if (p.empty() && attribute) {
            if (docAttrPrefix_.empty()) {
                docAttrPrefix_ = wanted;
                if (docAttrPrefix_ == "r" || docAttrPrefix_ == "xml" || taken_.count(docAttrPrefix_))
                    for (int k = 1; taken_.count(docAttrPrefix_ = "ns" + std::to_string(k)); ++k) {
                    }
                taken_.insert(docAttrPrefix_);
            }
            p = docAttrPrefix_;
        }
        return p.empty() ? std::string(local) : p + ":" + std::string(local);
    }

    // A markup-compatibility list of prefixes (or prefixed names) with the prefixes renamed.
    std::string renamePrefixes(std::string_view list) {
        std::string out;
        size_t i = 0;
        while (i < list.size()) {
            while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
            size_t j = i;
            while (j < list.size() && !std::isspace(static_cast<unsigned char>(list[j]))) ++j;
            if (j == i) break;
            std::string_view token = list.substr(i, j - i);
            auto colon = token.find(':');
            std::string prefix(token.substr(0, colon));
            std::string uri = resolve(prefix);
            std::string p = undeclared(uri) ? prefix : assign(uri, prefix);
            if (p.empty()) {  // the root's namespace: never one to ignore or require
                i = j;
                continue;
            }
            if (!out.empty()) out += ' ';
            out += p;
            if (colon != std::string_view::npos) out.append(token.substr(colon));
            i = j;
        }
        return out;
    }

    // First pass (`collect`): every namespace declared or used gets its prefix, in document
    // order. Second pass: names renamed, declarations taken off (the root gets them all).
    void walk(pugi::xml_node root, bool collect) {
        // Depth first in document order, without recursion: a part may nest deeper than a
        // stack holds.
        auto element = [](pugi::xml_node x) {
            while (x && x.type() != pugi::node_element) x = x.next_sibling();
            return x;
        };
        std::vector<size_t> outer;  // the scope's size before each open element
        for (pugi::xml_node n = root;;) {
            outer.push_back(scope_.size());
            visit(n, collect);
            if (auto c = element(n.first_child())) {
                n = c;
                continue;
            }
            for (;;) {
                scope_.resize(outer.back());
                outer.pop_back();
                if (n == root) return;
                if (auto next = element(n.next_sibling())) {
                    n = next;
                    break;
                }
                n = n.parent();
            }
        }
    }

    void visit(pugi::xml_node n, bool collect) {
        for (auto a : n.attributes()) {
            std::string_view an = a.name();
            if (isDeclaration(an)) scope_.emplace_back(an.size() > 5 ? std::string(an.substr(6)) : std::string(), a.value());
        }
        const std::string ns = resolve(elementPrefix(n.name()));
        if (collect) {
            for (auto a : n.attributes()) {
                std::string_view an = a.name();
                if (isDeclaration(an) && !std::string_view(a.value()).empty())
                    assign(a.value(), an.size() > 5 ? std::string(an.substr(6)) : std::string());
            }
        } else {
            std::string name = outName(ns, n.name());
            for (auto a = n.first_attribute(); a;) {
                auto next = a.next_attribute();
                std::string_view an = a.name();
                if (isDeclaration(an)) {
                    n.remove_attribute(a);
                } else if (auto colon = an.find(':'); colon != std::string_view::npos) {
                    std::string uri = resolve(std::string(an.substr(0, colon)));
                    std::string_view local = an.substr(colon + 1);
                    if (uri == kMarkupCompatibility &&
                        (local == "Ignorable" || local == "ProcessContent" || local == "PreserveElements" ||
                         local == "PreserveAttributes" || local == "MustUnderstand"))
                        a.set_value(renamePrefixes(a.value()).c_str());
                    a.set_name(outName(uri, an, true).c_str());
                } else if (ns == kMarkupCompatibility && an == "Requires") {
                    a.set_value(renamePrefixes(a.value()).c_str());
                }
                a = next;
            }
            n.set_name(name.c_str());
            // An element in no namespace inside a default one says so.
            if (ns.empty() && !docNs_.empty()) n.append_attribute("xmlns") = "";
        }
    }

    std::string docNs_, docAttrPrefix_;
    bool relsNs_ = false;
    std::vector<std::pair<std::string, std::string>> scope_;  // prefix → namespace, innermost last
    std::map<std::string, std::string> prefixOf_;              // namespace → the prefix it goes out with
    std::set<std::string> taken_;
    std::vector<std::string> order_;
};

}  // namespace

const char* const kDoctypeRefused = "it declares a document type (<!DOCTYPE>), which no workbook has";

std::unique_ptr<pugi::xml_document> ParseXml(const std::string& text, const char* what) {
    auto d = std::make_unique<pugi::xml_document>();
    // UTF-8 whatever encoding a declaration in it names: a part in another one was converted as
    // it was read (XmlSource).
    auto r = d->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype,
                            pugi::encoding_utf8);
    if (!r) Fail(std::string("The workbook's part ") + what + " cannot be read: " + r.description());
    // Kept only to be seen: no workbook has one, and its entities would read as text.
    for (auto n : d->children())
        if (n.type() == pugi::node_doctype)
            Fail(std::string("The workbook's part ") + what + " cannot be read: " + kDoctypeRefused + ".");
    NormalizeNamespaces(*d);
    return d;
}

std::string SaveXml(pugi::xml_document& d) {
    // Every text and attribute value made fit for XML, wherever it came from (a sheet's name
    // the program gave it, a header read from a file).
    auto fit = [](auto&& item) {
        if (!IsXmlText(item.value())) item.set_value(AsXmlText(item.value()).c_str());
    };
    for (pugi::xml_node n = d.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) fit(n);
        for (auto a : n.attributes()) fit(a);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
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

bool DecodedEscapeAt(std::string_view s, size_t i) {
    if (i + 6 >= s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return false;
    unsigned v = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[k]);
        if (!std::isxdigit(d)) return false;
        v = v * 16 + unsigned(std::isdigit(d) ? d - '0' : (d | 0x20) - 'a' + 10);
    }
    return v < 0x80;
}

std::string DecodeEscapes(std::string s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (DecodedEscapeAt(s, i)) {
            out += static_cast<char>(std::stoul(s.substr(i + 2, 4), nullptr, 16));
            i += 6;
            continue;
        }
        out += s[i];
    }
    return out;
}

void NormalizeNamespaces(pugi::xml_document& doc) {
    if (doc.document_element()) NamespaceNormalizer().run(doc.document_element());
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (static_cast<unsigned char>(ch) >= 0x80) {
            // Bytes that are no UTF-8 character (text from an 8-bit source, a letter cut in
            // half, a surrogate) and the characters XML forbids would make the whole part
            // unreadable: each becomes U+FFFD.
            const Utf8Step step = utf8At(text, i);
            if (step.valid && !xmlForbids(step.cp)) out.append(text.substr(i, step.length));
            else out += kReplacement;
            i += step.length - 1;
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

bool IsUtf8(std::string_view text) { return holdsNone(text, noneBad); }
std::string AsUtf8(std::string_view text) { return replaced(text, noneBad); }
bool IsXmlText(std::string_view text) { return holdsNone(text, xmlForbids); }
std::string AsXmlText(std::string_view text) { return replaced(text, xmlForbids); }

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
