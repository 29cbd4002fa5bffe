// Workbooks, worksheets, defined names, page setup and the application shell.
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "platform/basic/Strings.h"
#include "platform/workbook/Parts.h"

namespace fs = std::filesystem;

namespace workbook {

namespace detail {

void Fail(std::string_view description) {
    basic::Raise(ErrWorkbook, "workbook", description);
}

namespace {

bool containsNoCase(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return true;
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != hay.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The workbook as the formula evaluator sees it
// ---------------------------------------------------------------------------------------
BookModel::BookModel(Workbook* o) : owner(o) {}
BookModel::~BookModel() = default;

Worksheet* BookModel::sheetByName(std::string_view name) const {
    for (const auto& s : sheets)
        if (!s->model().chart && basic::EqualsNoCase(s->model().name, name)) return s.get();
    return nullptr;
}

int BookModel::sheetIndex(const Worksheet* ws) const {
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == ws) return int(i);
    return -1;
}

bool BookModel::sheetNameTaken(std::string_view name) const {
    for (const auto& s : sheets)
        if (basic::EqualsNoCase(s->model().name, name)) return true;
    return false;
}

bool BookModel::sheetExists(std::string_view sheet) const { return sheetByName(sheet) != nullptr; }

formula::Host::Cell BookModel::cell(std::string_view sheet, int row, int col) const {
    Cell out;
    Worksheet* ws = sheetByName(sheet);
    if (!ws) return out;
    const CellData* c = ws->model().cell(row, col);
    if (!c) return out;
    if (!c->hasFormula()) {
        out.value = c->value(texts);
        return out;
    }
    const FormulaData& f = c->formula();
    // A formula this engine cannot compute stands for the value the program that wrote the
    // file computed, so the formulas that use it compute with that value while it stands.
    if (f.foreignValue) {
        settleStale();
        out.value = f.stale ? formula::makeError(formula::ErrorCode::NA) : f.value;
        return out;
    }
    if (f.value.isEmpty() || formula::computable(f.text)) out.formula = f.text;
    else out.value = f.value;
    return out;
}

std::pair<int, int> BookModel::extent(std::string_view sheet) const {
    Worksheet* ws = sheetByName(sheet);
    if (!ws) return {0, 0};
    auto e = ws->model().extent(true);
    if (!e) return {0, 0};
    return {e->row2, e->col2};
}

void BookModel::forEachCellIn(std::string_view sheet, const Area& area, const std::function<bool(int, int)>& fn) const {
    Worksheet* ws = sheetByName(sheet);
    if (!ws) return;
    const SheetModel& m = ws->model();
    // Formulas computed on the way only read the cells, so the walk stays valid.
    for (auto r = m.rows.lower_bound(area.row1); r != m.rows.end() && r->first <= area.row2; ++r) {
        const auto& cells = r->second.cells;
        auto c = std::lower_bound(cells.begin(), cells.end(), area.col1, [](const CellData& x, int32_t v) { return x.col < v; });
        for (; c != cells.end() && c->col <= area.col2; ++c)
            if (!fn(r->first, c->col)) return;
    }
}

std::optional<std::string> BookModel::definedName(std::string_view name, std::string_view currentSheet) const {
    const NameData* global = nullptr;
    for (const auto& n : names) {
        if (!basic::EqualsNoCase(n.name, name)) continue;
        if (n.scope) {
            if (basic::EqualsNoCase(n.scope->model().name, currentSheet)) return n.refersTo;
        } else if (!global) {
            global = &n;
        }
    }
    if (global) return global->refersTo;
    return std::nullopt;
}

formula::Calculation& BookModel::calculation() const {
    if (!calc) calc = std::make_unique<formula::Calculation>(*this);
    return *calc;
}

basic::Variant BookModel::valueOf(const Worksheet* ws, int32_t row, int32_t col) const {
    const CellData* c = ws->model().cell(row, col);
    if (!c) return {};
    if (!c->hasFormula()) return c->value(texts);
    const FormulaData& f = c->formula();
    // A formula read from a file carries the value the program that wrote it computed:
    // that value stands while nothing has changed, and also later where our evaluator does
    // not know a function the formula uses, until one of the formula's inputs changes.
    if (pristine && !f.value.isEmpty()) return f.value;
    if (f.foreignValue) {
        settleStale();
        return f.stale ? formula::makeError(formula::ErrorCode::NA) : f.value;
    }
    if (!f.value.isEmpty() && !formula::computable(f.text)) return f.value;
    basic::Variant v = calculation().value(ws->model().name, row, col);
    if (!f.value.isEmpty() && formula::errorCodeOf(v) == formula::ErrorCode::Name) return f.value;
    return v;
}

void BookModel::changed() {
    pristine = false;
    if (calc) calc->invalidate();
    owner->dirty_ = true;
}

double BookModel::fileSerial(double serial) const {
    if (date1904) return serial - 1462;
    // 31 December 1899 becomes the file's "0 January 1900".
    return serial >= 1 && serial < 61 ? serial - 1 : serial;
}

double BookModel::dateSerial(double serial) const {
    if (date1904) return serial + 1462;
    // Serial 60, the 29 February that never was, is read as 28 February.
    return serial >= 1 && serial < 60 ? serial + 1 : serial;
}

// ---------------------------------------------------------------------------------------
// Values of formulas this engine does not compute
// ---------------------------------------------------------------------------------------
namespace {

bool areasMeet(const Area& a, const Area& b) {
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

// Whether an area of a sheet holds something that changed.
using Touches = std::function<bool(const Worksheet*, const Area&)>;

struct AreaKey {
    const Worksheet* sheet;
    int row1, col1, row2, col2;
    auto operator<=>(const AreaKey&) const = default;
};

// Whether the inputs of `formulaText` on `ws`, followed through the formulas in the cells
// they read and the names they use, reach a change. `clean` holds the areas already known
// to reach none.
bool reachesChange(const BookModel& book, const Worksheet* ws, const std::string& formulaText, const Touches& touches,
                   const std::set<std::string>& changedNames, std::set<AreaKey>& clean) {
    struct Item {
        const Worksheet* sheet;
        std::string text;
    };
    std::vector<Item> work{{ws, formulaText}};
    std::set<AreaKey> seen;
    std::set<std::tuple<const Worksheet*, int32_t, int32_t>> seenCells;
    std::set<std::string> seenNames;
    while (!work.empty()) {
        Item item = std::move(work.back());
        work.pop_back();
        formula::Precedents p = formula::precedentsOf(item.text);
        for (const auto& ref : p.areas) {
            const Worksheet* target = ref.sheet.empty() ? item.sheet : book.sheetByName(ref.sheet);
            if (!target) continue;
            AreaKey key{target, ref.area.row1, ref.area.col1, ref.area.row2, ref.area.col2};
            if (clean.count(key) || !seen.insert(key).second) continue;
            if (touches(target, ref.area)) return true;
            const SheetModel& m = target->model();
            for (auto r = m.rows.lower_bound(ref.area.row1); r != m.rows.end() && r->first <= ref.area.row2; ++r) {
                const auto& cells = r->second.cells;
                auto c = std::lower_bound(cells.begin(), cells.end(), ref.area.col1,
                                          [](const CellData& x, int32_t v) { return x.col < v; });
                for (; c != cells.end() && c->col <= ref.area.col2; ++c) {
                    if (!c->hasFormula()) continue;
                    if (c->stale()) return true;
                    if (seenCells.emplace(target, r->first, c->col).second) work.push_back({target, c->formula().text});
                }
            }
        }
        for (const auto& [sheetPart, name] : p.names) {
            std::string upper = basic::UCase(name);
            if (changedNames.count(upper)) return true;
            std::string scope = sheetPart.empty() ? item.sheet->model().name : sheetPart;
            auto text = book.definedName(name, scope);
            if (!text || !seenNames.insert(upper + "!" + basic::UCase(scope)).second) continue;
            const Worksheet* scopeSheet = book.sheetByName(scope);
            work.push_back({scopeSheet ? scopeSheet : item.sheet, *text});
        }
    }
    clean.insert(seen.begin(), seen.end());
    return false;
}

}  // namespace

void BookModel::noteEdit(const Worksheet* ws, const Area& area) {
    if (!watchesForeignValues) return;
    if (!notedEdits.empty()) {
        // Cells written one after another along a row or down a column make one area.
        Area& last = notedEdits.back().area;
        if (notedEdits.back().sheet == ws) {
            if (last.row1 == area.row1 && last.row2 == area.row2 && area.col1 <= last.col2 + 1 && last.col1 <= area.col2 + 1) {
                last.col1 = std::min(last.col1, area.col1);
                last.col2 = std::max(last.col2, area.col2);
                return;
            }
            if (last.col1 == area.col1 && last.col2 == area.col2 && area.row1 <= last.row2 + 1 && last.row1 <= area.row2 + 1) {
                last.row1 = std::min(last.row1, area.row1);
                last.row2 = std::max(last.row2, area.row2);
                return;
            }
        }
    }
    notedEdits.push_back({ws, area});
    if (notedEdits.size() >= 512) settleStale();
}

void BookModel::noteNameEdit(std::string_view name) {
    std::string upper = basic::UCase(name);
    if (upper.size() > 6 && upper.compare(0, 6, "_XLNM.") == 0) upper.erase(0, 6);
    namesEditedSinceSave.insert(upper);
    if (!watchesForeignValues) return;
    notedNames.insert(std::move(upper));
}

namespace {

// Marks stale the foreign values whose inputs reach a change; the rest keep being watched.
void markStale(const BookModel& book, const Touches& touches, const std::set<std::string>& changedNames, bool& watching) {
    std::set<AreaKey> clean;
    bool anyLeft = false;
    for (const auto& s : book.sheets) {
        SheetModel& m = s->model();
        if (m.chart) continue;
        for (auto& [r, row] : m.rows)
            for (auto& c : row.cells) {
                if (!c.foreignValue() || c.stale()) continue;
                if (reachesChange(book, s.get(), c.formula().text, touches, changedNames, clean)) {
                    c.formula().stale = true;
                    m.dirty = true;
                } else {
                    anyLeft = true;
                }
            }
    }
    watching = anyLeft;
}

}  // namespace

void BookModel::settleStale() const {
    if (notedEdits.empty() && notedNames.empty()) return;
    auto noted = [this](const Worksheet* ws, const Area& a) {
        for (const auto& e : notedEdits)
            if (e.sheet == ws && areasMeet(e.area, a)) return true;
        return false;
    };
    auto& self = const_cast<BookModel&>(*this);
    markStale(*this, noted, notedNames, self.watchesForeignValues);
    notedEdits.clear();
    notedNames.clear();
}

void BookModel::settleStaleBeforeMove(const Worksheet* ws, const Area& area, formula::ShiftDirection dir, bool insert) {
    if (!watchesForeignValues) return;
    // What an insert or delete changes for a reference: all or part of its cells deleted,
    // cells inserted inside it, or other cells moved into it while it stays where it is.
    const bool down = dir == formula::ShiftDirection::Down;
    const Area band = down ? Area{area.row1, area.col1, MaxRows, area.col2} : Area{area.row1, area.col1, area.row2, MaxColumns};
    auto touches = [&](const Worksheet* s, const Area& a) {
        for (const auto& e : notedEdits)
            if (e.sheet == s && areasMeet(e.area, a)) return true;
        if (s != ws) return false;
        auto after = insert ? formula::shiftAreaForInsert(a, area, dir) : formula::shiftAreaForDelete(a, area, dir);
        if (!after || after->rows() != a.rows() || after->columns() != a.columns()) return true;
        return *after == a && areasMeet(a, band);
    };
    markStale(*this, touches, notedNames, watchesForeignValues);
    notedEdits.clear();
    notedNames.clear();
}

void BookModel::markSheetsReadingChanges() {
    std::set<const Worksheet*> written;
    for (const auto& s : sheets)
        if (!s->model().chart && s->model().dirty) written.insert(s.get());
    const std::set<std::string>& changedNames = namesEditedSinceSave;
    if (written.empty() && changedNames.empty()) return;
    // Sheet by sheet, not cell by cell: which other sheets the formulas of an unchanged sheet
    // read, directly or through the names they use, and whether they use an edited name. Each
    // formula is read once, so a save costs as much as the formulas, however their ranges overlap.
    struct Reads {
        std::set<const Worksheet*> sheets;
        bool editedName = false;
    };
    std::map<const Worksheet*, Reads> reads;
    for (const auto& s : sheets) {
        const SheetModel& m = s->model();
        if (m.chart || m.dirty) continue;
        Reads& r = reads[s.get()];
        std::set<std::string> seenNames;
        std::vector<std::pair<const Worksheet*, std::string>> work;
        for (const auto& [row, cells] : m.rows)
            for (const auto& c : cells.cells) {
                if (!c.hasFormula()) continue;
                work.emplace_back(s.get(), c.formula().text);
                while (!work.empty()) {
                    auto [at, text] = std::move(work.back());
                    work.pop_back();
                    const formula::Precedents p = formula::precedentsOf(text);
                    for (const auto& ref : p.areas)
                        if (const Worksheet* target = ref.sheet.empty() ? at : sheetByName(ref.sheet); target && target != s.get())
                            r.sheets.insert(target);
                    for (const auto& [sheetPart, name] : p.names) {
                        const std::string upper = basic::UCase(name);
                        if (changedNames.count(upper)) r.editedName = true;
                        const std::string scope = sheetPart.empty() ? at->model().name : sheetPart;
                        auto definition = definedName(name, scope);
                        if (!definition || !seenNames.insert(upper + "!" + basic::UCase(scope)).second) continue;
                        const Worksheet* scopeSheet = sheetByName(scope);
                        work.emplace_back(scopeSheet ? scopeSheet : at, *definition);
                    }
                }
            }
    }
    // A sheet reaches a change when it reads a sheet being written, an edited name, or an
    // unchanged sheet that reaches one.
    std::set<const Worksheet*> reaching;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [sheet, r] : reads) {
            if (reaching.count(sheet)) continue;
            bool reaches = r.editedName;
            for (const Worksheet* t : r.sheets) reaches = reaches || written.count(t) || reaching.count(t);
            if (reaches) grew = reaching.insert(sheet).second || grew;
        }
    }
    // Written anew, a sheet the writer cannot carry over whole would lose its array formulas or
    // its password: its values of before are the lesser harm (the file asks for a full
    // recalculation on opening).
    for (const auto& s : sheets)
        if (reaching.count(s.get()) && !s->model().writerWouldLose) s->model().dirty = true;
}

void BookModel::settleStaleBeforeSheetRemoval(const Worksheet* ws) {
    if (!watchesForeignValues) return;
    auto touches = [&](const Worksheet* s, const Area& a) {
        if (s == ws) return true;
        for (const auto& e : notedEdits)
            if (e.sheet == s && areasMeet(e.area, a)) return true;
        return false;
    };
    std::set<std::string> names = notedNames;
    for (const auto& n : this->names)
        if (n.scope == ws) {
            std::string upper = basic::UCase(n.name);
            if (upper.size() > 6 && upper.compare(0, 6, "_XLNM.") == 0) upper.erase(0, 6);
            names.insert(std::move(upper));
        }
    markStale(*this, touches, names, watchesForeignValues);
    notedEdits.clear();
    notedNames.clear();
}

namespace {

// The largest run of digits in a formula outside its quoted texts and sheet names: every
// row a reference names is at most this, so an edit below it cannot change the formula.
int64_t largestNumber(const std::string& text) {
    int64_t best = 0, cur = 0;
    char quote = 0;
    for (char ch : text) {
        if (quote) {
            if (ch == quote) quote = 0;
            continue;
        }
        if (ch == '"' || ch == '\'') {
            quote = ch;
            cur = 0;
            continue;
        }
        if (ch >= '0' && ch <= '9') {
            cur = std::min<int64_t>(cur * 10 + (ch - '0'), int64_t(1) << 40);
            best = std::max(best, cur);
        } else {
            cur = 0;
        }
    }
    return best;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Where a sheet's formulas are
// ---------------------------------------------------------------------------------------
void FormulaRows::recount(int32_t row, const RowData* data) {
    Row info;
    bool any = false;
    if (data)
        for (const auto& c : data->cells) {
            if (!c.hasFormula()) continue;
            const std::string& text = c.formula().text;
            any = true;
            info.reach = std::max(info.reach, int32_t(std::min<int64_t>(largestNumber(text), INT32_MAX)));
            // Another sheet is named only before a "!".
            if (text.find('!') != std::string::npos) info.namesSheet = true;
        }
    reachingDown.erase(row);
    namingSheets.erase(row);
    if (!any) {
        rows.erase(row);
        return;
    }
    rows[row] = info;
    if (info.reach > row) reachingDown.insert(row);
    if (info.namesSheet) namingSheets.insert(row);
}

void FormulaRows::eraseFrom(int32_t row) {
    rows.erase(rows.lower_bound(row), rows.end());
    reachingDown.erase(reachingDown.lower_bound(row), reachingDown.end());
    namingSheets.erase(namingSheets.lower_bound(row), namingSheets.end());
}

void FormulaRows::bringUpToDate(const RowMap& cells) {
    const uint64_t now = FormulaBirths();
    if (seen == now) return;
    rows.clear();
    reachingDown.clear();
    namingSheets.clear();
    for (const auto& [r, row] : cells)
        if (std::any_of(row.cells.begin(), row.cells.end(), [](const CellData& c) { return c.hasFormula(); }))
            recount(r, &row);
    seen = now;
}

void BookModel::formulasPut(const Worksheet* ws, int32_t row1, int32_t row2, uint64_t before) {
    const uint64_t now = FormulaBirths();
    if (now == before) return;
    for (const auto& s : sheets) {
        SheetModel& m = s->model();
        // An index that had missed formulas before is made anew when next needed.
        if (m.formulaRows.seen != before) continue;
        if (s.get() == ws)
            for (auto it = m.rows.lower_bound(row1); it != m.rows.end() && it->first <= row2; ++it)
                m.formulaRows.recount(it->first, &it->second);
        m.formulaRows.seen = now;
    }
}

namespace {

// fn rewrites one text. firstRow > 0: the edit moved the edited sheet's rows at or below
// firstRow, and only texts naming a row at or past it can change.
template <class Fn>
void rewriteFormulas(BookModel& book, Worksheet* edited, Fn fn, int32_t firstRow = 0) {
    // A formula elsewhere can only reach the edited sheet by naming it, as a formula writes
    // the name: inside quotes an apostrophe is doubled ('Bob''s'!A5).
    std::string writtenName;
    for (char ch : edited->model().name) {
        writtenName += ch;
        if (ch == '\'') writtenName += ch;
    }
    std::vector<int32_t> visit;
    for (const auto& s : book.sheets) {
        SheetModel& m = s->model();
        if (m.chart) continue;
        bool same = s.get() == edited;
        FormulaRows& index = m.formulaRows;
        index.bringUpToDate(m.rows);
        visit.clear();
        if (same && firstRow > 0) {
            // Rows above stay where they are; only those naming rows below them can change.
            for (int32_t r : index.reachingDown) {
                if (r >= firstRow) break;
                if (index.rows[r].reach >= firstRow) visit.push_back(r);
            }
            // The rows that moved are read where they are now.
            index.eraseFrom(firstRow);
            for (auto it = m.rows.lower_bound(firstRow); it != m.rows.end(); ++it) visit.push_back(it->first);
        } else if (same) {
            for (const auto& row : index.rows) visit.push_back(row.first);
        } else {
            visit.assign(index.namingSheets.begin(), index.namingSheets.end());
        }
        for (int32_t r : visit) {
            auto it = m.rows.find(r);
            if (it == m.rows.end()) {
                index.recount(r, nullptr);
                continue;
            }
            for (auto& c : it->second.cells) {
                if (!c.hasFormula()) continue;
                std::string& text = c.formula().text;
                // Names are handled on their own, below.
                if (!same && !containsNoCase(text, writtenName)) continue;
                if (firstRow > 0 && largestNumber(text) < firstRow) continue;
                std::string next = fn(text, m.name);
                if (next != text) {
                    text = std::move(next);
                    m.dirty = true;
                }
            }
            index.recount(r, &it->second);
        }
    }
    for (auto& n : book.names) {
        if (firstRow > 0 && largestNumber(n.refersTo) < firstRow) continue;
        std::string next = fn(n.refersTo, n.scope ? n.scope->model().name : std::string());
        if (next != n.refersTo) {
            n.refersTo = std::move(next);
            book.structureDirty = true;
        }
    }
}

}  // namespace

namespace {

using ShiftFunction = std::string (*)(std::string_view, std::string_view, std::string_view, const Area&,
                                      formula::ShiftDirection);

// Moves the references of every formula and name for an insert or delete on `ws`.
void shiftFormulas(BookModel& book, Worksheet* ws, const Area& area, formula::ShiftDirection dir, ShiftFunction shift) {
    const std::string edited = ws->model().name;
    rewriteFormulas(
        book, ws,
        [&](const std::string& text, const std::string& sheet) { return shift(text, sheet, edited, area, dir); },
        dir == formula::ShiftDirection::Down ? area.row1 : 0);
    book.changed();
}

}  // namespace

void BookModel::shiftInsert(Worksheet* ws, const Area& area, formula::ShiftDirection dir) {
    shiftFormulas(*this, ws, area, dir, formula::shiftForInsert);
}

void BookModel::shiftDelete(Worksheet* ws, const Area& area, formula::ShiftDirection dir) {
    shiftFormulas(*this, ws, area, dir, formula::shiftForDelete);
}

void BookModel::renameSheet(Worksheet* ws, const std::string& newName) {
    const std::string old = ws->model().name;
    rewriteFormulas(*this, ws, [&](const std::string& text, const std::string&) {
        return formula::renameSheet(text, old, newName);
    });
    ws->model().name = newName;
    structureDirty = true;
    changed();
}

void BookModel::removeSheet(Worksheet* ws) {
    settleStaleBeforeSheetRemoval(ws);
    const std::string name = ws->model().name;
    int idx = sheetIndex(ws);
    names.erase(std::remove_if(names.begin(), names.end(), [&](const NameData& n) { return n.scope == ws; }), names.end());
    rewriteFormulas(*this, ws, [&](const std::string& text, const std::string& sheet) {
        return basic::EqualsNoCase(sheet, name) ? text : formula::deleteSheet(text, name);
    });
    SheetModel& m = ws->model();
    if (!m.partName.empty()) {
        std::string rels = m.partName.substr(0, m.partName.rfind('/') + 1) + "_rels/" +
                           m.partName.substr(m.partName.rfind('/') + 1) + ".rels";
        package.remove(m.partName);
        package.remove(rels);
        auto relsRoot = relsDom->child("Relationships");
        for (auto r : relsRoot.children("Relationship"))
            if (m.relId == r.attribute("Id").value()) {
                relsRoot.remove_child(r);
                break;
            }
        auto types = typesDom->child("Types");
        for (auto o : types.children("Override"))
            if ("/" + m.partName == o.attribute("PartName").value()) {
                types.remove_child(o);
                break;
            }
    }
    sheets.erase(sheets.begin() + idx);
    if (activeTab >= int(sheets.size())) activeTab = int(sheets.size()) - 1;
    else if (activeTab > idx) --activeTab;
    if (activeTab >= 0 && activeTab < int(sheets.size())) sheets[activeTab]->model().dirty = true;
    structureDirty = true;
    changed();
}

std::shared_ptr<Worksheet> BookModel::newSheet(std::unique_ptr<SheetModel> m) {
    auto ws = std::shared_ptr<Worksheet>(new Worksheet(owner, std::move(m)));
    sheets.push_back(ws);
    return ws;
}

}  // namespace detail

using detail::Fail;
using detail::NameData;
using detail::SheetModel;

namespace {

std::atomic<int> gBookCounter{0};

// The length of a sheet name as the spreadsheet counts it (UTF-16 units), or -1 when the
// text is not valid UTF-8 (a name cut inside a letter would corrupt the file).
long sheetNameUnits(std::string_view s) {
    long units = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return -1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// The longest start of a valid UTF-8 name that holds at most `units` UTF-16 units.
std::string cutSheetName(std::string_view s, long units) {
    size_t i = 0;
    long used = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        long u = n == 4 ? 2 : 1;
        if (used + u > units || i + n > s.size()) break;
        used += u;
        i += n;
    }
    return std::string(s.substr(0, i));
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "_xlnm.Print_Area" is what a file stores for the name the program calls "Print_Area".
bool nameMatches(const std::string& stored, std::string_view asked) {
    if (basic::EqualsNoCase(stored, asked)) return true;
    return stored.size() > 6 && basic::EqualsNoCase(stored.substr(0, 6), "_xlnm.") && basic::EqualsNoCase(stored.substr(6), asked);
}

std::string displayName(const std::string& stored) {
    return stored.size() > 6 && basic::EqualsNoCase(stored.substr(0, 6), "_xlnm.") ? stored.substr(6) : stored;
}

// Names the file format keeps for itself ("_xlnm." names); only the print settings may be set.
bool isBuiltinName(std::string_view name) {
    for (const char* b : {"Print_Area", "Print_Titles", "Criteria", "Extract", "Database", "Sheet_Title",
                          "Consolidate_Area", "Auto_Open", "Auto_Close", "Auto_Activate", "Auto_Deactivate", "Recorder",
                          "_FilterDatabase"})
        if (basic::EqualsNoCase(name, b)) return true;
    return false;
}

void checkName(const std::string& name) {
    if (isBuiltinName(name)) Fail("\"" + name + "\" is a name the spreadsheet keeps for itself.");
    bool ok = !name.empty() && name.size() <= 255 &&
              (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_' || name[0] == '\\' ||
               static_cast<unsigned char>(name[0]) >= 0x80);
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '\\' ||
              static_cast<unsigned char>(c) >= 0x80))
            ok = false;
    if (ok && formula::parseAddress(name)) ok = false;
    // R1C1-style names ("R", "C", "R1C1") are references too.
    if (ok && (basic::EqualsNoCase(name, "r") || basic::EqualsNoCase(name, "c"))) ok = false;
    if (!ok) Fail("The name \"" + name + "\" is not a valid name.");
}

// A name's reference with the sheet spelled out when the text gives none.
std::string qualify(std::string refersTo, const std::string& sheet) {
    if (!refersTo.empty() && refersTo[0] == '=') refersTo.erase(0, 1);
    if (auto ref = formula::parseReference(refersTo); ref && ref->sheet.empty() && !sheet.empty())
        return formula::quoteSheetName(sheet) + "!" + refersTo;
    return refersTo;
}

std::string baseName(const std::string& path) {
    return fs::path(path).stem().string();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// DefinedName
// ---------------------------------------------------------------------------------------
Range DefinedName::RefersToRange() const {
    auto ref = formula::parseReference(refersTo_);
    if (!ref) Fail("The name " + name_ + " does not refer to a range.");
    std::shared_ptr<Worksheet> ws;
    if (!ref->sheet.empty()) ws = book_->findWorksheet(ref->sheet);
    else ws = scope_ ? scope_ : book_->ActiveSheet();
    if (!ws) Fail("The name " + name_ + " refers to a sheet that does not exist.");
    return Range(ws, ref->area.row1, ref->area.col1, ref->area.row2, ref->area.col2);
}

// ---------------------------------------------------------------------------------------
// Worksheet
// ---------------------------------------------------------------------------------------
Worksheet::Worksheet(Workbook* book, std::unique_ptr<detail::SheetModel> model) : book_(book), model_(std::move(model)) {}
Worksheet::~Worksheet() = default;

bool Worksheet::isChart() const { return model_->chart; }

std::string Worksheet::Name() const { return model_->name; }

namespace {
[[noreturn]] void workbookGone() {
    basic::Raise(basic::err::ObjectVariableNotSet, "workbook",
                 "The workbook of this sheet is gone (released or the sheet deleted); keep a reference to the workbook while using its sheets.");
}
}  // namespace

std::shared_ptr<Workbook> Worksheet::Parent() const {
    if (!book_) workbookGone();
    return book_->shared_from_this();
}

detail::BookModel& Worksheet::bookModel() const {
    if (!book_) workbookGone();
    return book_->model();
}

bool IsValidSheetName(std::string_view name) {
    long units = sheetNameUnits(name);
    if (units < 1 || units > 31) return false;
    if (basic::EqualsNoCase(name, "History")) return false;  // kept by the spreadsheet for change tracking
    if (name.front() == '\'' || name.back() == '\'') return false;
    return name.find_first_of(":\\/?*[]") == std::string_view::npos;
}

void Worksheet::setName(const std::string& name) {
    auto book = Parent();
    if (name == model_->name) return;
    if (!IsValidSheetName(name)) Fail("\"" + name + "\" is not a valid sheet name.");
    for (const auto& s : book->model().sheets)
        if (s.get() != this && basic::EqualsNoCase(s->model().name, name)) Fail("A sheet named \"" + name + "\" already exists.");
    book->model().renameSheet(this, name);
}

int32_t Worksheet::Index() const { return Parent()->model().sheetIndex(this) + 1; }

bool Worksheet::Visible() const { return model_->state.empty(); }

void Worksheet::setVisible(bool visible) {
    auto book = Parent();
    model_->state = visible ? "" : "hidden";
    book->model().structureDirty = true;
    book->model().changed();
}

void Worksheet::Activate() {
    auto book = Parent();
    auto& bm = book->model();
    int idx = bm.sheetIndex(this);
    if (idx == bm.activeTab) return;
    if (bm.activeTab >= 0 && bm.activeTab < int(bm.sheets.size())) bm.sheets[bm.activeTab]->model().dirty = true;
    bm.activeTab = idx;
    model_->dirty = true;
    bm.structureDirty = true;
    book->dirty_ = true;
}

std::shared_ptr<Worksheet> Worksheet::Copy(const std::shared_ptr<Worksheet>& after) {
    auto book = Parent();
    auto& bm = book->model();
    bm.settleStale();  // the copy takes the cells as they stand
    auto m = std::make_unique<SheetModel>();
    const SheetModel& src = *model_;
    // "Master (2)", "Master (3)" … cut so that the name stays within 31 characters.
    for (int k = 2;; ++k) {
        std::string suffix = " (" + std::to_string(k) + ")";
        std::string candidate = cutSheetName(src.name, 31 - long(suffix.size())) + suffix;
        if (!bm.sheetNameTaken(candidate)) {
            m->name = candidate;
            break;
        }
    }
    m->rows = src.rows;
    m->cols = src.cols;
    m->merges = src.merges;
    m->rowBreaks = src.rowBreaks;
    m->colBreaks = src.colBreaks;
    m->page = src.page;
    m->protectedSheet = src.protectedSheet;
    m->defaultRowHeight = src.defaultRowHeight;
    m->defaultColWidth = src.defaultColWidth;
    if (src.dom) {
        m->dom = std::make_unique<pugi::xml_document>();
        m->dom->reset(*src.dom);
    }
    m->dirty = true;
    auto copy = std::shared_ptr<Worksheet>(new Worksheet(book.get(), std::move(m)));
    int pos = after ? bm.sheetIndex(after.get()) + 1 : int(bm.sheets.size());
    bm.sheets.insert(bm.sheets.begin() + pos, copy);
    if (bm.activeTab >= pos) ++bm.activeTab;
    // Names on the sheet come along, scoped to the copy; workbook names that point at the
    // sheet are given to the copy as its own names, pointing at the copy.
    std::vector<NameData> added;
    for (const auto& n : bm.names) {
        bool local = n.scope == this;
        bool global = false;
        if (!n.scope) {
            auto ref = formula::parseReference(n.refersTo);
            global = ref && basic::EqualsNoCase(ref->sheet, src.name);
        }
        if (!local && !global) continue;
        NameData d = n;
        d.refersTo = formula::renameSheet(n.refersTo, src.name, copy->model().name);
        added.push_back(std::move(d));
    }
    // A sheet name wins over a workbook name of the same spelling; each goes in once.
    std::stable_sort(added.begin(), added.end(), [&](const NameData& a, const NameData& b) {
        return (a.scope == this ? 0 : 1) < (b.scope == this ? 0 : 1);
    });
    for (auto& d : added) d.scope = copy.get();
    for (auto& d : added) {
        bool dup = false;
        for (const auto& n : bm.names)
            if (n.scope == copy.get() && basic::EqualsNoCase(n.name, d.name)) dup = true;
        if (!dup) bm.names.push_back(std::move(d));
    }
    bm.structureDirty = true;
    copy->Activate();
    bm.changed();
    return copy;
}

void Worksheet::Delete() {
    auto book = Parent();
    auto& bm = book->model();
    int visible = 0;
    for (const auto& s : bm.sheets)
        if (s->model().state.empty()) ++visible;
    if (visible <= 1 && model_->state.empty()) Fail("A workbook must contain at least one visible sheet.");
    bm.removeSheet(this);
    book_ = nullptr;
}

Range Worksheet::Cells(int32_t row, int32_t col) {
    if (row < 1 || row > MaxRows || col < 1 || col > MaxColumns)
        Fail("Cell (" + std::to_string(row) + ", " + std::to_string(col) + ") lies outside the sheet.");
    return workbook::Range(shared_from_this(), row, col, row, col);
}

Range Worksheet::Cells() { return workbook::Range(shared_from_this(), 1, 1, MaxRows, MaxColumns); }

Range Worksheet::Range(std::string_view text) {
    const std::string t = basic::Trim(text);
    if (auto ref = formula::parseReference(t)) {
        if (!ref->sheet.empty() && !basic::EqualsNoCase(ref->sheet, model_->name))
            Fail("\"" + t + "\" is not on the sheet " + model_->name + ".");
        return workbook::Range(shared_from_this(), ref->area.row1, ref->area.col1, ref->area.row2, ref->area.col2);
    }
    auto book = Parent();
    auto& bm = book->model();
    const NameData* found = nullptr;
    for (const auto& n : bm.names)
        if (n.scope == this && nameMatches(n.name, t)) {
            found = &n;
            break;
        }
    if (!found)
        for (const auto& n : bm.names) {
            if (n.scope || !nameMatches(n.name, t)) continue;
            auto ref = formula::parseReference(n.refersTo);
            if (ref && (ref->sheet.empty() || basic::EqualsNoCase(ref->sheet, model_->name))) {
                found = &n;
                break;
            }
        }
    if (!found) Fail("Method 'Range' of object 'Worksheet' failed: \"" + t + "\" is neither an address nor a name on the sheet " + model_->name + ".");
    auto ref = formula::parseReference(found->refersTo);
    if (!ref || (!ref->sheet.empty() && !basic::EqualsNoCase(ref->sheet, model_->name)))
        Fail("The name " + t + " does not refer to a range on the sheet " + model_->name + ".");
    return workbook::Range(shared_from_this(), ref->area.row1, ref->area.col1, ref->area.row2, ref->area.col2);
}

Range Worksheet::Range(const workbook::Range& first, const workbook::Range& last) {
    return workbook::Range(shared_from_this(), std::min(first.Row(), last.Row()), std::min(first.Column(), last.Column()),
                           std::max(first.LastRow(), last.LastRow()), std::max(first.LastColumn(), last.LastColumn()));
}

Range Worksheet::Rows(int32_t row) { return Rows(row, row); }
Range Worksheet::Rows(int32_t first, int32_t last) {
    if (first < 1 || last > MaxRows || first > last) Fail("Rows outside the sheet.");
    return workbook::Range(shared_from_this(), first, 1, last, MaxColumns);
}
Range Worksheet::Columns(int32_t col) { return Columns(col, col); }
Range Worksheet::Columns(int32_t first, int32_t last) {
    if (first < 1 || last > MaxColumns || first > last) Fail("Columns outside the sheet.");
    return workbook::Range(shared_from_this(), 1, first, MaxRows, last);
}

Range Worksheet::UsedRange() {
    auto e = model_->extent(false);
    if (!e) return workbook::Range(shared_from_this(), 1, 1, 1, 1);
    return workbook::Range(shared_from_this(), e->row1, e->col1, e->row2, e->col2);
}

std::vector<DefinedName> Worksheet::Names() {
    auto book = Parent();
    std::vector<DefinedName> out;
    for (const auto& n : book->model().names)
        if (n.scope == this) out.push_back(DefinedName(book, displayName(n.name), n.refersTo, shared_from_this(), !n.hidden));
    return out;
}

DefinedName Worksheet::AddName(const std::string& name, const std::string& refersTo, bool visible) {
    auto book = Parent();
    auto& bm = book->model();
    if (basic::EqualsNoCase(name, "Print_Area") || basic::EqualsNoCase(name, "Print_Titles")) {
        auto ps = PageSetup();
        basic::EqualsNoCase(name, "Print_Area") ? ps.setPrintArea(refersTo) : ps.setPrintTitleRows(refersTo);
        return DefinedName(book, basic::EqualsNoCase(name, "Print_Area") ? "Print_Area" : "Print_Titles",
                           qualify(refersTo, model_->name), shared_from_this(), true);
    }
    checkName(name);
    std::string ref = qualify(refersTo, model_->name);
    bm.noteNameEdit(name);
    for (auto& n : bm.names)
        if (n.scope == this && nameMatches(n.name, name)) {
            n.refersTo = ref;
            n.hidden = !visible;
            bm.structureDirty = true;
            bm.changed();
            return DefinedName(book, displayName(n.name), ref, shared_from_this(), visible);
        }
    NameData d;
    d.name = name;
    d.scope = this;
    d.refersTo = ref;
    d.hidden = !visible;
    bm.names.push_back(d);
    bm.structureDirty = true;
    bm.changed();
    return DefinedName(book, name, ref, shared_from_this(), visible);
}

bool Worksheet::NameExists(std::string_view name) {
    try {
        if (formula::parseReference(name)) return false;
        Range(name);
        return true;
    } catch (const basic::Error&) {
        return false;
    }
}

PageSetup Worksheet::PageSetup() { return workbook::PageSetup(shared_from_this()); }

std::vector<int32_t> Worksheet::HPageBreaks() const {
    return std::vector<int32_t>(model_->rowBreaks.begin(), model_->rowBreaks.end());
}

void Worksheet::addHPageBreak(int32_t row) {
    if (row < 2 || row > MaxRows) return;
    model_->rowBreaks.insert(row);
    model_->dirty = true;
    if (book_) book_->model().changed();
}

void Worksheet::resetAllPageBreaks() {
    model_->rowBreaks.clear();
    model_->colBreaks.clear();
    model_->dirty = true;
    if (book_) book_->model().changed();
}

void Worksheet::Protect() {
    model_->protectedSheet = true;
    model_->dirty = true;
    if (book_) book_->model().changed();
}

void Worksheet::Unprotect() {
    model_->protectedSheet = false;
    model_->dirty = true;
    if (book_) book_->model().changed();
}

bool Worksheet::ProtectContents() const { return model_->protectedSheet; }

// ---------------------------------------------------------------------------------------
// PageSetup
// ---------------------------------------------------------------------------------------
namespace {
detail::PageModel& pageOf(const std::shared_ptr<Worksheet>& ws) { return ws->model().page; }
void touched(const std::shared_ptr<Worksheet>& ws) {
    ws->model().dirty = true;
    ws->Parent()->model().changed();
}
// part: 0 left, 1 centre, 2 right.
void setSection(const std::shared_ptr<Worksheet>& ws, bool header, int part, const std::string& text) {
    detail::HeaderFooter hf = header ? pageOf(ws).header : pageOf(ws).footer;
    (part == 0 ? hf.left : part == 1 ? hf.center : hf.right) = text;
    // The file format allows 255 characters for each of the header and the footer.
    if (detail::HeaderFooterText(hf).size() > 255)
        Fail(std::string("A page ") + (header ? "header" : "footer") + " holds at most 255 characters in all.");
    (header ? pageOf(ws).header : pageOf(ws).footer) = hf;
    touched(ws);
}
}  // namespace

std::string PageSetup::LeftHeader() const { return pageOf(sheet_).header.left; }
void PageSetup::setLeftHeader(const std::string& t) { setSection(sheet_, true, 0, t); }
std::string PageSetup::CenterHeader() const { return pageOf(sheet_).header.center; }
void PageSetup::setCenterHeader(const std::string& t) { setSection(sheet_, true, 1, t); }
std::string PageSetup::RightHeader() const { return pageOf(sheet_).header.right; }
void PageSetup::setRightHeader(const std::string& t) { setSection(sheet_, true, 2, t); }
std::string PageSetup::LeftFooter() const { return pageOf(sheet_).footer.left; }
void PageSetup::setLeftFooter(const std::string& t) { setSection(sheet_, false, 0, t); }
std::string PageSetup::CenterFooter() const { return pageOf(sheet_).footer.center; }
void PageSetup::setCenterFooter(const std::string& t) { setSection(sheet_, false, 1, t); }
std::string PageSetup::RightFooter() const { return pageOf(sheet_).footer.right; }
void PageSetup::setRightFooter(const std::string& t) { setSection(sheet_, false, 2, t); }

int32_t PageSetup::Orientation() const { return pageOf(sheet_).orientation.value_or(xl::Portrait); }
void PageSetup::setOrientation(int32_t o) {
    if (o != xl::Portrait && o != xl::Landscape) Fail("Orientation must be portrait (1) or landscape (2).");
    pageOf(sheet_).orientation = o;
    touched(sheet_);
}
int32_t PageSetup::Zoom() const {
    auto& p = pageOf(sheet_);
    return p.fitToPage ? 0 : p.zoom.value_or(100);
}
void PageSetup::setZoom(int32_t percent) {
    auto& p = pageOf(sheet_);
    if (percent <= 0) {
        p.fitToPage = true;
    } else {
        if (percent < 10 || percent > 400) Fail("Zoom must lie between 10 and 400 percent.");
        p.zoom = percent;
        p.fitToPage = false;
    }
    touched(sheet_);
}
int32_t PageSetup::FitToPagesWide() const { return pageOf(sheet_).fitWide.value_or(1); }
void PageSetup::setFitToPagesWide(int32_t pages) {
    pageOf(sheet_).fitWide = std::max(0, pages);
    touched(sheet_);
}
int32_t PageSetup::FitToPagesTall() const { return pageOf(sheet_).fitTall.value_or(1); }
void PageSetup::setFitToPagesTall(int32_t pages) {
    pageOf(sheet_).fitTall = std::max(0, pages);
    touched(sheet_);
}

namespace {
std::string sheetNamePart(const std::string& text, bool rows) {
    auto ref = formula::parseReference(text);
    if (!ref) return "";
    (void)rows;
    return formula::addressText(ref->area, true);
}
void setSheetName(const std::shared_ptr<Worksheet>& ws, const char* name, const std::string& address) {
    auto book = ws->Parent();
    auto& bm = book->model();
    if (address.empty()) {
        bm.names.erase(std::remove_if(bm.names.begin(), bm.names.end(),
                                      [&](const NameData& n) { return n.scope == ws.get() && basic::EqualsNoCase(n.name, name); }),
                       bm.names.end());
    } else {
        auto ref = formula::parseReference(address[0] == '=' ? address.substr(1) : address);
        if (!ref) Fail("\"" + address + "\" is not an address.");
        std::string text = formula::quoteSheetName(ws->Name()) + "!" + formula::addressText(ref->area, true);
        bool done = false;
        for (auto& n : bm.names)
            if (n.scope == ws.get() && basic::EqualsNoCase(n.name, name)) {
                n.refersTo = text;
                done = true;
            }
        if (!done) {
            NameData d;
            d.name = name;
            d.scope = ws.get();
            d.refersTo = text;
            bm.names.push_back(d);
        }
    }
    bm.noteNameEdit(name);
    bm.structureDirty = true;
    bm.changed();
}
std::string getSheetName(const std::shared_ptr<Worksheet>& ws, const char* name) {
    for (const auto& n : ws->Parent()->model().names)
        if (n.scope == ws.get() && basic::EqualsNoCase(n.name, name)) return sheetNamePart(n.refersTo, false);
    return "";
}
}  // namespace

std::string PageSetup::PrintArea() const { return getSheetName(sheet_, "_xlnm.Print_Area"); }
void PageSetup::setPrintArea(const std::string& a) { setSheetName(sheet_, "_xlnm.Print_Area", a); }
std::string PageSetup::PrintTitleRows() const { return getSheetName(sheet_, "_xlnm.Print_Titles"); }
void PageSetup::setPrintTitleRows(const std::string& rows) { setSheetName(sheet_, "_xlnm.Print_Titles", rows); }

// ---------------------------------------------------------------------------------------
// Workbook
// ---------------------------------------------------------------------------------------
Workbook::Workbook() : model_(std::make_unique<detail::BookModel>(this)) {}

Workbook::~Workbook() {
    for (const auto& s : model_->sheets) s->book_ = nullptr;
}

std::shared_ptr<Workbook> Workbook::create() {
    auto wb = std::shared_ptr<Workbook>(new Workbook());
    wb->model_->loadPackage(detail::BookModel::newPackage());
    wb->model_->structureDirty = true;
    wb->newName_ = "Book" + std::to_string(++gBookCounter);
    wb->AddWorksheet(nullptr, "Sheet1");
    wb->dirty_ = false;
    return wb;
}

std::shared_ptr<Workbook> Workbook::fromTemplate(const std::string& templatePath) {
    std::string path = TemplateFile(templatePath);
    CheckReadable(path);
    auto wb = std::shared_ptr<Workbook>(new Workbook());
    try {
        wb->model_->loadPackage(detail::Package::read(path));
    } catch (const basic::Error& e) {
        Fail("The template \"" + path + "\" cannot be opened: " + e.description());
    } catch (const std::exception&) {
        Fail("The template \"" + path + "\" cannot be opened: it is damaged or too large to read.");
    }
    wb->newName_ = baseName(path) + "1";
    wb->dirty_ = false;
    return wb;
}

namespace {
// The old binary workbooks are compound files; an .xlsx is a zip package.
bool isOldBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {0};
    in.read(head, 8);
    return detail::IsCompoundFile(std::string_view(head, size_t(in.gcount())));
}
}  // namespace

std::shared_ptr<Workbook> Workbook::open(const std::string& path) {
    CheckReadable(path);
    auto wb = std::shared_ptr<Workbook>(new Workbook());
    try {
        if (isOldBinary(path)) {
            wb->model_->loadPackage(detail::BookModel::newPackage());
            detail::ReadXls(*wb->model_, path);
            wb->model_->structureDirty = true;
            wb->oldFormat_ = true;
        } else {
            wb->model_->loadPackage(detail::Package::read(path));
        }
    } catch (const basic::Error& e) {
        Fail("The workbook \"" + path + "\" cannot be opened: " + e.description());
    } catch (const std::exception&) {
        // Memory running out on a damaged or outsized file, say: the caller gets the engine's error.
        Fail("The workbook \"" + path + "\" cannot be opened: it is damaged or too large to read.");
    }
    wb->model_->pristine = true;
    std::error_code ec;
    auto abs = fs::absolute(path, ec);
    wb->path_ = ec ? path : abs.string();
    wb->dirty_ = false;
    return wb;
}

std::string Workbook::Name() const { return path_.empty() ? newName_ : fs::path(path_).filename().string(); }
std::string Workbook::FullName() const { return path_.empty() ? newName_ : path_; }
std::string Workbook::Path() const { return path_.empty() ? "" : fs::path(path_).parent_path().string(); }

std::string Workbook::Save() {
    if (path_.empty()) Fail("The workbook " + newName_ + " has never been saved; use SaveAs.");
    if (oldFormat_) {
        std::string target = XlsxBeside(path_);
        model_->savePackage(target, false);
        path_ = target;
        oldFormat_ = false;
    } else {
        std::string ext = lower(fs::path(path_).extension().string());
        model_->savePackage(path_, ext == ".xltx");
    }
    dirty_ = false;
    return path_;
}

void Workbook::SaveAs(const std::string& path) {
    std::string target = path;
    std::string ext = lower(fs::path(target).extension().string());
    if (ext.empty()) {
        target += ".xlsx";
    } else if (ext != ".xlsx" && ext != ".xlsm") {
        Fail("Workbooks are saved in the .xlsx format; \"" + path + "\" needs a name ending in .xlsx.");
    }
    std::error_code ec;
    auto abs = fs::absolute(target, ec);
    if (!ec) target = abs.string();
    model_->savePackage(target, false);
    path_ = target;
    oldFormat_ = false;
    dirty_ = false;
}

void Workbook::SaveAsTemplate(const std::string& path) {
    model_->savePackage(path, true);
}

void Workbook::Close(bool saveChanges) {
    if (saveChanges && dirty_) Save();
    closed_ = true;
}

int32_t Workbook::SheetsCount() const { return int32_t(model_->sheets.size()); }

std::shared_ptr<Worksheet> Workbook::Sheets(int32_t index) const {
    if (index < 1 || index > SheetsCount())
        basic::Raise(basic::err::SubscriptOutOfRange, "workbook", "Subscript out of range: there is no sheet " + std::to_string(index) + ".");
    return model_->sheets[index - 1];
}

int32_t Workbook::WorksheetCount() const {
    int32_t n = 0;
    for (const auto& s : model_->sheets)
        if (!s->model().chart) ++n;
    return n;
}

std::vector<std::shared_ptr<Worksheet>> Workbook::WorksheetList() const {
    std::vector<std::shared_ptr<Worksheet>> out;
    for (const auto& s : model_->sheets)
        if (!s->model().chart) out.push_back(s);
    return out;
}

std::shared_ptr<Worksheet> Workbook::Worksheets(int32_t index) const {
    auto list = WorksheetList();
    if (index < 1 || index > int32_t(list.size()))
        basic::Raise(basic::err::SubscriptOutOfRange, "workbook", "Subscript out of range: there is no sheet " + std::to_string(index) + ".");
    return list[index - 1];
}

std::shared_ptr<Worksheet> Workbook::Worksheets(std::string_view name) const {
    auto ws = findWorksheet(name);
    if (!ws) basic::Raise(basic::err::SubscriptOutOfRange, "workbook", "Subscript out of range: there is no sheet named \"" + std::string(name) + "\".");
    return ws;
}

std::shared_ptr<Worksheet> Workbook::findWorksheet(std::string_view name) const {
    for (const auto& s : model_->sheets)
        if (!s->model().chart && basic::EqualsNoCase(s->model().name, name)) return s;
    return nullptr;
}

std::shared_ptr<Worksheet> Workbook::AddWorksheet(const std::shared_ptr<Worksheet>& after, const std::string& name) {
    auto& bm = *model_;
    std::string n = name;
    if (n.empty()) {
        for (int k = int(bm.sheets.size()) + 1;; ++k)
            if (!bm.sheetNameTaken("Sheet" + std::to_string(k))) {
                n = "Sheet" + std::to_string(k);
                break;
            }
    } else {
        if (!IsValidSheetName(n)) Fail("\"" + n + "\" is not a valid sheet name.");
        if (bm.sheetNameTaken(n)) Fail("A sheet named \"" + n + "\" already exists.");
    }
    auto m = std::make_unique<SheetModel>();
    m->name = n;
    m->dirty = true;
    auto ws = std::shared_ptr<Worksheet>(new Worksheet(this, std::move(m)));
    int pos = after ? bm.sheetIndex(after.get()) + 1 : int(bm.sheets.size());
    bm.sheets.insert(bm.sheets.begin() + pos, ws);
    if (bm.activeTab >= pos && bm.sheets.size() > 1) ++bm.activeTab;
    bm.structureDirty = true;
    ws->Activate();
    bm.changed();
    return ws;
}

std::shared_ptr<Worksheet> Workbook::ActiveSheet() const {
    auto& bm = *model_;
    if (bm.sheets.empty()) return nullptr;
    return bm.sheets[std::clamp(bm.activeTab, 0, int(bm.sheets.size()) - 1)];
}

std::vector<DefinedName> Workbook::Names() const {
    auto self = std::const_pointer_cast<Workbook>(shared_from_this());
    std::vector<DefinedName> out;
    for (const auto& n : model_->names) {
        std::shared_ptr<Worksheet> scope;
        if (n.scope)
            for (const auto& s : model_->sheets)
                if (s.get() == n.scope) scope = s;
        out.push_back(DefinedName(self, displayName(n.name), n.refersTo, scope, !n.hidden));
    }
    return out;
}

int32_t Workbook::NamesCount() const { return int32_t(model_->names.size()); }

DefinedName Workbook::AddName(const std::string& name, const std::string& refersTo, bool visible) {
    // "Sheet1!Total" makes a name of that sheet.
    if (auto bang = name.rfind('!'); bang != std::string::npos) {
        std::string sheet = name.substr(0, bang);
        if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') sheet = sheet.substr(1, sheet.size() - 2);
        return Worksheets(sheet)->AddName(name.substr(bang + 1), refersTo, visible);
    }
    if (basic::EqualsNoCase(name, "Print_Area") || basic::EqualsNoCase(name, "Print_Titles")) {
        // Print settings belong to the sheet the reference names.
        std::string text = refersTo.empty() || refersTo[0] != '=' ? refersTo : refersTo.substr(1);
        auto ref = formula::parseReference(text);
        std::shared_ptr<Worksheet> ws = ref && !ref->sheet.empty() ? findWorksheet(ref->sheet) : ActiveSheet();
        if (!ws) Fail("\"" + refersTo + "\" does not name a sheet of this workbook.");
        return ws->AddName(name, ref ? formula::addressText(ref->area, true) : text, visible);
    }
    checkName(name);
    auto active = ActiveSheet();
    std::string ref = qualify(refersTo, active ? active->Name() : "");
    auto self = shared_from_this();
    model_->noteNameEdit(name);
    for (auto& n : model_->names)
        if (!n.scope && nameMatches(n.name, name)) {
            n.refersTo = ref;
            n.hidden = !visible;
            model_->structureDirty = true;
            model_->changed();
            return DefinedName(self, displayName(n.name), ref, nullptr, visible);
        }
    NameData d;
    d.name = name;
    d.refersTo = ref;
    d.hidden = !visible;
    model_->names.push_back(d);
    model_->structureDirty = true;
    model_->changed();
    return DefinedName(self, name, ref, nullptr, visible);
}

std::optional<DefinedName> Workbook::findName(std::string_view name, const std::shared_ptr<Worksheet>& scope) const {
    auto self = std::const_pointer_cast<Workbook>(shared_from_this());
    for (const auto& n : model_->names)
        if (n.scope == scope.get() && nameMatches(n.name, name))
            return DefinedName(self, displayName(n.name), n.refersTo, scope, !n.hidden);
    return std::nullopt;
}

void Workbook::DeleteName(std::string_view name, const std::shared_ptr<Worksheet>& scope) {
    auto& v = model_->names;
    auto before = v.size();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const NameData& n) { return n.scope == scope.get() && nameMatches(n.name, name); }),
            v.end());
    if (v.size() != before) {
        model_->noteNameEdit(name);
        model_->structureDirty = true;
        model_->changed();
    }
}

