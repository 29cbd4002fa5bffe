/*
 * Reads a sales workbook written by the export back into the database. setExcelFile opens the
 * workbook and finds the Master sheet. LoadSpreadsheet checks the user's right and finds, or
 * creates, the sales batch named in the master's VersionID. ImportSheets then asks about each
 * distributor sheet, ReadLine turns its store rows into pendingRows_, storeRows writes them all in
 * one unit of work, and ShowValidationReport sets the sheets' totals beside the database summary.
 * Each sheet read is flagged as imported, and sheets newly flagged are listed in markedSheets_, so
 * ClearImportMarks can unflag them in the saved file after a roll-back. Errors are collected, not
 * raised.
 */
#include "areas/distroretail/clsDistroRetailImport.h"

#include <QPointer>

#include "areas/distroretail/SalesWorksheet.h"
#include "common/FrameWork.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegionSales.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/clsMsgBoxExt.h"
#include "ui/fSystemGeneral.h"

using basic::Variant;

namespace {

constexpr const char* kMaster = "Master";
constexpr int kCurrencyType = 6;
constexpr int kLongType = 3;
constexpr int kTextType = 8;

// Gives "[source] number - description", the form used in every collected error message.
std::string errorText(const basic::Error& e) {
    return "[" + e.source() + "] " + std::to_string(e.number()) + " - " + e.description();
}

// A text counts as a date when CDate accepts it. Any basic::Error from the conversion means it
// does not.
bool isDateText(const std::string& text) {
    try {
        basic::CDate(Variant(text));
        return true;
    } catch (const basic::Error&) {
        return false;
    }
}

// A sum as the report's cells carry it: digits and a point, no separators.
std::string amountText(basic::Currency amount) { return Variant(amount).toString(); }

}  // namespace

// showReport_ shows the report modally. askSheet_ gives the Yes/No/All box's answer as an int,
// which ImportSheets compares with vbYes and with -1.
clsDistroRetailImport::clsDistroRetailImport()
    : showReport_([](fSystemGeneral& report) { report.ShowModal(); }),
      askSheet_([](const std::string& prompt, const std::string& title) {
          return int(clsMsgBoxExt().DisplayMsgBoxYesNoAll(prompt, title));
      }) {}

clsDistroRetailImport::~clsDistroRetailImport() {
    // A workbook the caller never imported (it declined at the re-import question) is
    // closed unsaved.
    try {
        master_.reset();
        // excel_ is set by setExcelFile and reset by closeWorkbook. This branch therefore runs
        // only when LoadSpreadsheet never closed the book.
        if (excel_) {
            excel_->setDisplayAlerts(false);
            excel_->Quit();
        }
    } catch (...) {}
}

// ---- opening ----

void clsDistroRetailImport::setExcelFile(const std::string& path) {
    path_ = path;
    try {
        // From here until closeWorkbook or the destructor quits it, the application belongs to
        // this object.
        excel_ = std::make_unique<workbook::Application>();
        excel_->setDisplayAlerts(false);
        auto book = excel_->Workbooks().Open(path);
        state_.setResultWorkBook(book);
        oldFormat_ = book->isOldFormat();
        // An .xls keeps no names: each sheet gets its seven at the template's cells.
        if (oldFormat_)
            for (const auto& sheet : book->WorksheetList()) distroretail::RestoreSheetNames(*sheet);
        // The master is found by its exact name. Without it, every later step has nothing to read.
        for (const auto& sheet : book->WorksheetList())
            if (sheet->Name() == kMaster) master_ = sheet;
        // This raise only reaches the catch below. master_ stays empty, so PreviousImport and
        // LoadSpreadsheet then refuse to run.
        if (!master_) basic::Raise(9, "[clsDistroRetailImport.ExcelFile]", "The workbook has no sheet named \"Master\".");
    } catch (const basic::Error& e) {
        collect("Critical Error in clsDistroRetailImport.ExcelFile: " + errorText(e));
    }
}

// setExcelFile must have found a master first; otherwise ErrNoMasterSheet is raised to the caller.
bool clsDistroRetailImport::PreviousImport() {
    try {
        if (!master_)
            basic::Raise(ErrNoMasterSheet, "[clsDistroRetailImport.PreviousImport]",
                         "Need to assign ExcelFile property before checking import status.");
        return SheetPreviouslyImported(*master_);
    } catch (...) { basic::Reraise("[clsDistroRetailImport_PreviousImport]"); }
}

