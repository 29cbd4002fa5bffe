// A new database holds every table and view the program uses, and stores values the way
// the program reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "TestDatabase.h"
#include "platform/basic/Strings.h"

using basic::Variant;
using schematest::FileSession;

namespace {

// The tables and views the program names, kept here apart from the schema's own text.
const std::set<std::string> kProgramTables = {
    "AccrualAllocations", "AccrualDetails", "AccrualGroupings", "AccrualHeaders", "BuilderActual", "BuilderArea",
    "BuilderCoefficient", "BuilderKestrin", "BuilderKestrinMillAlloc", "BuilderMillAllocAdjust",
    "BuilderMillAllocPayment", "BuilderPayoutType", "BuilderRebateBaseAmt", "BuilderRebateBaseType", "BuilderRegion",
    "BuilderRegionAccrual", "BuilderRegionPayment", "BuilderRegionPaymentAdjust", "BuilderRetailerRegion",
    "BuilderRetire", "CheckRequests", "CheckRequestsDetail", "CheckRequestsJournalEntryDetail",
    "CheckRequestsVendors", "CustomerAddresses", "DistributorCoefficient", "DistributorRegion",
    "DistributorRetailerRegion", "DistributorSales", "DistroRetailVolume", "FieldTechnicalManagers",
    "KestrinAccount", "KPXBatch", "KPXProduct", "KPXSales", "KPXShipTo", "Markets", "Mill", "MillDistributor",
    "Product", "RebatePaymentTrans", "RebateProgramNotes", "RebatePrograms", "RebateTieredAmt", "ReductionTypes",
    "RegionMarkets", "RetailerPayoutType", "RetailerRebatePseudoPost", "RetailerRebateVisualOption",
    "RetailerRebateVisualOptionType", "RetailerRegion", "RetailerRegionAccrual", "RetailerRegionCoefficient",
    "RetailerRegionOtherRebateInfo", "RetailerRegionPayment", "RetailerRegionPaymentAdjust",
    "RetailerRegionPaymentDetail", "RetailerRegionRebateInfo", "RetailerRegionSales", "RetailerRetire",
    "RetailerSalesBatches", "RetailMillAlloc", "RetailMillAllocAdjust", "RetailMillAllocByPercent",
    "RetailMillAllocByProduct", "RetailMillAllocByRetailerRegion", "RetailMillAllocByState",
    "RetailMillAllocPayment", "RetailRebateType", "ROVProduct", "SturdonAdditionalCharges",
    "SturdonInvoiceHeaders", "SturdonInvoiceLines", "SturdonPayments", "SturdonPlans", "SystemPermissions",
    "TamberBatch", "TamberProduct", "TamberSales", "TamberShipTo", "UserPermissions", "Users"};
// Our own additions: the feed distributor setting, the ledger code lists, the schema version,
// the posted allowances.
const std::set<std::string> kAddedTables = {"FeedDistributors", "GLCodes", "SchemaVersion", "AllowancePostedPayment",
                                            "AllowancePostedDetail", "AllowancePostedAlloc", "VoucherFiles"};
// Views are kept apart from tables because objectsOf lists each object type separately.
const std::set<std::string> kViews = {"Retailers_V",       "Builders_V",        "Distributors_V",
                                      "RetailerPayments_V", "BuilderPayments_V", "GLBusinessUnits_V",
                                      "GLAccountNumber_V", "GLProduct_V",       "GLAffiliate_V"};

// Lists the names of one object type from sqlite_master, so the session must answer that SQLite
// catalog query; names beginning with sqlite_ belong to the engine and are left out.
std::set<std::string> objectsOf(schematest::Session& s, const char* type) {
    std::set<std::string> names;
    for (auto& r : s.rows("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%'",
                          {Variant(type)}))
        names.insert(r[0].toString());
    // A set, so the comparisons that follow ignore order and treat each name once.
    return names;
}

// Each test starts from its own fresh session held here, so one test's rows never reach another.
class NewDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        s = schematest::freshSchemaSession("");
    }
    std::unique_ptr<schematest::Session> s;
};

TEST_F(NewDatabase, HoldsEveryTableAndViewTheProgramUses) {
    // Pinning the count means an entry dropped from or added to kProgramTables fails here instead
    // of quietly changing what the next check expects.
    EXPECT_EQ(kProgramTables.size(), 82u);
    std::set<std::string> expected = kProgramTables;
    expected.insert(kAddedTables.begin(), kAddedTables.end());
    // Set equality holds in both directions: no program table missing, and no table beyond the
    // program's and the added ones.
    EXPECT_EQ(objectsOf(*s, "table"), expected);
    EXPECT_EQ(objectsOf(*s, "view"), kViews);
    // Every view answers a query.
    for (const auto& v : kViews) EXPECT_NO_THROW(s->rows("SELECT * FROM " + v)) << v;
    // The version stored in the new database must equal the code's current one.
    EXPECT_EQ(schema::readVersion(*s), schema::currentVersion());
}

