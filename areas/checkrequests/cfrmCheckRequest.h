#pragma once
// The check-request controller: it makes its own "Check Request Management" window, creates
// requests for newly calculated payments when the window loads, lists the open requests and
// the shown request's payment and offset lines, and applies the ticked actions under the
// person's rights (print with the approval workbook, back to processing, cancel, approve, send
// with the voucher file). The window holds it until the window unloads.
//
//   auto requests = std::make_shared<cfrmCheckRequest>();
//   requests->Open();     // shown modeless; the caller may let go at once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areas/checkrequests/CheckRequestRules.h"
#include "areas/checkrequests/IfrmCheckRequest.h"
#include "areas/checkrequests/VoucherFile.h"
#include "areas/checkrequests/fCheckRequest.h"

namespace ado { class Recordset; }

class cfrmCheckRequest : public IfrmCheckRequest, public std::enable_shared_from_this<cfrmCheckRequest> {
public:
    ~cfrmCheckRequest() override;
    std::string className() const override { return "cfrmCheckRequest"; }

    // Makes and loads the window without showing it (tests, pictures and benchmarks).
    void Prepare();
    // Prepares the window and shows it modeless.
    void Open();
    // Unloads the window (errors ignored); the window then lets go of the controller.
    void Release();

    fCheckRequest* Window() const { return frm_.get(); }
    const checkrequests::CheckRequestRights& Rights() const { return rights_; }
    // The request whose lines the lower grids show (0 for none).
    int32_t CurrentRequest() const { return currentRequest_; }

    // Writes the voucher file for the listed requests ticked for sending (as the database holds
    // the ticks), marks the requests it carries as sent and returns them (none when no file was
    // written: the person may not send, nothing ready, the dialog cancelled, the write failed).
    // Requests the file cannot carry and ticked requests not ready are named in a message.
    std::vector<int32_t> VoucherInterfaceFileWrite(const std::string& sIDsFromCheckRequestGrid);

    void Form_Load() override;
    void Form_Resize() override;
    void cmdProcessSelected_Click() override;
    void cmdAddJE_Click() override;
    void UpdateVendorListInGrid() override;
    void grdCheckRequests_BeforeEdit(int32_t row, int32_t col, bool& cancel) override;
    void grdCheckRequests_AfterEdit(int32_t row, int32_t col) override;
    void grdCheckRequests_ValidateEdit(controls::Grid& grid) override;
    void grdCheckRequests_ChangeEdit(controls::Grid& grid) override;
    void grdCheckRequests_Click(controls::Grid& grid) override;
    void grdCheckRequests_AfterRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) override;

protected:
    controls::Grid& requestGrid() override;

private:
    fCheckRequest& window();
    checkrequests::CheckRequestRights readRights() const;
    void applyRights();
    std::string GetIDsFromCheckRequestGrid() const;
    // The request number of the request grid's current row, 0 without a data row.
    int32_t requestOfCurrentRow() const;
    void PopulateCheckRequestGrid();
    void PopulateCheckRequestDetailGrid();
    void PopulateJournalEntryGrid();
    void PopulateLowerGrids();
    void SetGridHeadings();
    void SetGridHeadingsDetail();
    void SetGridHeadingsJournalEntry();
    void GridSettings(controls::Grid& grid);
    std::string vendorList(bool withStreet) const;
    // Binds a fresh recordset to the grid; the one it held before is closed once replaced.
    void bind(controls::Grid& grid, std::shared_ptr<ado::Recordset>& held, std::shared_ptr<ado::Recordset> fresh);
    // The count in the first field of a counting query's one row.
    static long countOf(const std::shared_ptr<ado::Recordset>& rs);
    bool confirm(checkrequests::Step step, long n);
    // "Requests Not Sent", naming the requests left out of a file and those not ready (nothing
    // when there are none).
    void sayNotSent(const std::vector<checkrequests::LeftOut>& leftOut,
                    const std::vector<checkrequests::LeftOut>& notReady);
    void printApprovalWorkbook(const std::string& list);

    forms::OwnedWindow<fCheckRequest> frm_;
    checkrequests::CheckRequestRights rights_;
    int32_t currentRequest_ = 0;
    bool detailShown_ = false;
    bool bPrintAll_ = false;
    bool loading_ = false;
    std::shared_ptr<ado::Recordset> requests_, detail_, offsets_;
};
