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
#include "ui/BoundListWindow.h"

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
class fRegionAccrualAdd : public forms::Form {
    Q_OBJECT
public:
    fRegionAccrualAdd(const char* name, const RegionAccrualKind& kind);

    void setRegionID(int32_t id) { regionID_ = id; }
    int32_t RegionID() const { return regionID_; }
    // The picker's year.
    int32_t GetYear() const;

    controls::DTPicker* dtYear;
    controls::TextBox* txtAmount;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click() { Hide(); }

protected:
    void Form_Load() override;

private:
    bool ValidateForm(std::string& messages) const;

    const RegionAccrualKind& kind_;
    int32_t regionID_ = 0;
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
class fRegionAccrual : public ui::BoundListWindow {
    Q_OBJECT
public:
    fRegionAccrual(const char* name, const char* caption, const RegionAccrualKind& kind);

    int32_t RegionID() const { return regionID_; }
    // Stores the region and fills the list.
    void setRegionID(int32_t id);

    controls::Grid* const grdAccrual;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void afterDataRefresh() override;
    // The add dialog of the kind and the region's rows.
    virtual fRegionAccrualAdd* makeAddDialog() const = 0;
    virtual std::shared_ptr<ado::Recordset> readRows() const = 0;
    virtual void deleteStored(int32_t id) const = 0;

private:
    void PopulateForm();

    const RegionAccrualKind& kind_;
    int32_t regionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};

}  // namespace accruals

class fRetailAccrual : public accruals::fRegionAccrual {
    Q_OBJECT
public:
    fRetailAccrual();
    void setRetailerRegionID(int32_t id) { setRegionID(id); }

protected:
    accruals::fRegionAccrualAdd* makeAddDialog() const override;
    std::shared_ptr<ado::Recordset> readRows() const override;
    void deleteStored(int32_t id) const override;
};

class fBuilderAccrual : public accruals::fRegionAccrual {
    Q_OBJECT
public:
    fBuilderAccrual();
    void setBuilderRegionID(int32_t id) { setRegionID(id); }

protected:
    accruals::fRegionAccrualAdd* makeAddDialog() const override;
    std::shared_ptr<ado::Recordset> readRows() const override;
    void deleteStored(int32_t id) const override;
};