// The columns the program reads and writes, table by table and view by view, kept here apart
// from the schema's own text: a column dropped or renamed in the schema shows up here.
const char* const kProgramColumns[] = {
    "AccrualAllocations: ID HeaderID MillID PayPercent AccrualPercent Notes DateCreated LastModified",
    "AccrualDetails: ID HeaderID GroupingID RebateProgramID RebateBaseTypeID TransactionAmount TransactionFactor"
      " TransactionType Notes DateCreated LastModified",
    "AccrualGroupings: ID Name RegionTypeCode SortOrder GroupingTypeCode",
    "AccrualHeaders: ID Description EstimateDate RegionID RegionTypeCode Notes TimePeriod EWP_Average"
      " EWP_Orlin_Pexa EWP_LVL DateCreated LastModified",
    "BuilderActual: BuilderActualID BuilderRegionID BuilderAmtTypeID ActualAmt ActualDate BuilderAmtFactor"
      " BuilderRegionPaymentID BuilderRetailID RetailerRegionID DistributorRegionID",
    "BuilderArea: BuilderAreaCode BuilderAreaCodeDesc",
    "BuilderCoefficient: BuilderCoefficientID BuilderRegionID CoefYear Coefficient ProductTypeID",
    "BuilderKestrin: BuilderKestrinID KestrinAccountID BuilderKestrinDate BuilderKestrinPoints",
    "BuilderKestrinMillAlloc: BuilderKestrinMillAllocID BuilderKestrinID MillID",
    "BuilderMillAllocAdjust: BuilderMillAllocAdjID BuilderMillAllocPaymentID AdjAmt AdjNote AdjDate",
    "BuilderMillAllocPayment: BuilderMillAllocPaymentID BuilderRegionPaymentID MillID RebateDate RebateAmt"
      " RebateAmountTypeID BuilderID",
    "BuilderPayments_V: BuilderRegionID BuilderRegionPaymentDate TranType BuilderRegionPaymentAmt",
    "BuilderPayoutType: BuilderPayoutTypeCode BuilderPayoutTypeDesc",
    "BuilderRebateBaseAmt: BuilderRebateBaseAmtID BuilderRegionID BuilderRebateBaseTypeID BuilderRebateBaseValue"
      " RebateProgramID RenewalDate ExpirationDate PriceProtection AutoRenewal",
    "BuilderRebateBaseType: BuilderRebateBaseTypeID BuilderRebateBaseDesc AccrualGroupingID ReductionTypeID"
      " AmtTypeUnits BaseTypeUnits",
    "BuilderRegion: BuilderRegionID BuilderRegionParentID BuilderRegionName BuilderRegionNote ContractTerms"
      " BuilderMarket BuilderPriceProtectNote BuilderEWPPackage BuilderAreaCode BuilderPayoutTypeCode"
      " BuilderRegionDesc BuilderRegionState ManagerID Attributes",
    "BuilderRegionAccrual: BuilderRegionAccrualID BuilderRegionID BuilderRegionAccrualYear"
      " BuilderRegionAccrualAmt",
    "BuilderRegionPayment: BuilderRegionPaymentID BuilderRegionID BuilderRegionPaymentDate"
      " BuilderRegionPaymentAmt BuilderRegionPaymentGrossAmt PeriodStartDate PeriodEndDate"
      " BuilderRegionPaymentNote",
    "BuilderRegionPaymentAdjust: BuilderRegionPaymentAdjID BuilderRegionPaymentID AdjDate AdjAmt AdjNote"
      " RebateAmountTypeID BuilderID",
    "BuilderRetailerRegion: BuilderRetailID BuilderRegionID RetailerRegionID DistributorRegionID"
      " BuilderRetailerNotes AllocatePercent",
    "BuilderRetire: RetireID BuilderRegionID StartYear EndYear",
    "Builders_V: BuilderRegionID BuilderRegionName BuilderRegionParentID Active Attributes ManagerID"
      " RegionTypeCode TopLevelParentID",
    "CheckRequests: CheckRequestsID RetailerRegionPaymentID BuilderRegionPaymentID CheckRequestVendorsID"
      " PayByEFTOrJEOrCheck PaymentNote SpecialHandlingMessage ApprovedDate StatusApproved"
      " StatusApprovedForPayment StatusCancelled StatusBackToProcessing StatusPrinted"
      " SubmittedToAccountingForPayment StatusProcessCheckManually ActionSendForPayment ActionBackToProcessing"
      " ActionApprove ActionCancel ActionPrint ActionPaymentVerified PrintedUserName UserNameApprovedForPayment"
      " CancelledUserName BackToProcessingUserName SubmittedToAccountingUserName PrintedDate CancelledDate"
      " BackToProcessingDate SubmittedToAccountingDate VoucherFileID",
    "CheckRequestsDetail: CheckRequestsDetailID CheckRequestsID Amount GLAccountBusinessUnit GLAccountNumber"
      " GLAccountProduct GLAffiliate CurrencyTypeID",
    "CheckRequestsJournalEntryDetail: CheckRequestsJournalEntryDetailID CheckRequestsID JournalEntryDebitAmount"
      " GLAccountBusinessUnit GLAccountNumber GLAccountProduct GLAffiliate CurrencyTypeID Deleted",
    "CheckRequestsVendors: CheckRequestVendorsID VendorName StreetAddressLine1 StreetAddressLine2 City State"
      " PostalCode QRVPayeeID QRVAddressID QRVLocationID DefaultCurrency DefaultPaymentMethod Active",
    "CustomerAddresses: AddressID RegionID RegionTypeCode Address City State Zip Phone Fax Contact Email FTM_ID",
    "DistributorCoefficient: DistributorCoefficientID DistributorRegionID CoefYear Coefficient ProductTypeID",
    "DistributorRegion: DistributorRegionID DistributorRegionParentID DistributorRegionName"
      " DistributorRegionLocation DistributorRegionState CustomerRegion DistributorRegionNote ZTN_CustID"
      " ZTN_Address_Seq_Num RegionMarketID Attributes",
    "DistributorRetailerRegion: DistroRetailID DistributorRegionID RetailerRegionID ContractTerms"
      " DistroRetailNotes AllocatePercent Attributes",
    "Distributors_V: DistributorRegionID DistributorRegionParentID",
    "DistributorSales: DistributorSalesID DistributorRegionID DistributorSalesDate ProductTypeID"
      " DistributorSalesAmt",
    "DistroRetailVolume: DistroRetailVolumeID RetailerRegionID ProjYear ProjVolume",
    "FieldTechnicalManagers: ManagerID ManagerName ManagerTypeCode RSM_ID Active",
    "GLAccountNumber_V: GLAccountNumber GLProductDesc",
    "GLAffiliate_V: GLAffiliate GLAffiliateDesc",
    "GLBusinessUnits_V: GLBusinessUnit MillName",
    "GLProduct_V: GLProduct GLProductDesc",
    "KestrinAccount: KestrinAccountID KestrinAccountNo KestrinAccountName",
    "KPXBatch: BatchID CreatedDate Filename TotalRows TotalSales DataSource",
    "KPXProduct: MajorMinorID KPXProductDesc ProductTypeID",
    "KPXSales: KPXSalesID BatchID ActivityDate Warehouse Customer ProductSize ProductDesc SalesAmt KPXShipToID"
      " MajorMinorID Item ShipToName ShipToCity ShipToState SuperGroup BuyingGroup SalesRegion Imported"
      " ImportedDate ImportShipToID Deleted",
    "KPXShipTo: KPXShipToID RetailerName ShipToID Branch StoreLocation State ErrorCategory ErrorMessage StoreNo"
      " RetailerRegionID DataSource Deleted",
    "Markets: MarketID Name ParentMarketID Inactive",
    "Mill: MillID MillName Inactive AlwaysInclude BusinessUnit Attributes",
    "MillDistributor: DistributorRegionID MillID",
    "Product: ProductTypeID ProductDesc PrintVisible",
    "RebatePaymentTrans: RebatePaymentTransID RegionPaymentID RegionID RegionTypeCode RebateProgramID"
      " RebateTierID RebateBaseTypeID SalesID RebateBaseValue PaymentSubtotal RebatePaymentAmt Notes",
    "RebateProgramNotes: ID RegionID RebateProgramID RegionTypeCode Note1 Note2 Note3 DateCreated LastModified"
      " CreatedBy ModifiedBy",
    "RebatePrograms: RebateProgramID RebateProgramName RebateProgramEffDate RebateProgramTermDate"
      " RebateProgramTieredCalcCode RebatePayoutMethod RebateRollupMethod RebatePayoutType RegionTypeCode",
    "RebateTieredAmt: TierID RebateProgramID RebateBaseTypeID CalculationTypeCode RebateFactor RebateCeiling"
      " Attributes",
    "ReductionTypes: ID Code TypeCode Category",
    "RegionMarkets: RegionID RegionTypeCode MarketID",
    "RetailerPayments_V: RetailerRegionID RetailerRegionPaymentDate TranType RetailerRegionPaymentAmt",
    "RetailerPayoutType: RetailerRegionPayoutType RetailerPayoutTypeDesc",
    "RetailerRebatePseudoPost: ID TopLevelParentID ParentRetailerRegionDesc RetailerRegionDesc RetailerStoreNo"
      " RetailerStoreState RetailerRegionExistingPaymentAmt RetailerRegionSalesAmt RebatePercent"
      " RetailerRegionPaymentAmt Attributes",
    "RetailerRebateVisualOption: RetailerRebateVisualOptionTypeID RetailerRegionID",
    "RetailerRebateVisualOptionType: RetailerRebateVisualOptionTypeID RetailerRebateVisualOptionDesc",
    "RetailerRegion: RetailerRegionID RetailerRegionParentID RetailerRegionDesc DivisionID RetailerStoreNo"
      " RetailerStoreState RetailerRegionNote RetailerRegionContractTerms RetailerRegionPayoutType"
      " RetailerRegionRebateText ManagerID Attributes AliasTo",
    "RetailerRegionAccrual: RetailerRegionAccrualID RetailerRegionID RetailerRegionAccrualYear"
      " RetailerRegionAccrualAmt",
    "RetailerRegionCoefficient: RetailerRegionCoefficientID RetailerRegionID CoefYear ProductTypeID Coefficient",
    "RetailerRegionOtherRebateInfo: RetailerRegionOtherRebateID RetailerRegionID RetailRebateTypeID"
      " RebateProgramID OtherRebatePercent RebateActive Hub Tenlo Supporting CreatedDate RenewalDate"
      " ExpirationDate PriceProtection AutoRenewal",
    "RetailerRegionPayment: RetailerRegionPaymentID RetailerRegionID RetailerRegionPaymentDate"
      " RetailerRegionPaymentAmt PeriodStartDate PeriodEndDate RetailerRegionPaymentNote",
    "RetailerRegionPaymentAdjust: RetailerRegionPaymentAdjID RetailerRegionPaymentID RetailerRegionID AdjDate"
      " AdjAmt AdjNote RebateAmountTypeID",
    "RetailerRegionPaymentDetail: RetailerRegionPaymentID RetailerRegionID RetailRebateTypeID RebateBaseValue"
      " RetailerRegionBaseAmt",
    "RetailerRegionRebateInfo: RetailerRegionRebateInfoID RetailerRegionID CreationDate RebatePercent"
      " RebateTypeAdvanced",
    "RetailerRegionSales: RetailerRegionSalesID DistroRetailID ProductTypeID RetailerRegionSalesDate"
      " RetailerRegionSalesAmt Attributes RetailerSalesBatchID RetailerRegionID DistributorRegionID",
    "RetailerRetire: RetireID RetailerRegionID StartYear EndYear",
    "Retailers_V: RetailerRegionID RetailerRegionParentID RetailerRegionDesc ParentRetailerRegionDesc"
      " TopLevelParentID TopLevelRetailerRegionDesc TreeLevel Active Attributes RetailerStoreState"
      " RetailerStoreNo RegionTypeCode ManagerID",
    "RetailerSalesBatches: ID BatchSerialNumber BatchDate TotalRows TotalSales",
    "RetailMillAlloc: RetailMillAllocID RetailerRegionID MillID CreationDate",
    "RetailMillAllocAdjust: RetailMillAllocAdjID RetailMillAllocPaymentID AdjDate AdjAmt AdjNote"
      " RebateAmountTypeID",
    "RetailMillAllocByPercent: RetailMillAllocByPercentID RetailMillAllocID AllocPercent",
    "RetailMillAllocByProduct: RetailMillAllocByProductID ProductTypeID RetailMillAllocID",
    "RetailMillAllocByRetailerRegion: RetailMillAllocByRetailerID RetailerRegionID RetailMillAllocID",
    "RetailMillAllocByState: RetailMillAllocByStateID RetailStoreState RetailMillAllocID",
    "RetailMillAllocPayment: RetailMillAllocPaymentID RetailerRegionPaymentID MillID RebateDate RebateAmt"
      " RebateAmountTypeID RegionID",
    "RetailRebateType: RetailRebateTypeID RetailRebateTypeDesc AccrualGroupingID ReductionTypeID",
    "ROVProduct: MajorMinorID ProductDesc Item ProductTypeID",
    "SturdonAdditionalCharges: ID SturdonPlanID Amount Notes DateCreated LastModified",
    "SturdonInvoiceHeaders: ID StatementDate RegionID Amount Notes RegionTypeCode",
    "SturdonInvoiceLines: ID SturdonPlanID InvoiceHeaderID ActualSavings Amount UnitsBuilt DateCreated"
      " LastModified",
    "SturdonPayments: ID InvoiceHeaderID PaymentDate RegionID RegionTypeCode CheckNumber Amount Notes"
      " DateCreated LastModified",
    "SturdonPlans: ID Name RegionID RegionTypeCode AgreementDate BaseCount ElevationCount OptionCount BaseAmount"
      " ElevationAmount OptionAmount ExpectedSavings ReimbursementFactor InternalNotes ExternalNotes"
      " ReimbursementType ApplyToOtherPlans Status DateCreated LastModified",
    "SystemPermissions: SubSystemName LoginID PermissionName",
    "TamberBatch: BatchID CreatedDate Filename TotalRows TotalSales",
    "TamberProduct: MajorMinorID TamberProductDesc ProductTypeID",
    "TamberSales: TamberSalesID BatchID ActivityDate Warehouse Customer ProductSize ProductDesc SalesAmt"
      " TamberShipToID MajorMinorID ShipToName ShipToCity ShipToState Imported ImportedDate ImportShipToID"
      " Deleted",
    "TamberShipTo: TamberShipToID RetailerName ShipToID Branch StoreLocation State ErrorCategory ErrorMessage"
      " StoreNo RetailerRegionID Deleted",
    "UserPermissions: ID Name Permission",
    "Users: ID LoginID Name PermissionID Notes DateLastUsed LastVersionUsed DateCreated LastModified",
};

