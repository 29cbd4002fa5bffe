#pragma once
// "New Sales": one sales amount typed by hand for the relation the caller names (a date, a
// product and an amount), stored as a sales row of no batch. OK and Cancel only hide it, so a
// later use in the same run starts with the date last picked.
#include <cstdint>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class ComboBox; class DTPicker; class TextBox; }

class fDistroRetailSalesAdd : public forms::Form {
    Q_OBJECT
public:
    fDistroRetailSalesAdd();

    // Names the relation and empties product and amount; the date stays.
    void setDistroRetailID(int32_t id);
    int32_t DistroRetailID() const { return distroRetailID_; }

    controls::DTPicker* dtSalesDate;
    controls::ComboBox* cboProduct;
    controls::TextBox* txtAmount;
    QLabel* lblDate;
    QLabel* lblProduct;
    QLabel* lblAmount;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click() { Hide(); }

protected:
    void Form_Load() override;

private:
    int32_t distroRetailID_ = 0;
};
