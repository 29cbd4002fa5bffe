// Reading and writing the Office Open XML package: the zip container, the workbook part,
// relationships, content types, shared strings and the worksheets. Parts the engine does
// not handle, and sheets nobody changed, are written back exactly as they were read.
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unordered_map>

#include "platform/workbook/Model.h"

namespace workbook::detail {

namespace {

constexpr const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelSst = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kCtSheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kCtSst = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr const char* kCtWorkbook = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
constexpr const char* kCtTemplate = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";

std::unique_ptr<pugi::xml_document> parseXml(const std::string& text, const char* what) {
    auto d = std::make_unique<pugi::xml_document>();
    auto r = d->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!r) Fail(std::string("The workbook's part ") + what + " cannot be read: " + r.description());
    NormalizePrefixes(*d);
    return d;
}

std::string saveXml(const pugi::xml_document& d) {
    std::ostringstream os;
    os << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    d.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return os.str();
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "worksheets/sheet1.xml" relative to "xl/workbook.xml" → "xl/worksheets/sheet1.xml"
std::string resolveTarget(const std::string& base, std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string dir = base.substr(0, base.rfind('/') + 1);
    std::string path = dir + target;
    // fold "a/../"
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string seg = path.substr(pos, next - pos);
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
        } else if (!seg.empty() && seg != ".") {
            out.push_back(seg);
        }
        pos = next + 1;
    }
    std::string r;
    for (auto& s : out) r += (r.empty() ? "" : "/") + s;
    return r;
}

std::string relsPartOf(const std::string& part) {
    auto slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// Decodes _xHHHH_ escapes the file format uses for control characters.
std::string decodeEscapes(std::string s) {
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

std::string stringItemText(pugi::xml_node si) {
    if (auto t = si.child("t")) return decodeEscapes(t.text().get());
    std::string s;
    for (auto r : si.children("r")) s += r.child("t").text().get();
    return decodeEscapes(std::move(s));
}

// Cell reference "AB12" → row, col; false when malformed or outside the sheet.
bool parseCellRef(const char* s, int32_t& row, int32_t& col) {
    int32_t c = 0, r = 0;
    const char* p = s;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        c = c * 26 + ((*p | 0x20) - 'a' + 1);
        if (c > MaxColumns) return false;
    }
    if (c == 0) return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > MaxRows) return false;
    }
    if (r == 0 || *p) return false;
    row = r;
    col = c;
    return true;
}


// A cell's formula element, when it has a formula.
void appendFormula(std::string& out, const std::string& formula) {
    if (formula.empty()) return;
    out += "<f>";
    AppendEscaped(out, formula, false);
    out += "</f>";
}

void appendCellRef(std::string& out, int32_t row, int32_t col) {
    char letters[4];
    int n = 0;
    while (col > 0) {
        int rem = (col - 1) % 26;
        letters[n++] = char('A' + rem);
        col = (col - 1) / 26;
    }
    while (n) out += letters[--n];
    char buf[12];
    auto res = std::to_chars(buf, buf + sizeof buf, row);
    out.append(buf, res.ptr);
}

// Worksheet children in the order the schema requires.
const char* const kSheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
    "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};
constexpr int kSheetOrderCount = sizeof(kSheetOrder) / sizeof(kSheetOrder[0]);

int orderOf(const char* name) {
    for (int i = 0; i < kSheetOrderCount; ++i)
        if (std::strcmp(kSheetOrder[i], name) == 0) return i;
    return kSheetOrderCount;
}

pugi::xml_node ensureChild(pugi::xml_node root, const char* name) {
    if (auto n = root.child(name)) return n;
    int mine = orderOf(name);
    for (auto c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && orderOf(c.name()) > mine) return root.insert_child_before(name, c);
    return root.append_child(name);
}

pugi::xml_attribute ensureAttr(pugi::xml_node n, const char* name) {
    auto a = n.attribute(name);
    return a ? a : n.append_attribute(name);
}

const char* const kNewSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";

