// The gateway's relation queries: the regions on either side of the distributor-retailer and
// builder-retailer relations, the relations as records, recordsets, a collection and a tree,
// a relation's sales rows, and projected volumes.
#include <algorithm>

#include "GatewayFixture.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegionSales.h"

using namespace datatest;
using basic::Variant;

class RelationQueriesTest : public GatewayTest {};

TEST_F(RelationQueriesTest, RegionsOnEitherSideOfARelation) {
    RecordingRunner sent;
    // Each retailer row carries the DistroRetailID of its link to distributor 1, and the rows are
    // compared in the order the procedure returns them, not sorted.
    EXPECT_EQ(rows(db.GetRetailersForDistributorRegion(1), {"RetailerRegionID", "RetailerFullName", "DistroRetailID"}),
              (std::vector<std::string>{"1|Acme Lumber|4", "3|Acme Store 12, WA #12|1"}));
    // Retailer 3 has two relations; a distributor with no parent region shows its
    // DistributorRegionParentID as the text NULL.
    EXPECT_EQ(rows(db.GetDistributorsForRetailerRegion(3),
                   {"DistributorRegionID", "DistributorFullName", "DistributorRegionParentID", "DistroRetailID"}),
              (std::vector<std::string>{"4|KPX|NULL|2", "1|Northern Wholesale - Seattle, WA|NULL|1"}));
    // Retailer 7's only distributor is a branch, so its parent column reads 1 instead of NULL.
    EXPECT_EQ(rows(db.GetDistributorsForRetailerRegion(7), {"DistributorFullName", "DistributorRegionParentID"}),
              (std::vector<std::string>{"Northern Wholesale - Spokane, WA|1"}));
    // A retailer with no relation gives an empty recordset rather than an error.
    EXPECT_TRUE(column(db.GetDistributorsForRetailerRegion(6), "DistributorRegionID").empty());
    // The retailer's own relations and those of every region below it, each distributor once.
    EXPECT_EQ(rows(db.GetDistributorsForParentAndChildRetailerRegions(1), {"DistributorRegionID", "DistributorRegionName"}),
              (std::vector<std::string>{"2|Coastal Supply", "4|KPX", "1|Northern Wholesale"}));
    // The parent-and-child query is sent as the DistroRetailTreePopulate procedure. Each call
    // sends exactly one exec text with its argument inline, in call order.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailersForDistributorRegion 1",
                                                      "exec GetDistributorsForRetailerRegion 3",
                                                      "exec GetDistributorsForRetailerRegion 7",
                                                      "exec GetDistributorsForRetailerRegion 6",
                                                      "exec DistroRetailTreePopulate 1"}));
}

TEST_F(RelationQueriesTest, BuildersAndDistributorsOfABuilderRetailerLink) {
    RecordingRunner sent;
    // A builder link is looked up by distributor and retailer together; only distributor 1 links a
    // builder to retailer 3.
    EXPECT_EQ(rows(db.GetBuildersForDistributorRegion(1, 3), {"BuilderRegionID", "BuilderFullName", "BuilderRetailID"}),
              (std::vector<std::string>{"1|Hill Homes, WA|1"}));
    // Same retailer with distributor 2: the link is not found and no row comes back.
    EXPECT_TRUE(column(db.GetBuildersForDistributorRegion(2, 3), "BuilderRegionID").empty());
    EXPECT_EQ(rows(db.GetDistributorsForBuilderRegion(1, 3), {"DistributorRegionID", "DistributorFullName"}),
              (std::vector<std::string>{"1|Northern Wholesale - Seattle, WA"}));
    EXPECT_TRUE(column(db.GetDistributorsForBuilderRegion(2, 3), "DistributorRegionID").empty());   // a link without one
    // The builder query text has two spaces before its arguments, and the distributor query has
    // one; the exact texts are compared, so any change in spacing fails here.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetBuildersForDistributorRegion  1, 3",
                                                      "exec GetBuildersForDistributorRegion  2, 3",
                                                      "exec GetDistributorsForBuilderRegion 1, 3",
                                                      "exec GetDistributorsForBuilderRegion 2, 3"}));
}

