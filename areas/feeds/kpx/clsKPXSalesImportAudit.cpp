/*
 * Keeps the sales import's audit as a list of customers, each with one record per status that
 * holds a row count and a sum of amounts, and writes that audit to a worksheet. AddRecord trims
 * the customer name and the status, finds or adds the customer, then finds or adds the status
 * under it, and adds the amount to that record. Both lists keep the order in which their keys were
 * first met. WriteAuditReport writes the headings in row 1 and, from row 2 on, one row per status
 * of each customer, with the customer's name only on its first row.
 */
#include "areas/feeds/kpx/clsKPXSalesImportAudit.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

template <class Item>
template <class Make>
Item& AuditList<Item>::findOrAdd(const std::string& key, Make make) {
    // Keys are compared after basic::FoldTextBlind, so two names that fold alike share one item;
    // the item keeps the text it was first added with. The index stores positions into items_,
    // which only grows, so the positions stay valid.
    const std::string folded = basic::FoldTextBlind(key);
    auto found = index_.find(folded);
    if (found != index_.end()) return *items_[found->second];
    auto item = std::make_shared<Item>();
    make(*item);
    items_.push_back(item);
    index_.emplace(folded, items_.size() - 1);
    return *item;
}

// The status argument is unused because the record already holds its status. The count raises
// Overflow rather than going past INT32_MAX.
void clsKPXSalesImportAuditRecord::AddRecord(const std::string& /*status*/, basic::Currency amount) {
    salesTotal_ += amount;
    if (recordTotal_ == INT32_MAX) basic::Raise(basic::err::Overflow, "Ledgra", "Overflow");
    ++recordTotal_;
}

clsKPXSalesImportAuditRecord& clsKPXSalesImportAuditCustomer::getRecord(const std::string& status) {
    try {
        return records_.findOrAdd(status, [&](clsKPXSalesImportAuditRecord& r) { r.setStatus(status); });
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditCustomer.getRecord]"); }
}

void clsKPXSalesImportAuditCustomer::AddRecord(basic::Currency amount, const std::string& status) {
    try {
        getRecord(status).AddRecord(status, amount);
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditCustomer_AddRecord]"); }
}

clsKPXSalesImportAuditCustomer& clsKPXSalesImportAudit::getCustomer(const std::string& name) {
    try {
        return customers_.findOrAdd(name, [&](clsKPXSalesImportAuditCustomer& c) { c.setCustomerName(name); });
    } catch (...) { basic::Reraise("[clsKPXSalesImportAudit_getCustomer]"); }
}

void clsKPXSalesImportAudit::AddRecord(const std::string& customerName, basic::Currency amount,
                                       const std::string& status) {
    try {
        getCustomer(basic::Trim(customerName)).AddRecord(amount, basic::Trim(status));
    } catch (...) { basic::Reraise("[clsKPXSalesImportAudit_AddRecord]"); }
}

void clsKPXSalesImportAuditReport::WriteAuditReport(const std::shared_ptr<workbook::Worksheet>& worksheet,
                                                     const clsKPXSalesImportAudit& audit) {
    try {
        sheet_ = worksheet;
        WriteHeader();
        // Row 1 holds the headings. Each customer returns the row after its last status, which is
        // where the next customer starts.
        int32_t row = 2;
        for (const auto& customer : audit.Customers()) row = WriteCustomer(row, *customer);
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditReport_WriteAuditReport]"); }
}

void clsKPXSalesImportAuditReport::WriteHeader() {
    try {
        const char* const headings[] = {"Customer Name", "Status", "# of Records", "Total Sales ($)"};
        for (int32_t c = 1; c <= 4; ++c) feeds::PutText(sheet_->Cells(1, c), headings[c - 1]);
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditReport_WriteHeader]"); }
}

// Example: a customer with two statuses that starts at row 2 fills rows 2 and 3, with its name
// only in row 2, and returns 4.
int32_t clsKPXSalesImportAuditReport::WriteCustomer(int32_t row, const clsKPXSalesImportAuditCustomer& customer) {
    try {
        feeds::PutText(sheet_->Cells(row, 1), customer.CustomerName());
        for (const auto& record : customer.Records()) WriteRecord(row++, *record);
        return row;
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditReport_WriteCustomer]"); }
}

// Columns 2 to 4 follow the headings: status, number of records and sales total.
void clsKPXSalesImportAuditReport::WriteRecord(int32_t row, const clsKPXSalesImportAuditRecord& record) {
    try {
        feeds::PutText(sheet_->Cells(row, 2), record.status());
        sheet_->Cells(row, 3).setValue(basic::Variant(record.RecordTotal()));
        sheet_->Cells(row, 4).setValue(basic::Variant(record.SalesTotal()));
    } catch (...) { basic::Reraise("[clsKPXSalesImportAuditReport_WriteRecord]"); }
}
