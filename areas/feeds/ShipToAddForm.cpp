/*
 * Builds an add-ship-to window's column of seven labelled text boxes, plus a hidden Super Group
 * box and the Choose Retailer, OK and Cancel buttons, then fills, checks and writes a new ship-to
 * from them. The boxes come either from a fixed twip grid, with rows 420 apart from 180, or from a
 * ShipToAddLayout given box by box. A window's load calls prepare to centre it, empty the boxes
 * and cap their lengths; RovellLayout may then reorder the boxes and set rovell_, which fillFrom,
 * chooseRetailer and writeShipTo read. regionID_ holds the retailer chooseRetailer picked, and
 * writeShipTo runs validEntries, fillRecord and AddRow in that order before telling the caller.
 */
#include "areas/feeds/ShipToAddForm.h"

#include <QPushButton>
#include <algorithm>

#include "areas/feeds/kpx/IKPXShipToSink.h"
#include "data/clsFeedSales.h"
#include "data/clsFeedShipTo.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "common/forms/NumbersForms.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "platform/forms/Dialogs.h"
#include "ui/WindowLayout.h"
#include "ui/fChooseRetailer.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace feeds {

namespace {

// Twips for the fixed grid: the box column's left edge, the first row's top, the row pitch and the
// label width. For example, row 3 (Store No) has its top at 180 + 3 × 420 = 1440.
constexpr int kBoxLeft = 1680, kFirstTop = 180, kRowHeight = 420, kLabelWidth = 1500;


}  // namespace

ShipToAddForm::ShipToAddForm(const char* name, int boxWidth, bool chooseBeside) {
    setObjectName(name);
    setCaption("Add New Ship To");
    ui_detail::DialogFrame(*this);
    // Each box is 315 twips high, set at the top of its row in the box column.
    auto box = [&](const char* boxName, int row, int width) {
        auto* b = new controls::TextBox(this);
        b->setObjectName(boxName);
        PlaceTwips(b, kBoxLeft, kFirstTop + row * kRowHeight, width, 315);
        return b;
    };
    // Each label is placed left of the box column, 30 twips below its box's top, and stored in
    // Label1 under `index`, so RovellLayout and the layout constructor can reach it as
    // Label1[index].
    auto label = [&](int index, const char* caption, int row) {
        QLabel* l = ui_detail::LabelLeftOf(this, caption, kBoxLeft, kFirstTop + row * kRowHeight + 30, kLabelWidth, 255);
        l->setObjectName(QString("Label1_%1").arg(index));
        Label1.Add(index, l);
    };
    // Rows in the KPX layout; the Super Group box lies where the Ship To ID box lies.
    label(0, "Retailer Name:", 0);
    txtRetailer = box("txtRetailer", 0, boxWidth);
    label(1, "Ship To ID:", 1);
    txtShipToID = box("txtShipToID", 1, 1200);
    // Super Group shares row 1 with Ship To ID and stays hidden until RovellLayout swaps the two.
    txtSuperBroup = box("txtSuperBroup", 1, boxWidth);
    txtSuperBroup->setVisible(false);
    label(2, "Branch:", 2);
    txtBranch = box("txtBranch", 2, boxWidth);
    label(3, "Store No:", 3);
    txtStoreNo = box("txtStoreNo", 3, 1200);
    label(4, "Location:", 4);
    txtLocation = box("txtLocation", 4, boxWidth);
    label(5, "State:", 5);
    txtState = box("txtState", 5, 900);
    label(6, "Matched Retailer:", 6);
    txtRetailerRegionDesc = box("txtRetailerRegionDesc", 6, boxWidth);
    // Locked, because only chooseRetailer fills it.
    txtRetailerRegionDesc->setLocked(true);
    // The button column starts 180 twips right of the boxes; with a boxWidth of 3000 it is at 1680
    // + 3000 + 180 = 4860.
    const int buttonsLeft = kBoxLeft + boxWidth + 180;
    // Beside: level with row 6, 30 twips higher (180 + 2520 − 30 = 2670), in the button column.
    // Otherwise it sits below the last row at 180 + 2940 + 60 = 3180, with its left edge at 120.
    const int chooseTop = chooseBeside ? kFirstTop + 6 * kRowHeight - 30 : kFirstTop + 7 * kRowHeight + 60;
    const int chooseLeft = chooseBeside ? buttonsLeft : 120;
    cmdChooseRetailer = ui_detail::ButtonAt(this, "Choose Retailer", "cmdChooseRetailer", chooseLeft, chooseTop, 1400);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", buttonsLeft, kFirstTop, 1000);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", buttonsLeft, kFirstTop + 480, 1000);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    // The width reaches past the further right of Choose Retailer and OK by 180 twips. The height
    // reaches 240 twips below the lowest control: the Matched Retailer box when Choose Retailer
    // sits beside it, else the button itself.
    const int right = std::max(cmdChooseRetailer->geometry().right(), cmdOK->geometry().right()) + Px(180);
    const int bottom = (chooseBeside ? txtRetailerRegionDesc->geometry().bottom() : cmdChooseRetailer->geometry().bottom()) +
                       Px(240);
    setFixedSize(right, bottom);
}