TEST_F(RelationQueriesTest, DistributorsOfListedRelations) {
    RecordingRunner sent;
    // The IDs arrive as one string, with spacing as given: "1, 3,4" names relations 1, 3 and 4.
    auto found = rows(db.GetRetailAssociatedDistributors("1, 3,4"), {"DistributorRegionID", "DistributorRegionName"});
    // SELECT DISTINCT gives no order, so the rows are sorted before comparing.
    std::sort(found.begin(), found.end());
    // Three relations yield two distributors: relations 1 and 4 both belong to distributor 1, and
    // DISTINCT keeps it once.
    EXPECT_EQ(found, (std::vector<std::string>{"1|Northern Wholesale", "2|Coastal Supply"}));
    // The list is pasted after IN exactly as passed, including its uneven spacing.
    EXPECT_EQ(sent.last(), "SELECT DISTINCT dr.DistributorRegionID, dr.DistributorRegionName "
                           "FROM DistributorRegion dr, DistributorRetailerRegion drr "
                           "WHERE dr.DistributorRegionID = drr.DistributorRegionID AND drr.DistroRetailID IN (1, 3,4)");
    // The list goes into the statement as it stands, so it may hold nothing but IDs.
    sent.clear();
    // A list holding anything but IDs is refused before any statement is built.
    auto e = errorOf([&] { db.GetRetailAssociatedDistributors("1) OR (1=1"); });
    EXPECT_EQ(e.number(), kGatewayArgumentError);
    EXPECT_EQ(e.source(), "[clsDB_GetRetailAssociatedDistributors][clsDB.GetRetailAssociatedDistributors]");
    // A count of zero shows the refused call never reached the runner.
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(RelationQueriesTest, RelationRowsOfARetailer) {
    RecordingRunner sent;
    // This query goes as a stored procedure with a typed parameter rather than as an exec text.
    auto relations = db.GetDistributorRetailerRegions(3);
    auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].text, "GetDistributorRetailerRegions");
    EXPECT_EQ(statements[0].type, ado::adCmdStoredProc);
    ASSERT_EQ(statements[0].parameters.size(), 1u);
    EXPECT_EQ(statements[0].parameters[0].name, "@RetailerRegionID");
    EXPECT_EQ(statements[0].parameters[0].type, ado::adInteger);
    // The retailer ID travels as a 4-byte integer named @RetailerRegionID, holding 3 as int32.
    EXPECT_EQ(statements[0].parameters[0].size, 4);
    EXPECT_EQ(statements[0].parameters[0].value, Variant(int32_t{3}));

    // The relation window ticks the distributors it finds. The rows are the relation rows
    // themselves, whose columns a batch update would write.
    relations->Find("DistributorRegionID = 4");
    // Find leaves the cursor on the matching row, and EOF means nothing matched.
    ASSERT_FALSE(relations->EOF_());
    // These columns can be written because the rows come from the relation table itself.
    EXPECT_TRUE(relations->Fields(Variant("DistroRetailNotes")).Writable());
    EXPECT_TRUE(relations->Fields(Variant("AllocatePercent")).Writable());
    // Find searches onward from the current row, so the cursor goes back to the start before the
    // next search.
    relations->MoveFirst();
    relations->Find("DistributorRegionID = 2");
    EXPECT_TRUE(relations->EOF_());
    // Retailer 6 has no relation rows.
    EXPECT_TRUE(column(db.GetDistributorRetailerRegions(6), "DistroRetailID").empty());

    auto byDistro = db.GetDistributorRetailerRegionsByDistro(1);
    // Distributor 1 supplies retailers 3 and 1, listed in the order the procedure returns them.
    EXPECT_EQ(column(byDistro, "RetailerRegionID"), (std::vector<std::string>{"3", "1"}));

    struct Case { int32_t relation, retailer; };
    // Relation 1 belongs to retailer 3 and relation 5 to retailer 7; an unknown relation 99 yields
    // 0 instead of raising.
    for (const Case& c : {Case{1, 3}, Case{5, 7}, Case{99, 0}})
        EXPECT_EQ(db.GetRetailerRegionIDFromDistroRetailID(c.relation), c.retailer) << c.relation;
}

