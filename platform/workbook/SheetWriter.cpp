// Writing a worksheet part: the sheet's DOM brought up to date (columns, merges, page
// setup, protection …) and its cells written into it as XML, deflated as it is made, so
// the XML of a large sheet is never held whole.
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

// Worksheet children in the order the schema requires.
const char* const kSheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
    "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts",
    "extLst"};
// Number of entries in kSheetOrder; orderOf returns this value for any name not in the list, so
// unknown elements rank after every known one.
constexpr int kSheetOrderCount = sizeof(kSheetOrder) / sizeof(kSheetOrder[0]);

// Linear search for the schema position of an element name, e.g. "cols" gives 4 and an unlisted
// name gives kSheetOrderCount.
int orderOf(const char* name) {
    for (int i = 0; i < kSheetOrderCount; ++i)
        if (std::strcmp(kSheetOrder[i], name) == 0) return i;
    return kSheetOrderCount;
}

// Returns the existing child, or creates it before the first element child with a later schema
// position, so the worksheet keeps the required order. For example, adding "cols" (4) to a root
// holding dimension (1) and sheetData (5) puts it before sheetData. Unknown names rank last, so
// they are appended at the end.
pugi::xml_node ensureChild(pugi::xml_node root, const char* name) {
    if (auto n = root.child(name)) return n;
    int mine = orderOf(name);
    for (auto c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && orderOf(c.name()) > mine) return root.insert_child_before(name, c);
    return root.append_child(name);
}

// Skeleton used when the sheet has no DOM yet: a dimension, one sheetView, sheetFormatPr, an empty
// sheetData and default pageMargins.
const char* const kNewSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><dimension ref="A1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="15"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)";


