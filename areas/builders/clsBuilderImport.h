#pragma once
// The bulk import of builders: every data row of the sheet "Builders" of a workbook the user
// picks becomes a builder (name, contract terms, market, price protection note, note), and
// column 6 names the sheet row of its parent builder. A row like a stored builder (the name,
// letter case and outer blanks aside), or like an earlier row of the sheet, asks whether to use
// the older record. The shape of the run is RegionSheetImport's: everything read and asked
// first, then written in one unit of work; a builder several rows resolve to is written once;
// problems with single rows are collected as messages. A parent pointer that would make a
// builder its own parent or ancestor is refused, and that builder stays where it was. The
// editor makes a new object for every run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/RegionSheetImport.h"

class clsBuilderImport : public RegionSheetImport {
public:
    // Asks for the workbook and imports it; the number of sheet rows read (0 when cancelled).
    // `caller` owns the dialogs and shows the hourglass meanwhile. Raises nothing.
    int32_t ImportBuilders(forms::Form& caller) { return Run(caller); }

protected:
    std::string sheetName() const override { return "Builders"; }
    std::string criticalMessage(const std::string& description, int32_t number, const std::string& source) const override;
    int32_t textColumns() const override { return 5; }
    std::shared_ptr<clsRegionRecord> newRecord(const std::vector<std::string>& columns) override;
    bool isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) override;
    std::shared_ptr<clsRegionRecord> storedRecord(int32_t id) override;
    std::string duplicateKey(const clsRegionRecord& record) const override;
    std::string duplicateQuestion(const clsRegionRecord& older) const override;
    std::string duplicateTitle() const override { return "Duplicate Check"; }
    int duplicateIcon() const override;
    int32_t regionID(const clsRegionRecord& record) const override;
    std::string linkRefusal(const clsRegionRecord& child, int32_t parentID) override;
    void linkToParent(clsRegionRecord& child, int32_t parentID) override;
};
