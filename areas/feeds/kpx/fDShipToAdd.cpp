// The view and its two controllers.
#include "areas/feeds/kpx/fDShipToAdd.h"

#include <QPointer>
#include <QPushButton>

#include "areas/feeds/kpx/IShipToAdd.h"
#include "common/forms/FrameWorkForms.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"

fDShipToAdd::fDShipToAdd() : ShipToAddForm("fDShipToAdd", 3600, false) {
    // Each button calls one member of the current controller. Errors are reported with the
    // handler's tag instead of leaving the slot. With no controller, the click does nothing.
    auto forward = [this](void (IShipToAdd::*member)(), const char* tag) {
        return [this, member, tag] {
            try {
                // The controller may unload this view: keep it for the call.
                if (auto controller = controller_) ((*controller).*member)();
            } catch (...) { FrameWork::ReportFatalError(tag); }
        };
    };
    connect(cmdOK, &QPushButton::clicked, this, forward(&IShipToAdd::cmdOKClick, "[fDShipToAdd_cmdOK_Click]"));
    connect(cmdCancel, &QPushButton::clicked, this, forward(&IShipToAdd::cmdCancelClick, "[fDShipToAdd_cmdCancel_Click]"));
    connect(cmdChooseRetailer, &QPushButton::clicked, this,
            forward(&IShipToAdd::cmdChooseRetailerClick, "[fDShipToAdd_cmdChooseRetailer_Click]"));
}

void fDShipToAdd::Form_Load() {
    try {
        // The base layout is prepared before the controller's FormLoad, so the Rovell relabelling
        // runs on top of it.
        prepare("KPXShipTo");
        if (controller_) controller_->FormLoad();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fDShipToAdd_Form_Load]"); }
}

// The view holds its controller and the controller points back to the view. Dropping the
// controller on unload lets it be freed, and its destructor then schedules the view for deletion.
void fDShipToAdd::Form_Unload(bool&) { controller_.reset(); }

void fDShipToAdd::Populate(const clsKPXSales& line) {
    try {
        if (controller_) controller_->Populate(line);
    } catch (...) { basic::Reraise("[fDShipToAdd_Populate]"); }
}

namespace {

// The controllers: each makes and owns a view of its own; the Rovell one relabels it.
class ShipToAddController : public IShipToAdd, public std::enable_shared_from_this<ShipToAddController> {
public:
    // The view_ pointer becomes null if Qt has already deleted the view, so the destructor deletes
    // only a view that still exists.
    explicit ShipToAddController(bool rovell) : rovell_(rovell) {}
    ~ShipToAddController() override {
        if (view_) view_->deleteLater();
    }

    void setCaller(IKPXShipToSink* caller) override { caller_ = caller; }
    void Populate(const clsKPXSales& line) override {
        try { view().fill(line); } catch (...) { basic::Reraise("[fDShipToAdd_Populate]"); }
    }
    void cmdCancelClick() override {
        if (view_) view_->Unload();
    }
    void cmdChooseRetailerClick() override { view().choose(); }
    // Without permission to change data, OK only closes the window. With permission, a failed
    // write keeps it open so the entries can be corrected.
    void cmdOKClick() override {
        if (mayChange() && !view().write(caller_)) return;
        view_->Unload();
    }
    void FormLoad() override {
        // view_ is set here because the view loads only through view(), which assigns view_ first.
        if (rovell_) view_->RovellLayout();
    }
    // Only 1 opens the view modally; any other value shows it modeless.
    void Show(int32_t modal) override { view().Show(modal == 1); }

private:
    bool mayChange() const { return gAppSetting().Permissions()->MayChangeData(); }
    // The first access loads the view, so its load step runs before any box is filled.
    fDShipToAdd& view() {
        // shared_from_this needs the controller to be owned by a shared_ptr, which the factory
        // functions below guarantee.
        if (!view_) {
            view_ = new fDShipToAdd();
            view_->setCaller(shared_from_this());
        }
        if (!view_->isLoaded()) {
            // The view's unload cleared its controller, so a view loaded again after closing gets
            // this controller back before its load step runs.
            if (!view_->Caller()) view_->setCaller(shared_from_this());
            view_->Load();
        }
        return *view_;
    }

    bool rovell_;
    IKPXShipToSink* caller_ = nullptr;
    QPointer<fDShipToAdd> view_;
};

class cfrmKPXShipToAdd : public ShipToAddController {
public:
    cfrmKPXShipToAdd() : ShipToAddController(false) {}
};

class cfrmROVShipToAdd : public ShipToAddController {
public:
    cfrmROVShipToAdd() : ShipToAddController(true) {}
};

}  // namespace

std::shared_ptr<IShipToAdd> MakeKPXShipToAdd() { return std::make_shared<cfrmKPXShipToAdd>(); }
std::shared_ptr<IShipToAdd> MakeROVShipToAdd() { return std::make_shared<cfrmROVShipToAdd>(); }
// Tells the two controllers apart by their dynamic type, since both share one class apart from the
// Rovell flag.
bool IsROVShipToAdd(const IShipToAdd& controller) { return dynamic_cast<const cfrmROVShipToAdd*>(&controller) != nullptr; }
