#pragma once
// System Settings: the administration menu. It opens the mills and products editors (once
// per run, modeless), a new managers window per click, and the Advanced Settings window
// (modal, loaded afresh each time). Which choices show is settled when the window loads, the
// first time it is shown in a run: "Done" only hides it.
#include <QLabel>

#include "areas/admin/SystemSettings.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Form.h"

class QPushButton;

class fSystem : public forms::Form {
    Q_OBJECT
public:
    fSystem();

    // 0 "Choose A Selection:", 1 mills, 2 products, 3 managers, 8 advanced settings.
    controls::ControlArray<QLabel> Label1;
    QPushButton* cmdEditMills;
    QPushButton* cmdEditProducts;
    QPushButton* cmdEditAdvanced;
    QPushButton* cmdEditManagers;
    QPushButton* cmdOK;

    void cmdEditMills_Click();
    void cmdEditProducts_Click();
    void cmdEditAdvanced_Click();
    void cmdEditManagers_Click();
    // Everything is stored already: Done only hides the window.
    void cmdOK_Click() { Hide(); }

    const admin::SystemChoices& choices() const { return choices_; }

protected:
    // A failure here reaches the main panel's button, which reports it.
    void Form_Load() override;

private:
    admin::SystemChoices choices_;
};
