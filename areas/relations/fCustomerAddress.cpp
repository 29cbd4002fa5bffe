/*
 * Dialog that edits one customer's row of CustomerAddresses. The constructor lays out nine
 * labelled boxes, and Form_Load clears them and caps their lengths to the columns. PopulateForm
 * checks the region code and ID, then shows the stored row. Two records are kept: shown_, the row
 * the boxes were filled from, and record_, the row found again at save time. storeBoxes writes
 * through shown_ when both are the same row. closing_ marks a closing by OK, Cancel or a refused
 * customer, so that Form_QueryUnload asks only for other closings; it is reset there.
 */
#include "areas/relations/fCustomerAddress.h"

#include <QLabel>
#include <QPushButton>

#include "areas/relations/RelationRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

fCustomerAddress::fCustomerAddress() {
    setObjectName("fCustomerAddress");
    setCaption("Customer Address");
    setMinMaxButtons(false);
    setFixedClientSizeTwips(4905, 4995);

    struct Row {
        const char* label;
        const char* name;
        int width;
        controls::TextBox** box;
    };
    // Each row holds a label, an object name, a width in twips and the member that receives the
    // box, so one loop builds all nine boxes.
    const Row rows[] = {{"Name:", "txtName", 2655, &txtName},       {"Address:", "txtAddress", 2655, &txtAddress},
                        {"City:", "txtCity", 2655, &txtCity},       {"State:", "txtState", 2655, &txtState},
                        {"Zip:", "txtZip", 1215, &txtZip},          {"Phone:", "txtPhone", 2175, &txtPhone},
                        {"Fax:", "txtFax", 2655, &txtFax},          {"Contact:", "txtContact", 2655, &txtContact},
                        {"Email:", "txtEmail", 2655, &txtEmail}};
    const int boxLeft = 1680;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Rows are 480 twips apart, starting at 240: the ninth box, Email, sits at 240 + 8 × 480 =
        // 4080.
        const int top = 240 + static_cast<int>(i) * 480;
        auto* box = new controls::TextBox(this);
        box->setObjectName(rows[i].name);
        PlaceTwips(box, boxLeft, top, rows[i].width, 315);
        *rows[i].box = box;
        // Label1 is indexed like rows: nine labels for nine boxes.
        Label1[i] = ui_detail::LabelLeftOf(this, rows[i].label, boxLeft, top, 1215, 315);
    }
    // The name is shown only; it is never saved.
    txtName->setLocked(true);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 2280, 4500, 1095);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 3480, 4500, 1095);
    setDefaultButton(cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(txtState, &controls::TextBox::KeyPress, this, [this](int& key) { txtState_KeyPress(key); });
}

fCustomerAddress::~fCustomerAddress() = default;

void fCustomerAddress::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        for (controls::TextBox* box : {txtName, txtAddress, txtCity, txtState, txtZip, txtPhone, txtFax, txtContact, txtEmail})
            box->setText(std::string());
        // Each box takes no more than its column holds.
        const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), "CustomerAddresses",
                                                      {"Address", "City", "State", "Zip", "Phone", "Fax", "Contact", "Email"});
        // The boxes follow the order of the column names above and leave out the name box, so
        // sizes[i] belongs to boxes[i].
        controls::TextBox* const boxes[] = {txtAddress, txtCity, txtState, txtZip, txtPhone, txtFax, txtContact, txtEmail};
        for (size_t i = 0; i < sizes.size(); ++i) boxes[i]->setMaxLength(sizes[i]);
        cmdOK->setEnabled(relations::SignedInUserMayWrite());
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fCustomerAddress_Form_Load]"); }
}

bool fCustomerAddress::PopulateForm(const std::string& regionTypeCode, const basic::Variant& regionID,
                                    const basic::Variant& name) {
    try {
        const relations::AddressArguments arguments = relations::CheckAddressArguments(regionTypeCode, regionID);
        if (!arguments.accepted) {
            forms::MsgBox(arguments.message, forms::vbOKOnly);
            // closing_ is set before Unload so that Form_QueryUnload does not ask to save.
            closing_ = true;
            Unload();
            return false;
        }
        regionTypeCode_ = regionTypeCode;
        regionID_ = arguments.regionID;
        // A null or empty name is kept as empty text instead of being converted.
        name_ = name.isNull() || name.isEmpty() ? std::string() : basic::CStr(name);
        // The address ID and shown row of an earlier customer are dropped before the new one is
        // read.
        addressID_ = 0;
        shown_.reset();
        // A negative region ID is accepted, but nothing is read or shown, and the save skips any
        // ID below 1.
        if (regionID_ < 0) return true;
        txtName->setText(name_);
        showAddress();
        return true;
    } catch (...) { basic::Reraise("[fCustomerAddress_Populate]"); }
}

