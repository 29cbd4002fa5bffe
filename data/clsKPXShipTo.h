#pragma once
// One ship-to of the KPX or the Rovell feed (KPXShipTo; its DataSource, which tells the two
// apart, is written by the insert only and never read).
//
// AddRow(dataSource): any non-empty code makes the row a Rovell row ('ROV' as a tenth value);
// without one the procedure stores 'KPX'. An update never touches DataSource or Deleted. An
// insert that gives no identity raises (the import keeps ship-tos by ID) and leaves the ID.
#include "data/clsFeedShipTo.h"

class clsKPXShipTo : public clsFeedShipTo {
public:
    clsKPXShipTo() : clsFeedShipTo("KPXShipTo", "KPXShipToID") {}
    std::string typeName() const override { return "clsKPXShipTo"; }

    int32_t KPXShipToID() const { return id_; }
    void setKPXShipToID(int32_t id) { id_ = id; }

    int32_t AddRow(const std::string& dataSource = "");

    // Finds the store of this ship-to among `retailerIDs` (decimal IDs joined by commas, as
    // clsRetailerCollection gives them) by store number, sound-alike location and state, each
    // only when it holds something (a store number only when it is a number, compared as its
    // plain decimal text with the stores' text numbers); every criterion
    // given must hold, and a region that is no alias wins over an alias. On a match sets
    // RetailerRegionID and answers true; `status` says what happened. A ship-to assigned
    // already answers true without a query. Nothing is written to the database.
    bool FindRetailerRegionMatch(const std::string& retailerIDs, std::string& status);

protected:
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    int32_t insertRow() override { return insertRowWithIdentity(); }

private:
    // The nine values of the add procedure (the update's after the ID), joined by ",".
    std::string valuesText() const;
    static bool CriteriaExists(const basic::Variant& value);

    bool rovellInsert_ = false;   // set while AddRow runs with a data-source code
};
