#include "app/clsAppSetting.h"

#include <cstdlib>
#include <filesystem>

#include "app/CRegistry.h"
#include "database/setup/Setup.h"
#include "platform/forms/Dialogs.h"
#include "platform/os/Settings.h"
#include "platform/os/System.h"

using basic::Variant;

namespace {
constexpr const char* kApp = "ZEV";
constexpr const char* kSection = "LedgraTest";

int32_t readDistroID(const char* key) {
    const std::string text = os::GetSetting(kApp, kSection, key, "");
    return basic::IsNumeric(Variant(text)) ? basic::CLng(Variant(text)) : 0;
}
}  // namespace

clsAppSetting::clsAppSetting() = default;

std::string clsAppSetting::DBModeString() const {
    switch (dbMode_) {
        case 0: return "Harrow - TEST DB";
        case 1: return "Production";
        case -1: return "ZEV Development";
        default: return "Error: Unknown Database";
    }
}

std::unique_ptr<CRegistry> clsAppSetting::GetReg() const {
    try {
        auto reg = std::make_unique<CRegistry>();
        reg->setKey(RegistryRoot());
        return reg;
    } catch (...) { basic::Reraise("[clsAppSetting_GetReg]"); }
}

void clsAppSetting::SaveDBMode(int32_t) {
    try {
        GetReg()->SetValue("DBMode", "");
    } catch (...) { basic::Reraise("[clsAppSetting_SaveDBMode]"); }
}

void clsAppSetting::setInstallDir(const std::string&) {
    try {
        GetReg()->SetValue("InstallDir", "");
    } catch (...) { basic::Reraise("[clsAppSetting_InstallDir]"); }
}

std::string clsAppSetting::InstallDir() const {
    try {
        return os::ProgramFolder().string();
    } catch (...) { basic::Reraise("[clsAppSetting_InstallDir]"); }
}

Variant clsAppSetting::TemplateDir() const {
    try {
        // The program folder's "templates"; LEDGRA_TEMPLATES_DIR names another (the tests').
        const char* elsewhere = std::getenv("LEDGRA_TEMPLATES_DIR");
        const std::string folder =
            elsewhere && *elsewhere ? std::string(elsewhere) : (std::filesystem::path(InstallDir()) / "templates").string();
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder;
        forms::MsgBox("Cannot find the Templates folder.  Please edit the Install Directory in the Advanced Settings form.",
                      forms::vbOKOnly | forms::vbCritical);
        return Variant();
    } catch (...) { basic::Reraise("[clsAppSettings.TemplateDir]"); }
}

std::string clsAppSetting::Connection() const { return database::DefaultConnectionString(); }

int32_t clsAppSetting::KPXDistroID() const {
    try {
        return readDistroID("KPXDistroID");
    } catch (...) { basic::Reraise("[clsAppSetting_KPXDistroID]"); }
}

void clsAppSetting::setKPXDistroID(int32_t id) {
    try {
        os::SaveSetting(kApp, kSection, "KPXDistroID", std::to_string(id));
    } catch (...) { basic::Reraise("[clsAppSetting_KPXDistroID]"); }
}

int32_t clsAppSetting::TamberDistroID() const {
    try {
        return readDistroID("TamberDistroID");
    } catch (...) { basic::Reraise("[clsAppSetting_TamberDistroID]"); }
}

void clsAppSetting::setTamberDistroID(int32_t id) {
    try {
        os::SaveSetting(kApp, kSection, "TamberDistroID", std::to_string(id));
    } catch (...) { basic::Reraise("[clsAppSetting_TamberDistroID]"); }
}
