#pragma once
// Reads the KPX distributor's ship-to list workbook (areas/feeds/ShipToListImport.h) into
// KPXShipTo.
//
// After Import: HasExceptions, Exceptions (Critical, Validation, Root Match, Store Match), the
// ship-tos written and not matched already (KPXShipToCollection, "K" + ID), which the exceptions
// window gives retailers to.
#include "areas/feeds/ShipToListImport.h"
#include "areas/feeds/kpx/KPXExceptions.h"
#include "data/clsKPXShipTo.h"

using KPXShipToList = RecordList<clsKPXShipTo>;

namespace feeds {

struct KPXShipToFeed {
    using ShipTo = clsKPXShipTo;
    using Exceptions = KPXExceptions;
    using Critical = clsKPXExceptionCritical;
    using Validate = clsKPXExceptionValidate;
    using MatchRoot = clsKPXExceptionMatchRoot;
    using MatchStore = clsKPXExceptionMatchStore;
    static constexpr const char* kImporter = "clsKPXShipToImport";
    static constexpr const char* kTable = "KPXShipTo";
    static std::shared_ptr<ado::Recordset> ReadStored();
    static std::shared_ptr<clsKPXShipTo> GetStored(const std::string& name, int32_t shipToID);
    static std::shared_ptr<clsKPXShipTo> Create();
    static std::shared_ptr<ado::Recordset> FindRoot(const std::string& name);
    static int32_t IdOf(const clsKPXShipTo& shipTo) { return shipTo.KPXShipToID(); }
};

extern template class ShipToListImport<KPXShipToFeed>;

}  // namespace feeds

class clsKPXShipToImport : public feeds::ShipToListImport<feeds::KPXShipToFeed> {
public:
    const KPXShipToList& KPXShipToCollection() const { return shipTos_; }
};
