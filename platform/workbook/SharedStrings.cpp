// The texts of a workbook's cells and the shared strings part they are read from and
// written to.
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/workbook/Parts.h"
#include "platform/workbook/XmlReader.h"

namespace workbook::detail {

// ---------------------------------------------------------------------------------------
// The texts
// ---------------------------------------------------------------------------------------
namespace {
size_t hashText(std::string_view text) { return std::hash<std::string_view>{}(text); }
}  // namespace

uint32_t TextPool::add(std::string_view text) {
    chars_.append(text);
    starts_.push_back(chars_.size());
    const uint32_t id = size() - 1;
    if (!slots_.empty()) {
        index(id);
        if (size_t(size()) * 2 > slots_.size()) grow();
    }
    return id;
}

uint32_t TextPool::intern(std::string_view text) {
    if (slots_.empty()) grow();
    const size_t mask = slots_.size() - 1;
    size_t at = hashText(text) & mask;
    for (; slots_[at]; at = (at + 1) & mask)
        if (this->text(slots_[at] - 1) == text) return slots_[at] - 1;
    chars_.append(text);
    starts_.push_back(chars_.size());
    const uint32_t id = size() - 1;
    slots_[at] = id + 1;
    if (size_t(size()) * 2 > slots_.size()) grow();
    return id;
}

// Puts a text into the index unless an equal one is there (the first of equal texts is
// the one a new cell gets).
void TextPool::index(uint32_t id) {
    const size_t mask = slots_.size() - 1;
    std::string_view t = text(id);
    size_t at = hashText(t) & mask;
    for (; slots_[at]; at = (at + 1) & mask)
        if (text(slots_[at] - 1) == t) return;
    slots_[at] = id + 1;
}

void TextPool::grow() {
    size_t want = 1024;
    while (want < size_t(size()) * 4) want *= 2;
    slots_.assign(want, 0);
    for (uint32_t id = 0; id < size(); ++id) index(id);
}

void TextPool::setFileCount(uint32_t n) { fileCount_ = std::min(n, size()); }

void TextPool::clear() {
    chars_.clear();
    starts_.assign(1, 0);
    slots_.clear();
    fileCount_ = kept_ = 0;
}

void TextPool::keep(const std::vector<uint32_t>& others) {
    std::string chars(chars_.data(), size_t(starts_[fileCount_]));
    std::vector<uint64_t> starts(starts_.begin(), starts_.begin() + fileCount_ + 1);
    chars.reserve(chars.size() + 16 * others.size());
    starts.reserve(starts.size() + others.size());
    for (uint32_t id : others) {
        chars.append(text(id));
        starts.push_back(chars.size());
    }
    chars_ = std::move(chars);
    starts_ = std::move(starts);
    slots_.clear();
    kept_ = uint32_t(others.size());
}

void BookModel::compactTexts() {
    if (!texts.crowded()) return;
    const uint32_t first = texts.fileCount();
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> renumbered(texts.size() - first, kNone), kept;
    for (const auto& ws : sheets)
        for (auto& [r, row] : ws->model().rows)
            for (auto& c : row.cells) {
                if (c.kind() != CellData::Text || c.textId() < first) continue;
                uint32_t& to = renumbered[c.textId() - first];
                if (to == kNone) {
                    to = first + uint32_t(kept.size());
                    kept.push_back(c.textId());
                }
                c.setText(to);
            }
    texts.keep(kept);
}

// ---------------------------------------------------------------------------------------
// The shared strings part
// ---------------------------------------------------------------------------------------
std::string ItemText(XmlReader& xml) {
    const int depth = xml.depth();
    std::string direct, runs;
    bool haveDirect = false;
    for (;;) {
        auto t = xml.next();
        if (t == XmlReader::End && xml.depth() == depth) break;
        if (t != XmlReader::Start) continue;
        if (xml.is("t")) {
            std::string s = xml.elementText();
            if (!haveDirect) {
                direct = std::move(s);
                haveDirect = true;
            }
        } else if (xml.is("r")) {
            // A formatting run: its first text.
            const int runDepth = xml.depth();
            bool got = false;
            for (;;) {
                auto u = xml.next();
                if (u == XmlReader::End && xml.depth() == runDepth) break;
                if (u != XmlReader::Start) continue;
                if (!got && xml.is("t")) {
                    runs += xml.elementText();
                    // Many runs make no longer text than one may.
                    if (runs.size() > XmlReader::MaxTextBytes) xml.fail(XmlReader::TextTooLong);
                    got = true;
                } else {
                    xml.skip();
                }
            }
        } else {
            xml.skip();
        }
    }
    return haveDirect ? direct : runs;
}

namespace {

// Calls fn at the start tag of each item of a shared strings part.
// `rootRead`: the reader stands at the root element's start tag already.
template <class Fn>
void forEachItem(XmlReader& xml, bool rootRead, Fn fn) {
    bool inRoot = rootRead && xml.is("sst"), rootSeen = rootRead;
    for (;;) {
        auto t = xml.next();
        if (t == XmlReader::Done) return;
        if (t != XmlReader::Start) continue;
        if (xml.depth() == 1) {
            inRoot = !rootSeen && xml.is("sst");
            rootSeen = true;
        } else if (inRoot && xml.depth() == 2 && xml.is("si")) {
            fn();
        } else {
            xml.skip();
        }
    }
}

}  // namespace

void ReadSharedStrings(TextPool& texts, const Package& package, const Part& part) {
    XmlReader xml(XmlSource(package.stream(part)), part.name);
    forEachItem(xml, false, [&] { texts.add(DecodeEscapes(ItemText(xml))); });
    texts.setFileCount(texts.size());
}

std::string SharedStringsXml(const TextPool& texts, const Package& package, const Part* original,
                             const std::vector<uint32_t>& added, uint64_t references, bool strict) {
    const uint64_t unique = (original ? texts.fileCount() : 0) + added.size();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"";
    std::optional<XmlReader> xml;
    if (original) {
        // The file's root element is read first: the part goes out in its namespace, with
        // the prefixes it declares for what its items hold.
        xml.emplace(XmlSource(package.stream(*original)), original->name);
        while (xml->next() != XmlReader::Start) {
        }
    }
    const std::string ns = xml && IsSpreadsheetNamespace(xml->documentNamespace()) ? xml->documentNamespace()
                           : strict ? kStrictSpreadsheetNamespace
                                    : kSpreadsheetNamespace;
    AppendEscaped(out, ns, true);
    out += '"';
    if (xml)
        for (const auto& d : xml->rootDeclarations()) {
            if (d.prefix.empty()) continue;
            out += " xmlns:" + d.prefix + "=\"";
            AppendEscaped(out, d.uri, true);
            out += '"';
        }
    out += " count=\"" + std::to_string(std::max(references, unique)) + "\" uniqueCount=\"" + std::to_string(unique) + "\">";
    if (original) {
        // The file's items as they were written, formatting runs and all; only a prefix the
        // file gave the spreadsheet elements is dropped, as the part goes out without it.
        auto bareName = [&](std::string_view name) {
            if (auto colon = name.find(':'); colon != std::string_view::npos && xml->is(name.substr(colon + 1)))
                return name.substr(colon + 1);
            return name;
        };
        forEachItem(*xml, /*rootRead=*/true, [&] {
            const int depth = xml->depth();
            for (bool first = true;; first = false) {
                auto t = first ? XmlReader::Start : xml->next();
                if (t == XmlReader::Start) {
                    std::string_view raw = xml->raw();
                    out += '<';
                    out += bareName(xml->name());
                    out.append(raw.substr(1 + xml->name().size()));
                } else if (t == XmlReader::End) {
                    if (!xml->raw().empty()) {
                        out += "</";
                        out += bareName(xml->name());
                        out += '>';
                    }
                    if (xml->depth() == depth) break;
                } else if (IsXmlText(xml->text())) {
                    out.append(xml->raw());
                } else {
                    // A text that is no UTF-8, or holds characters XML forbids (as bytes or as
                    // references), goes out as the engine writes any text.
                    AppendEscaped(out, xml->text(), false);
                }
            }
        });
    }
    for (uint32_t id : added) {
        std::string_view s = texts.text(id);
        out += "<si><t";
        if (!s.empty() && (s.front() == ' ' || s.back() == ' ' || s.find('\n') != std::string_view::npos ||
                           s.find('\t') != std::string_view::npos))
            out += " xml:space=\"preserve\"";
        out += '>';
        AppendEscaped(out, s, false);
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

}  // namespace workbook::detail
