/*
 * The KPX exception classes. Each concrete class fixes one ExceptionKind through the shared
 * templates. The two match kinds for ship-tos carry a clsKPXShipTo, and the two for sales carry a
 * clsKPXSales, reached through named accessors over RecordException's record.
 */
#pragma once
// The KPX feed's exceptions (see areas/feeds/FeedExceptions.h): kept in `KPXExceptions`.
#include <vector>

#include "areas/feeds/FeedExceptions.h"

class clsKPXSales;
class clsKPXShipTo;

class IKPXException : public feeds::IFeedException {};

using KPXExceptions = std::vector<std::shared_ptr<IKPXException>>;

namespace feeds {

using KPXExceptionKind = ExceptionKind;

template <int32_t Kind>
using KPXExceptionBase = ExceptionBase<IKPXException, Kind>;

template <int32_t Kind>
class KPXShipToException : public RecordException<IKPXException, clsKPXShipTo, Kind> {
public:
    // this-> is required because the base class depends on a template parameter.
    std::shared_ptr<clsKPXShipTo> kpxShipTo() const { return this->record(); }
    void setKpxShipTo(std::shared_ptr<clsKPXShipTo> shipTo) { this->setRecord(std::move(shipTo)); }
};

template <int32_t Kind>
class KPXSalesException : public RecordException<IKPXException, clsKPXSales, Kind> {
public:
    std::shared_ptr<clsKPXSales> kpxSales() const { return this->record(); }
    void setKpxSales(std::shared_ptr<clsKPXSales> line) { this->setRecord(std::move(line)); }
};

}  // namespace feeds

// Critical and Validate kinds carry no record, only what ExceptionBase holds.
class clsKPXExceptionCritical : public feeds::KPXExceptionBase<feeds::kCritical> {};
class clsKPXExceptionValidate : public feeds::KPXExceptionBase<feeds::kValidation> {};
class clsKPXExceptionMatchRoot : public feeds::KPXShipToException<feeds::kRootMatch> {};
class clsKPXExceptionMatchStore : public feeds::KPXShipToException<feeds::kStoreMatch> {};
class clsKPXExceptionMatchShipto : public feeds::KPXSalesException<feeds::kShiptoMatch> {};
class clsKPXExceptionMatchProduct : public feeds::KPXSalesException<feeds::kProductMatch> {};
