#pragma once
// "Tamber ShipTo Entry", the ship-to maintenance window (areas/feeds/ShipToForm.h) of the
// Tamber feed, with its own modeless add dialog. The review window opens it with Tools >
// ShipTo Maintenance.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/ShipToForm.h"
#include "areas/feeds/tamber/ITamberShipToSink.h"

class clsTamberShipToImport;
class fTamberShipToAdd;

class fTamberShipTo : public feeds::ShipToForm, public ITamberShipToSink {
    Q_OBJECT
public:
    fTamberShipTo();
    ~fTamberShipTo() override;

    // The add dialog this window keeps (nullptr until the first Insert New).
    fTamberShipToAdd* AddDialog() const { return addDialog_.data(); }

    // A ship-to just stored by the add dialog: appended as the last row.
    void AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo,
                            const std::string& retailerRegionDesc) override;

    // Called with each ship-to importer before it runs, so a test can steer it.
    static std::function<void(clsTamberShipToImport&)>& ImportHook();

protected:
    void openAddDialog() override;
    feeds::ShipToImportRun importList(clsProgBarMgr& progress) override;

private:
    QPointer<fTamberShipToAdd> addDialog_;
};
