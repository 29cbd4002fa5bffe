/*
 * Declares the Tamber exception classes on the shared feed templates: a marker interface so one
 * list holds only Tamber exceptions, two record-typed wrappers that give the stored record a feed
 * name, and the six concrete kinds.
 */
#pragma once
// The Tamber feed's exceptions (see areas/feeds/FeedExceptions.h): kept in `TamberExceptions`.
// Kinds 2 and 3 hold the ship-to (TamberShipTo), kinds 4 and 5 the sales line (TamberSales).
#include <vector>

#include "areas/feeds/FeedExceptions.h"

class clsTamberSales;
class clsTamberShipTo;

// Adds no members; it only tags an exception as Tamber for TamberExceptions.
class ITamberException : public feeds::IFeedException {};

using TamberExceptions = std::vector<std::shared_ptr<ITamberException>>;

namespace feeds {

// Kind fixes the exception type; the record is always a ship-to.
template <int32_t Kind>
class TamberShipToException : public RecordException<ITamberException, clsTamberShipTo, Kind> {
public:
    std::shared_ptr<clsTamberShipTo> TamberShipTo() const { return this->record(); }
    void setTamberShipTo(std::shared_ptr<clsTamberShipTo> shipTo) { this->setRecord(std::move(shipTo)); }
};

// The same wrapper over a sales line, which the sales import attaches to each unmatched line.
template <int32_t Kind>
class TamberSalesException : public RecordException<ITamberException, clsTamberSales, Kind> {
public:
    std::shared_ptr<clsTamberSales> TamberSales() const { return this->record(); }
    void setTamberSales(std::shared_ptr<clsTamberSales> line) { this->setRecord(std::move(line)); }
};

}  // namespace feeds

// Critical and Validation carry no record; the sales import adds Critical ones on a sheet row or
// on row -1.
class clsTamberExceptionCritical : public feeds::ExceptionBase<ITamberException, feeds::kCritical> {};
class clsTamberExceptionValidate : public feeds::ExceptionBase<ITamberException, feeds::kValidation> {};
class clsTamberExceptionMatchRoot : public feeds::TamberShipToException<feeds::kRootMatch> {};
class clsTamberExceptionMatchStore : public feeds::TamberShipToException<feeds::kStoreMatch> {};
class clsTamberExceptionMatchShipto : public feeds::TamberSalesException<feeds::kShiptoMatch> {};
class clsTamberExceptionMatchProduct : public feeds::TamberSalesException<feeds::kProductMatch> {};