void parseSheet(SheetModel& m, const std::string& xml, const std::vector<std::string>& sst, const BookModel& book) {
    auto damaged = [&](const std::string& what) { Fail("The workbook's part " + m.partName + " is damaged: " + what + "."); };
    m.dom = parseXml(xml, m.partName.c_str());
    auto root = m.dom->child("worksheet");
    if (!root) Fail("The sheet " + m.name + " has no worksheet element.");
    if (auto f = root.child("sheetFormatPr")) {
        m.defaultRowHeight = f.attribute("defaultRowHeight").as_double(15);
        if (auto w = f.attribute("defaultColWidth")) m.defaultColWidth = w.as_double();
    }
    for (auto c : root.child("cols").children("col")) {
        int32_t lo = std::max(1, c.attribute("min").as_int(1)), hi = std::min(MaxColumns, c.attribute("max").as_int(lo));
        ColData d;
        d.width = c.attribute("width").as_double();
        d.customWidth = c.attribute("customWidth").as_bool();
        d.hidden = c.attribute("hidden").as_bool();
        d.xf = c.attribute("style").as_uint();
        d.outline = static_cast<uint8_t>(c.attribute("outlineLevel").as_uint());
        d.collapsed = c.attribute("collapsed").as_bool();
        d.bestFit = c.attribute("bestFit").as_bool();
        if (d.isDefault()) continue;
        for (int32_t k = lo; k <= hi; ++k) m.cols[k] = d;
    }
    struct Shared { std::string text; int32_t row, col; };
    std::unordered_map<unsigned, Shared> shared;
    auto sheetData = root.child("sheetData");
    int32_t lastRow = 0;
    for (auto r : sheetData.children("row")) {
        int64_t rowAt = r.attribute("r").as_llong(int64_t(lastRow) + 1);
        if (rowAt < 1 || rowAt > MaxRows) damaged("row " + std::to_string(rowAt) + " lies outside the sheet");
        int32_t rowNum = int32_t(rowAt);
        lastRow = rowNum;
        RowData& row = m.rows[rowNum];
        if (auto ht = r.attribute("ht")) {
            row.height = ht.as_double();
            row.customHeight = r.attribute("customHeight").as_bool();
        }
        row.hidden = r.attribute("hidden").as_bool();
        if (r.attribute("customFormat").as_bool()) row.xf = r.attribute("s").as_int();
        row.outline = static_cast<uint8_t>(r.attribute("outlineLevel").as_uint());
        row.collapsed = r.attribute("collapsed").as_bool();
        int32_t lastCol = 0;
        for (auto c : r.children("c")) {
            int32_t cr = rowNum, cc = lastCol + 1;
            if (auto ref = c.attribute("r")) {
                if (!parseCellRef(ref.value(), cr, cc))
                    damaged(std::string("the cell \"") + ref.value() + "\" lies outside the sheet or is no cell address");
            } else if (cc > MaxColumns) {
                damaged("row " + std::to_string(rowNum) + " has more cells than the sheet has columns");
            }
            lastCol = cc;
            CellData cell;
            cell.col = cc;
            cell.xf = c.attribute("s").as_uint();
            const char* t = c.attribute("t").value();
            auto v = c.child("v");
            const char* vt = v.text().get();
            if (std::strcmp(t, "s") == 0) {
                if (v) {
                    // A cell pointing past the shared strings would read as "" and lose its text.
                    unsigned long long idx = 0;
                    auto [end, ec] = std::from_chars(vt, vt + std::strlen(vt), idx);
                    if (ec != std::errc() || *end || idx >= sst.size())
                        damaged(std::string("the cell ") + formula::addressText(Area::cell(cr, cc)) + " points at shared string \"" +
                                vt + "\" of " + std::to_string(sst.size()));
                    cell.value = sst[idx];
                }
            } else if (std::strcmp(t, "str") == 0) {
                if (v) cell.value = decodeEscapes(vt);
            } else if (std::strcmp(t, "inlineStr") == 0) {
                cell.value = stringItemText(c.child("is"));
            } else if (std::strcmp(t, "b") == 0) {
                if (v) cell.value = v.text().as_int() != 0;
            } else if (std::strcmp(t, "e") == 0) {
                if (auto code = formula::errorFromText(vt)) cell.value = formula::makeError(*code);
            } else if (std::strcmp(t, "d") == 0) {
                // ISO 8601 date text
                int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
                if (std::sscanf(vt, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3)
                    cell.value = book.fileSerial(basic::Date::fromParts(y, mo, d, h, mi, s).serial());
            } else if (v && *vt) {
                double num = 0;
                std::from_chars(vt, vt + std::strlen(vt), num);
                cell.value = num;
            }
            if (auto f = c.child("f")) {
                std::string ftype = f.attribute("t").value();
                std::string text = f.text().get();
                if (ftype == "shared") {
                    unsigned si = f.attribute("si").as_uint();
                    if (!text.empty()) {
                        shared[si] = Shared{text, cr, cc};
                    } else if (auto it = shared.find(si); it != shared.end()) {
                        text = formula::shiftForCopy(it->second.text, cr - it->second.row, cc - it->second.col);
                    }
                }
                // The spreadsheet refuses longer formulas, and one this long could nest deeper
                // than anything should follow.
                if (LetterCount(text) > MaxFormulaLetters)
                    damaged("the formula of the cell " + formula::addressText(Area::cell(cr, cc)) + " is longer than " +
                            std::to_string(MaxFormulaLetters) + " characters");
                if (!text.empty()) cell.formula = std::move(text);
                cell.foreignValue = !cell.formula.empty() && !cell.value.isEmpty() && !formula::computable(cell.formula);
            }
            if (cr != rowNum) {
                m.cellRef(cr, cc) = std::move(cell);
            } else if (!row.cells.empty() && row.cells.back().col >= cc) {
                row.get(cc) = std::move(cell);
            } else {
                row.cells.push_back(std::move(cell));
            }
        }
        if (row.cells.empty() && !row.hasAttributes()) m.rows.erase(rowNum);
    }
    sheetData.remove_children();
    for (auto mc : root.child("mergeCells").children("mergeCell"))
        if (auto a = formula::parseAddress(mc.attribute("ref").value())) m.merges.push_back(*a);
    for (auto b : root.child("rowBreaks").children("brk"))
        if (auto id = b.attribute("id").as_llong(); id >= 0 && id < MaxRows) m.rowBreaks.insert(int32_t(id) + 1);
    for (auto b : root.child("colBreaks").children("brk"))
        if (auto id = b.attribute("id").as_llong(); id >= 0 && id < MaxColumns) m.colBreaks.insert(int32_t(id) + 1);
    if (auto hf = root.child("headerFooter")) {
        m.page.header = ParseHeaderFooter(hf.child("oddHeader").text().get());
        m.page.footer = ParseHeaderFooter(hf.child("oddFooter").text().get());
    }
    if (auto ps = root.child("pageSetup")) {
        std::string o = ps.attribute("orientation").value();
        if (o == "landscape") m.page.orientation = xl::Landscape;
        else if (o == "portrait") m.page.orientation = xl::Portrait;
        if (auto a = ps.attribute("scale")) m.page.zoom = a.as_int();
        if (auto a = ps.attribute("fitToWidth")) m.page.fitWide = a.as_int();
        if (auto a = ps.attribute("fitToHeight")) m.page.fitTall = a.as_int();
    }
    m.page.fitToPage = root.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    m.protectedSheet = root.child("sheetProtection").attribute("sheet").as_bool();
}

// Shared strings written with the sheets that changed: the strings read from the file keep
// their positions, new ones follow.
class SharedStringWriter {
public:
    explicit SharedStringWriter(const std::string* original) {
        if (!original) return;
        auto d = parseXml(*original, "sharedStrings");
        for (auto si : d->child("sst").children("si")) {
            std::ostringstream os;
            si.print(os, "", pugi::format_raw);
            body_ += os.str();
            std::string key = stringItemText(si);
            index_.emplace(std::move(key), count_++);
        }
    }
    uint32_t add(const std::string& s) {
        auto [it, inserted] = index_.try_emplace(s, count_);
        if (inserted) {
            ++count_;
            body_ += "<si><t";
            if (!s.empty() && (s.front() == ' ' || s.back() == ' ' || s.find('\n') != std::string::npos ||
                               s.find('\t') != std::string::npos))
                body_ += " xml:space=\"preserve\"";
            body_ += '>';
            AppendEscaped(body_, s, false);
            body_ += "</t></si>";
        }
        ++refs_;
        return it->second;
    }
    uint32_t count() const { return count_; }
    std::string text() const {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"";
        out += kNsMain;
        out += "\" count=\"" + std::to_string(std::max(refs_, count_)) + "\" uniqueCount=\"" + std::to_string(count_) + "\">";
        out += body_;
        out += "</sst>";
        return out;
    }

private:
    std::unordered_map<std::string, uint32_t> index_;
    std::string body_;
    uint32_t count_ = 0, refs_ = 0;
};

void appendValueText(std::string& out, const basic::Variant& v) {
    const auto& st = v.storage();
    if (auto d = std::get_if<double>(&st)) out += NumberText(*d);
    else if (auto i = std::get_if<int32_t>(&st)) out += std::to_string(*i);
    else if (auto s = std::get_if<int16_t>(&st)) out += std::to_string(*s);
    else if (auto b = std::get_if<uint8_t>(&st)) out += std::to_string(*b);
    else if (auto c = std::get_if<basic::Currency>(&st)) out += NumberText(c->toDouble());
    else if (auto dt = std::get_if<basic::Date>(&st)) out += NumberText(dt->serial());
}

bool isNumberStorage(const basic::Variant& v) {
    const auto& st = v.storage();
    return std::holds_alternative<double>(st) || std::holds_alternative<int32_t>(st) ||
           std::holds_alternative<int16_t>(st) || std::holds_alternative<uint8_t>(st) ||
           std::holds_alternative<basic::Currency>(st) || std::holds_alternative<basic::Date>(st);
}

std::string sheetDataXml(const BookModel& book, const Worksheet* ws, const SheetModel& m, SharedStringWriter& sst) {
    std::string out;
    out.reserve(64 + m.rows.size() * 64);
    out += "<sheetData>";
    for (const auto& [r, row] : m.rows) {
        if (row.cells.empty() && !row.hasAttributes()) continue;
        out += "<row r=\"";
        out += std::to_string(r);
        out += '"';
        if (row.xf >= 0) {
            out += " s=\"" + std::to_string(row.xf) + "\" customFormat=\"1\"";
        }
        if (row.height > 0) {
            out += " ht=\"" + NumberText(row.height) + "\"";
            if (row.customHeight) out += " customHeight=\"1\"";
        }
        if (row.hidden) out += " hidden=\"1\"";
        if (row.outline) out += " outlineLevel=\"" + std::to_string(row.outline) + "\"";
        if (row.collapsed) out += " collapsed=\"1\"";
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        for (const auto& c : row.cells) {
            out += "<c r=\"";
            appendCellRef(out, r, c.col);
            out += '"';
            if (c.xf) {
                out += " s=\"";
                char buf[12];
                auto res = std::to_chars(buf, buf + sizeof buf, c.xf);
                out.append(buf, res.ptr);
                out += '"';
            }
            const basic::Variant* value = &c.value;
            basic::Variant computed;
            if (!c.formula.empty()) {
                computed = book.valueOf(ws, r, c.col);
                value = &computed;
            }
            const auto& st = value->storage();
            if (isNumberStorage(*value)) {
                out += '>';
                appendFormula(out, c.formula);
                out += "<v>";
                appendValueText(out, *value);
                out += "</v></c>";
            } else if (auto s = std::get_if<std::string>(&st)) {
                if (!c.formula.empty()) {
                    out += " t=\"str\"><f>";
                    AppendEscaped(out, c.formula, false);
                    out += "</f><v>";
                    AppendEscaped(out, *s, false);
                    out += "</v></c>";
                } else {
                    out += " t=\"s\"><v>";
                    out += std::to_string(sst.add(*s));
                    out += "</v></c>";
                }
            } else if (auto b = std::get_if<bool>(&st)) {
                out += " t=\"b\">";
                appendFormula(out, c.formula);
                out += *b ? "<v>1</v></c>" : "<v>0</v></c>";
            } else if (auto code = formula::errorCodeOf(*value); code && *code != formula::ErrorCode::Circular) {
                out += " t=\"e\">";
                appendFormula(out, c.formula);
                out += "<v>";
                AppendEscaped(out, formula::errorText(*code), false);
                out += "</v></c>";
            } else if (!c.formula.empty()) {
                out += "><f>";
                AppendEscaped(out, c.formula, false);
                out += "</f></c>";
            } else {
                out += "/>";
            }
        }
        out += "</row>";
    }
    out += "</sheetData>";
    return out;
}

void updateSheetDom(const BookModel& book, const Worksheet* ws, SheetModel& m, bool active) {
    if (!m.dom) m.dom = parseXml(kNewSheet, "new sheet");
    auto root = m.dom->child("worksheet");
    // Parts that refer to relationships of the sheet (drawings, tables …) cannot come along
    // with a sheet that has no relationships part of its own (a copy).
    if (m.partName.empty()) {
        for (const char* n : {"drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                              "controls", "tableParts", "hyperlinks"})
            while (auto c = root.child(n)) root.remove_child(c);
        if (auto ps = root.child("pageSetup")) ps.remove_attribute("r:id");
        if (auto pr = root.child("sheetPr")) pr.remove_attribute("codeName");  // the source's code name is its own
    }
    auto ext = m.extent(false);
    std::string dim = ext ? formula::addressText(*ext) : "A1";
    if (ext && ext->row1 == ext->row2 && ext->col1 == ext->col2) dim = formula::addressText(Area::cell(ext->row1, ext->col1));
    ensureAttr(ensureChild(root, "dimension"), "ref") = dim.c_str();

    auto views = ensureChild(root, "sheetViews");
    auto view = views.child("sheetView");
    if (!view) {
        view = views.append_child("sheetView");
        view.append_attribute("workbookViewId") = 0;
    }
    if (active) ensureAttr(view, "tabSelected") = 1;
    else view.remove_attribute("tabSelected");

    auto fmt = ensureChild(root, "sheetFormatPr");
    if (!fmt.attribute("defaultRowHeight")) fmt.append_attribute("defaultRowHeight") = m.defaultRowHeight;

    // columns
    root.remove_child("cols");
    if (!m.cols.empty()) {
        auto cols = ensureChild(root, "cols");
        auto it = m.cols.begin();
        while (it != m.cols.end()) {
            auto start = it;
            int32_t last = it->first;
            ++it;
            while (it != m.cols.end() && it->first == last + 1 && it->second == start->second) last = it++->first;
            const ColData& d = start->second;
            auto c = cols.append_child("col");
            c.append_attribute("min") = start->first;
            c.append_attribute("max") = last;
            c.append_attribute("width") = d.width > 0 ? d.width : m.defaultColWidth;
            if (d.xf) c.append_attribute("style") = d.xf;
            if (d.hidden) c.append_attribute("hidden") = 1;
            if (d.bestFit) c.append_attribute("bestFit") = 1;
            if (d.customWidth || d.width > 0) c.append_attribute("customWidth") = 1;
            if (d.outline) c.append_attribute("outlineLevel") = d.outline;
            if (d.collapsed) c.append_attribute("collapsed") = 1;
        }
    }
    ensureChild(root, "sheetData");

    // protection
    if (m.protectedSheet) {
        auto p = ensureChild(root, "sheetProtection");
        for (const char* a : {"password", "algorithmName", "hashValue", "saltValue", "spinCount"}) p.remove_attribute(a);
        ensureAttr(p, "sheet") = 1;
        ensureAttr(p, "objects") = 1;
        ensureAttr(p, "scenarios") = 1;
    } else {
        root.remove_child("sheetProtection");
    }

    root.remove_child("mergeCells");
    if (!m.merges.empty()) {
        auto mc = ensureChild(root, "mergeCells");
        mc.append_attribute("count") = static_cast<unsigned>(m.merges.size());
        for (const auto& a : m.merges) mc.append_child("mergeCell").append_attribute("ref") = formula::addressText(a).c_str();
    }

    // page setup
    bool anyPage = m.page.orientation || m.page.zoom || m.page.fitWide || m.page.fitTall;
    if (anyPage || root.child("pageSetup")) {
        auto margins = ensureChild(root, "pageMargins");
        if (!margins.attribute("left")) {
            margins.append_attribute("left") = 0.7;
            margins.append_attribute("right") = 0.7;
            margins.append_attribute("top") = 0.75;
            margins.append_attribute("bottom") = 0.75;
            margins.append_attribute("header") = 0.3;
            margins.append_attribute("footer") = 0.3;
        }
        auto ps = ensureChild(root, "pageSetup");
        if (m.page.orientation)
            ensureAttr(ps, "orientation") = *m.page.orientation == xl::Landscape ? "landscape" : "portrait";
        if (m.page.zoom) ensureAttr(ps, "scale") = *m.page.zoom;
        if (m.page.fitWide) ensureAttr(ps, "fitToWidth") = *m.page.fitWide;
        if (m.page.fitTall) ensureAttr(ps, "fitToHeight") = *m.page.fitTall;
    }
    if (m.page.fitToPage || root.child("sheetPr").child("pageSetUpPr")) {
        auto pr = ensureChild(root, "sheetPr");
        auto setup = pr.child("pageSetUpPr");
        if (!setup) {
            // pageSetUpPr follows tabColor and outlinePr
            setup = pr.append_child("pageSetUpPr");
        }
        if (m.page.fitToPage) ensureAttr(setup, "fitToPage") = 1;
        else setup.remove_attribute("fitToPage");
    }
    {
        auto hf = root.child("headerFooter");
        if (!m.page.header.empty() || !m.page.footer.empty()) {
            if (!hf) hf = ensureChild(root, "headerFooter");
            auto setText = [&](const char* tag, const HeaderFooter& h) {
                auto n = hf.child(tag);
                if (h.empty()) {
                    if (n) hf.remove_child(n);
                    return;
                }
                if (!n) {
                    // oddHeader comes before oddFooter
                    if (std::strcmp(tag, "oddHeader") == 0 && hf.first_child()) n = hf.insert_child_before(tag, hf.first_child());
                    else if (std::strcmp(tag, "oddFooter") == 0 && hf.child("oddHeader")) n = hf.insert_child_after(tag, hf.child("oddHeader"));
                    else n = hf.prepend_child(tag);
                }
                n.text().set(HeaderFooterText(h).c_str());
            };
            setText("oddHeader", m.page.header);
            setText("oddFooter", m.page.footer);
        } else if (hf) {
            hf.remove_child("oddHeader");
            hf.remove_child("oddFooter");
            if (!hf.first_child()) root.remove_child(hf);
        }
    }
    auto breaks = [&](const char* tag, const std::set<int32_t>& set, int max) {
        root.remove_child(tag);
        if (set.empty()) return;
        auto b = ensureChild(root, tag);
        b.append_attribute("count") = static_cast<unsigned>(set.size());
        b.append_attribute("manualBreakCount") = static_cast<unsigned>(set.size());
        for (int32_t r : set) {
            auto k = b.append_child("brk");
            k.append_attribute("id") = r - 1;
            k.append_attribute("max") = max;
            k.append_attribute("man") = 1;
        }
    };
    breaks("rowBreaks", m.rowBreaks, MaxColumns - 1);
    breaks("colBreaks", m.colBreaks, MaxRows - 1);
    (void)book;
    (void)ws;
}

std::string uniqueRelId(pugi::xml_node rels) {
    for (int i = 1;; ++i) {
        std::string id = "rId" + std::to_string(i);
        bool used = false;
        for (auto r : rels.children("Relationship"))
            if (id == r.attribute("Id").value()) { used = true; break; }
        if (!used) return id;
    }
}

void setOverride(pugi::xml_node types, const std::string& part, const char* contentType) {
    std::string name = "/" + part;
    for (auto o : types.children("Override"))
        if (name == o.attribute("PartName").value()) {
            ensureAttr(o, "ContentType") = contentType;
            return;
        }
    auto o = types.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = contentType;
}

void unprefix(pugi::xml_node n, const std::string& prefix) {
    for (auto c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string name = c.name();
        if (name.compare(0, prefix.size(), prefix) == 0) c.set_name(name.substr(prefix.size()).c_str());
        unprefix(c, prefix);
    }
}

}  // namespace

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

// ---------------------------------------------------------------------------------------
// Zip
// ---------------------------------------------------------------------------------------
namespace {

// The largest part the engine reads, far above any sheet the program reads or writes.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t(1) << 30;

// Entry names that climb out of the package ("../x") or are absolute ("/x", "C:/x") are
// never parts of a workbook.
bool isPartName(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
        std::string_view seg = name.substr(start, i - start);
        if (seg == "..") return false;
        if (start == 0 && seg.find(':') != std::string_view::npos) return false;
        start = i + 1;
    }
    return true;
}

}  // namespace

std::vector<Part> ReadZip(const std::string& path) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) Fail("\"" + path + "\" is not a workbook this program can read (not an .xlsx file).");
    std::unique_ptr<zip_t, void (*)(zip_t*)> archive(za, zip_discard);
    auto damaged = [&](const std::string& name, const std::string& why) {
        Fail("\"" + path + "\" is damaged: its part " + name + " " + why + ".");
    };
    std::vector<Part> parts;
    std::vector<char> buffer(64 * 1024);
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;
        if (!isPartName(name)) continue;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartBytes) damaged(name, "is larger than a workbook part can be");
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(za, i, 0), zip_fclose);
        if (!f) damaged(name, "cannot be read");
        // The size the entry claims is not trusted: the buffer grows with what inflates.
        std::string data;
        for (;;) {
            zip_int64_t got = zip_fread(f.get(), buffer.data(), buffer.size());
            if (got < 0) damaged(name, "cannot be read");
            if (got == 0) break;
            if (data.size() + zip_uint64_t(got) > kMaxPartBytes) damaged(name, "is larger than a workbook part can be");
            data.append(buffer.data(), size_t(got));
        }
        if ((st.valid & ZIP_STAT_SIZE) && data.size() != st.size) damaged(name, "cannot be read");
        parts.push_back({std::move(name), std::move(data)});
    }
    return parts;
}