std::string clsDistroRetailImport::namedText(workbook::Worksheet& sheet, const char* name) {
    const Variant value = sheet.Range(name).Value();
    // A date typed over the exported text reads as the text the export writes.
    if (value.varType() == basic::vbDate) return basic::Format(value, "mm/dd/yyyy");
    // Any other value is turned into text by ConvertType. The callers treat an empty result as the
    // value being absent.
    return FrameWork::ConvertType(value, kTextType).toString();
}

bool clsDistroRetailImport::SheetPreviouslyImported(workbook::Worksheet& sheet) {
    // A sheet counts as imported when PrevImportFlag holds anything. FlagAsImported writes true
    // there, and ClearImportMarks empties it.
    try { return !namedText(sheet, "PrevImportFlag").empty(); }
    catch (...) { basic::Reraise("[clsDistroRetailImport_SheetPreviouslyImported]"); }
}

void clsDistroRetailImport::FlagAsImported(workbook::Worksheet& sheet) {
    try {
        // The flag is read before it is written. Only sheets this run turned from unmarked to
        // marked go into markedSheets_, so ClearImportMarks leaves sheets marked by earlier runs
        // as they are.
        const bool before = SheetPreviouslyImported(sheet);
        sheet.Range("PrevImportFlag").setValue(Variant(true));
        sheet.Range("PrevImportText").setValue(Variant("'" + std::string(distroretail::kImportedText)));
        if (!before) markedSheets_.push_back(sheet.Name());
    } catch (...) { basic::Reraise("[clsDistroRetailImport_FlagAsImported]"); }
}

bool clsDistroRetailImport::HasImportDuplicates() const {
    // purchaseDate_ is set by LoadSpreadsheet. Before that, or when it is not a date, the answer
    // is false without asking the database; otherwise any nonzero result means duplicates.
    if (!isDateText(purchaseDate_)) return false;
    return gDB().GetRetailerSalesImportCheckSums(purchaseDate_) != 0;
}

// ---- the run ----

int32_t clsDistroRetailImport::LoadSpreadsheet() {
    // Stays 0 until a batch is known.
    int32_t result = 0;
    // Whoever calls it: a user who may not change data imports nothing.
    const auto user = gAppSetting().Permissions();
    // A missing permission object counts as having no right. The workbook is closed before
    // anything is written to it.
    if (!user || !user->MayChangeData()) {
        collect("You may not change data: nothing was imported.");
        closeWorkbook();
        return 0;
    }
    try {
        auto book = state_.ResultWorkBook();
        if (!book || !master_)
            basic::Raise(basic::err::ObjectVariableNotSet, "[clsDistroRetailImport.LoadSpreadsheet]",
                         "Object variable or With block variable not set");
        // ConfirmVersion sets serial_ and batchID_ only when VersionID reads as a version. A
        // missing or unreadable version just adds a warning.
        ConfirmVersion();
        // With no batch known, the user may create one. It gets a new serial registered with the
        // master's PurchaseDate, and that serial is written into VersionID and saved at once, so
        // the workbook names the batch its rows go to.
        if (batchID_ == 0) {
            if (forms::MsgBox("Can't find serial number, create one?", forms::vbYesNo + forms::vbCritical) != forms::vbYes) {
                forms::MsgBox("Import cancelled.");
                closeWorkbook();
                return 0;
            }
            serial_ = FrameWork::GetTimeStampSerial();
            batchID_ = gDB().CreateRetailerSalesBatch(serial_, namedText(*master_, "PurchaseDate"));
            // A batch that got no identity is none: its rows could never be found again.
            if (batchID_ < 1) {
                batchID_ = 0;
                forms::MsgBox("Cannot find or obtain a serial number.  Import cancelled.");
                closeWorkbook();
                return 0;
            }
            master_->Range("VersionID").setValue(Variant("'" + FrameWork::GetVersionString() + ":" + serial_));
            saveWorkbook();
        }
        // From here the batch ID is returned even if a later step fails. A failure before this
        // line returns 0.
        result = batchID_;
        purchaseDate_ = namedText(*master_, "PurchaseDate");
        state_.setLastProductColumn(GetLastProductColumn());
        // The total column sits just right of the last product, and rowKind reads each row's total
        // there.
        state_.setLastColumn(state_.LastProductColumn() + 1);
        // TotalStoreRows bounds every sheet's read: rows run from kFirstStoreRow up to it, for
        // example rows 5 to 12 when it holds 12.
        state_.setLastStoreRow(basic::CLng(FrameWork::ConvertType(master_->Range("TotalStoreRows").Value(), kLongType)));
        ImportSheets();
        // The master is flagged after the distributor sheets, whether or not any were imported,
        // and is saved along with their flags.
        FlagAsImported(*master_);
        saveWorkbook();
    } catch (const basic::Error& e) {
        collect("Critical Error in clsDistroRetailImport.LoadSpreadsheet: " + errorText(e));
    }
    closeWorkbook();
    return result;
}

