#pragma once
// Drives a progress bar for a long operation: the caller gives it the bar, a step, and the
// maximum once the amount of work is known; the import classes it is handed to call
// Increment as they go. The bar's minimum, maximum and value stay on the bar.
#include <QPointer>
#include <cstdint>

// Whole: setProgBar stores the bar in a QPointer, which needs to see it is a QObject.
#include "platform/controls/ProgressBar.h"

class clsProgBarMgr {
public:
    void setProgBar(controls::ProgressBar* bar) { bar_ = bar; }
    int16_t StepValue() const { return step_; }
    void setStepValue(int16_t step) { step_ = step; }
    // The bar's maximum, rounded to the nearest whole number (halves to even).
    int16_t MaxValue() const;
    void setMaxValue(int16_t max);
    // One step on, never past the maximum.
    void Increment();
    void Complete();
    int16_t BarValue() const;
    void setBarValue(int16_t value);

private:
    controls::ProgressBar& bar() const;
    QPointer<controls::ProgressBar> bar_;
    int16_t step_ = 10;
};
