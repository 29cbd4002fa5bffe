#include "data/clsSturdonInvoice.h"

#include "data/SturdonCommon.h"

using basic::Currency;
using basic::Variant;
using sturdon_detail::flagText;
using sturdon_detail::moneyOf;

clsSturdonInvoice::clsSturdonInvoice() { Clear(); }

bool clsSturdonInvoice::HasChanged() const {
    if (dateChanged_ || notesChanged_) return true;
    for (int32_t row = 0; row < LineCount(); ++row)
        if (LineHasChanged(row)) return true;
    return false;
}

bool clsSturdonInvoice::LineHasChanged(int32_t row) const {
    if (row < 0 || row >= LineCount()) return false;
    for (bool c : lines_[row].changed)
        if (c) return true;
    return false;
}

void clsSturdonInvoice::setConnectString(const std::string& connectString) {
    exec_->setConnectString(connectString);
    ReadNoteLength();
}

void clsSturdonInvoice::ReadNoteLength() {
    sturdon_detail::ReadDefinedSizes(*exec_, "SturdonInvoiceHeaders", {"Notes"}, {&maxNoteLength_});
}

void clsSturdonInvoice::setID(int32_t id) {
    id_ = id;
    PopulateInvoice(id);
}

int32_t clsSturdonInvoice::FindLine(int32_t planID) const {
    for (int32_t row = 0; row < LineCount(); ++row)
        if (lines_[row].cells[colPlanID] == Currency::fromInt(planID)) return row;
    return -1;
}

Currency clsSturdonInvoice::cell(Column column) const {
    const int32_t row = FindLine(planID_);
    return row < 0 ? Currency() : lines_[row].cells[column];
}

void clsSturdonInvoice::setCell(Column column, Currency v) {
    const int32_t row = FindLine(planID_);
    if (row < 0) return;
    sturdon_detail::setFlagged(lines_[row].changed[column], lines_[row].cells[column], v);
}

Currency clsSturdonInvoice::LineCell(int32_t row, Column column) const {
    return row < 0 || row >= LineCount() ? Currency() : lines_[row].cells[column];
}

Currency clsSturdonInvoice::InvoiceAmount() const {
    Currency total;
    for (const Line& line : lines_)
        if (line.cells[colPlanID] != Currency::fromInt(planID_)) total += line.cells[colAmount];
    return total;
}

std::string clsSturdonInvoice::StatementDate() const { return flagText(statementDate_); }

void clsSturdonInvoice::setStatementDate(const std::string& date) {
    sturdon_detail::setFlaggedDate(dateChanged_, statementDate_, date);
}

void clsSturdonInvoice::setRegionID(int32_t id) {
    regionID_ = id;
    Clear();
}

void clsSturdonInvoice::setNotes(const Variant& value) {
    sturdon_detail::setFlaggedText(notesChanged_, notes_, value);
}

void clsSturdonInvoice::setRegionTypeCode(const std::string& code) {
    if (!code.empty()) regionTypeCode_ = code;
}

std::shared_ptr<ado::Recordset> clsSturdonInvoice::InvoiceList(int32_t regionID, const std::string& regionTypeCode) {
    // Six digits at least, all of them beyond that: two invoices never show one number.
    return exec_->ExecSimpleSQL(
        "SELECT CASE WHEN ID > 999999 THEN RTRIM(CAST(ID AS CHAR(10))) ELSE RIGHT('00000' + RTRIM(CAST(ID AS "
        "CHAR(10))), 6) END + ' ' + CONVERT(VARCHAR, StatementDate, 101) AS InvoiceDesc, ID FROM "
        "SturdonInvoiceHeaders WHERE RegionID = " +
            std::to_string(regionID) + " AND RegionTypeCode = '" + regionTypeCode + "' ORDER BY ID DESC",
        false);
}

