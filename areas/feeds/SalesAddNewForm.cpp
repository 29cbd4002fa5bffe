/*
 * Builds the manual sales line dialog from a feed description, laying its controls out first in
 * twips and then correcting them in pixels. It connects OK, Cancel and the two Select buttons to
 * their handlers. Form_Load sets today's date and limits the branch and customer boxes to their
 * column sizes in the feed's sales table. The Select handlers fill the product and ship-to boxes
 * through the subclass's choosers. OK checks the user's right and validates through
 * SalesAddNewErrors, and only then calls SaveRecord, which hands the insert to the subclass. Every
 * handler reports its failure under a tag built from the feed's form name.
 */
#include "areas/feeds/SalesAddNewForm.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "platform/basic/Date.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace feeds {

SalesAddNewForm::SalesAddNewForm(SalesAddNewFeed feed) : feed_(feed) {
    setObjectName(feed_.formName);
    setCaption(feed_.caption);
    const SalesAddNewLayout& at = feed_.layout;
    // top advances 420 twips per row, so the rows stand at 180, 600, 1020 and so on; each label
    // sits 30 twips lower than its box.
    int top = 180;
    auto row = [&](int label, const char* text, QWidget* control, int left, int width) {
        Label1[label] = ui_detail::LabelLeftOf(this, text, left, top + 30, 1500, 255);
        Label1[label]->setObjectName(QString("Label1_%1").arg(label));
        PlaceTwips(control, left, top, width, 315);
        top += 420;
    };
    auto box = [&](const char* name, bool locked) {
        auto* b = new controls::TextBox(this);
        b->setObjectName(name);
        b->setLocked(locked);
        return b;
    };
    dtActivityDate = new controls::DTPicker(this);
    dtActivityDate->setObjectName("dtActivityDate");
    row(0, "Activity Date:", dtActivityDate, at.boxLeft, at.dateWidth);
    row(1, "Branch:", txtWarehouse = box("txtWarehouse", false), at.boxLeft, at.textWidth);
    row(2, "Customer:", txtCustomer = box("txtCustomer", false), at.boxLeft, at.textWidth);
    row(3, "Sales Amount:", txtSalesAmt = box("txtSalesAmt", false), at.boxLeft, at.codeWidth);
    // productTop and shipToTop hold each row's top before it is placed, so its Select button lines
    // up with the box, raised by selectRaise.
    const int productTop = top;
    // Label index 7 is placed before 4 to 6 because the product row sits above the ship-to rows;
    // the indices follow the header's numbering, not screen order.
    row(7, "Major/Minor ID:", txtMajorMinorID = box("txtMajorMinorID", true), at.boxLeft, at.codeWidth);
    const int shipToTop = top;
    row(4, feed_.shipToLabel, txtShipToKey = box(feed_.shipToBoxName, true), at.boxLeft, at.codeWidth);
    row(5, "ShipTo Name:", txtShipToName = box("txtShipToName", true), at.shownLeft, at.shownWidth);
    row(6, "ShipTo Location:", txtShipToLocation = box("txtShipToLocation", true), at.shownLeft, at.shownWidth);
    cmdMajorMinorID =
        ui_detail::ButtonAt(this, "Select", "cmdMajorMinorID", at.selectLeft, productTop - at.selectRaise, at.selectWidth);
    cmdShipToKey =
        ui_detail::ButtonAt(this, "Select", feed_.shipToButtonName, at.selectLeft, shipToTop - at.selectRaise, at.selectWidth);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", at.okLeft, at.buttonTop, at.buttonWidth);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", at.cancelLeft, at.buttonTop, at.buttonWidth);
    // A buttonHeight of 0 keeps the height ButtonAt gave.
    if (at.buttonHeight > 0)
        for (QPushButton* b : {cmdOK, cmdCancel}) b->resize(b->width(), ui_detail::Px(at.buttonHeight));
    if (at.okLeft < at.cancelLeft) {
        // OK is wider than given for its caption: Cancel keeps its distance beside it.
        cmdCancel->move(std::max(cmdCancel->x(), cmdOK->geometry().right() + 1 + ui_detail::Px(150)), cmdCancel->y());
    } else {
        // Cancel, then OK at the right edge: a button wider than given grows to its left.
        for (auto [button, left] : {std::pair{cmdCancel, at.cancelLeft}, std::pair{cmdOK, at.okLeft}})
            button->move(ui_detail::Px(left + at.buttonWidth) - button->width(), button->y());
        // gap is the designed space between Cancel's right edge and OK's left edge; with okLeft
        // 2805, cancelLeft 1680 and width 975 it is 150 twips.
        const int gap = ui_detail::Px(at.okLeft - at.cancelLeft - at.buttonWidth);
        // Cancel only ever moves left, and only when OK grew far enough to cut into that gap.
        cmdCancel->move(std::min(cmdCancel->x(), cmdOK->x() - gap - cmdCancel->width()), cmdCancel->y());
    }
    if (feed_.escapeCancels) setCancelButton(cmdCancel);
    // Labels and buttons wider than their design for the font: everything moves right until
    // the widest label has its margin, and the window grows to hold the rightmost control.
    int minX = 0, maxRight = 0, maxBottom = 0;
    // minX starts at 0, so nothing moves unless a child lies within 120 twips of the left edge or
    // beyond it; a label at x = -20 px with Px(120) = 8 gives minX = -28, and everything moves
    // right by 28.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) minX = std::min(minX, child->x() - ui_detail::Px(120));
    for (QWidget* child : children) {
        child->move(child->x() - minX, child->y());
        maxRight = std::max(maxRight, child->geometry().right() + 1 + ui_detail::Px(120));
        maxBottom = std::max(maxBottom, child->geometry().bottom() + 1);
    }
    // The designed client size is a floor, so the window can only grow.
    setFixedClientSizeTwips(std::max(at.clientWidth, forms::PixelsToTwips(maxRight)),
                            std::max(at.clientHeight, forms::PixelsToTwips(maxBottom)));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Cancel hides the dialog with no check and no save.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
    connect(cmdMajorMinorID, &QPushButton::clicked, this, [this] { cmdMajorMinorID_Click(); });
    connect(cmdShipToKey, &QPushButton::clicked, this, [this] { cmdShipToKey_Click(); });
}

