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

#include "ui/YearRowsWindow.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class DTPicker; class Grid; class TextBox; }

class fRetailVolume : public ui::YearRowsWindow {
    Q_OBJECT
public:
    fRetailVolume();

    // Setting it fills the list.
    void setRetailerRegionID(int32_t id) { setRegionID(id); }
    int32_t RetailerRegionID() const { return RegionID(); }

    controls::Grid* const grdVolume;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    std::shared_ptr<ado::Recordset> readRows() const override;
    ui::YearValueDialog* makeAddDialog() const override;
    void deleteStored(int32_t id) const override;
};

class fDistroRetailVolumeAdd : public ui::YearValueDialog {
    Q_OBJECT
public:
    fDistroRetailVolumeAdd();

    void setRetailerRegionID(int32_t id) { setRegionID(id); }

    QLabel* const lblYear;
    QLabel* const lblVolume;
    controls::TextBox* const txtVolume;

    void OKButton_Click() override;

protected:
    void Form_Load() override;

private:
    // The messages for what is wrong with the entry, each followed by a line break; "" when none.
    std::string ValidateForm() const;

    ui::ListRights rights_;
};
