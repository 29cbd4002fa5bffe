/*
 * Forwards every call to the bar through bar(). bar() raises ObjectVariableNotSet when no bar was
 * set or the QPointer has gone null because the bar was destroyed. Most methods re-raise failures
 * tagged with their own name.
 */
#include "ui/clsProgBarMgr.h"

#include "platform/basic/Variant.h"
#include "platform/controls/ProgressBar.h"

controls::ProgressBar& clsProgBarMgr::bar() const {
    if (!bar_) basic::Raise(basic::err::ObjectVariableNotSet, "clsProgBarMgr", "Object variable or With block variable not set");
    return *bar_;
}

// The float maximum goes through a double Variant and CInt, which gives the rounding described on
// MaxValue.
int16_t clsProgBarMgr::MaxValue() const { return basic::CInt(basic::Variant(static_cast<double>(bar().Max()))); }

void clsProgBarMgr::setMaxValue(int16_t max) { bar().setMax(max); }

void clsProgBarMgr::Increment() {
    try {
        // Value 95 with step 10 sums to 105. Against a maximum of 100, the bar is set to 100.
        const float sum = bar().Value() + static_cast<float>(step_);
        bar().setValue(bar().Max() > sum ? sum : bar().Max());
    } catch (...) { basic::Reraise("[clsProgBarMgr.Increment]"); }
}

void clsProgBarMgr::Complete() {
    try { bar().setValue(bar().Max()); } catch (...) { basic::Reraise("[clsProgBarMgr_Complete]"); }
}

int16_t clsProgBarMgr::BarValue() const {
    try { return basic::CInt(basic::Variant(static_cast<double>(bar().Value()))); }
    catch (...) { basic::Reraise("[clsProgBarMgr_BarValue]"); }
}

void clsProgBarMgr::setBarValue(int16_t value) {
    try { bar().setValue(value); } catch (...) { basic::Reraise("[clsProgBarMgr.BarValue]"); }
}