ShipToAddForm::ShipToAddForm(const char* name, const ShipToAddLayout& layout) {
    setObjectName(name);
    setCaption("Add New Ship To");
    ui_detail::DialogFrame(*this);
    // Indexes 0 to 6 of captions, names, boxTops and Label1 all mean the same row.
    static const char* const captions[] = {"Retailer Name:", "Ship To ID:", "Branch:", "Store No:",
                                           "Location:",      "State:",      "Matched Retailer:"};
    static const char* const names[] = {"txtRetailer", "txtShipToID", "txtBranch", "txtStoreNo",
                                        "txtLocation", "txtState",    "txtRetailerRegionDesc"};
    controls::TextBox* boxes[7];
    for (int i = 0; i < 7; ++i) {
        boxes[i] = new controls::TextBox(this);
        boxes[i]->setObjectName(names[i]);
        PlaceTwips(boxes[i], layout.boxLeft, layout.boxTops[i], layout.boxWidth, layout.boxHeight);
        // Matched Retailer's label has its own column in the layout.
        const bool last = i == 6;
        auto* l = new QLabel(captions[i], this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int left = last ? layout.lastLabelLeft : layout.labelLeft;
        const int width = last ? layout.lastLabelWidth : layout.labelWidth;
        // As wide as its text needs, still ending where the column ends.
        const int right = Px(left + width);
        // With labelLeft 120 and labelWidth 1500, the right edge is Px(1620). A text wider than
        // Px(1500) starts left of 120, possibly at a negative x, which the shift below corrects.
        const int pixels = std::max(Px(width), l->sizeHint().width());
        l->setGeometry(right - pixels, Px(layout.boxTops[i]), pixels, Px(layout.boxHeight));
        l->setObjectName(QString("Label1_%1").arg(i));
        Label1.Add(i, l);
    }
    txtRetailer = boxes[0];
    txtShipToID = boxes[1];
    txtBranch = boxes[2];
    txtStoreNo = boxes[3];
    txtLocation = boxes[4];
    txtState = boxes[5];
    txtRetailerRegionDesc = boxes[6];
    txtRetailerRegionDesc->setLocked(true);
    // Only the Rovell layout shows it; kept so every add window has the same boxes.
    txtSuperBroup = new controls::TextBox(this);
    txtSuperBroup->setObjectName("txtSuperBroup");
    PlaceTwips(txtSuperBroup, layout.boxLeft, layout.boxTops[1], layout.boxWidth, layout.boxHeight);
    txtSuperBroup->setVisible(false);
    cmdChooseRetailer = ui_detail::ButtonAt(this, "Choose Retailer", "cmdChooseRetailer", layout.chooseLeft,
                                            layout.chooseTop, layout.chooseWidth);
    // ButtonAt takes only a width; the height comes from the layout.
    cmdChooseRetailer->resize(cmdChooseRetailer->width(), Px(layout.chooseHeight));
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", layout.cancelLeft, layout.buttonsTop, layout.buttonWidth);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", layout.okLeft, layout.buttonsTop, layout.buttonWidth);
    for (QPushButton* b : {cmdCancel, cmdOK}) b->resize(b->width(), Px(layout.buttonHeight));
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    // The layout's width, unless Choose Retailer plus 120 twips reaches further.
    setFixedSize(std::max(Px(layout.width), cmdChooseRetailer->geometry().right() + Px(120)), Px(layout.height));
    // Labels wider in this font than their column push the boxes and buttons right.
    int labelsLeft = width();
    for (int i = 0; i < 7; ++i) labelsLeft = std::min(labelsLeft, Label1[i]->x());
    const int margin = Px(60);
    // For example, if the leftmost label is at Px(20) against a margin of Px(60), extra is 40
    // pixels. WidenFrom is given the box column's edge and that amount, and the labels move by the
    // same amount in the loop below.
    if (labelsLeft < margin) {
        const int extra = margin - labelsLeft;
        ui_detail::WidenFrom(this, Px(layout.boxLeft), extra);
        for (int i = 0; i < 7; ++i) Label1[i]->move(Label1[i]->x() + extra, Label1[i]->y());
    }
    // Buttons wider than designed keep apart, the window growing for them.
    const int gap = Px(105);
    if (cmdCancel->geometry().right() + gap > cmdOK->x()) cmdOK->move(cmdCancel->geometry().right() + gap, cmdOK->y());
    // OK's new position can pass the window edge, so the width grows to keep 90 twips after OK.
    if (cmdOK->geometry().right() + Px(90) > width()) setFixedSize(cmdOK->geometry().right() + Px(90), height());
}

