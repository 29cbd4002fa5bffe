#pragma once
// Reads the Tamber distributor's ship-to list workbook (areas/feeds/ShipToListImport.h) into
// TamberShipTo. The ship-to maintenance window runs it and hands an import with exceptions to
// the exceptions window.
//
// After Import: HasExceptions, Exceptions (Critical, Validation, Root Match, Store Match), the
// ship-tos written (TamberShipToCollection, "K" + ID), where the exceptions window finds the
// ship-to of a Root or Store Match to give it a store.
#include "areas/feeds/ShipToListImport.h"
#include "areas/feeds/tamber/TamberExceptions.h"
#include "data/clsTamberShipTo.h"

using TamberShipToList = RecordList<clsTamberShipTo>;

namespace feeds {

struct TamberShipToFeed {
    using ShipTo = clsTamberShipTo;
    using Exceptions = TamberExceptions;
    using Critical = clsTamberExceptionCritical;
    using Validate = clsTamberExceptionValidate;
    using MatchRoot = clsTamberExceptionMatchRoot;
    using MatchStore = clsTamberExceptionMatchStore;
    static constexpr const char* kImporter = "clsTamberShipToImport";
    static constexpr const char* kTable = "TamberShipTo";
    static std::shared_ptr<ado::Recordset> ReadStored();
    static std::shared_ptr<clsTamberShipTo> GetStored(const std::string& name, int32_t shipToID);
    static std::shared_ptr<clsTamberShipTo> Create();
    static std::shared_ptr<ado::Recordset> FindRoot(const std::string& name);
    static int32_t IdOf(const clsTamberShipTo& shipTo) { return shipTo.TamberShipToID(); }
};

extern template class ShipToListImport<TamberShipToFeed>;

}  // namespace feeds

class clsTamberShipToImport : public feeds::ShipToListImport<feeds::TamberShipToFeed> {
public:
    const TamberShipToList& TamberShipToCollection() const { return shipTos_; }
};
