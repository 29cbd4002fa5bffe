// The retailer editor's detail panel: which field of CurrentRegion each control shows, the rules
// among the check boxes, the division and manager lists, the dirty mark on every change, and
// saving the region with its manager on the region's address row.
#include <QLabel>
#include <QPushButton>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "areas/customers/fRetailEdit.h"
#include "data/DefinedSizes.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/CodeComboValue.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"

void fRetailEdit::connectPanelEvents() {
    for (int i : txtRetailer.Indices())
        connect(txtRetailer[i], &controls::TextBox::Change, this, guarded("[fRetailEdit.txtRetailer_Change]", [this] { panelChanged(); }));
    connect(txtNote, &controls::MultiLineTextBox::Change, this, guarded("[fRetailEdit.txtNote_Change]", [this] {
                if (!ui::KeepWithin(*txtNote, noteMax_)) panelChanged();
            }));
    connect(txtContractTerms, &controls::MultiLineTextBox::Change, this,
            guarded("[fRetailEdit.txtContractTerms_Change]", [this] { ui::KeepWithin(*txtContractTerms, contractTermsMax_); }));
    connect(txtRebateInfo, &controls::MultiLineTextBox::Change, this, guarded("[fRetailEdit.txtRebateInfo_Change]", [this] {
                if (!ui::KeepWithin(*txtRebateInfo, rebateInfoMax_)) panelChanged();
            }));
    connect(cboDivision, &controls::ZEVComboBox::Click, this, guarded("[fRetailEdit.cboDivision_Click]", [this] { panelChanged(); }));
    connect(cboPayoutType, &controls::ZEVComboBox::Click, this,
            guarded("[fRetailEdit.cboPayoutType_Click]", [this] { panelChanged(); }));
    connect(cboFTM, &controls::ZEVComboBox::Click, this, guarded("[fRetailEdit.cboFTM_Click]", [this] { cboFTM_Click(); }));
    connect(chkDirect, &controls::CheckBox::Click, this, guarded("[fRetailEdit.chkDirect_Click]", [this] { chkDirect_Click(); }));
    connect(chkNational, &controls::CheckBox::Click, this,
            guarded("[fRetailEdit.chkNational_Click]", [this] { chkNational_Click(); }));
    connect(chkInactive, &controls::CheckBox::Click, this, guarded("[fRetailEdit.chkInactive_Click]", [this] { panelChanged(); }));
    for (int i : chkStore.Indices())
        connect(chkStore[i], &controls::CheckBox::Click, this, guarded("[fRetailEdit.chkStore_Click]", [this] { chkStore_Click(); }));
}

void fRetailEdit::limitPanelTexts() {
    const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), "RetailerRegion",
                                                  {"RetailerRegionDesc", "RetailerStoreState", "RetailerStoreNo",
                                                   "RetailerRegionNote", "RetailerRegionContractTerms",
                                                   "RetailerRegionRebateText"});
    txtRetailer[0]->setMaxLength(sizes[0]);
    txtRetailer[2]->setMaxLength(sizes[1]);
    txtRetailer[3]->setMaxLength(sizes[2]);
    noteMax_ = sizes[3];
    contractTermsMax_ = sizes[4];
    rebateInfoMax_ = sizes[5];
}

void fRetailEdit::PopulateFormRetailRegion(controls::Node* node) {
    try {
        ui::LoadingFlag loading(isLoading_);
        const clsRetailerRegion& region = *current_;
        const int32_t id = region.RetailerRegionID();
        txtRetailer[0]->setText(region.RetailerRegionDesc());
        txtRegionID->setText(id ? std::to_string(id) : std::string());
        LedgraForm::ResetTextBox(*txtRetailer[2], true, shownText(region.RetailerStoreState()));
        LedgraForm::ResetTextBox(*txtRetailer[3], true, shownText(region.RetailerStoreNo()));
        LedgraForm::ResetTextBox(*txtNote, true, shownText(region.RetailerRegionNote()));
        LedgraForm::ResetTextBox(*txtContractTerms, true, shownText(region.RetailerRegionContractTerms()));
        LedgraForm::ResetTextBox(*txtRebateInfo, true, shownText(region.RetailerRegionRebateText()));
        payoutExtraEntry_ = ui::ShowCodeValue(*cboPayoutType, region.RetailerRegionPayoutType(),
                                          [&] { return shownText(region.RetailerRegionPayoutType()); }, payoutExtraEntry_);

        // Setting a box runs its click handling; the loading flag keeps the record clean.
        chkDirect->setValue(region.DirectCustomer() ? 1 : 0);
        chkNational->setValue(region.NationalCustomer() ? 1 : 0);
        chkInactive->setValue(region.CustomerInactive() ? 1 : 0);
        for (int i = 0; i < 4; ++i) chkStore[i]->setValue(region.CustomerStore(i) ? 1 : 0);
        if (node && node->Children() > 0) {
            if (chkStore[0]->Value() == 1) {
                forms::MsgBox("A store cannot have stores beneath it.", forms::vbOKOnly, "", this);
                chkStore[0]->setValue(0);   // the record changes only when a save writes it back
            }
            chkStore[0]->setEnabled(false);
        } else {
            chkStore[0]->setEnabled(rights_.typeIn);
        }
        SetManagerLabel();

        // The divisions of the parent's retailer (none unless the parent is a retailer).
        LedgraForm::LoadRetailerDivisionCombo(*cboDivision, "R",
                                              FrameWork::ConvertType(region.RetailerRegionParentID(), basic::vbLong).toLong());
        const int32_t divisionID = region.DivisionID().isNull() ? 0 : region.DivisionID().toLong();
        ui::ShowCodeValue(*cboDivision, comboValueOf(divisionID), [&] {
            const controls::Node* division = tree_.NodeOf(divisionID);
            return division ? division->Text() : std::to_string(divisionID);
        }, -1);
        // A manager no longer active shows by name; one with no row left, by ID.
        ftmExtraEntry_ = ui::ShowCodeValue(*cboFTM, comboValueOf(region.ManagerID()), [&] {
            const std::string name = gDB().GetManagerName(region.ManagerID());
            return name.empty() ? std::to_string(region.ManagerID()) : name;
        }, ftmExtraEntry_);
        txtRSM->setText(current_->FindRSManagerMatch(basic::Variant(current_->ManagerID())));

        enableNewCommands();
        LoadAssociatedDistributors();
        LoadAssociatedBuilders();
        cmdDistroRetail->setEnabled(bool(Linked().distributorRelations));

        currentAddressID_ = 0;
        if (auto address = gDB().GetCustomerAddress(id, "R")) currentAddressID_ = address->AddressID();
        cboFTM->setLocked(!rights_.typeIn);
    } catch (...) { basic::Reraise("[fRetail_PopulateFormRetailRegion]"); }
}

