/*
 * Drives the plan set-up window: a tree click loads a builder's plans into the list, a list click
 * saves the shown plan and then shows the chosen one, and the boxes reach the plan record only
 * through CanSave, which copies every box into it before HasChanged is asked. The loading_ flag is
 * raised before each refill done in code and lowered when PopulateForm ends. While it is up,
 * CanSave answers false and Save stores nothing, so the list selections a refill makes never store
 * a half-shown plan. Stores go through storePlan, whose callbacks keep the user's typing over the
 * stored plan or fall back to the builder's first plan.
 */
#include "areas/sturdon/SturdonWindowHelpers.h"
#include "areas/sturdon/cfrmSturdonPlanSetup.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "areas/sturdon/cfrmSturdonInvoicing.h"
#include "areas/sturdon/cfrmSturdonReceipts.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsSturdonPlan.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/BuilderTree.h"
#include "ui/FormsGeneric.h"
#include "ui/TreeViewMaint.h"
#include "ui/SaveCheckingOthers.h"

using basic::Currency;
using basic::Variant;
using sturdon::MoneyText;
using sturdon::ReadMoney;

namespace {
constexpr const char* kSelectBuilder = "Please select a Builder first.";
constexpr const char* kConfirmChange = "Do you want to save your current changes?  (Otherwise changes will be lost.)";

// The picker's date as the plan record holds date texts.
std::string dateText(const controls::DTPicker& picker) { return basic::CStr(Variant(picker.date())); }
}  // namespace

cfrmSturdonPlanSetup::cfrmSturdonPlanSetup() : plan_(std::make_shared<clsSturdonPlan>()) {}

cfrmSturdonPlanSetup::~cfrmSturdonPlanSetup() = default;

