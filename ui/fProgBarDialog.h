#pragma once
// The small "Loading..." window shown while the caller works (ProgBarDialog shows and
// removes it). No caption, no task-bar entry; its bar runs from 0 to 100.
#include <cstdint>

#include "platform/forms/Form.h"

class QLabel;
namespace controls { class ProgressBar; }

class fProgBarDialog : public forms::Form {
    Q_OBJECT
public:
    fProgBarDialog();

    int16_t StepValue() const { return step_; }
    void setStepValue(int16_t step) { step_ = step; }
    // A step on while the bar is below its maximum (the bar holds a value past it at the maximum).
    void Increment();
    void SetBarValue(int16_t value);

    QLabel* lblMsg;
    controls::ProgressBar* bar;

protected:
    void Form_Load() override;

private:
    int16_t step_ = 10;
};
