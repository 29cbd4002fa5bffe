/*
 * Implements the settings object's folder lookups, database-mode label, connection setting and the
 * two feed distributor IDs. Most members wrap their work in a try block whose catch re-raises with
 * a bracketed tag naming the member, so a failure in a registry, filesystem or feed read reaches
 * the caller marked with where it passed. Writes to the machine-settings key go through GetReg,
 * and the distributor IDs are handed to ReadFeedDistroID and SaveFeedDistroID under their value
 * names.
 */
#include "shell/clsAppSetting.h"

#include <cstdlib>
#include <filesystem>

#include "shell/CRegistry.h"
#include "common/FeedDistributors.h"
#include "database/setup/Setup.h"
#include "platform/forms/Dialogs.h"
#include "platform/os/System.h"

using basic::Variant;

clsAppSetting::clsAppSetting() = default;

// Maps the mode to the status-bar label: 0, 1 and -1 each have a text, and any other value, such
// as 2, gets the error label instead of a throw.
std::string clsAppSetting::DBModeString() const {
    switch (dbMode_) {
        case 0: return "Harrow - TEST DB";
        case 1: return "Production";
        case -1: return "ZEV Development";
        default: return "Error: Unknown Database";
    }
}

// A new CRegistry on every call, keyed at RegistryRoot(); in SaveDBMode and setInstallDir it is a
// temporary released at the end of the statement.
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
        // The folder comes from the running program's location, not from the stored InstallDir
        // value, so setInstallDir does not change what this returns.
        return os::ProgramFolder().string();
    } catch (...) { basic::Reraise("[clsAppSetting_InstallDir]"); }
}

Variant clsAppSetting::TemplateDir() const {
    try {
        // The program folder's "templates"; LEDGRA_TEMPLATES_DIR names another (the tests').
        const char* elsewhere = std::getenv("LEDGRA_TEMPLATES_DIR");
        const std::string folder =
            elsewhere && *elsewhere ? std::string(elsewhere) : (std::filesystem::path(InstallDir()) / "templates").string();
        // The error_code overload keeps a missing or unreadable path from throwing: it reads as
        // not a directory and leads to the message below.
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder;
        forms::MsgBox("Cannot find the Templates folder.  Please edit the Install Directory in the Advanced Settings form.",
                      forms::vbOKOnly | forms::vbCritical);
        // An Empty Variant rather than a string, so a caller can tell the missing folder apart
        // from a path.
        return Variant();
    } catch (...) { basic::Reraise("[clsAppSettings.TemplateDir]"); }
}

// No try wrapper here, so an error from DefaultConnectionString reaches the caller without a tag.
std::string clsAppSetting::Connection() const { return database::DefaultConnectionString(); }

int32_t clsAppSetting::KPXDistroID() const {
    try {
        return ReadFeedDistroID("KPXDistroID");
    } catch (...) { basic::Reraise("[clsAppSetting_KPXDistroID]"); }
}

void clsAppSetting::setKPXDistroID(int32_t id) {
    try {
        SaveFeedDistroID("KPXDistroID", id);
    } catch (...) { basic::Reraise("[clsAppSetting_KPXDistroID]"); }
}

int32_t clsAppSetting::TamberDistroID() const {
    try {
        return ReadFeedDistroID("TamberDistroID");
    } catch (...) { basic::Reraise("[clsAppSetting_TamberDistroID]"); }
}

void clsAppSetting::setTamberDistroID(int32_t id) {
    try {
        SaveFeedDistroID("TamberDistroID", id);
    } catch (...) { basic::Reraise("[clsAppSetting_TamberDistroID]"); }
}
