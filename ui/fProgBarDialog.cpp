/*
 * Builds a captionless, fixed-size window with a large centred label above a bar running from 0 to
 * 100. Each load centres the window and resets the bar and the step, and Increment advances the
 * bar by the step while it is below its maximum.
 */
#include "ui/fProgBarDialog.h"

#include <QLabel>

#include "common/forms/FrameWorkForms.h"
#include "platform/controls/ProgressBar.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fProgBarDialog::fProgBarDialog() {
    setObjectName("fProgBarDialog");
    setNoCaption();
    setFixedClientSizeTwips(6030, 1110);
    lblMsg = new QLabel("Loading...", this);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    QFont font("MS Sans Serif");
    font.setPointSize(18);
    lblMsg->setFont(font);
    ui_detail::PlaceTwips(lblMsg, 60, 60, 5895, 495);
    bar = new controls::ProgressBar(this);
    bar->setObjectName("bar");
    bar->setMin(0);
    bar->setMax(100);
    ui_detail::PlaceTwips(bar, 60, 600, 5895, 315);
}

void fProgBarDialog::Form_Load() {
    FrameWork::FormCenter(*this);
    bar->setValue(bar->Min());
    // The step goes back to 10 on every load, replacing any setStepValue made before Load.
    step_ = 10;
    LedgraForm::DisplayColors(*this);
}

void fProgBarDialog::Increment() {
    try {
        // Only the current value is checked against the maximum, so at 95 with step 10 the bar is
        // given 105.
        if (bar->Max() > bar->Value()) bar->setValue(bar->Value() + step_);
    } catch (...) { basic::Reraise("[fProgBarDialog_Increment]"); }
}

void fProgBarDialog::SetBarValue(int16_t value) {
    try { bar->setValue(value); } catch (...) { basic::Reraise("[fProgBarDialog_SetBarValue]"); }
}
