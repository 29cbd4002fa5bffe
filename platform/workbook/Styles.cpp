// The styles part: fonts, fills, borders, number formats and cell formats (xf).
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

// Stylesheet used when load receives empty XML. It has one font, the none and gray125 fills, one
// empty border, one style xf, one cell xf and the Normal cell style.
const char* const kDefaultStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium2" defaultPivotStyle="PivotStyleLight16"/>)"
    R"(</styleSheet>)";

// rgb beats theme, which beats indexed. rgb is parsed as hexadecimal text into 32 bits. A missing
// node returns a default ColorSpec, and a missing tint reads as 0.
ColorSpec readColor(pugi::xml_node n) {
    ColorSpec c;
    if (!n) return c;
    if (auto a = n.attribute("rgb")) {
        c.kind = ColorSpec::Rgb;
        c.value = static_cast<uint32_t>(std::strtoul(a.value(), nullptr, 16));
    } else if (auto t = n.attribute("theme")) {
        c.kind = ColorSpec::Theme;
        c.value = t.as_uint();
    } else if (auto i = n.attribute("indexed")) {
        c.kind = ColorSpec::Indexed;
        c.value = i.as_uint();
    }
    c.tint = n.attribute("tint").as_double();
    return c;
}

// Auto colours write no element; rgb is written as eight uppercase hex digits, and tint only when
// nonzero.
void writeColor(pugi::xml_node parent, const char* name, const ColorSpec& c) {
    if (c.kind == ColorSpec::Auto) return;
    auto n = parent.append_child(name);
    char buf[16];
    switch (c.kind) {
    case ColorSpec::Rgb:
        std::snprintf(buf, sizeof buf, "%08X", c.value);
        n.append_attribute("rgb") = buf;
        break;
    case ColorSpec::Theme: n.append_attribute("theme") = c.value; break;
    case ColorSpec::Indexed: n.append_attribute("indexed") = c.value; break;
    default: break;
    }
    if (c.tint != 0) n.append_attribute("tint") = c.tint;
}

// The name comes from <name>, then <rFont>, then "Calibri"; size defaults to 11. flag treats a
// present element as true unless its val says otherwise: <b/> is bold and <b val="0"/> is not. A
// <u> without val reads as "single".
FontSpec readFont(pugi::xml_node n) {
    FontSpec f;
    f.name = n.child("name").attribute("val").as_string(n.child("rFont").attribute("val").as_string("Calibri"));
    f.size = n.child("sz").attribute("val").as_double(11);
    auto flag = [&](const char* tag) {
        auto c = n.child(tag);
        return c && c.attribute("val").as_bool(true);
    };
    f.bold = flag("b");
    f.italic = flag("i");
    f.strike = flag("strike");
    if (auto u = n.child("u")) f.underline = u.attribute("val").as_string("single");
    f.color = readColor(n.child("color"));
    f.family = n.child("family").attribute("val").as_int();
    f.scheme = n.child("scheme").attribute("val").as_string();
    return f;
}

// A "single" underline is written as a bare <u/>, mirroring readFont's default. This output is
// also the dedupe key built by keyOf.
void writeFont(pugi::xml_node n, const FontSpec& f) {
    if (f.bold) n.append_child("b");
    if (f.italic) n.append_child("i");
    if (f.strike) n.append_child("strike");
    if (!f.underline.empty()) {
        auto u = n.append_child("u");
        if (f.underline != "single") u.append_attribute("val") = f.underline.c_str();
    }
    n.append_child("sz").append_attribute("val") = f.size;
    writeColor(n, "color", f.color);
    n.append_child("name").append_attribute("val") = f.name.c_str();
    if (f.family) n.append_child("family").append_attribute("val") = f.family;
    if (!f.scheme.empty()) n.append_child("scheme").append_attribute("val") = f.scheme.c_str();
}

// A fill without patternFill becomes pattern "gradient" or "none" with default colours; no
// gradient details are kept.
FillSpec readFill(pugi::xml_node n) {
    FillSpec f;
    auto p = n.child("patternFill");
    if (!p) {
        f.pattern = n.child("gradientFill") ? "gradient" : "none";
        return f;
    }
    f.pattern = p.attribute("patternType").as_string("none");
    f.fg = readColor(p.child("fgColor"));
    f.bg = readColor(p.child("bgColor"));
    return f;
}

