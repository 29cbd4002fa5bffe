#pragma once
// "Rebate Generator - Step 2": each store's sales and rates for the period, filled into the
// work table RetailerRebatePseudoPost by the fill procedure and edited in a grid, with each
// store's payment computed at every load; the region's base rebate percentage, its other
// rebates and the payment's note.
//
// Rates the user types or pastes are kept for the rest of the wizard run, by store and
// rebate, and written over the refilled rows at every load before the payments are computed:
// each load refills the region's rows, and a typed rate would otherwise be lost.
#include <cstdint>
#include <map>
#include <vector>
#include <memory>
#include <string>
#include <utility>

#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class clsRetailerRegion;
class clsRetailerRegionRebateInfo;
namespace ado { class Recordset; }
namespace controls { class Grid; class TextBox; }

class fRetailRebateGen2 : public forms::Form {
    Q_OBJECT
public:
    fRetailRebateGen2();
    ~fRetailRebateGen2() override;

    const std::shared_ptr<clsRetailerRegion>& RetailerRegion() const { return region_; }
    // Prepares the step for the region and step 1's period: rebate information, other
    // rebates, work rows and payments.
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region);
    const std::shared_ptr<clsRetailerRegionRebateInfo>& RetailerRebateInfo() const { return info_; }

    controls::TextBox* txtName;
    controls::TextBox* txtNote;
    controls::TextBox* txtPercent;
    QLabel* Label1_0;
    QLabel* Label1_1;
    QLabel* Label1_2;
    controls::TextBox* Text1_0;   // total sales
    controls::TextBox* Text1_1;   // total payment
    QPushButton* cmdPrev;
    QPushButton* OKButton;
    QPushButton* cmdAddNew;
    QPushButton* cmdDelete;
    QPushButton* cmdRefresh;
    controls::Grid* grdOtherRebates;
    controls::Grid* grdRebates;
    QMenu* mnuEdit;
    QAction* mnuEditCopy;
    QAction* mnuEditPaste;
    QAction* mnuEditFill;
    QAction* mnuEditExportToExcel;
    QAction* mnuEditSortAsc;
    QAction* mnuEditSortDesc;

    // ---- events (public so a test can raise them as the user would) ----
    void cmdRefresh_Click();
    void OKButton_Click();
    void cmdPrev_Click();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditExportToExcel_Click();
    void mnuEditSortAsc_Click();
    void mnuEditSortDesc_Click();
    void grdRebates_BeforeMoveColumn(long col, long& position);
    void grdRebates_AfterMoveColumn();

    // What the last load used and gave, for the final step and for tests.
    const std::string& OrderBy() const { return orderBy_; }
    long LastRateColumn() const { return lastRateCol_; }
    basic::Currency TotalPayment() const { return totalPayment_; }
    basic::Currency TotalSales() const { return totalSales_; }
    // Rates typed or pasted in this run: (store, rebate) → the text entered.
    const std::map<std::pair<int32_t, std::string>, std::string>& KeptRates() const { return kept_; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateOtherRebates();
    void LoadTypes();
    void PopulateStoreRebates(int32_t regionID);
    void CalculatePayments();
    // Each row's payment and the totals as the grid's cells give them, the cell (row, col)
    // read as `typed` when one is given (every row's cell of `col` when row is -1); raises on a
    // payment beyond the currency range.
    struct Payments {
        std::vector<basic::Currency> rows;
        basic::Currency total, sales;
    };
    Payments paymentsOf(long row = -1, long col = -1, const basic::Variant* typed = nullptr) const;
    // Why a rate typed into a cell is refused, "" when it is taken: a number beyond the currency
    // range, or one that makes a payment or the total too large to work out.
    std::string refusedRate(long row, long col, const std::string& text) const;
    // The same for the base percentage box, which every store's base rate follows.
    std::string refusedBasePercent() const;
    void SortStoreRebates(int sortColumn);
    long FindFixedColumn(const std::string& caption) const;
    bool ValidateForm();
    void storePercent();
    void rewritePercent();
    bool mayChange() const;
    void grdOtherRebates_AfterDataRefresh();
    // The rebate a rate column stands for ("Rebate Percent" for the base rate).
    std::string rebateOfColumn(long col) const;
    int32_t storeOfRow(long row) const;
    // Notes a rate entered in a cell, so that every later load writes it back.
    void keep(long row, long col, const std::string& text);
    void writeKeptRates();

    std::shared_ptr<clsRetailerRegion> region_;
    std::shared_ptr<clsRetailerRegionRebateInfo> info_;
    double basePercent_ = 0;
    basic::Currency totalPayment_, totalSales_;
    long lastRateCol_ = 7;
    std::string orderBy_;
    std::map<std::string, long> typeMap_;
    std::shared_ptr<ado::Recordset> storeRs_, otherRs_;
    std::map<int32_t, int32_t> storeOfWorkRow_;
    std::map<std::pair<int32_t, std::string>, std::string> kept_;
    bool loading_ = false;
};