std::string SalesAddNewForm::tag(const char* procedure) const {
    return std::string("[") + feed_.formName + "_" + procedure + "]";
}

void SalesAddNewForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // The date starts at today on each load.
        dtActivityDate->setValue(basic::Variant(basic::Date::today()));
        // Branch and customer go to the line's text columns: no more than those hold.
        const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), feed_.salesTable, {"Warehouse", "Customer"});
        // sizes keeps the order of the names asked: Warehouse first, then Customer.
        txtWarehouse->setMaxLength(sizes[0]);
        txtCustomer->setMaxLength(sizes[1]);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void SalesAddNewForm::cmdMajorMinorID_Click() {
    try {
        int32_t id = -1;
        // A cancelled chooser leaves the box as it was, and a negative code empties it.
        if (chooseProduct(id)) txtMajorMinorID->setText(id < 0 ? std::string() : std::to_string(id));
    } catch (...) { FrameWork::ReportFatalError(tag("cmdMajorMinorID_Click")); }
}

void SalesAddNewForm::cmdShipToKey_Click() {
    try {
        const basic::Variant current(txtShipToKey->Text());
        int32_t id = -1;
        std::string name, location;
        // The chooser opens on the box's code when that is numeric, else on -1; unlike the product
        // chooser, cancelling clears all three ship-to boxes.
        if (!chooseShipTo(basic::IsNumeric(current) ? basic::CLng(current) : -1, id, name, location)) {
            txtShipToKey->setText("");
            txtShipToLocation->setText("");
            txtShipToName->setText("");
            return;
        }
        txtShipToKey->setText(std::to_string(id));
        txtShipToLocation->setText(location);
        txtShipToName->setText(name);
    } catch (...) { FrameWork::ReportFatalError(tag((std::string(feed_.shipToButtonName) + "_Click").c_str())); }
}

void SalesAddNewForm::cmdOK_Click() {
    try {
        // A user without the right to change data sees the dialog close, with nothing saved and no
        // message.
        if (!gAppSetting().Permissions()->MayChangeData()) {
            Hide();
            return;
        }
        std::string product = txtMajorMinorID->Text(), shipTo = txtShipToKey->Text(), errors;
        try {
            // SalesAddNewErrors may rewrite product and shipTo, turning an empty box into -1, so
            // both boxes are written back before any message is shown; a failure here is re-raised
            // under the ValidateForm tag.
            errors = SalesAddNewErrors(txtSalesAmt->Text(), product, shipTo);
            txtMajorMinorID->setText(product);
            txtShipToKey->setText(shipTo);
        } catch (...) { basic::Reraise(tag("ValidateForm")); }
        // After a validation message the dialog stays open with the entries kept.
        if (!errors.empty()) {
            forms::MsgBox(errors, forms::vbInformation, "Validation Error", this);
            return;
        }
        // Hide runs only once SaveRecord returns; a failed insert goes to ReportFatalError and
        // leaves the dialog shown.
        SaveRecord();
        Hide();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdOK_Click")); }
}

void SalesAddNewForm::SaveRecord() {
    // The subclass's insertLine does the saving, and any failure is re-raised tagged SaveRecord
    // for cmdOK_Click to report.
    try { insertLine(); } catch (...) { basic::Reraise(tag("SaveRecord")); }
}

}  // namespace feeds
