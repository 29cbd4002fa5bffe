#pragma once
// Window states that must end however a handler ends (a return, an error caught further up):
//
//   ui::BusyPointer busy(*this);      // the hourglass over the window until the scope ends
//   ui::LoadingFlag loading(isLoading_);   // the controls' change events know the window is
//                                          // filling them, not the user
//
// Each puts back what was there before, so they nest.
#include "platform/forms/Form.h"

namespace ui {

class BusyPointer {
public:
    explicit BusyPointer(forms::Form& window) : window_(window), previous_(window.mousePointer()) {
        window_.setMousePointer(forms::vbHourglass);
    }
    ~BusyPointer() { window_.setMousePointer(previous_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    forms::Form& window_;
    int previous_;
};

class LoadingFlag {
public:
    explicit LoadingFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~LoadingFlag() { flag_ = previous_; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace ui