TEST_F(RelationQueriesTest, DistributorCollectionWithOrWithoutKpx) {
    struct Case { int32_t retailer; bool excludeKPX; std::vector<int32_t> ids; };
    // Retailer 1 collects distributors from itself and the regions below it (2, 4, 1); excludeKPX
    // drops region 4, so {2, 1} remains. For retailer 3, {4, 1} becomes {1}. Retailer 6 has none
    // either way.
    const Case cases[] = {
        {1, false, {2, 4, 1}}, {1, true, {2, 1}}, {3, false, {4, 1}}, {3, true, {1}}, {7, true, {3}}, {6, true, {}},
        {6, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        // Only the IDs of the distributor records are compared, which keeps their order.
        for (const auto& d : db.GetDistroCollection(c.retailer, c.excludeKPX)) ids.push_back(d->DistributorRegionID());
        EXPECT_EQ(ids, c.ids) << c.retailer << " " << c.excludeKPX;
    }
    // The case list gives retailer 7 with excludeKPX exactly one distributor, region 3, so at(0)
    // has a row to take.
    auto spokane = db.GetDistroCollection(7, true).at(0);
    EXPECT_EQ(spokane->DistributorRegionName(), "Northern Wholesale");
    // The name, location and parent are held separately; location and parent are Variants, which
    // allows them to be Null.
    EXPECT_EQ(spokane->DistributorRegionLocation(), Variant("Spokane"));
    EXPECT_EQ(spokane->DistributorRegionParentID(), Variant(int32_t{1}));

    RecordingRunner sent;
    // The runner fails the statement that starts with this text, which is the inner
    // parent-and-child query.
    sent.failWhen("exec DistroRetailTreePopulate");
    auto e = errorOf([&] { db.GetDistroCollection(1, true); });
    // The inner failure comes back with the collection's tag first and the inner query's tag after
    // it. The check uses startsWith because further tags may follow.
    EXPECT_TRUE(startsWith(e.source(), "[clsDB.GetDistroCollection][clsDB_GetDistributorsForParentAndChildRetailerRegions]"))
        << e.source();
}

TEST_F(RelationQueriesTest, RelationOfAPairAsARecord) {
    RecordingRunner sent;
    auto relation = db.GetDistributorRetailerRegionByID(1, 3);
    // One exec text, distributor first and retailer second.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetDistributorRetailerRegionByID 1, 3"}));
    EXPECT_EQ(relation->DistroRetailID(), 1);
    EXPECT_EQ(relation->DistributorRegionID(), 1);
    EXPECT_EQ(relation->RetailerRegionID(), 3);
    // The record also holds the joined retailer description and distributor name alongside the
    // relation's own fields.
    EXPECT_EQ(relation->ContractTerms(), Variant("Net 30"));
    EXPECT_EQ(relation->RetailerRegionDesc(), "Acme Store 12");
    EXPECT_EQ(relation->DistributorRegionName(), "Northern Wholesale");

    // No relation: the record as made, unsaved.
    auto none = db.GetDistributorRetailerRegionByID(2, 3);
    // A pair with no relation yields a default record: zero IDs and an empty description, with no
    // error.
    EXPECT_EQ(none->DistroRetailID(), 0);
    EXPECT_EQ(none->DistributorRegionID(), 0);
    EXPECT_EQ(none->RetailerRegionDesc(), "");
    // A relation whose retailer row is gone: its name reads as the empty text.
    run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID, AllocatePercent) "
        "VALUES (6, 2, 99, 0)");
    auto orphan = db.GetDistributorRetailerRegionByID(2, 99);
    // Retailer 99 has no row, yet relation 6 still comes back, with only its retailer-side text
    // empty.
    EXPECT_EQ(orphan->DistroRetailID(), 6);
    EXPECT_EQ(orphan->RetailerRegionDesc(), "");
    EXPECT_EQ(orphan->DistributorRegionName(), "Coastal Supply");
}

TEST_F(RelationQueriesTest, RelationRecordsets) {
    RecordingRunner sent;
    // A root distributor is one whose parent is Null or equal to its own ID, as the query below
    // shows; both of retailer 3's distributors qualify.
    EXPECT_EQ(column(db.GetDistributorRootsByRetailerID(3), "DistributorRegionID").size(), 2u);
    EXPECT_TRUE(column(db.GetDistributorRootsByRetailerID(7), "DistributorRegionID").empty());   // a branch is no root
    // Only the first text is checked. ISNULL(parent, 0) compared with the region's own ID lets a
    // region that names itself as parent count as a root.
    EXPECT_EQ(sent.texts().front(),
              "SELECT dr.* FROM DistributorRetailerRegion drr, DistributorRegion dr WHERE drr.RetailerRegionId = 3 AND "
              "drr.DistributorRegionID = dr.DistributorRegionID and (dr.DistributorRegionParentID IS NULL OR "
              "ISNULL(dr.DistributorRegionParentID, 0) = dr.DistributorRegionID)");
    sent.clear();
    // All five relations, each joined with its retailer description and distributor name.
    EXPECT_EQ(rows(db.GetAllDistributorRetailerRegions(), {"DistroRetailID", "RetailerRegionDesc", "DistributorRegionName"}),
              (std::vector<std::string>{"1|Acme Store 12|Northern Wholesale", "2|Acme Store 12|KPX",
                                        "3|Acme Store 15|Coastal Supply", "4|Acme Lumber|Northern Wholesale",
                                        "5|Gamma Home|Northern Wholesale"}));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetAllDistributorRetailerRegions"}));
}

