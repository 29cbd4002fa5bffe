#pragma once
// The controller of the rebate program notes: it owns the notes of one program and region
// (clsRebateNotes) and the window that shows them (fNotesEditor), binds the window's grid to
// the notes, stamps each changed note with the time and the user, and adds and deletes notes.
//
//   auto notes = std::make_shared<cfrmRebateNotesEdit>();
//   notes->setConnectString(gDB().Connection());
//   notes->setRegionTypeCode("B");
//   notes->setRebateProgramID(programID);
//   notes->Form_OpenWith("B", regionID, name);   // modal; nothing opens for region 0
//
// A note's text goes to the database when its cell is left, and a note still being typed when
// the window closes goes too; a write another user's change refuses is reported and keeps the
// typed text (and the window, when it was closing).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/FormController.h"

class SQLExec;
class clsRebateNotes;
class fNotesEditor;
namespace ado { class Recordset; }

class cfrmRebateNotesEdit : public forms::FormController, public std::enable_shared_from_this<cfrmRebateNotesEdit> {
public:
    cfrmRebateNotesEdit();

    // The notes grid's columns, as the notes give them.
    static constexpr long kID = 0, kNote = 4, kDateCreated = 7, kLastModified = 8, kCreatedBy = 9, kModifiedBy = 10;
    ~cfrmRebateNotesEdit() override;
    std::string className() const override { return "cfrmRebateNotesEdit"; }

    void setConnectString(const std::string& connectString);
    void setCancel(bool cancel) { cancel_ = cancel; }
    // A new set of notes for the region; the grid is read again.
    void setRegionID(int32_t id);
    void setRegionTypeCode(const std::string& code);
    void setRebateProgramID(int32_t id);

    void mnuEditAdd();
    void mnuEditDelete();
    // Shows the notes of the region modally and returns when the window has closed; for region
    // 0 nothing opens.
    void Form_OpenWith(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName);

    void HandleEvent(const std::string& name, forms::EventArgs& args) override;

    // The window while it is open, else nullptr.
    fNotesEditor* Window() const;
    bool Loading() const { return loading_; }

private:
    void Reload();
    void PopulateGrid();
    void Layout();
    void ValidateEdit(long row, long col);
    void AfterEdit(long row, long col);
    // Ends an edit still open: false when the database refused it.
    bool commitEdit();
    std::string tag(const char* procedure) const { return std::string("[cfrmRebateNotesEdit_") + procedure + "]"; }

    std::shared_ptr<SQLExec> exec_;
    std::shared_ptr<clsRebateNotes> notes_;
    forms::OwnedWindow<fNotesEditor> frm_;
    std::shared_ptr<ado::Recordset> details_;
    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    int32_t rebateProgramID_ = 0;
    bool loading_ = true;
    bool cancel_ = false;
    // The stamps the edit being validated asks for, set once it is written.
    long stampRow_ = -1;
    bool stampCreated_ = false;
};
