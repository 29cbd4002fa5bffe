#pragma once
// The incentive request forms ("Incentive Request Forms" under the builder and the retailer
// reports): for a year, one workbook (IncentiveRequestForm.xlt) per qualifying top-level builder
// or retailer, with its address, phone and fax split into area code and number, the date, a
// title with the year, and each mill's share of last year's mill allocations; each form is
// filed in a folder per regional sales manager and, below it, per field manager, under the
// chosen name with the customer's name put in. One object runs one report; each form's
// workbook is closed however the run ends.
#include <cstdint>
#include <string>
#include <vector>

#include "common/clsUtil.h"
#include "reports/IReportCriteria.h"
#include "reports/sales/SalesWorkbook.h"

class clsReportIncentiveRequest {
public:
    // Mode 1 builders, any other retailers. YearText is the year picker's date as text (one a
    // year on when it is no date). Saves one form per customer; returns "" always.
    std::string CreateReport(const std::string& YearText, int32_t ReportMode, const std::string& TemplateDir,
                             IReportCriteria& Caller);

    // A phone or fax number as the form shows it: the area code and the number ("555-1234"),
    // both empty when the text is no number of ten or seven digits.
    static void SplitPhoneNumber(const std::string& PhoneText, std::string& AreaCode, std::string& PhoneNumber);
    // Where a form is saved: below the chosen name's folder, in the regional and then the field
    // manager's folder (none for an empty name or one of dots alone), the chosen file name with " " + the customer's
    // name put before each dot.
    static std::string FormFileName(const std::string& keptName, const std::string& rsmFolder,
                                    const std::string& ftmFolder, const std::string& customerPart);

private:
    // The names of the mode's sheet, in the order the form is filled.
    struct NameSet {
        std::string keepSheet, dropSheet, customerSQL, millSQL;
        std::string title, customer, contact, address, city, state, phone, fax, mills, email;
    };
    void PopulateReport(const std::string& TemplateDir, IReportCriteria& Caller, const NameSet& names);
    std::string customerSQL(const std::string& baseSQL, IReportCriteria& Caller, bool retailer) const;
    void PopulateMillAllocationPercent(const std::string& millSQL, const std::string& anchorName, int32_t regionID);
    void CloseWorkBook(IReportCriteria& Caller);

    int32_t mode_ = 0;
    int32_t year_ = 0;   // the year asked for; the figures are the year before's
    std::string periodStart_, periodEnd_;
    std::string customerName_, rsmFolder_, ftmFolder_;
    std::string keptName_;
    clsUtil util_;
    reports::sales::ReportWorkbook book_;
};