void WriteZip(const std::string& path, const std::vector<Part>& parts) {
    // Replacing the file would get round its read-only mark; refuse as the spreadsheet does.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 &&
        ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0))
        Fail("Cannot save the workbook \"" + path + "\": the file is read-only.");
    std::string tmp = path + ".~saving";
    int err = 0;
    zip_t* za = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) Fail("Cannot save the workbook \"" + path + "\": the file cannot be written.");
    bool ok = true;
    for (const auto& p : parts) {
        zip_source_t* src = zip_source_buffer(za, p.data.data(), p.data.size(), 0);
        if (!src) { ok = false; break; }
        zip_int64_t idx = zip_file_add(za, p.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            ok = false;
            break;
        }
        zip_set_file_compression(za, idx, ZIP_CM_DEFLATE, 6);
    }
    if (!ok || zip_close(za) != 0) {
        if (ok) zip_discard(za);
        else zip_discard(za);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        Fail("Cannot save the workbook \"" + path + "\": the file cannot be written.");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        Fail("Cannot save the workbook \"" + path + "\". It may be in use by another program.");
    }
}

std::vector<Part> NewPackageParts() {
    std::vector<Part> p;
    p.push_back({"[Content_Types].xml",
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)"});
    p.push_back({"_rels/.rels",
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
    p.push_back({"xl/workbook.xml",
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr/><bookViews><workbookView activeTab="0"/></bookViews><sheets/><calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>)"});
    p.push_back({"xl/_rels/workbook.xml.rels",
                 R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"});
    p.push_back({"xl/styles.xml", ""});
    return p;
}

// ---------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------
void BookModel::loadPackage(std::vector<Part> ps) {
    parts = std::move(ps);
    auto find = [&](const std::string& name) -> const std::string* {
        for (const auto& p : parts)
            if (p.name == name) return &p.data;
        return nullptr;
    };
    const std::string* types = find("[Content_Types].xml");
    const std::string* rootRels = find("_rels/.rels");
    if (!types || !rootRels) Fail("The file is not an Office Open XML workbook.");
    typesDom = parseXml(*types, "[Content_Types].xml");
    auto rr = parseXml(*rootRels, "_rels/.rels");
    workbookPart.clear();
    for (auto r : rr->child("Relationships").children("Relationship"))
        if (endsWith(r.attribute("Type").value(), "/officeDocument")) workbookPart = resolveTarget("", r.attribute("Target").value());
    const std::string* wb = find(workbookPart);
    if (!wb) Fail("The file is not an Office Open XML workbook (no workbook part).");
    for (auto o : typesDom->child("Types").children("Override"))
        if ("/" + workbookPart == o.attribute("PartName").value())
            isTemplate = std::string(o.attribute("ContentType").value()).find(".template.") != std::string::npos;
    workbookDom = parseXml(*wb, workbookPart.c_str());
    std::string relsName = relsPartOf(workbookPart);
    const std::string* rels = find(relsName);
    relsDom = parseXml(rels ? *rels : std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"),
                       relsName.c_str());
    struct Rel { std::string type, target; };
    std::unordered_map<std::string, Rel> relMap;
    for (auto r : relsDom->child("Relationships").children("Relationship")) {
        Rel rel{r.attribute("Type").value(), resolveTarget(workbookPart, r.attribute("Target").value())};
        if (endsWith(rel.type, "/sharedStrings")) sharedStringsPart = rel.target;
        if (endsWith(rel.type, "/styles")) stylesPart = rel.target;
        relMap[r.attribute("Id").value()] = std::move(rel);
    }
    sharedStrings.clear();
    if (!sharedStringsPart.empty()) {
        if (const std::string* s = find(sharedStringsPart)) {
            auto d = parseXml(*s, sharedStringsPart.c_str());
            for (auto si : d->child("sst").children("si")) sharedStrings.push_back(stringItemText(si));
        }
    }
    const std::string* st = stylesPart.empty() ? nullptr : find(stylesPart);
    styles.load(st ? *st : std::string());
    if (stylesPart.empty()) stylesPart = "xl/styles.xml";

    auto root = workbookDom->child("workbook");
    date1904 = root.child("workbookPr").attribute("date1904").as_bool();
    activeTab = root.child("bookViews").child("workbookView").attribute("activeTab").as_int();
    sheets.clear();
    for (auto s : root.child("sheets").children("sheet")) {
        auto m = std::make_unique<SheetModel>();
        m->name = s.attribute("name").value();
        m->sheetId = s.attribute("sheetId").as_uint();
        m->state = s.attribute("state").value();
        if (m->state == "visible") m->state.clear();
        m->relId = s.attribute("r:id").value();
        auto it = relMap.find(m->relId);
        if (it == relMap.end()) Fail("The sheet " + m->name + " of the workbook has no part.");
        m->partName = it->second.target;
        m->dirty = false;
        m->chart = !endsWith(it->second.type, "/worksheet");
        const std::string* data = find(m->partName);
        if (!m->chart) {
            if (!data) Fail("The sheet " + m->name + " of the workbook has no part.");
            parseSheet(*m, *data, sharedStrings, *this);
        }
        newSheet(std::move(m));
    }
    if (activeTab < 0 || activeTab >= int(sheets.size())) activeTab = 0;
    watchesForeignValues = false;
    for (const auto& ws : sheets)
        for (const auto& [r, row] : ws->model().rows)
            for (const auto& c : row.cells) watchesForeignValues |= c.foreignValue;
    notedEdits.clear();
    notedNames.clear();
    names.clear();
    for (auto d : root.child("definedNames").children("definedName")) {
        NameData nd;
        nd.name = d.attribute("name").value();
        nd.refersTo = d.text().get();
        nd.hidden = d.attribute("hidden").as_bool();
        if (auto l = d.attribute("localSheetId")) {
            int idx = l.as_int();
            if (idx >= 0 && idx < int(sheets.size())) nd.scope = sheets[idx].get();
        }
        for (auto a : d.attributes()) {
            std::string an = a.name();
            if (an == "name" || an == "localSheetId" || an == "hidden") continue;
            nd.extraAttrs += " " + an + "=\"";
            AppendEscaped(nd.extraAttrs, a.value(), true);
            nd.extraAttrs += "\"";
        }
        names.push_back(std::move(nd));
    }
    structureDirty = false;
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------
std::vector<Part> BookModel::savePackage(bool asTemplate) {
    settleStale();  // a foreign value gone stale changes what its sheet holds
    bool anySheetDirty = false;
    for (const auto& ws : sheets)
        if (ws->model().dirty) anySheetDirty = true;
    bool typeChange = asTemplate != isTemplate;
    bool wbDirty = structureDirty || anySheetDirty || typeChange;

    std::unordered_map<std::string, std::string> replaced;  // part → new bytes
    std::vector<std::string> dropped;

    auto typesRoot = typesDom->child("Types");
    auto relsRoot = relsDom->child("Relationships");

    // The calculation chain lists formula cells by address; once cells have moved it is
    // wrong, and a wrong one makes the spreadsheet program repair the file. It is optional.
    if (anySheetDirty) {
        for (auto r = relsRoot.first_child(); r;) {
            auto next = r.next_sibling();
            if (endsWith(r.attribute("Type").value(), "/calcChain")) {
                std::string part = resolveTarget(workbookPart, r.attribute("Target").value());
                parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const Part& p) { return p.name == part; }), parts.end());
                for (auto o : typesRoot.children("Override"))
                    if ("/" + part == o.attribute("PartName").value()) {
                        typesRoot.remove_child(o);
                        break;
                    }
                relsRoot.remove_child(r);
                wbDirty = true;
            }
            r = next;
        }
    }

    // Sheets: assign parts to new sheets, write the changed ones.
    std::set<std::string> usedParts;
    for (const auto& p : parts) usedParts.insert(p.name);
    SharedStringWriter sst(nullptr);
    std::unique_ptr<SharedStringWriter> sstFromFile;
    SharedStringWriter* sstw = &sst;
    if (anySheetDirty && !sharedStringsPart.empty()) {
        for (const auto& p : parts)
            if (p.name == sharedStringsPart) {
                sstFromFile = std::make_unique<SharedStringWriter>(&p.data);
                sstw = sstFromFile.get();
            }
    }
    std::vector<Part> added;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SheetModel& m = sheets[i]->model();
        if (m.chart || !m.dirty) continue;
        if (m.partName.empty() || m.relId.empty()) {
            int k = 1;
            while (usedParts.count("xl/worksheets/sheet" + std::to_string(k) + ".xml")) ++k;
            std::string part = "xl/worksheets/sheet" + std::to_string(k) + ".xml";
            usedParts.insert(part);
            m.relId = uniqueRelId(relsRoot);
            auto rel = relsRoot.append_child("Relationship");
            rel.append_attribute("Id") = m.relId.c_str();
            rel.append_attribute("Type") = kRelWorksheet;
            std::string target = part.substr(3);  // relative to xl/
            rel.append_attribute("Target") = target.c_str();
            setOverride(typesRoot, part, kCtSheet);
            updateSheetDom(*this, sheets[i].get(), m, int(i) == activeTab);
            m.partName = part;
            added.push_back({part, {}});
        } else {
            updateSheetDom(*this, sheets[i].get(), m, int(i) == activeTab);
        }
        std::string xml = saveXml(*m.dom);
        std::string data = sheetDataXml(*this, sheets[i].get(), m, *sstw);
        auto pos = xml.find("<sheetData />");
        size_t len = 13;
        if (pos == std::string::npos) {
            pos = xml.find("<sheetData/>");
            len = 12;
        }
        if (pos != std::string::npos) xml.replace(pos, len, data);
        replaced[m.partName] = std::move(xml);
    }
    for (auto& a : added) {
        a.data = std::move(replaced[a.name]);
        replaced.erase(a.name);
    }

    // Shared strings
    if (anySheetDirty && sstw->count() > 0) {
        if (sharedStringsPart.empty()) {
            sharedStringsPart = "xl/sharedStrings.xml";
            auto rel = relsRoot.append_child("Relationship");
            rel.append_attribute("Id") = uniqueRelId(relsRoot).c_str();
            rel.append_attribute("Type") = kRelSst;
            rel.append_attribute("Target") = "sharedStrings.xml";
            setOverride(typesRoot, sharedStringsPart, kCtSst);
            added.push_back({sharedStringsPart, sstw->text()});
            wbDirty = true;
        } else {
            replaced[sharedStringsPart] = sstw->text();
        }
    }

    if (styles.dirty()) {
        bool present = false;
        for (const auto& p : parts) present |= p.name == stylesPart;
        if (present) replaced[stylesPart] = styles.save();
        else added.push_back({stylesPart, styles.save()});
    }

    if (wbDirty) {
        auto root = workbookDom->child("workbook");
        // sheets
        auto sheetsNode = root.child("sheets");
        if (!sheetsNode) sheetsNode = root.insert_child_after("sheets", root.child("bookViews"));
        sheetsNode.remove_children();
        uint32_t maxId = 0;
        for (const auto& ws : sheets) maxId = std::max(maxId, ws->model().sheetId);
        for (const auto& ws : sheets) {
            SheetModel& m = ws->model();
            if (m.sheetId == 0) m.sheetId = ++maxId;
            auto s = sheetsNode.append_child("sheet");
            s.append_attribute("name") = m.name.c_str();
            s.append_attribute("sheetId") = m.sheetId;
            if (!m.state.empty()) s.append_attribute("state") = m.state.c_str();
            s.append_attribute("r:id") = m.relId.c_str();
        }
        // active tab
        auto views = root.child("bookViews");
        if (!views) views = root.insert_child_before("bookViews", sheetsNode);
        auto view = views.child("workbookView");
        if (!view) view = views.append_child("workbookView");
        ensureAttr(view, "activeTab") = activeTab;
        if (auto fs = view.attribute("firstSheet"); fs && fs.as_int() >= int(sheets.size())) fs = 0;
        // names
        root.remove_child("definedNames");
        if (!names.empty()) {
            std::string xml = "<definedNames>";
            for (const auto& n : names) {
                xml += "<definedName name=\"";
                AppendEscaped(xml, n.name, true);
                xml += "\"";
                if (n.scope) xml += " localSheetId=\"" + std::to_string(sheetIndex(n.scope)) + "\"";
                if (n.hidden) xml += " hidden=\"1\"";
                xml += n.extraAttrs;
                xml += ">";
                AppendEscaped(xml, n.refersTo, false);
                xml += "</definedName>";
            }
            xml += "</definedNames>";
            pugi::xml_document frag;
            frag.load_buffer(xml.data(), xml.size());
            // definedNames follows sheets and externalReferences
            pugi::xml_node after = root.child("externalReferences") ? root.child("externalReferences") : sheetsNode;
            root.insert_copy_after(frag.first_child(), after);
        }
        auto calcPr = root.child("calcPr");
        if (!calcPr) {
            pugi::xml_node after = root.child("definedNames") ? root.child("definedNames") : sheetsNode;
            calcPr = root.insert_child_after("calcPr", after);
            calcPr.append_attribute("calcId") = 191029;
        }
        ensureAttr(calcPr, "fullCalcOnLoad") = 1;
        replaced[workbookPart] = saveXml(*workbookDom);
        // Only the template/workbook switch changes the type; a macro workbook stays one.
        if (asTemplate || isTemplate) setOverride(typesRoot, workbookPart, asTemplate ? kCtTemplate : kCtWorkbook);
        replaced[relsPartOf(workbookPart)] = saveXml(*relsDom);
        replaced["[Content_Types].xml"] = saveXml(*typesDom);
    }

    std::vector<Part> out;
    out.reserve(parts.size() + added.size());
    for (const auto& p : parts) {
        auto it = replaced.find(p.name);
        if (it != replaced.end()) out.push_back({p.name, it->second});
        else out.push_back(p);
    }
    for (auto& a : added) out.push_back(std::move(a));
    // the rels part of the workbook may be new
    std::string relsName = relsPartOf(workbookPart);
    bool haveRels = false;
    for (const auto& p : out) haveRels |= p.name == relsName;
    if (!haveRels) out.push_back({relsName, saveXml(*relsDom)});
    // What was written is the package from now on.
    parts = out;
    for (const auto& ws : sheets) ws->model().dirty = false;
    structureDirty = false;
    isTemplate = asTemplate;
    return out;
}

}  // namespace workbook::detail