TEST_F(NewDatabase, HasEveryColumnTheProgramNames) {
    size_t objects = 0;
    for (const char* entry : kProgramColumns) {
        std::istringstream words(entry);
        std::string object;
        words >> object;
        object.pop_back();   // the colon
        ++objects;
        std::set<std::string> have;
        for (auto& r : s->rows("SELECT name FROM pragma_table_info(?)", {Variant(object)}))
            have.insert(basic::LCase(r[0].toString()));
        // An empty column list means the name matched no table or view at all, which the line
        // names directly.
        EXPECT_FALSE(have.empty()) << "no table or view " << object;
        for (std::string column; words >> column;)
            EXPECT_TRUE(have.count(basic::LCase(column))) << object << "." << column;
    }
    // One entry per program table and view, 82 + 9 = 91, so an object left out of kProgramColumns
    // fails here.
    EXPECT_EQ(objects, kProgramTables.size() + kViews.size());
}

TEST_F(NewDatabase, ScriptMatchesWhatCreateBuilds) {
    // A second database built in its own file from sqliteCreateScript must hold the same tables,
    // views, indexes and triggers, compared by name only; their definitions are not compared.
    auto path = schematest::freshPath("ScriptMatches_script");
    FileSession other(path);
    for (const auto& sql : schema::sqliteCreateScript()) other.exec(sql);
    EXPECT_EQ(objectsOf(other, "table"), objectsOf(*s, "table"));
    EXPECT_EQ(objectsOf(other, "view"), objectsOf(*s, "view"));
    EXPECT_EQ(objectsOf(other, "index"), objectsOf(*s, "index"));
    EXPECT_EQ(objectsOf(other, "trigger"), objectsOf(*s, "trigger"));
}

