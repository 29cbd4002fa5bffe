/*
 * Builds the plain Find window: one text box beside Find Next and Close in a grid layout. Find
 * Next searches the given tree through FindNextNode by a case-blind prefix of the node texts and
 * passes a hit to the calling form's SelectItem. Close unloads the window.
 */
#include "ui/fTreeFind.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/ITreeFind.h"
#include "ui/LedgraForm.h"
#include "ui/TreeFindSearch.h"
#include "ui/WindowLayout.h"

using ui_detail::Px;

fTreeFind::fTreeFind() {
    setObjectName("fTreeFind");
    setCaption("Find");
    setControlBox(false);

    Label1 = new QLabel("Find What:", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFind = new controls::TextBox(this);
    txtFind->setObjectName("txtFind");
    ui_detail::SizeTwips(txtFind, 3315, 315);
    cmdFind = new QPushButton("Find Next", this);
    cmdFind->setObjectName("cmdFind");
    ui_detail::SizeTwips(cmdFind, 1215, 375);
    CancelButton = new QPushButton("Close", this);
    CancelButton->setObjectName("CancelButton");
    ui_detail::SizeTwips(CancelButton, 1215, 375);

    // The label and the box in one row beside the two buttons, as given (twips 60 … 6030).
    auto* grid = new QGridLayout(this);
    // The right margin is 6030 − 4620 − 1215 = 195 twips and the bottom margin 1065 − 540 − 375 =
    // 150 twips, matching the 6030 × 1065 client size fixed below.
    grid->setContentsMargins(Px(60), Px(60), Px(6030 - 4620 - 1215), Px(1065 - 540 - 375));
    grid->setHorizontalSpacing(Px(1020 - 60 - 855));
    // 540 − 60 − 375 = 105 twips between Find Next and Close.
    grid->setVerticalSpacing(Px(540 - 60 - 375));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFind, 0, 3);
    grid->addWidget(CancelButton, 1, 3);
    grid->setColumnMinimumWidth(0, Px(855));
    // Column 2 is an empty gap of at least 4620 − 1020 − 3315 − 105 = 180 twips between the text
    // box and the buttons.
    grid->setColumnMinimumWidth(2, Px(4620 - 1020 - 3315 - 105));
    // The empty row 2 takes any extra height, so the label, box and buttons stay at the top.
    grid->setRowStretch(2, 1);
    ui_detail::FixClientSize(this, 6030, 1065);

    setDefaultButton(cmdFind);
    setCancelButton(CancelButton);
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fTreeFind::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fTreeFind_Form_Load]"); }
}

void fTreeFind::cmdFind_Click() {
    // Errors re-raised by FindByName, with its own tag, end here as fatal reports.
    try { FindByName(); } catch (...) { FrameWork::ReportFatalError("[fTreeFind_cmdFind_Click]"); }
}

void fTreeFind::CancelButton_Click() { Unload(); }

void fTreeFind::FindByName() {
    try {
        const std::string wanted = basic::UCase(txtFind->Text());
        // The typed length sets how much of each node's text is compared, so "ab" matches any node
        // starting "AB" in any case.
        const long length = basic::Len(wanted);
        controls::Node* hit = ui_detail::FindNextNode(
            tree_.data(), {"End of Records Found: continue searching at top?", "Item not found."},
            [&](const controls::Node& node) { return basic::UCase(basic::Left(node.Text(), length)) == wanted; });
        // A hit is dropped when callingForm_ tests false.
        if (hit && callingForm_) callingForm_->SelectItem(hit);
    } catch (...) { basic::Reraise("[fTreeFind_FindByName]"); }
}
