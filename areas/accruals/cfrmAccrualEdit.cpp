#include "areas/accruals/cfrmAccrualEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <map>

#include "data/StoredRowCheck.h"
#include "data/clsAccrual.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "common/forms/FrameWorkForms.h"
#include "ui/FormsGeneric.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/fMsgDisplay.h"
#include "ui/BuilderTree.h"
#include "ui/CustomerTreeFill.h"
#include "ui/DistroRetailTree.h"
#include "ui/DistroTree.h"
#include "ui/TreeViewMaint.h"

namespace {

// The lines grid's columns, and the allocation grid's.
constexpr long kLineGroup = 2, kLineProgram = 3, kLineBaseType = 4, kLineQuantity = 5, kLineFactor = 6,
               kLineCreated = 8, kLineModified = 9;
constexpr long kAllocMill = 2, kAllocPay = 3, kAllocPercent = 4, kAllocCreated = 6, kAllocModified = 7;

int32_t arg(const forms::EventArgs& args, size_t i) {
    return i < args.values.size() ? static_cast<int32_t>(args.values[i].toLong()) : 0;
}

bool isDataRow(const controls::Grid& grid, long row) { return row >= grid.FixedRows() && row < grid.Rows(); }

}  // namespace

cfrmAccrualEdit::~cfrmAccrualEdit() = default;

void cfrmAccrualEdit::HandleEvent(const std::string& name, forms::EventArgs& a) {
    using Member = std::function<void(cfrmAccrualEdit&, forms::EventArgs&)>;
    static const std::map<std::string, Member> members{
        {"Form_Load", [](auto& c, auto&) { c.Form_Load(); }},
        {"Form_Activate", [](auto& c, auto&) { c.Form_Activate(); }},
        {"Form_QueryUnload", [](auto& c, auto& a) { c.Form_QueryUnload(a.cancel, a.unloadMode); }},
        {"Form_Unload", [](auto&, auto&) {}},
        {"Form_Resize", [](auto&, auto&) {}},
        {"CommandButton_Click", [](auto& c, auto& a) { c.CommandButton_Click(static_cast<int16_t>(a.index)); }},
        {"ListBox_Click", [](auto& c, auto& a) { c.ListBox_Click(static_cast<int16_t>(a.index)); }},
        {"TextBox_Validate", [](auto& c, auto& a) { c.TextBox_Validate(static_cast<int16_t>(a.index), a.cancel); }},
        {"VSGrid_AfterEdit",
         [](auto& c, auto& a) { c.VSGrid_AfterEdit(static_cast<int16_t>(a.index), arg(a, 0), arg(a, 1)); }},
        {"VSGrid_CellChanged",
         [](auto& c, auto& a) { c.VSGrid_CellChanged(static_cast<int16_t>(a.index), arg(a, 0), arg(a, 1)); }},
        {"VSGrid_ComboCloseUp",
         [](auto& c, auto& a) { c.VSGrid_ComboCloseUp(static_cast<int16_t>(a.index), arg(a, 0), arg(a, 1)); }},
        {"Menu_Click",
         [](auto& c, auto& a) { c.Menu_Click(a.values.empty() ? std::string() : a.values[0].toString()); }},
        {"Clone", [](auto& c, auto&) { c.Clone(); }},
        {"TreeView_NodeClick",
         [](auto& c, auto& a) { c.TreeView_NodeClick(a.values.empty() ? std::string() : a.values[0].toString()); }},
    };
    auto it = members.find(name);
    if (it == members.end()) basic::Raise(438, "[" + className() + "]", "Object doesn't support this property or method");
    it->second(*this, a);
}

fAccrualEdit& cfrmAccrualEdit::window() {
    auto& w = frm_.Create(shared_from_this());
    if (!w.isLoaded()) w.Load();
    return w;
}