TEST_F(NewDatabase, HasTheReferenceRowsTheProgramLooksUp) {
    // The Permission value of row 1 is pinned exactly, and row 6 must exist.
    EXPECT_EQ(s->scalar("SELECT Permission FROM UserPermissions WHERE ID = 1").toLong(), 0x4CCCCCCD);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM UserPermissions WHERE ID = 6").toLong(), 1);
    EXPECT_EQ(s->scalar("SELECT DistributorRegionName FROM DistributorRegion WHERE DistributorRegionID = 4").toString(),
              "KPX");
    // The feed distributor for 'kpx' is looked up in lowercase and must point at DistributorRegion
    // 4, the one named KPX above.
    EXPECT_EQ(s->scalar("SELECT DistributorRegionID FROM FeedDistributors WHERE DataSource = 'kpx'").toLong(), 4);
    // Batch 0 exists already, with DataSource 'KPX' in capitals.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM KPXBatch WHERE BatchID = 0 AND DataSource = 'KPX'").toLong(), 1);
    // Row 99 must already exist, so the insert below can show that new keys land after it.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeID = 99").toLong(), 1);
    // Six rows are expected: base types 1 to 5 and 99.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID IN (1,2,3,4,5,99)")
                  .toLong(),
              6);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM RetailerRebateVisualOptionType").toLong(), 4);
    // Exactly one '(no product)' row, so a lookup by that description finds a single key.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Product WHERE ProductDesc = '(no product)'").toLong(), 1);
    // New rows take keys after the reference rows.
    s->exec("INSERT INTO RetailRebateType (RetailRebateTypeDesc) VALUES ('Co-op')");
    // A maximum above 99 means the new row's key came after the reference rows rather than filling
    // a gap below them.
    EXPECT_GT(s->scalar("SELECT MAX(RetailRebateTypeID) FROM RetailRebateType").toLong(), 99);
    // A manual feed line on batch 0 is seen by a review that joins its batch.
    s->exec("INSERT INTO KPXSales (ActivityDate, SalesAmt) VALUES ('2024-03-01', 10)");
    // The insert leaves BatchID out, so finding one joined row rests on the line's BatchID
    // matching a KPXBatch row in a new database.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM KPXSales AS k INNER JOIN KPXBatch AS b ON b.BatchID = k.BatchID")
                  .toLong(),
              1);
}