// Run on each load, so a window reused for the next ship-to starts empty, including the hidden
// Super Group box.
void ShipToAddForm::prepare(const char* table) {
    FrameWork::FormCenter(*this);
    for (controls::TextBox* b : {txtRetailer, txtShipToID, txtSuperBroup, txtBranch, txtStoreNo, txtLocation, txtState,
                                 txtRetailerRegionDesc})
        b->setText("");
    Numbers::ForceTextBoxNumeric(txtShipToID, true);
    Numbers::ForceTextBoxNumeric(txtStoreNo, true);
    // The loop pairs the i-th returned size with the i-th box below: Retailer Name, Branch,
    // Location and State, in the same order as the column names.
    const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), table, {"RetailerName", "Branch", "StoreLocation", "State"});
    controls::TextBox* const boxes[] = {txtRetailer, txtBranch, txtLocation, txtState};
    for (size_t i = 0; i < sizes.size(); ++i) boxes[i]->setMaxLength(sizes[i]);
}

void ShipToAddForm::RovellLayout() {
    // Only labels 0 to 2 change; each keeps its right edge while growing to fit the new text.
    Label1[0]->setText("Super Group:");
    Label1[1]->setText("Buying Group:");
    Label1[2]->setText("Retailer Name:");
    for (int i : {0, 1, 2}) {
        QLabel* l = Label1[i];
        const int right = l->geometry().right();
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
        l->move(right - l->width() + 1, l->y());
    }
    // The boxes rotate: Branch moves to Super Group's row 1 (now "Buying Group:"), Super Group
    // moves to Retailer's row 0, and Retailer takes Branch's old row 2. branchTop is kept because
    // Branch moves first.
    const int branchTop = txtBranch->y();
    txtBranch->move(txtBranch->x(), txtSuperBroup->y());
    txtSuperBroup->move(txtSuperBroup->x(), txtRetailer->y());
    txtRetailer->move(txtRetailer->x(), branchTop);
    txtShipToID->setVisible(false);
    txtSuperBroup->setVisible(true);
    rovell_ = true;
}

