#pragma once
// What the Edit Managers window (fSystemManagers) calls on the controller that drives it, in
// this order: the managers controller (cfrmSystemManagers) and the user editor
// (cfrmSystemUsers) both offer every member. The window reaches them through
// Form::controllerAs<IfrmSystemManagers>(); the same members answer by name through
// HandleEvent ("cmdInsert_Click", "grdManagers_KeyPressEdit" …).
#include <cstdint>
#include <string>

#include "platform/forms/FormController.h"

class IfrmSystemManagers : public forms::FormController {
public:
    virtual void cmdDelete_Click() = 0;
    virtual void cmdInsert_Click() = 0;
    // True when the name box holds a text (blanks count).
    virtual bool ValidateForm() = 0;
    virtual void Form_Load() = 0;
    virtual void PopulateGrid() = 0;
    virtual void grdManagers_AfterDataRefresh() = 0;
    virtual void grdManagers_ComboDropDown(int32_t row, int32_t col) = 0;
    // `keyAscii` is the typed key; the controller may replace it (0 drops it).
    virtual void grdManagers_KeyPressEdit(int32_t row, int32_t col, int& keyAscii) = 0;

    // The members by the event's name; args.values carry the row, the column and for
    // grdManagers_KeyPressEdit the key, which goes back in args.values[2]. ValidateForm answers
    // in args.cancel (true when the form is not valid). An unknown name raises.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;
};
