// The fill of the template report engine: up to three recordsets merged on their first field,
// one template block per key, heading cells expanded into field names, the report hooks called
// at their points, separator rules, the spare block removed, blank rows closed up.
//
// Each block is duplicated below itself before it is filled, and the copy is the fresh block
// of the next output row: formats and the template's own formulas travel with the copies.
// Data goes only into empty cells; a cell holding a formula or a constant is passed over.
#include <algorithm>
#include <optional>

#include "common/FrameWork.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "reports/ExcelGeneric.h"
#include "reports/Report_Simple.h"

using basic::Variant;

namespace {
// Type code passed to ConvertType when a value is turned into text for keys and section values.
constexpr int32_t kTextType = 8;
// Used as kSectionGap + 2, the fourth argument of CopyRange, when a section ends and
// CustomEndOfSection does not return 1.
constexpr int32_t kSectionGap = 3;
// Marks that no section value has been read yet; the first value read replaces it without ending a
// section.
const std::string kNoSection = "\r\n";

std::string fieldText(const Variant& value) { return FrameWork::ConvertType(value, kTextType).toString(); }

// A cell gets a field's value as the sheet would read it typed, except that text beginning
// with "=" stays text: a name or note from the database never becomes a formula of the report.
void putField(workbook::Range cell, const Variant& value) {
    // Only text longer than one character is guarded, so a lone "=" is written as it is, while
    // "=A1" becomes "'=A1".
    if (const auto* text = std::get_if<std::string>(&value.storage()); text && text->size() > 1 && text->front() == '=')
        cell.setValue("'" + *text);
    else
        cell.setValue(value);
}

// Keys compare as the database orders and groups text: letter case and trailing blanks do
// not count, so recordsets ordered by their key stay in step.
int compareKeys(const Variant& a, const Variant& b) { return basic::CompareTextBlind(fieldText(a), fieldText(b)); }
}  // namespace

// The state of one fill.
struct Report_Simple::Fill {
    Report_Simple& engine;
    workbook::Worksheet& ws;
    // n is the number of non-blank queries (0 to 3). customerRow is the block being filled,
    // nextCustomerRow the copy made under it, and columnCursor the offset from areaColumn where
    // the next field of a continuing recordset goes.
    RecordsetList recordsets;   // recordset k is recordsets[k - 1]
    int32_t n = 0;
    workbook::Range copyShape;
    int32_t areaRow = 0, areaColumn = 0, areaColumns = 0;
    int32_t headingRows = 0;    // X: rows of Customer_Area above its detail row
    int32_t firstColumn = 0;
    int32_t customerRow = 0, nextCustomerRow = 0, sectionStart = 0;
    bool insertMode = false;
    int32_t separatorCount = 0;
    int32_t mismatches = 0;
    int32_t columnCursor = 0;

    Fill(Report_Simple& e, workbook::Worksheet& sheet)
        : engine(e), ws(sheet), copyShape(sheet.Range("Copy_Area")) {}

    ado::Recordset& rs(int k) { return *recordsets[size_t(k - 1)]; }
    // A null, closed or exhausted recordset has no row. rs() does not check this, so callers test
    // hasRow first.
    bool hasRow(int k) {
        const auto& r = recordsets[size_t(k - 1)];
        return r && r->State() == ado::adStateOpen && !r->EOF_();
    }
    Variant field(int k, long index) { return rs(k).Fields(Variant(int32_t(index))).Value(); }
    long fieldCount(int k) { return rs(k).Fields().Count(); }

    // Any cell whose formula text is not empty is skipped, constants included, so template content
    // is never overwritten; the search has no right-hand limit.
    int32_t nextEmptyColumn(int32_t row, int32_t column) {
        while (!ws.Cells(row, column).Formula().empty()) ++column;
        return column;
    }

    // In insert mode rows are inserted first, so what lies below, such as Report_Total, moves down
    // instead of being copied over. CopyRange's result becomes nextCustomerRow. In green-bar mode
    // each block counts toward the rule drawn every third block.
    void insertBlock(int32_t row) {
        if (insertMode) engine.format_->InsertRange(copyShape, row, false);
        nextCustomerRow = engine.format_->CopyRange(copyShape, row, false, 0, 0);
        if (engine.useGreenBar_) ++separatorCount;
    }