// Some elements are removed and rebuilt from the model on every call (cols, sheetProtection when
// unprotected, mergeCells, row and column breaks). Others (sheetViews, sheetFormatPr, pageMargins,
// pageSetup) are only adjusted, so attributes read from the file survive. Every insertion goes
// through ensureChild, so the schema order holds however the DOM was loaded.
void updateSheetDom(SheetModel& m, bool active, bool strict) {
    // The skeleton is parsed only for a sheet without a DOM; strict workbooks get it converted by
    // StrictForm first.
    if (!m.dom) m.dom = ParseXml(strict ? StrictForm(kNewSheet) : std::string(kNewSheet), "new sheet");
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
    // A sheet with no extent keeps "A1" as its dimension.
    auto ext = m.extent(false);
    std::string dim = ext ? formula::addressText(*ext) : "A1";
    // A one-cell extent is written through Area::cell, so the dimension takes the single-cell
    // address form.
    if (ext && ext->row1 == ext->row2 && ext->col1 == ext->col2) dim = formula::addressText(Area::cell(ext->row1, ext->col1));
    EnsureAttr(ensureChild(root, "dimension"), "ref") = dim.c_str();

    auto views = ensureChild(root, "sheetViews");
    auto view = views.child("sheetView");
    if (!view) {
        view = views.append_child("sheetView");
        view.append_attribute("workbookViewId") = 0;
    }
    // Only the first sheetView is touched: tabSelected is set for the active sheet and removed for
    // every other one.
    if (active) EnsureAttr(view, "tabSelected") = 1;
    else view.remove_attribute("tabSelected");

    auto fmt = ensureChild(root, "sheetFormatPr");
    // A defaultRowHeight already in the file wins; the model's value only fills a missing one.
    if (!fmt.attribute("defaultRowHeight")) fmt.append_attribute("defaultRowHeight") = m.defaultRowHeight;

    // columns
    root.remove_child("cols");
    // Runs of consecutive column numbers with equal ColData collapse into one <col min max>. For
    // example, columns 2, 3 and 4 with the same data plus column 6 give min=2 max=4 and min=6
    // max=6.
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
            // A width of zero or less falls back to the sheet's default width. Any positive width
            // also sets customWidth below.
            c.append_attribute("width") = d.width > 0 ? d.width : m.defaultColWidth;
            if (d.xf) c.append_attribute("style") = d.xf;
            if (d.hidden) c.append_attribute("hidden") = 1;
            if (d.bestFit) c.append_attribute("bestFit") = 1;
            if (d.customWidth || d.width > 0) c.append_attribute("customWidth") = 1;
            if (d.outline) c.append_attribute("outlineLevel") = d.outline;
            if (d.collapsed) c.append_attribute("collapsed") = 1;
        }
    }
    // sheetData stays empty in the DOM; WriteSheet finds it in the serialized text and splices the
    // rows in there.
    ensureChild(root, "sheetData");

    // protection
    if (m.protectedSheet) {
        auto p = ensureChild(root, "sheetProtection");
        for (const char* a : {"password", "algorithmName", "hashValue", "saltValue", "spinCount"}) p.remove_attribute(a);
        EnsureAttr(p, "sheet") = 1;
        EnsureAttr(p, "objects") = 1;
        EnsureAttr(p, "scenarios") = 1;
    } else {
        root.remove_child("sheetProtection");
    }

    // mergeCells is rebuilt from m.merges, with count equal to the number of merge areas.
    root.remove_child("mergeCells");
    if (!m.merges.empty()) {
        auto mc = ensureChild(root, "mergeCells");
        mc.append_attribute("count") = static_cast<unsigned>(m.merges.size());
        for (const auto& a : m.merges) mc.append_child("mergeCell").append_attribute("ref") = formula::addressText(a).c_str();
    }

    // page setup
    bool anyPage = m.page.orientation || m.page.zoom || m.page.fitWide || m.page.fitTall;
    // Page setup is written when the model sets any page value or the file already has a
    // pageSetup.
    if (anyPage || root.child("pageSetup")) {
        auto margins = ensureChild(root, "pageMargins");
        // Default margins are added only when left is missing; an existing pageMargins keeps its
        // values.
        if (!margins.attribute("left")) {
            margins.append_attribute("left") = 0.7;
            margins.append_attribute("right") = 0.7;
            margins.append_attribute("top") = 0.75;
            margins.append_attribute("bottom") = 0.75;
            margins.append_attribute("header") = 0.3;
            margins.append_attribute("footer") = 0.3;
        }
        auto ps = ensureChild(root, "pageSetup");
        // Only values set in the model overwrite attributes; an unset optional leaves the file's
        // attribute as it was.
        if (m.page.orientation)
            EnsureAttr(ps, "orientation") = *m.page.orientation == xl::Landscape ? "landscape" : "portrait";
        if (m.page.zoom) EnsureAttr(ps, "scale") = *m.page.zoom;
        if (m.page.fitWide) EnsureAttr(ps, "fitToWidth") = *m.page.fitWide;
        if (m.page.fitTall) EnsureAttr(ps, "fitToHeight") = *m.page.fitTall;
    }
    // The element is touched when fitToPage is wanted or pageSetUpPr already exists, so clearing
    // the flag drops the attribute but keeps the element.
    if (m.page.fitToPage || root.child("sheetPr").child("pageSetUpPr")) {
        auto pr = ensureChild(root, "sheetPr");
        auto setup = pr.child("pageSetUpPr");
        if (!setup) {
            // pageSetUpPr follows tabColor and outlinePr
            setup = pr.append_child("pageSetUpPr");
        }
        if (m.page.fitToPage) EnsureAttr(setup, "fitToPage") = 1;
        else setup.remove_attribute("fitToPage");
    }
    {
        auto hf = root.child("headerFooter");
        // When either text is set, each non-empty one is written and an empty one removed. When
        // both are empty, only oddHeader and oddFooter go, and headerFooter itself is dropped only
        // if nothing else (such as even or first-page texts) remains.
        if (!m.page.header.empty() || !m.page.footer.empty()) {
            if (!hf) hf = ensureChild(root, "headerFooter");
            auto setText = [&](const char* tag, const HeaderFooter& h) {
                auto n = hf.child(tag);
                if (h.empty()) {
                    if (n) hf.remove_child(n);
                    return;
                }
                // A new oddHeader goes first and a new oddFooter right after oddHeader, or first
                // when there is no oddHeader.
                if (!n) {
                    // oddHeader comes before oddFooter
                    if (std::strcmp(tag, "oddHeader") == 0 && hf.first_child()) n = hf.insert_child_before(tag, hf.first_child());
                    else if (std::strcmp(tag, "oddFooter") == 0 && hf.child("oddHeader")) n = hf.insert_child_after(tag, hf.child("oddHeader"));
                    else n = hf.prepend_child(tag);
                }
                // The stored text is the HeaderFooterText form of the model's header or footer.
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
    // A break list is rebuilt from a set of positions. Each brk id is the set value minus one,
    // e.g. 10 gives id 9. count and manualBreakCount are both the set size because every break is
    // written with man=1.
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
    // Row breaks span the columns, so their max is the last column index; column breaks span the
    // rows.
    breaks("rowBreaks", m.rowBreaks, MaxColumns - 1);
    breaks("colBreaks", m.colBreaks, MaxRows - 1);
}

// NaN and infinities are written as 0. Other values use to_chars' shortest round-trip form, which
// fits in 32 bytes.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += '0';
        return;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// The largest uint64_t has 20 digits, so 24 bytes is enough.
void appendInteger(std::string& out, uint64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Turns a 1-based column number into letters in bijective base 26. For example, 28 gives rem 1
// ('B') and then col 1 gives rem 0 ('A'); the letters are emitted in reverse, giving "AB". A
// column of zero or less emits nothing.
void appendColumn(std::string& out, int32_t col) {
    char letters[4];
    int n = 0;
    while (col > 0) {
        int rem = (col - 1) % 26;
        letters[n++] = char('A' + rem);
        col = (col - 1) / 26;
    }
    while (n) out += letters[--n];
}

// A cell's formula element, when it has a formula.
void appendFormula(std::string& out, const std::string& formula) {
    // An empty formula writes nothing, leaving only the value element.
    if (formula.empty()) return;
    out += "<f>";
    AppendEscaped(out, formula, false);
    out += "</f>";
}

// These storages are written as a plain numeric <v> with no t attribute. Currency and Date count
// because they reduce to a double.
bool isNumberStorage(const basic::Variant& v) {
    const auto& st = v.storage();
    return std::holds_alternative<double>(st) || std::holds_alternative<int32_t>(st) ||
           std::holds_alternative<int16_t>(st) || std::holds_alternative<uint8_t>(st) ||
           std::holds_alternative<basic::Currency>(st) || std::holds_alternative<basic::Date>(st);
}

// Storage that is not numeric writes nothing, so callers check isNumberStorage first.
void appendValueText(std::string& out, const basic::Variant& v) {
    const auto& st = v.storage();
    if (auto d = std::get_if<double>(&st)) appendNumber(out, *d);
    else if (auto i = std::get_if<int32_t>(&st)) out += std::to_string(*i);
    else if (auto s = std::get_if<int16_t>(&st)) out += std::to_string(*s);
    else if (auto b = std::get_if<uint8_t>(&st)) out += std::to_string(*b);
    else if (auto c = std::get_if<basic::Currency>(&st)) appendNumber(out, c->toDouble());
    else if (auto dt = std::get_if<basic::Date>(&st)) appendNumber(out, dt->serial());
}

// The value of a formula cell (computed, or the file's) after its <c r=".." s="..".
void appendFormulaCell(std::string& out, const std::string& formulaText, const basic::Variant& value) {
    // Numbers take no t attribute, strings t="str", booleans t="b", and errors other than Circular
    // t="e". Anything else keeps only the formula, with no cached value.
    const auto& st = value.storage();
    if (isNumberStorage(value)) {
        out += '>';
        appendFormula(out, formulaText);
        out += "<v>";
        appendValueText(out, value);
        out += "</v></c>";
    } else if (auto s = std::get_if<std::string>(&st)) {
        out += " t=\"str\"><f>";
        AppendEscaped(out, formulaText, false);
        out += "</f><v>";
        AppendEscaped(out, *s, false);
        out += "</v></c>";
    } else if (auto b = std::get_if<bool>(&st)) {
        out += " t=\"b\">";
        appendFormula(out, formulaText);
        out += *b ? "<v>1</v></c>" : "<v>0</v></c>";
    } else if (auto code = formula::errorCodeOf(value); code && *code != formula::ErrorCode::Circular) {
        out += " t=\"e\">";
        appendFormula(out, formulaText);
        out += "<v>";
        AppendEscaped(out, formula::errorText(*code), false);
        out += "</v></c>";
    } else {
        // For example, a circular A1 becomes <c r="A1"><f>…</f></c> with no <v>.
        out += "><f>";
        AppendEscaped(out, formulaText, false);
        out += "</f></c>";
    }
}

// The rows of a sheet as XML, a piece at a time into the deflated part.
void writeRows(const BookModel& book, const Worksheet* ws, const SheetModel& m, const std::vector<uint32_t>& sharedString,
               std::string& out, DeflatedPart& part) {
    // out is handed to the deflater whenever it reaches 256 KiB after a complete row, so memory
    // stays near one piece plus one row.
    constexpr size_t kPiece = 256 * 1024;
    std::string rowText;
    for (const auto& [r, row] : m.rows) {
        // Rows with neither cells nor attributes are skipped; rows with attributes only are
        // written self-closing.
        if (row.cells.empty() && !row.hasAttributes()) continue;
        rowText.clear();
        // rowText holds the row number's digits and is reused as the suffix of each cell
        // reference.
        appendInteger(rowText, uint64_t(r));
        out += "<row r=\"";
        out += rowText;
        out += '"';
        if (row.xf >= 0) {
            // A negative xf means the row has no style; any other value is written with
            // customFormat so it applies.
            out += " s=\"" + std::to_string(row.xf) + "\" customFormat=\"1\"";
        }
        if (row.height > 0) {
            // ht is written only for a positive height, and customHeight only alongside it.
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
            appendColumn(out, c.col);
            out += rowText;
            out += '"';
            // Style index 0 is left out.
            if (c.xf) {
                out += " s=\"";
                appendInteger(out, c.xf);
                out += '"';
            }
            switch (c.kind()) {
            case CellData::Number:
                out += "><v>";
                appendNumber(out, c.number());
                out += "</v></c>";
                break;
            case CellData::Text:
                out += " t=\"s\"><v>";
                // textId indexes sharedString, which maps it to the shared-string table index
                // written in <v>.
                appendInteger(out, sharedString[c.textId()]);
                out += "</v></c>";
                break;
            case CellData::Boolean:
                out += c.boolean() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                break;
            case CellData::Error:
                // A circular error cell is written as an empty cell.
                if (c.error() != formula::ErrorCode::Circular) {
                    out += " t=\"e\"><v>";
                    AppendEscaped(out, formula::errorText(c.error()), false);
                    out += "</v></c>";
                } else {
                    out += "/>";
                }
                break;
            case CellData::Formula:
                // A formula cell's cached value is taken from book.valueOf for this sheet, row and
                // column, not from the cell itself.
                appendFormulaCell(out, c.formula().text, book.valueOf(ws, r, c.col));
                break;
            case CellData::Empty:
                out += "/>";
                break;
            }
        }
        out += "</row>";
        // The check runs only between rows, so a piece never ends inside a row.
        if (out.size() >= kPiece) {
            part.write(out);
            out.clear();
        }
    }
}

}  // namespace

// Updates the DOM, serializes it, and splits the text at the empty sheetData. Rows are then
// streamed between the head and the tail. Both spellings, "<sheetData />" (13 characters) and
// "<sheetData/>" (12), are searched; len is the part skipped before the tail. If neither is found,
// the DOM is written without rows.
DeflatedPart WriteSheet(const BookModel& book, const Worksheet* ws, SheetModel& m, bool active,
                        const std::vector<uint32_t>& sharedString) {
    updateSheetDom(m, active, book.strict);
    std::string xml = SaveXml(*m.dom);
    // The cells go where the DOM holds the empty sheetData element.
    size_t at = xml.find("<sheetData />");
    size_t len = 13;
    if (at == std::string::npos) {
        at = xml.find("<sheetData/>");
        len = 12;
    }
    DeflatedPart part;
    if (at == std::string::npos) {
        part.write(xml);
        return part;
    }
    // out starts as the head; writeRows may flush head and rows in pieces, and whatever remains
    // plus the tail is written last.
    std::string out = xml.substr(0, at);
    out += "<sheetData>";
    writeRows(book, ws, m, sharedString, out, part);
    out += "</sheetData>";
    out.append(xml, at + len, std::string::npos);
    part.write(out);
    return part;
}


}  // namespace workbook::detail
