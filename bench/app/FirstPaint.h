#pragma once
// The probes of the start-up benchmark: when the first window has been painted, the process
// prints "painted <class> <clock ms> <processor ms>" (the monotonic clock, which the benchmark
// shares, and the processor time the process used so far) and ends its event loop. Include it
// in the probe's main source: it hooks itself into the application as it is made.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <time.h>

#include <cstdio>

namespace {

double milliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Notes the first paint of a window, once it is done, and ends the event loop.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow()) {
            done_ = true;
            const char* name = object->metaObject()->className();
            QTimer::singleShot(0, qApp, [name] {
                std::printf("painted %s %.3f %.3f\n", name, milliseconds(CLOCK_MONOTONIC),
                            milliseconds(CLOCK_PROCESS_CPUTIME_ID));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool done_ = false;
};

void watchFirstPaint() { qApp->installEventFilter(new FirstPaint(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

}  // namespace
