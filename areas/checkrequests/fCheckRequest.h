#pragma once
// "Check Request Management": the open check requests in a grid with their action ticks, the
// selected request's payment lines and journal-entry offset lines below, "Process Selected
// Items" and "Vendor Edits". Driven by its controller (IfrmCheckRequest: cfrmCheckRequest),
// which it holds until it unloads; the window forwards its events and keeps to its controls.
// "Vendor Edits" it answers itself: the vendor window, told whom to call back.
#include <memory>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class IfrmCheckRequest;
namespace controls { class Grid; }

class fCheckRequest : public forms::Form {
    Q_OBJECT
public:
    fCheckRequest();

    QPushButton* cmdProcessSelected = nullptr;
    QPushButton* cmdVendorEdit = nullptr;
    controls::Grid* grdCheckRequests = nullptr;
    QLabel* lblGridDetail = nullptr;
    controls::Grid* grdCheckRequestsDetail = nullptr;
    QLabel* lblGridJEOffset = nullptr;
    controls::Grid* grdCheckRequestsJE = nullptr;
    QPushButton* cmdAddJE = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool&, int) override {}
    void Form_Unload(bool&) override {}
    void Form_Activate() override {}

private:
    std::shared_ptr<IfrmCheckRequest> parent() const;
    template <class F> void forward(const char* tag, F&& call);
    void wireEvents();
    void cmdVendorEdit_Click();
};
