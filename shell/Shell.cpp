/*
 * Holds the one application settings object for the process, created on first use or replaced with
 * SetAppSetting, and maps region type codes D, R and B to image and key names.
 */
#include "shell/Shell.h"

#include "shell/clsAppSetting.h"

namespace {
std::unique_ptr<clsAppSetting>& appSetting() {
    static std::unique_ptr<clsAppSetting> setting;
    return setting;
}
}  // namespace

clsAppSetting& gAppSetting() {
    if (!appSetting()) appSetting() = std::make_unique<clsAppSetting>();
    return *appSetting();
}

// Passing null makes the next gAppSetting call build a new default object.
void SetAppSetting(std::unique_ptr<clsAppSetting> setting) { appSetting() = std::move(setting); }

basic::Date MinimumValidDate() { return basic::DateSerial(2003, 1, 1); }

// A code other than D, R or B gives "".
std::string RegionTypeImageKey(const std::string& code) {
    if (code == "D") return "LetterD";
    if (code == "R") return "LetterR";
    if (code == "B") return "LetterB";
    return "";
}

std::string RegionTypeKeyName(const std::string& code) {
    if (code == "D") return "DISTRO";
    if (code == "R") return "RETAIL";
    if (code == "B") return "BUILDER";
    return "";
}