// savedFile_ keeps what Save returns. ClearImportMarks reopens that file and does nothing while it
// is empty.
void clsDistroRetailImport::saveWorkbook() { savedFile_ = state_.ResultWorkBook()->Save(); }

void clsDistroRetailImport::closeWorkbook() {
    // Marks written before a failure are kept, as the spreadsheet saves on closing.
    try {
        master_.reset();
        if (auto book = state_.ResultWorkBook()) {
            // The book is saved only when the run got as far as a batch or a mark. A refusal or
            // cancel before that leaves the file untouched.
            if (!book->Saved() && (batchID_ > 0 || !markedSheets_.empty())) saveWorkbook();
            book->Close(false);
        }
        state_.setResultWorkBook(nullptr);
        // Quitting and resetting excel_ leaves the destructor nothing to do. Errors while closing
        // are swallowed, so they never replace the run's result.
        if (excel_) {
            excel_->setDisplayAlerts(false);
            excel_->Quit();
            excel_.reset();
        }
    } catch (...) {}
}

void clsDistroRetailImport::ConfirmVersion() {
    try {
        const std::string version = namedText(*master_, "VersionID");
        if (version.empty()) {
            collect("Can't find Version information in Import spreadsheet -- spreadsheet might be invalid.  Will attempt "
                    "import anyway...");
            return;
        }
        try {
            // The version is only checked for readability; its value is not compared with this
            // program's.
            FrameWork::GetVersionNumberFromString(version);
        } catch (const basic::Error&) {
            collect("Can't read Version information in Import spreadsheet -- spreadsheet might be invalid.  Will attempt "
                    "import anyway...");
            return;
        }
        // The serial after the version names the batch. A batch ID of 0 makes LoadSpreadsheet
        // offer to create a new one.
        serial_ = FrameWork::GetSerialNumberFromString(version);
        batchID_ = gDB().GetRetailerSalesBatchID(serial_);
    } catch (...) { basic::Reraise("[clsDistroRetailImport_ConfirmVersion]"); }
}

// Row 1 of the master is scanned from kFirstProductColumn, and the column before the first empty
// heading is the last product. Headings in columns 6 to 9 give 9. An empty column 6 gives 5, which
// ShowValidationReport refuses as having no products. With no empty heading up to column 256, the
// result is 256.
int32_t clsDistroRetailImport::GetLastProductColumn() {
    try {
        for (int32_t column = distroretail::kFirstProductColumn; column <= 256; ++column)
            if (master_->Cells(1, column).Text().empty()) return column - 1;
        return 256;
    } catch (...) { basic::Reraise("[clsDistroRetailImport_GetLastProductColumn]"); }
}

