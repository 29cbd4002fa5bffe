#pragma once
// What the check-request window (fCheckRequest) forwards to its controller, one member per
// event with the event's arguments, and what the vendor window calls back when it closes.
// The window reaches them through Form::controllerAs<IfrmCheckRequest>(); the same members
// answer by name through HandleEvent ("cmdProcessSelected_Click" …).
#include <cstdint>
#include <string>

#include "platform/forms/FormController.h"

namespace controls { class Grid; }

class IfrmCheckRequest : public forms::FormController {
public:
    virtual void Form_Load() = 0;
    virtual void Form_Resize() = 0;
    virtual void cmdProcessSelected_Click() = 0;
    virtual void cmdAddJE_Click() = 0;
    virtual void UpdateVendorListInGrid() = 0;
    virtual void grdCheckRequests_BeforeEdit(int32_t row, int32_t col, bool& cancel) = 0;
    virtual void grdCheckRequests_AfterEdit(int32_t row, int32_t col) = 0;
    virtual void grdCheckRequests_ValidateEdit(controls::Grid& grid) = 0;
    virtual void grdCheckRequests_ChangeEdit(controls::Grid& grid) = 0;
    virtual void grdCheckRequests_Click(controls::Grid& grid) = 0;
    // The cursor moved to another row, by mouse or keyboard: the lower grids follow it.
    virtual void grdCheckRequests_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) = 0;

    // The members by the event's name; args.values carry the row and column numbers. The
    // members given the grid get the request grid of the controller's window. An unknown name
    // raises 438.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;

protected:
    // The request grid of the window, for the members called by name.
    virtual controls::Grid& requestGrid() = 0;
};
