/*
 * Runs the Tamber add-ship-to dialog on the shared ShipToAddForm. The constructor wires OK, Cancel
 * and Choose Retailer to their handlers. Form_Load prepares the form for TamberShipTo and clears
 * the chosen region. Populate loads the dialog if needed and fills it from a sales line. OK
 * validates the entries, writes a new TamberShipTo, reports it to the caller if one is set, then
 * unloads.
 */
#include "areas/feeds/tamber/fTamberShipToAdd.h"

#include <QPushButton>

#include "areas/feeds/tamber/ITamberShipToSink.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"

namespace {

// The field comments name each twip value of the shared layout.
const feeds::ShipToAddLayout kTamberLayout{
    /*boxLeft*/ 1380, /*boxWidth*/ 2055, /*boxHeight*/ 315,
    /*boxTops*/ {60, 480, 900, 1320, 1740, 2160, 2640},
    /*labelLeft*/ 120, /*labelWidth*/ 1215, /*lastLabelLeft*/ 0, /*lastLabelWidth*/ 1335,
    /*choose*/ 3480, 2520, 1332, 492,
    /*cancelLeft*/ 3000, /*okLeft*/ 3960, /*buttonsTop*/ 3300, /*buttonWidth*/ 855, /*buttonHeight*/ 435,
    /*client*/ 4905, 3825};

}  // namespace

fTamberShipToAdd::fTamberShipToAdd() : ShipToAddForm("fTamberShipToAdd", kTamberLayout) {
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdChooseRetailer, &QPushButton::clicked, this, [this] { cmdChooseRetailer_Click(); });
}

void fTamberShipToAdd::Form_Load() {
    // Errors here go to the fatal-error report, not up to the caller. regionID_ is reset so each
    // load starts with no retailer region chosen.
    try {
        prepare("TamberShipTo");
        regionID_ = 0;
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fTamberShipToAdd_Form_Load]"); }
}

void fTamberShipToAdd::Populate(const clsTamberSales& line) {
    try {
        // Loading first when needed means Form_Load's reset runs before the line's values go in,
        // not after.
        if (!isLoaded()) Load();
        fillFromLine(line);
    } catch (...) { basic::Reraise("[fTamberShipToAdd_Populate]"); }
}

void fTamberShipToAdd::cmdChooseRetailer_Click() {
    try { chooseRetailer(); } catch (...) { FrameWork::ReportFatalError("[fTamberShipToAdd_cmdChooseRetailer_Click]"); }
}

void fTamberShipToAdd::cmdOK_Click() {
    try {
        // A user who may not change data writes nothing, whoever opened the dialog.
        if (gAppSetting().Permissions()->MayChangeData()) {
            int32_t shipToID = 0;
            // The name-and-number lookup treats any stored TamberShipTo as taken.
            const auto onFile = [](const std::string& name, int32_t number) {
                return gDB().GetTamberShipTo(name, number) != nullptr;
            };
            // On failed validation the handler returns before Unload, so the dialog stays open
            // with its entries.
            if (!validEntries(shipToID, onFile)) return;
            auto shipTo = gDB().CreateTamberShipTo();
            fillRecord(*shipTo, shipToID);
            shipTo->AddRow();
            // The caller hears only when set, and gets the retailer region's description along
            // with the new record.
            if (caller_) caller_->AddNewTamberShipTo(shipTo, txtRetailerRegionDesc->Text());
        }
        // Reached whether or not anything was written, so a user without change permission just
        // closes the dialog.
        Unload();
    } catch (...) { FrameWork::ReportFatalError("[fTamberShipToAdd_cmdOK_Click]"); }
}

void fTamberShipToAdd::cmdCancel_Click() { Unload(); }