Currency clsSturdonInvoice::CustomerInvoiceTotal(int16_t scope, int32_t planID) {
    std::string sql = "SELECT SUM(il.Amount) AS InvoiceTotal FROM SturdonInvoiceLines AS il INNER JOIN "
                      "SturdonInvoiceHeaders AS ih ON il.InvoiceHeaderID = ih.ID WHERE ih.RegionID = " +
                      util_.SQLFormatNumber(Variant(regionID_), false) +
                      " AND ih.RegionTypeCode = " + util_.SQLFormatChar(Variant(regionTypeCode_), false);
    if (scope == 1) sql += " AND ih.ID = " + util_.SQLFormatChar(Variant(id_), false);
    if (scope == 2) sql += " AND ih.ID <> " + util_.SQLFormatChar(Variant(id_), false);
    if (planID != 0) sql += " AND il.SturdonPlanID = " + util_.SQLFormatChar(Variant(planID), false);
    return sturdon_detail::SumOf(*exec_, sql);
}

void clsSturdonInvoice::Clear() {
    try {
        id_ = 0;
        headerAmount_ = Currency();
        statementDate_ = Variant(basic::Date::today());
        notes_ = Variant::Null();
        dateChanged_ = notesChanged_ = false;
        lines_.clear();
    } catch (const basic::Error& e) { sturdon_detail::RaiseClearError(e, typeName()); }
}

int32_t clsSturdonInvoice::AddRow() {
    try {
        return exec_->RunInsertSQLReturnID(
            "INSERT INTO SturdonInvoiceHeaders (StatementDate, RegionID, Amount, Notes, RegionTypeCode) VALUES(" +
            util_.SQLFormatDate(statementDate_, true) + "," + util_.SQLFormatNumber(Variant(regionID_), false) + "," +
            util_.SQLFormatNumber(Variant(headerAmount_), false) + "," + util_.SQLFormatChar(notes_, true) + "," +
            util_.SQLFormatChar(Variant(regionTypeCode_), false) + ")");
    } catch (...) { basic::Reraise("[" + typeName() + ".AddRow]"); }
}

int32_t clsSturdonInvoice::AddLine(int32_t row) {
    try {
        std::string values;
        for (Column c : {colPlanID, colHeaderID, colActualSavings, colAmount, colUnitsBuilt})
            values += util_.SQLFormatNumber(Variant(lines_.at(row).cells[c]), false) + ",";
        return exec_->RunInsertSQLReturnID("INSERT INTO SturdonInvoiceLines (SturdonPlanID, InvoiceHeaderID, "
                                           "ActualSavings, Amount, UnitsBuilt, DateCreated, LastModified) VALUES(" +
                                           values + "getdate(), getdate())");
    } catch (...) { basic::Reraise("[" + typeName() + ".AddRow]"); }
}

std::string clsSturdonInvoice::storedRowSQL() const {
    return "SELECT h.StatementDate, h.Notes, l.ID AS LineID, l.ActualSavings, l.Amount, l.UnitsBuilt FROM "
           "SturdonInvoiceHeaders AS h LEFT JOIN SturdonInvoiceLines AS l ON l.InvoiceHeaderID = h.ID WHERE h.ID = " +
           std::to_string(id_) + " ORDER BY l.ID";
}

std::string clsSturdonInvoice::storedImage(ado::Recordset& rs) {
    std::string image = StoredRowCheck::ColumnsImage(rs, {"StatementDate", "Notes"});
    for (; !rs.EOF_(); rs.MoveNext())
        image += StoredRowCheck::ColumnsImage(rs, {"LineID", "ActualSavings", "Amount", "UnitsBuilt"});
    return image;
}

void clsSturdonInvoice::AcceptStoredRow() {
    try {
        if (id_ > 0) check_.AcceptStored(*exec_, id_, storedRowSQL(), storedImage);
    } catch (...) { basic::Reraise("[" + typeName() + ".AcceptStoredRow]"); }
}

void clsSturdonInvoice::UpdateRow() {
    try {
        if (id_ == 0) {
            const int32_t id = AddRow();
            if (id <= 0) sturdon_detail::RaiseNoIdentity("invoice");
            id_ = id;
            return;
        }
        std::string list;
        if (dateChanged_) sturdon_detail::AppendSetClause(list, "StatementDate", util_.SQLFormatDate(statementDate_, true));
        if (notesChanged_) sturdon_detail::AppendSetClause(list, "Notes", util_.SQLFormatChar(notes_, true));
        if (!HasChanged()) return;
        // The lines UpdateLine writes next are compared here too, with the header.
        check_.Save(*exec_, id_, storedRowSQL(), storedImage, "Sturdon invoice " + std::to_string(id_), [&] {
            if (!list.empty())
                exec_->ExecSQL("UPDATE SturdonInvoiceHeaders SET " + list + " WHERE ID = " +
                               util_.SQLFormatChar(Variant(id_), false));
        });
    } catch (...) { basic::Reraise("[" + typeName() + ".UpdateRow]"); }
}

