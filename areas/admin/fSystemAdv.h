#pragma once
// Advanced Settings: the program's folder, read only, and for administrators "Permissions",
// the user editor (modal over this window). OK says that changed settings wait for the next
// start and stores nothing: the folder is where the program runs, and there is no other
// setting here. Loaded, shown modally and unloaded on each opening.
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class TextBox; }

class fSystemAdv : public forms::Form {
    Q_OBJECT
public:
    fSystemAdv();

    QLabel* Label2;
    QLabel* Label1;
    controls::TextBox* txtInstall;
    QPushButton* cmdPermissions;
    QPushButton* cmdCancel;
    QPushButton* OKButton;

    void cmdPermissions_Click();
    void OKButton_Click();
    void cmdCancel_Click() { Hide(); }

protected:
    void Form_Load() override;

private:
    void LoadInstallDir();

    bool administrator_ = false;
};
