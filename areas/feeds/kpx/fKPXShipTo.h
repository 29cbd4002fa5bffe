#pragma once
// "KPX ShipTo Entry" ("Rovell ShipTo Entry" for the Rovell feed), the ship-to maintenance
// window (areas/feeds/ShipToForm.h) of the KPX review window's feed, with its own add dialog.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/ShipToForm.h"
#include "areas/feeds/kpx/IKPXShipToSink.h"

class clsKPXShipToImport;
class fKPXShipToAdd;

class fKPXShipTo : public feeds::ShipToForm, public IKPXShipToSink {
    Q_OBJECT
public:
    fKPXShipTo();
    ~fKPXShipTo() override;

    const std::string& FeedCode() const { return code_; }
    // The add dialog this window keeps (nullptr until the first Insert New).
    fKPXShipToAdd* AddDialog() const { return addDialog_.data(); }

    // A ship-to just stored by the add dialog: appended as the last row.
    void AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) override;

    // Called with each ship-to importer before it runs, so a test can steer it.
    static std::function<void(clsKPXShipToImport&)>& ImportHook();

protected:
    void loadFeed() override;
    void openAddDialog() override;
    feeds::ShipToImportRun importList(clsProgBarMgr& progress) override;

private:
    QPointer<fKPXShipToAdd> addDialog_;
};
