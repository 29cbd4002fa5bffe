/*
 * Renders value_ as a decimal number zero-padded to width_ digits while it is at most decimalMax_,
 * the run of width_ nines. Above that it writes width_ letters that count value_ − decimalMax_ in
 * base 26, with A as zero. GetNext increments value_ and then encodes it. setCounterWidth is what
 * keeps decimalMax_ matching the width, and setCounterVal sets the value unchecked.
 */
#include "common/clsCounter.h"

#include "platform/basic/Error.h"

void clsCounter::setCounterWidth(int32_t width) {
    width_ = width;
    int64_t max = 0;
    // Worked: width 3 builds 9, 99, 999. From width 10 up the loop stops once past INT32_MAX, and
    // decimalMax_ is clamped to 2147483647.
    for (int32_t i = 0; i < width && max <= INT32_MAX; ++i) max = max * 10 + 9;
    decimalMax_ = static_cast<int32_t>(max > INT32_MAX ? INT32_MAX : max);
}

std::string clsCounter::GetCurrent() const {
    try {
        return Encode();
    } catch (...) { basic::Reraise("[clsCounter_GetCurrent]"); }
}

std::string clsCounter::GetNext() {
    try {
        ++value_;
        // With letters allowed nothing is checked here; Encode raises when the letters run out.
        // For width 3 that happens above 999 + 17575 = 18574, which is ZZZ.
        if (value_ > decimalMax_ && !allowAlpha_) {
            if (allowRollOver_)
                value_ = 0;
            else
                basic::Raise(ErrCounter, "[clsCounter.GetNext]", "Overflow with Rollover = false");
        }
        return Encode();
    } catch (...) { basic::Reraise("[clsCounter_GetNext]"); }
}

std::string clsCounter::Encode() const {
    try {
        if (value_ <= decimalMax_) {
            std::string digits = std::to_string(value_);
            if (static_cast<int32_t>(digits.size()) < width_) digits.insert(0, width_ - digits.size(), '0');
            return digits;
        }
        if (!allowAlpha_)
            basic::Raise(ErrCounter, "[clsCounter.Encode]", "Counter can't encode further without using Alphas.");
        // Worked, width 3: 1000 gives a = 1, "AAB"; 1026 gives a = 27, which is 0·676 + 1·26 + 1,
        // "ABB".
        int64_t a = int64_t{value_} - decimalMax_;
        std::string code;
        for (int32_t n = width_ - 1; n >= 0; --n) {
            int64_t power = 1;
            for (int32_t i = 0; i < n; ++i) power *= 26;
            int64_t digit = 0;
            if (power <= a) {
                digit = a / power;
                a -= digit * power;
            }
            code += MapIntToLetter(digit);
        }
        return code;
    } catch (...) { basic::Reraise("[clsCounter_Encode]"); }
}

char clsCounter::MapIntToLetter(int64_t digit) {
    try {
        // A digit above 25 means the value needs more letters than width_ allows; this raises 5.
        if (digit < 0 || digit > 25) basic::Raise(basic::err::InvalidProcedureCall, "", "Invalid procedure call or argument");
        return static_cast<char>('A' + digit);
    } catch (...) { basic::Reraise("[clsCounter_MapIntToLetter]"); }
}