    // The recordset whose key leads the output row: the lowest key as text, the lower
    // recordset number on equal keys.
    int leadingRecordset() {
        // Each candidate is compared only with the next recordset that has a row. With keys rs1
        // "B", rs2 "A", rs3 "C": the candidate starts at 1, B > A makes it 2, and A < C keeps it
        // 2. Returns 0 when no recordset has a row.
        int candidate = 0;
        for (int i = 1; i <= n; ++i) {
            if (!hasRow(i)) continue;
            if (candidate == 0) candidate = i;
            if (i < n && hasRow(i + 1) && compareKeys(field(candidate, 0), field(i + 1, 0)) > 0) candidate = i + 1;
        }
        return candidate;
    }

    // Two exhausted recordsets match, and one exhausted against one with a row does not. Two Nulls
    // match. Text on either side compares ignoring case and trailing blanks. Otherwise a Null
    // comparison result counts as no match.
    bool keysMatch(int d, int j) {
        const bool dRow = hasRow(d), jRow = hasRow(j);
        if (!dRow && !jRow) return true;
        if (dRow != jRow) return false;
        const Variant a = field(d, 0), b = field(j, 0);
        if (a.isNull() && b.isNull()) return true;
        if (a.isNull() || b.isNull()) return false;
        if (a.isString() || b.isString()) return compareKeys(a, b) == 0;
        const Variant same = basic::Compare(a, b);
        return !same.isNull() && same.toLong() == 0;
    }

    // A Null value leaves the cell untouched, so a later field may take that column. Other values
    // are formatted to text before being written.
    void writeCell(const Variant& value, int32_t row, int32_t column) {
        if (value.isNull()) return;
        // As typed text, so the sheet reads it as a person's entry would be read.
        putField(ws.Cells(row, column), basic::Format(value, ""));
    }

    // A fresh start resets the cursor and begins at field 0 for recordset 1 or field 1 for the
    // others. Continuing begins at field hidden minus virtual. The last field read is count - 1 -
    // skip: with 6 fields and skip 1, recordset 2 writes fields 1 to 4. Columns advance even
    // without a row, so positions stay in step.
    void populateDetail(int k, int32_t row, bool continuing, bool positionOnly = false, int32_t startColumn = 0) {
        try {
            const int32_t skip = engine.skipFields_[size_t(k - 1)];
            const int32_t hidden = engine.hiddenFields_[size_t(k - 1)];
            const int32_t virtualCount = engine.virtualFields_[size_t(k - 1)];
            long first;
            if (!continuing) {
                columnCursor = 0;
                first = k == 1 ? 0 : 1;
            } else {
                first = hidden - virtualCount;
            }
            // positionOnly only sets the cursor to the first empty column at or after startColumn
            // and writes nothing.
            if (positionOnly) {
                columnCursor = nextEmptyColumn(row, startColumn) - areaColumn;
                return;
            }
            int32_t c = areaColumn + columnCursor;
            const long last = fieldCount(k) - 1 - skip;
            for (long i = first; i <= last; ++i) {
                c = nextEmptyColumn(row, c);
                if (hasRow(k)) putField(ws.Cells(row, c), field(k, i));
                ++c;
            }
            columnCursor = c - areaColumn;
        } catch (...) { basic::Reraise("[Report_Simple_PopulateDetail]"); }
    }

    // With a == 0 (a single recordset) groups 1 to 3 are filled with the fields whose names
    // contain the heading's prefix. Otherwise only group a is filled, from field hidden minus
    // virtual onward.
    void expandHeadingSet(const std::string& base, int k, int a) {
        long e = 0;
        const long count = fieldCount(k);
        auto fieldName = [&](long index) { return rs(k).Fields(Variant(int32_t(index))).Name(); };
        std::vector<int> groups = a == 0 ? std::vector<int>{1, 2, 3} : std::vector<int>{a};
        for (int i : groups) {
            const std::string name = base + "_" + std::to_string(i);
            if (!ExcelGeneric::NamedRangeExists(ws, name)) continue;
            const workbook::Range group = ws.Range(name);
            const int32_t r = group.Row();
            int32_t c = group.Column();
            const std::string s = basic::CStr(ws.Cells(r, c).Value());
            std::string prefix;
            if (a == 0) {
                const size_t blank = s.find(' ');
                if (blank == std::string::npos)
                    basic::Raise(basic::err::InvalidProcedureCall, "Report_Simple",
                                 "Invalid procedure call or argument: the heading \"" + s + "\" of " + name +
                                     " has no blank after its field prefix.");
                // The prefix is the heading's text before its first blank, with "[" turned into a
                // blank: the heading "Q1 Sales" gives "Q1".
                prefix = basic::Replace(s.substr(0, blank), "[", " ");
                // Field names are read by position; past the last one the recordset says so.
                while (fieldName(e).find(prefix) == std::string::npos) ++e;
            } else {
                e = engine.hiddenFields_[size_t(a - 1)] - engine.virtualFields_[size_t(a - 1)];
            }
            // Unless the next cell repeats the heading text, a column is inserted at c, its format
            // copied from the column to its left, and the template's heading column pushed one to
            // the right. That column is deleted once the names run out.
            for (;;) {
                if (e >= count) break;
                if (a == 0 && fieldName(e).find(prefix) == std::string::npos) break;
                if (basic::CStr(ws.Cells(r, c + 1).Value()) != s) {
                    ws.Columns(c).Insert();
                    ws.Columns(c - 1).Copy(ws.Columns(c));
                }
                ws.Cells(r, c).setValue(fieldName(e));
                ++e;
                ++c;
            }
            if (basic::CStr(ws.Cells(r, c).Value()) == s) ws.Columns(c).Delete();
        }
    }

