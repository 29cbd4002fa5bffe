#pragma once
// The optional comparison columns of the rebate workbook's sheet "Master", right of its
// "Total" column: "Prior Year" (option type 4), "% Change" (type 2) and "YTD Prior Year" (no
// type makes it). The generator calls ImplementMaster of each while it lays out "Master" (the
// column cursor on "Total"), and ImplementOption after the month sheets were copied.
#include "data/IRetailRebateOption.h"

namespace rebates {

// Registers the makers by option type with the gateway: 2 "% Change", 4 "Prior Year", 1 and 3
// stored without a column.
void RegisterOptionColumns();

}  // namespace rebates

// What the three columns share: the heading in row 4 of the next column, which they keep.
class clsRetailRebateOptColumn : public IRetailRebateOption {
public:
    int32_t ColumnWidth() const override { return 1; }
    void ImplementMaster(clsGeneratorState& state) override;
    int32_t Column() const { return column_; }

protected:
    clsRetailRebateOptColumn(const char* heading, const char* masterTag) : heading_(heading), masterTag_(masterTag) {}
    virtual void formatMaster(clsGeneratorState&) {}
    int32_t column_ = 0;

private:
    const char* heading_;
    const char* masterTag_;
};

// "Prior Year": each region row's sales over the same period a year earlier.
class clsRetailRebateOptLastYearQtr : public clsRetailRebateOptColumn {
public:
    clsRetailRebateOptLastYearQtr()
        : clsRetailRebateOptColumn("Prior Year", "[clsRetailRebateOptLastYearQtr_IRetailRebateOption_ImplementHeader]") {}
    std::string typeName() const override { return "clsRetailRebateOptLastYearQtr"; }
    int16_t ImplementOption(clsGeneratorState& state) override;
};

// "% Change": the "Total" column against the "Prior Year" column, as a formula.
class clsRetailRebateOptPercentChg : public clsRetailRebateOptColumn {
public:
    clsRetailRebateOptPercentChg()
        : clsRetailRebateOptColumn("% Change", "[clsRetailRebateOptPercentChg_IRetailRebateOption_ImplementHeader]") {}
    std::string typeName() const override { return "clsRetailRebateOptPercentChg"; }
    int16_t ImplementOption(clsGeneratorState& state) override;

protected:
    void formatMaster(clsGeneratorState& state) override;
};

// "YTD Prior Year": each region row's sales from 1 January of the prior year to the end date
// a year earlier.
class clsRetailRebateOptYTD : public clsRetailRebateOptColumn {
public:
    clsRetailRebateOptYTD()
        : clsRetailRebateOptColumn("YTD Prior Year", "[clsRetailRebateOptYTD_IRetailRebateOption_ImplementHeader]") {}
    std::string typeName() const override { return "clsRetailRebateOptYTD"; }
    int16_t ImplementOption(clsGeneratorState& state) override;
};