TEST_F(NewDatabase, ComparesTextWithoutCaseOrTrailingBlanks) {
    // 'jsmith  ' is stored in lowercase with two trailing blanks; equality in either order and IN
    // must each find it from 'JSMITH' or 'JSmith'.
    s->exec("INSERT INTO Users (LoginID, Name) VALUES ('jsmith  ', 'Smith, John')");
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Users WHERE LoginID = 'JSMITH'").toLong(), 1);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Users WHERE 'JSmith' = LoginID").toLong(), 1);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM Users WHERE LoginID IN ('JSMITH')").toLong(), 1);
    // The unique login sees the two spellings as one.
    EXPECT_THROW(s->exec("INSERT INTO Users (LoginID, Name) VALUES ('JSmith', 'Again')"), std::runtime_error);
    // Grouping and ordering follow the same rule.
    s->exec("INSERT INTO Mill (MillName) VALUES ('alder'), ('Birch'), ('ALDER '), ('cedar')");
    // 'alder' and 'ALDER ' fall into one group of 2 and sort first; ignoring case, 'Birch' comes
    // second and 'cedar' last, three groups in all.
    auto groups = s->rows("SELECT MillName, COUNT(*) FROM Mill GROUP BY MillName ORDER BY MillName");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0][1].toLong(), 2);
    EXPECT_EQ(groups[1][0].toString(), "Birch");
    // Identifiers too: the program writes table and column names in any case.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM rovproduct").toLong(), 0);
    // Four rows, the mills inserted above, counted through a lowercase table name and a mixed-case
    // column name.
    EXPECT_EQ(s->scalar("SELECT COUNT(MIllID) FROM mill").toLong(), 4);
}

