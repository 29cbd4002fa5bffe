#pragma once
// The window base of every form and dialog, and the list of loaded windows.
//
// Life cycle, as the original runtime has it:
//   Load()       puts the window in the loaded-windows list and runs Form_Load once;
//   Show(modal)  loads first; a modal show runs a nested event loop and returns when the
//                window is hidden or unloaded; a modeless show brings the window forward;
//   Hide()       hides it and keeps every control's state;
//   Unload()     runs Form_QueryUnload and Form_Unload (either may cancel), drops the
//                controller, leaves the list and deletes the window once the event loop
//                that called Unload gets control back.
// Closing with the close box unloads; Esc clicks the cancel button (nothing without one).
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/FormController.h"
#include "platform/forms/Look.h"
#include "platform/forms/Screen.h"

class QAbstractButton;
class QMenu;
class QMenuBar;
class QPushButton;

namespace forms {

// Why a window closes (the QueryUnload mode).
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3,
                        vbFormOwner = 5 };

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    void Load();
    bool isLoaded() const { return loaded_; }
    void Show(bool modal = false);
    void ShowModal() { Show(true); }
    void Hide() { hide(); }
    // False when a closing handler (or the controller) cancelled; true when the window is
    // gone or was not loaded.
    bool Unload(int unloadMode = vbFormCode);
    // True while a modal Show of this window is waiting.
    bool isShownModal() const { return modalDepth_ > 0; }

    // Appearance.
    std::string caption() const;
    void setCaption(const std::string& caption);
    void setClientSizeTwips(int width, int height);
    void setFixedClientSizeTwips(int width, int height);
    int widthTwips() const { return PixelsToTwips(width()); }
    int heightTwips() const { return PixelsToTwips(height()); }
    // Centres the window on the screen; the position may be negative on a small screen.
    void CenterOnScreen();
    // Window frame: a close box or none; minimise/maximise boxes; a caption or none.
    void setControlBox(bool on);
    bool controlBox() const { return controlBox_; }
    void setMinMaxButtons(bool on);
    void setNoCaption();
    // A window of its own with a task-bar entry (main and area windows) rather than a dialog.
    void setShowInTaskbar(bool on);
    // Enter clicks the default button, Esc the cancel button (one button may be both).
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QAbstractButton* button);
    QAbstractButton* cancelButton() const;
    // The shared background on the window and its labels, check boxes, frames, options.
    void DisplayColors() { ApplyWindowColors(this, FormBackColor()); }
    void setMousePointer(int pointer);
    int mousePointer() const { return mousePointer_; }

    // Menus: the bar above the window's layout; a menu can also be popped up at the pointer
    // even when its title is hidden from the bar.
    QMenuBar* menuBar();
    QMenu* addMenu(const std::string& title);
    void PopupMenu(QMenu* menu);

    // The controller of a controller-driven window, held until the window unloads.
    void setController(std::shared_ptr<FormController> controller) { controller_ = std::move(controller); }
    const std::shared_ptr<FormController>& controller() const { return controller_; }
    template <class I> std::shared_ptr<I> controllerAs() const { return std::dynamic_pointer_cast<I>(controller_); }
    // Forwards an event to the controller (nothing without one); returns args.cancel.
    bool RaiseEvent(const std::string& name, EventArgs& args);
    bool RaiseEvent(const std::string& name, int index = -1);
    // Forwards a button's clicks as `name` (with `index` for a control-array member).
    void forwardClicks(QAbstractButton* button, const std::string& name, int index = -1);

    // The instance reached by the window's name (see Default<T>()).
    bool isDefaultInstance() const { return defaultInstance_; }
    void markDefaultInstance() { defaultInstance_ = true; }

signals:
    void loaded();
    void unloaded();

protected:
    // The window's own handlers. Without an override they forward to the controller as
    // "Form_Load", "Form_QueryUnload", "Form_Unload", "Form_Activate" and "Form_Resize".
    virtual void Form_Load();
    virtual void Form_QueryUnload(bool& cancel, int unloadMode);
    virtual void Form_Unload(bool& cancel);
    virtual void Form_Activate();
    virtual void Form_Resize();

    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void attachMenuBar();
    void setFrameFlags();

    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;   // gone for good: the window is deleted once the event loop runs
    bool controlBox_ = true;
    bool minMax_ = false;
    bool caption_ = true;
    bool taskbar_ = false;
    bool defaultInstance_ = false;
    int modalDepth_ = 0;
    int mousePointer_ = vbDefault;
    QPointer<QAbstractButton> cancelButton_;
    QMenuBar* menuBar_ = nullptr;
    std::shared_ptr<FormController> controller_;
};

// The loaded windows, in load order.
std::vector<Form*> LoadedForms();
// Unloads every loaded window, first loaded first, ignoring errors. A window that cancels
// its close stays loaded.
void UnloadAllForms();
// Called when the last loaded window unloads (the program sets it to quit).
void SetLastFormUnloadedHandler(std::function<void()> handler);

// The loaded instance reached by the window's name, or nullptr.
template <class T> T* Find() {
    for (Form* f : LoadedForms())
        if (f->isDefaultInstance())
            if (T* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
}

// The window that exists once per run: created and loaded on first use, the same one
// afterwards until it unloads (the next use then makes a fresh one).
template <class T> T& Default() {
    if (T* t = Find<T>()) return *t;
    T* t = new T();
    t->markDefaultInstance();
    t->Load();
    return *t;
}

// The window of a controller-driven pair, as its controller keeps it. The controller creates
// its window anew (Create) and sets itself as the window's controller; the window holds the
// controller until it unloads, so a controller its caller lets go of lives as long as its
// window. Once the window has unloaded this reads null again.
//
//   class cfrmAccrualEdit : public IfrmAccrualEdit, public std::enable_shared_from_this<cfrmAccrualEdit> {
//       void LoadForm() { auto& w = frm_.Create(shared_from_this()); w.setCaption("…"); w.Show(); }
//       forms::OwnedWindow<fAccrualEdit> frm_;
//   };
template <class W> class OwnedWindow {
public:
    template <class... Args> W& Create(std::shared_ptr<FormController> controller, Args&&... args) {
        if (!window_) {
            window_ = new W(std::forward<Args>(args)...);
            window_->setController(std::move(controller));
        }
        return *window_;
    }
    W* get() const { return window_.data(); }
    W* operator->() const { return window_.data(); }
    explicit operator bool() const { return !window_.isNull(); }

private:
    QPointer<W> window_;
};

// Unloads the named instance when it is loaded; true when it is gone.
template <class T> bool UnloadDefault(int unloadMode = vbFormCode) {
    T* t = Find<T>();
    return t ? t->Unload(unloadMode) : true;
}

}  // namespace forms
