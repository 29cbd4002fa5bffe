#pragma once
// The KPX add-ship-to dialog, "Add New Ship To", whose logic lies in its own handlers. The
// review window makes one per "Create New Ship To" and shows it modally, filled from the line;
// the ship-to maintenance window keeps one, modeless and empty, which a second "Insert New"
// brings forward with what was typed. OK writes the ship-to (with the caller's feed code) and
// tells the caller; OK and Cancel unload the dialog.
#include <string>

#include "areas/feeds/ShipToAddForm.h"

class fKPXShipToAdd : public feeds::ShipToAddForm {
    Q_OBJECT
public:
    fKPXShipToAdd();

    void setCaller(IKPXShipToSink* caller) { caller_ = caller; }
    // The feed the new ship-to belongs to: "ROV" writes a Rovell ship-to; any other a KPX one.
    void setDataSourceCode(const std::string& code) { code_ = code; }
    void Populate(const clsKPXSales& line);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdChooseRetailer_Click();

protected:
    void Form_Load() override;

private:
    IKPXShipToSink* caller_ = nullptr;
    std::string code_;
};
