#pragma once
// "Kestrins": the Kestrin accounts (left), the point entries of the account the user is on
// (middle, with the fields of a new entry below) and the mills the current entry is allocated
// to (right, with the mill of a new allocation below). Accounts stand on their own: the window
// shows every account, whichever builder it was opened from. Names, account numbers, points and
// dates are edited in the lists and go to the database at once; a row another user changed
// since it was read is refused with the user's edit kept. Each list follows the current row of
// the one left of it, also after it is filled again.
//
// "New Account" opens fBuilderKestrinAcct, a small modal dialog for the name and the number.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class ComboBox; class DTPicker; class Grid; class TextBox; }

class fBuilderKestrin : public forms::Form {
    Q_OBJECT
public:
    fBuilderKestrin();

    controls::Grid* grdAccounts;
    controls::Grid* grdKestrin;
    controls::Grid* grdMill;
    QPushButton* cmdAccountInsert;
    QPushButton* cmdAccountDelete;
    QPushButton* cmdEntryDelete;
    QPushButton* cmdEntryInsert;
    QPushButton* cmdMillDelete;
    QPushButton* cmdMillInsert;
    QPushButton* cmdOK;
    controls::TextBox* txtPoints;
    controls::DTPicker* dtPointDate;
    controls::ComboBox* cboMill;
    QLabel* lblPoints;
    QLabel* lblDate;
    QLabel* lblAllocated;
    QLabel* lblAllocate;

    // The IDs of the current rows (-1 for a heading row, 0 for no number).
    int32_t GetCurrentKestrinAccountID(long row = -1) const;
    int32_t GetCurrentBuilderKestrinID(long row = -1) const;
    int32_t GetCurrentBuilderKestrinMillAllocID(long row = -1) const;

    void cmdAccountInsert_Click();
    void cmdAccountDelete_Click();
    void cmdEntryInsert_Click();
    void cmdEntryDelete_Click();
    void cmdMillInsert_Click();
    void cmdMillDelete_Click();
    void cmdOK_Click() { Hide(); }

protected:
    void Form_Load() override;

private:
    void PopulateKestrinAccounts();
    void PopulateKestrins(int32_t accountID);
    void PopulateMills(int32_t entryID);
    void ClearMills();
    void ClearRewards();
    // After a list is filled: the lists right of it follow its current row.
    void followAccounts();
    void followEntries();
    void reportFatal(const std::string& tag);

    std::shared_ptr<ado::Recordset> accounts_, entries_, mills_;
};

class fBuilderKestrinAcct : public forms::Form {
    Q_OBJECT
public:
    fBuilderKestrinAcct();

    controls::TextBox* txtName;
    controls::TextBox* txtAccount;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* lblName;
    QLabel* lblAccount;

    void OKButton_Click();
    void CancelButton_Click() { Hide(); }

protected:
    void Form_Load() override;
};
