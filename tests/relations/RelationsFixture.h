#pragma once
// Fixture of the relations area's tests: the area test base's customers (retailers 1 Acme
// Lumber with divisions 2 and 3 and stores 4, 5, 6; 7 Bolt Supply with store 8; 9 Cedar,
// inactive; distributors 11 Ajax with branches 12 and 13, 16 Bolt Distribution, 4 KPX; builders
// 21 Harbor Homes with 22 (and 25 below it) and 23, 24 Summit; Ajax and Bolt Distribution
// related to Acme, Ajax to Bolt Supply, KPX to store 4), an administrator signed in, and steps
// that drive the relation windows as their user would.
#include <string>
#include <vector>

#include "support/AreaTest.h"

class fCustomerRelation;
class fRegionRelation;
namespace controls { class Node; class TreeView; }

namespace relationtest {

class RelationsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // The user ticks or unticks the node (the tree's check event follows).
    static void tick(fCustomerRelation& window, const std::string& key, bool checked);
    // The user clicks the node.
    static void clickOn(fCustomerRelation& window, const std::string& key);
    // The same in an older relation dialog.
    static void tick(fRegionRelation& dialog, const std::string& key, bool checked);
    static void clickOn(fRegionRelation& dialog, const std::string& key);
    // The rows of a query, each row's columns joined by "|" (Null as "NULL").
    std::vector<std::string> rows(const std::string& sql) const;
    // The work tables the procedures have made and nobody has dropped.
    long workTables() const;
    // A sale of `amount` on the pair's relation.
    void addSale(int distributorID, int retailerID, int amount) const;
};

}  // namespace relationtest
