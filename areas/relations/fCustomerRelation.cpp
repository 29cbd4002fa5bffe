/*
 * Window that shows a customer's relations as a tree with check boxes, plus terms, notes and
 * allocation boxes, and hands each user action to the controller given to setParentObject. The
 * controller fills the tree from LoadData, answers node checks and clicks, takes text edits box by
 * box, and saves on OK. The window itself keeps only a loading flag, flags for tree and text
 * changes, and the last text of each box. With no controller set, checks, clicks and edits reach
 * nothing, and OK (for a user who may write) only hides the window.
 */
#include "areas/relations/fCustomerRelation.h"

#include <QLabel>
#include <QPushButton>

#include "areas/relations/IfrmCustomerRelation.h"
#include "areas/relations/RelationLayout.h"
#include "areas/relations/RelationRules.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

fCustomerRelation::fCustomerRelation() {
    setObjectName("fCustomerRelation");
    setCaption("Customer Relationships");
    ui_detail::DialogFrame(*this);
    setFixedClientSizeTwips(6375, 6060);

    // The caption lines up with the tree below it rather than sitting against the window's edge.
    Label1 = ui_detail::LabelAt(this, "Distributors For:", 120, 60, 255);
    Label1->setObjectName("Label1");
    lblRetailName = new QLabel(this);
    lblRetailName->setObjectName("lblRetailName");
    relations::layout::AfterLabel(Label1, lblRetailName, 1320, 60, 2535);
    tvCust = new controls::TreeView(this);
    tvCust->setObjectName("tvCust");
    PlaceTwips(tvCust, 120, 420, 4335, 3255);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 5040, 420, 1215);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 5040, 1080, 1215);
    setCancelButton(cmdCancel);
    Label2[1] = ui_detail::LabelAt(this, "Allocation (1 = 100%)", 4560, 1920, 255);
    Label2[1]->setObjectName("Label2_1");
    txtAllocate = new controls::TextBox(this);
    txtAllocate->setObjectName("txtAllocate");
    PlaceTwips(txtAllocate, 5160, 2280, 975, 285);
    txtContractTerms = new controls::MultiLineTextBox(this);
    txtContractTerms->setObjectName("txtContractTerms");
    Label2[0] = new QLabel("Contract Terms:", this);
    Label2[0]->setObjectName("Label2_0");
    relations::layout::LabelledBox(Label2[0], txtContractTerms, 1260, 3900, 6195, 735, 4080);
    txtNotes = new controls::MultiLineTextBox(this);
    txtNotes->setObjectName("txtNotes");
    Label2[2] = new QLabel("Notes:", this);
    Label2[2]->setObjectName("Label2_2");
    // The notes box lines up with the terms box.
    relations::layout::LabelledBox(Label2[2], txtNotes, forms::PixelsToTwips(txtContractTerms->x()), 4740, 6195, 735, 4980);
    sbar = new controls::StatusBar(this);
    sbar->setObjectName("sbar");
    pbar = new controls::ProgressBar(this);
    pbar->setObjectName("pbar");
    PlaceTwips(pbar, 60, 5820, 4335, 210);
    pbar->setVisible(false);

    // The allocation's caption is wider in our font than the design allows: it keeps its place,
    // the buttons and the allocation box move right and the window grows.
    ui_detail::WidenFrom(this, Px(5000), Label2[1]->x() + Label2[1]->sizeHint().width() + Px(60) - width());
    ui_detail::DockStatusBar(this, sbar);

    connect(tvCust, &controls::TreeView::NodeCheck, this, [this](controls::Node* n) { tvCust_NodeCheck(n); });
    connect(tvCust, &controls::TreeView::NodeClick, this, [this](controls::Node* n) { tvCust_NodeClick(n); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(txtContractTerms, &controls::MultiLineTextBox::Change, this, [this] { textChange(Box::Terms); });
    connect(txtNotes, &controls::MultiLineTextBox::Change, this, [this] { textChange(Box::Notes); });
    connect(txtAllocate, &controls::TextBox::Change, this, [this] { textChange(Box::Allocation); });
}

fCustomerRelation::~fCustomerRelation() = default;

std::shared_ptr<IfrmCustomerRelation> fCustomerRelation::parent() const { return controllerAs<IfrmCustomerRelation>(); }

void fCustomerRelation::setParentObject(std::shared_ptr<IfrmCustomerRelation> controller) {
    try {
        setController(nullptr);
        // The allocation box and its caption are hidden only for the distributor window, which is
        // known by its class name.
        const bool hideAllocation = controller && controller->className() == "cfrmRetailDistroRelation";
        setController(std::move(controller));
        txtAllocate->setVisible(!hideAllocation);
        Label2[1]->setVisible(!hideAllocation);
    } catch (...) { FrameWork::ReportFatalError("[fCustomerRelation_ParentObject]"); }
}

void fCustomerRelation::Form_Load() {
    // loading_ stays set for the whole load, so text changes made meanwhile are not counted as
    // edits.
    ui::LoadingFlag loading(loading_);
    try {
        FrameWork::FormCenter(*this);
        TreeViewMaint::SetTreeViewCheckboxes(*tvCust);
        cmdOK->setEnabled(relations::SignedInUserMayWrite());
        // Each showing starts with nothing changed and no cancel.
        formCancel_ = treeChanged_ = textChanged_ = false;
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fCustomerRelation_Form_Load]"); }
}

void fCustomerRelation::LoadData(const std::string& customerRegionName) {
    try {
        lblRetailName->setText(QString::fromStdString(customerRegionName));
        // The flag covers only the controller's load, so the texts it fills count as shown, not as
        // edits.
        ui::LoadingFlag loading(loading_);
        if (auto controller = parent()) controller->LoadRelatedCustomers();
    } catch (...) { basic::Reraise("[fCustomerRelation_LoadData]"); }
}

void fCustomerRelation::tvCust_NodeCheck(controls::Node* node) {
    try {
        // Any tick marks the tree as changed, which Cancel then asks about.
        treeChanged_ = true;
        if (auto controller = parent()) controller->tvCustNodeCheck(node);
    } catch (...) { FrameWork::ReportFatalError("[fCustomerRelation_tvCust_NodeCheck]"); }
}

void fCustomerRelation::tvCust_NodeClick(controls::Node* node) {
    try {
        if (auto controller = parent()) controller->RetrieveRelationship(node);
    } catch (...) { FrameWork::ReportFatalError("[fCustomerRelation_tvCust_NodeClick]"); }
}

void fCustomerRelation::textChange(Box box) {
    // Indexed by Box: terms 0, notes 1, allocation 2, the same index used for shown_ and limits_.
    static const char* const tags[] = {"[fCustomerRelation_txtContractTerms_Change]", "[fCustomerRelation_txtNotes_Change]",
                                       "[fCustomerRelation_txtAllocate_Change]"};
    const size_t i = static_cast<size_t>(box);
    // A text longer than its column is cut first; the cut raises this change again.
    if (box != Box::Allocation && ui::KeepWithin(box == Box::Terms ? *txtContractTerms : *txtNotes, limits_[i]))
        return;
    const std::string text = box == Box::Terms   ? txtContractTerms->Text()
                             : box == Box::Notes ? txtNotes->Text()
                                                 : txtAllocate->Text();
    // Only a real change counts: a box given the text it already shows changes nothing.
    if (loading_ || text == shown_[i]) {
        // The text is remembered even while loading, so the first real edit is compared with what
        // was loaded.
        shown_[i] = text;
        return;
    }
    shown_[i] = text;
    try {
        auto controller = parent();
        if (!controller) return;
        controls::Node* node = tvCust->SelectedItem();
        if (box == Box::Terms) {
            controller->txtContractTermsChange(node, text);
        } else if (box == Box::Notes) {
            controller->txtNotesChange(node, text);
        } else {
            // The allocation reaches the controller as the value AllocationOf reads from the text.
            controller->txtAllocateChange(node, relations::AllocationOf(text));
        }
        // Only a change that reached the controller is flagged for Cancel's question; an exception
        // leaves the flag as it was.
        textChanged_ = true;
    } catch (...) { FrameWork::ReportFatalError(tags[i]); }
}

void fCustomerRelation::cmdOK_Click() {
    try {
        // OK is disabled for a user who may not write; should it still be clicked, nothing is
        // saved or closed.
        if (!relations::SignedInUserMayWrite()) return;
        auto controller = parent();
        if (controller) {
            ui::BusyPointer busy(*this);
            // The allocation box's current text goes to the controller for the selected node
            // before the save.
            controller->txtAllocateChange(tvCust->SelectedItem(), relations::AllocationOf(txtAllocate->Text()));
            // The user may answer a question of the save by going back to the window.
            if (!controller->SaveRelationship()) return;
            // cmdOKClick runs only after a save that went through.
            controller->cmdOKClick();
        }
        Hide();
    } catch (...) {
        // The pointer is set back to the default before the error is reported.
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError("[fCustomerRelation_cmdOK_Click]");
    }
}

void fCustomerRelation::cmdCancel_Click() {
    try {
        // ConfirmCancel is told whether anything changed; when it returns false the window stays
        // open.
        if (!relations::ConfirmCancel(treeChanged_ || textChanged_)) return;
        formCancel_ = true;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fCustomerRelation_cmdCancel_Click]"); }
}

void fCustomerRelation::Form_QueryUnload(bool&, int) {}

void fCustomerRelation::Form_Unload(bool&) {}
