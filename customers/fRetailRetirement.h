#pragma once
// "Retirement": the ranges of years in which a top-level retailer is retired, and so left out
// of the incentive report. The list is bound to the retailer's rows: Insert adds an empty row,
// typed years and Delete go to the database at once. Loaded for one use and shown modally.
#include <QPointer>
#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; }

class fRetailRetirement : public forms::Form {
    Q_OBJECT
public:
    fRetailRetirement();

    // Setting it fills the list.
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id);

    controls::Grid* grdRetire;
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* OKButton;
    QLabel* Label1;

    void cmdInsert_Click();
    void cmdDelete_Click();
    void OKButton_Click();

protected:
    void Form_Load() override;

private:
    void PopulateGrid();
    void grdRetire_AfterDataRefresh();
    // Years are whole numbers from 1900 to 9999, the end not before the start, and no two ranges
    // of the retailer overlap; a typed year that breaks a rule is refused with a message.
    void grdRetire_ValidateEdit(long row, long col, bool& cancel);

    int32_t retailerRegionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};
