#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/forms/Dialogs.h"

namespace forms {
namespace {

std::vector<Form*>& loadedList() {
    static std::vector<Form*> list;
    return list;
}

std::function<void()>& lastUnloadedHandler() {
    static std::function<void()> handler;
    return handler;
}

void removeFromList(Form* f) {
    auto& list = loadedList();
    list.erase(std::remove(list.begin(), list.end(), f), list.end());
}

}  // namespace

std::vector<Form*> LoadedForms() { return loadedList(); }

void SetLastFormUnloadedHandler(std::function<void()> handler) { lastUnloadedHandler() = std::move(handler); }

void UnloadAllForms() {
    std::vector<QPointer<Form>> snapshot;
    for (Form* f : loadedList()) snapshot.emplace_back(f);
    for (auto& f : snapshot) {
        try {
            if (f && f->isLoaded()) f->Unload(vbFormCode);
        } catch (...) {
            // Shut-down goes on with the next window whatever one window's handlers do.
        }
    }
}

Form::Form(QWidget* parent) : QDialog(parent) {
    setFrameFlags();
    KeepDisabledTextReadable(this);
}

Form::~Form() {
    if (loaded_) removeFromList(this);
}

void Form::Load() {
    // An unloaded window is never loaded again (its Form_Load would run a second time on an
    // object about to be deleted); the program makes a new window instead.
    if (loaded_ || unloading_ || unloaded_) return;
    loaded_ = true;
    loadedList().push_back(this);
    attachMenuBar();
    Form_Load();
    emit loaded();
}

void Form::Show(bool modal) {
    if (modal) CheckModalShow(caption());
    Load();
    if (!loaded_) return;   // Form_Load unloaded the window again
    if (!modal) {
        show();
        raise();
        activateWindow();
        return;
    }
    if (isVisible()) hide();   // a window shown modeless may be shown modal next
    ++modalDepth_;
    struct Leave { int& depth; ~Leave() { --depth; } } leave{modalDepth_};
    exec();
}

bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    struct Reset { bool& flag; ~Reset() { flag = false; } } reset{unloading_};
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    loaded_ = false;
    unloaded_ = true;
    removeFromList(this);
    hide();
    controller_.reset();
    emit unloaded();
    deleteLater();
    if (loadedList().empty() && lastUnloadedHandler()) lastUnloadedHandler()();
    return true;
}

std::string Form::caption() const { return windowTitle().toStdString(); }
void Form::setCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void Form::setClientSizeTwips(int width, int height) { resize(TwipsToPixels(width), TwipsToPixels(height)); }

void Form::setFixedClientSizeTwips(int width, int height) {
    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void Form::CenterOnScreen() {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect g = s->geometry();
    QSize frame = frameGeometry().size();
    move(g.left() + (g.width() - frame.width()) / 2, g.top() + (g.height() - frame.height()) / 2);
}

void Form::setFrameFlags() {
    bool wasVisible = isVisible();
    Qt::WindowFlags f = (taskbar_ ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    if (caption_) f |= Qt::WindowTitleHint;
    if (caption_ && controlBox_) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (caption_ && controlBox_ && minMax_) f |= Qt::WindowMinMaxButtonsHint;
    setWindowFlags(f);
    if (wasVisible) show();
}

void Form::setControlBox(bool on) { controlBox_ = on; setFrameFlags(); }
void Form::setMinMaxButtons(bool on) { minMax_ = on; setFrameFlags(); }
void Form::setNoCaption() { caption_ = false; setFrameFlags(); }
void Form::setShowInTaskbar(bool on) { taskbar_ = on; setFrameFlags(); }

void Form::setDefaultButton(QPushButton* button) {
    for (QPushButton* b : findChildren<QPushButton*>()) b->setDefault(false);
    if (button) button->setDefault(true);
}

void Form::setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
QAbstractButton* Form::cancelButton() const { return cancelButton_; }

void Form::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    SetMousePointer(this, pointer);
}

QMenuBar* Form::menuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        KeepSystemBackground(menuBar_);
        attachMenuBar();
    }
    return menuBar_;
}

QMenu* Form::addMenu(const std::string& title) { return menuBar()->addMenu(QString::fromStdString(title)); }

void Form::PopupMenu(QMenu* menu) {
    if (menu) menu->popup(QCursor::pos());
}

void Form::attachMenuBar() {
    if (menuBar_ && layout() && layout()->menuBar() != menuBar_) layout()->setMenuBar(menuBar_);
}

bool Form::RaiseEvent(const std::string& name, EventArgs& args) {
    if (controller_) {
        auto keep = controller_;   // the handler may unload the window
        keep->HandleEvent(name, args);
    }
    return args.cancel;
}

bool Form::RaiseEvent(const std::string& name, int index) {
    EventArgs args;
    args.index = index;
    return RaiseEvent(name, args);
}

void Form::forwardClicks(QAbstractButton* button, const std::string& name, int index) {
    connect(button, &QAbstractButton::clicked, this, [this, name, index] { RaiseEvent(name, index); });
}

void Form::Form_Load() { RaiseEvent("Form_Load"); }

void Form::Form_QueryUnload(bool& cancel, int unloadMode) {
    EventArgs args;
    args.unloadMode = unloadMode;
    RaiseEvent("Form_QueryUnload", args);
    cancel = args.cancel;
}

void Form::Form_Unload(bool& cancel) {
    EventArgs args;
    RaiseEvent("Form_Unload", args);
    cancel = args.cancel;
}

void Form::Form_Activate() { RaiseEvent("Form_Activate"); }
void Form::Form_Resize() { RaiseEvent("Form_Resize"); }

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (loaded_) Unload(vbFormControlMenu);
    else hide();
}

void Form::reject() {
    if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) cancelButton_->click();
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (loaded_) Form_Resize();
}

void Form::showEvent(QShowEvent* event) {
    attachMenuBar();
    QDialog::showEvent(event);
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && loaded_) Form_Activate();
    return QDialog::event(event);
}

}  // namespace forms
