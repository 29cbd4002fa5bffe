#pragma once
// Writes the sales worksheet of one retailer from the template RetailImport: the master sheet
// laid out with the retailer's regions and the printed products, one copy per distributor
// (the feed distributor 4 gets none), the master formulas adding the copies up, saved where the
// user chooses as an .xlsx. The workbook's serial is registered as a new, empty sales batch
// first. Problems are collected, not raised: the caller reads HasErrors and ErrorMessages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/clsGeneratorState.h"

class QWidget;
class clsDistributorRegion;
class clsRetailerRegion;
namespace workbook { class Worksheet; }

class clsDistroRetailExport {
public:
    clsDistroRetailExport();

    bool ExportCancelled() const { return cancelled_; }
    bool HasErrors() const { return ErrorCount() > 0; }
    std::vector<std::string> ErrorMessages() const { return state_.Messenger()->Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(state_.Messenger()->MessageCount()); }
    // The region rows below the retailer's own: the last store row less 5.
    int32_t RecordCount() const { return state_.LastStoreRow() - 5; }

    // Makes and saves the workbook; returns the file written, "" when the user cancelled or
    // anything failed.
    std::string CreateSpreadsheet(const std::shared_ptr<clsRetailerRegion>& retailer,
                                  const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors,
                                  const std::string& templateFolder, QWidget* owner);
    void AddErrorMsg(const std::string& message);

    // The name a distributor's sheet gets: its safe name, made unique among the sheets there
    // are by " (2)", " (3)" … within 31 letters.
    static std::string DistributorSheetName(const std::string& distributorName,
                                            const std::vector<std::string>& takenNames);

private:
    void InitMasterSheet(const clsRetailerRegion& retailer);
    void CreateDistributorSheets(const clsRetailerRegion& retailer,
                                 const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors);
    std::string SaveWorkbook(QWidget* owner);

    clsGeneratorState state_;
    std::shared_ptr<workbook::Worksheet> master_;
    bool cancelled_ = false;
};
