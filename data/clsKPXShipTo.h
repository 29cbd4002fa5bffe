#pragma once
// One ship-to of the KPX or the Rovell feed (KPXShipTo; its DataSource, which tells the two
// apart, is written by the insert only and never read).
//
// AddRow(dataSource): any non-empty code makes the row a Rovell row ('ROV' as a tenth value);
// without one the procedure stores 'KPX'. An update never touches DataSource or Deleted.
#include "data/clsFeedShipTo.h"

class clsKPXShipTo : public clsFeedShipTo {
public:
    clsKPXShipTo() : clsFeedShipTo("KPXShipTo", "KPXShipToID") {}
    std::string typeName() const override { return "clsKPXShipTo"; }

    int32_t KPXShipToID() const { return id_; }
    void setKPXShipToID(int32_t id) { id_ = id; }

    int32_t AddRow(const std::string& dataSource = "");

protected:
    std::string insertSQL() const override;

private:
    bool rovellInsert_ = false;   // set while AddRow runs with a data-source code
};
