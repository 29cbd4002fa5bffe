#include "app/LedgraMain.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <memory>
#include <thread>

#include "app/Areas.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"
#include "platform/ado/Backend.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/QtDialogs.h"
#include "platform/forms/Screen.h"
#include "platform/os/System.h"

namespace {

// The exception being handled as an Error (a foreign one becomes error 5 with its text).
basic::Error currentError() {
    try {
        basic::Reraise("");
    } catch (const basic::Error& e) {
        return e;
    }
}
}  // namespace

int RunProgram(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ledgra");
    // The windows are laid out in twips for a 9-point text; a desktop theme's larger default
    // (10 to 12 points) would cut and overlap their labels. The theme's family is kept.
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    QApplication::setFont(font);
    // The first text measured reads the font configuration and the list of fonts, which takes
    // as long as opening the database: it is done meanwhile, so the main panel's first paint
    // finds them read (the font database serves every thread).
    std::thread warmFonts([font] { (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("Ledgra")); });
    struct Joined {
        std::thread& thread;
        ~Joined() { thread.join(); }
    } joined{warmFonts};
    // Hidden windows stay loaded; the program ends when the last loaded window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    forms::SetAppTitle("Ledgra");
    forms::SetDialogProvider(forms::MakeQtDialogProvider());
    database::Install();
    RegisterAreas();
    forms::SetLastFormUnloadedHandler([] { QApplication::quit(); });
    if (!Main()) return 1;
    const int code = QApplication::exec();
    EndProgram();
    return code;
}

void EndProgram() {
    SetProgramGateway(nullptr);
    SetAppSetting(nullptr);
}

std::string GetLoginName() { return os::CurrentLoginKey(); }

bool Main() {
    try {
        SetAppSetting(std::make_unique<clsAppSetting>());
        clsAppSetting& appSetting = gAppSetting();
        appSetting.setDBMode(0);
        forms::SetFormBackColor(0xFFC0C0);
        auto db = std::make_shared<clsDB>();
        SetProgramGateway(db);
        db->setConnection(appSetting.Connection());
        appSetting.Permissions()->setDBExec(db->DBExec());
        appSetting.Permissions()->setLoginID(GetLoginName());
        // The machine-settings clean-up may fail (no right to write there) without harm.
        try { appSetting.SaveDBMode(0); } catch (...) {}
        try { appSetting.setInstallDir(""); } catch (...) {}
    } catch (...) {
        // Every failure of start-up ends here, not only the program's own errors.
        const basic::Error e = currentError();
        if (e.source() == ado::ProviderSource) {
            // The backend's own words follow: they say why ("… is read-only …", "There is no
            // database at …"), which the number alone does not.
            forms::MsgBox("An Error has occurred: \r\nFailed to connect to Database.\r\n"
                          "If you think the Database settings are incorrect, you can try to edit them.\r\n"
                          "Otherwise, please exit the application and try again later.\r\n\r\n(Error Number 0x" +
                              basic::Hex(e.number()) + ")" +
                              (e.description().empty() ? std::string() : "\r\n\r\n" + e.description()),
                          forms::vbOKOnly | forms::vbCritical, "DB Connect Failed");
        } else {
            forms::MsgBox("A Fatal Error has occurred:\r\n" + e.description() + "\r\nProgram will now exit.\r\n\r\n"
                          "Please write this error information down for further analysis:\r\nErrNumber: 0x" +
                              basic::Hex(e.number()) + " Source:" + e.source() + " Desc:" + e.description(),
                          forms::vbOKOnly | forms::vbCritical, "Fatal Error");
            FrameWork::UnloadAllForms();
            return false;
        }
    }
    forms::Default<fMain>().Show();
    // A main panel whose Form_Load failed has already ended the program through the
    // fatal-error report; there is no event loop to run then.
    return forms::Find<fMain>() != nullptr;
}