TEST_F(NewDatabase, SortsNullsFirst) {
    s->exec("INSERT INTO RetailerRegion (RetailerRegionDesc, RetailerStoreState) VALUES ('A', 'TX'), ('B', NULL), "
            "('C', 'AL')");
    // Ascending puts the NULL state before 'AL' and 'TX'; descending below puts it last, at index
    // 2.
    auto r = s->rows("SELECT RetailerStoreState FROM RetailerRegion ORDER BY RetailerStoreState");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0][0].isNull());
    EXPECT_EQ(r[1][0].toString(), "AL");
    auto d = s->rows("SELECT RetailerStoreState FROM RetailerRegion ORDER BY RetailerStoreState DESC");
    EXPECT_TRUE(d[2][0].isNull());
}

TEST_F(NewDatabase, StoresAnyNonZeroBitAsOne) {
    // On insert -1 becomes 1, 1 stays 1, 0 stays 0 and NULL stays NULL.
    s->exec("INSERT INTO CheckRequests (StatusApproved, ActionPrint, ActionCancel, StatusPrinted) VALUES (-1, 1, 0, NULL)");
    auto r = s->rows("SELECT StatusApproved, ActionPrint, ActionCancel, StatusPrinted FROM CheckRequests");
    EXPECT_EQ(r[0][0].toLong(), 1);
    EXPECT_EQ(r[0][1].toLong(), 1);
    EXPECT_EQ(r[0][2].toLong(), 0);
    EXPECT_TRUE(r[0][3].isNull());
    // On update, -1 and 7 both become 1, so the filter on 1 finds the row.
    s->exec("UPDATE CheckRequests SET ActionCancel = -1, StatusPrinted = 7");
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM CheckRequests WHERE ActionCancel = 1 AND StatusPrinted = 1").toLong(), 1);
    // A bit column whose name is a keyword, and defaults the program relies on.
    s->exec("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RebateActive, \"All\") VALUES (1, -1, -1)");
    auto o = s->rows("SELECT RebateActive, [All], Hub, PriceProtection, CreatedDate FROM RetailerRegionOtherRebateInfo");
    EXPECT_EQ(o[0][0].toLong(), 1);
    EXPECT_EQ(o[0][1].toLong(), 1);
    // Hub and PriceProtection, left out of the insert, default to 0, and CreatedDate gets a value
    // rather than NULL.
    EXPECT_EQ(o[0][2].toLong(), 0);
    EXPECT_EQ(o[0][3].toLong(), 0);
    EXPECT_FALSE(o[0][4].isNull());
    // Text: 'true'/'false' as the server reads them; anything else is refused, not stored as 1.
    s->exec("UPDATE CheckRequests SET ActionPrint = 'false', ActionCancel = 'True'");
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM CheckRequests WHERE ActionPrint = 0 AND ActionCancel = 1").toLong(), 1);
    // 'maybe' throws, and the column keeps its previous 0.
    EXPECT_THROW(s->exec("UPDATE CheckRequests SET ActionPrint = 'maybe'"), std::runtime_error);
    EXPECT_EQ(s->scalar("SELECT ActionPrint FROM CheckRequests").toLong(), 0);
    // Active defaults to 1 for a vendor, but to the text 'Y' for a field technical manager below.
    s->exec("INSERT INTO CheckRequestsVendors (VendorName) VALUES ('Acme')");
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM CheckRequestsVendors WHERE Active = 1").toLong(), 1);
    s->exec("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Doe, Jane', 'F', 0)");
    EXPECT_EQ(s->scalar("SELECT Active FROM FieldTechnicalManagers").toString(), "Y");
}

