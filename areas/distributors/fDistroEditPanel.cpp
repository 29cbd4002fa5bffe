// The distributor editor's detail panel: which field of the current distributor each control
// shows, the dirty mark on every change, the technical manager and the market, and saving the
// distributor with its technical manager on the distributor's address row.
#include "areas/distributors/fDistroEdit.h"

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "platform/basic/Strings.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/CodeComboValue.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"

void fDistroEdit::limitPanelTexts() {
    const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), "DistributorRegion",
                                                  {"DistributorRegionName", "DistributorRegionLocation",
                                                   "DistributorRegionState", "CustomerRegion", "ZTN_CustID",
                                                   "ZTN_Address_Seq_Num", "DistributorRegionNote"});
    controls::TextBox* const lines[] = {txtName, txtLocation, txtState, txtCustomerRegion, txtZTNCustID, txtZTNAddressSeq};
    for (size_t i = 0; i < std::size(lines); ++i) lines[i]->setMaxLength(sizes[i]);
    noteMax_ = sizes[std::size(lines)];
}

void fDistroEdit::connectPanelEvents() {
    const std::pair<controls::TextBox*, const char*> boxes[] = {
        {txtName, "[fDistroEdit.txtName_Change]"},
        {txtState, "[fDistroEdit.txtState_Change]"},
        {txtLocation, "[fDistroEdit.txtLocation_Change]"},
        {txtZTNCustID, "[fDistroEdit.txtZTNCustID_Change]"},
        {txtZTNAddressSeq, "[fDistroEdit.txtZTNAddressSeq_Change]"},
    };
    for (const auto& [box, tag] : boxes) connect(box, &controls::TextBox::Change, this, guarded(tag, [this] { panelChanged(); }));
    connect(txtCustomerRegion, &controls::TextBox::Change, this,
            guarded("[fDistroEdit.txtCustomerRegion_Change]", [this] { txtCustomerRegion_Change(); }));
    connect(txtNote, &controls::MultiLineTextBox::Change, this, guarded("[fDistroEdit.txtNote_Change]", [this] {
                if (!ui::KeepWithin(*txtNote, noteMax_)) panelChanged();
            }));
    connect(chkDirect, &controls::CheckBox::Click, this, guarded("[fDistroEdit.chkDirect_Click]", [this] { panelChanged(); }));
    connect(chkInactive, &controls::CheckBox::Click, this, guarded("[fDistroEdit.chkInactive_Click]", [this] { panelChanged(); }));
    connect(cboRegionMarket, &controls::ZEVComboBox::Click, this,
            guarded("[fDistroEdit.cboRegionMarket_Click]", [this] { panelChanged(); }));
    connect(cboFTM, &controls::ZEVComboBox::Click, this, guarded("[fDistroEdit.cboFTM_Click]", [this] { cboFTM_Click(); }));
}

void fDistroEdit::txtCustomerRegion_Change() {
    if (isLoading_) return;
    current_->setIsDirty(true);
    // Capitals as the user types; a stored value shows as stored until the box is edited.
    const std::string upper = basic::UCase(txtCustomerRegion->Text());
    if (upper == txtCustomerRegion->Text()) return;
    const int cursor = txtCustomerRegion->cursorPosition();
    txtCustomerRegion->setText(upper);   // raises Change again, which finds nothing left to do
    txtCustomerRegion->setCursorPosition(cursor);
}

void fDistroEdit::cboFTM_Click() {
    panelChanged();
    // Also while loading: the record's manager is the combo's, and the address row is checked.
    currentAddressID_ = EnsureCustomerAddress(current_->DistributorRegionID());
    current_->setManagerID(chosenID(*cboFTM));
    txtRSM->setText(current_->FindRSManagerMatch(basic::Variant(current_->ManagerID())));
    address_.reset();
}

int32_t fDistroEdit::EnsureCustomerAddress(int32_t regionID) {
    try {
        address_ = gDB().GetCustomerAddress(regionID, "D");
        if (!address_) address_ = gDB().CreateCustomerAddress();
        if (currentAddressID_ == 0) currentAddressID_ = address_->AddressID();
        if (currentAddressID_ != address_->AddressID())
            forms::MsgBox("Caution: Potential multiple addresses for this customer.", forms::vbCritical, "", this);
        return address_->AddressID();
    } catch (...) { basic::Reraise("[fDistroEdit_EnsureCustomerAddress]"); }
}

