/*
 * The KPX add-ship-to dialog on the shared ShipToAddForm. The constructor wires OK, Cancel and
 * Choose Retailer. Form_Load prepares the form for the KPXShipTo table and clears the chosen
 * region. Populate fills the fields from a sales line. OK writes the ship-to through caller_ for
 * code_, then unloads, while Cancel only unloads.
 */
#include "areas/feeds/kpx/fKPXShipToAdd.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"

fKPXShipToAdd::fKPXShipToAdd() : ShipToAddForm("fKPXShipToAdd", 2700, true) {
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdChooseRetailer, &QPushButton::clicked, this, [this] { cmdChooseRetailer_Click(); });
}

void fKPXShipToAdd::Form_Load() {
    try {
        prepare("KPXShipTo");
        // The region is cleared so a reloaded dialog does not keep the previous retailer choice.
        regionID_ = 0;
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXShipToAdd_Form_Load]"); }
}

void fKPXShipToAdd::Populate(const clsKPXSales& line) {
    try { fillFrom(line); } catch (...) { basic::Reraise("[fKPXShipToAdd_Populate]"); }
}

void fKPXShipToAdd::cmdChooseRetailer_Click() {
    try { chooseRetailer(); } catch (...) { FrameWork::ReportFatalError("[fKPXShipToAdd_cmdChooseRetailer_Click]"); }
}

void fKPXShipToAdd::cmdOK_Click() {
    try {
        // A user who may not change data writes nothing, whoever opened the dialog.
        if (gAppSetting().Permissions()->MayChangeData() && !writeShipTo(caller_, code_)) return;
        // This is reached after a successful write, or with no write at all; a failed write
        // returns above and keeps the dialog open.
        Unload();
    } catch (...) { FrameWork::ReportFatalError("[fKPXShipToAdd_cmdOK_Click]"); }
}

// Cancel unloads without writing anything.
void fKPXShipToAdd::cmdCancel_Click() { Unload(); }