TEST_F(NewDatabase, KeepsMoneyExactToFourDecimals) {
    // 1.23456 is kept to four decimals, as 1.2346.
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 1.23456)");
    EXPECT_DOUBLE_EQ(s->scalar("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment").toDouble(), 1.2346);
    s->exec("DELETE FROM RetailerRegionPayment");
    // Ten rows of 0.1 would drift if added as Doubles; the Currency sum below must come out exact.
    for (int i = 0; i < 10; ++i)
        s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 0.1)");
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 1234567.8912)");
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, -0.0001)");
    // Read back as Currency, the sum is exact.
    auto sum = s->scalar("SELECT SUM(RetailerRegionPaymentAmt) FROM RetailerRegionPayment").toCurrency();
    // Ten times 0.1 is 1.0000; adding 1234567.8912 and -0.0001 gives 1234568.8911, raw 12345688911
    // in ten-thousandths.
    EXPECT_EQ(sum.raw(), 12345688911LL);
    // Only the 1234567.8912 row is above 1000; its new amount 2.00005 is then kept as 2.0001, the
    // new maximum.
    auto update = s->executeNative("UPDATE RetailerRegionPayment SET RetailerRegionPaymentAmt = 2.00005 WHERE "
                                   "RetailerRegionPaymentAmt > 1000");
    EXPECT_EQ(update.rowsAffected, 1);   // the mending trigger does not count as a changed row
    EXPECT_DOUBLE_EQ(s->scalar("SELECT MAX(RetailerRegionPaymentAmt) FROM RetailerRegionPayment").toDouble(), 2.0001);
    // Text that is no amount is refused rather than stored as 0; an empty text is 0.
    EXPECT_THROW(s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (2, "
                         "'12,50 USD')"),
                 std::runtime_error);
    // '' is taken as 0 and '12.50' as 12.5.
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (3, '')");
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (4, '12.50')");
    EXPECT_EQ(s->scalar("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment WHERE RetailerRegionID = 3")
                  .toDouble(),
              0.0);
    EXPECT_EQ(s->scalar("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment WHERE RetailerRegionID = 4")
                  .toDouble(),
              12.5);
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionID = 2").toLong(), 0);
}

// Every form must read back as year-month-day with 24-hour time and milliseconds, so 2:30:00 PM
// becomes 14:30 and a bare date gains 00:00:00.000.
TEST_F(NewDatabase, StoresEveryDateFormInOneSortableForm) {
    struct Case {
        const char* sent;
        const char* stored;
    } cases[] = {
        {"'31-Mar-2024'", "2024-03-31 00:00:00.000"},
        {"'03/31/2024'", "2024-03-31 00:00:00.000"},
        {"'3/5/2024 2:30:00 PM'", "2024-03-05 14:30:00.000"},
        {"'03/31/2005 23:59:57'", "2005-03-31 23:59:57.000"},
        {"'2024-03-31'", "2024-03-31 00:00:00.000"},
        {"'2024-03-31 10:00'", "2024-03-31 10:00:00.000"},
        {"'2024-03-31 10:00:05.250'", "2024-03-31 10:00:05.250"},
        {"45381", "2024-04-01 00:00:00.000"},   // a day count from 1 Jan 1900
    };
    // Clearing first means the scalar read returns this case's row.
    for (const auto& c : cases) {
        s->exec("DELETE FROM RetailerRegionPayment");
        s->exec(std::string("INSERT INTO RetailerRegionPayment (RetailerRegionID, PeriodEndDate) VALUES (1, ") + c.sent +
                ")");
        EXPECT_EQ(s->scalar("SELECT PeriodEndDate FROM RetailerRegionPayment").toString(), c.stored) << c.sent;
    }
    // 0 means "no date": NULL where the column allows it.
    s->exec("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RenewalDate, ExpirationDate) "
            "VALUES (1, 99, 0, '31-Dec-2024')");
    auto r = s->rows("SELECT RenewalDate, ExpirationDate FROM BuilderRebateBaseAmt");
    EXPECT_TRUE(r[0][0].isNull());
    EXPECT_EQ(r[0][1].toString(), "2024-12-31 00:00:00.000");
    // Text that is no date is refused rather than stored.
    EXPECT_THROW(s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, PeriodEndDate) VALUES (1, 'soon')"),
                 std::runtime_error);

    // Dates sent in different forms order and compare as dates.
    s->exec("DELETE FROM RetailerRegionPayment");
    // In date order the rows are 12/1/2023 (2), 05-Jan-2024 at midnight (1), 2024-01-05 08:00 (3)
    // and 1/31/2024 11:59:59 PM (4); by the text as written, the order would be 1, 4, 2, 3.
    s->exec("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate) VALUES "
            "(1, '05-Jan-2024'), (2, '12/1/2023'), (3, '2024-01-05 08:00'), (4, '1/31/2024 11:59:59 PM')");
    auto order = s->rows("SELECT RetailerRegionID FROM RetailerRegionPayment ORDER BY RetailerRegionPaymentDate");
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0][0].toLong(), 2);
    EXPECT_EQ(order[1][0].toLong(), 1);
    EXPECT_EQ(order[2][0].toLong(), 3);
    EXPECT_EQ(order[3][0].toLong(), 4);
    // srv_datetime puts the bounds in the stored form; rows 1 and 3 fall inside, while row 4 at
    // 23:59:59 is two seconds past the upper bound, so the count is 2.
    EXPECT_EQ(s->scalar("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate BETWEEN "
                        "srv_datetime('01/01/2024') AND srv_datetime('01/31/2024 23:59:57')")
                  .toLong(),
              2);
    // The update path mends dates too.
    s->exec("UPDATE RetailerRegionPayment SET PeriodStartDate = '01-Feb-2024' WHERE RetailerRegionID = 1");
    EXPECT_EQ(s->scalar("SELECT PeriodStartDate FROM RetailerRegionPayment WHERE RetailerRegionID = 1").toString(),
              "2024-02-01 00:00:00.000");
}

