#pragma once
// Grid routines of two kinds. The product-coefficient grid of the coefficient editor (column
// 1 the product, column 2 the coefficient as a fraction, the row data the stored record's
// ID): a row as a new coefficient record, whether a row holds its data, whether a column
// sums to 100%. And the drop-down lists of grid columns filled from the database.
#include <cstdint>
#include <memory>
#include <string>

class clsDistributorCoefficient;
class clsRetailerRegionCoefficient;
namespace controls { class Grid; }

namespace LedgraGrid {

// A coefficient cell holds a fraction as typed ("0.25") or, loaded from the database, as a
// percentage ("25.00%"); both read as the fraction.
//
// A new, unsaved record from the row: the coefficient rounded to two decimals (0 when not a
// number), the year (1900 when not a number), the product (1 when not a number), the row
// data as the record's ID (0 when the row has none) and the region.
std::shared_ptr<clsRetailerRegionCoefficient> LoadRetailRegionCoef(const controls::Grid& grid, int16_t row,
                                                                   const std::string& yearText, int32_t retailerRegionID);
// The same for a distributor region.
std::shared_ptr<clsDistributorCoefficient> LoadDistributorCoef(const controls::Grid& grid, int16_t row,
                                                               const std::string& yearText, int32_t distributorRegionID);
// The numbers of the column, each rounded to two decimals, add up to exactly 1 (100%).
bool SumIsHundredPercent(const controls::Grid& grid, int16_t column);
// Column 1 holds a number and column 2 is not empty.
bool CheckProdCoefDataEntry(const controls::Grid& grid, int16_t row);

void LoadProductCoefficients(controls::Grid& grid, int16_t column);
void LoadMills(controls::Grid& grid, int16_t column);
void LoadRetailRebateTypes(controls::Grid& grid, int16_t column);
// The regions of one kind ("D", "R", "B") from the procedure GetRegionPicklist with the six
// numbers; any other code runs the procedure and sets no list.
void LoadRegionPicklist(controls::Grid& grid, int16_t column, const std::string& regionTypeCode, int32_t number1,
                        int32_t number2, int32_t number3, int16_t option1, int16_t option2, int16_t option3);
// The feed's products: KPXProduct for "KPX", ROVProduct for "ROV".
void LoadProductCombo(controls::Grid& grid, int16_t column, const std::string& dataSource);
void LoadRSManagers(controls::Grid& grid, int16_t column);
void LoadBuilderAmtTypes(controls::Grid& grid, int16_t column);
// Reduction type categories: mode -1 type codes A and R, 0 A, 1 R.
void LoadReductionTypeCombo(controls::Grid& grid, int16_t column, const std::string& regionTypeCode, int32_t mode);

}  // namespace LedgraGrid
