/*
 * Builds the import audit and writes it onto the workbook's results sheet.
 * SalesImportAudit::AddRecord trims the customer name and status, finds or makes the customer,
 * which finds or makes its status record, and that record adds the amount and counts the row. Both
 * lookups go through AuditList::findOrAdd, so customers and statuses keep the order they first
 * appeared in. WriteAuditSheet then finds or adds the sheet and hands the audit to
 * SalesImportAuditReport, which writes the heading row and then each customer's status rows from
 * row 2.
 */
#include "areas/feeds/SalesImportAudit.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"

namespace feeds {

template <class Item>
template <class Make>
Item& AuditList<Item>::findOrAdd(const std::string& key, Make make) {
    // Only the lookup uses the folded key; `make` names a new entry with the key as given, so
    // "ACME" then "Acme" make one entry shown as "ACME".
    const std::string folded = basic::FoldTextBlind(key);
    auto found = index_.find(folded);
    if (found != index_.end()) return *items_[found->second];
    auto item = std::make_shared<Item>();
    make(*item);
    items_.push_back(item);
    // The index keeps positions in items_, and each item lives in its own shared_ptr, so a
    // reference returned earlier stays valid when the vector grows.
    index_.emplace(folded, items_.size() - 1);
    return *item;
}

void SalesImportAuditRecord::AddRecord(basic::Currency amount) {
    salesTotal_ += amount;
    // The count is checked before the increment, so it raises at INT32_MAX instead of wrapping to
    // a negative number.
    if (recordTotal_ == INT32_MAX) basic::Raise(basic::err::Overflow, "Ledgra", "Overflow");
    ++recordTotal_;
}

SalesImportAuditRecord& SalesImportAuditCustomer::getRecord(const std::string& status) {
    try {
        return records_.findOrAdd(status, [&](SalesImportAuditRecord& r) { r.setStatus(status); });
    } catch (...) { basic::Reraise("[SalesImportAuditCustomer.getRecord]"); }
}

void SalesImportAuditCustomer::AddRecord(basic::Currency amount, const std::string& status) {
    try {
        getRecord(status).AddRecord(amount);
    } catch (...) { basic::Reraise("[SalesImportAuditCustomer_AddRecord]"); }
}

SalesImportAuditCustomer& SalesImportAudit::getCustomer(const std::string& name) {
    try {
        return customers_.findOrAdd(name, [&](SalesImportAuditCustomer& c) { c.setCustomerName(name); });
    } catch (...) { basic::Reraise("[SalesImportAudit_getCustomer]"); }
}

void SalesImportAudit::AddRecord(const std::string& customerName, basic::Currency amount,
                                       const std::string& status) {
    try {
        getCustomer(basic::Trim(customerName)).AddRecord(amount, basic::Trim(status));
    } catch (...) { basic::Reraise("[SalesImportAudit_AddRecord]"); }
}

std::optional<basic::Currency> AuditAmount(const basic::Variant& value) {
    // An empty cell gives a zero amount, not nothing, so its row is still counted with its status.
    if (value.isEmpty()) return basic::Currency();
    // Error values are tested first, so CCur is never handed one.
    if (formula::isError(value)) return std::nullopt;
    // The conversion the import stored the line's amount with, so that the audit counts what was
    // stored: a date-formatted amount as its serial, a Boolean as 0 or -1.
    try {
        return basic::CCur(value);
    } catch (const basic::Error&) {
        return std::nullopt;
    }
}

void SalesImportAuditReport::WriteAuditReport(const std::shared_ptr<workbook::Worksheet>& worksheet,
                                                     const SalesImportAudit& audit) {
    try {
        sheet_ = worksheet;
        WriteHeader();
        // Row 1 holds the headings. WriteCustomer returns the next free row, so customers follow
        // each other with no gap. For example, a customer with two statuses that starts at row 2
        // fills rows 2 and 3, and the next customer starts at row 4.
        int32_t row = 2;
        for (const auto& customer : audit.Customers()) row = WriteCustomer(row, *customer);
    } catch (...) { basic::Reraise("[SalesImportAuditReport_WriteAuditReport]"); }
}

void SalesImportAuditReport::WriteHeader() {
    try {
        const char* const headings[] = {"Customer Name", "Status", "# of Records", "Total Sales ($)"};
        for (int32_t c = 1; c <= 4; ++c) PutText(sheet_->Cells(1, c), headings[c - 1]);
    } catch (...) { basic::Reraise("[SalesImportAuditReport_WriteHeader]"); }
}

int32_t SalesImportAuditReport::WriteCustomer(int32_t row, const SalesImportAuditCustomer& customer) {
    try {
        PutText(sheet_->Cells(row, 1), customer.CustomerName());
        // The post-increment writes each status on its own row, and the loop leaves `row` one past
        // the customer's last line.
        for (const auto& record : customer.Records()) WriteRecord(row++, *record);
        return row;
    } catch (...) { basic::Reraise("[SalesImportAuditReport_WriteCustomer]"); }
}

void SalesImportAuditReport::WriteRecord(int32_t row, const SalesImportAuditRecord& record) {
    try {
        PutText(sheet_->Cells(row, 2), record.status());
        sheet_->Cells(row, 3).setValue(basic::Variant(record.RecordTotal()));
        sheet_->Cells(row, 4).setValue(basic::Variant(record.SalesTotal()));
    } catch (...) { basic::Reraise("[SalesImportAuditReport_WriteRecord]"); }
}

void WriteAuditSheet(workbook::Workbook& book, const std::string& sheetName, const SalesImportAudit& audit) {
    std::shared_ptr<workbook::Worksheet> results;
    try {
        results = book.findWorksheet(sheetName);
        if (!results) results = book.AddWorksheet(nullptr, sheetName);
    } catch (...) { basic::Reraise("[CreateAuditReportSheet]"); }
    SalesImportAuditReport writer;
    writer.WriteAuditReport(results, audit);
    // The writer is local, so its hold on the sheet goes with it anyway; CloseWorksheet releases
    // the sheet as soon as the summary is written.
    writer.CloseWorksheet();
}

}  // namespace feeds