void ShipToAddForm::fillFrom(const clsKPXSales& line) {
    txtRetailer->setText(line.ShiptoName());
    // A line with no ship-to number shows "0", which ShipToAddErrors then receives as the ID text.
    txtShipToID->setText(line.ImportShipToID().isNull() ? std::string("0") : feeds::VariantText(line.ImportShipToID()));
    // An empty customer is stored as Null: its box stays empty.
    if (rovell_) {
        // In the Rovell layout the customer goes to Store No, and the Branch box, now labelled
        // Buying Group, takes the buying group.
        txtStoreNo->setText(feeds::VariantText(line.Customer()));
        txtBranch->setText(line.BuyingGroup());
    } else {
        txtBranch->setText(feeds::VariantText(line.Customer()));
    }
    txtLocation->setText(line.ShipToCity());
    txtState->setText(line.ShipToState());
    if (rovell_) txtSuperBroup->setText(line.SuperGroup());
}

void ShipToAddForm::fillFromLine(const clsFeedSales& line) {
    txtRetailer->setText(line.ShiptoName());
    txtShipToID->setText(line.ImportShipToID().isNull() ? std::string("0") : feeds::VariantText(line.ImportShipToID()));
    txtBranch->setText(feeds::VariantText(line.Customer()));
    txtLocation->setText(line.ShipToCity());
    txtState->setText(line.ShipToState());
}

void ShipToAddForm::chooseRetailer() {
    auto& chooser = forms::Default<fChooseRetailer>();
    // The previous choice is preselected; the Rovell layout narrows the list to "CAD".
    chooser.LoadData(regionID_, rovell_ ? "CAD" : "");
    chooser.ShowModal();
    // A cancelled chooser leaves regionID_ and the Matched Retailer text as they were.
    if (chooser.FormCancel()) return;
    regionID_ = chooser.RetailerRegionID();
    txtRetailerRegionDesc->setText(chooser.RetailerRegionDesc());
    cmdOK->setFocus();
}

bool ShipToAddForm::validEntries(int32_t& shipToID,
                                 const std::function<bool(const std::string&, int32_t)>& onFile) {
    // An empty text means accepted; shipToID is then the number to write.
    std::string errors = ShipToAddErrors(txtRetailer->Text(), txtShipToID->Text(), rovell_, shipToID);
    // The name and number know a ship-to: a second one with both would be refused by the
    // database, so it is refused here with the entries kept.
    if (errors.empty() && onFile && onFile(txtRetailer->Text(), shipToID)) errors = "That Ship-To is already on file.\r\n";
    if (errors.empty()) return true;
    forms::MsgBox(errors, forms::vbInformation | forms::vbOKOnly, "Validation Error", this);
    return false;
}

void ShipToAddForm::fillRecord(clsFeedShipTo& shipTo, int32_t shipToID) const {
    shipTo.setBranch(basic::Variant(txtBranch->Text()));
    shipTo.setRetailerName(txtRetailer->Text());
    // A regionID_ of 0 or less is stored as Null, meaning no retailer chosen.
    shipTo.setRetailerRegionID(regionID_ > 0 ? basic::Variant(regionID_) : basic::Variant::Null());
    shipTo.setShipToID(shipToID);
    shipTo.setState(basic::Variant(txtState->Text()));
    shipTo.setStoreLocation(basic::Variant(txtLocation->Text()));
    shipTo.setStoreNo(basic::Variant(txtStoreNo->Text()));
}

bool ShipToAddForm::writeShipTo(IKPXShipToSink* caller, const std::string& code) {
    int32_t shipToID = 0;
    // No onFile check is passed here, so only ShipToAddErrors decides.
    if (!validEntries(shipToID)) return false;
    auto shipTo = gDB().CreateKPXShipTo();
    fillRecord(*shipTo, shipToID);
    // The code is "ROV" in the Rovell layout or when the caller passes "ROV"; otherwise it is
    // empty.
    shipTo->AddRow(rovell_ || code == "ROV" ? "ROV" : "");
    // AddRow has already run, so with no caller the record is added but nobody is told.
    if (caller) caller->AddNewKPXShipTo(shipTo, txtRetailerRegionDesc->Text());
    return true;
}

}  // namespace feeds
