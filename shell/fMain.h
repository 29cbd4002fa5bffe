#pragma once
// The main panel: one square button per area with a bold label beside it, the logo, and a
// status bar with the database mode and the program version. Closing it ends the program.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace controls { class StatusBar; }

class fMain : public forms::Form {
    Q_OBJECT
public:
    fMain();

    // The area windows register how they open, by button name ("cmdRetail"). A button
    // whose area is not registered stays disabled and says so in its tool tip.
    using Opener = std::function<void()>;
    static void RegisterArea(const std::string& buttonName, Opener open);
    static void ClearAreas();

    QPushButton* cmdDistributor; QPushButton* cmdRetail; QPushButton* cmdDistroRetail;
    QPushButton* cmdBuilder; QPushButton* cmdKPX; QPushButton* cmdTamber; QPushButton* cmdRovell;
    QPushButton* cmdReports; QPushButton* cmdSystem; QPushButton* cmdAllowances; QPushButton* cmdCheckRequest;
    QLabel* lblDistro; QLabel* lblRetail; QLabel* lblDistroRetail; QLabel* lblBuilder; QLabel* lblKPX;
    QLabel* lblTamberImport; QLabel* lblRovell; QLabel* lblReport; QLabel* lblSystem; QLabel* lblAllowances;
    QLabel* lblCheckRequest;
    QLabel* HarrowLogo;
    controls::StatusBar* stBar;

    bool CanManage() const { return canManage_; }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    struct Area {
        QPushButton* button;
        QLabel* label;
        std::string name;
        std::string tag;
        bool manageOnly;
        bool hourglass;
    };
    void Click(const Area& area);
    static std::map<std::string, Opener>& openers();

    std::vector<Area> areas_;
    bool canManage_ = false;
};

// The About box: title, version, description and credits.
class frmAbout : public forms::Form {
    Q_OBJECT
public:
    frmAbout();
    QLabel* lblTitle; QLabel* lblVersion; QLabel* lblDescription;
    std::vector<QLabel*> lblWho;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    void cmdOK_Click();
    void cmdSysInfo_Click();
    // There is no system information tool here; the box says so.
    void StartSysInfo();

protected:
    void Form_Load() override;
};
