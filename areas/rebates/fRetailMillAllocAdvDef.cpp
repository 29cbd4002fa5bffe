/*
 * Runs the Mill Rebate Definition dialog for one region and one mill. InitForm loads or creates
 * the mill's allocation definition and ticks its stored product, state and retailer criteria.
 * Criteria the lists no longer hold are added as ticked entries carrying
 * rebates::kNoLongerAvailable. InitForm searches the product and state lists that Form_Load fills,
 * so those must be loaded first. OK checks rights, then checks that each switched-on kind has a
 * choice. In one unit of work it stores the definition and adds or removes criteria to match the
 * screen, and a failed removal undoes the whole save. The caller reads FormCancelled, then unloads
 * the dialog.
 */
#include "areas/rebates/fRetailMillAllocAdvDef.h"

#include <QLabel>
#include <QPushButton>

#include "areas/rebates/MillAllocSteps.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsDBTree.h"
#include "data/clsProduct.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Variant.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/FormsGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"

#include <algorithm>

namespace {


// Criteria that could not be removed: the save stops and is undone.
constexpr int32_t kCriterionKept = basic::err::UserBase + 0x5EB;

// A database null becomes an empty string instead of reaching CStr.
std::string text(const basic::Variant& v) { return v.isNull() ? std::string() : basic::CStr(v); }

// Each criterion of a definition's list, in the list's order.
template <class List, class F> void forEachCriterion(const List& list, F f) {
    // The criteria lists are indexed from 1 up to Count, so an empty list calls nothing.
    for (long i = 1; i <= list.Count(); ++i) f(list.Item(i));
}

}  // namespace

fRetailMillAllocAdvDef::fRetailMillAllocAdvDef() {
    using ui_detail::PlaceTwips;
    setObjectName("fRetailMillAllocAdvDef");
    setCaption("Mill Rebate Definition");
    setMinMaxButtons(false);
    Label1 = new QLabel("Definition For:", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtMillName = new controls::TextBox(this);
    txtMillName->setObjectName("txtMillName");
    txtMillName->setLocked(true);
    chkProduct = new controls::CheckBox("...By Product", this);
    chkProduct->setObjectName("chkProduct");
    chkState = new controls::CheckBox("...By State", this);
    chkState->setObjectName("chkState");
    chkRetailer = new controls::CheckBox("...By Retailer", this);
    chkRetailer->setObjectName("chkRetailer");
    lstProducts = new controls::ListBox(this);
    lstProducts->setObjectName("lstProducts");
    // Each click toggles one item, so several products can be chosen at once.
    lstProducts->setMultiSelect(controls::ListBox::MultiSelectSimple);
    lstStates = new controls::ListBox(this);
    lstStates->setObjectName("lstStates");
    lstStates->setMultiSelect(controls::ListBox::MultiSelectSimple);
    // Sorted, so an entry added later for an unavailable state lands at its sorted place. Its
    // index comes from NewIndex, not from the list's end.
    lstStates->setSorted(true);
    tvRetailers = new controls::TreeView(this);
    tvRetailers->setObjectName("tvRetailers");
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");

    PlaceTwips(Label1, 180, 120, 975, 255);
    PlaceTwips(txtMillName, 1200, 60, 1935, 315);
    PlaceTwips(chkProduct, 180, 600, 1515, 375);
    PlaceTwips(chkState, 2040, 600, 1215, 375);
    PlaceTwips(chkRetailer, 3540, 600, 1215, 375);
    PlaceTwips(lstProducts, 120, 1020, 1575, 2010);
    PlaceTwips(lstStates, 1980, 1020, 1215, 2010);
    PlaceTwips(tvRetailers, 3480, 1020, 2715, 2055);
    PlaceTwips(CancelButton, 3660, 3240, 1215, 375);
    PlaceTwips(OKButton, 4980, 3240, 1215, 375);
    // The captions need more room in this font than in the design's: each grows to its text.
    for (auto* box : {chkProduct, chkState, chkRetailer}) box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());
    // The name box moves right so it starts 45 twips past the widened label, and never moves left.
    txtMillName->move(std::max(txtMillName->x(), Label1->x() + Label1->width() + ui_detail::Px(45)), txtMillName->y());
    setFixedClientSizeTwips(6345, 3735);
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);

    connect(chkProduct, &controls::CheckBox::Click, this, [this] { chkProduct_Click(); });
    connect(chkState, &controls::CheckBox::Click, this, [this] { chkState_Click(); });
    connect(chkRetailer, &controls::CheckBox::Click, this, [this] { chkRetailer_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

fRetailMillAllocAdvDef::~fRetailMillAllocAdvDef() = default;

// ---- loading ----

void fRetailMillAllocAdvDef::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Check boxes are switched on before any node exists. SelectRetailers and SaveRetailers
        // read and write the nodes' checks.
        TreeViewMaint::SetTreeViewCheckboxes(*tvRetailers);
        LoadProductList(*gDB().GetProducts());
        LoadStateList(*gDB().GetAllRetailerRegionStates(0));
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef.Form_Load]"); }
}