// ---------------------------------------------------------------------------------------
// Workbooks and Application
// ---------------------------------------------------------------------------------------
std::shared_ptr<Workbook> Workbooks::Add(const std::string& templatePath) {
    auto wb = templatePath.empty() ? Workbook::create() : Workbook::fromTemplate(templatePath);
    prune();
    books_.push_back(wb);
    return wb;
}

std::shared_ptr<Workbook> Workbooks::Open(const std::string& path) {
    auto wb = Workbook::open(path);
    prune();
    books_.push_back(wb);
    return wb;
}

void Workbooks::prune() {
    books_.erase(std::remove_if(books_.begin(), books_.end(), [](const auto& b) { return b->isClosed(); }), books_.end());
}

int32_t Workbooks::Count() const {
    int32_t n = 0;
    for (const auto& b : books_)
        if (!b->isClosed()) ++n;
    return n;
}

std::shared_ptr<Workbook> Workbooks::Item(int32_t index) const {
    int32_t n = 0;
    for (const auto& b : books_)
        if (!b->isClosed() && ++n == index) return b;
    basic::Raise(basic::err::SubscriptOutOfRange, "workbook", "Subscript out of range.");
}

void Workbooks::Close() {
    for (const auto& b : books_) b->Close(false);
    books_.clear();
}

