#pragma once
// One import of a Tamber sales workbook (TamberBatch).
#include "data/clsFeedBatch.h"

class clsTamberBatch : public clsFeedBatch {
public:
    clsTamberBatch() : clsFeedBatch("TamberBatch") {}
    std::string typeName() const override { return "clsTamberBatch"; }
};