void fRetailMillAllocAdvDef::LoadProductList(ado::Recordset& rs) {
    try {
        lstProducts->Clear();
        // The recordset is read from its current position to its end.
        for (; !rs.EOF_(); rs.MoveNext()) {
            lstProducts->AddItem(text(rs(basic::Variant("ProductDesc"))));
            // ItemData holds the product type ID. SelectProducts and SaveProducts match stored
            // criteria by this number, not by the shown text.
            lstProducts->setItemData(lstProducts->NewIndex(), basic::CLng(rs(basic::Variant("ProductTypeID"))));
            // A name wider than the list scrolls into view instead of being cut.
            lstProducts->WidenHorizontalExtent(
                lstProducts->fontMetrics().horizontalAdvance(QString::fromStdString(lstProducts->List(lstProducts->NewIndex()))) + 8);
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_LoadProductList]"); }
}

void fRetailMillAllocAdvDef::LoadStateList(ado::Recordset& rs) {
    try {
        lstStates->Clear();
        for (; !rs.EOF_(); rs.MoveNext()) {
            const basic::Variant state = rs(basic::Variant("RetailerStoreState"));
            // Null states are skipped, so only store states that have a value are listed.
            if (!state.isNull()) lstStates->AddItem(basic::CStr(state));
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_LoadStateList]"); }
}

void fRetailMillAllocAdvDef::InitForm(std::shared_ptr<clsRetailerRegion> region, int32_t millID,
                                      const std::string& millName) {
    try {
        region_ = std::move(region);
        millID_ = millID;
        // With no region, ID 0 is used both for the lookup and for a new definition.
        const int32_t regionID = region_ ? region_->RetailerRegionID() : 0;
        definition_ = gDB().GetRetailMillAllocObject(regionID, millID);
        if (!definition_) {
            // Stored by OK only: a cancelled first definition leaves nothing behind.
            definition_ = gDB().CreateRetailMillAlloc();
            definition_->setRetailerRegionID(regionID);
            definition_->setMillID(basic::Variant(millID));
        }
        // Cleared first, so each InitForm reports only the criteria missing for this mill.
        unavailable_.clear();
        // The tree is filled before SelectRetailers looks nodes up by key. The product and state
        // lists come from Form_Load.
        LoadRetailers();
        SelectProducts();
        SelectStates();
        SelectRetailers();
        txtMillName->setText(millName);
        if (!unavailable_.empty()) {
            std::string list;
            for (const auto& what : unavailable_) list += "\r\n    " + what;
            forms::MsgBox("Some of this mill's stored criteria are no longer available:" + list +
                              "\r\n\r\nThey are shown ticked. Take their ticks off and press OK to drop them, "
                              "or press OK as they are to keep them.",
                          forms::vbInformation, "Mill Rebate Definition");
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_InitForm]"); }
}

void fRetailMillAllocAdvDef::LoadRetailers() {
    try {
        auto reader = gDB().GetRetailerRegionTree(region_ ? region_->RetailerRegionID() : 0, -1, false, "");
        tvRetailers->Clear();
        // Execute is called again and again. The first recordset it returns gives the root nodes.
        // Each later one gives children, added under the node keyed by their parent ID. The loop
        // stops at a missing, closed or empty recordset.
        for (bool first = true;; first = false) {
            auto rs = reader->Execute();
            if (!rs || rs->State() != ado::adStateOpen || (rs->BOF() && rs->EOF_())) break;
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                const std::string nodeText = text((*rs)(basic::Variant("RetailerRegionDesc")));
                // Keys are built from the region ID by GetKeyString, the same way SelectRetailers
                // builds the key it looks up.
                const std::string key = TreeViewMaint::GetKeyString(basic::CLng((*rs)(basic::Variant("RetailerRegionID"))), false);
                if (first) {
                    TreeViewMaint::TreeViewAddRoot(*tvRetailers, nodeText, key, "", "");
                } else {
                    const std::string parent =
                        TreeViewMaint::GetKeyString(basic::CLng((*rs)(basic::Variant("RetailerRegionParentID"))), false);
                    TreeViewMaint::AddTreeChild(*tvRetailers, parent, nodeText, key, "", "")->EnsureVisible();
                }
            }
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef.LoadRetailers]"); }
}

void fRetailMillAllocAdvDef::noteUnavailable(const std::string& what) { unavailable_.push_back(what); }

void fRetailMillAllocAdvDef::SelectProducts() {
    try {
        FormsGeneric::ListBoxClearSelection(*lstProducts);
        // Any stored criterion ticks the kind's check box, so a definition with one product
        // criterion opens with By Product on.
        forEachCriterion(*definition_->Products(), [&](const std::shared_ptr<clsRetailMillAllocByProduct>& criterion) {
            chkProduct->setValue(1);
            const int32_t product = basic::CLng(criterion->ProductTypeID());
            // Searches ItemData for the product ID from item 0. A negative index means the product
            // is not listed.
            int16_t index = FormsGeneric::FindListBoxItemData(*lstProducts, product, 0);
            if (index < 0) {
                // A product no longer listed: kept on screen, ticked, for the user to decide.
                std::string name;
                if (auto stored = gDB().GetProduct(product)) name = text(stored->ProductDesc());
                // Used when the product record is gone or has no description, for example "Product
                // 42".
                if (name.empty()) name = "Product " + std::to_string(product);
                // The mark is stripped again by stateOfEntry when a message or a stored value
                // needs the bare name.
                lstProducts->AddItem(name + rebates::kNoLongerAvailable);
                lstProducts->setItemData(lstProducts->NewIndex(), product);
                index = static_cast<int16_t>(lstProducts->NewIndex());
                noteUnavailable("Product: " + name);
            }
            lstProducts->setSelected(index, true);
        });
        // A kind with no stored criteria keeps its list disabled until its check box is ticked.
        if (chkProduct->Value() == 0) EnableProducts(false);
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_SelectProducts]"); }
}

// Strips the kNoLongerAvailable mark from a list or node text. A text without the mark, or one
// that is only the mark, comes back unchanged, since the length test is strict.
std::string fRetailMillAllocAdvDef::stateOfEntry(const std::string& entry) {
    const std::string mark = rebates::kNoLongerAvailable;
    if (entry.size() > mark.size() && entry.compare(entry.size() - mark.size(), mark.size(), mark) == 0)
        return entry.substr(0, entry.size() - mark.size());
    return entry;
}

void fRetailMillAllocAdvDef::SelectStates() {
    try {
        FormsGeneric::ListBoxClearSelection(*lstStates);
        forEachCriterion(*definition_->States(), [&](const std::shared_ptr<clsRetailMillAllocByState>& criterion) {
            chkState->setValue(1);
            const std::string state = criterion->RetailStoreState();
            int16_t index = FormsGeneric::FindListBoxEntryExact(*lstStates, state, -1);
            if (index < 0) {
                // The marked entry is added to the sorted list, and NewIndex gives the place it
                // landed, so the right item is selected.
                lstStates->AddItem(state + rebates::kNoLongerAvailable);
                index = static_cast<int16_t>(lstStates->NewIndex());
                // Recorded so that InitForm names it in its message once all three kinds are
                // loaded.
                noteUnavailable("State: " + state);
            }
            lstStates->setSelected(index, true);
        });
        if (chkState->Value() == 0) EnableStates(false);
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef.SelectStates]"); }
}

void fRetailMillAllocAdvDef::SelectRetailers() {
    try {
        TreeViewMaint::TreeViewClearSelection(*tvRetailers);
        forEachCriterion(*definition_->Retailers(), [&](const std::shared_ptr<clsRetailMillAllocByRetailer>& criterion) {
            chkRetailer->setValue(1);
            const int32_t id = basic::CLng(criterion->RetailerRegionID());
            const std::string key = TreeViewMaint::GetKeyString(id, false);
            // Looked up by the same key LoadRetailers gave each region's node.
            controls::Node* node = TreeViewMaint::TreeViewGetNode(*tvRetailers, key);
            if (!node) {
                // A region that left the retailer's tree: shown apart, ticked.
                std::string name;
                // A failed lookup of the region costs only its name, and the entry still appears
                // as "Region <id>".
                try {
                    if (auto region = gDB().GetRetailerRegion(id)) name = region->RetailerRegionDesc();
                } catch (const basic::Error&) {
                }
                if (name.empty()) name = "Region " + std::to_string(id);
                // Added as an extra root so it can be unchecked later. SaveRetailers walks every
                // node, roots included, and reads the ID from this key.
                node = TreeViewMaint::TreeViewAddRoot(*tvRetailers, name + rebates::kNoLongerAvailable, key, "", "");
                noteUnavailable("Store: " + name);
            }
            node->setChecked(true);
        });
        if (chkRetailer->Value() == 0) EnableRetailers(false);
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_SelectRetailers]"); }
}

// ---- the three kinds switched on and off ----

void fRetailMillAllocAdvDef::EnableProducts(bool enabled) {
    try { lstProducts->setEnabled(enabled); }
    catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_EnableProducts]"); }
}

void fRetailMillAllocAdvDef::EnableStates(bool enabled) {
    try { lstStates->setEnabled(enabled); }
    catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_EnableStates]"); }
}

void fRetailMillAllocAdvDef::EnableRetailers(bool enabled) {
    try {
        tvRetailers->setEnabled(enabled);
        // Nodes are indexed from 1. Each gets the window or the button-face back color, so a
        // disabled tree also looks disabled.
        for (int i = 1; i <= tvRetailers->NodeCount(); ++i)
            tvRetailers->nodeAt(i)->setBackColor(enabled ? forms::vbWindowBackground : forms::vbButtonFace);
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_EnableRetailers]"); }
}

void fRetailMillAllocAdvDef::chkProduct_Click() {
    // Only the value 1 counts as ticked. Any other value disables the list.
    try { EnableProducts(chkProduct->Value() == 1); }
    catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef_chkProduct_Click]"); }
}

