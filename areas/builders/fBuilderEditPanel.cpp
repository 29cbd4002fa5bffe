// The builder editor's detail panel: which field of the current builder each control shows,
// the dirty mark on every change, Regional and National, the manager with its sales manager,
// and saving the builder with its manager on the builder's address row.
#include <QLabel>
#include <QPushButton>
#include <iterator>

#include "areas/builders/fBuilderEdit.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/clsBuilderRegion.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/TreeView.h"
#include "ui/CodeComboValue.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"

// Reads the defined sizes of eight BuilderRegion columns, in the order listed. The first four go
// to the single-line boxes in the same order. The last four go into noteMax_ for the note boxes.
// The column list, lines[] and the notes[] order in connectPanelEvents must stay aligned. For
// example, sizes[4] is BuilderRegionNote's size; it becomes noteMax_[0], which connectPanelEvents
// pairs with txtNote.
void fBuilderEdit::limitPanelTexts() {
    const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRegion",
                                                  {"BuilderRegionName", "BuilderRegionDesc", "BuilderRegionState",
                                                   "BuilderEWPPackage", "BuilderRegionNote", "ContractTerms",
                                                   "BuilderPriceProtectNote", "BuilderMarket"});
    controls::TextBox* const lines[] = {txtName, txtLocation, txtState, txtEWP};
    for (size_t i = 0; i < std::size(lines); ++i) lines[i]->setMaxLength(sizes[i]);
    for (size_t i = 0; i < noteMax_.size(); ++i) noteMax_[i] = sizes[std::size(lines) + i];
}

// Every handler is wrapped by guarded with its own tag. Most panel controls only call panelChanged
// to mark the builder dirty. Regional, National and the manager combo have their own handlers,
// because they also touch other controls or the record.
void fBuilderEdit::connectPanelEvents() {
    const std::pair<controls::TextBox*, const char*> boxes[] = {
        {txtName, "[fBuilderEdit.txtName_Change]"},
        {txtLocation, "[fBuilderEdit.txtLocation_Change]"},
        {txtState, "[fBuilderEdit.txtState_Change]"},
        {txtEWP, "[fBuilderEdit.txtEWP_Change]"},
    };
    for (const auto& [box, tag] : boxes) connect(box, &controls::TextBox::Change, this, guarded(tag, [this] { panelChanged(); }));
    const std::pair<controls::MultiLineTextBox*, const char*> notes[] = {
        {txtNote, "[fBuilderEdit.txtNote_Change]"},
        {txtContractTerms, "[fBuilderEdit.txtContractTerms_Change]"},
        {txtPriceProtect, "[fBuilderEdit.txtPriceProtect_Change]"},
        {txtBuilderMarket, "[fBuilderEdit.txtBuilderMarket_Change]"},
    };
    // Index i ties each note box to noteMax_[i], which limitPanelTexts fills. panelChanged runs
    // only when KeepWithin returns false for the box and its limit.
    for (size_t i = 0; i < std::size(notes); ++i)
        connect(notes[i].first, &controls::MultiLineTextBox::Change, this, guarded(notes[i].second, [this, i, box = notes[i].first] {
                    // What is typed beyond the column's size is not taken.
                    if (!ui::KeepWithin(*box, noteMax_[i])) panelChanged();
                }));
    // Both boxes share one tag, so an error report does not say which of the two was clicked.
    for (controls::CheckBox* box : {chkInactive, chkSturdon})
        connect(box, &controls::CheckBox::Click, this, guarded("[fBuilderEdit.chk_Click]", [this] { panelChanged(); }));
    connect(chkRegional, &controls::CheckBox::Click, this,
            guarded("[fBuilderEdit.chkRegional_Click]", [this] { chkRegional_Click(); }));
    connect(chkNational, &controls::CheckBox::Click, this,
            guarded("[fBuilderEdit.chkNational_Click]", [this] { chkNational_Click(); }));
    connect(cboPayoutTypeCode, &controls::ZEVComboBox::Click, this,
            guarded("[fBuilderEdit.cboPayoutTypeCode_Click]", [this] { panelChanged(); }));
    connect(cboFTM, &controls::ZEVComboBox::Click, this, guarded("[fBuilderEdit.cboFTM_Click]", [this] { cboFTM_Click(); }));
}

