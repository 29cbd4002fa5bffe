#pragma once
// The Sturdon builder program's workbooks: an invoice (one header of a builder region with its
// lines dated in the period) and a quarterly statement (a region's plans with their headings,
// and its payments up to the period's end beside them), from the templates "SturdonInvoice.xlt"
// and "SturdonStatement.xlt". For one region, or with region 0 for every region with activity in
// the period, one workbook per invoice header or per region; the result is the path of the last
// workbook saved, "" when nothing was saved. No command offers them yet: the report chooser
// keeps their options hidden.
//
//   Report_Sturdon().CreateStatement(0, "01/01/2005", "03/31/2005", templateDir, owner);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsUtil.h"
#include "reports/sales/SalesWorkbook.h"

class QWidget;

namespace reports::sturdon {

// The quarter the period ends in: "First Quarter" … "Fourth Quarter" ("" when the end is no
// date), so every period inside one quarter keeps its name.
std::string QuarterName(const std::string& startDate, const std::string& endDate);
// "ST-" and the invoice number, zero-padded to six digits at least and never cut.
std::string InvoiceNumber(int32_t headerID);
// The file of one workbook of a run of several: a base name without extension in its file name
// gets ".xlsx"; the suffix (cleaned of the characters a file name cannot hold) goes before the
// extension (the last "." of the file name; a "." in a folder does not count).
std::string SuffixedFileName(const std::string& baseName, const std::string& suffix);

}  // namespace reports::sturdon

class Report_Sturdon {
public:
    std::string CreateInvoice(int32_t regionID, const std::string& startDate, const std::string& endDate,
                              const std::string& templateDir, QWidget* owner);
    std::string CreateStatement(int32_t regionID, const std::string& startDate, const std::string& endDate,
                                const std::string& templateDir, QWidget* owner);

private:
    // One workbook to write: the region, the invoice header (invoices only) and the file suffix.
    struct Target {
        int32_t regionID = 0;
        int32_t headerID = 0;
        std::string suffix;
    };
    std::string run(bool statement, int32_t regionID, const std::string& startDate, const std::string& endDate,
                    const std::string& templateDir, QWidget* owner);
    std::vector<Target> invoiceTargets(int32_t regionID);
    std::vector<Target> statementTargets(int32_t regionID);
    void OpenTemplateWorkbook(const std::string& templateDir);
    int32_t GenerateInvoice(const Target& target);
    int32_t GenerateStatement(const Target& target);
    void WriteCell(const basic::Variant& value, const std::string& rangeName, int32_t rowOffset = 0,
                   int32_t columnOffset = 0);
    void WriteCustomerAddress(int32_t regionID, int32_t row);
    std::string FinishWorkbook(QWidget* owner);
    std::string SaveWorkbook(QWidget* owner);
    std::string fill(std::string sql, const std::vector<std::string>& values) const;

    reports::sales::ReportWorkbook book_;
    clsUtil util_;
    std::string startDate_, endDate_;
    bool statement_ = false;
    bool multiFile_ = false;
    std::string suffix_;
    std::string baseName_;
};
