#pragma once
// What the calculator window's source files share: the bottom grids' columns and the readers of
// a grid's tag and cells.
#include <QVariant>
#include <string>

#include "areas/buildercalc/BuilderCalcRules.h"
#include "common/FrameWork.h"
#include "platform/basic/Variant.h"
#include "platform/controls/grid/Grid.h"

namespace buildercalc_detail {

constexpr long kAdjType = 1, kAdjValue = 2, kAdjNote = 3;
constexpr long kMill = 1, kMillType = 2, kMillAmt = 3;

// A bottom grid's builder: the decimal text of its ID ("" while it serves none).
inline std::string tagOf(const controls::Grid& grid) { return grid.property("tag").toString().toStdString(); }
inline int32_t longOf(const basic::Variant& v) { return basic::CLng(FrameWork::ConvertType(v, basic::vbLong)); }
// Only numbers a currency can hold take part in products and sums.
inline bool isNumber(const basic::Variant& v) { return buildercalc::IsMoney(v); }

}  // namespace buildercalc_detail
