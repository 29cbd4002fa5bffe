#pragma once
// "Mill Rebate Definition": the dialog in which the user says for which sales one mill is
// charged under the advanced method: by product types ("...By Product"), store states
// ("...By State") and regions of the retailer's tree ("...By Retailer"). OK makes the stored
// criteria equal to what is on screen, all or nothing, and stores the mill's definition when
// it had none; Cancel and the close box write nothing. The caller loads it, calls InitForm,
// shows it modally, reads FormCancelled and unloads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsRetailMillAlloc;
class clsRetailerRegion;
namespace ado { class Recordset; }
namespace controls { class CheckBox; class ListBox; class TextBox; class TreeView; }

class fRetailMillAllocAdvDef : public forms::Form {
    Q_OBJECT
public:
    fRetailMillAllocAdvDef();
    ~fRetailMillAllocAdvDef() override;

    // Reads the mill's stored definition for the region (a new one, not yet stored, when it has
    // none) and shows its criteria.
    void InitForm(std::shared_ptr<clsRetailerRegion> region, int32_t millID, const std::string& millName);
    // True when the dialog was last left by Cancel or its close box, false after OK.
    bool FormCancelled() const { return formCancelled_; }

    QLabel* Label1;
    controls::TextBox* txtMillName;
    controls::CheckBox* chkProduct;
    controls::CheckBox* chkState;
    controls::CheckBox* chkRetailer;
    controls::ListBox* lstProducts;
    controls::ListBox* lstStates;
    controls::TreeView* tvRetailers;
    QPushButton* CancelButton;
    QPushButton* OKButton;

    // ---- events (public so a test can raise them as the user would) ----
    void chkProduct_Click();
    void chkState_Click();
    void chkRetailer_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void LoadProductList(ado::Recordset& rs);
    void LoadStateList(ado::Recordset& rs);
    void LoadRetailers();
    void SelectProducts();
    void SelectStates();
    void SelectRetailers();
    void EnableProducts(bool enabled);
    void EnableStates(bool enabled);
    void EnableRetailers(bool enabled);
    bool ValidateForm(std::string& message);
    bool AnyProductsSelected() const;
    bool AnyStatesSelected() const;
    bool AnyRetailersSelected() const;
    void SaveProducts();
    void SaveStates();
    void SaveRetailers();
    // The state a list entry stands for (an entry kept for a stored state no longer listed
    // carries a mark after it).
    static std::string stateOfEntry(const std::string& text);
    // A stored criterion that no entry stands for any more: noted for the warning, and shown.
    void noteUnavailable(const std::string& what);

    std::shared_ptr<clsRetailerRegion> region_;
    int32_t millID_ = 0;
    std::shared_ptr<clsRetailMillAlloc> definition_;
    bool formCancelled_ = false;
    std::vector<std::string> unavailable_;
};
