#include "tests/support/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/forms/Form.h"

namespace testsupport {

namespace {
QtMessageHandler previousHandler = nullptr;
// The offscreen platform reports each window call it cannot honour; that is noise here.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support") || message.startsWith("QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

QApplication& EnsureApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    static int argc = 1;
    static char name[] = "ledgra-test";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: widgets of one test may still be pending deletion.
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    return *app;
}

void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void DestroyAllForms() {
    // No closing handlers here: a window's questions at the end of a test are not the test's.
    for (forms::Form* f : forms::LoadedForms()) delete f;
    ProcessEvents();
}

namespace {
void pollModal(std::function<void(QWidget*)> action, int remainingMs) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        action(modal);
        return;
    }
    if (remainingMs <= 0) {
        ADD_FAILURE() << "no modal window appeared";
        return;
    }
    QTimer::singleShot(5, [action = std::move(action), remainingMs]() mutable {
        pollModal(std::move(action), remainingMs - 5);
    });
}
}  // namespace

void WhenModal(std::function<void(QWidget*)> action, int timeoutMs) {
    // Let the modal loop start first, so the window found is the one being shown.
    QTimer::singleShot(0, [action = std::move(action), timeoutMs]() mutable { pollModal(std::move(action), timeoutMs); });
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void TypeText(QWidget* widget, const std::string& text) {
    QTest::keyClicks(widget, QString::fromStdString(text));
}

void PressKey(QWidget* widget, int key) { QTest::keyClick(widget, static_cast<Qt::Key>(key)); }

// Hides a modal window left open for a minute, failing the test instead of hanging it. The
// minute counts from when that window was first seen open, not from the test's start: a test
// that runs long on a busy machine may have a modal window open at any moment.
class Watchdog : public QObject {
public:
    Watchdog() {
        timer_.setInterval(1000);
        connect(&timer_, &QTimer::timeout, this, [this] { check(); });
        timer_.start();
    }

private:
    static constexpr qint64 kLimitMs = 60000;

    void check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != seen_) {
            seen_ = modal;
            openSince_.start();
            return;
        }
        if (!modal || openSince_.elapsed() < kLimitMs) return;
        while ((modal = QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a modal window was still open after " << kLimitMs / 1000
                          << " s: " << modal->windowTitle().toStdString();
            modal->hide();
        }
        seen_ = nullptr;
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer openSince_;
};

void WindowTest::SetUp() {
    EnsureApplication();
    script_ = std::make_shared<DialogScript>();
    previous_ = forms::SetDialogProvider(script_);
    watchdog_ = new Watchdog();
}

void WindowTest::TearDown() {
    delete watchdog_;
    watchdog_ = nullptr;
    DestroyAllForms();
    EXPECT_EQ(script_->unanswered(), 0u) << "the script holds answers nobody asked for";
    forms::SetDialogProvider(previous_);
}

}  // namespace testsupport