void fRetailMillAllocAdvDef::chkState_Click() {
    try { EnableStates(chkState->Value() == 1); }
    catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef_chkState_Click]"); }
}

void fRetailMillAllocAdvDef::chkRetailer_Click() {
    try { EnableRetailers(chkRetailer->Value() == 1); }
    catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef_chkRetailer_Click]"); }
}

// ---- OK and Cancel ----

bool fRetailMillAllocAdvDef::AnyProductsSelected() const {
    try { return FormsGeneric::IsListBoxAnySelected(*lstProducts); }
    catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_AnyProductsSelected]"); }
}

bool fRetailMillAllocAdvDef::AnyStatesSelected() const {
    try { return FormsGeneric::IsListBoxAnySelected(*lstStates); }
    catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_AnyStatesSelected]"); }
}

bool fRetailMillAllocAdvDef::AnyRetailersSelected() const {
    try { return TreeViewMaint::IsTreeViewAnySelected(*tvRetailers); }
    catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_AnyRetailersSelected]"); }
}

bool fRetailMillAllocAdvDef::ValidateForm(std::string& message) {
    try {
        // Each kind is passed as two flags: whether it is switched on and whether anything is
        // chosen. DefinitionProblems' text is appended to message, and the form is valid only if
        // message is still empty afterwards.
        message += rebates::DefinitionProblems({chkProduct->Value() == 1, AnyProductsSelected()},
                                               {chkState->Value() == 1, AnyStatesSelected()},
                                               {chkRetailer->Value() == 1, AnyRetailersSelected()});
        return message.empty();
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_ValidateForm]"); }
}