// Every fill is written as a patternFill carrying the pattern name and any non-automatic colours.
void writeFill(pugi::xml_node n, const FillSpec& f) {
    auto p = n.append_child("patternFill");
    p.append_attribute("patternType") = f.pattern.c_str();
    writeColor(p, "fgColor", f.fg);
    writeColor(p, "bgColor", f.bg);
}

// A missing edge gives an empty style, meaning no line.
EdgeSpec readEdge(pugi::xml_node n) {
    EdgeSpec e;
    if (!n) return e;
    e.style = n.attribute("style").as_string();
    e.color = readColor(n.child("color"));
    return e;
}

// The edge element is always written, so every border lists all five edges; a colour is written
// only for an edge that has a style.
void writeEdge(pugi::xml_node parent, const char* name, const EdgeSpec& e) {
    auto n = parent.append_child(name);
    if (e.style.empty()) return;
    n.append_attribute("style") = e.style.c_str();
    writeColor(n, "color", e.color);
}

// start and end are accepted in place of left and right.
BorderSpec readBorder(pugi::xml_node n) {
    BorderSpec b;
    b.left = readEdge(n.child("left") ? n.child("left") : n.child("start"));
    b.right = readEdge(n.child("right") ? n.child("right") : n.child("end"));
    b.top = readEdge(n.child("top"));
    b.bottom = readEdge(n.child("bottom"));
    b.diagonal = readEdge(n.child("diagonal"));
    b.diagonalUp = n.attribute("diagonalUp").as_bool();
    b.diagonalDown = n.attribute("diagonalDown").as_bool();
    return b;
}

void writeBorder(pugi::xml_node n, const BorderSpec& b) {
    if (b.diagonalUp) n.append_attribute("diagonalUp") = 1;
    if (b.diagonalDown) n.append_attribute("diagonalDown") = 1;
    writeEdge(n, "left", b.left);
    writeEdge(n, "right", b.right);
    writeEdge(n, "top", b.top);
    writeEdge(n, "bottom", b.bottom);
    writeEdge(n, "diagonal", b.diagonal);
}

// Missing attributes read as 0 or false. Within a protection element, a missing locked reads as
// true.
XfSpec readXf(pugi::xml_node n) {
    XfSpec x;
    x.numFmtId = n.attribute("numFmtId").as_int();
    x.fontId = n.attribute("fontId").as_int();
    x.fillId = n.attribute("fillId").as_int();
    x.borderId = n.attribute("borderId").as_int();
    x.xfId = n.attribute("xfId").as_int();
    x.quotePrefix = n.attribute("quotePrefix").as_bool();
    if (auto a = n.child("alignment")) {
        x.horizontal = a.attribute("horizontal").as_string();
        x.vertical = a.attribute("vertical").as_string();
        x.indent = a.attribute("indent").as_int();
        x.rotation = a.attribute("textRotation").as_int();
        x.wrap = a.attribute("wrapText").as_bool();
        x.shrink = a.attribute("shrinkToFit").as_bool();
    }
    if (auto p = n.child("protection")) {
        x.locked = p.attribute("locked").as_bool(true);
        x.hidden = p.attribute("hidden").as_bool(false);
    }
    return x;
}

// Each apply flag is set when its id is nonzero, since id 0 is the default entry. The alignment
// and protection children are written only when they differ from the defaults (protection when
// unlocked or hidden).
void writeXf(pugi::xml_node n, const XfSpec& x) {
    n.append_attribute("numFmtId") = x.numFmtId;
    n.append_attribute("fontId") = x.fontId;
    n.append_attribute("fillId") = x.fillId;
    n.append_attribute("borderId") = x.borderId;
    n.append_attribute("xfId") = x.xfId;
    if (x.quotePrefix) n.append_attribute("quotePrefix") = 1;
    if (x.numFmtId) n.append_attribute("applyNumberFormat") = 1;
    if (x.fontId) n.append_attribute("applyFont") = 1;
    if (x.fillId) n.append_attribute("applyFill") = 1;
    if (x.borderId) n.append_attribute("applyBorder") = 1;
    bool align = !x.horizontal.empty() || !x.vertical.empty() || x.indent || x.rotation || x.wrap || x.shrink;
    if (align) n.append_attribute("applyAlignment") = 1;
    bool prot = !x.locked || x.hidden;
    if (prot) n.append_attribute("applyProtection") = 1;
    if (align) {
        auto a = n.append_child("alignment");
        if (!x.horizontal.empty()) a.append_attribute("horizontal") = x.horizontal.c_str();
        if (!x.vertical.empty()) a.append_attribute("vertical") = x.vertical.c_str();
        if (x.rotation) a.append_attribute("textRotation") = x.rotation;
        if (x.wrap) a.append_attribute("wrapText") = 1;
        if (x.indent) a.append_attribute("indent") = x.indent;
        if (x.shrink) a.append_attribute("shrinkToFit") = 1;
    }
    if (prot) {
        auto p = n.append_child("protection");
        p.append_attribute("locked") = x.locked ? 1 : 0;
        if (x.hidden) p.append_attribute("hidden") = 1;
    }
}

