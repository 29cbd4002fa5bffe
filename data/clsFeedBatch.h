#pragma once
// One import of a feed's sales workbook (KPXBatch, TamberBatch): the workbook's path, when it was
// imported, and how many lines it stored for how much. The import inserts the row before its
// first line (the gateway's factory does) and writes the totals once it has read the workbook.
// An empty file name is stored as '', not Null; CreatedDate is the insert procedure's and never
// sent. The writes are "exec <Table>AddRow" (file name and totals) and "<Table>UpdateRow" (the
// ID first). A batch is never deleted: DeleteRow answers false.
#include "data/clsRecord.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"

class clsFeedBatch : public clsRecord {
public:
    int32_t BatchID() const { return batchID_; }
    void setBatchID(int32_t id) { batchID_ = id; }
    basic::Date CreatedDate() const { return createdDate_; }
    void setCreatedDate(basic::Date date) { createdDate_ = date; }
    const std::string& Filename() const { return filename_; }
    void setFilename(std::string name) { filename_ = std::move(name); }
    int32_t TotalRows() const { return totalRows_; }
    void setTotalRows(int32_t rows) { totalRows_ = rows; }
    basic::Currency TotalSales() const { return totalSales_; }
    void setTotalSales(basic::Currency total) { totalSales_ = total; }

protected:
    explicit clsFeedBatch(std::string recordName) : clsRecord(std::move(recordName), DeleteStyle::None) {}

    int32_t recordID() const override { return batchID_; }
    void setRecordID(int32_t id) override { batchID_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return ""; }
    void clearFields() override;
    // A Null in any of the five columns fails the read (invalid use of Null).
    void readFields(ado::Fields& fields) override;
    // The batch's lines carry its ID: an insert without one raises.
    int32_t insertRow() override { return insertRowWithIdentity(); }

private:
    std::string totalsText() const;

    int32_t batchID_ = 0;
    basic::Date createdDate_;
    std::string filename_;
    int32_t totalRows_ = 0;
    basic::Currency totalSales_;
};
