// Binding the grid to a recordset: rows shown from it, edits written back through it.
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/GridParts.h"

namespace controls {

namespace gridbinding {

basic::Variant fieldIndex(long i) { return basic::Variant(static_cast<int32_t>(i)); }

int varTypeOfField(ado::DataType t) {
    switch (t) {
    case ado::adBoolean: return basic::vbBoolean;
    case ado::adCurrency: return basic::vbCurrency;
    case ado::adDate:
    case ado::adDBTimeStamp: return basic::vbDate;
    case ado::adSmallInt:
    case ado::adTinyInt: return basic::vbInteger;
    case ado::adInteger:
    case ado::adBigInt: return basic::vbLong;
    case ado::adDouble: return basic::vbDouble;
    case ado::adChar:
    case ado::adBSTR:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar: return basic::vbString;
    default: return basic::vbEmpty;
    }
}

// Which fields take a value.
std::vector<bool> probeWritable(ado::Recordset& rs, long fields) {
    std::vector<bool> writable(fields, false);
    for (long f = 0; f < fields; ++f) writable[f] = rs.Fields(fieldIndex(f)).Writable();
    return writable;
}

}  // namespace gridbinding

using namespace gridbinding;

void Grid::setDataSource(std::shared_ptr<ado::Recordset> recordset) {
    FinishEditing(true);
    if (!recordset) {
        binding_.reset();
        for (auto& info : colInfo_) {
            info.field = -1;
            info.readOnly = false;
        }
        return;
    }
    if (!binding_) binding_ = std::make_unique<GridBinding>();
    binding_->recordset = std::move(recordset);
    bindRows();
}

std::shared_ptr<ado::Recordset> Grid::DataSource() const {
    return binding_ ? binding_->recordset : nullptr;
}

void Grid::DataRefresh() {
    if (binding_) bindRows();
}

void Grid::bindRows() {
    ado::Recordset& rs = *binding_->recordset;
    binding_->refreshing = true;
    const bool open = rs.State() == ado::adStateOpen;
    const long fields = open ? rs.Fields().Count() : 0;
    const long fc = fixedCols_;
    const bool readOnly = !open || rs.LockType() == ado::adLockReadOnly;

    std::vector<std::vector<Cell>> cells;
    std::vector<RowInfo> infos;
    if (open && rs.RecordCount() != 0) {
        try {
            rs.MoveFirst();
        } catch (const basic::Error&) {
            // a forward-only read: its rows are read from where it stands
        }
        while (!rs.isEOF()) {
            std::vector<Cell> row(fc + fields);
            for (long f = 0; f < fields; ++f) row[fc + f].value = rs.Fields(fieldIndex(f)).Value();
            RowInfo info;
            info.status = grsLoaded;
            info.record = basic::CLng(rs.Bookmark());
            cells.push_back(std::move(row));
            infos.push_back(std::move(info));
            rs.MoveNext();
        }
    }

    // heading rows and fixed columns stay; everything else comes from the recordset
    const long fr = fixedRows_;
    rows_.resize(fr);
    rowInfo_.resize(fr);
    for (auto& r : rows_) r.resize(fc + fields);
    colInfo_.resize(fc + fields);
    binding_->textSizes.assign(fields, 0);
    for (long f = 0; f < fields; ++f) {
        const ado::ColumnInfo& col = rs.columns()[f];
        if (varTypeOfField(col.type) == basic::vbString && col.definedSize > 0 && col.definedSize <= 32767)
            binding_->textSizes[f] = col.definedSize;
        ColInfo info;
        info.field = f;
        info.dataType = varTypeOfField(col.type);
        info.readOnly = readOnly || col.baseTable.empty() || col.baseColumn.empty();
        colInfo_[fc + f] = info;
        for (long r = 0; r < fr; ++r) rows_[r][fc + f].value = basic::Variant(col.name);
    }
    // fields the recordset cannot write back (joined, computed) refuse edits up front
    if (!readOnly) {
        std::vector<bool> writable = probeWritable(rs, fields);
        for (long f = 0; f < fields; ++f)
            if (!writable[f]) colInfo_[fc + f].readOnly = true;
    }
    for (auto& r : cells) rows_.push_back(std::move(r));
    for (auto& i : infos) rowInfo_.push_back(std::move(i));
    for (long r = fr; r < Rows(); ++r) rows_[r].resize(fc + fields);

    applyFormatString();  // headings the window gave keep their place
    row_ = rowSel_ = Rows() > fr ? fr : (fr > 0 ? fr - 1 : -1);
    col_ = colSel_ = fields > 0 ? fc : (fc > 0 ? fc - 1 : -1);
    structureChanged();
    if (Rows() > fr && open) {
        try {
            rs.MoveFirst();
        } catch (const basic::Error&) {
        }
    }
    binding_->refreshing = false;
    emit AfterDataRefresh();
}

int GridBinding::textLimit(const Grid& grid, long col) {
    if (!grid.binding_ || col < 0 || col >= grid.Cols()) return 0;
    const long field = grid.colInfo_[col].field;
    const auto& sizes = grid.binding_->textSizes;
    return field >= 0 && field < static_cast<long>(sizes.size()) ? sizes[field] : 0;
}

std::string GridBinding::limited(const Grid& grid, long col, const std::string& text) {
    const int max = textLimit(grid, col);
    if (max <= 0) return text;
    QString kept = QString::fromStdString(text);
    if (kept.size() <= max) return text;
    qsizetype cut = max;
    if (kept.at(cut - 1).isHighSurrogate()) --cut;
    return kept.left(cut).toStdString();
}

void Grid::syncRecordset() {
    if (!binding_ || row_ < fixedRows_ || row_ >= Rows()) return;
    long record = rowInfo_[row_].record;
    if (record < 0) return;
    try {
        binding_->recordset->setBookmark(basic::Variant(static_cast<int32_t>(record)));
    } catch (const basic::Error&) {
        // the record is gone (deleted elsewhere); the grid keeps showing what it read
    }
}

namespace gridbinding {

// The value to store in a field for the text typed into a cell.
basic::Variant editValue(const std::string& text, int varType) {
    if (varType == basic::vbBoolean) return basic::Variant(gridimpl::truthy(basic::Variant(text)));
    if (text.empty() && varType != basic::vbString) return basic::Variant::Null();
    return basic::Variant(text);
}

}  // namespace gridbinding

bool Grid::writeThrough(long row, long col, const basic::Variant& value, std::string& error) {
    ado::Recordset& rs = *binding_->recordset;
    const ColInfo& ci = colInfo_[col];
    RowInfo& info = rowInfo_[row];
    if (ci.field < 0) {
        // a column the recordset does not have (an unbound fixed column): the grid keeps it
        storeValue(row, col, value, false);
        info.status = grsChanged;
        emit CellChanged(row, col);
        return true;
    }
    const basic::Variant stored = editValue(gridimpl::cellText(value), ci.dataType);
    try {
        if (info.record >= 0) {
            rs.setBookmark(basic::Variant(static_cast<int32_t>(info.record)));
            rs.Fields(fieldIndex(ci.field)).setValue(stored);
            rs.Update();
            cell(row, col).value = rs.Fields(fieldIndex(ci.field)).Value();
        } else {
            // a row added to the grid: its first edit adds the record, with the row's other cells
            rs.AddNew();
            for (long c = fixedCols_; c < Cols(); ++c) {
                const ColInfo& other = colInfo_[c];
                if (other.field < 0 || other.readOnly) continue;
                basic::Variant v = c == col ? stored : editValue(TextMatrix(row, c), other.dataType);
                if (c != col && (v.isNull() || TextMatrix(row, c).empty())) continue;
                rs.Fields(fieldIndex(other.field)).setValue(v);
            }
            rs.Update();
            info.record = basic::CLng(rs.Bookmark());
            for (long c = fixedCols_; c < Cols(); ++c)
                if (colInfo_[c].field >= 0) cell(row, c).value = rs.Fields(fieldIndex(colInfo_[c].field)).Value();
        }
    } catch (const basic::Error& e) {
        try {
            if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
        } catch (const basic::Error&) {
        }
        error = e.description();
        return false;
    }
    info.status = grsChanged;
    cellsChanged(row, fixedCols_, row, Cols() - 1);
    growAutoSized(row, fixedCols_, row, Cols() - 1);
    emit CellChanged(row, col);
    return true;
}

void Grid::storeFromCode(long row, long col, const basic::Variant& value) {
    const bool toRecord = binding_ && !binding_->refreshing && row >= fixedRows_ && colInfo_[col].field >= 0 &&
                          !colInfo_[col].readOnly && rowInfo_[row].record >= 0;
    if (!toRecord || cell(row, col).value == value) {
        storeValue(row, col, value, true);
        return;
    }
    // What the program writes into a stored row's cell goes to the record as a typed value
    // does: a stamp set while the user edits a note reaches the row with the note.
    ado::Recordset& rs = *binding_->recordset;
    const ColInfo& ci = colInfo_[col];
    basic::Variant stored = value.isString() ? editValue(value.toString(), ci.dataType)
                            : value.isEmpty()  ? basic::Variant::Null()
                                               : value;
    try {
        rs.setBookmark(basic::Variant(static_cast<int32_t>(rowInfo_[row].record)));
        rs.Fields(fieldIndex(ci.field)).setValue(stored);
        rs.Update();
        stored = rs.Fields(fieldIndex(ci.field)).Value();
    } catch (const basic::Error&) {
        try {
            if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
        } catch (const basic::Error&) {
        }
        syncRecordset();
        throw;  // the cell keeps its value
    }
    syncRecordset();
    storeValue(row, col, stored, true);
}

void Grid::RemoveItem(long row) {
    checkRow(row, "RemoveItem");
    if (row < fixedRows_) basic::Raise(basic::err::InvalidProcedureCall, "Grid", "Cannot remove a fixed row");
    FinishEditing(true);
    if (binding_ && rowInfo_[row].record >= 0) {
        ado::Recordset& rs = *binding_->recordset;
        rs.setBookmark(basic::Variant(static_cast<int32_t>(rowInfo_[row].record)));
        rs.Delete();  // a failure leaves the row in the grid and reaches the caller
    }
    removeRows(row, 1);
    if (row_ >= Rows()) row_ = rowSel_ = Rows() - 1;
    syncRecordset();
}

std::string Grid::BuildComboList(ado::Recordset& recordset, const std::string& fields, const std::string& keyField) {
    std::vector<std::string> names = basic::Split(fields, ",");
    for (auto& n : names) n = basic::Trim(n);
    std::string out;
    // A forward-only read counts no rows (-1): an empty one stands before its first row.
    if (recordset.State() != ado::adStateOpen || (recordset.BOF() && recordset.isEOF())) return out;
    recordset.MoveFirst();
    while (!recordset.isEOF()) {
        std::string text;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i) text += '\t';
            text += gridimpl::cellText(recordset(basic::Variant(names[i])));
        }
        if (text.empty()) text = " ";
        if (!out.empty()) out += '|';
        out += "#" + gridimpl::cellText(recordset(basic::Variant(keyField))) + ";" + text;
        recordset.MoveNext();
    }
    recordset.MoveFirst();
    return out;
}

}  // namespace controls