// Serializes a spec through its writer into raw XML with no declaration. Equal specs produce equal
// strings, which serve as keys in the *Keys_ maps; for example, two fonts with the same flags,
// size, colour and name share one key.
template <class Spec, class Writer>
std::string keyOf(const Spec& s, Writer w) {
    pugi::xml_document d;
    auto n = d.append_child("k");
    w(n, s);
    std::ostringstream os;
    d.save(os, "", pugi::format_raw | pugi::format_no_declaration);
    return os.str();
}

// A new list goes before the first later list already present, or at the end. name must be one of
// the eight listed names, because the search for idx assumes it.
pugi::xml_node ensureList(pugi::xml_node root, const char* name) {
    if (auto n = root.child(name)) return n;
    // Keep the schema's order: numFmts, fonts, fills, borders, cellStyleXfs, cellXfs …
    static const char* order[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs"};
    int idx = 0;
    while (std::strcmp(order[idx], name) != 0) ++idx;
    for (int j = idx + 1; j < 8; ++j)
        if (auto next = root.child(order[j])) return root.insert_child_before(name, next);
    return root.append_child(name);
}

// count is set to the number of child nodes, and the attribute is created first on the element
// when missing.
void bumpCount(pugi::xml_node list) {
    size_t n = 0;
    for (auto c = list.first_child(); c; c = c.next_sibling()) ++n;
    auto a = list.attribute("count");
    if (!a) a = list.prepend_attribute("count");
    a = static_cast<unsigned>(n);
}

}  // namespace

// Ids not listed return an empty string, which numberFormat turns into "General".
std::string BuiltinNumberFormat(int id) {
    switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/?\?";
    case 14: return "m/d/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yyyy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mmss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";
    }
}