TEST_F(NewDatabase, EnforcesTheUniquenessReadersRelyOn) {
    // The same distributor and retailer pair may be stored only once.
    s->exec("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 10)");
    EXPECT_THROW(s->exec("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (4, 10)"),
                 std::runtime_error);
    // Program assignments (type 99) may repeat; other base types may not.
    s->exec("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID) VALUES (1, 99), (1, 99), (1, 2)");
    // This throws because a (1, 2) row already exists from the insert above.
    EXPECT_THROW(s->exec("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID) VALUES (1, 2)"),
                 std::runtime_error);
    // A deleted Tamber ship-to does not block a new one with the same name and number.
    s->exec("INSERT INTO TamberShipTo (RetailerName, ShipToID, Deleted) VALUES ('Acme', 7, -1)");
    s->exec("INSERT INTO TamberShipTo (RetailerName, ShipToID) VALUES ('ACME', 7)");
    EXPECT_THROW(s->exec("INSERT INTO TamberShipTo (RetailerName, ShipToID) VALUES ('acme ', 7)"), std::runtime_error);
}

TEST_F(NewDatabase, ReportsDeclaredSizesOfNoteColumns) {
    // Returns the declared type, table_info's third column, of the named column, or an empty
    // string when the table has no such column.
    auto sizeOf = [&](const char* table, const char* column) {
        for (auto& r : s->rows(std::string("PRAGMA table_info(") + table + ")"))
            if (r[1].toString() == column) return r[2].toString();
        return std::string();
    };
    // Declared types keep their sizes exactly as written in the schema.
    EXPECT_EQ(sizeOf("AccrualHeaders", "Description"), "VARCHAR(100)");
    EXPECT_EQ(sizeOf("SturdonPlans", "InternalNotes"), "VARCHAR(4000)");
    // RetailRebateType keeps its column order; RebatePrograms has none of the computed names.
    auto cols = s->rows("PRAGMA table_info(RetailRebateType)");
    // Four columns, with AccrualGroupingID third, the order kProgramColumns lists for this table
    // too.
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[2][1].toString(), "AccrualGroupingID");
    // None of these four names may appear among RebatePrograms' columns, although
    // BuilderRebateBaseAmt carries them.
    for (auto& r : s->rows("PRAGMA table_info(RebatePrograms)"))
        for (const char* bad : {"RenewalDate", "ExpirationDate", "PriceProtection", "AutoRenewal"})
            EXPECT_NE(r[1].toString(), bad);
}

TEST(SchemaModel, RejectsTextItCannotRead) {
    // parseTables throws invalid_argument for an unknown type, for a column before any table line,
    // for two columns differing only in case, and for an unknown trailing word.
    EXPECT_THROW(schema::parseTables("table T\n  A  widget\n", "x"), std::invalid_argument);
    EXPECT_THROW(schema::parseTables("  A  int\n", "x"), std::invalid_argument);
    EXPECT_THROW(schema::parseTables("table T\n  A int\n  a int\n", "x"), std::invalid_argument);
    EXPECT_THROW(schema::parseTables("table T\n  A int sometimes\n", "x"), std::invalid_argument);
    // A valid table keeps size 12 and not null, keeps the default as written with its doubled
    // quote, drops the -- note, and keeps the unique constraint's where clause as text.
    auto t = schema::parseTables("table T\n  A text(12) not null default 'it''s'  -- note\n  unique (A) where A <> ''\n",
                                 "x");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].columns[0].size, 12);
    EXPECT_TRUE(t[0].columns[0].notNull);
    EXPECT_EQ(t[0].columns[0].defaultValue, "'it''s'");
    EXPECT_EQ(t[0].constraints[0].where, "A <> ''");
}

}  // namespace