// Any exception from Unload is swallowed, so Release never throws.
void cfrmSturdonPlanSetup::Release() {
    try {
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

// Passes shared_from_this, so the controller must already be owned by a shared_ptr; the window is
// loaded only when it is not loaded yet.
fSturdonPlan& cfrmSturdonPlanSetup::window() {
    auto& w = frm_.Create(shared_from_this());
    if (!w.isLoaded()) w.Load();
    return w;
}

void cfrmSturdonPlanSetup::setConnectString(const std::string& connectString) {
    // SQLExec gets the string first; if that throws, connectString_ keeps its former value.
    SQLExec().setConnectString(connectString);   // the connect test
    connectString_ = connectString;
}

void cfrmSturdonPlanSetup::Prepare(const std::string& regionTypeCode) {
    regionTypeCode_ = regionTypeCode;
    PopulateTree();
}

void cfrmSturdonPlanSetup::setRegionTypeCode(const std::string& regionTypeCode) {
    Prepare(regionTypeCode);
    window().Show();
}

void cfrmSturdonPlanSetup::Form_Load() {
    try {
        auto& w = *frm_.get();
        loading_ = true;
        w.setCaption(w.caption() + " Plan Setup");
        // Status keys as the plan holds them; D marks the plan for deletion, which CanSave checks
        // against its invoices.
        for (const auto& [key, text] : {std::pair{" ", " "}, std::pair{"A", "Active"}, std::pair{"C", "Closed"},
                                        std::pair{"I", "Inactive"}, std::pair{"D", "Delete"}})
            w.ZEVCboBox1[0]->AddItem(Variant(key), text);
        w.ZEVCboBox1[1]->AddItem(Variant("D"), "Dollars/Model");
        w.ZEVCboBox1[1]->AddItem(Variant("P"), "Percent");
        for (int i = 1; i <= 11; ++i) w.Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Toolbar buttons count from 1; only 7 and 8 stay visible, the two that
        // ToolBarButton_Click acts on.
        for (int i = 1; i <= w.tbar->ButtonCount(); ++i) {
            QAction* b = w.tbar->button(i);
            b->setVisible(i == 7 || i == 8);
            if (i == 7) b->setToolTip("Create Invoices");
            if (i == 8) b->setToolTip("Record Payments");
        }
        auto user = gAppSetting().Permissions();
        // With no permissions object the rights are a default SturdonRights; buttons 2 to 5 and
        // grid editing follow its change flag.
        rights_ = user ? sturdon::SturdonRightsFor(*user) : sturdon::SturdonRights{};
        for (int i : {2, 3, 4, 5}) w.cmdButton[i]->setEnabled(rights_.change);
        w.grdLines->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
    } catch (...) { basic::Reraise("[" + className() + "_Form_Load]"); }
}

void cfrmSturdonPlanSetup::PopulateTree() {
    try {
        auto& w = window();
        w.tvCustomers->Clear();
        // Only type "B" fills the tree; any other code leaves it empty, so no builder loads and
        // builderLoaded refuses every button.
        if (regionTypeCode_ == "B") BuilderTree::BuilderPopulateTree(*w.tvCustomers, "Closed", "Open", 1);
        if (w.tvCustomers->NodeCount() > 0) {
            controls::Node* first = w.tvCustomers->nodeAt(1);
            w.tvCustomers->setSelectedItem(first);
            // The click handler is called directly so the first builder's plans load.
            TreeView_NodeClick(first->Key());
        }
    } catch (...) { basic::Reraise("[" + className() + "_PopulateTree]"); }
}

bool cfrmSturdonPlanSetup::builderLoaded() {
    if (plan_->RegionID() != 0) return true;
    forms::MsgBox(kSelectBuilder, forms::vbInformation, "Validation Error");
    return false;
}

void cfrmSturdonPlanSetup::TreeView_NodeClick(const std::string& nodeKey) {
    try {
        if (ConfirmChange()) {
            // Cancelled: the builder still shown stays selected.
            auto& tree = *frm_->tvCustomers;
            if (auto* node = tree.findNode(TreeViewMaint::GetKeyString(plan_->RegionID(), true)))
                tree.setSelectedItem(node);
            return;
        }
        // Raised before LoadCustomer so the list selection it makes stores nothing; ConfirmChange
        // has already dealt with the plan shown.
        loading_ = true;
        LoadCustomer(TreeViewMaint::GetNodeKey(nodeKey));
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TreeView_NodeClick]"); }
}

// True when the user cancelled.
bool cfrmSturdonPlanSetup::ConfirmChange() {
    try {
        // CanSave copies the boxes into the plan, so HasChanged sees what was typed; with nothing
        // to store there is no question and no cancel.
        if (!(CanSave() && plan_->HasChanged())) return false;
        switch (forms::MsgBox(kConfirmChange, forms::vbYesNoCancel, "Confirm Change")) {
        // A save that another user's change stopped counts as cancelled, so the caller stays put;
        // No lets the caller go on, and the typed changes are lost when the next plan loads.
        case forms::vbYes: return !Save();
        case forms::vbNo: return false;
        default: return true;
        }
    } catch (...) { basic::Reraise("[" + className() + "_ConfirmChange]"); }
}

void cfrmSturdonPlanSetup::fillPlanList() {
    auto& list = *frm_->lstLists;
    // Each list item holds the plan's ID as item data and its Name as text; the recordset is
    // closed once copied.
    auto rs = plan_->PlanList(plan_->RegionID(), regionTypeCode_, false);
    FormsGeneric::LoadListBox(list, *rs, "ID", "Name");
    if (rs->State() == ado::adStateOpen) rs->Close();
}

void cfrmSturdonPlanSetup::LoadCustomer(int32_t regionID) {
    // Each builder gets a new bound plan record, and the previous builder's record is dropped.
    plan_ = sturdon_ui::BoundRecord<clsSturdonPlan>(connectString_, regionTypeCode_, regionID);
    loading_ = true;
    fillPlanList();
    auto& list = *frm_->lstLists;
    if (list.ListCount() > 0) list.setListIndex(0);   // runs ListBox_Click
    else PopulateForm();
}

void cfrmSturdonPlanSetup::ListBox_Click() {
    try {
        auto& list = *frm_->lstLists;
        if (list.ListIndex() < 0) return;
        // Save runs before the ID changes so the plan still in the boxes is the one stored; during
        // LoadCustomer loading_ is up and Save stores nothing.
        if (!Save()) {
            reselectShownPlan();
            return;
        }
        // The plan switches to the chosen ID; PopulateForm then shows it and lowers loading_.
        plan_->setID(list.ItemData(list.ListIndex()));
        loading_ = true;
        PopulateForm();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TreeView_NodeClick]"); }
}

void cfrmSturdonPlanSetup::PopulateForm() {
    try {
        auto& w = *frm_.get();
        const clsSturdonPlan& p = *plan_;
        // An agreement date that does not parse as a date leaves the picker as it was.
        if (basic::IsDate(Variant(p.AgreementDate()))) w.dtStart->setValue(basic::CDate(Variant(p.AgreementDate())));
        w.setNoteMaxLength(0, p.MaxInternalNoteLength());
        w.setNoteMaxLength(1, p.MaxExternalNoteLength());
        w.Text1[0]->setMaxLength(p.MaxNameLength());
        w.Check1->setChecked(p.ApplyToOtherPlans());
        w.Text1[0]->setText(basic::CStr(Variant(FrameWork::ConvertType(p.Name(), basic::vbString))));
        // The base count is held as a Currency and shown as money text, while the elevation and
        // option counts are integers.
        w.Text1[3]->setText(MoneyText(p.BaseCount()));
        w.Text1[4]->setText(MoneyText(p.BaseAmount()));
        w.Text1[7]->setText(MoneyText(p.ElevationAmount()));
        w.Text1[6]->setText(std::to_string(p.ElevationCount()));
        w.Text1[1]->setText(MoneyText(p.ExpectedSavings()));
        w.NoteBox[0]->setText(FrameWork::ConvertType(p.InternalNotes(), basic::vbString).toString());
        w.NoteBox[1]->setText(FrameWork::ConvertType(p.ExternalNotes(), basic::vbString).toString());
        w.Text1[10]->setText(MoneyText(p.OptionAmount()));
        w.Text1[9]->setText(std::to_string(p.OptionCount()));
        w.ZEVCboBox1[1]->setValue(Variant(p.ReimbursementType()));
        w.Text1[2]->setText(MoneyText(p.ReimbursementFactor()));
        w.ZEVCboBox1[0]->setValue(Variant(p.status()));
        PopulateGrid();
        CalculateTotals();
        // Records what each box and the check box show now, so reloadPlan can tell what the user
        // changed after this load.
        typing_.Shown(&w);
        shownApply_ = w.Check1->isChecked();
        // Ends the load its caller began; the catch lowers the flag too, so a failed load does not
        // leave saving blocked.
        loading_ = false;
    } catch (...) {
        loading_ = false;
        basic::Reraise("[" + className() + "_PopulateForm]");
    }
}

void cfrmSturdonPlanSetup::PopulateGrid() {
    try {
        auto& grid = *frm_->grdLines;
        // The grid lets go of the recordset before it is closed; charges_ keeps the new one open
        // while the grid shows it.
        grid.setDataSource(nullptr);
        if (charges_ && charges_->State() == ado::adStateOpen) charges_->Close();   // the held one goes first
        grid.setFixedRows(1);
        // A plan not stored yet has no charges: rows kept under plan 0 belong to no plan.
        charges_ = plan_->ID() == 0 ? nullptr : plan_->AdditionalCharges(-1);
        grid.setDataSource(charges_);
        // With no charges the grid is cut to its header row.
        if (!charges_) grid.setRows(grid.FixedRows());
        grid.setFormatString("Region ID|Plan ID|Amount|Notes|Date Created|Last Modified");
        // Only Amount and Notes stay visible; the two ID columns and the two dates, which
        // VSGrid_CellChanged stamps, are hidden.
        for (long col : {0, 1, 4, 5}) grid.setColHidden(col, true);
        if (grid.Cols() > grid.FixedCols()) grid.AutoSize(grid.FixedCols(), grid.Cols() - 1);
    } catch (...) { basic::Reraise("[" + className() + "_PopulateGrid]"); }
}

std::optional<std::string> cfrmSturdonPlanSetup::refusalOf(int16_t index) {
    // The name box is never refused here.
    if (index == 0) return std::nullopt;   // the plan's name
    auto& w = *frm_.get();
    const std::string text = w.Text1[index]->Text();
    // Boxes 3, 6 and 9 hold counts; each is followed by its amount (4, 7, 10) and its product box
    // (5, 8, 11).
    const bool count = index == 3 || index == 6 || index == 9;
    if (auto refused = count ? sturdon::RefuseCount(text) : sturdon::RefuseAmount(text)) return refused;
    try {
        // Each product is worked out and dropped, only to see whether it leaves the currency
        // range: a valid count and a valid but huge amount pass the checks above and are caught
        // here.
        for (int row : {3, 6, 9}) (void)(ReadMoney(w.Text1[row + 1]->Text()) * ReadMoney(w.Text1[row]->Text())).round(2);
    } catch (const basic::Error& e) {
        // Only overflow becomes a refusal; any other error goes on up.
        if (e.number() != basic::err::Overflow) throw;
        return sturdon::kAmountMessage;
    }
    return std::nullopt;
}

std::optional<std::string> cfrmSturdonPlanSetup::Refusal() {
    if (!plan_ || !frm_) return std::nullopt;
    // The product boxes 5, 8 and 11 are computed, not typed, so they are skipped; the message of
    // the first refused box in this order is returned.
    for (int16_t index : {1, 2, 3, 4, 6, 7, 9, 10})
        if (auto refused = refusalOf(index)) return refused;
    return std::nullopt;
}

bool cfrmSturdonPlanSetup::refusedEntry() {
    bool cancel = false;
    // The cancel flag RefuseLeaving fills is not used; the answer alone says whether a refusal was
    // shown. With no window nothing is checked.
    return frm_ && sturdon_ui::RefuseLeaving(Refusal(), cancel);
}

void cfrmSturdonPlanSetup::CalculateTotals() {
    auto& w = *frm_.get();
    // Label 14 is the factor's caption: Percent swaps its $ for %, Dollars/Model swaps % for $,
    // and with no type chosen it keeps its text.
    QLabel* factor = w.Label1[14];
    const Variant type = w.ZEVCboBox1[1]->Value();
    if (!type.isNull()) {
        QString caption = factor->text();
        if (type.toString() == "P") caption.replace('$', '%');
        if (type.toString() == "D") caption.replace('%', '$');
        factor->setText(caption);
    }
    // A plan with no status is shown as Active.
    if (w.ZEVCboBox1[0]->Value().isNull()) w.ZEVCboBox1[0]->setValue(Variant("A"));
    // For example, count 3 in box 3 and 12.50 in box 4 put 37.50 in box 5; boxes 6 and 7 fill 8,
    // and boxes 9 and 10 fill 11.
    for (int row : {3, 6, 9})
        w.Text1[row + 2]->setText(
            MoneyText((ReadMoney(w.Text1[row + 1]->Text()) * ReadMoney(w.Text1[row]->Text())).round(2)));
}

bool cfrmSturdonPlanSetup::CanSave() {
    auto& w = *frm_.get();
    clsSturdonPlan& p = *plan_;
    // Every box is copied in even when the answer turns out false, so after this call HasChanged
    // reflects the boxes.
    p.setAgreementDate(dateText(*w.dtStart));
    p.setApplyToOtherPlans(w.Check1->isChecked());
    p.setBaseCount(Currency::fromInt(sturdon::ReadCount(w.Text1[3]->Text())));
    p.setBaseAmount(ReadMoney(w.Text1[4]->Text()));
    p.setElevationAmount(ReadMoney(w.Text1[7]->Text()));
    p.setElevationCount(sturdon::ReadCount(w.Text1[6]->Text()));
    p.setExpectedSavings(ReadMoney(w.Text1[1]->Text()));
    p.setExternalNotes(Variant(w.NoteBox[1]->Text()));
    p.setInternalNotes(Variant(w.NoteBox[0]->Text()));
    p.setName(Variant(w.Text1[0]->Text()));
    p.setOptionAmount(ReadMoney(w.Text1[10]->Text()));
    p.setOptionCount(sturdon::ReadCount(w.Text1[9]->Text()));
    const Variant type = w.ZEVCboBox1[1]->Value();
    p.setReimbursementType(type.isNull() ? std::string() : type.toString());
    // An empty type is resolved against the factor; the box shows what the plan now holds, so
    // the next copy finds no change the user never made.
    if (type.isNull() && !p.ReimbursementType().empty()) w.ZEVCboBox1[1]->setValue(Variant(p.ReimbursementType()));
    p.setReimbursementFactor(ReadMoney(w.Text1[2]->Text()));
    const Variant status = w.ZEVCboBox1[0]->Value();
    p.setStatus(status.isNull() ? Variant("") : status);
    // Needs a type code, a loaded builder, no load under way and the change right.
    bool answer = !regionTypeCode_.empty() && p.RegionID() != 0 && !loading_ && rights_.change;
    // Status D is refused for a plan with invoices; otherwise the user must confirm, with No as
    // the default. The question comes on each CanSave call while the status is D, including those
    // from ConfirmChange and Save.
    if (p.status() == "D") {
        if (p.InvoiceCount() != 0) {
            forms::MsgBox("Cannot delete this plan.  One or more invoices have already been created.", forms::vbOKOnly);
            return false;
        }
        if (forms::MsgBox("Are you sure that you want to delete this Plan?",
                          forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton2) != forms::vbYes)
            return false;
    }
    return answer;
}

bool cfrmSturdonPlanSetup::Save() {
    if (!plan_ || !frm_) return true;
    // A refused entry shows its message and returns true without storing, so callers go on; during
    // a load the check is skipped.
    if (!loading_ && refusedEntry()) return true;
    const bool ok = CanSave();
    // Only a plan that CanSave passes and that differs from its stored row is stored; a stopped
    // store returns false and nothing below runs.
    if (ok && plan_->HasChanged() && !storePlan()) return false;
    auto& list = *frm_->lstLists;
    // During a load, or with no plan selected, the list is not refilled.
    if (loading_ || list.ListIndex() < 0) return true;
    const int32_t remembered = list.ItemData(list.ListIndex());
    // The list is refilled so names and statuses show as stored, then the plan that was selected
    // is found again by its ID; if it is no longer listed, the boxes keep showing it.
    fillPlanList();
    loading_ = true;
    if (list.ListCount() > 0) {
        const int index = FindPlanListIndex(remembered);
        if (index >= 0) list.setListIndex(index);   // runs ListBox_Click, which reloads the plan
        loading_ = false;
    } else {
        PopulateForm();
    }
    return true;
}

bool cfrmSturdonPlanSetup::storePlan() {
    // A plan another user deleted is gone from the list too: the builder's plans as stored.
    return ui::SaveCheckingOthers(frm_.get(), {.save = [&] { plan_->UpdateRow(); },
                                               .storeMine = [&] { plan_->AcceptStoredRow(); },
                                               .reload = [&] { reloadPlan(); },
                                               .gone = [&] { showFirstPlan(); }});
}

void cfrmSturdonPlanSetup::reloadPlan() {
    auto& w = *frm_.get();
    // Both are read before the reload, since PopulateForm overwrites the check box and
    // shownApply_.
    const bool apply = w.Check1->isChecked(), applyShown = shownApply_;
    typing_.Reload(&w, [&] {
        // Setting the plan's own ID again reads it as stored now.
        plan_->setID(plan_->ID());
        loading_ = true;
        PopulateForm();
    });
    // The user's check is put back only when it differs from what was shown, so an untouched check
    // takes the stored value.
    if (apply != applyShown) w.Check1->setChecked(apply);
    // Totals are worked out again from the boxes, which now hold the restored typing.
    CalculateTotals();
}

void cfrmSturdonPlanSetup::reselectShownPlan() {
    auto& list = *frm_->lstLists;
    const int index = FindPlanListIndex(plan_->ID());
    if (index < 0) return;
    // Signals are blocked so this selection does not run ListBox_Click, which would save and load
    // again.
    const QSignalBlocker quiet(&list);   // the plan is shown already
    list.setListIndex(index);
}

void cfrmSturdonPlanSetup::showFirstPlan() {
    auto& list = *frm_->lstLists;
    loading_ = true;
    // Clearing first leaves a blank plan when the list turns out empty.
    plan_->Clear();
    fillPlanList();
    if (list.ListCount() > 0) list.setListIndex(0);   // runs ListBox_Click, which loads and shows it
    else PopulateForm();
}

void cfrmSturdonPlanSetup::showPlan(int32_t planID) {
    auto& list = *frm_->lstLists;
    loading_ = true;
    fillPlanList();
    const int index = FindPlanListIndex(planID);
    if (index >= 0) list.setListIndex(index);   // runs ListBox_Click, which loads and shows it
    // Lowered even when the plan is not listed, so later saves store again.
    loading_ = false;
}

// Linear search by item data; -1 when the ID is not listed.
int cfrmSturdonPlanSetup::FindPlanListIndex(int32_t planID) const {
    const auto& list = *frm_->lstLists;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) == planID) return i;
    return -1;
}

