/*
 * ReadFeedDistroID asks for the key with an empty default, so a missing key yields 0 just as text
 * that is no number does. SaveFeedDistroID writes std::to_string of the ID, which the read turns
 * back into a number with CLng.
 */
#include "common/FeedDistributors.h"

#include <string>

#include "platform/basic/Variant.h"
#include "platform/os/Settings.h"

namespace {
constexpr const char* kFeedSettingsApp = "ZEV";
constexpr const char* kFeedSettingsSection = "LedgraTest";
}  // namespace

int32_t ReadFeedDistroID(std::string_view key) {
    const basic::Variant text(os::GetSetting(kFeedSettingsApp, kFeedSettingsSection, key, ""));
    return basic::IsNumeric(text) ? basic::CLng(text) : 0;
}

void SaveFeedDistroID(std::string_view key, int32_t id) {
    os::SaveSetting(kFeedSettingsApp, kFeedSettingsSection, key, std::to_string(id));
}