std::shared_ptr<Workbook> Application::ActiveWorkbook() const {
    for (auto it = workbooks_.books_.rbegin(); it != workbooks_.books_.rend(); ++it)
        if (!(*it)->isClosed()) return *it;
    return nullptr;
}

std::shared_ptr<Worksheet> Application::ActiveSheet() const {
    auto wb = ActiveWorkbook();
    return wb ? wb->ActiveSheet() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------------------
std::string TemplateFile(const std::string& templatePath) {
    std::string l = lower(templatePath);
    if (l.size() >= 4 && l.compare(l.size() - 4, 4, ".xlt") == 0) {
        std::error_code ec;
        if (fs::is_regular_file(templatePath + "x", ec)) return templatePath + "x";
    }
    return templatePath;
}

std::string TemplatesFolder() {
    if (const char* env = std::getenv("LEDGRA_TEMPLATES_DIR"); env && *env) return env;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "templates";
    return (exe.parent_path() / "templates").string();
}

void CheckReadable(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) Fail("Cannot find the file \"" + path + "\".");
    std::ifstream in(path, std::ios::binary);
    char head[8] = {0};
    in.read(head, 8);
    bool isZip = in.gcount() >= 4 && head[0] == 'P' && head[1] == 'K';
    if (!isZip && !detail::IsCompoundFile(std::string_view(head, size_t(in.gcount()))))
        Fail("\"" + path + "\" is not a workbook this program can read (neither an .xlsx nor an .xls file).");
}

std::string XlsxBeside(const std::string& xlsPath) {
    fs::path p(xlsPath);
    std::string stem = p.stem().string();
    std::error_code ec;
    for (int k = 1;; ++k) {
        fs::path candidate = p.parent_path() / (stem + (k == 1 ? "" : " (" + std::to_string(k) + ")") + ".xlsx");
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
}

}  // namespace workbook
