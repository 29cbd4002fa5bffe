#pragma once
// The distributor each sales feed's window was told its sales come from, as the user chose it:
// the per-user settings of application "ZEV", section "LedgraTest", keys "KPXDistroID" and
// "TamberDistroID", kept as decimal text. The settings object and the gateway read them here.
#include <cstdint>
#include <string_view>

// The stored ID; 0 when the key is missing or its text is no number.
int32_t ReadFeedDistroID(std::string_view key);
void SaveFeedDistroID(std::string_view key, int32_t id);
