#pragma once
// The passive add-ship-to view: the boxes and buttons of "Add New Ship To", every event handed
// to its controller (IShipToAdd.h), which it holds until it unloads.
#include <memory>
#include <string>

#include "areas/feeds/ShipToAddForm.h"

class IShipToAdd;

class fDShipToAdd : public feeds::ShipToAddForm {
    Q_OBJECT
public:
    fDShipToAdd();

    void setCaller(std::shared_ptr<IShipToAdd> controller) { controller_ = std::move(controller); }
    const std::shared_ptr<IShipToAdd>& Caller() const { return controller_; }
    void Populate(const clsKPXSales& line);
    // The controllers' steps, on this view.
    void fill(const clsKPXSales& line) { fillFrom(line); }
    void choose() { chooseRetailer(); }
    bool write(IKPXShipToSink* caller) { return writeShipTo(caller, ""); }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    std::shared_ptr<IShipToAdd> controller_;
};
