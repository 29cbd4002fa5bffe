#pragma once
// What a feed import could not handle fully, one object per problem: an unexpected error
// (Critical), a row that fails validation, a ship-to whose retailer root or store was not found,
// a sales line whose ship-to or product was not found. An import keeps them in the order they
// arose (`KPXExceptions`); the exceptions windows list them. The four kinds about a record hold the
// very record object the import keeps, so a window that reads it later sees it stored, with its
// ID.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clsKPXSales;
class clsKPXShipTo;

class IKPXException {
public:
    virtual ~IKPXException() = default;
    virtual int32_t RowID() const = 0;
    virtual void setRowID(int32_t row) = 0;
    virtual std::string Message() const = 0;
    virtual void setMessage(const std::string& message) = 0;
    virtual int32_t ExceptionType() const = 0;
    virtual std::string ExceptionTypeString() const = 0;
};

using KPXExceptions = std::vector<std::shared_ptr<IKPXException>>;

namespace feeds {

enum KPXExceptionKind : int32_t {
    kCritical = 0, kValidation = 1, kRootMatch = 2, kStoreMatch = 3, kShiptoMatch = 4, kProductMatch = 5
};

// The row number and message every kind keeps, read and written through the interface as well.
template <int32_t Kind>
class KPXExceptionBase : public IKPXException {
public:
    int32_t LocalRowID() const { return rowID_; }
    void setLocalRowID(int32_t row) { rowID_ = row; }
    const std::string& LocalMessage() const { return message_; }
    void setLocalMessage(std::string message) { message_ = std::move(message); }

    int32_t RowID() const override { return rowID_; }
    void setRowID(int32_t row) override { rowID_ = row; }
    std::string Message() const override { return message_; }
    void setMessage(const std::string& message) override { message_ = message; }
    int32_t ExceptionType() const override { return Kind; }
    std::string ExceptionTypeString() const override {
        static const char* const names[] = {"Critical", "Validation", "Root Match", "Store Match", "Shipto Match",
                                            "Product Match"};
        return names[Kind];
    }

private:
    int32_t rowID_ = 0;
    std::string message_;
};

template <int32_t Kind>
class KPXShipToException : public KPXExceptionBase<Kind> {
public:
    std::shared_ptr<clsKPXShipTo> kpxShipTo() const { return shipTo_; }
    void setKpxShipTo(std::shared_ptr<clsKPXShipTo> shipTo) { shipTo_ = std::move(shipTo); }

private:
    std::shared_ptr<clsKPXShipTo> shipTo_;
};

template <int32_t Kind>
class KPXSalesException : public KPXExceptionBase<Kind> {
public:
    std::shared_ptr<clsKPXSales> kpxSales() const { return line_; }
    void setKpxSales(std::shared_ptr<clsKPXSales> line) { line_ = std::move(line); }

private:
    std::shared_ptr<clsKPXSales> line_;
};

}  // namespace feeds

class clsKPXExceptionCritical : public feeds::KPXExceptionBase<feeds::kCritical> {};
class clsKPXExceptionValidate : public feeds::KPXExceptionBase<feeds::kValidation> {};
class clsKPXExceptionMatchRoot : public feeds::KPXShipToException<feeds::kRootMatch> {};
class clsKPXExceptionMatchStore : public feeds::KPXShipToException<feeds::kStoreMatch> {};
class clsKPXExceptionMatchShipto : public feeds::KPXSalesException<feeds::kShiptoMatch> {};
class clsKPXExceptionMatchProduct : public feeds::KPXSalesException<feeds::kProductMatch> {};