void fDistroEdit::PopulateFormRetail() {
    try {
        ui::LoadingFlag loading(isLoading_);
        clsDistributorRegion& record = *current_;
        const int32_t id = record.DistributorRegionID();
        txtName->setText(record.DistributorRegionName());
        txtRegionID->setText(std::to_string(id));
        txtLocation->setText(shownText(record.DistributorRegionLocation()));
        txtCustomerRegion->setText(shownText(record.DistributorCustomerRegion()));
        txtZTNCustID->setText(shownText(record.DistributorZTNCustID()));
        txtZTNAddressSeq->setText(shownText(record.DistributorZTNAddressSeq()));
        txtNote->setText(shownText(record.DistributorRegionNote()));
        txtState->setText(shownText(record.DistributorRegionState()));
        chkDirect->setValue(record.DirectCustomer() ? 1 : 0);
        chkInactive->setValue(record.CustomerInactive() ? 1 : 0);

        // The technical manager lives on the distributor's address row: the record takes it
        // from there, so a save writes back the stored manager unless the user picks another.
        currentAddressID_ = 0;
        shownAddress_ = gDB().GetCustomerAddress(id, "D");
        if (shownAddress_) {
            currentAddressID_ = shownAddress_->AddressID();
            record.setManagerID(FrameWork::ConvertType(shownAddress_->FTM_ID(), basic::vbLong).toLong());
        } else {
            record.setManagerID(0);
        }
        // A manager no longer active shows by name; one with no row left, by ID.
        ftmExtraEntry_ = ui::ShowCodeValue(*cboFTM, comboValueOf(record.ManagerID()), [&] {
            const std::string name = gDB().GetManagerName(record.ManagerID());
            return name.empty() ? std::to_string(record.ManagerID()) : name;
        }, ftmExtraEntry_);
        txtRSM->setText(record.FindRSManagerMatch(basic::Variant(record.ManagerID())));
        cboFTM->setLocked(false);

        LoadAssociatedRetailers();

        // A market no longer in use shows by name too, and a save keeps it.
        marketID_ = gDB().GetRegionMarket(id, "D");
        marketExtraEntry_ = ui::ShowCodeValue(*cboRegionMarket, comboValueOf(marketID_), [&] {
            const std::string name = gDB().GetMarketName(marketID_);
            return name.empty() ? std::to_string(marketID_) : name;
        }, marketExtraEntry_);
        cboRegionMarket->setLocked(false);
    } catch (...) { basic::Reraise("[fDistroEdit_PopulateFormRetail]"); }
}

void fDistroEdit::LoadDistro() {
    try {
        clsDistributorRegion& record = *current_;
        record.setDistributorRegionLocation(basic::Variant(txtLocation->Text()));
        record.setDistributorCustomerRegion(basic::Variant(txtCustomerRegion->Text()));
        record.setDistributorZTNCustID(basic::Variant(txtZTNCustID->Text()));
        record.setDistributorZTNAddressSeq(basic::Variant(txtZTNAddressSeq->Text()));
        record.setRegionMarketID(basic::Variant(chosenID(*cboRegionMarket)));
        record.setDistributorRegionName(txtName->Text());
        record.setDistributorRegionNote(basic::Variant(txtNote->Text()));
        record.setDistributorRegionState(basic::Variant(txtState->Text()));
        record.setDirectCustomer(chkDirect->Value() != 0);
        record.setCustomerInactive(chkInactive->Value() != 0);
    } catch (...) { basic::Reraise("[fDistroEdit_LoadDistro]"); }
}

bool fDistroEdit::SaveRecord() {
    try {
        // A save needs the right to save, from whichever command it comes; and a stored
        // distributor in the panel: a blank panel stores nothing.
        if (!rights_.save) return true;
        const int32_t id = current_->DistributorRegionID();
        if (id < 1) return true;
        LoadDistro();
        // The address row is read (and a second one warned about) before anything is written;
        // the row the panel showed is written through the record that read it.
        currentAddressID_ = EnsureCustomerAddress(id);
        if (shownAddress_ && shownAddress_->AddressID() == address_->AddressID()) address_ = shownAddress_;
        const bool stored = storeWithManager([this]() -> clsCustomerAddress& { return *address_; }, "D", id,
                                             basic::Variant(chosenID(*cboFTM)));
        address_.reset();
        if (!stored) return false;
        current_->setManagerID(chosenID(*cboFTM));
        // The node shows the bare name until the tree is read again, in its sorted place; an
        // inactive distributor stays until then too.
        if (controls::Node* node = tree_.NodeOf(id)) {
            node->setText(current_->DistributorRegionName());
            TreeViewMaint::TreeViewReSort(*tvDistro, node, true);
        }
        ClearDirtyFlag();
        return true;
    } catch (...) {
        address_.reset();
        basic::Reraise("[fDistroEdit_SaveRecord]");
    }
}
