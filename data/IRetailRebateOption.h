#pragma once
// One optional comparison column of the rebate workbook's sheet "Master" (a region's visual
// option). The column classes live with the rebate wizard, above the gateway; the gateway
// makes them through the makers the wizard registers by option type at start-up, so that
// data/ knows only this interface.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/basic/Variant.h"

class clsGeneratorState;

class IRetailRebateOption : public basic::Object {
public:
    // Fills the option's column (after the month sheets were copied); returns 0.
    virtual int16_t ImplementOption(clsGeneratorState& state) = 0;
    // How many columns the option takes.
    virtual int32_t ColumnWidth() const = 0;
    // Writes the option's heading in the next column of "Master" and keeps that column.
    virtual void ImplementMaster(clsGeneratorState& state) = 0;
};

namespace retailrebateoptions {

using Maker = std::function<std::shared_ptr<IRetailRebateOption>()>;
// The maker of an option type's column; an empty maker stands for a type stored without a
// column (prior year to date, sales without a product). A type never registered is unknown.
void Register(int32_t optionTypeID, Maker maker);
void Clear();
// Whether the type is known, and its maker (empty for a type without a column).
bool Find(int32_t optionTypeID, Maker& maker);

}  // namespace retailrebateoptions
