// Payments and mill allocation: rebate payments of retailers and builders with their
// adjustments and lines, the mills, the mill allocation definitions and the mill shares of
// payments, and the Kestrin point entries charged to mills.
#include "database/schema/Domains.h"

namespace schema::domains {

namespace {
const char* const kPaymentTables = R"(
table Mill                                 -- every column shows in the mill editor; Attributes 0x1 = not a real mill
  MillID                       id
  MillName                     text(50)
  Inactive                     bit         default 0
  AlwaysInclude                bit         default 0
  BusinessUnit                 text(20)    -- ledger business unit
  Attributes                   int         default 0

table MillDistributor
  MillDistributorID            id
  DistributorRegionID          int
  MillID                       int
  refers MillID to Mill

table RetailerRegionPayment
  RetailerRegionPaymentID      id
  RetailerRegionID             int
  RetailerRegionPaymentDate    datetime
  RetailerRegionPaymentAmt     money
  PeriodStartDate              datetime
  PeriodEndDate                datetime
  RetailerRegionPaymentNote    text(255)
  index (RetailerRegionID)

table RetailerRegionPaymentAdjust
  RetailerRegionPaymentAdjID   id
  RetailerRegionPaymentID      int
  RetailerRegionID             int
  AdjDate                      datetime
  AdjAmt                       money
  AdjNote                      text(255)
  RebateAmountTypeID           int         default 0   -- a retail rebate type
  index (RetailerRegionPaymentID)
  refers RebateAmountTypeID to RetailRebateType

table RetailerRegionPaymentDetail
  RetailerRegionPaymentDetailID id
  RetailerRegionPaymentID      int
  RetailerRegionID             int
  RetailRebateTypeID           int
  RebateBaseValue              money
  RetailerRegionBaseAmt        money
  index (RetailerRegionPaymentID)
  refers RetailRebateTypeID to RetailRebateType

table BuilderRegionPayment
  BuilderRegionPaymentID       id
  BuilderRegionID              int
  BuilderRegionPaymentDate     datetime
  BuilderRegionPaymentAmt      money       default 0   -- net
  BuilderRegionPaymentGrossAmt money       default 0
  PeriodStartDate              datetime
  PeriodEndDate                datetime
  BuilderRegionPaymentNote     text(255)   default ''
  index (BuilderRegionID)

table BuilderRegionPaymentAdjust
  BuilderRegionPaymentAdjID    id
  BuilderRegionPaymentID       int
  AdjDate                      datetime
  AdjAmt                       money
  AdjNote                      text(255)   default ''
  RebateAmountTypeID           int         default 0   -- a builder base type
  BuilderID                    int         default 0
  index (BuilderRegionPaymentID)

table RebatePaymentTrans                   -- RegionTypeCode NULL counts as 'B'
  RebatePaymentTransID         id
  RegionPaymentID              int
  RegionID                     int
  RegionTypeCode               char(1)
  RebateProgramID              int
  RebateTierID                 int
  RebateBaseTypeID             int
  SalesID                      int
  RebateBaseValue              money
  PaymentSubtotal              money
  RebatePaymentAmt             money
  Notes                        text(255)
  index (RegionPaymentID)
  refers RebateProgramID to RebatePrograms

table RetailMillAlloc                      -- one definition per retailer region and mill
  RetailMillAllocID            id
  RetailerRegionID             int
  MillID                       int
  CreationDate                 datetime    default now
  index (RetailerRegionID)
  refers MillID to Mill

table RetailMillAllocByPercent
  RetailMillAllocByPercentID   id
  RetailMillAllocID            int         not null
  AllocPercent                 float       not null default 0
  index (RetailMillAllocID)

table RetailMillAllocByProduct
  RetailMillAllocByProductID   id
  ProductTypeID                int
  RetailMillAllocID            int
  index (RetailMillAllocID)
  refers ProductTypeID to Product

table RetailMillAllocByRetailerRegion
  RetailMillAllocByRetailerID  id
  RetailerRegionID             int
  RetailMillAllocID            int
  index (RetailMillAllocID)

table RetailMillAllocByState
  RetailMillAllocByStateID     id
  RetailStoreState             text(5)     not null default ''
  RetailMillAllocID            int
  index (RetailMillAllocID)

table RetailMillAllocPayment
  RetailMillAllocPaymentID     id
  RetailerRegionPaymentID      int
  MillID                       int
  RebateDate                   datetime
  RebateAmt                    money
  RebateAmountTypeID           int         default 0   -- a retail rebate type; 0 = unset
  RegionID                     int         default 0   -- the retailer region
  index (RetailerRegionPaymentID)
  refers MillID to Mill
  refers RebateAmountTypeID to RetailRebateType

table RetailMillAllocAdjust
  RetailMillAllocAdjID         id
  RetailMillAllocPaymentID     int
  AdjDate                      datetime
  AdjAmt                       money
  AdjNote                      text(255)
  RebateAmountTypeID           int
  index (RetailMillAllocPaymentID)
  refers RebateAmountTypeID to RetailRebateType

table BuilderMillAllocPayment
  BuilderMillAllocPaymentID    id
  BuilderRegionPaymentID       int
  MillID                       int         not null default 0
  RebateDate                   datetime
  RebateAmt                    money
  RebateAmountTypeID           int         default 0   -- a builder base type
  BuilderID                    int         default 0
  index (BuilderRegionPaymentID)
  refers MillID to Mill

table BuilderMillAllocAdjust
  BuilderMillAllocAdjID        id
  BuilderMillAllocPaymentID    int
  AdjAmt                       money
  AdjNote                      text(255)   default ''
  AdjDate                      datetime
  index (BuilderMillAllocPaymentID)

table AllowancePostedPayment             -- posted allowances; ReopenedBy: the work-table key that re-opened it
  AllowancePostedPaymentID     id
  DistributorID                int
  RetailerID                   int
  BuilderID                    int
  PayToDistributorID           int
  PayToRetailerID              int
  PayToBuilderID               int
  PaymentDate                  datetime
  PeriodStartDate              datetime
  PeriodEndDate                datetime
  Check_EFT_JournalEntry       text(10)
  SpecialHandlingMessage       text(70)
  AllocatedAllowance           bit         default 0
  ManualPayment                bit         default 0
  CustomerNote                 text(255)
  PostedDate                   datetime    default now
  PostedBy                     text(255)
  ReopenedBy                   text(10)
  SourceID                     int         -- the work row's ID while a posting copies it, else NULL
  index (PeriodStartDate)
  index (ReopenedBy)
  index (SourceID)

table AllowancePostedDetail
  AllowancePostedDetailID      id
  AllowancePostedPaymentID     int
  RegionTypeCode               text(1)
  ReductionTypeID              int
  Amount                       money
  Currency                     text(3)
  PaymentNote                  text(90)
  SourceID                     int         -- the work row's ID while a posting copies it, else NULL
  index (AllowancePostedPaymentID)
  index (SourceID)

table AllowancePostedAlloc
  AllowancePostedAllocID       id
  AllowancePostedDetailID      int
  MillID                       int
  TaxType                      text(20)
  Amount                       money
  GLAccountBusinessUnit        text(20)
  GLAccountNumber              text(20)
  GLAccountProduct             text(20)
  GLDepartment                 text(20)
  GLAffiliate                  text(20)
  index (AllowancePostedDetailID)

table KestrinAccount
  KestrinAccountID             id
  KestrinAccountNo             numeric
  KestrinAccountName           text(50)

table BuilderKestrin                       -- points redeemed
  BuilderKestrinID             id
  KestrinAccountID             int
  BuilderKestrinDate           datetime
  BuilderKestrinPoints         int         default 0
  index (KestrinAccountID)

table BuilderKestrinMillAlloc              -- mills a point entry is charged to, each once
  BuilderKestrinMillAllocID    id
  BuilderKestrinID             int
  MillID                       int
  unique (BuilderKestrinID, MillID)
  refers MillID to Mill
)";

// One row per payment ('P'), payment adjustment ('PA'), mill payment ('MP') and mill
// adjustment ('MA'). Adjustment and mill rows carry their payment's date and region; a row
// whose payment is gone keeps its own date and region instead of being dropped.
const char* const kRetailerPaymentsView = R"(SELECT p.RetailerRegionID AS RetailerRegionID,
  p.RetailerRegionPaymentDate AS RetailerRegionPaymentDate, 'P' COLLATE SSCI AS TranType,
  p.RetailerRegionPaymentAmt AS RetailerRegionPaymentAmt
FROM RetailerRegionPayment AS p
UNION ALL
SELECT COALESCE(p.RetailerRegionID, a.RetailerRegionID), COALESCE(p.RetailerRegionPaymentDate, a.AdjDate), 'PA', a.AdjAmt
FROM RetailerRegionPaymentAdjust AS a
LEFT JOIN RetailerRegionPayment AS p ON p.RetailerRegionPaymentID = a.RetailerRegionPaymentID
UNION ALL
SELECT COALESCE(p.RetailerRegionID, NULLIF(m.RegionID, 0)), COALESCE(p.RetailerRegionPaymentDate, m.RebateDate), 'MP',
  m.RebateAmt
FROM RetailMillAllocPayment AS m
LEFT JOIN RetailerRegionPayment AS p ON p.RetailerRegionPaymentID = m.RetailerRegionPaymentID
UNION ALL
SELECT COALESCE(p.RetailerRegionID, NULLIF(m.RegionID, 0)),
  COALESCE(p.RetailerRegionPaymentDate, m.RebateDate, aa.AdjDate), 'MA', aa.AdjAmt
FROM RetailMillAllocAdjust AS aa
LEFT JOIN RetailMillAllocPayment AS m ON m.RetailMillAllocPaymentID = aa.RetailMillAllocPaymentID
LEFT JOIN RetailerRegionPayment AS p ON p.RetailerRegionPaymentID = m.RetailerRegionPaymentID)";

