#pragma once
// The two small product dialogs: "Select KPX Product" (fKPXProductChoose), which hands the
// picked KPX product to the manual line entry, and "Product Add New" (fKPXProductAddNew), which
// creates one product of the product window's feed with its type (and, for Rovell, its item).
// Both are modal and hidden by OK and Cancel.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class ComboBox; class ListBox; class TextBox; }

class fKPXProductChoose : public forms::Form {
    Q_OBJECT
public:
    fKPXProductChoose();

    controls::ListBox* lstProducts;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;

    // True after Cancel and after the close box.
    bool FormCancel() const { return formCancel_; }
    // The selected product's number; -1 when none is selected.
    int32_t MajorMinorID() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void PopulateListBox();
    bool formCancel_ = false;
};

class fKPXProductAddNew : public forms::Form {
    Q_OBJECT
public:
    fKPXProductAddNew();

    QLabel* Label1_0;   // "Item:"
    controls::TextBox* txtMajorMinorID;
    controls::TextBox* txtKPXDesc;
    controls::TextBox* txtItem;
    controls::ComboBox* cboProductType;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The feed the new product belongs to; the item box shows for Rovell only.
    void setDataSource(const std::string& code);
    const std::string& DataSource() const { return dataSource_; }

    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void SaveRecord(int32_t majorMinorID);
    std::string dataSource_;
};
