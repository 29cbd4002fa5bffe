#pragma once
// "Customer Address": the address of one customer (a distributor, retailer or builder region,
// by its region type code and ID) in its row of CustomerAddresses. It never touches the field
// technical manager the editors keep in the same row. OK saves, Cancel does not; any other
// closing asks whether to save. For a user who may not write, OK is disabled and nothing is
// saved or asked. A save over a change another user stored since the row was shown asks what
// to do (ui::SaveCheckingOthers); the dialog stays open unless it was stored.
//
//   auto& dlg = forms::Default<fCustomerAddress>();
//   if (dlg.PopulateForm("R", regionID, name)) dlg.ShowModal();
//   forms::UnloadDefault<fCustomerAddress>();
#include <array>
#include <cstdint>
#include <string>

#include "platform/basic/Variant.h"
#include "platform/forms/Form.h"
#include "ui/SaveCheckingOthers.h"

class QLabel;
class QPushButton;
class clsCustomerAddress;
namespace controls { class TextBox; }

class fCustomerAddress : public forms::Form {
    Q_OBJECT
public:
    fCustomerAddress();
    ~fCustomerAddress() override;

    // Takes the customer and shows its address. False, after saying why, for a code that is not
    // one of "B", "D", "R" or a region ID that is no number or 0: the dialog then closes
    // without its question and is not to be shown.
    bool PopulateForm(const std::string& regionTypeCode, const basic::Variant& regionID, const basic::Variant& name);

    std::array<QLabel*, 9> Label1{};
    controls::TextBox* txtName;
    controls::TextBox* txtAddress;
    controls::TextBox* txtCity;
    controls::TextBox* txtState;
    controls::TextBox* txtZip;
    controls::TextBox* txtPhone;
    controls::TextBox* txtFax;
    controls::TextBox* txtContact;
    controls::TextBox* txtEmail;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtState_KeyPress(int& keyAscii);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    // Writes the boxes to the customer's row (nothing for a region ID below 1) and closes.
    // False when nothing was stored because another user changed the row meanwhile: the dialog
    // then stays.
    bool cmdSave_Click(bool close);
    // The boxes written to the row found now: the shown one through the record that read it.
    void storeBoxes();
    // The customer's row as stored now in the boxes (empty boxes for none).
    void showAddress();
    int32_t GetCustomerAddressID(int32_t regionID, const std::string& regionTypeCode);

    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    std::string name_;
    int32_t addressID_ = 0;
    bool closing_ = false;
    std::shared_ptr<clsCustomerAddress> record_;
    std::shared_ptr<clsCustomerAddress> shown_;   // the row the boxes were filled from
    ui::PanelTyping typing_;
};