void cfrmSturdonPlanSetup::CommandButton_Click(int16_t index) {
    try {
        // Every button needs a loaded builder; without one the message shows.
        if (!builderLoaded()) return;
        auto& w = *frm_.get();
        switch (index) {
        // OK unloads and Form_QueryUnload saves; Cancel sets cancel_ so that save is skipped.
        case 0: w.Unload(); break;
        case 1:
            cancel_ = true;
            w.Unload();
            break;
        case 2:
            if (!rights_.change) return;
            if (plan_->ID() == 0) {
                // A plan not stored yet is stored first, even unchanged, and stays shown, so
                // its charge belongs to it.
                if (!CanSave()) return;
                // The plan is written with UpdateRow, then showPlan lists it and selects it by the
                // ID it now has.
                plan_->UpdateRow();
                showPlan(plan_->ID());
            } else if (!Save()) {
                return;
            }
            // The new charge is added and the grid read again to show it.
            plan_->NewAdditionalCharge(-1);
            PopulateGrid();
            break;
        case 3:
            if (!rights_.change || !Save()) return;
            // The shown plan is saved first; the new plan starts blank, dated today and Active,
            // and has ID 0 until stored.
            plan_->Clear();
            plan_->setAgreementDate(basic::CStr(Variant(basic::Date::today())));
            plan_->setStatus(Variant("A"));
            loading_ = true;
            PopulateForm();
            break;
        case 4:
            if (!rights_.change) return;
            // The result is not used: a stopped save leaves the plan shown either way.
            Save();
            break;
        case 5: {
            if (!rights_.change || !Save()) return;
            // Saving first means a stopped save or a No leaves the plan shown; a failed DeleteRow
            // says so and changes nothing shown.
            if (forms::MsgBox("Are you sure you want to delete this Plan?", forms::vbYesNo | forms::vbDefaultButton2) !=
                forms::vbYes)
                return;
            if (!plan_->DeleteRow()) {
                forms::MsgBox("Cannot delete this plan.", forms::vbOKOnly);
                return;
            }
            // The list again, with its first plan shown (a new plan when none is left).
            showFirstPlan();
            break;
        }
        default: break;
        }
    } catch (...) { FrameWork::ReportFatalError("[fSturdonPlanSetup_CancelButton_Click]"); }
}