    void expandCustomHeadings(int k, int a) {
        expandHeadingSet("Custom_Headings", k, a);
        // For a single recordset (a == 0) the second heading set is filled only when
        // Custom_HeadingsA_0 exists, yet its groups are still 1 to 3.
        if (ExcelGeneric::NamedRangeExists(ws, "Custom_HeadingsA_" + std::to_string(a)))
            expandHeadingSet("Custom_HeadingsA", k, a);
    }

    // Only the cells within Copy_Area's columns count; a row with data elsewhere still counts as
    // blank.
    bool blankRow(int32_t row, const workbook::Range& copy) {
        const workbook::Range line = ws.Range(ws.Cells(row, copy.Column()), ws.Cells(row, copy.LastColumn()));
        return !ExcelGeneric::RangeHasMoreData(line, 1, copy.ColumnsCount());
    }

    // A run of blank rows followed, keep rows on, by a row with data keeps its last `keep` rows.
    void collapseBlankRows(int32_t keep) {
        const workbook::Range copy = ws.Range("Copy_Area");
        const workbook::Range oneRow = ws.Range(ws.Cells(1, copy.Column()), ws.Cells(1, copy.LastColumn()));
        int32_t endRow = nextCustomerRow + headingRows + 1;
        int32_t count = 0;
        for (int32_t r = copy.Row(); r < endRow; ++r) {
            if (!blankRow(r, copy)) continue;
            // A blank row whose row keep below is also blank is counted. A blank row followed by
            // data when nothing is counted stays, as do counted rows never followed by data.
            if (blankRow(r + keep, copy)) {
                ++count;
            } else if (count > 0) {
                // Row by row, so each deletion moves the cells below up.
                for (int32_t k = 0; k < count; ++k) engine.format_->DeleteRange(oneRow, r - count);
                r -= count;
                endRow -= count;
                count = 0;
            }
        }
    }
};

