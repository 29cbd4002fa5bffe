#pragma once
// The Edit Managers window: a grid bound to a table, a name box and Insert. One window for two
// controllers (IfrmSystemManagers: the managers, cfrmSystemManagers; the users,
// cfrmSystemUsers), which fill it; it forwards its events to the one it holds and keeps to its
// own layout. Each controller makes a window of its own, so several may be open at once; the
// window holds its controller until it unloads.
#include <memory>

#include "platform/forms/Form.h"

class QPushButton;
class IfrmSystemManagers;
namespace controls {
class Grid;
class TextBox;
}  // namespace controls

class fSystemManagers : public forms::Form {
    Q_OBJECT
public:
    // `owner`: the window a modal editor stands over (none for a modeless one).
    explicit fSystemManagers(QWidget* owner = nullptr);

    controls::Grid* grdManagers = nullptr;
    controls::TextBox* txtName = nullptr;
    QPushButton* cmdInsert = nullptr;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_Activate() override {}
    void Form_Resize() override {}

private:
    std::shared_ptr<IfrmSystemManagers> parent() const;
    // Forwards an event to the controller; an error ends in the fatal-error report under `tag`.
    template <class F> void forward(const char* tag, F&& call);
    void wireEvents();
};