void clsDistroRetailImport::ImportSheets() {
    try {
        for (const auto& sheet : state_.ResultWorkBook()->WorksheetList()) {
            if (sheet->Name() == kMaster) continue;
            int answer;
            // Sheets already flagged get a plain Yes/No duplication question, and new ones get
            // askSheet_. An answer of -1 stops asking and goes on to store what was read so far.
            if (SheetPreviouslyImported(*sheet)) {
                answer = forms::MsgBox("The worksheet titled '" + sheet->Name() +
                                           "' is marked as having been imported already -- do you want to re-import it?"
                                           "\r\n(Re-importing a previous spreadsheet may cause duplicate Sales data to be "
                                           "entered.)",
                                       forms::vbYesNo, "Confirm Duplication");
            } else {
                answer = askSheet_("Import data from sheet '" + sheet->Name() + "'?", "Load Data");
            }
            if (answer == forms::vbYes) {
                distributorRegionID_ = basic::CLng(sheet->Range("DistributorRegionID").Value());
                // Reading stops when ReadLine reports the sheet's end or the last store row has
                // been read.
                for (row_ = distroretail::kFirstStoreRow;; ++row_)
                    if (!ReadLine(*sheet, row_) || row_ == state_.LastStoreRow()) break;
                // A sheet is flagged as soon as its rows are read, before anything is stored. If
                // storeRows later fails, the flag stays for ClearImportMarks to remove.
                FlagAsImported(*sheet);
            } else if (answer == -1) {
                break;
            }
        }
        // storeRows also runs after a -1 answer, so the sheets answered Yes before it are stored.
        storeRows();
        ShowValidationReport();
    } catch (const basic::Error& e) {
        // An error raised before storeRows leaves the pending rows unstored, and the report is not
        // shown.
        collect("Error during Import: " + errorText(e) + "\r\nCouldn't process row " + std::to_string(row_));
    }
}

// An empty total cell marks the sheet's end. A zero total is a store with nothing to import, and
// reading goes on. Any other total means the row has amounts.
clsDistroRetailImport::RowKind clsDistroRetailImport::rowKind(workbook::Worksheet& sheet, int32_t row) const {
    auto total = sheet.Cells(row, state_.LastColumn());
    if (total.Text().empty()) return RowKind::End;
    if (basic::CCur(FrameWork::ConvertType(total.Value(), kCurrencyType)) == basic::Currency()) return RowKind::Nothing;
    return RowKind::Amounts;
}

void clsDistroRetailImport::collectRowFailure(int32_t row, const basic::Error& e) {
    collect("ReadLine: Couldn't interpret data for row " + std::to_string(row) + " -- skipping this row.\r\nThe Error Was: " +
            errorText(e));
}

bool clsDistroRetailImport::ReadLine(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Returns false only at the end row. A row that fails to convert is reported and skipped,
        // but reading goes on.
        if (const RowKind kind = rowKind(sheet, row); kind != RowKind::Amounts) return kind == RowKind::Nothing;
        // Read and converted now, stored with every other row in one unit of work once all
        // sheets were asked for (storeRows): a run ended at a later sheet's question, or killed
        // there, has stored nothing.
        PendingRow pending;
        pending.row = row;
        pending.distributorRegionID = distributorRegionID_;
        // Column 1 holds the region key. A key that is not a number raises, and the row is
        // skipped.
        pending.regionID = basic::CLng(sheet.Cells(row, 1).Value());
        // Every amount from every sheet carries the master's purchase date.
        const basic::Date date = basic::CDate(Variant(purchaseDate_));
        for (int32_t column = distroretail::kFirstProductColumn; column <= state_.LastProductColumn(); ++column) {
            auto cell = sheet.Cells(row, column);
            const Variant value = cell.Value();
            // Blank and non-numeric product cells are skipped, so a row keeps only its typed
            // amounts. The product ID is the number in the master's row 1 above that column.
            if (cell.Text().empty() || !basic::IsNumeric(value)) continue;
            pending.amounts.push_back({basic::CLng(master_->Cells(1, column).Value()), date, basic::CCur(value)});
        }
        pendingRows_.push_back(std::move(pending));
        return true;
    } catch (const basic::Error& e) {
        collectRowFailure(row, e);
        return true;
    }
}

