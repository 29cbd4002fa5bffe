#pragma once
// The period a payment covers: index 0 its first day, 1 its last. Any other index raises
// error 9 (untagged) and changes nothing.
#include <array>

#include "platform/basic/Date.h"
#include "platform/basic/Error.h"

class PaymentPeriod {
public:
    basic::Date get(int index) const { return dates_[slot(index)]; }
    void set(int index, basic::Date date) { dates_[slot(index)] = date; }

private:
    static size_t slot(int index) {
        if (index < 0 || index > 1) basic::Raise(basic::err::SubscriptOutOfRange, "Ledgra", "Subscript out of range");
        return static_cast<size_t>(index);
    }
    std::array<basic::Date, 2> dates_{};
};
