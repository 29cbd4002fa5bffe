#pragma once
// The vendor window: the active payees of check requests in a grid bound to their rows, so an
// edit is written at once; "Add New" adds a vendor to edit. Once per run. When it closes it
// has the check-request window it was last opened from rebuild its payee list, if that window
// is still open (it holds the controller weakly, so a closed check-request window is left alone).
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class IfrmCheckRequest;
namespace ado { class Recordset; }
namespace controls { class Grid; }

class fCheckRequestVendorsMaint : public forms::Form {
    Q_OBJECT
public:
    fCheckRequestVendorsMaint();
    ~fCheckRequestVendorsMaint() override;

    QLabel* lblVendorMaint = nullptr;
    QPushButton* cmdAddNewVendor = nullptr;
    controls::Grid* grdCheckRequestVendorEdit = nullptr;

    // The check-request controller to call back when the window closes.
    void setCheckRequestRef(const std::shared_ptr<IfrmCheckRequest>& controller) { cCheckRequestRef_ = controller; }
    // Whether the person may change vendors (neither read-only nor an auditor).
    bool mayChange() const { return mayChange_; }

    void cmdAddNewVendor_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void PopulateCheckRequestVendors();
    void GridSettings();
    void SetGridHeadings();

    std::weak_ptr<IfrmCheckRequest> cCheckRequestRef_;
    std::shared_ptr<ado::Recordset> vendors_;
    bool mayChange_ = false;
};
