// Feeds: the KPX and Rovell feeds (shared tables, told apart by DataSource) and the Tamber
// feed: batches, product maps, ship-tos and sales lines; and which distributor each feed's
// processed sales belong to.
#include "database/schema/Domains.h"

namespace schema::domains {

namespace {
// Ship-to and sales IDs of -1 mean "not matched" (the importers write -1); Deleted and
// Imported start at 0. KPXBatch row 0 holds the lines entered by hand, so that the review,
// which joins the batch, lists them.
const char* const kFeedTables = R"(
table KPXBatch                             -- DataSource 'KPX' / 'ROV'; NULL counts as 'KPX'
  BatchID                      id
  CreatedDate                  datetime    not null default now
  Filename                     text(260)   not null default ''
  TotalRows                    int         not null default 0
  TotalSales                   money       not null default 0
  DataSource                   text(10)    default 'KPX'
  ContentHash                  text(64)    -- SHA-256 of the workbook as chosen; NULL for batch 0 and older batches
  unique (ContentHash)

table KPXProduct
  MajorMinorID                 intkey
  KPXProductDesc               text(100)   not null default ''
  ProductTypeID                int         -- NULL = not mapped
  refers ProductTypeID to Product

table ROVProduct
  MajorMinorID                 intkey
  ProductDesc                  text(100)
  Item                         text(50)
  ProductTypeID                int
  refers ProductTypeID to Product

table KPXShipTo                            -- known by (RetailerName, ShipToID); DataSource 'ROV' for Rovell, NULL = 'KPX'
  KPXShipToID                  id
  RetailerName                 text(100)   not null default ''
  ShipToID                     int         not null default 0
  Branch                       text(50)
  StoreNo                      numeric
  StoreLocation                text(100)
  State                        text(20)
  RetailerRegionID             int         -- NULL or 0 = not mapped
  ErrorCategory                text(50)
  ErrorMessage                 text(255)
  DataSource                   text(10)
  Deleted                      bit         not null default 0
  index (RetailerName, ShipToID)
  index (ShipToID)                         -- the sales import's ship-to search narrows by number

table KPXSales
  KPXSalesID                   id
  BatchID                      int         not null default 0
  ActivityDate                 datetime    not null
  Warehouse                    text(50)
  Customer                     text(50)
  ProductSize                  text(50)
  ProductDesc                  text(100)
  SalesAmt                     money       not null default 0
  KPXShipToID                  int         not null default -1
  MajorMinorID                 int         not null default -1
  Item                         text(50)
  ShipToName                   text(100)   not null default ''
  ShipToCity                   text(50)    not null default ''
  ShipToState                  text(20)    not null default ''
  SuperGroup                   text(50)    not null default ''
  BuyingGroup                  text(50)    not null default ''
  SalesRegion                  text(50)    not null default ''
  Imported                     bit         not null default 0
  ImportedDate                 datetime
  ImportShipToID               text(20)
  Deleted                      bit         not null default 0
  index (BatchID)
  index (KPXShipToID)
  index (Imported, Deleted)

table TamberBatch
  BatchID                      id
  CreatedDate                  datetime    not null default now
  Filename                     text(260)
  TotalRows                    int         default 0
  TotalSales                   money       default 0
  ContentHash                  text(64)    -- as KPXBatch's
  unique (ContentHash)

table TamberProduct
  MajorMinorID                 intkey
  TamberProductDesc            text(100)   not null default ''
  ProductTypeID                int
  refers ProductTypeID to Product

table TamberShipTo
  TamberShipToID               id
  RetailerName                 text(100)   not null default ''
  ShipToID                     int         not null default 0
  Branch                       text(50)
  StoreNo                      numeric
  StoreLocation                text(100)
  State                        text(20)
  RetailerRegionID             int
  ErrorCategory                text(50)
  ErrorMessage                 text(255)
  Deleted                      bit         not null default 0
  unique (RetailerName, ShipToID) where Deleted = 0
  index (ShipToID)

table TamberSales
  TamberSalesID                id
  BatchID                      int         default 0
  ActivityDate                 datetime    not null
  Warehouse                    text(50)
  Customer                     text(50)
  ProductSize                  text(50)
  ProductDesc                  text(100)
  SalesAmt                     money       not null default 0
  TamberShipToID               int         not null default -1
  MajorMinorID                 int         default -1
  ShipToName                   text(100)   not null default ''
  ShipToCity                   text(50)
  ShipToState                  text(20)
  Imported                     bit         not null default 0
  ImportedDate                 datetime
  ImportShipToID               text(20)
  Deleted                      bit         not null default 0
  index (BatchID)
  index (TamberShipToID)
  index (Imported, Deleted)

table FeedDistributors                     -- the distributor a feed's processed sales are booked to
  DataSource                   text(10)    not null
  DistributorRegionID          int         not null
  key (DataSource)
)";
}  // namespace

Domain feeds() { return {"feeds", kFeedTables, {}}; }

}  // namespace schema::domains