void Report_Simple::PopulateReportDetail(const std::string& QuerySQLa, const std::string& QuerySQLb,
                                         const std::string& QuerySQLc, const std::string& RegionTypeCode,
                                         bool bDeleteEmptyRows, int16_t nKeepBlankRows) {
    try {
        // CreateReport opens the workbook first; a direct caller must have an open one.
        if (!target_ || !format_ || !state_)
            basic::Raise(basic::err::ObjectVariableNotSet, "Report_Simple", "No report workbook is open.");
        Fill f(*this, *target_);
        RunReportQuery(QuerySQLa, RegionTypeCode, f.recordsets);
        RunReportQuery(QuerySQLb, RegionTypeCode, f.recordsets);
        RunReportQuery(QuerySQLc, RegionTypeCode, f.recordsets);
        f.n = int(f.recordsets.size());
        auto& ws = *target_;

        // Code "B" gives "Builder "; any other code, including "", gives "Retailer ".
        if (ExcelGeneric::NamedRangeExists(ws, "Report_Name")) {
            auto name = ws.Range("Report_Name");
            name.setValue((RegionTypeCode == "B" ? "Builder " : "Retailer ") + basic::CStr(name.Value()));
        }
        // A single recordset expands headings by field prefix (a == 0); with more, each recordset
        // fills its own numbered group.
        for (int k = 1; k <= f.n; ++k)
            if (f.recordsets[size_t(k - 1)] && f.recordsets[size_t(k - 1)]->State() == ado::adStateOpen)
                f.expandCustomHeadings(k, f.n == 1 ? 0 : k);

        // The areas are read after the heading expansion, whose column inserts and deletes can
        // move them.
        const workbook::Range area = ws.Range("Customer_Area");
        f.copyShape = ws.Range("Copy_Area");
        f.areaRow = area.Row();
        f.areaColumn = area.Column();
        f.areaColumns = area.ColumnsCount();
        // A Customer_Area of 3 rows has 2 heading rows, and the detail goes in its third row.
        f.headingRows = area.RowsCount() - 1;
        f.firstColumn = area.Column();
        f.customerRow = f.sectionStart = area.Row();
        f.insertMode = ExcelGeneric::NamedRangeExists(ws, "Report_Total");
        // The font colour of Customer_Area's first cell is used for every separator rule.
        const int32_t ruleColor = area.Cells(1, 1).Font().Color();
        std::optional<workbook::Range> customerName;
        if (ExcelGeneric::NamedRangeExists(ws, "Customer_Name")) customerName = ws.Range("Customer_Name");
        std::string previousSection = kNoSection;

        if (hooks_) hooks_->CustomBeginReport(ws, *format_, *state_, f.nextCustomerRow, f.firstColumn, reportOptions_, "", "");

        auto anyRow = [&] {
            for (int k = 1; k <= f.n; ++k)
                if (f.hasRow(k)) return true;
            return false;
        };
        auto recordsetOneNames = [&](std::string& customer, std::string& other) {
            customer = fieldText(f.field(1, 0));
            other = f.fieldCount(1) > 1 ? fieldText(f.field(1, 1)) : std::string();
        };

        // Each pass makes one output row: it copies a fresh block, picks the leading key, checks
        // for a section change, writes the key cells, fills every recordset whose key matches,
        // draws a rule and advances the leader.
        while (anyRow()) {
            f.insertBlock(f.customerRow);
            const int d = f.leadingRecordset();

            // A change of the section field's value ends a section.
            if (hooks_ && !changeIndicator_.empty()) {
                auto& leading = f.rs(d);
                for (long i = 0; i < f.fieldCount(d); ++i) {
                    if (leading.Fields(Variant(int32_t(i))).Name() != changeIndicator_) continue;
                    const std::string s = fieldText(f.field(d, i));
                    if (previousSection == kNoSection) previousSection = s;
                    if (previousSection != s) {
                        int32_t nCols = f.areaColumns;
                        const int32_t r = hooks_->CustomEndOfSection(ws, *format_, *state_, f.sectionStart,
                                                                     f.nextCustomerRow, nCols, reportOptions_,
                                                                     previousSection);
                        if (r == 1) {
                            f.customerRow = f.nextCustomerRow;
                            f.insertBlock(f.customerRow);
                        } else {
                            format_->CopyRange(f.copyShape, f.customerRow, false, kSectionGap + 2, 0);
                            f.nextCustomerRow = f.customerRow;
                            f.separatorCount = 1;
                            if (hooks_->CustomFormatting(ws, *format_, *state_, f.customerRow, f.nextCustomerRow,
                                                         "Customer_Area", "Customer_Area")) {
                                f.insertBlock(f.customerRow);
                                f.separatorCount = 1;
                            }
                        }
                        previousSection = s;
                    }
                    break;
                }
            }

            // The leading key (and any further leading positions) in the block's first row.
            int32_t column = f.areaColumn - 1;
            if (f.headingRows > 0 || d > 1) {
                const int32_t hidden = hiddenFields_[size_t(d - 1)];
                const int32_t virtualCount = virtualFields_[size_t(d - 1)];
                // The first hidden fields go into the next empty columns, at least field 0. The
                // last virtual ones of them get empty text instead: with hidden 3 and virtual 1,
                // fields 0 and 1 are written and the third column gets "".
                for (int32_t e = 0; e < hidden || e == 0; ++e) {
                    column = f.nextEmptyColumn(f.customerRow, column + 1);
                    if (e == 0 || e < hidden - virtualCount) f.writeCell(f.field(d, e), f.customerRow, column);
                    else f.writeCell(std::string(), f.customerRow, column);
                }
                // The font and row height go to the fresh copy at nextCustomerRow, not the block
                // being filled.
                if (customerName) {
                    auto cell = ws.Cells(f.nextCustomerRow, f.firstColumn);
                    auto from = customerName->Font();
                    auto to = cell.Font();
                    to.setName(from.Name());
                    to.setSize(from.Size());
                    to.setBold(from.Bold());
                    to.setItalic(from.Italic());
                    to.setColor(from.Color());
                    cell.setHorizontalAlignment(workbook::xl::Left);
                    ws.Rows(f.nextCustomerRow).setRowHeight(customerName->RowHeight());
                }
            }
            // When recordset 2 or 3 leads, its detail starts after the key columns, and
            // firstColumn moves one column left, never below 1. That shift stays for all later
            // rows.
            if (d > 1) {
                f.populateDetail(d, f.customerRow + f.headingRows, false, true, column);
                f.firstColumn = std::max(1, f.firstColumn - 1);
            }

            for (int j = 1; j <= f.n; ++j) {
                std::string customer, other;
                // The row hooks always get recordset 1's first two fields, whichever recordset j
                // is, and their result replaces customerRow.
                if (hooks_ && f.hasRow(1)) {
                    recordsetOneNames(customer, other);
                    int32_t nCols = f.areaColumns;
                    f.customerRow = hooks_->CustomBeforeRow(ws, *format_, *state_, f.customerRow, nCols,
                                                            reportOptions_, customer, other);
                }
                const bool match = f.keysMatch(d, j);
                // The warning is shown only for the first mismatch of a fill; later mismatches are
                // counted silently.
                if (j != d && !match && ++f.mismatches == 1)
                    forms::MsgBox("Warning.  The child recordsets do not match the parent.",
                                  forms::vbCritical | forms::vbOKOnly);
                if (f.hasRow(j) && match) {
                    // With offsetDirection set, recordset j goes j - 1 rows lower and starts
                    // fresh: recordset 3 lands two rows under the detail row. Without it,
                    // recordsets 2 and 3 continue on the same row after the previous one's last
                    // column.
                    const int32_t b = offsetDirection_ != 0 ? j - 1 : 0;
                    f.populateDetail(j, f.customerRow + f.headingRows + b, j > 1 && b == 0);
                    // A matched recordset other than the leader advances here; the leader advances
                    // once, after every recordset has had its turn.
                    if (j != d) f.rs(j).MoveNext();
                }
                if (hooks_ && f.hasRow(1)) {
                    recordsetOneNames(customer, other);
                    int32_t nCols = f.areaColumns;
                    f.customerRow = hooks_->CustomAfterRow(ws, *format_, *state_, f.customerRow, nCols,
                                                           reportOptions_, customer, "");
                }
            }

            // A rule is drawn under the detail row when the area has heading rows, or in green-bar
            // mode once three blocks have been counted.
            if (f.headingRows > 0 || f.separatorCount >= 3) {
                const int32_t row = f.customerRow + f.headingRows;
                format_->SetRangeBottomBorders(row, f.firstColumn, row, f.firstColumn + f.areaColumns - 1, ruleColor);
                f.separatorCount = 0;
            }
            f.rs(d).MoveNext();
            f.customerRow = f.nextCustomerRow;
        }

        // The spare block below the last filled one goes, and in insert mode with one-row
        // blocks the template's blank row under it too, so totals follow the last row.
        const bool preserve = hooks_ ? hooks_->PreserveLastBlockForSummary() : false;
        const workbook::Range copy = ws.Range("Copy_Area");
        // With no rows, nextCustomerRow is still 0, so the template block stays; a hook that
        // preserves the last block keeps it as well.
        if (f.nextCustomerRow > copy.Row() && !preserve) {
            f.nextCustomerRow = format_->DeleteRange(copy, f.nextCustomerRow);
            if (copy.RowsCount() == 1 && f.insertMode) {
                f.nextCustomerRow += 1;
                f.nextCustomerRow = format_->DeleteRange(copy, f.nextCustomerRow);
            }
        }
        if (hooks_) {
            // The end-of-report hook gets the row one below the last block.
            f.nextCustomerRow += 1;
            int32_t nCols = f.areaColumns;
            hooks_->CustomEndOfReport(ws, *format_, *state_, f.sectionStart, f.nextCustomerRow, nCols, reportOptions_,
                                      previousSection);
        }
        if (bDeleteEmptyRows) f.collapseBlankRows(nKeepBlankRows);
        state_->setLastColumn(f.areaColumn + f.areaColumns - 1);
        // CloseWorkBook later sets the print area through LastRow, one row past the spare block's
        // heading rows.
        state_->setLastRow(f.nextCustomerRow + f.headingRows + 1);
        for (auto& r : f.recordsets)
            if (r && r->State() == ado::adStateOpen) r->Close();
    } catch (...) { basic::Reraise("[Report_Simple_PopulateReportDetail]"); }
}