const char* const kBuilderPaymentsView = R"(SELECT p.BuilderRegionID AS BuilderRegionID,
  p.BuilderRegionPaymentDate AS BuilderRegionPaymentDate, 'P' COLLATE SSCI AS TranType,
  p.BuilderRegionPaymentAmt AS BuilderRegionPaymentAmt
FROM BuilderRegionPayment AS p
UNION ALL
SELECT COALESCE(p.BuilderRegionID, NULLIF(a.BuilderID, 0)), COALESCE(p.BuilderRegionPaymentDate, a.AdjDate), 'PA',
  a.AdjAmt
FROM BuilderRegionPaymentAdjust AS a
LEFT JOIN BuilderRegionPayment AS p ON p.BuilderRegionPaymentID = a.BuilderRegionPaymentID
UNION ALL
SELECT COALESCE(p.BuilderRegionID, NULLIF(m.BuilderID, 0)), COALESCE(p.BuilderRegionPaymentDate, m.RebateDate), 'MP',
  m.RebateAmt
FROM BuilderMillAllocPayment AS m
LEFT JOIN BuilderRegionPayment AS p ON p.BuilderRegionPaymentID = m.BuilderRegionPaymentID
UNION ALL
SELECT COALESCE(p.BuilderRegionID, NULLIF(m.BuilderID, 0)),
  COALESCE(p.BuilderRegionPaymentDate, m.RebateDate, aa.AdjDate), 'MA', aa.AdjAmt
FROM BuilderMillAllocAdjust AS aa
LEFT JOIN BuilderMillAllocPayment AS m ON m.BuilderMillAllocPaymentID = aa.BuilderMillAllocPaymentID
LEFT JOIN BuilderRegionPayment AS p ON p.BuilderRegionPaymentID = m.BuilderRegionPaymentID)";
}  // namespace

Domain payments() {
    return {"payments and mill allocation", kPaymentTables,
            {{"RetailerPayments_V", "payments and mill allocation", kRetailerPaymentsView},
             {"BuilderPayments_V", "payments and mill allocation", kBuilderPaymentsView}}};
}

}  // namespace schema::domains
