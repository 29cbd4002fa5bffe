#include "ui/BoundListWindow.h"

#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "data/StoredRowCheck.h"
#include "platform/ado/Backend.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridEntry.h"
#include "ui/LedgraForm.h"

namespace ui {

BoundListWindow::BoundListWindow(const char* name, const char* caption, const char* listName)
    : list_(new controls::Grid(this)), name_(name) {
    setObjectName(name);
    setCaption(caption);
    setMinMaxButtons(false);
    list_->setObjectName(listName);
    cmdInsert = new QPushButton("Insert", this);
    cmdInsert->setObjectName("cmdInsert");
    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    OKButton = new QPushButton("Done", this);
    OKButton->setObjectName("OKButton");
    for (QPushButton* button : {cmdInsert, cmdDelete, OKButton}) button->setAutoDefault(false);

    const std::string list = listName;
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(list_, &controls::Grid::AfterDataRefresh, this, [this, list] {
        try { afterDataRefresh(); } catch (...) { FrameWork::ReportFatalError(tag(list + "_AfterDataRefresh")); }
    });
    connect(list_, &controls::Grid::ValidateEdit, this, [this, list](long row, long col, bool& cancel) {
        try {
            if (!rights_.change || RefusalOpen()) cancel = true;
            else validateEdit(row, col, cancel);
        } catch (...) { FrameWork::ReportFatalError(tag(list + "_ValidateEdit")); }
    });
    // A write the database refuses (a value its column does not take, another user's change):
    // the cell keeps what the user typed, and Escape puts the stored value back.
    connect(list_, &controls::Grid::DataError, this, [this](int, const std::string& description) {
        SayRefused(*list_, "The change could not be stored: " + description, forms::vbExclamation, this->caption());
    });
}

void BoundListWindow::Form_Load() {
    try {
        rights_ = rightsFor(*gAppSetting().Permissions());
        cmdInsert->setEnabled(rights_.change);
        cmdDelete->setEnabled(rights_.change);
        list_->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void BoundListWindow::cmdInsert_Click() {
    try {
        if (rights_.change) insertRow();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdInsert_Click")); }
}

void BoundListWindow::cmdDelete_Click() {
    try {
        if (rights_.change) deleteRow();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdDelete_Click")); }
}

long BoundListWindow::currentDataRow() const {
    const long row = list_->Row();
    return row >= list_->FixedRows() && row < list_->Rows() ? row : -1;
}

void BoundListWindow::removeRow(long row) {
    try {
        list_->RemoveItem(row);
    } catch (const basic::Error& e) {
        if (!IsChangedByOther(e)) throw;
        FrameWork::ReportChangedByOther(e);
        refill();
    }
}

std::string BoundListWindow::tag(const std::string& procedure) const { return "[" + name_ + "_" + procedure + "]"; }

}  // namespace ui
