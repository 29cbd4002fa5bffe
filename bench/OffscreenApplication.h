#pragma once
// The one Qt application of a window benchmark, on the offscreen platform, made on first use.
#include <QApplication>

namespace benchsupport {

inline QApplication& OffscreenApplication() {
    static int argc = 1;
    static char name[] = "ledgra-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

}  // namespace benchsupport