void cfrmSturdonPlanSetup::Menu_Click(const std::string& menuName) {
    try {
        if (!builderLoaded() || menuName != "mnuEditDelete" || !rights_.change) return;
        auto& grid = *frm_->grdLines;
        // Nothing happens unless a data row below the header is selected.
        if (grid.Rows() <= grid.FixedRows() || grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows()) return;
        // The chosen row's hidden column 0 text is passed as a long to the delete, and the grid is
        // read again.
        plan_->DeleteAdditionalChargeRow(basic::CLng(Variant(grid.TextMatrix(grid.Row(), 0))));
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError("[fSturdonPlanSetup_MenuEditDelete_Click]"); }
}

void cfrmSturdonPlanSetup::ToolBarButton_Click(int16_t index) {
    try {
        if (!builderLoaded()) return;
        // Unsaved changes are asked about first; cancelling opens nothing.
        if (ConfirmChange()) return;
        const int32_t region = plan_->RegionID();
        // Each new window gets the database connection, this builder and type "B", in that order;
        // other button indexes open nothing.
        if (index == 7) {
            auto invoicing = std::make_shared<cfrmSturdonInvoicing>();
            invoicing->setConnectString(gDB().Connection());
            invoicing->setRegionToOpen(region);
            invoicing->setRegionTypeCode("B");
        } else if (index == 8) {
            auto receipts = std::make_shared<cfrmSturdonReceipts>();
            receipts->setConnectString(gDB().Connection());
            receipts->setRegionToOpen(region);
            receipts->setRegionTypeCode("B");
        }
    } catch (...) { FrameWork::ReportFatalError("[fSturdonPlanSetup_ToolBarButton_Click]"); }
}

