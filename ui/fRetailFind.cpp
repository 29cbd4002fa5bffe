/*
 * Builds the retailer Find window in a grid layout. Find Next searches the tree set by
 * setRetailTreeView, either by name prefix or by store number, through the shared FindNextNode
 * using kRetailerTexts. A hit goes to the window holding the tree, which must be an IRetailFind.
 * Errors in the searches are re-raised with their tag and reported as fatal by the button handler.
 */
#include "ui/fRetailFind.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <unordered_map>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/RecordsetRows.h"
#include "ui/TreeFindSearch.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"

using ui_detail::Px;

namespace {
// Both search kinds use these texts. The not-found text is also shown when the region recordset is
// closed or empty.
const ui_detail::TreeFindTexts kRetailerTexts{"End of Retailers Found: continue searching at top?", "Retailer not found."};
}

fRetailFind::fRetailFind() {
    setObjectName("fRetailFind");
    setCaption("Find");
    setControlBox(false);

    Label1 = new QLabel("Find What:", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFind = new controls::TextBox(this);
    txtFind->setObjectName("txtFind");
    ui_detail::SizeTwips(txtFind, 3315, 315);
    fraSearchBy = new QGroupBox("Search By", this);
    fraSearchBy->setObjectName("fraSearchBy");
    optName = new controls::OptionButton("Name", fraSearchBy);
    optName->setObjectName("optName");
    optStoreNo = new controls::OptionButton("Store Number", fraSearchBy);
    optStoreNo->setObjectName("optStoreNo");
    auto* options = new QHBoxLayout(fraSearchBy);
    // The left margin of 240 twips puts the first option at 300 twips inside the frame. The
    // spacing of 1500 − 300 − 735 = 465 twips starts the second option 1500 twips in.
    options->setContentsMargins(Px(300 - 60), Px(60), Px(60), Px(60));
    options->setSpacing(Px(1500 - 300 - 735));
    options->addWidget(optName);
    options->addWidget(optStoreNo);
    options->addStretch(1);
    cmdFind = new QPushButton("Find Next", this);
    cmdFind->setObjectName("cmdFind");
    ui_detail::SizeTwips(cmdFind, 1215, 375);
    CancelButton = new QPushButton("Close", this);
    CancelButton->setObjectName("CancelButton");
    ui_detail::SizeTwips(CancelButton, 1215, 375);

    // The search text above the frame of options, the two buttons on the right.
    auto* grid = new QGridLayout(this);
    // The right margin is 6030 − 4680 − 1215 = 135 twips and the bottom margin 1545 − 660 − 735 =
    // 150 twips, matching the 6030 × 1545 client size fixed below.
    grid->setContentsMargins(Px(60), Px(180), Px(6030 - 4680 - 1215), Px(1545 - 660 - 735));
    grid->setHorizontalSpacing(Px(1020 - 60 - 855));
    grid->setVerticalSpacing(Px(660 - 180 - 315));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    // The frame spans rows 1–2 and columns 0–1. Find Next spans rows 0–1 at their bottom and Close
    // sits at the top of row 2. Column 2 is an empty gap of at least 4680 − 1020 − 3315 = 345
    // twips.
    grid->addWidget(fraSearchBy, 1, 0, 2, 2);
    grid->addWidget(cmdFind, 0, 3, 2, 1, Qt::AlignBottom);
    grid->addWidget(CancelButton, 2, 3, Qt::AlignTop);
    grid->setColumnMinimumWidth(0, Px(855));
    grid->setColumnMinimumWidth(2, Px(4680 - 1020 - 3315));
    ui_detail::FixClientSize(this, 6030, 1545);

    // Enter runs Find Next and Escape runs Close.
    setDefaultButton(cmdFind);
    setCancelButton(CancelButton);
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fRetailFind::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Every load selects Name, so a reopened window always starts with a name search.
        optName->setValue(true);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailFind_Form_Load]"); }
}

void fRetailFind::cmdFind_Click() {
    try {
        // With neither option chosen, the user is asked to pick a search type and nothing is
        // searched.
        if (optName->Value()) FindByName();
        else if (optStoreNo->Value()) FindByStoreNo();
        else forms::MsgBox("Please select a search type.", forms::vbOKOnly, "By Name or StoreNo?");
    } catch (...) { FrameWork::ReportFatalError("[fRetailFind_cmdFind_Click]"); }
}

void fRetailFind::CancelButton_Click() { Unload(); }

void fRetailFind::selectRetailer(controls::Node* node) {
    // tree_ is a QPointer, so a destroyed tree yields null here. That null, or a window that is
    // not an IRetailFind, raises the error below.
    auto* editor = dynamic_cast<IRetailFind*>(tree_ ? tree_->window() : nullptr);
    if (!editor)
        basic::Raise(basic::err::ObjectVariableNotSet, "fRetailFind", "Object variable or With block variable not set");
    editor->SelectRetailer(node);
}

void fRetailFind::FindByName() {
    try {
        // Both sides are upper-cased, and only the first length characters of a node's text are
        // compared, so "sm" matches "Smith's".
        const std::string wanted = basic::UCase(txtFind->Text());
        const long length = basic::Len(wanted);
        controls::Node* hit = ui_detail::FindNextNode(tree_.data(), kRetailerTexts, [&](const controls::Node& node) {
            return basic::UCase(basic::Left(node.Text(), length)) == wanted;
        });
        if (hit) selectRetailer(hit);
    } catch (...) { basic::Reraise("[fRetailFind_FindByName]"); }
}

void fRetailFind::FindByStoreNo() {
    try {
        // The recordset is read fresh on every click, so store numbers changed since the last
        // search are seen.
        auto rs = gDB().GetRetailerRegionRecordset();
        if (rs->State() != ado::adStateOpen || (rs->BOF() && rs->EOF_())) {
            forms::MsgBox(kRetailerTexts.notFound, forms::vbOKOnly, "Not Found");
            return;
        }
        // Each region's store number, read once for the whole search (the first row of an ID
        // wins); a node whose region has no row has the empty text.
        std::unordered_map<int32_t, std::string> storeNumbers;
        try {
            // emplace keeps the first row for a repeated RetailerRegionID and ignores later ones.
            ui_detail::ForEachRow(*rs, [&] {
                storeNumbers.emplace((*rs)(basic::Variant("RetailerRegionID")).toLong(),
                                     basic::UCase(ui_detail::TextOrEmpty((*rs)(basic::Variant("RetailerStoreNo")))));
            });
        } catch (...) { basic::Reraise("[fRetailFind_GetStoreNo]"); }
        // Store numbers such as 12a are found however they were typed or stored.
        const std::string wanted = basic::UCase(txtFind->Text());
        controls::Node* hit = ui_detail::FindNextNode(tree_.data(), kRetailerTexts, [&](const controls::Node& node) {
            // The node's key from GetNodeKey is looked up among the region IDs read above.
            auto it = storeNumbers.find(TreeViewMaint::GetNodeKey(&node, ""));
            // The whole store number must match, not a prefix: "12" does not find "12A".
            return (it == storeNumbers.end() ? std::string() : it->second) == wanted;
        });
        if (hit) selectRetailer(hit);
    } catch (...) { basic::Reraise("[fRetailFind_FindByStoreNo]"); }
}
