#pragma once
// "Projected Sales Volume": the volumes a retailer region is expected to sell, one per year,
// newest year first, in a list bound to the stored rows, with Insert (the "Add Sales Volume"
// dialog), Delete and Done; and that dialog. Both are loaded for one use and shown modally.
// An edit in the list goes to its row as typed: only the add dialog checks the year and the
// volume, and a value the database does not take (a year the region has, no number, a number
// beyond the column) is refused with the database's reason.
#include <QPointer>
#include <cstdint>
#include <memory>

#include "ui/BoundListWindow.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class DTPicker; class Grid; class TextBox; }

class fRetailVolume : public ui::BoundListWindow {
    Q_OBJECT
public:
    fRetailVolume();

    // Setting it fills the list.
    void setRetailerRegionID(int32_t id);
    int32_t RetailerRegionID() const { return retailerRegionID_; }

    controls::Grid* const grdVolume;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void afterDataRefresh() override;

private:
    void PopulateVolume();
    long keyColumn() const;

    int32_t retailerRegionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};

class fDistroRetailVolumeAdd : public forms::Form {
    Q_OBJECT
public:
    fDistroRetailVolumeAdd();

    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }

    QLabel* lblYear;
    controls::DTPicker* dtYear;
    QLabel* lblVolume;
    controls::TextBox* txtVolume;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click();
    // The four-digit year of the picker's date.
    int32_t GetYear() const;

protected:
    void Form_Load() override;

private:
    // The messages for what is wrong with the entry, each followed by a line break; "" when none.
    std::string ValidateForm() const;

    int32_t retailerRegionID_ = 0;
    ui::ListRights rights_;
};
