#pragma once
// "Product Coefficients": which share of an owner's sales falls on each product type, year by
// year. Lists the owner's years, shows and edits the coefficients of one year in a grid
// (column 1 the product, column 2 the share as a fraction), deletes rows with the Delete key,
// starts a new year and saves: on leaving the grid, and with the toolbar's Save. Mode 1 keeps
// a retailer region's coefficients, mode 2 a distributor's. Users who may not change data
// (read-only users and auditors) see the coefficients only: the grid takes no typing, Save is
// hidden, New Year disabled, and a save or delete reached all the same does nothing.
//
// The callers load it, set FormMode, MainID and the owner's name, call LoadYears, show it
// modally and unload it when it returns.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsPermission;
class clsRecord;
namespace controls { class ComboBox; class Grid; class TextBox; class Toolbar; }

// What a user may do in the coefficient window.
struct CoefEditRights {
    bool change = false;   // type, save, delete, start a new year
};
CoefEditRights CoefEditRightsFor(const clsPermission& user);

// Whether the Percentage column takes a typed text: one that reads as a number once put in
// the fixed format (two decimals), or the cell's own text unchanged (a loaded percentage). A
// text it refuses gets no message: the cell stays in editing.
bool CoefShareTaken(const std::string& typed, const std::string& shown);

class fCoefEdit : public forms::Form {
    Q_OBJECT
public:
    static constexpr int32_t kRetailerMode = 1, kDistributorMode = 2;

    fCoefEdit();
    ~fCoefEdit() override;

    void setFormMode(int32_t mode) { formMode_ = mode; }
    void setMainID(int32_t id) { mainID_ = id; }
    // The owner's name, shown after "Product Coefficients For:".
    void setOwnerName(const std::string& name);
    // Leaves new-year entry and lists the owner's years; no year is chosen.
    void LoadYears();

    bool IsNewYear() const { return isNewYear_; }
    const std::string& CurrentYear() const { return currentYear_; }

    controls::Toolbar* tbar;
    controls::ImageList images;
    QLabel* lblFor;
    QLabel* lblName;
    QLabel* lblYear;
    controls::ComboBox* cboCoefYear;
    controls::TextBox* txtYear;
    QPushButton* cmdProdCoefNew;
    QLabel* lblGrid;
    controls::Grid* grdProdCoef;
    QPushButton* OKButton;

    void cboCoefYear_Click();
    void cmdProdCoefNew_Click();
    void tbar_ButtonClick(const std::string& key);
    void OKButton_Click();

protected:
    void Form_Load() override;

private:
    void EnableCoefEntry(bool visible);
    // Writes the changed rows (asking for the year of a new one) and reads the year back.
    void SaveProductCoefficient();
    void DeleteCoef();
    // The first changed row that lacks a product or a coefficient, or -1.
    long firstIncompleteRow() const;
    // Shows "Need More Data" for an incomplete changed row; true when every changed row is complete.
    bool changedRowsComplete();
    // The year a new year's rows belong to, asked for until it is a number of 32 bits.
    std::string newYearText();
    // The owner's coefficient record for a grid row; nullptr in a mode other than 1 and 2.
    std::shared_ptr<clsRecord> recordOf(long row) const;
    void loadYear(const std::string& year);

    void grdProdCoef_ValidateEdit(long row, long col, bool& cancel);
    void grdProdCoef_AfterEdit();
    void grdProdCoef_BeforeRowColChange(long oldRow, long newRow, bool& cancel);
    void grdProdCoef_LostFocus();
    void grdProdCoef_KeyDown(int& keyCode, int shift);

    int32_t formMode_ = 0;
    int32_t mainID_ = 0;
    bool isNewYear_ = false;
    std::string currentYear_;
    CoefEditRights rights_;
    bool appendAfterEdit_ = false;
};