void clsDistroRetailImport::storeRows() {
    // All or nothing: a row the database refuses takes every other row back with it, and the
    // caller rolls the run back for its error.
    int32_t stored = 0, row = 0;
    try {
        UnitOfWork uow;
        for (const PendingRow& pending : pendingRows_) {
            row = pending.row;
            // Each row's sales attach to the relation between its sheet's distributor and its
            // region, looked up again for every row.
            auto relation = gDB().GetDistributorRetailerRegion(pending.distributorRegionID, pending.regionID);
            relation->UpdateRow();
            for (const PendingAmount& amount : pending.amounts) {
                auto sales = gDB().CreateRetailerRegionSalesFromDistroRetail(*relation);
                sales->setProductTypeID(amount.productTypeID);
                sales->setRetailerRegionSalesDate(amount.date);
                sales->setRetailerRegionSalesAmt(amount.amount);
                // Every stored sale carries this run's batch, which is how the batch finds its
                // rows.
                sales->setRetailerSalesBatchID(batchID_);
                sales->AddRow();
                ++stored;
            }
        }
        uow.Commit();
        // rowsStored_ grows only after the commit, so a refused unit adds nothing to the count.
        rowsStored_ += stored;
    } catch (const basic::Error& e) {
        collect("Error during Import: " + errorText(e) + "\r\nCouldn't store row " + std::to_string(row) +
                "; nothing was stored.");
    }
    // Pending rows are cleared in both outcomes, so a later call does not store them twice.
    pendingRows_.clear();
}

bool clsDistroRetailImport::ReadLineTotals(workbook::Worksheet& sheet, int32_t sheetNumber, int32_t row) {
    try {
        // The checks match ReadLine's, so the report sums exactly the cells an import would read,
        // adding each into productTotals_ instead of storing it.
        if (const RowKind kind = rowKind(sheet, row); kind != RowKind::Amounts) return kind == RowKind::Nothing;
        basic::CLng(sheet.Cells(row, 1).Value());   // a key that is no number fails the row, as on import
        for (int32_t column = distroretail::kFirstProductColumn; column <= state_.LastProductColumn(); ++column) {
            auto cell = sheet.Cells(row, column);
            const Variant value = cell.Value();
            if (cell.Text().empty() || !basic::IsNumeric(value)) continue;
            // column - 5 maps kFirstProductColumn (6) to product 1, the first index the report
            // reads. sheetNumber counts distributor sheets from 1.
            auto& sum = productTotals_[size_t(column - 5)][size_t(sheetNumber)];
            sum = sum + basic::CCur(value);
        }
        return true;
    } catch (const basic::Error& e) {
        collectRowFailure(row, e);
        return true;
    }
}

