/*
 * Builds the advanced allocation step on top of MillStepWindow. The base's grid of chosen mills
 * gets a third, read-only "Defined?" column, filled for each mill from the database and set to
 * true when the definition dialog closes with OK. Next checks store rights, then validates that
 * column through rebates::AdvancedAllocationProblem. It then deletes, in one unit of work, the
 * definitions of the mills still in the not-selected list, and moves to step 5. Unloading this
 * window unloads all the wizard's forms.
 */
#include "areas/rebates/fRetailMillAllocAdv.h"

#include <QLabel>
#include <QPushButton>

#include "areas/rebates/MillAllocSteps.h"
#include "areas/rebates/fRetailMillAllocAdvDef.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

#include <algorithm>

namespace {
// Writes the boolean as the Variant conversion writes it, so basic::CBool in ValidateForm reads
// the same text back.
std::string booleanText(bool value) { return basic::CStr(basic::Variant(value)); }
}  // namespace

fRetailMillAllocAdv::fRetailMillAllocAdv() : MillStepWindow("fRetailMillAllocAdv", "Advanced Allocation") {
    using ui_detail::PlaceTwips;
    regionTag_ = "[fRetailMillAllocAdv.RetailerRegion]";
    prevTag_ = "[fRetailMillAllocAdv.cmdPrev_Click]";
    grdMillSelected->setTextMatrix(0, 2, "Defined?");
    grdMillSelected->setColWidth(1, 1620);
    grdMillSelected->setColWidth(2, 915);
    // A read-only check box: the step writes it, the user does not.
    grdMillSelected->setColDataType(2, basic::vbBoolean);
    grdMillSelected->setColAlignment(2, controls::gaCenterCenter);
    grdMillSelected->setEditable(controls::geNone);
    cmdDefine = new QPushButton("Define Mill", this);
    cmdDefine->setObjectName("cmdDefine");

    PlaceTwips(Label1, 120, 60, 2055, 255);
    PlaceTwips(lstMillNotSelected, 180, 360, 1755, 1620);
    PlaceTwips(cmdAdd, 2040, 600, 975, 435);
    PlaceTwips(cmdRemove, 2040, 1080, 975, 435);
    PlaceTwips(Label3, 3180, 60, 2055, 255);
    PlaceTwips(grdMillSelected, 3120, 360, 2955, 1635);
    PlaceTwips(cmdDefine, 6180, 840, 1035, 375);
    PlaceTwips(cmdPrev, 4740, 2100, 1215, 375);
    PlaceTwips(cmdNext, 6060, 2100, 1215, 375);
    setFixedClientSizeTwips(7335, 2580);
    fitTexts();
    // The button grows to its caption. The window widens only when the wider button would come
    // closer than 60 twips to the right edge.
    cmdDefine->resize(std::max(cmdDefine->width(), cmdDefine->sizeHint().width()), cmdDefine->height());
    if (const int over = cmdDefine->x() + cmdDefine->width() + ui_detail::Px(60) - width(); over > 0)
        setFixedSize(width() + over, height());

    connect(cmdDefine, &QPushButton::clicked, this, [this] { cmdDefine_Click(); });
    connect(grdMillSelected, &controls::Grid::DblClick, this, [this] { grdMillSelected_DblClick(); });
}

// The allocation row ID is ignored. The column shows only whether the region has an advanced
// definition stored for this mill.
std::string fRetailMillAllocAdv::storedValue(int32_t, int32_t millID) {
    return booleanText(gDB().IsRetailerRebateAdvancedDefined(regionID(), millID));
}

// A mill moved into the grid shows its stored state as well. A mill removed and added again still
// counts as defined, because its definition is deleted only when Next runs SaveForm.
std::string fRetailMillAllocAdv::addedValue(int32_t millID) { return storedValue(0, millID); }

void fRetailMillAllocAdv::defineCurrentMill(const char* handler) {
    try {
        const long row = grdMillSelected->Row();
        // Row 0 is the header. No current row, or a row past the last, does nothing.
        if (row <= 0 || row >= grdMillSelected->Rows()) return;
        auto& dialog = forms::Default<fRetailMillAllocAdvDef>();
        dialog.InitForm(RetailerRegion(), millOfRow(row), grdMillSelected->TextMatrix(row, 1));
        dialog.ShowModal();
        // Only OK marks the mill defined, and Cancel leaves the column as it was. The dialog is
        // unloaded after its answer has been read.
        if (!dialog.FormCancelled()) grdMillSelected->setTextMatrix(row, 2, booleanText(true));
        dialog.Unload();
    } catch (...) { FrameWork::ReportFatalError(tag(handler)); }
}

void fRetailMillAllocAdv::cmdDefine_Click() { defineCurrentMill("cmdDefine_Click"); }
void fRetailMillAllocAdv::grdMillSelected_DblClick() { defineCurrentMill("grdMillSelected_DblClick"); }

bool fRetailMillAllocAdv::ValidateForm(std::string& message) {
    try {
        std::vector<bool> defined;
        // Collects one entry per chosen mill, in grid order, starting below the fixed rows.
        // AdvancedAllocationProblem returns the text to show, and an empty text means valid.
        for (long row = grdMillSelected->FixedRows(); row < grdMillSelected->Rows(); ++row)
            defined.push_back(basic::CBool(basic::Variant(grdMillSelected->TextMatrix(row, 2))));
        message = rebates::AdvancedAllocationProblem(defined);
        return message.empty();
    } catch (...) { basic::Reraise(tag("ValidateForm")); }
}

void fRetailMillAllocAdv::SaveForm() {
    try {
        // The definitions of every mill left out go together or not at all.
        UnitOfWork unit;
        for (int i = 0; i < lstMillNotSelected->ListCount(); ++i)
            gDB().DeleteRetailMillAllocByRetailMill(regionID(), lstMillNotSelected->ItemData(i));
        unit.Commit();
    } catch (...) { basic::Reraise(tag("SaveForm")); }
}

void fRetailMillAllocAdv::cmdNext_Click() {
    try {
        // Rights are checked before validation, so a user who may not store is never shown
        // validation messages.
        if (!rebates::MillStepRightsOf(gAppSetting().Permissions().get()).mayStore) {
            forms::MsgBox(rebates::kMayNotChangeData, forms::vbInformation, "Advanced Allocation");
            return;
        }
        std::string message;
        if (!ValidateForm(message)) {
            forms::MsgBox(message, forms::vbInformation, "Validation Error");
            return;
        }
        SaveForm();
        goToStep5();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdNext_Click")); }
}

void fRetailMillAllocAdv::Form_Unload(bool&) {
    // Closing this step ends the wizard, as closing the simple step does.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) { FrameWork::ReportFatalError(tag("Form_Unload")); }
}
