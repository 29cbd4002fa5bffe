#pragma once
// The bulk import of retailers: every data row of the sheet "Retailers" of a workbook the user
// picks becomes a retailer region (name, store number, state, note), and column 5 names the
// sheet row of the region's parent. A row like a stored region (name, store number and state,
// letter case and outer blanks aside), or like an earlier row of the sheet, asks whether to use
// the older record. The shape of the run is RegionSheetImport's: everything read and asked
// first, then written in one unit of work, so an import that fails leaves nothing behind;
// problems with single rows are collected as messages. The editor makes a new object for
// every run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/RegionSheetImport.h"

class clsRetailerImport : public RegionSheetImport {
public:
    // Asks for the workbook and imports it; the number of sheet rows read (0 when cancelled).
    // `caller` owns the dialogs and shows the hourglass meanwhile. Raises nothing.
    int32_t ImportRetailers(forms::Form& caller) { return Run(caller); }

protected:
    std::string sheetName() const override { return "Retailers"; }
    std::string criticalMessage(const std::string& description, int32_t number, const std::string& source) const override;
    std::shared_ptr<clsRegionRecord> newRecord(const std::vector<std::string>& columns) override;
    bool isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) override;
    std::shared_ptr<clsRegionRecord> storedRecord(int32_t id) override;
    std::string duplicateKey(const clsRegionRecord& record) const override;
    std::string duplicateQuestion(const clsRegionRecord& older) const override;
    int32_t regionID(const clsRegionRecord& record) const override;
    void linkToParent(clsRegionRecord& child, int32_t parentID) override;
};