void cfrmAccrualEdit::Release() {
    try {
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

void cfrmAccrualEdit::Form_Load() {
    try {
        loading_ = true;
        auto& w = *frm_.get();
        const bool retailer = regionTypeCode_ == "R";
        for (size_t i : {13u, 14u, 15u}) w.Label1[i]->setVisible(!retailer);
        for (size_t i : {9u, 10u, 11u}) w.Text1[i]->setVisible(!retailer);
        w.setCaption((retailer ? "Retailer " : "Builder ") + w.caption());
        auto user = gAppSetting().Permissions();
        rights_ = user ? accruals::AccrualEditRightsFor(*user) : accruals::AccrualEditRights{};
        w.cmdButton[5]->hide();
        w.cmdButton[1]->hide();
        w.dtDate->hide();
        w.Label1[3]->hide();
        w.Text1[3]->setEnabled(false);
        w.Text1[4]->setEnabled(false);
        w.Text1[9]->setLocked(true);
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_Form_Load]"); }
}

void cfrmAccrualEdit::Prepare(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName) {
    try {
        if (regionID == 0) return;
        regionTypeCode_ = regionTypeCode;
        PopulateHistory(regionID);
        auto& w = *frm_.get();
        w.Text1[8]->setText(basic::Trim(regionName).empty() ? plan_->Description().toString() : regionName);
    } catch (...) {
        loading_ = false;
        basic::Reraise("[cfrmAccrualEdit_Form_OpenWith]");
    }
}

void cfrmAccrualEdit::Form_OpenWith(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName) {
    Prepare(regionTypeCode, regionID, regionName);
    if (regionID != 0) frm_->Show();
}

void cfrmAccrualEdit::setRegionTypeCode(const std::string& regionTypeCode) {
    try {
        if (regionTypeCode.empty()) return;
        // The code first, so the window loads with the caption and boxes of its kind.
        regionTypeCode_ = regionTypeCode;
        auto& w = window();
        w.ShowCustomerTree();
        PopulateTree();
        w.Show();
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_RegionTypeCode]"); }
}

void cfrmAccrualEdit::PopulateTree() {
    try {
        controls::TreeView& tree = *frm_->tvCustomers;
        tree.Clear();
        if (regionTypeCode_ == "B") {
            BuilderTree::BuilderPopulateTree(tree, "Closed", "Open", -1);
        } else if (regionTypeCode_ == "R") {
            auto reader = gDB().GetRetailerRegionTree(0, 0, false, "");
            ui_detail::AddTreeGenerations(tree, *reader, {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionParentID"},
                                          [](int32_t id) { return TreeViewMaint::GetKeyString(id, false); }, "Closed",
                                          "Open", nullptr);
        } else if (regionTypeCode_ == "D") {
            DistroTree::DistroPopulateTree(tree, "Closed", "Open", -1);
        } else if (regionTypeCode_ == "C") {
            DistroRetailTree::RetailDistroTreePopulate(tree, false);
        }
        if (tree.NodeCount() > 0) tree.setSelectedItem(tree.nodeAt(1));
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_PopulateTree]"); }
}

bool cfrmAccrualEdit::ConfirmChange() {
    try {
        // Only a user who may save has changes worth asking about.
        if (!rights_.save || !plan_ || !ValidatePlan() || !plan_->HasChanged()) return false;
        const int answer = forms::MsgBox("Do you want to save your current changes?  (Otherwise changes will be lost.)",
                                         forms::vbYesNoCancel, "Confirm Change", frm_.get());
        if (answer == forms::vbCancel) return true;
        // A save that did not go through keeps the shown customer; a plan another user deleted
        // leaves nothing to keep it for.
        return answer == forms::vbYes && saveShownPlan() == SaveEnd::Kept;
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_ConfirmChange]"); }
}

void cfrmAccrualEdit::TreeView_NodeClick(const std::string& nodeKey) {
    try {
        controls::TreeView& tree = *frm_->tvCustomers;
        if (ConfirmChange()) {
            if (auto* shown = TreeViewMaint::TreeViewGetNode(tree, shownNodeKey_)) tree.setSelectedItem(shown);
            return;
        }
        shownNodeKey_ = nodeKey;
        loading_ = true;
        PopulateHistory(TreeViewMaint::GetNodeKey(nodeKey));
    } catch (...) { FrameWork::ReportFatalError("[cfrmAccrualEdit_TreeView_NodeClick]"); }
}

void cfrmAccrualEdit::PopulateHistory(int32_t regionID) {
    try {
        auto& w = window();   // loaded first: its load sets the rights the plan is read under
        plan_ = std::make_shared<clsAccrual>();
        plan_->setConnectString(connectString_);
        plan_->setUpdatesPayPercents(rights_.save);
        plan_->setRegionTypeCode(regionTypeCode_);
        plan_->setRegionID(regionID);
        auto list = plan_->AccrualList(regionID, regionTypeCode_);
        FormsGeneric::LoadListBox(*w.lstLists[0], *list, "ID", "Name");
        if (w.lstLists[0]->ListCount() > 0) {
            w.lstLists[0]->setListIndex(-1);
            w.lstLists[0]->setListIndex(0);   // raises ListBox_Click(0), which shows the plan
        } else {
            plan_->Clear();
            PopulateForm();
        }
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_PopulateHistory]"); }
}

void cfrmAccrualEdit::ListBox_Click(int16_t index) {
    try {
        auto& list = *frm_->lstLists[0];
        const int32_t picked = index == 0 && list.ListIndex() >= 0 ? list.ItemData(list.ListIndex()) : 0;
        switch (saveShownPlan()) {
        case SaveEnd::Kept:
            SelectShownPlan();
            return;
        case SaveEnd::Gone: {
            // The customer's plans show as stored; the pick goes on when its plan is still listed.
            const int16_t at = FormsGeneric::FindListBoxItemData(list, picked, 0);
            if (picked != 0 && at >= 0 && picked != plan_->ID()) list.setListIndex(at);   // raises this click again
            return;
        }
        case SaveEnd::Stored:
            break;
        }
        if (index != 0) return;
        if (list.ListIndex() < 0) return;
        plan_->setID(list.ItemData(list.ListIndex()));
        loading_ = true;
        PopulateForm();
    } catch (...) { FrameWork::ReportFatalError("[cfrmAccrualEdit_ListBox_Click]"); }
}

void cfrmAccrualEdit::PopulateForm() {
    try {
        auto& w = *frm_.get();
        const std::string estimate = plan_->DateOfEstimate();
        if (!estimate.empty()) w.dtDate->setValue(basic::Variant(estimate));
        w.Text1[0]->setMaxLength(plan_->MaxDescLength());
        w.Text1[5]->setMaxLength(plan_->MaxNotesLength());
        w.Text1[2]->setMaxLength(plan_->MaxTimePeriodLength());
        w.Text1[0]->setText(plan_->Description().isNull() ? std::string() : plan_->Description().toString());
        w.Text1[5]->setText(plan_->Notes().isNull() ? std::string() : plan_->Notes().toString());
        w.Text1[2]->setText(plan_->TimePeriod());
        w.Text1[3]->setText(basic::Format(basic::Variant(plan_->DateCreated())));
        w.Text1[4]->setText(basic::Format(basic::Variant(plan_->LastModified())));
        if (regionTypeCode_ == "B") {
            w.Text1[9]->setText(accruals::AccrualTotalText(plan_->EWP_Average()));
            w.Text1[10]->setText(plan_->EWP_Orlin_Pexa().toString());
            w.Text1[11]->setText(plan_->EWP_LVL().toString());
        }
        PopulateGrid();
        CalculateTotals();
        loading_ = false;
        typing_.Shown(&w);
    } catch (...) {
        loading_ = false;
        basic::Reraise("[cfrmAccrualEdit_PopulateForm]");
    }
}

void cfrmAccrualEdit::FormatGrid(controls::Grid& grid) {
    grid.setExtendLastCol(true);
    grid.setAllowSelection(false);
    // Two-word headings ("Rebate Base Type", "Accrual Percent") wrap in their narrow columns.
    grid.setWordWrap(true);
}

void cfrmAccrualEdit::PopulateGrid() {
    try {
        auto& w = *frm_.get();
        controls::Grid& lines = *w.VSFlexGrid1[0];
        controls::Grid& allocs = *w.VSFlexGrid1[1];
        FormatGrid(lines);
        details_ = plan_->Details(-1);
        lines.setFormatString("ID|Header ID|Group|Rebate Program|Rebate Base Type|Quantity|Factor|Notes");
        lines.setDataSource(details_);
        for (long c : {0L, 1L, kLineProgram, kLineCreated, kLineModified}) lines.setColHidden(c, true);
        auto groups = plan_->GroupList(regionTypeCode_);
        lines.setColComboList(kLineGroup, controls::Grid::BuildComboList(*groups, "Name", "ID"));
        auto programs = gDB().GetProgramNames(regionTypeCode_, plan_->RegionID(), "", false);
        lines.setColComboList(kLineProgram, controls::Grid::BuildComboList(*programs, "RebateProgramName", "RebateProgramID"));
        if (regionTypeCode_ == "B")
            LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(&lines, kLineBaseType);
        else
            LedgraGrid::LoadRetailRebateTypes(lines, kLineBaseType);
        lines.setColFormat(kLineQuantity, "#");
        lines.setColFormat(kLineFactor, "#.####");
        GridGeneric::GridResize(lines, 2);
        lines.setRowHeight(0, 480);

        FormatGrid(allocs);
        allocations_ = plan_->Allocations(-1);
        allocs.setFormatString("ID|Header ID|Mill|Pay Percent|Accrual Percent|Notes");
        allocs.setDataSource(allocations_);
        for (long c : {0L, 1L, kAllocCreated, kAllocModified}) allocs.setColHidden(c, true);
        LedgraGrid::LoadMills(allocs, kAllocMill);
        allocs.setColFormat(kAllocPay, "#.###");
        allocs.setColFormat(kAllocPercent, "#.###");
        GridGeneric::GridResize(allocs, 2);
        allocs.setRowHeight(0, 480);
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_PopulateGrid]"); }
}

void cfrmAccrualEdit::CalculateTotals() {
    try {
        auto* pw = frm_.get();
        if (!pw || !plan_) return;
        auto& w = *pw;
        const controls::Grid& lines = *w.VSFlexGrid1[0];
        const controls::Grid& allocs = *w.VSFlexGrid1[1];
        std::vector<accruals::LineCells> cells;
        if (lines.Cols() > 9)
            for (long r = lines.FixedRows(); r < lines.Rows(); ++r)
                cells.push_back({lines.TextMatrix(r, kLineQuantity), lines.TextMatrix(r, kLineFactor)});
        accrualTotal_ = accruals::AccrualTotal(cells);
        w.Text1[6]->setText(accruals::AccrualTotalText(accrualTotal_));
        std::vector<std::string> percents;
        if (allocs.Cols() > 5)
            for (long r = allocs.FixedRows(); r < allocs.Rows(); ++r) percents.push_back(allocs.TextMatrix(r, kAllocPercent));
        allocationTotal_ = accruals::AllocationTotal(percents);
        w.Text1[7]->setText(accruals::AllocationTotalText(allocationTotal_));
        // A refused EWP entry stays as typed until the user mends it.
        if (accruals::EwpRefusal(w.Text1[10]->Text(), w.Text1[11]->Text()).empty()) {
            const basic::Currency orlin = accruals::EwpAmount(w.Text1[10]->Text());
            const basic::Currency lvl = accruals::EwpAmount(w.Text1[11]->Text());
            w.Text1[10]->setText(orlin.toString());
            w.Text1[11]->setText(lvl.toString());
            w.Text1[9]->setText(accruals::AccrualTotalText(accruals::EwpProgram(orlin, lvl)));
        }
        const bool on = rights_.save && (plan_->ID() != 0 || plan_->HasChanged());
        for (size_t i : {3u, 4u, 5u, 6u}) w.cmdButton[i]->setEnabled(on);
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_CalculateTotals]"); }
}

bool cfrmAccrualEdit::ValidatePlan() {
    try {
        bool valid = true;
        auto& w = *frm_.get();
        if (plan_) {
            for (int16_t i = 0; i < static_cast<int16_t>(w.Text1.size()); ++i) {
                if (!w.Text1[i]) continue;
                bool cancel = false;
                TextBox_Validate(i, cancel);
                if (cancel) {
                    valid = false;
                    break;
                }
            }
            // The estimate date stays the plan's own: the hidden picker may still show the
            // date of the plan shown before.
            plan_->setTimePeriod(w.Text1[2]->Text());
            plan_->setNotes(basic::Variant(w.Text1[5]->Text()));
            plan_->setDescription(basic::Variant(w.Text1[0]->Text()));
            if (regionTypeCode_ == "B" && accruals::EwpRefusal(w.Text1[10]->Text(), w.Text1[11]->Text()).empty()) {
                const basic::Currency orlin = accruals::EwpAmount(w.Text1[10]->Text());
                const basic::Currency lvl = accruals::EwpAmount(w.Text1[11]->Text());
                plan_->setEWP_Average(basic::Variant(accruals::EwpProgram(orlin, lvl)));
                plan_->setEWP_Orlin_Pexa(basic::Variant(orlin));
                plan_->setEWP_LVL(basic::Variant(lvl));
            }
        }
        return !regionTypeCode_.empty() && !w.Text1[0]->Text().empty() && plan_ && plan_->RegionID() != 0 && !loading_ &&
               valid;
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_ValidatePlan]"); }
}

cfrmAccrualEdit::SaveEnd cfrmAccrualEdit::saveShownPlan() {
    try {
        // Only a user who may save gets a header written.
        if (!plan_ || !rights_.save) return SaveEnd::Stored;
        const bool valid = ValidatePlan();
        if (!valid || !plan_->HasChanged()) return SaveEnd::Stored;
        const SaveEnd end = ui::SaveCheckingOthersEnd(frm_.get(), {.save = [this] { plan_->UpdateRow(); },
                                                                   .storeMine = [this] { plan_->AcceptStoredRow(); },
                                                                   .reload = [this] { ShowPlanAsStored(); },
                                                                   .gone = [this] { showPlansAsStored(); }});
        // The boxes now show what is stored.
        if (end == SaveEnd::Stored) typing_.Shown(frm_.get());
        return end;
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_Save]"); }
}

void cfrmAccrualEdit::showPlansAsStored() {
    loading_ = true;
    PopulateHistory(plan_->RegionID());
}

void cfrmAccrualEdit::planGone() {
    FrameWork::ReportChangedByOther(DeletedByOtherError(plan_->DescribedAs()));
    showPlansAsStored();
}

bool cfrmAccrualEdit::addLine(bool detail) {
    // Only a deleted plan refuses a line: there is nothing of the user's to store or reload.
    return ui::SaveCheckingOthers(frm_.get(), {.save =
                                                   [&] {
                                                       if (detail) plan_->NewDetailLine(-1);
                                                       else plan_->NewAllocationLine(-1);
                                                   },
                                               .storeMine = [] {},
                                               .reload = [] {},
                                               .gone = [this] { showPlansAsStored(); }});
}

void cfrmAccrualEdit::ShowPlanAsStored() {
    auto& w = *frm_.get();
    typing_.Reload(&w, [this] {
        plan_->setID(plan_->ID());
        loading_ = true;
        PopulateForm();
    });
    // The totals follow the lines as stored and the boxes as typed.
    CalculateTotals();
}

void cfrmAccrualEdit::SelectShownPlan() {
    auto& list = *frm_->lstLists[0];
    QSignalBlocker quiet(&list);
    list.setListIndex(FormsGeneric::FindListBoxItemData(list, plan_->ID(), 0));
}

void cfrmAccrualEdit::TextBox_Validate(int16_t index, bool& cancel) {
    try {
        auto& w = *frm_.get();
        if (index == 2 && plan_ && plan_->ID() != 0 && w.Text1[2]->Text() != plan_->TimePeriod()) {
            w.Text1[2]->setText(plan_->TimePeriod());
            forms::MsgBox("Cannot change the time period.  Suggest creating a new accrual for the new time period.",
                          forms::vbOKOnly, "", &w);
            cancel = true;
        }
        if ((index == 10 || index == 11) && regionTypeCode_ == "B") {
            const std::string refused = accruals::EwpRefusal(w.Text1[10]->Text(), w.Text1[11]->Text());
            if (!refused.empty()) {
                forms::MsgBox(refused, forms::vbExclamation, "Validation Error", &w);
                cancel = true;
                return;
            }
        }
        CalculateTotals();
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_TextBox_Validate]"); }
}

void cfrmAccrualEdit::CommandButton_Click(int16_t index) {
    try {
        auto& w = *frm_.get();
        if (!plan_ || plan_->RegionID() == 0) {
            forms::MsgBox("Please select a Builder first.", forms::vbInformation | forms::vbOKOnly, "Validation Error", &w);
            return;
        }
        switch (index) {
        case 0:
            w.Unload(forms::vbFormCode);
            break;
        case 1:
            cancel_ = true;
            w.Unload(forms::vbFormCode);
            break;
        case 2:
            if (!rights_.save || !Save()) return;
            plan_->Clear();
            plan_->setDateOfEstimate(basic::Format(basic::Variant(basic::Date::today()), "Short Date"));
            plan_->setDescription(
                basic::Variant("New Accrual " + basic::Format(basic::Variant(basic::Date::now()), "Long Time")));
            PopulateForm();
            break;
        case 3:
        case 4:
            if (!rights_.save || !Save() || !addLine(index == 3)) return;
            PopulateGrid();
            CalculateTotals();
            break;
        case 5:
            if (rights_.save) Save();
            break;
        case 6: {
            if (!rights_.save || !Save()) return;
            if (forms::MsgBox("Are you sure you want to delete this Accrual?", forms::vbYesNo | forms::vbDefaultButton2,
                              "", &w) == forms::vbYes) {
                plan_->DeleteRow();
                loading_ = true;
                PopulateHistory(plan_->RegionID());
            } else {
                PopulateForm();
            }
            break;
        }
        default:
            break;
        }
    } catch (...) { FrameWork::ReportFatalError("[cfrmAccrualEdit_CommandButton_Click]"); }
}

void cfrmAccrualEdit::ShowPlanAgain(int32_t planID) {
    const int32_t regionID = plan_->RegionID();
    loading_ = true;
    auto& w = *frm_.get();
    plan_ = std::make_shared<clsAccrual>();
    plan_->setConnectString(connectString_);
    plan_->setUpdatesPayPercents(rights_.save);
    plan_->setRegionTypeCode(regionTypeCode_);
    plan_->setRegionID(regionID);
    auto list = plan_->AccrualList(regionID, regionTypeCode_);
    FormsGeneric::LoadListBox(*w.lstLists[0], *list, "ID", "Name");
    const int16_t at = FormsGeneric::FindListBoxItemData(*w.lstLists[0], planID, 0);
    w.lstLists[0]->setListIndex(-1);
    if (w.lstLists[0]->ListCount() > 0) {
        w.lstLists[0]->setListIndex(at >= 0 ? at : 0);
    } else {
        plan_->Clear();
        PopulateForm();
    }
}

void cfrmAccrualEdit::Menu_Click(const std::string& menuName) {
    try {
        auto& w = *frm_.get();
        controls::Grid* grid = w.focusedGrid();
        if (!grid) return;
        if (!plan_ || plan_->RegionID() == 0) {
            forms::MsgBox("Please select a Customer first.", forms::vbInformation | forms::vbOKOnly, "Validation Error", &w);
            return;
        }
        if (menuName != "mnuEditDelete" || !rights_.popupMenu) return;
        const long row = grid->Row();
        if (!isDataRow(*grid, row)) return;
        if (forms::MsgBox("Are you sure you want to delete this item?",
                          forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton2, "", &w) != forms::vbYes)
            return;
        const int32_t lineID = static_cast<int32_t>(basic::Variant(grid->TextMatrix(row, 0)).toLong());
        if (grid == w.VSFlexGrid1[0])
            plan_->DeleteDetailRow(lineID);
        else
            plan_->DeleteAllocationRow(lineID);
        // The same plan again, also one added in this window since the history was read; when
        // the header's save did not go through, its lines only (the header stays as shown).
        if (Save()) {
            ShowPlanAgain(plan_->ID());
        } else {
            PopulateGrid();
            CalculateTotals();
        }
    } catch (...) { FrameWork::ReportFatalError("[cfrmAccrualEdit_Menu_Click]"); }
}

void cfrmAccrualEdit::Clone() {
    try {
        if (!rights_.popupMenu || !plan_ || plan_->ID() == 0) return;
        // Header edits not yet saved belong to the copy.
        if (!Save()) return;
        // An unchanged plan is not saved, so one another user deleted is found here, before the
        // user is asked for the period.
        if (!plan_->IsStored()) {
            planGone();
            return;
        }
        const auto period = AskNewTimePeriod(plan_->MaxTimePeriodLength());
        if (!period) return;
        if (!plan_->Clone(*period)) {
            // Nothing copied. The copy procedure copies nothing only from a plan that is not
            // stored (deleted while the period was asked): that alone is told as such.
            if (!plan_->IsStored()) planGone();
            return;
        }
        loading_ = true;
        PopulateHistory(plan_->RegionID());
    } catch (...) { FrameWork::ReportFatalError("[cfrmAccrualEdit_Clone]"); }
}

void cfrmAccrualEdit::Form_QueryUnload(bool& cancel, int) {
    try {
        auto& w = *frm_.get();
        // A refused EWP entry is never stored: the close stops with the message leaving the box gives.
        if (!cancel_ && rights_.save && plan_ && regionTypeCode_ == "B") {
            const std::string refused = accruals::EwpRefusal(w.Text1[10]->Text(), w.Text1[11]->Text());
            if (!refused.empty()) {
                forms::MsgBox(refused, forms::vbExclamation, "Validation Error", &w);
                cancel = true;
                return;
            }
        }
        if (accruals::CloseRefused(rights_, cancel_, accrualTotal_, allocationTotal_)) {
            forms::MsgBox(accruals::kAllocationsMustTotal, forms::vbOKOnly, "", &w);
            cancel = true;
            return;
        }
        // A plan another user deleted leaves nothing to save: the window closes.
        if (!cancel_ && rights_.save && saveShownPlan() == SaveEnd::Kept) cancel = true;
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_Form_QueryUnload]"); }
}

void cfrmAccrualEdit::VSGrid_AfterEdit(int16_t, int32_t, int32_t) { CalculateTotals(); }

void cfrmAccrualEdit::VSGrid_ComboCloseUp(int16_t index, int32_t row, int32_t col) {
    try {
        if (index != 0) return;
        controls::Grid& lines = *frm_->VSFlexGrid1[0];
        if (!isDataRow(lines, row)) return;
        // A line names either a rebate program or a rebate base type, never both.
        lines.setTextMatrix(row, col == kLineProgram ? kLineBaseType : kLineProgram, "");
    } catch (...) { basic::Reraise("[cfrmAccrualEdit_VSGrid_ComboCloseUp]"); }
}

void cfrmAccrualEdit::VSGrid_CellChanged(int16_t index, int32_t row, int32_t col) {
    try {
        if (loading_) return;
        controls::Grid& grid = *frm_->VSFlexGrid1[index == 0 ? 0 : 1];
        const long created = index == 0 ? kLineCreated : kAllocCreated;
        const long modified = index == 0 ? kLineModified : kAllocModified;
        if (!isDataRow(grid, row) || col == created || col == modified) return;
        loading_ = true;   // the stamps' own changes stamp nothing
        const basic::Variant now(basic::Date::now());
        if (!basic::IsDate(grid.CellValue(row, created)))
            grid.setCellValue(row, created, now);
        grid.setCellValue(row, modified, now);
        loading_ = false;
    } catch (...) {
        loading_ = false;
        basic::Reraise("[cfrmAccrualEdit_VSGrid_CellChanged]");
    }
}
