#pragma once
// One Tamber product (TamberProduct).
#include "data/clsFeedProduct.h"

class clsTamberProduct : public clsFeedProduct {
public:
    clsTamberProduct() : clsFeedProduct("TamberProduct", "TamberProductDesc") {}
    std::string typeName() const override { return "clsTamberProduct"; }

    const std::string& TamberProductDesc() const { return description_; }
    void setTamberProductDesc(std::string text) { description_ = std::move(text); }
};