// Does nothing while PopulateForm sets the boxes, so loading never marks the builder dirty.
// Regional and National exclude each other: checking Regional clears National.
void fBuilderEdit::chkRegional_Click() {
    if (isLoading_) return;
    current_->setIsDirty(true);
    if (chkRegional->Value() == 1) chkNational->setValue(0);
}

// Only the dirty mark and the clearing of Regional wait for the load to finish. The manager label
// follows the National box even while loading.
void fBuilderEdit::chkNational_Click() {
    if (!isLoading_) {
        current_->setIsDirty(true);
        if (chkNational->Value() == 1) chkRegional->setValue(0);
    }
    SetManagerLabel();
}

void fBuilderEdit::SetManagerLabel() {
    Label1[4]->setText(chkNational->Value() == 1 ? "National Manager:" : "Area Manager:");
}

// Unlike the check boxes, this does not check isLoading_. The builder's address row is read into
// address_ just to refresh currentAddressID_. The combo's choice then becomes the record's
// manager, and the RSM box shows that manager's match. address_ is released again before
// returning.
void fBuilderEdit::cboFTM_Click() {
    panelChanged();
    // Also while loading: the record's manager is the combo's from now on.
    currentAddressID_ = GetAddressID(current_->BuilderRegionID());
    current_->setManagerID(chosenID(*cboFTM));
    txtRSM->setText(current_->FindRSManagerMatch(basic::Variant(current_->ManagerID())));
    address_.reset();
}

// Leaves the builder's "B" address row in address_, or a newly created one if the builder has
// none, and returns its AddressID. Callers reset address_ when done: cboFTM_Click right away,
// SaveRecord after storing.
int32_t fBuilderEdit::GetAddressID(int32_t builderID) {
    try {
        address_.reset();
        address_ = gDB().GetCustomerAddress(builderID, "B");
        if (!address_) address_ = gDB().CreateCustomerAddress();
        return address_->AddressID();
    } catch (...) { basic::Reraise("[fBuilderEdit_GetAddressID]"); }
}

// LoadingFlag holds isLoading_ for this whole scope, so the change handlers skip their dirty marks
// while the controls are filled. Order matters: controls first, then the dirty mark cleared, then
// the retailer lists and the address ID.
void fBuilderEdit::PopulateForm() {
    try {
        ui::LoadingFlag loading(isLoading_);
        clsBuilderRegion& record = *current_;
        const int32_t id = record.BuilderRegionID();
        txtName->setText(record.BuilderRegionName());
        txtRegionID->setText(std::to_string(id));
        txtLocation->setText(shownText(record.Location()));
        txtState->setText(shownText(record.State()));
        txtEWP->setText(shownText(record.BuilderEWPPackage()));
        txtNote->setText(shownText(record.BuilderRegionNote()));
        txtContractTerms->setText(shownText(record.ContractTerms()));
        txtPriceProtect->setText(shownText(record.BuilderPriceProtectNote()));
        txtBuilderMarket->setText(shownText(record.BuilderMarket()));
        // The stored area code decides which of Regional and National is checked. The manager
        // label is set right after, to match the National box.
        const builders::AreaBoxes area = builders::AreaBoxesFor(shownText(record.BuilderAreaCode()));
        chkRegional->setValue(area.regional ? 1 : 0);
        chkNational->setValue(area.national ? 1 : 0);
        SetManagerLabel();
        chkSturdon->setValue(record.SturdonCustomer() ? 1 : 0);
        chkInactive->setValue(record.CustomerInactive() ? 1 : 0);
        // ShowCodeValue gets back the extra-entry state it returned last time. The lambda supplies
        // the text to show for a stored code the combo's list lacks.
        payoutExtraEntry_ = ui::ShowCodeValue(*cboPayoutTypeCode, record.BuilderPayoutTypeCode(),
                                              [&] { return shownText(record.BuilderPayoutTypeCode()); }, payoutExtraEntry_);
        // A manager no longer active shows by name; one with no row left, by ID. Choosing it
        // writes it into the record again, as it was.
        const int32_t manager = record.ManagerID();
        ftmExtraEntry_ = ui::ShowCodeValue(*cboFTM, comboValueOf(manager), [&] {
            const std::string name = gDB().GetManagerName(manager);
            return name.empty() ? std::to_string(manager) : name;
        }, ftmExtraEntry_);
        // Puts the stored manager back in the record. cboFTM_Click, which runs even while loading,
        // sets the record's manager from the combo's choice.
        record.setManagerID(manager);
        txtRSM->setText(record.FindRSManagerMatch(basic::Variant(manager)));
        // Cleared after every setter above has run, so a freshly shown builder never counts as
        // changed.
        record.setIsDirty(false);

        LoadAssociatedRetailers();

        // Stays 0 for a builder with no "B" address row. Unlike GetAddressID, no row is created
        // here.
        currentAddressID_ = 0;
        if (auto address = gDB().GetCustomerAddress(id, "B")) currentAddressID_ = address->AddressID();
        cboFTM->setLocked(false);
    } catch (...) { basic::Reraise("[fBuilderEdit_PopulateForm]"); }
}

