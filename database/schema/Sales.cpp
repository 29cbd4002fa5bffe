// Sales: product types, retailer sales and their import batches, distributor sales and
// builder actuals.
#include "database/schema/Domains.h"

namespace schema::domains {

namespace {
const char* const kSalesTables = R"(
table Product
  ProductTypeID                id
  ProductDesc                  text(50)
  PrintVisible                 bit         -- shown by the workbooks and reports

table RetailerRegionSales                  -- Attributes 0x1000 and 0x4000 leave a row out of every sum and list
  RetailerRegionSalesID        id
  DistroRetailID               int
  ProductTypeID                int
  RetailerRegionSalesDate      datetime
  RetailerRegionSalesAmt       money
  Attributes                   int         default 0
  RetailerSalesBatchID         int         default 0     -- 0 = entered by hand
  RetailerRegionID             int         -- copied from the relation by the procedures
  DistributorRegionID          int
  index (DistroRetailID, RetailerRegionSalesDate)   -- a relation's sales of a period
  index (RetailerRegionID)
  index (RetailerRegionSalesDate)
  index (RetailerSalesBatchID)
  refers ProductTypeID to Product

table RetailerSalesBatches                 -- worksheet imports; never deleted
  ID                           id
  BatchSerialNumber            text(16)    -- 'yyyymmdd' + total as '00000.00'
  BatchDate                    datetime
  TotalRows                    int         default 0
  TotalSales                   money       default 0
  index (BatchSerialNumber)

table DistributorSales
  DistributorSalesID           id
  DistributorRegionID          int
  DistributorSalesDate         datetime
  ProductTypeID                int
  DistributorSalesAmt          money
  index (DistributorRegionID)
  refers ProductTypeID to Product

table BuilderActual                        -- BuilderAmtTypeID is a builder base type; 1, 2, 3 count as starts
  BuilderActualID              id
  BuilderRegionID              int         default 0
  BuilderAmtTypeID             int         default 0
  ActualAmt                    money
  ActualDate                   datetime
  BuilderAmtFactor             float       default 0
  BuilderRegionPaymentID       int
  BuilderRetailID              int
  RetailerRegionID             int
  DistributorRegionID          int
  index (BuilderRegionID)
  index (BuilderRetailID)
)";
}  // namespace

Domain sales() { return {"sales", kSalesTables, {}}; }

}  // namespace schema::domains
