#pragma once
// The add-ship-to dialogs. Two designs of one dialog, "Add New Ship To":
//   - fKPXShipToAdd, a self-contained window (KPX layout): the review window shows it modally,
//     filled from a KPX line; the ship-to maintenance window shows its own one modeless and
//     empty for "Insert New";
//   - the controllers behind IShipToAdd, each driving a passive view fDShipToAdd of its own:
//     cfrmROVShipToAdd relabels the view for Rovell lines (Super Group, Buying Group, the "CAD"
//     retailers, the code "ROV"), cfrmKPXShipToAdd keeps the KPX layout. The review window makes
//     one per request when it shows Rovell data and drives it only through this interface.
// The view holds its controller until it unloads; the controller holds the (unloaded) view
// until the window that made it lets go.
#include <cstdint>
#include <memory>

class IKPXShipToSink;
class clsKPXSales;

class IShipToAdd {
public:
    virtual ~IShipToAdd() = default;
    virtual void setCaller(IKPXShipToSink* caller) = 0;
    virtual void Populate(const clsKPXSales& line) = 0;
    virtual void cmdCancelClick() = 0;
    virtual void cmdChooseRetailerClick() = 0;
    virtual void cmdOKClick() = 0;
    virtual void FormLoad() = 0;
    virtual void Show(int32_t modal) = 0;
};

std::shared_ptr<IShipToAdd> MakeKPXShipToAdd();   // a new cfrmKPXShipToAdd
std::shared_ptr<IShipToAdd> MakeROVShipToAdd();   // a new cfrmROVShipToAdd
bool IsROVShipToAdd(const IShipToAdd& controller);   // a cfrmROVShipToAdd
