// The cell store of a sheet: compact cells, rows of them by number.
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>

#include "platform/workbook/Model.h"

namespace workbook::detail {

// ---------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------
namespace {
std::atomic<uint64_t> formulaBirths{0};
}  // namespace

uint64_t FormulaBirths() { return formulaBirths.load(std::memory_order_relaxed); }

CellData::CellData(const CellData& o) : col(o.col), xf(o.xf), kind_(o.kind_), u_(o.u_) {
    if (kind_ == Formula) {
        u_.formula = new FormulaData(*o.u_.formula);
        formulaBirths.fetch_add(1, std::memory_order_relaxed);
    }
}

CellData& CellData::operator=(const CellData& o) {
    if (this != &o) *this = CellData(o);
    return *this;
}

CellData& CellData::operator=(CellData&& o) noexcept {
    if (this != &o) {
        release();
        col = o.col;
        xf = o.xf;
        kind_ = o.kind_;
        u_ = o.u_;
        o.kind_ = Empty;
    }
    return *this;
}

void CellData::release() {
    if (kind_ == Formula) delete u_.formula;
    kind_ = Empty;
}

const std::string& CellData::formulaText() const {
    static const std::string none;
    return kind_ == Formula ? u_.formula->text : none;
}

void CellData::clear() {
    release();
    u_.number = 0;
}

void CellData::setNumber(double v) {
    release();
    kind_ = Number;
    u_.number = v;
}

void CellData::setText(uint32_t id) {
    release();
    kind_ = Text;
    u_.text = id;
}

void CellData::setBoolean(bool v) {
    release();
    kind_ = Boolean;
    u_.boolean = v;
}

void CellData::setError(formula::ErrorCode code) {
    release();
    kind_ = Error;
    u_.error = uint8_t(code);
}

void CellData::setFormula(std::string text, basic::Variant value) {
    auto* f = new FormulaData{std::move(text), std::move(value)};
    release();
    kind_ = Formula;
    u_.formula = f;
    formulaBirths.fetch_add(1, std::memory_order_relaxed);
}

void CellData::setConstant(const basic::Variant& v, TextPool& texts) {
    const auto& st = v.storage();
    if (v.isEmpty()) clear();
    else if (auto d = std::get_if<double>(&st)) setNumber(*d);
    else if (auto s = std::get_if<std::string>(&st)) setText(texts.intern(*s));
    else if (auto b = std::get_if<bool>(&st)) setBoolean(*b);
    else if (auto code = formula::errorCodeOf(v)) setError(*code);
    else if (v.isNumber()) setNumber(v.toDouble());
    else basic::Raise(basic::err::TypeMismatch, "workbook", "Type mismatch: a " + v.typeName() + " cannot go into a cell.");
}

basic::Variant CellData::value(const TextPool& texts) const {
    switch (kind_) {
    case Number: return u_.number;
    case Text: return std::string(texts.text(u_.text));
    case Boolean: return u_.boolean;
    case Error: return formula::makeError(error());
    case Formula: return u_.formula->value;
    case Empty: break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------------------
namespace {
bool colBefore(const CellData& c, int32_t col) { return c.col < col; }
}  // namespace

CellData* RowData::find(int32_t col) {
    if (cells.empty() || cells.back().col < col) return nullptr;
    auto it = std::lower_bound(cells.begin(), cells.end(), col, colBefore);
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

CellData& RowData::get(int32_t col) {
    if (cells.empty() || cells.back().col < col) {
        cells.emplace_back();
        cells.back().col = col;
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col, colBefore);
    if (it != cells.end() && it->col == col) return *it;
    it = cells.insert(it, CellData{});
    it->col = col;
    return *it;
}

RowData& RowMap::operator[](int32_t row) {
    if (row == lastRow_) return *last_;
    iterator it = !Base::empty() && row > Base::rbegin()->first ? Base::emplace_hint(Base::end(), row, RowData{})
                                                                 : Base::try_emplace(row).first;
    lastRow_ = row;
    last_ = &it->second;
    return it->second;
}

RowData& RowMap::forCells(int32_t row) {
    if (row == lastRow_) return *last_;
    if (Base::empty() || row <= Base::rbegin()->first) return (*this)[row];
    const size_t width = Base::rbegin()->second.cells.size();
    iterator it = Base::emplace_hint(Base::end(), row, RowData{});
    it->second.cells.reserve(width);
    lastRow_ = row;
    last_ = &it->second;
    return it->second;
}

void RowMap::renumberFrom(int32_t from, int32_t n, int32_t last) {
    forget();
    std::vector<node_type> moving;
    for (auto it = Base::lower_bound(from); it != Base::end();) {
        auto next = std::next(it);
        moving.push_back(Base::extract(it));
        it = next;
    }
    // In ascending order, each lands after every row that stays.
    for (auto& node : moving) {
        const int32_t target = node.key() + n;
        if (target < 1 || target > last) continue;
        node.key() = target;
        Base::insert(Base::end(), std::move(node));
    }
}

RowData* RowMap::findRow(int32_t row) const {
    if (row == lastRow_) return last_;
    auto& self = const_cast<RowMap&>(*this);
    auto it = self.Base::find(row);
    if (it == self.Base::end()) return nullptr;
    lastRow_ = row;
    last_ = &it->second;
    return last_;
}

// ---------------------------------------------------------------------------------------
// The sheet's cells
// ---------------------------------------------------------------------------------------
SheetModel::SheetModel() = default;
SheetModel::~SheetModel() = default;

const CellData* SheetModel::cell(int32_t row, int32_t col) const {
    RowData* r = rows.findRow(row);
    return r ? r->find(col) : nullptr;
}

CellData* SheetModel::cell(int32_t row, int32_t col) {
    RowData* r = rows.findRow(row);
    return r ? r->find(col) : nullptr;
}

CellData& SheetModel::cellRef(int32_t row, int32_t col) {
    RowData& r = rows.forCells(row);
    if (CellData* c = r.find(col)) return *c;
    CellData& c = r.get(col);
    // A new cell takes the style of its row, else of its column.
    if (r.xf >= 0) c.xf = static_cast<uint32_t>(r.xf);
    else if (auto* cd = this->col(col)) c.xf = cd->xf;
    return c;
}

void SheetModel::eraseCell(int32_t row, int32_t col) {
    auto it = rows.find(row);
    if (it == rows.end()) return;
    auto& cells = it->second.cells;
    auto c = std::lower_bound(cells.begin(), cells.end(), col, colBefore);
    if (c != cells.end() && c->col == col) cells.erase(c);
    if (cells.empty() && !it->second.hasAttributes()) rows.erase(it);
}

std::optional<Area> SheetModel::extent(bool valuesOnly) const {
    bool any = false;
    Area a{MaxRows, MaxColumns, 1, 1};
    for (const auto& [r, row] : rows) {
        for (const auto& c : row.cells) {
            if (valuesOnly ? !c.hasValue() : (!c.hasValue() && c.xf == 0)) continue;
            any = true;
            a.row1 = std::min(a.row1, r);
            a.row2 = std::max(a.row2, r);
            a.col1 = std::min(a.col1, c.col);
            a.col2 = std::max(a.col2, c.col);
        }
    }
    if (!any) return std::nullopt;
    return a;
}

const ColData* SheetModel::col(int32_t c) const {
    auto it = cols.find(c);
    return it == cols.end() ? nullptr : &it->second;
}

}  // namespace workbook::detail