void cfrmSturdonPlanSetup::TextBox_Validate(int16_t index, bool& cancel) {
    try {
        // A refused box keeps the focus through cancel; otherwise every product and the factor
        // caption are redone.
        if (!sturdon_ui::RefuseLeaving(refusalOf(index), cancel)) CalculateTotals();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TextBox_Validate]"); }
}

void cfrmSturdonPlanSetup::ComboBox_Validate(int16_t, bool&) {
    try {
        // A change of type or status refreshes the factor caption, and the status becomes Active
        // when it is left empty.
        CalculateTotals();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".ComboBox_Validate]"); }
}

void cfrmSturdonPlanSetup::VSGrid_CellChanged(int32_t row, int32_t col) {
    try {
        // Cells that change during a load are not stamped.
        if (loading_) return;
        auto& grid = *frm_->grdLines;
        // Changes to the two date columns themselves are ignored, so stamping them does not stamp
        // again.
        if (row < grid.FixedRows() || row >= grid.Rows() || col == 4 || col == 5) return;
        const Variant now(basic::Date::now());
        // Date Created is set once, when the row has none; Last Modified is set on each change.
        if (!basic::IsDate(Variant(grid.TextMatrix(row, 4)))) grid.setCellValue(row, 4, now);
        grid.setCellValue(row, 5, now);
    } catch (...) { FrameWork::ReportFatalError("[fSturdonPlan_grdLines_CellChanged]"); }
}

void cfrmSturdonPlanSetup::Form_QueryUnload(bool& cancel, int) {
    try {
        // Cancel closes without saving.
        if (cancel_) return;
        // An entry the window refuses is never stored: the close stops with its message.
        if (refusedEntry()) {
            cancel = true;
            return;
        }
        // A stopped save keeps the window open on the plan.
        if (!Save()) cancel = true;
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".Form_QueryUnload]"); }
}
