#pragma once
// The summary a sales import writes into the workbook it imported, on its results sheet ("Import
// Results", "TamberPly Import Results"): for each customer, one line per import status with the number of rows and their
// total sales. Customers and, within a customer, statuses keep the order they first appeared
// in; both are known by their text trimmed of blanks, without regard to letter case, and are
// shown as first spelt. An empty name or status is grouped under the empty text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"

namespace workbook { class Worksheet; class Workbook; }

namespace feeds {

// The status of a sheet row that stored nothing (its Critical exception says why).
inline constexpr const char* kNotImported = "Not Imported";

class SalesImportAuditRecord {
public:
    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }
    basic::Currency SalesTotal() const { return salesTotal_; }
    int32_t RecordTotal() const { return recordTotal_; }
    // One more row of this status; the status argument is not used. Overflow raises 6.
    void AddRecord(const std::string& /*status*/, basic::Currency amount) { AddRecord(amount); }
    void AddRecord(basic::Currency amount);

private:
    std::string status_;
    basic::Currency salesTotal_;
    int32_t recordTotal_ = 0;
};

// A keyed list in order of first appearance: keys compare case-blind.
template <class Item>
class AuditList {
public:
    const std::vector<std::shared_ptr<Item>>& items() const { return items_; }
    // The entry of the key, made (and named by `make`) when there is none yet.
    template <class Make> Item& findOrAdd(const std::string& key, Make make);

private:
    std::vector<std::shared_ptr<Item>> items_;
    std::unordered_map<std::string, size_t> index_;
};

class SalesImportAuditCustomer {
public:
    const std::string& CustomerName() const { return name_; }
    void setCustomerName(std::string name) { name_ = std::move(name); }
    const std::vector<std::shared_ptr<SalesImportAuditRecord>>& Records() const { return records_.items(); }
    void AddRecord(basic::Currency amount, const std::string& status);

private:
    SalesImportAuditRecord& getRecord(const std::string& status);
    std::string name_;
    AuditList<SalesImportAuditRecord> records_;
};

class SalesImportAudit {
public:
    const std::vector<std::shared_ptr<SalesImportAuditCustomer>>& Customers() const { return customers_.items(); }
    // The name and status are trimmed of blanks first.
    void AddRecord(const std::string& customerName, basic::Currency amount, const std::string& status);

private:
    SalesImportAuditCustomer& getCustomer(const std::string& name);
    AuditList<SalesImportAuditCustomer> customers_;
};

// A sales amount cell's value as the audit counts it, converted as the import converts it: an
// empty cell as 0; nothing for a text that is no number, a number beyond the currency range or an
// error value (#DIV/0!, #N/A), which made its row's Critical exception: the audit passes over such
// a cell rather than failing the whole import.
std::optional<basic::Currency> AuditAmount(const basic::Variant& value);

// Writes the summary: a heading row ("Customer Name", "Status", "# of Records", "Total Sales
// ($)"), then from row 2 each customer's lines, its name on the first only. Values only: no
// fonts, widths or formats. Texts go in as they stand (never read as numbers or formulas).
class SalesImportAuditReport {
public:
    void WriteAuditReport(const std::shared_ptr<workbook::Worksheet>& worksheet, const SalesImportAudit& audit);
    void CloseWorksheet() { sheet_.reset(); }

private:
    void WriteHeader();
    int32_t WriteCustomer(int32_t row, const SalesImportAuditCustomer& customer);
    void WriteRecord(int32_t row, const SalesImportAuditRecord& record);
    std::shared_ptr<workbook::Worksheet> sheet_;
};

// The results sheet of the workbook (`sheetName`, added after the last sheet when there is none)
// with the audit written on it.
void WriteAuditSheet(workbook::Workbook& book, const std::string& sheetName, const SalesImportAudit& audit);

}  // namespace feeds
