// The two tree procedures of the relation windows: their rows of four-field groups.
#include <gtest/gtest.h>

#include "data/clsDB.h"
#include "relations/RelationsFixture.h"

using relationtest::RelationsTest;
using Rows = std::vector<std::string>;

// treeRows runs one tree procedure for a retailer and, when one is given, a builder, and returns
// the rows of the work table it names.
class RelationTreeProceduresTest : public RelationsTest {
protected:
    Rows treeRows(const std::string& procedure, int builderID, int retailerID) {
        auto& db = *gDB().DBExec();
        // @retval is an output string of up to 20 characters that receives the work table's name;
        // the retailer goes in every call.
        SQLExec::ParamList params{
            db.BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(), ado::adParamOutput),
            db.BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, basic::Variant(int32_t(retailerID)),
                                      ado::adParamInput)};
        // A builder ID below zero leaves @BuilderRegionID out, as DistroRetailTreeSub is called
        // with -1.
        if (builderID >= 0)
            params.push_back(db.BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4,
                                                       basic::Variant(int32_t(builderID)), ado::adParamInput));
        const std::string table = db.RunSPReturnString(procedure, params);
        // rfind from position 0 checks the "wt_" prefix; on failure the message shows the name
        // returned.
        EXPECT_EQ(table.rfind("wt_", 0), 0u) << table;
        Rows out = rows("SELECT * FROM " + table);
        // The table is dropped after reading, so the work tables left by one call never reach a
        // later count.
        run("DROP TABLE " + table);
        return out;
    }
};

// Hiding distributor 13 with Attributes 4096 and adding 17 under 12 gives both an inactive branch
// and a third level.
TEST_F(RelationTreeProceduresTest, EveryDistributorWithItsBranchesInactiveOnesToo) {
    run("UPDATE DistributorRegion SET Attributes = 4096 WHERE DistributorRegionID = 13");
    addDistributor(17, 12, "Ajax Wholesale", "Dublin", "GA");
    // Six rows of three four-field groups (name, ID, D, Y or N); a root alone has its other two
    // groups Null, and row three holds the path 11, 12, 17.
    const Rows rows = treeRows("DistroRetailTreeSub", -1, 1);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "Ajax Wholesale|11|D|Y|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    EXPECT_EQ(rows[1].substr(0, 21), "Ajax Wholesale|11|D|Y");
    EXPECT_NE(rows[1].find("|12|D|Y|NULL|NULL|NULL|NULL"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("|12|D|Y|"), std::string::npos) << rows[2];
    EXPECT_NE(rows[2].find("|17|D|Y"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("|13|D|N|NULL"), std::string::npos) << rows[3];
    EXPECT_EQ(rows[4], "Bolt Distribution|16|D|Y|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    // Distributor 4, named KPX, comes last in name order.
    EXPECT_EQ(rows[5].substr(0, 5), "KPX|4");
}

// Builder 0 asks for every builder; retailer 1's two distributors, Ajax and Bolt, give ten rows,
// and hidden builder 23 shows N.
TEST_F(RelationTreeProceduresTest, EveryBuilderAsARootWithTheRetailersDistributors) {
    run("UPDATE BuilderRegion SET Attributes = 4096 WHERE BuilderRegionID = 23");
    const Rows forAcme = treeRows("TreeBuilderRetailerDistributor", 0, 1);
    ASSERT_EQ(forAcme.size(), 10u);   // five builders, each with Ajax and Bolt Distribution
    EXPECT_EQ(forAcme[0], "Bayside|25|B|Y|Ajax Wholesale|11|D|Y");
    EXPECT_EQ(forAcme[1].substr(0, 24), "Bayside|25|B|Y|Bolt Dist");
    EXPECT_EQ(forAcme[4].substr(0, 23), "Harbor Homes North|22|B");
    EXPECT_EQ(forAcme[6].substr(0, 25), "Harbor Homes South|23|B|N");
    // Retailer 9 has no distributor, so each of the five builders comes once with a Null
    // distributor group.
    const Rows forCedar = treeRows("TreeBuilderRetailerDistributor", 0, 9);
    EXPECT_EQ(forCedar.size(), 5u);
    EXPECT_EQ(forCedar[0], "Bayside|25|B|Y|NULL|NULL|NULL|NULL");
    // A builder ID above zero narrows the rows to that builder.
    EXPECT_EQ(treeRows("TreeBuilderRetailerDistributor", 24, 7), (Rows{"Summit Builders|24|B|Y|Ajax Wholesale|11|D|Y"}));
}
