#pragma once
// One Sturdon invoice: its header (SturdonInvoiceHeaders) and a line table with one row for
// every plan of the builder region, stored (SturdonInvoiceLines) or not yet. The header's date
// and notes and every line cell carry a change flag, so a save writes only what changed and
// inserts only the new lines that changed. Also the builder's invoice totals and invoice list.
// Made by the Sturdon windows' controllers (no factory), each with its own command layer.
//
// Calling order: setConnectString; setRegionTypeCode; setRegionID (clears); then setID (loads)
// or the header setters of a new invoice; setPlanID before a line property; UpdateRow, then
// UpdateLine.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"

class clsSturdonInvoice : public basic::Object {
public:
    // Line table columns.
    enum Column { colID, colPlanID, colHeaderID, colActualSavings, colAmount, colUnitsBuilt };

    clsSturdonInvoice();
    std::string typeName() const override { return "clsSturdonInvoice"; }

    int16_t MaxNoteLength() const { return maxNoteLength_; }
    bool HasChanged() const;
    bool LineHasChanged(int32_t row) const;
    void setConnectString(const std::string& connectString);
    const std::string& ConnectString() const { return exec_->ConnectString(); }
    int32_t ID() const { return id_; }
    // Stores the ID and loads that invoice (PopulateInvoice).
    void setID(int32_t id);
    int32_t PlanID() const { return planID_; }
    void setPlanID(int32_t id) { planID_ = id; }
    // The line amounts of the builder's invoices: this one (scope 1), the others (2) or all
    // (other scopes), narrowed to one plan when planID is not 0; 0 when it cannot be read.
    basic::Currency CustomerInvoiceTotal(int16_t scope, int32_t planID);
    // The amounts of the lines of the other plans.
    basic::Currency InvoiceAmount() const;
    // The PlanID line's cells; 0 and no effect while the plan has no line.
    basic::Currency ActualSavings() const { return cell(colActualSavings); }
    void setActualSavings(basic::Currency v) { setCell(colActualSavings, v); }
    basic::Currency Amount() const { return cell(colAmount); }
    void setAmount(basic::Currency v) { setCell(colAmount, v); }
    basic::Currency UnitsBuilt() const { return cell(colUnitsBuilt); }
    void setUnitsBuilt(basic::Currency v) { setCell(colUnitsBuilt, v); }
    // The held date as text; a text that is no date is held as Null.
    std::string StatementDate() const;
    void setStatementDate(const std::string& date);
    int32_t RegionID() const { return regionID_; }
    // Stores the region, then clears the invoice.
    void setRegionID(int32_t id);
    // Text or Null; an empty text is held as Null.
    const basic::Variant& Notes() const { return notes_; }
    void setNotes(const basic::Variant& value);
    // InvoiceDesc ("000042 03/15/2004": the number zero-padded to six digits at least, never
    // cut) and ID of the builder's invoices, newest (highest ID) first.
    std::shared_ptr<ado::Recordset> InvoiceList(int32_t regionID, const std::string& regionTypeCode);
    void setRegionTypeCode(const std::string& code);
    const std::string& RegionTypeCode() const { return regionTypeCode_; }

    void Clear();
    // Inserts the header; the new ID, -1 when no row was inserted. Keeps nothing.
    int32_t AddRow();
    // Inserts one line row; the new line ID, -1 when no row was inserted.
    int32_t AddLine(int32_t row);
    // Through the guarded procedure; false when it kept the invoice.
    bool DeleteRow();
    // A new invoice is inserted and keeps its ID (an insert without one raises
    // kRecordNoIdentity and the ID stays 0); a stored one gets its changed columns updated,
    // only while neither its header nor its lines were changed by another user since this
    // record read or wrote them (StoredRowCheck: kRecordChangedByOther).
    void UpdateRow();
    // Inserts the changed new lines (likewise refusing a line without ID) and updates the
    // flagged cells of the stored ones.
    void UpdateLine();
    // The user chose to store their own version over another user's change.
    void AcceptStoredRow();
    void PopulateInvoice(int32_t id);
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    // A line's cell as held (tests and the windows read the table through it).
    basic::Currency LineCell(int32_t row, Column column) const;

private:
    struct Line {
        std::array<basic::Currency, 6> cells{};
        std::array<bool, 6> changed{};
    };
    int32_t FindLine(int32_t planID) const;
    basic::Currency cell(Column column) const;
    void setCell(Column column, basic::Currency v);
    void ReadNoteLength();
    // The header with its stored lines, and what a save compares of them: the header's date
    // and notes and each line's cells.
    std::string storedRowSQL() const;
    static std::string storedImage(ado::Recordset& rs);

    int32_t id_ = 0;
    int32_t planID_ = 0;
    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    basic::Currency headerAmount_;
    basic::Variant statementDate_;
    basic::Variant notes_;
    std::vector<Line> lines_;
    bool dateChanged_ = false, notesChanged_ = false;
    int16_t maxNoteLength_ = 0;
    StoredRowCheck check_;
    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
};
