#pragma once
// What every window of the program shares from the shell: the one settings object (with the
// signed-in user) and the small routines of the start-up module that the area windows call.
#include <memory>
#include <string>

#include "platform/basic/Date.h"

class clsAppSetting;

// The one settings object. Start-up installs it; before that (and in tests that need no
// start-up) a settings object with the "Guest" user is made on first use.
clsAppSetting& gAppSetting();
// Start-up's hand-over; nullptr takes it back at the program's end.
void SetAppSetting(std::unique_ptr<clsAppSetting> setting);

// The earliest payment period date the payment editors accept: 1 January 2003.
basic::Date MinimumValidDate();
// "D" → "LetterD", "R" → "LetterR", "B" → "LetterB", else "" (case counts).
std::string RegionTypeImageKey(const std::string& regionTypeCode);
// "D" → "DISTRO", "R" → "RETAIL", "B" → "BUILDER", else "" (case counts).
std::string RegionTypeKeyName(const std::string& regionTypeCode);