TEST_F(RelationQueriesTest, SalesOfARelationAndOfItsPair) {
    RecordingRunner sent;
    // The arguments are relation 3, retailer 4 and distributor 2.
    auto sales = db.GetDistributorRetailerSales(3, 4, 2);
    // A sale matches by its relation ID, or by its retailer and distributor pair. Rows with either
    // flag bit set in Attributes are excluded, and a Null Attributes counts as 0. Rows come newest
    // first.
    EXPECT_EQ(sent.last(), "SELECT RetailerRegionSalesDate as Date, ProductTypeID as Product, RetailerRegionSalesAmt as "
                           "Amount, RetailerRegionSalesID, DistroRetailID From RetailerRegionSales WHERE "
                           "(DistroRetailID = 3 OR (RetailerRegionID = 4 AND DistributorRegionID = 2)) AND "
                           "(ISNULL(Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0  ORDER BY "
                           "RetailerRegionSalesDate desc");
    // The date, product and amount columns are renamed; both IDs stay so that an edit can find its
    // row.
    EXPECT_EQ(names(sales), (std::vector<std::string>{"Date", "Product", "Amount", "RetailerRegionSalesID", "DistroRetailID"}));
    // Newest first; the flagged rows never; the row kept without a relation by its pair.
    EXPECT_EQ(rows(sales, {"RetailerRegionSalesID", "Amount"}), (std::vector<std::string>{"4|70", "10|15"}));
    // Relation ID 0 matches no relation, so only the pair finds rows. Both rows come back, so row
    // 4 carries the pair as well.
    EXPECT_EQ(column(db.GetDistributorRetailerSales(0, 4, 2), "RetailerRegionSalesID"),
              (std::vector<std::string>{"4", "10"}));
    // A sale recorded through the window gets the pair from its relation, so the grid finds it.
    auto added = db.CreateRetailerRegionSales();
    // Only the relation ID is set, with no retailer or distributor.
    added->setDistroRetailID(3);
    added->setProductTypeID(2);
    added->setRetailerRegionSalesDate(basic::DateSerial(2009, 3, 20));
    added->setRetailerRegionSalesAmt(basic::Currency::fromInt(12));
    added->AddRow();
    // After AddRow the pair-only query sees three rows, so the stored sale took retailer 4 and
    // distributor 2 from relation 3.
    EXPECT_EQ(column(db.GetDistributorRetailerSales(0, 4, 2), "RetailerRegionSalesID").size(), 3u);

    // The sales are read again so the new state of the table is what gets searched and edited.
    sales = db.GetDistributorRetailerSales(3, 4, 2);
    sales->Find("RetailerRegionSalesID = 4");
    // Editing the Amount alias writes RetailerRegionSalesAmt of row 4 back to the table.
    edit(sales, "Amount", Variant(basic::Currency::fromInt(75)));
    EXPECT_EQ(text("SELECT RetailerRegionSalesAmt FROM RetailerRegionSales WHERE RetailerRegionSalesID = 4"), "75");
}