void fRetailEdit::updateRights() {
    if (!user_) return;   // not loaded yet: nobody may do anything
    rights_ = customers::RetailEditRightsFor(*user_, {.storeShown = chkStore[0]->Value() == 1,
                                                      .regionCopied = copiedRegionID_ != 0});
}

void fRetailEdit::enableNewCommands() {
    // A store has no children: nothing is created or pasted under one.
    updateRights();
    mnuFileNewRetailer->setEnabled(rights_.create);
    tbar->button("New")->setEnabled(rights_.create);
    mnuToolsPasteRetailer->setEnabled(rights_.paste);
}

void fRetailEdit::SetManagerLabel() {
    const bool store = chkStore[0]->Value() == 1;
    for (int i : {1, 2, 3}) chkStore[i]->setVisible(store);
    cboDivision->setEnabled(store && rights_.typeIn);
    Label1[4]->setText(chkNational->Value() == 1 ? "National Manager:" : "Area Manager:");
}

void fRetailEdit::cboFTM_Click() {
    panelChanged();
    // Also while loading: the record's manager is the combo's.
    current_->setManagerID(chosenID(*cboFTM));
    txtRSM->setText(current_->FindRSManagerMatch(basic::Variant(current_->ManagerID())));
}

void fRetailEdit::chkDirect_Click() {
    if (isLoading_) return;
    SetDirtyFlag();
    if (chkDirect->Value() == 1) chkNational->setValue(0);   // its own click handling follows
}

void fRetailEdit::chkNational_Click() {
    if (isLoading_) return;
    SetDirtyFlag();
    if (chkNational->Value() == 1) chkDirect->setValue(0);
    SetManagerLabel();
}

void fRetailEdit::chkStore_Click() {
    panelChanged();
    SetManagerLabel();
}

void fRetailEdit::LoadRetailRegionData() {
    try {
        clsRetailerRegion& region = *current_;
        region.setRetailerRegionNote(basic::Variant(txtNote->Text()));
        region.setRetailerRegionDesc(txtRetailer[0]->Text());
        region.setDivisionID(cboDivision->Value());
        region.setRetailerStoreState(basic::Variant(txtRetailer[2]->Text()));
        region.setRetailerStoreNo(basic::Variant(txtRetailer[3]->Text()));
        region.setRetailerRegionContractTerms(basic::Variant(txtContractTerms->Text()));
        region.setRetailerRegionPayoutType(cboPayoutType->Value());
        region.setRetailerRegionRebateText(basic::Variant(txtRebateInfo->Text()));
        region.setDirectCustomer(chkDirect->Value() != 0);
        region.setNationalCustomer(chkNational->Value() != 0);
        region.setCustomerInactive(chkInactive->Value() != 0);
        for (int i = 0; i < 4; ++i) region.setCustomerStore(i, chkStore[i]->Value() != 0);   // hidden kinds too
    } catch (...) { basic::Reraise("[fRetailEdit_LoadRetailRegionData]"); }
}

bool fRetailEdit::SaveRecord() {
    try {
        if (!rights_.edit) return true;
        const int32_t id = current_->RetailerRegionID();
        if (id == 0) return true;   // no stored region is shown
        LoadRetailRegionData();
        // The region and the manager on its address row are stored together or not at all: a
        // failure between the two writes would leave the region saved with its old manager. The
        // manager is kept on the region's address row too (a row holding only him when the
        // region has none), read once the region is written.
        const bool stored = storeWithManager(
            [this, id]() -> clsCustomerAddress& {
                EnsureCustomerAddress(id);
                return *currentAddress_;
            },
            "R", id, FrameWork::ConvertType(cboFTM->Value(), basic::vbLong));
        currentAddress_.reset();
        if (!stored) return false;
        ClearDirtyFlag();
        // The node keeps its place; a store shows its bare name until the tree is read again.
        controls::Node* node = tree_.NodeOf(id);
        if (node) node->setText(current_->RetailerRegionDesc());

        // An inactive region leaves the tree with everything below it, whatever the filter; the
        // panel keeps showing it, and no node is selected.
        if (chkInactive->Value() != 0 && node) {
            tvRetailers->Remove(node);
            tvRetailers->setSelectedItem(nullptr);
        }
        return true;
    } catch (...) { basic::Reraise("[fRetailEdit_SaveRecord]"); }
}