// Copies the panel into the record without storing anything. The area code depends on the National
// box alone: with National unchecked, the same AreaCodeFor(false) is written whether or not
// Regional is checked.
void fBuilderEdit::LoadBuilder() {
    try {
        clsBuilderRegion& record = *current_;
        record.setBuilderRegionName(txtName->Text());
        record.setSturdonCustomer(chkSturdon->Value() == 1);
        record.setCustomerInactive(chkInactive->Value() == 1);
        record.setBuilderRegionNote(basic::Variant(txtNote->Text()));
        record.setContractTerms(basic::Variant(txtContractTerms->Text()));
        record.setBuilderMarket(basic::Variant(txtBuilderMarket->Text()));
        record.setBuilderAreaCode(basic::Variant(builders::AreaCodeFor(chkNational->Value() == 1)));
        record.setBuilderPriceProtectNote(basic::Variant(txtPriceProtect->Text()));
        record.setBuilderPayoutTypeCode(cboPayoutTypeCode->Value());
        record.setBuilderEWPPackage(basic::Variant(txtEWP->Text()));
        record.setLocation(basic::Variant(txtLocation->Text()));
        record.setState(basic::Variant(txtState->Text()));
    } catch (...) { basic::Reraise("[fBuilderEdit_LoadBuilder]"); }
}

// Returns true both when there is nothing to save and after a successful store. It returns false
// only when storeWithManager fails; the dirty mark then stays.
bool fBuilderEdit::SaveRecord() {
    try {
        // A save needs the right to save, from whichever command it comes, and a stored builder
        // in the panel: a blank panel stores nothing.
        if (!rights_.save || !builderLoaded()) return true;
        const int32_t id = current_->BuilderRegionID();
        // LoadBuilder must run first so the stored row carries what is typed. GetAddressID then
        // fills address_, which the lambda hands to storeWithManager together with the combo's
        // manager.
        LoadBuilder();
        currentAddressID_ = GetAddressID(id);
        const bool stored = storeWithManager([this]() -> clsCustomerAddress& { return *address_; }, "B", id,
                                             basic::Variant(chosenID(*cboFTM)));
        // address_ is released on every path: here after the store, and in the catch block below
        // before rethrowing.
        address_.reset();
        if (!stored) return false;
        // The node shows the name at once, in its sorted place; an inactive builder stays until
        // the tree is read again.
        if (controls::Node* node = tree_.NodeOf(id)) {
            node->setText(current_->BuilderRegionName());
            TreeViewMaint::TreeViewReSort(*tvBuilder, node, true);
        }
        // Reached only after a successful store, so a failed save keeps the builder marked as
        // changed.
        ClearDirtyFlag();
        return true;
    } catch (...) {
        address_.reset();
        basic::Reraise("[fBuilderEdit_SaveRecord]");
    }
}
