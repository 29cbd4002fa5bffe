#pragma once
// What the invoicing and receipts controllers share: their window (fSturdonReceipts, made anew
// by each controller and holding it until it unloads), the Sturdon builders' tree with the
// builder to open on, the builder's invoice and invoice list, the buttons (OK, Cancel, new,
// save, delete), the change question when another builder is chosen, the "Please select a
// Builder first." guard and the user's rights.
//
//   auto invoicing = std::make_shared<cfrmSturdonInvoicing>();
//   invoicing->setConnectString(gDB().Connection());
//   invoicing->setRegionToOpen(regionID);      // the builder shown in the plan window
//   invoicing->setRegionTypeCode("B");         // fills the window and shows it modeless
#include <memory>
#include <string>

#include "areas/sturdon/IfrmSturdonReceipts.h"
#include "areas/sturdon/SturdonRules.h"
#include "areas/sturdon/fSturdonReceipts.h"

class clsSturdonInvoice;

class SturdonReceiptsController : public IfrmSturdonReceipts,
                                  public std::enable_shared_from_this<SturdonReceiptsController> {
public:
    SturdonReceiptsController();
    ~SturdonReceiptsController() override;

    void setConnectString(const std::string& connectString);
    void setCancel(bool cancel) { cancel_ = cancel; }
    // The builder region the window opens on; its first builder when that one is not in the tree.
    void setRegionToOpen(int32_t regionID) { regionToOpen_ = regionID; }
    // Fills the window without showing it.
    void Prepare(const std::string& regionTypeCode);
    // Prepare, then shows the window modeless.
    void setRegionTypeCode(const std::string& regionTypeCode);
    // False when the record shown was to be stored and another user's change stopped it; what
    // was to follow the save (another record, the close) then does not happen.
    virtual bool Save() = 0;

    void TreeView_NodeClick(const std::string& nodeKey) override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    // OK, Cancel, new (2), save (3) and delete (4), once a builder is loaded; new and delete
    // are the controller's own.
    void CommandButton_Click(int16_t index) override;
    // Locks what may no longer change on an older record.
    virtual void setFormLocked(bool locked) = 0;

    clsSturdonInvoice* Invoice() const { return invoice_.get(); }

    fSturdonReceipts* Window() const { return frm_.get(); }
    const sturdon::SturdonRights& Rights() const { return rights_; }
    // Unloads the window (errors ignored), which lets go of the controller.
    void Release();
    // OK (saves on closing) and Cancel (closes without saving).
    void Close(bool cancel);

protected:
    fSturdonReceipts& window();
    void readRights();
    // The builder loaded (0: none), whether the record on screen has changes, and loading one.
    virtual int32_t regionShown() const = 0;
    virtual bool HasChanges() const = 0;
    virtual void LoadCustomer(int32_t regionID) = 0;
    virtual bool CanSave() = 0;
    // The buttons new and delete, for a user who may change data.
    virtual void NewRecord() = 0;
    virtual void DeleteRecord() = 0;
    // Shows the record chosen and its totals.
    virtual void PopulateForm() = 0;
    virtual void CalculateTotals() = 0;
    // The message of the first box whose entry is refused (as leaving it refuses it), or nothing.
    virtual std::optional<std::string> Refusal() = 0;
    // Shows the refusal, if any: true when there is one, and then nothing may be stored.
    bool refusedEntry();
    // Fills the invoice list with the builder's invoices and chooses the newest; false when
    // there is none.
    bool fillInvoices(int32_t regionID);
    // True when the user cancelled.
    bool ConfirmChange();
    // True when a builder is loaded; else the "Please select a Builder first." message.
    bool builderLoaded();
    void PopulateTree();

    std::string connectString_;
    forms::OwnedWindow<fSturdonReceipts> frm_;
    std::string regionTypeCode_;
    int32_t regionToOpen_ = 0;
    bool loading_ = true;
    bool cancel_ = false;
    sturdon::SturdonRights rights_;
    std::shared_ptr<clsSturdonInvoice> invoice_;
};
