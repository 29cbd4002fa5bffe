#pragma once
// "Builder Sales": the actuals recorded for a builder and the builders below it (amount type,
// amount, date; newest first). Typed corrections and "<< Delete" go to the database at once;
// "Done" is the only way out.
#include <memory>

#include "ui/BoundListWindow.h"

class QLabel;
class clsBuilderRegion;
namespace ado { class Recordset; }
namespace controls { class TextBox; }

class fBuilderSales : public ui::BoundListWindow {
    Q_OBJECT
public:
    fBuilderSales();

    // Setting it shows the builder's name and fills the list.
    void setBuilderRegion(const std::shared_ptr<clsBuilderRegion>& builder);

    controls::Grid* const grdActual;
    QPushButton* const cmdDone;
    QLabel* Label1;
    controls::TextBox* txtName;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override {}   // actuals come from the sales imports, not from here
    void deleteRow() override;
    void afterDataRefresh() override;

private:
    void PopulateSales();
    // The BuilderActualID of the row (-1 for the current one): -1 for a fixed row.
    int32_t GetCurrentBuilderActualID(long row = -1) const;

    std::shared_ptr<clsBuilderRegion> builder_;
    std::shared_ptr<ado::Recordset> rows_;
};