void fRetailMillAllocAdvDef::SaveProducts() {
    try {
        // Every listed product is walked, including the marked ones. With By Product off, or the
        // item not selected, its criterion is removed. Otherwise a criterion is added unless one
        // is stored already. A false result from a removal raises kCriterionKept, which stops the
        // save.
        for (int i = 0; i < lstProducts->ListCount(); ++i) {
            const int32_t product = lstProducts->ItemData(i);
            if (chkProduct->Value() == 0 || !lstProducts->Selected(i)) {
                if (!definition_->RemoveProduct(product))
                    basic::Raise(kCriterionKept, "[fRetailMillAllocAdvDef_SaveProducts]",
                                 "The product \"" + stateOfEntry(lstProducts->List(i)) + "\" could not be removed.");
            } else if (!definition_->ProductExists(product)) {
                auto criterion = gDB().CreateRetailMillAllocByProduct();
                // The definition's ID is set by now, because OKButton_Click adds the definition's
                // row before this step.
                criterion->setRetailMillAllocID(definition_->RetailMillAllocID());
                criterion->setProductTypeID(basic::Variant(product));
                // The criterion's row is added at once, inside the caller's unit of work.
                criterion->AddRow();
                definition_->AddProduct(criterion);
            }
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_SaveProducts]"); }
}

void fRetailMillAllocAdvDef::SaveStates() {
    try {
        for (int i = 0; i < lstStates->ListCount(); ++i) {
            // The mark is stripped, so an unavailable state is matched and stored by its bare
            // name.
            const std::string state = stateOfEntry(lstStates->List(i));
            // The stored criterion of this entry, found as the list finds it: without regard
            // to letter case, and removed by its own text.
            std::string stored;
            bool found = false;
            forEachCriterion(*definition_->States(), [&](const std::shared_ptr<clsRetailMillAllocByState>& criterion) {
                // Only the first matching criterion counts. Its own text is kept, because the list
                // entry may differ from it in letter case.
                if (!found && rebates::SameState(criterion->RetailStoreState(), state)) {
                    stored = criterion->RetailStoreState();
                    found = true;
                }
            });
            if (chkState->Value() == 0 || !lstStates->Selected(i)) {
                // Unlike products and retailers, an unselected state with no stored criterion is
                // not removed. RemoveState is asked only about texts the definition holds.
                if (found && !definition_->RemoveState(stored))
                    basic::Raise(kCriterionKept, "[fRetailMillAllocAdvDef_SaveStates]",
                                 "The state \"" + stored + "\" could not be removed.");
            } else if (!found) {
                auto criterion = gDB().CreateRetailMillAllocByState();
                criterion->setRetailMillAllocID(definition_->RetailMillAllocID());
                criterion->setRetailStoreState(state);
                criterion->AddRow();
                definition_->AddState(criterion);
            }
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_SaveStates]"); }
}

void fRetailMillAllocAdvDef::SaveRetailers() {
    try {
        // Every node, at any depth, is compared with the stored retailers by the region ID in its
        // key.
        for (int i = 1; i <= tvRetailers->NodeCount(); ++i) {
            controls::Node* node = tvRetailers->nodeAt(i);
            const int32_t id = TreeViewMaint::GetNodeKey(node);
            if (chkRetailer->Value() == 0 || !node->Checked()) {
                if (!definition_->RemoveRetailer(id))
                    basic::Raise(kCriterionKept, "[fRetailMillAllocAdvDef_SaveRetailers]",
                                 "The store \"" + stateOfEntry(node->Text()) + "\" could not be removed.");
            } else if (!definition_->RetailerExists(id)) {
                auto criterion = gDB().CreateRetailMillAllocByRetailer();
                criterion->setRetailMillAllocID(definition_->RetailMillAllocID());
                criterion->setRetailerRegionID(basic::Variant(id));
                criterion->AddRow();
                definition_->AddRetailer(criterion);
            }
        }
    } catch (...) { basic::Reraise("[fRetailMillAllocAdvDef_SaveRetailers]"); }
}

void fRetailMillAllocAdvDef::OKButton_Click() {
    try {
        if (!rebates::MillStepRightsOf(gAppSetting().Permissions().get()).mayStore) {
            forms::MsgBox(rebates::kMayNotChangeData, forms::vbInformation, "Mill Rebate Definition");
            return;
        }
        std::string message;
        if (!ValidateForm(message)) {
            forms::MsgBox(message, forms::vbInformation, "Validation Error");
            return;
        }
        try {
            // The definition and every change of its criteria go together, or none does.
            UnitOfWork unit;
            // A new definition gets its row first, so its ID exists for the criteria the three
            // steps below add.
            if (definition_->RetailMillAllocID() <= 0) definition_->AddRow();
            SaveProducts();
            SaveStates();
            SaveRetailers();
            // Any step that raises skips Commit, so the unit of work ends without it.
            unit.Commit();
        } catch (const basic::Error& e) {
            // Nothing was stored: the definition is read again as the database has it, and the
            // user keeps the choices on screen.
            const int32_t regionID = region_ ? region_->RetailerRegionID() : 0;
            // The save steps changed definition_ before failing. It is read again so that a retry
            // starts from what the database holds, or from a new unsaved definition.
            definition_ = gDB().GetRetailMillAllocObject(regionID, millID_);
            if (!definition_) {
                definition_ = gDB().CreateRetailMillAlloc();
                definition_->setRetailerRegionID(regionID);
                definition_->setMillID(basic::Variant(millID_));
            }
            // Any other error is raised again after the reload and reaches the fatal-error report.
            if (e.number() != kCriterionKept) throw;
            forms::MsgBox(e.description() + " Nothing was saved.", forms::vbExclamation, "Mill Rebate Definition");
            return;
        }
        // The completed save is the only place that clears formCancelled_. The dialog is hidden,
        // not unloaded, so the caller can still read the answer.
        formCancelled_ = false;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef_OKButton_Click]"); }
}

void fRetailMillAllocAdvDef::CancelButton_Click() {
    try {
        // Marked cancelled so the caller leaves the mill's "Defined?" column as it was.
        formCancelled_ = true;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fRetailMillAllocAdvDef_CancelButton_Click]"); }
}

void fRetailMillAllocAdvDef::Form_QueryUnload(bool& cancel, int unloadMode) {
    // The close box counts as Cancel: the caller reads the answer, then unloads the dialog.
    if (unloadMode == forms::vbFormControlMenu) {
        cancel = true;
        CancelButton_Click();
    }
}
