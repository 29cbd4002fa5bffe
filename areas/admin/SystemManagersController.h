#pragma once
// What the two controllers of the Edit Managers window share: their window (made anew by each
// controller, holding it until it unloads), the rights of the signed-in user, the grid's
// recordset, the name box's check, Insert's frame (check, add the row, empty the box, read the
// grid again), the refresh that hides the key column, and the members with one meaning for
// both. Each controller supplies its rows, headings, lists and how a row is added.
//
//   auto users = std::make_shared<cfrmSystemUsers>();
//   users->Open(owner);     // modal: returns once the window is closed
//   users->Release();
#include <memory>
#include <string>

#include "areas/admin/IfrmSystemManagers.h"
#include "areas/admin/SystemManagers.h"
#include "areas/admin/fSystemManagers.h"

namespace ado { class Recordset; }
namespace controls { class Grid; }
class clsPermission;

class SystemManagersController : public IfrmSystemManagers,
                                 public std::enable_shared_from_this<SystemManagersController> {
public:
    ~SystemManagersController() override;

    // Makes and loads the window without showing it (tests and pictures). `owner`: the window a
    // modal editor stands over.
    void Prepare(QWidget* owner = nullptr);
    // Unloads the window (errors ignored); the window then lets go of the controller.
    void Release();
    // The window while it is loaded, else nullptr.
    fSystemManagers* Window() const { return frm_.get(); }
    const admin::ReferenceRights& Rights() const { return rights_; }

    // Nothing shows a Delete button: neither managers nor users are deleted here.
    void cmdDelete_Click() override {}
    void cmdInsert_Click() override;
    bool ValidateForm() override;
    void Form_Load() override;
    void PopulateGrid() override;
    void grdManagers_AfterDataRefresh() override;

protected:
    fSystemManagers& window(QWidget* owner = nullptr);
    controls::Grid& grid() const;
    // "[<controller><separator><member>]", the tag of one of the shared members.
    std::string tag(const char* member, char separator = '_') const;

    virtual admin::ReferenceRights rightsFor(const clsPermission& user) const = 0;
    virtual const char* headings() const = 0;
    virtual std::shared_ptr<ado::Recordset> rows() = 0;
    // The drop-down lists of the grid's columns, after each binding.
    virtual void loadLists(controls::Grid& grid) = 0;
    // Adds the row the name box names; false when it refused (the box keeps the name).
    virtual bool addRow(const std::string& name) = 0;
    // Runs once the window has loaded its grid.
    virtual void afterLoad() {}

    forms::OwnedWindow<fSystemManagers> frm_;

private:
    admin::ReferenceRights rights_;
    std::shared_ptr<ado::Recordset> rs_;
};