TEST_F(RelationQueriesTest, ProjectedVolumes) {
    RecordingRunner sent;
    // Retailer 3's projected volumes, one row per year, newest first.
    auto volumes = db.GetDistributorRetailerVolume(3);
    EXPECT_EQ(sent.last(), "SELECT ProjYear as 'Year', ProjVolume as 'Projected Volume', DistroRetailVolumeID "
                           "FROM DistroRetailVolume WHERE RetailerRegionID = 3 ORDER BY ProjYear desc");
    EXPECT_EQ(names(volumes), (std::vector<std::string>{"Year", "Projected Volume", "DistroRetailVolumeID"}));
    // The 2010 row holds 0 and the 2009 row holds 500.
    EXPECT_EQ(rows(volumes, {"Year", "Projected Volume"}), (std::vector<std::string>{"2010|0", "2009|500"}));
    volumes = db.GetDistributorRetailerVolume(3);
    // The edit lands on the first row, 2010, whose DistroRetailVolumeID is 2: it goes from 0 to
    // 650.
    edit(volumes, "Projected Volume", Variant(int32_t{650}));
    EXPECT_EQ(text("SELECT ProjVolume FROM DistroRetailVolume WHERE DistroRetailVolumeID = 2"), "650");

    EXPECT_EQ(db.GetDistroRetailVolumeAmount(3, 2009), 500);
    // A year with no row reads as 0, the same as a stored 0.
    EXPECT_EQ(db.GetDistroRetailVolumeAmount(3, 2011), 0);

    // Any row counts, whatever its amount.
    EXPECT_TRUE(db.DistroRetailVolumeExists(3, 2010));
    EXPECT_FALSE(db.DistroRetailVolumeExists(3, 2011));
    // Accruals follow the same rule, per retailer and year.
    EXPECT_TRUE(db.RetailerRegionAccrualExists(1, 2010));
    EXPECT_FALSE(db.RetailerRegionAccrualExists(1, 2011));
    // The runner is cleared so only the next three statements are compared.
    sent.clear();
    db.DistroRetailVolumeExists(3, 2010);
    db.RetailerRegionAccrualExists(1, 2010);
    db.GetDistroRetailVolumeAmount(3, 2010);
    // Both existence checks select whole rows, while the amount selects only ProjVolume; every
    // value is pasted inline.
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{"SELECT * from DistroRetailVolume where RetailerRegionID = 3 AND ProjYear = 2010",
                                        "SELECT * FROM RetailerRegionAccrual WHERE RetailerRegionID = 1 AND "
                                        "RetailerRegionAccrualYear = 2010",
                                        "SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = 3 AND "
                                        "ProjYear = 2010"}));
}

TEST_F(RelationQueriesTest, TreeOfTheRetailersADistributorSupplies) {
    // Distributor 1 supplies the retailer and its store 12; store 12's division is not related,
    // so the store is a root of its own as well.
    RecordingRunner sent;
    // Building the tree sends only the by-distributor procedure; each generation's query runs
    // later, on Execute.
    auto tree = db.GetDistributorRetailerTree(1);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"GetDistributorRetailerRegionsByDistro"}));   // nothing read yet
    // A null tree would mean the distributor has no relations.
    ASSERT_TRUE(tree);
    // Generation 0 keeps the supplied retailers (3, 1) whose parent is Null, themselves, or
    // outside that list. Retailer 3's parent is not in (3,1), so it becomes a root as well.
    EXPECT_EQ(tree->GenerationSQL(0),
              "SELECT drr.DistroRetailID, rr.RetailerRegionID, rr.RetailerRegionDesc, rr.RetailerRegionParentID FROM "
              "RetailerRegion rr, DistributorRetailerRegion drr WHERE  rr.RetailerRegionID in (3,1) AND  "
              "drr.RetailerRegionID = rr.RetailerRegionID AND  drr.DistributorRegionID = 1 AND  "
              "((rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = rr.RetailerRegionID) or   "
              "rr.RetailerRegionParentID not in (3,1))");
    // Each Execute runs the next generation, starting from 0.
    auto roots = rows(tree->Execute(), {"DistroRetailID", "RetailerRegionID", "RetailerRegionDesc"});
    std::sort(roots.begin(), roots.end());
    // Both roots come back with their relation IDs: relation 1 for retailer 3 and relation 4 for
    // retailer 1.
    EXPECT_EQ(roots, (std::vector<std::string>{"1|3|Acme Store 12", "4|1|Acme Lumber"}));
    // Store 12 lies two levels below the retailer: it comes again in generation 2.
    EXPECT_TRUE(column(tree->Execute(), "RetailerRegionID").empty());

    // A distributor that supplies no retailer has no tree; only the procedure was called.
    sent.clear();
    // With no relations, the result is a null tree and no generation query is built.
    EXPECT_FALSE(db.GetDistributorRetailerTree(5));
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"GetDistributorRetailerRegionsByDistro"}));
}