void clsSturdonInvoice::UpdateLine() {
    try {
        for (int32_t row = 0; row < LineCount(); ++row) {
            Line& line = lines_[row];
            if (line.cells[colID] == Currency()) {
                if (!LineHasChanged(row)) continue;
                const int32_t id = AddLine(row);
                if (id <= 0) sturdon_detail::RaiseNoIdentity("invoice line");
                line.cells[colID] = Currency::fromInt(id);
                continue;
            }
            std::string list;
            for (const auto& [c, column] : {std::pair{colActualSavings, "ActualSavings"}, std::pair{colAmount, "Amount"},
                                            std::pair{colUnitsBuilt, "UnitsBuilt"}})
                if (line.changed[c]) sturdon_detail::AppendSetClause(list, column, util_.SQLFormatNumber(Variant(line.cells[c]), false));
            if (list.empty()) continue;
            exec_->ExecSQL("UPDATE SturdonInvoiceLines SET " + list + ", LastModified = GETDATE() WHERE ID = " +
                           util_.SQLFormatNumber(Variant(line.cells[colID]), false));
        }
        // The invoice's next save compares with the lines as written here.
        if (id_ > 0 && check_.Knows(id_)) check_.AcceptStored(*exec_, id_, storedRowSQL(), storedImage);
    } catch (...) { basic::Reraise("[" + typeName() + ".UpdateRow]"); }
}

bool clsSturdonInvoice::DeleteRow() {
    if (id_ == 0) return true;
    try {
        return exec_->ExecSQL("exec SturdonInvoiceDeleteRow " + std::to_string(id_)) > 0;
    } catch (...) { basic::Reraise("[clsSturdonInvoice_DeleteRow]"); }
}

void clsSturdonInvoice::PopulateInvoice(int32_t id) {
    try {
        Clear();
        auto rs = exec_->ExecSimpleSQL("SELECT * FROM SturdonInvoiceHeaders WHERE ID = " + std::to_string(id), false);
        if (!rs || !clsdb_detail::hasRow(*rs)) {
            clsdb_detail::closeQuietly(rs);
            return;
        }
        id_ = id;
        statementDate_ = Variant(flagText((*rs)(Variant("StatementDate"))));
        notes_ = Variant(flagText((*rs)(Variant("Notes"))));
        regionTypeCode_ = flagText((*rs)(Variant("RegionTypeCode")));
        regionID_ = FrameWork::ConvertType((*rs)(Variant("RegionID")), basic::vbLong).toLong();
        headerAmount_ = moneyOf(Variant(flagText((*rs)(Variant("Amount")))));
        clsdb_detail::closeQuietly(rs);
        check_.AcceptStored(*exec_, id_, storedRowSQL(), storedImage);
        const std::string header = std::to_string(id);
        auto lines = exec_->ExecSimpleSQL(
            "SELECT ID, SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt FROM SturdonInvoiceLines "
            "WHERE InvoiceHeaderID = " + header + " UNION SELECT 0 AS ID, p.ID AS SturdonPlanID, " + header +
                " AS InvoiceHeaderID, 0 AS ActualSavings, 0 AS Amount, 0 AS UnitsBuilt FROM SturdonPlans AS p WHERE "
                "p.RegionID = " + util_.SQLFormatNumber(Variant(regionID_), false) + " AND p.RegionTypeCode = " +
                util_.SQLFormatChar(Variant(regionTypeCode_), false) +
                " AND p.ID NOT IN (SELECT SturdonPlanID FROM SturdonInvoiceLines WHERE InvoiceHeaderID = " + header + ")",
            false);
        if (lines && clsdb_detail::hasRow(*lines)) {
            for (; !lines->EOF_(); lines->MoveNext()) {
                Line line;
                for (int c = 0; c < 6; ++c) line.cells[c] = moneyOf((*lines)(Variant(int32_t{c})));
                lines_.push_back(line);
            }
        }
        clsdb_detail::closeQuietly(lines);
    } catch (...) { basic::Reraise("[" + typeName() + ".PopulateInvoice]"); }
}
