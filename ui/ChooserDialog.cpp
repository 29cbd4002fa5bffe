#include "ui/ChooserDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDBTree.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/CustomerTreeFill.h"
#include "ui/LedgraForm.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"

namespace ui_detail {

ChooserDialog::ChooserDialog(const char* name, const char* caption, const char* treeName, const char* labelName,
                             const char* textName)
    : name_(name) {
    setObjectName(name);
    setCaption(caption);
    setControlBox(false);

    tree_ = new controls::TreeView(this);
    tree_->setObjectName(treeName);
    SizeTwips(tree_, 4275, 4695);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("cmdOK");
    SizeTwips(ok_, 1215, 375);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("cmdCancel");
    SizeTwips(cancel_, 1215, 375);
    label_ = new QLabel("Selected:", this);
    label_->setObjectName(labelName);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chosenText_ = new controls::TextBox(this);
    chosenText_->setObjectName(textName);
    // Only shows the choice: nothing typed there would be read.
    chosenText_->setLocked(true);
    SizeTwips(chosenText_, 3495, 315);
    noSelection_ = new QPushButton("No Selection", this);
    noSelection_->setObjectName("cmdNoSelection");
    noSelection_->setToolTip("Click here to choose NOT to choose.");
    SizeTwips(noSelection_, 1095, 435);

    // The tree with the choice below it on the left; OK and Cancel, then No Selection, on the right.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Px(120), Px(60), Px(5880 - 4560 - 1215), Px(5820 - 4920 - 435));
    grid->setHorizontalSpacing(Px(4560 - 120 - 4275));
    grid->setVerticalSpacing(Px(4920 - 60 - 4695));
    auto* chosenRow = new QHBoxLayout;
    chosenRow->setSpacing(Px(840 - 120 - 675));
    chosenRow->addWidget(label_);
    chosenRow->addWidget(chosenText_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(Px(1080 - 420 - 375));
    buttons->addSpacing(Px(420 - 60));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    grid->addWidget(tree_, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addLayout(chosenRow, 1, 0);
    grid->addWidget(noSelection_, 1, 1, Qt::AlignLeft);
    FixClientSize(this, 5880, 5820);

    // Enter chooses only where a window names its default button: a dialog would otherwise
    // make the first button the default when it opens.
    for (QPushButton* button : {ok_, cancel_, noSelection_}) button->setAutoDefault(false);
    setCancelButton(cancel_);
    connect(tree_, &controls::TreeView::NodeClick, this, [this](controls::Node* node) { nodeClicked(node); });
    connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(noSelection_, &QPushButton::clicked, this, [this] { noSelectionClicked(); });
}

std::string ChooserDialog::tag(const char* procedure, char separator) const {
    return "[" + name_ + separator + procedure + "]";
}

void ChooserDialog::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        formCancel_ = false;
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void ChooserDialog::fill(clsDBTree& reader, const char* idColumn, const char* textColumn, const char* parentColumn) {
    tree_->Clear();
    AddTreeGenerations(*tree_, reader, {idColumn, textColumn, parentColumn},
                       [](int32_t id) { return TreeViewMaint::GetKeyString(id, false); }, "", "", nullptr);
}

controls::Node* ChooserDialog::chosenNode() const {
    return chosen_ > 0 ? TreeViewMaint::TreeViewGetNode(*tree_, TreeViewMaint::GetKeyString(chosen_, false)) : nullptr;
}

std::string ChooserDialog::chosenText() const {
    // An ID without a node (deleted since the caller read it, or outside the tree's filter)
    // has no text to give: the tree's "Element not found" reaches the caller.
    return chosen_ > 0 ? tree_->node(TreeViewMaint::GetKeyString(chosen_, false))->Text() : std::string();
}

void ChooserDialog::showChosen(controls::Node* node) {
    if (node) tree_->setSelectedItem(node);
    chosenText_->setText(node ? node->Text() : std::string("[None]"));
}

void ChooserDialog::nodeClicked(controls::Node* node) {
    try {
        chosen_ = TreeViewMaint::GetNodeKey(node, "");
        showChosen(node);
    } catch (...) { FrameWork::ReportFatalError(tag(tree_->objectName().toStdString().append("_NodeClick").c_str(), '.')); }
}

void ChooserDialog::cancelClicked() {
    try {
        formCancel_ = true;
        chosen_ = -1;
        Hide();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdCancel_Click")); }
}

void ChooserDialog::noSelectionClicked() {
    try {
        chosen_ = 0;
        selectChosen();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdNoSelection_Click")); }
}

}  // namespace ui_detail