void fCustomerAddress::showAddress() {
    shown_ = gDB().GetCustomerAddress(regionID_, regionTypeCode_);
    // addressID_ stays 0 when the customer has no stored row.
    addressID_ = shown_ ? shown_->AddressID() : 0;
    const clsCustomerAddress empty;
    // With no stored row, an empty record fills the boxes with empty text.
    const clsCustomerAddress& record = shown_ ? *shown_ : empty;
    txtAddress->setText(relations::TextOf(record.Address()));
    txtCity->setText(relations::TextOf(record.City()));
    txtState->setText(relations::TextOf(record.State()));
    txtZip->setText(relations::TextOf(record.Zip()));
    // Phone is set as it comes, while every other field is converted by TextOf.
    txtPhone->setText(record.Phone());
    txtFax->setText(relations::TextOf(record.Fax()));
    txtContact->setText(relations::TextOf(record.Contact()));
    txtEmail->setText(relations::TextOf(record.Email()));
    typing_.Shown(this);
}

int32_t fCustomerAddress::GetCustomerAddressID(int32_t regionID, const std::string& regionTypeCode) {
    record_ = gDB().GetCustomerAddress(regionID, regionTypeCode);
    // With no stored row a new record is created; its AddressID later decides whether storeBoxes
    // adds or updates.
    if (!record_) record_ = gDB().CreateCustomerAddress();
    // When no row was shown, the row found now becomes the expected one, so no caution is given.
    if (addressID_ == 0) addressID_ = record_->AddressID();
    // Another row than the one shown (a second row of the customer, or the shown one gone):
    // the row found now is the one written.
    if (record_->AddressID() != addressID_)
        forms::MsgBox("Caution: Potential multiple addresses for this customer.", forms::vbCritical | forms::vbOKOnly);
    return record_->AddressID();
}

void fCustomerAddress::storeBoxes() {
    addressID_ = GetCustomerAddressID(regionID_, regionTypeCode_);
    // The row shown is written through the record that read it, so a change another user stored
    // since is not put back unasked.
    if (shown_ && record_->AddressID() == shown_->AddressID()) record_ = shown_;
    record_->setCity(basic::Variant(txtCity->Text()));
    record_->setState(basic::Variant(txtState->Text()));
    record_->setAddress(basic::Variant(txtAddress->Text()));
    record_->setZip(basic::Variant(txtZip->Text()));
    record_->setPhone(txtPhone->Text());
    record_->setFax(basic::Variant(txtFax->Text()));
    record_->setContact(basic::Variant(txtContact->Text()));
    record_->setEmail(basic::Variant(txtEmail->Text()));
    // An address ID of 0 means no row exists yet, so the region code and ID are set only on a new
    // row.
    if (addressID_ != 0) {
        record_->UpdateRow();
    } else {
        record_->setRegionTypeCode(basic::Variant(regionTypeCode_));
        record_->setRegionID(regionID_);
        record_->AddRow();
    }
}

bool fCustomerAddress::cmdSave_Click(bool close) {
    bool stored = true;
    try {
        // Nothing is written for a region ID below 1 or for a user who may not write. stored then
        // stays true, so the dialog can still close.
        if (regionID_ > 0 && relations::SignedInUserMayWrite())
            stored = ui::SaveCheckingOthers(this, {.save = [this] { storeBoxes(); },
                                                   .storeMine =
                                                       [this] {
                                                           if (shown_) shown_->AcceptStoredRow();
                                                       },
                                                   .reload = [this] { typing_.Reload(this, [this] { showAddress(); }); }});
        // record_ is dropped after every save, so the next save looks the row up again.
        record_.reset();
        if (stored && close) Hide();
    } catch (...) {
        record_.reset();
        FrameWork::ReportFatalError("[fCustomerAddress_cmdSave_Click]");
    }
    return stored;
}

void fCustomerAddress::cmdOK_Click() {
    closing_ = true;
    // A save that did not go through leaves the dialog open, and its closing asks again.
    if (!cmdSave_Click(true)) closing_ = false;
}

void fCustomerAddress::cmdCancel_Click() {
    // closing_ keeps Form_QueryUnload from asking; Cancel stores nothing.
    closing_ = true;
    Hide();
}

void fCustomerAddress::Form_QueryUnload(bool& cancel, int) {
    try {
        // Whatever else closes the dialog asks, changed or not; the save is then this closing,
        // unless it did not go through.
        // A user who may not write is not asked.
        if (!closing_ && relations::SignedInUserMayWrite() && forms::MsgBox("Do you want to save your current changes?  (Otherwise changes will be lost.)",
                                       forms::vbYesNo, "Customer Address") == forms::vbYes)
            cancel = !cmdSave_Click(false);
    } catch (...) {
    }
    // closing_ is reset for whatever closing comes next, and record_ is released.
    closing_ = false;
    record_.reset();
}

// StateKeyFilter works out the box's new text and caret from the key. The key is then swallowed
// (set to 0), so the box changes only through setText.
void fCustomerAddress::txtState_KeyPress(int& keyAscii) {
    try {
        const relations::StateText result =
            relations::StateKeyFilter(txtState->Text(), txtState->cursorPosition(), keyAscii);
        txtState->setText(result.text);
        txtState->setCursorPosition(result.caret);
        keyAscii = 0;
    } catch (...) { FrameWork::ReportFatalError("[fCustomerAddress_txtState_KeyPress]"); }
}
