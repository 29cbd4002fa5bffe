#pragma once
// "New Base Amount": in base-amount mode (a builder given) it adds one base amount, a type the
// builder has not got yet and a value; in new-type mode (asked by the rebate program editor)
// it adds a base type by name. In both modes the base types (but 99, the program assignments)
// are listed in a grid whose descriptions, groupings, reduction types and units are edited in
// place; "New Type" switches to typing a new type's name.
#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class ComboBox; class Grid; class TextBox; }

class fBuilderRebateAmtAdd : public forms::Form {
    Q_OBJECT
public:
    fBuilderRebateAmtAdd();

    // Base-amount mode for the builder; "New Type" enabled.
    void setBuilderRegionID(int32_t id);
    // Nonzero: new-type mode once the dialog is shown.
    void setFormOptions(int32_t options) { formOptions_ = options; }
    bool NewTypeMode() const { return newType_; }

    controls::Grid* grdTypes;
    QPushButton* cmdCreateNewType;
    QPushButton* CancelButton;
    QPushButton* OKButton;
    controls::ComboBox* cboBaseType;
    controls::TextBox* txtValue;
    controls::TextBox* txtName;
    QLabel* Label2;
    QLabel* Label3;

    void cmdCreateNewType_Click();
    void CancelButton_Click();
    void OKButton_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    // New-type mode takes effect as the dialog shows, whether or not the platform activates it.
    void showEvent(QShowEvent* event) override;

private:
    // The problems that keep OK from writing, one line each; "" when there are none.
    std::string ValidateForm();
    // Which boxes show: the type list and amount, or the name of a new type.
    void showMode();

    int32_t builderRegionID_ = 0;
    int32_t formOptions_ = 0;
    bool newType_ = false;
    std::shared_ptr<ado::Recordset> types_;
};

namespace builders {
// The dialog in new-type mode, modal (the rebate program editor's Add Base Type).
void ShowNewBaseType();
// The dialog in base-amount mode for the builder, modal.
void ShowNewBaseAmount(int32_t builderRegionID);
}  // namespace builders
