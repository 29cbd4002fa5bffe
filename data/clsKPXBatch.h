#pragma once
// One import of a KPX or Rovell sales workbook (KPXBatch). The table's DataSource is the insert
// procedure's ('KPX'); the record neither reads nor writes it.
#include "data/clsFeedBatch.h"

class clsKPXBatch : public clsFeedBatch {
public:
    clsKPXBatch() : clsFeedBatch("KPXBatch") {}
    std::string typeName() const override { return "clsKPXBatch"; }
};
