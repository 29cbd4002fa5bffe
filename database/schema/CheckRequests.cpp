// Check requests: requests for a retailer or builder payment, their amount lines and
// journal-entry offsets, the payees, the per-person rights, and the ledger code lists.
#include "database/schema/Domains.h"

namespace schema::domains {

namespace {
// Every flag of CheckRequests is read with "= 1" while the windows write -1: the bit
// columns store 1 for any non-zero value.
const char* const kCheckRequestTables = R"(
table CheckRequests                        -- one of the two payment IDs is set
  CheckRequestsID              id
  RetailerRegionPaymentID      int
  BuilderRegionPaymentID       int
  CheckRequestVendorsID        int
  PayByEFTOrJEOrCheck          text(10)    -- 'Check', 'EFT', 'JE'
  PaymentNote                  text(90)
  SpecialHandlingMessage       text(70)
  ApprovedDate                 datetime
  StatusApproved               bit         default 0
  StatusApprovedForPayment     bit         default 0
  StatusCancelled              bit         default 0
  StatusBackToProcessing       bit         default 0
  StatusPrinted                bit         default 0
  SubmittedToAccountingForPayment bit      default 0
  StatusProcessCheckManually   bit         default 0
  ActionSendForPayment         bit         default 0
  ActionBackToProcessing       bit         default 0
  ActionApprove                bit         default 0
  ActionCancel                 bit         default 0
  ActionPrint                  bit         default 0
  ActionPaymentVerified        bit         default 0
  PrintedUserName              text(50)
  UserNameApprovedForPayment   text(50)
  CancelledUserName            text(50)
  BackToProcessingUserName     text(50)
  SubmittedToAccountingUserName text(50)
  PrintedDate                  datetime
  CancelledDate                datetime
  BackToProcessingDate         datetime
  SubmittedToAccountingDate    datetime
  VoucherFileID                int         -- the voucher file that carried the request when sent
  index (RetailerRegionPaymentID)
  index (BuilderRegionPaymentID)
  index (VoucherFileID)

table VoucherFiles                         -- State 0 being written, 1 its requests marked sent, 2 in place, 3 given up
  VoucherFileID                id
  FilePath                     text(1000)
  WorkPath                     text(1000)  -- the file beside it that is renamed into place
  ContentHash                  text(16)
  UserName                     text(50)
  CreatedDate                  datetime    default now
  State                        int         not null default 0

table CheckRequestsDetail
  CheckRequestsDetailID        id
  CheckRequestsID              int
  Amount                       money       default 0
  GLAccountBusinessUnit        text(20)
  GLAccountNumber              text(20)
  GLAccountProduct             text(20)    -- the ledger product code
  GLAffiliate                  text(20)
  CurrencyTypeID               text(3)     default 'USD'
  index (CheckRequestsID)

table CheckRequestsJournalEntryDetail      -- flagged Deleted, never removed
  CheckRequestsJournalEntryDetailID id
  CheckRequestsID              int
  JournalEntryDebitAmount      money       default 0
  GLAccountBusinessUnit        text(20)
  GLAccountNumber              text(20)
  GLAccountProduct             text(20)
  GLAffiliate                  text(20)
  CurrencyTypeID               text(3)     default 'USD'
  Deleted                      bit         not null default 0
  index (CheckRequestsID)

table CheckRequestsVendors
  CheckRequestVendorsID        id
  VendorName                   text(100)
  StreetAddressLine1           text(100)
  StreetAddressLine2           text(100)
  City                         text(50)
  State                        text(20)
  PostalCode                   text(20)
  QRVPayeeID                   text(20)
  QRVAddressID                 text(20)
  QRVLocationID                text(20)
  DefaultCurrency              text(3)     default 'USD'
  DefaultPaymentMethod         text(10)    default 'Check'
  Active                       bit         default 1

table SystemPermissions                    -- SubSystemName 'CheckRequest'; PermissionName 'Approve', 'SendForPayment'
  SubSystemName                text(50)    not null
  LoginID                      text(50)    not null
  PermissionName               text(50)    not null
  key (SubSystemName, LoginID, PermissionName)

table GLCodes                              -- ledger code lists: CodeKind 'Account', 'Product', 'Affiliate'
  GLCodeID                     id
  CodeKind                     text(20)    not null
  Code                         text(20)    not null
  Description                  text(100)
  unique (CodeKind, Code)
)";

const char* const kBusinessUnitsView = R"(SELECT BusinessUnit AS GLBusinessUnit, MillName, MillID
FROM Mill WHERE COALESCE(BusinessUnit, '') <> '')";
const char* const kAccountNumberView = R"(SELECT Code AS GLAccountNumber, Description AS GLProductDesc
FROM GLCodes WHERE CodeKind = 'Account')";
const char* const kProductView = R"(SELECT Code AS GLProduct, Description AS GLProductDesc
FROM GLCodes WHERE CodeKind = 'Product')";
const char* const kAffiliateView = R"(SELECT Code AS GLAffiliate, Description AS GLAffiliateDesc
FROM GLCodes WHERE CodeKind = 'Affiliate')";
}  // namespace

Domain checkRequests() {
    const char* d = "check requests";
    return {d, kCheckRequestTables,
            {{"GLBusinessUnits_V", d, kBusinessUnitsView},
             {"GLAccountNumber_V", d, kAccountNumberView},
             {"GLProduct_V", d, kProductView},
             {"GLAffiliate_V", d, kAffiliateView}}};
}

}  // namespace schema::domains
