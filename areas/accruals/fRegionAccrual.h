#pragma once
// The older yearly accrual amounts of one region: "Retail Accrual" (fRetailAccrual) and
// "Builder Accrual" (fBuilderAccrual) list a region's years and amounts, bound, with Insert
// (the add dialog), Delete and Done; "Dialog Caption" (fRetailAccrualAdd) and "Add Accrual"
// (fBuilderAccrualAdd) add one year. The retailer and builder windows are twins that differ
// only in the names of their kind (RegionAccrualKind).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "ui/YearRowsWindow.h"

class QLabel;
namespace ado { class Recordset; }
namespace controls {
class DTPicker;
class TextBox;
}  // namespace controls

namespace accruals {

// The names that differ between the retailer and builder twins.
struct RegionAccrualKind {
    const char* kind;          // "Retailer" / "Builder" (the messages)
    const char* idField;       // "RetailerRegionAccrualID"
    const char* regionField;   // "RetailerRegionID" (the no-region message)
    const char* addCaption;    // the add dialog's caption
};
extern const RegionAccrualKind kRetailerAccrual;
extern const RegionAccrualKind kBuilderAccrual;

// The add dialog: a year and an amount for one region.
class fRegionAccrualAdd : public ui::YearValueDialog {
    Q_OBJECT
public:
    fRegionAccrualAdd(const char* name, const RegionAccrualKind& kind);

    QLabel* const Label1;
    QLabel* const Label2;
    controls::TextBox* const txtAmount;

    void OKButton_Click() override;

protected:
    void Form_Load() override;

private:
    bool ValidateForm(std::string& messages) const;

    const RegionAccrualKind& kind_;
};

class fRetailAccrualAdd : public fRegionAccrualAdd {
    Q_OBJECT
public:
    fRetailAccrualAdd() : fRegionAccrualAdd("fRetailAccrualAdd", kRetailerAccrual) {}
    void setRetailerRegionID(int32_t id) { setRegionID(id); }
};

class fBuilderAccrualAdd : public fRegionAccrualAdd {
    Q_OBJECT
public:
    fBuilderAccrualAdd() : fRegionAccrualAdd("fBuilderAccrualAdd", kBuilderAccrual) {}
    void setBuilderRegionID(int32_t id) { setRegionID(id); }
};

// The list window of one region's years.
class fRegionAccrual : public ui::YearRowsWindow {
    Q_OBJECT
public:
    fRegionAccrual(const char* name, const char* caption, const RegionAccrualKind& kind);

    controls::Grid* const grdAccrual;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
};

}  // namespace accruals

class fRetailAccrual : public accruals::fRegionAccrual {
    Q_OBJECT
public:
    fRetailAccrual();
    void setRetailerRegionID(int32_t id) { setRegionID(id); }

protected:
    ui::YearValueDialog* makeAddDialog() const override;
    std::shared_ptr<ado::Recordset> readRows() const override;
    void deleteStored(int32_t id) const override;
};

class fBuilderAccrual : public accruals::fRegionAccrual {
    Q_OBJECT
public:
    fBuilderAccrual();
    void setBuilderRegionID(int32_t id) { setRegionID(id); }

protected:
    ui::YearValueDialog* makeAddDialog() const override;
    std::shared_ptr<ado::Recordset> readRows() const override;
    void deleteStored(int32_t id) const override;
};
