#pragma once
// The Yes / No / No To All question in one call.
#include <cstdint>
#include <string>

class clsMsgBoxExt {
public:
    // 6 Yes, 7 No (also when the box is closed without a button), -1 No To All.
    int16_t DisplayMsgBoxYesNoAll(const std::string& prompt, const std::string& title) const;
};
