#pragma once
// One sales line of a sales feed (KPXSales, TamberSales), pending until the database's
// processing books it as retailer sales: its date, the distributor's branch, customer, product
// and amount, the ship-to it is matched to (-1 or below 1: none), the ship-to name and address
// as the feed wrote them, and its import batch.
//
// Warehouse, Customer, ProductSize, ProductDesc, ImportedDate and ImportShipToID hold Null for a
// value whose text is empty and any other value as given; a new record leaves them unset, which
// counts as Null. A row read in takes them as they stand; a Null in any other column fails the
// read (invalid use of Null). The product description the import read from the workbook is held
// in memory only: a row read in leaves it as it was.
//
// The writes are "exec <Table>AddRow", "<Table>UpdateRow" (the ID first) and "<Table>DeleteRow"
// (the ID), <Table> being the table's name: thirteen values (not Imported, ImportedDate or
// Deleted), five texts as Null when empty and the ship-to name, city and state as ''. An insert
// that gives no identity raises: the import's exceptions and collection know a line by its ID.
#include "data/clsRecord.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"

class clsFeedSales : public clsRecord {
public:
    basic::Date ActivityDate() const { return activityDate_; }
    void setActivityDate(basic::Date date) { activityDate_ = date; }
    const basic::Variant& Warehouse() const { return warehouse_; }
    void setWarehouse(const basic::Variant& value) { warehouse_ = textOrNull(value); }
    const basic::Variant& Customer() const { return customer_; }
    void setCustomer(const basic::Variant& value) { customer_ = textOrNull(value); }
    const basic::Variant& ProductSize() const { return productSize_; }
    void setProductSize(const basic::Variant& value) { productSize_ = textOrNull(value); }
    const basic::Variant& ProductDesc() const { return productDesc_; }
    void setProductDesc(const basic::Variant& value) { productDesc_ = textOrNull(value); }
    basic::Currency SalesAmt() const { return salesAmt_; }
    void setSalesAmt(basic::Currency amount) { salesAmt_ = amount; }
    int32_t MajorMinorID() const { return majorMinorID_; }
    void setMajorMinorID(int32_t id) { majorMinorID_ = id; }
    const std::string& ShiptoName() const { return shipToName_; }
    void setShiptoName(std::string name) { shipToName_ = std::move(name); }
    const std::string& ShipToCity() const { return shipToCity_; }
    void setShipToCity(std::string city) { shipToCity_ = std::move(city); }
    const std::string& ShipToState() const { return shipToState_; }
    void setShipToState(std::string state) { shipToState_ = std::move(state); }
    bool Imported() const { return imported_; }
    void setImported(bool value) { imported_ = value; }
    const basic::Variant& ImportedDate() const { return importedDate_; }
    void setImportedDate(const basic::Variant& value) { importedDate_ = textOrNull(value); }
    const basic::Variant& ImportShipToID() const { return importShipToID_; }
    void setImportShipToID(const basic::Variant& value) { importShipToID_ = textOrNull(value); }
    int32_t BatchID() const { return batchID_; }
    void setBatchID(int32_t id) { batchID_ = id; }

protected:
    // `keyColumn` and `shipToColumn`: the table's key and its ship-to column ("KPXSalesID",
    // "KPXShipToID").
    clsFeedSales(std::string recordName, const char* keyColumn, const char* shipToColumn)
        : clsRecord(std::move(recordName), DeleteStyle::A), keyColumn_(keyColumn), shipToColumn_(shipToColumn) {}

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    int32_t insertRow() override { return insertRowWithIdentity(); }

    int32_t id_ = 0;
    int32_t shipToKey_ = 0;
    std::string workbookProductDesc_;

private:
    // The thirteen values the add and update procedures take, joined by ",".
    std::string valuesText() const;

    const char* keyColumn_;
    const char* shipToColumn_;
    basic::Date activityDate_;
    basic::Variant warehouse_, customer_, productSize_, productDesc_, importedDate_, importShipToID_;
    basic::Currency salesAmt_;
    int32_t majorMinorID_ = 0;
    std::string shipToName_, shipToCity_, shipToState_;
    bool imported_ = false;
    int32_t batchID_ = 0;
};
