#pragma once
// Hands out fixed-width codes: zero-padded numbers up to the width's run of nines, then,
// when letters are allowed, capital letters counting on in base 26 (AAB, AAC, …).
#include <cstdint>
#include <string>

class clsCounter {
public:
    static constexpr int32_t ErrCounter = static_cast<int32_t>(0x800411A0u);

    bool AllowAlpha() const { return allowAlpha_; }
    void setAllowAlpha(bool on) { allowAlpha_ = on; }
    bool AllowRollOver() const { return allowRollOver_; }
    void setAllowRollOver(bool on) { allowRollOver_ = on; }
    int32_t CounterWidth() const { return width_; }
    void setCounterWidth(int32_t width);
    int32_t CounterVal() const { return value_; }
    void setCounterVal(int32_t value) { value_ = value; }

    std::string GetCurrent() const;
    std::string GetNext();

private:
    std::string Encode() const;
    static char MapIntToLetter(int64_t digit);

    int32_t width_ = 3;
    int32_t decimalMax_ = 999;
    int32_t value_ = 0;
    bool allowAlpha_ = true;
    bool allowRollOver_ = true;
};