// Traces: "0.00" gives false, "yyyy-mm-dd" gives true at 'y', "[Red]0" skips the bracket and gives
// false, and "[h]:mm" gives true. Backslash, _ and * skip the following character. 'e' and 'E'
// fall through as ordinary characters. A "General" token stops the scan with false, and so does a
// ';' reached first.
bool IsDateFormatCode(std::string_view code) {
    // A date or time format has d, m, y, h or s outside quoted text, escapes and brackets
    // (but [h] [m] [s] elapsed-time brackets count). Only the first section decides.
    bool inQuote = false;
    for (size_t i = 0; i < code.size(); ++i) {
        char ch = code[i];
        if (inQuote) {
            if (ch == '"') inQuote = false;
            continue;
        }
        switch (ch) {
        case '"': inQuote = true; break;
        case '\\': case '_': case '*': ++i; break;
        case ';': return false;
        case '[': {
            size_t close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            auto inner = code.substr(i + 1, close - i - 1);
            // The bracket counts only when it consists solely of h, m or s letters, such as [hh]
            // or [mm], but not [Blue].
            if (!inner.empty() && (inner[0] == 'h' || inner[0] == 'H' || inner[0] == 'm' || inner[0] == 'M' ||
                                   inner[0] == 's' || inner[0] == 'S') &&
                inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = close;
            break;
        }
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y': case 'h': case 'H': case 's': case 'S':
            return true;
        case 'G': case 'g':
            if (code.substr(i, 7) == "General" || code.substr(i, 7) == "general") return false;
            break;
        case 'e': case 'E':
            break;
        default: break;
        }
    }
    return false;
}

// The low byte is red, the next green and the third blue, and the alpha byte is made opaque. For
// example, bgr 0x0000FF gives value 0xFFFF0000.
ColorSpec ColorSpec::fromBgr(int32_t bgr) {
    uint32_t v = static_cast<uint32_t>(bgr);
    uint32_t r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
    ColorSpec c;
    c.kind = Rgb;
    c.value = 0xFF000000u | (r << 16) | (g << 8) | b;
    return c;
}

// Rgb is repacked with blue in the high byte and the alpha dropped. Indexed 0–15 use the
// eight-entry palette, with 8–15 repeating 0–7 (10 gives palette[2]). Only themes 0 and 1 are
// mapped; anything else returns automatic.
int32_t ColorSpec::toBgr(int32_t automatic) const {
    if (kind == Rgb) {
        uint32_t r = (value >> 16) & 0xFF, g = (value >> 8) & 0xFF, b = value & 0xFF;
        return static_cast<int32_t>(r | (g << 8) | (b << 16));
    }
    if (kind == Indexed) {
        // The first entries of the legacy palette; others read as automatic.
        static const uint32_t palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
        uint32_t i = value >= 8 ? value - 8 : value;
        if (i < 8 && value < 16) {
            uint32_t rgb = palette[i];
            uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            return static_cast<int32_t>(r | (g << 8) | (b << 16));
        }
    }
    if (kind == Theme) {
        // Theme 0/2 are the light colours (white), 1/3 the dark ones (black), in the default theme.
        if (value == 0) return 0xFFFFFF;
        if (value == 1) return 0;
    }
    return automatic;
}

// doc_ holds an empty document until load parses one.
StyleTable::StyleTable() : doc_(std::make_unique<pugi::xml_document>()) {}
StyleTable::~StyleTable() = default;

// Empty XML loads the default stylesheet and sets dirty_, so it is written out. All tables and
// caches are cleared, then refilled in document order, so index i in each vector is the i-th
// element of its list. emplace keeps the first index when two entries share a key.
void StyleTable::load(const std::string& xml, const std::string& part) {
    doc_ = ParseXml(xml.empty() ? std::string(kDefaultStyles) : xml, part.c_str());
    dirty_ = xml.empty();
    fonts_.clear(); fills_.clear(); borders_.clear(); xfs_.clear(); numFmts_.clear();
    fontKeys_.clear(); fillKeys_.clear(); borderKeys_.clear(); numFmtKeys_.clear(); xfKeys_.clear();
    dateCache_.clear();
    auto root = doc_->child("styleSheet");
    for (auto n : root.child("numFmts").children("numFmt")) {
        int id = n.attribute("numFmtId").as_int();
        numFmts_[id] = n.attribute("formatCode").as_string();
        // When two ids carry the same code, the first one stays the code's id.
        numFmtKeys_.emplace(numFmts_[id], id);
    }
    for (auto n : root.child("fonts").children("font")) {
        fonts_.push_back(readFont(n));
        fontKeys_.emplace(keyOf(fonts_.back(), writeFont), int(fonts_.size() - 1));
    }
    for (auto n : root.child("fills").children("fill")) {
        fills_.push_back(readFill(n));
        fillKeys_.emplace(keyOf(fills_.back(), writeFill), int(fills_.size() - 1));
    }
    for (auto n : root.child("borders").children("border")) {
        borders_.push_back(readBorder(n));
        borderKeys_.emplace(keyOf(borders_.back(), writeBorder), int(borders_.size() - 1));
    }
    for (auto n : root.child("cellXfs").children("xf")) {
        xfs_.push_back(readXf(n));
        xfKeys_.emplace(keyOf(xfs_.back(), writeXf), uint32_t(xfs_.size() - 1));
    }
    // Each list gets at least its minimum entries here, so entry 0 exists for the fallbacks in xf,
    // font, fill and border. These calls also add to the DOM and set dirty_.
    if (fonts_.empty()) fontId(FontSpec{});
    if (fills_.empty()) {
        fillId(FillSpec{});
        FillSpec gray;
        gray.pattern = "gray125";
        fillId(gray);
    }
    if (borders_.empty()) borderId(BorderSpec{});
    if (xfs_.empty()) xfIndex(XfSpec{});
}

std::string StyleTable::save() const { return SaveXml(*doc_); }

// An index past the end falls back to entry 0.
const XfSpec& StyleTable::xf(uint32_t index) const {
    return index < xfs_.size() ? xfs_[index] : xfs_[0];
}
const FontSpec& StyleTable::font(int id) const {
    return id >= 0 && size_t(id) < fonts_.size() ? fonts_[id] : fonts_[0];
}
const FillSpec& StyleTable::fill(int id) const {
    return id >= 0 && size_t(id) < fills_.size() ? fills_[id] : fills_[0];
}
const BorderSpec& StyleTable::border(int id) const {
    return id >= 0 && size_t(id) < borders_.size() ? borders_[id] : borders_[0];
}

// A code defined in the file overrides a built-in one with the same id; an unknown id reads as
// "General".
std::string StyleTable::numberFormat(int id) const {
    auto it = numFmts_.find(id);
    if (it != numFmts_.end()) return it->second;
    auto b = BuiltinNumberFormat(id);
    return b.empty() ? "General" : b;
}

// Built-in date ids count as dates unless the file redefines them with a non-date code. Other ids
// below 164 are dates only when the file defines them with a date code. Results for the remaining
// ids are cached in dateCache_: 14 gives true, 2 gives false, and 164 defined as "0.0" is computed
// false once.
bool StyleTable::isDateFormat(int id) const {
    // 14–22 and 45–47 are the built-in dates and times; 27–36 and 50–58 the East Asian ones.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return !numFmts_.count(id) || IsDateFormatCode(numFmts_.at(id));
    if (id < 164 && !numFmts_.count(id)) return false;
    auto it = dateCache_.find(id);
    if (it != dateCache_.end()) return it->second;
    bool d = IsDateFormatCode(numberFormat(id));
    dateCache_[id] = d;
    return d;
}

// Returns the index of an equal font, or appends the font to the DOM list and the vector, bumps
// count and records its key. A repeated FontSpec therefore never adds a second entry.
int StyleTable::fontId(const FontSpec& f) {
    auto key = keyOf(f, writeFont);
    if (auto it = fontKeys_.find(key); it != fontKeys_.end()) return it->second;
    auto list = ensureList(doc_->child("styleSheet"), "fonts");
    writeFont(list.append_child("font"), f);
    bumpCount(list);
    fonts_.push_back(f);
    dirty_ = true;
    return fontKeys_[key] = int(fonts_.size() - 1);
}

// Same find-or-append scheme as fontId, for fills.
int StyleTable::fillId(const FillSpec& f) {
    auto key = keyOf(f, writeFill);
    if (auto it = fillKeys_.find(key); it != fillKeys_.end()) return it->second;
    auto list = ensureList(doc_->child("styleSheet"), "fills");
    writeFill(list.append_child("fill"), f);
    bumpCount(list);
    fills_.push_back(f);
    dirty_ = true;
    return fillKeys_[key] = int(fills_.size() - 1);
}

// Same find-or-append scheme as fontId, for borders.
int StyleTable::borderId(const BorderSpec& b) {
    auto key = keyOf(b, writeBorder);
    if (auto it = borderKeys_.find(key); it != borderKeys_.end()) return it->second;
    auto list = ensureList(doc_->child("styleSheet"), "borders");
    writeBorder(list.append_child("border"), b);
    bumpCount(list);
    borders_.push_back(b);
    dirty_ = true;
    return borderKeys_[key] = int(borders_.size() - 1);
}

// Empty and "General" map to 0, then a known code to its id, then a built-in id whose code matches
// and is not redefined in the file. Otherwise the first free id from 164 up is used; with 164 and
// 165 taken, that is 166.
int StyleTable::numFmtId(const std::string& code) {
    if (code.empty() || code == "General" || code == "general") return 0;
    if (auto it = numFmtKeys_.find(code); it != numFmtKeys_.end()) return it->second;
    for (int id = 1; id <= 49; ++id)
        if (BuiltinNumberFormat(id) == code && !numFmts_.count(id)) return id;
    int id = 164;
    while (numFmts_.count(id)) ++id;
    auto list = ensureList(doc_->child("styleSheet"), "numFmts");
    auto n = list.append_child("numFmt");
    n.append_attribute("numFmtId") = id;
    n.append_attribute("formatCode") = code.c_str();
    bumpCount(list);
    numFmts_[id] = code;
    numFmtKeys_[code] = id;
    dirty_ = true;
    return id;
}

// Returns the cellXfs position of an equal xf, or appends a new one with the same find-or-append
// steps as fontId.
uint32_t StyleTable::xfIndex(const XfSpec& x) {
    auto key = keyOf(x, writeXf);
    if (auto it = xfKeys_.find(key); it != xfKeys_.end()) return it->second;
    auto list = ensureList(doc_->child("styleSheet"), "cellXfs");
    writeXf(list.append_child("xf"), x);
    bumpCount(list);
    xfs_.push_back(x);
    dirty_ = true;
    return xfKeys_[key] = uint32_t(xfs_.size() - 1);
}

}  // namespace workbook::detail