void clsDistroRetailImport::ShowValidationReport() {
    try {
        auto book = state_.ResultWorkBook();
        // Counts the product columns from 6 to the last: a last column of 9 gives 4.
        const int32_t products = state_.LastProductColumn() - 5;
        const int32_t sheets = book->WorksheetCount();
        if (products < 1)
            basic::Raise(basic::err::SubscriptOutOfRange, "[clsDistroRetailImport_ShowValidationReport]",
                         "The workbook has no product columns.");
        // Both tables are sized one past their counts and used from index 1. sheets includes the
        // master, so the report's rows 1 to sheets − 1 hold the distributor sheets below the
        // heading row.
        sheetList_.assign(size_t(sheets) + 1, {});
        productTotals_.assign(size_t(products) + 1, std::vector<basic::Currency>(size_t(sheets) + 1));
        // With No, the default button, only sheets flagged as imported are totalled. Yes totals
        // every sheet.
        const int all = forms::MsgBox(
            "Show all transactions in validation report?\r\n\r\nThe defaut validation report will show only imported "
            "transactions.\r\nClick \"Yes\" to show all transactions in validation report?",
            forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        int32_t n = 0;
        for (const auto& sheet : book->WorksheetList()) {
            row_ = distroretail::kFirstStoreRow;
            if (sheet->Name() == kMaster) {
                // The master adds no totals. The key in its first store row selects the database
                // summary further down.
                topRetailerID_ = basic::CLng(master_->Cells(distroretail::kFirstStoreRow, 1).Value());
                continue;
            }
            ++n;
            sheetList_[size_t(n)] = {namedText(*sheet, "DistributorRegionID"), namedText(*sheet, "Title")};
            if (SheetPreviouslyImported(*sheet) || all == forms::vbYes)
                for (;; ++row_)
                    if (!ReadLineTotals(*sheet, n, row_) || row_ == state_.LastStoreRow()) break;
        }

        std::vector<std::string> headings;
        std::string format = "|";
        for (int32_t column = distroretail::kFirstProductColumn; column <= state_.LastProductColumn(); ++column) {
            // Row 4 of the master holds the product headings. They title the report's columns and
            // are matched, case aside, against the summary's field names.
            headings.push_back(master_->Cells(4, column).Text());
            format += "|" + headings.back();
        }
        format += "|Total";

        QPointer<fSystemGeneral> report = new fSystemGeneral();
        report->Load();
        report->setFixedCols(2);
        report->setFixedRows(1);
        report->setRows(sheets);
        // The columns are the key and the title (both fixed), one per product, then the total. The
        // key column is hidden further down.
        report->setCols(2 + products + 1);
        report->setColumnHeadings(format);
        report->setReportName("Retailer Sales Import Report " +
                              basic::Format(Variant(basic::Date::now()), "mmmm dd, yyyy  hh:mm:ss AMPM"));
        // Grid row i shows distributor sheet i, counted in workbook order by the loop above.
        for (int32_t sheet = 1; sheet < sheets; ++sheet) {
            report->setText(sheet, 0, sheetList_[size_t(sheet)].first);
            report->setText(sheet, 1, sheetList_[size_t(sheet)].second);
            basic::Currency sum;
            for (int32_t product = 1; product <= products; ++product) {
                const basic::Currency amount = productTotals_[size_t(product)][size_t(sheet)];
                report->setText(sheet, 1 + product, amountText(amount));
                sum = sum + amount;
            }
            report->setText(sheet, 2 + products, amountText(sum));
        }
        auto summary = gDB().GetRetailerSalesImportCheckSummary(purchaseDate_, topRetailerID_);
        for (; !summary->EOF_(); summary->MoveNext()) {
            std::string line = FrameWork::ConvertType(summary->Fields(Variant("DistributorRegionID")).Value(), kTextType).toString() +
                               "\t" +
                               FrameWork::ConvertType(summary->Fields(Variant("DistributorRegionName")).Value(), kTextType).toString();
            basic::Currency sum;
            for (const auto& heading : headings) {
                // A product the summary has no column for holds nothing of the month.
                basic::Currency amount;
                for (long f = 0; f < summary->Fields().Count(); ++f) {
                    auto field = summary->Fields(Variant(int32_t(f)));
                    if (basic::LCase(field.Name()) == basic::LCase(heading)) {
                        amount = basic::CCur(FrameWork::ConvertType(field.Value(), kCurrencyType));
                        break;
                    }
                }
                // Database lines are added as tab-separated text with each amount negated. The
                // column format shows them in parentheses, so a stored 120.00 reads (120.00).
                line += "\t" + amountText(basic::Currency() - amount);
                sum = sum + amount;
            }
            line += "\t" + amountText(basic::Currency() - sum);
            report->VSGrid->AddItem(line);
        }
        summary->Close();
        for (int32_t column = 2; column <= 2 + products; ++column)
            report->VSGrid->setColFormat(column, "#,##0.00;(#,##0.00)");
        report->setColHidden(0, true);
        report->setSortBy(0, 2, 1);
        report->UpdateState();
        // The QPointer becomes null if the form is destroyed while shown, which the check below
        // relies on.
        showReport_(*report);
        if (report && report->isLoaded()) report->Unload();
    } catch (const basic::Error& e) {
        collect("Error during Import: " + errorText(e) + "\r\nCouldn't process row " + std::to_string(row_));
    }
}

// ---- after a roll-back ----

bool clsDistroRetailImport::ClearImportMarks() {
    // Nothing needs undoing when no sheet was newly marked or the workbook was never saved, and
    // either case reports success.
    if (markedSheets_.empty() || savedFile_.empty()) return true;
    try {
        workbook::Application excel;
        excel.setDisplayAlerts(false);
        // The saved file is reopened in a new application, because closeWorkbook has already quit
        // the one used for the run.
        auto book = excel.Workbooks().Open(savedFile_);
        for (const auto& name : markedSheets_) {
            auto sheet = book->findWorksheet(name);
            // A sheet that is missing, or found under another name, is passed over.
            if (!sheet || sheet->Name() != name) continue;
            sheet->Range("PrevImportFlag").setValue(Variant());
            sheet->Range("PrevImportText").setValue(Variant());
        }
        book->Save();
        book->Close(false);
        excel.Quit();
        // The list is cleared only after a successful save. A false result means the file may
        // still carry the marks.
        markedSheets_.clear();
        return true;
    } catch (const basic::Error&) {
        return false;
    }
}
