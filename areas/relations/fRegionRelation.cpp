/*
 * Builds and runs the relation dialog shared by the four kinds. The constructor lays out the
 * controls from a Kind; Form_Load resets the per-show state and reads the column sizes; LoadData
 * and LoadTree read the stored relations and tick the tree. Each node the user reaches gets one
 * Touched record, created by touch and found through byKey_, that holds its texts as read and as
 * edited. NodeClick copies the boxes into the current record before showing another node.
 * cmdOK_Click picks the records to write and writes them for the whole subtree in one unit of work
 * through ui::SaveCheckingOthers, which can call reloadTouched. loading_ keeps text changes made
 * by code from counting as the user's.
 */
#include "areas/relations/fRegionRelation.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "areas/relations/RelationLayout.h"
#include "areas/relations/RelationRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/UnitOfWork.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsDB.h"
#include "data/clsDBTree.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/CustomerTreeFill.h"
#include "ui/LedgraForm.h"
#include "ui/SaveCheckingOthers.h"
#include "ui/ScopedState.h"
#include "ui/StatusBarCtrl.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/clsProgBarMgr.h"

using ui_detail::PlaceTwips;

// kind_ is a reference, so the Kind must outlive the dialog; the four kinds below are
// namespace-scope constants and meet this.
fRegionRelation::fRegionRelation(const Kind& kind) : kind_(kind) {
    setObjectName(kind.name);
    setCaption(kind.caption);
    ui_detail::DialogFrame(*this);
    // The text boxes reach a little past the design's width.
    setFixedClientSizeTwips(std::max(kind.width, kind.notesLeft + 4575 + 60), kind.height);

    Label1 = ui_detail::LabelAt(this, kind.heading, 60, 60, 255);
    Label1->setObjectName("Label1");
    lblName = new QLabel(this);
    lblName->setObjectName(kind.nameLabel);
    relations::layout::AfterLabel(Label1, lblName, 1320, 60, 2535);
    tree = new controls::TreeView(this);
    tree->setObjectName(kind.treeName);
    PlaceTwips(tree, 120, 420, 4275, 3255);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 4560, 420, 1215);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 4560, 1080, 1215);
    setCancelButton(cmdCancel);
    // Only kinds with terms get this box and its label; otherwise txtContractTerms stays null, and
    // every later use checks for that.
    if (kind.terms) {
        txtContractTerms = new controls::MultiLineTextBox(this);
        txtContractTerms->setObjectName("txtContractTerms");
        lblTerms = new QLabel("Contract Terms:", this);
        lblTerms->setObjectName("Label2_0");
        relations::layout::LabelledBox(lblTerms, txtContractTerms, 1320, 3840, 1320 + 4575, 735, 4020);
        connect(txtContractTerms, &controls::MultiLineTextBox::Change, this, [this] {
            // When ui::KeepWithin acts on the text against termsMax_, the handler returns before
            // marking anything; otherwise the change marks textChanged_ unless code is filling the
            // box.
            if (ui::KeepWithin(*txtContractTerms, termsMax_)) return;
            if (!loading_) textChanged_ = true;
        });
    }
    txtNotes = new controls::MultiLineTextBox(this);
    txtNotes->setObjectName("txtNotes");
    lblNotes = new QLabel("Notes:", this);
    lblNotes->setObjectName("Label2_2");
    // With a terms box, the notes box lines up under it by reading the terms box's left edge back
    // in twips; without one it uses the kind's notesLeft. Both kinds with terms set notesLeft to
    // 1320, the same left edge the terms box gets.
    const int notesLeft = txtContractTerms ? forms::PixelsToTwips(txtContractTerms->x()) : kind.notesLeft;
    relations::layout::LabelledBox(lblNotes, txtNotes, notesLeft, kind.notesTop, kind.notesLeft + 4575, 735,
                                   kind.notesLabelTop);
    connect(txtNotes, &controls::MultiLineTextBox::Change, this, [this] {
        if (ui::KeepWithin(*txtNotes, notesMax_)) return;
        if (!loading_) textChanged_ = true;
    });
    // Only the two distributor kinds set progress. In the other kinds sbar and pbar stay null, and
    // cmdOK_Click checks pbar before it touches either of them.
    if (kind.progress) {
        sbar = new controls::StatusBar(this);
        sbar->setObjectName("sbar");
        PlaceTwips(sbar, 0, kind.height - 270, std::max(kind.width, kind.notesLeft + 4575 + 60), 270);
        sbar->AddPanel("", "", 5475);
        pbar = new controls::ProgressBar(this);
        pbar->setObjectName("pbar");
        PlaceTwips(pbar, 0, kind.height - 240, 5475, 255);
        // The bar starts hidden; the write step in cmdOK_Click shows it and the HideBar guard
        // there hides it again.
        pbar->setVisible(false);
    }

    connect(tree, &controls::TreeView::NodeCheck, this, [this](controls::Node* n) { NodeCheck(n); });
    connect(tree, &controls::TreeView::NodeClick, this, [this](controls::Node* n) { NodeClick(n); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

fRegionRelation::~fRegionRelation() = default;

// For example, kind name "fDistroRetailRelation" with "Form_Load" gives
// "[fDistroRetailRelation_Form_Load]".
std::string fRegionRelation::tag(const char* procedure) const {
    return "[" + std::string(kind_.name) + "_" + procedure + "]";
}

void fRegionRelation::Form_Load() {
    // loading_ stays raised through ui::LoadingFlag while the form loads, so nothing set here
    // counts as the user's edit.
    ui::LoadingFlag loading(loading_);
    try {
        FrameWork::FormCenter(*this);
        TreeViewMaint::SetTreeViewCheckboxes(*tree);
        // OK is disabled for a user who may not write; cmdOK_Click checks the same rule again
        // before it writes anything.
        cmdOK->setEnabled(relations::SignedInUserMayWrite());
        // Every per-show record and flag is cleared, so a form that is loaded again starts with no
        // touched nodes and no current node.
        touched_.clear();
        byKey_.clear();
        currentID_ = 0;
        currentKey_.clear();
        cancelled_ = checksChanged_ = textChanged_ = false;
        // The boxes take no more than the relation's columns hold.
        if (relatesBuilders()) {
            notesMax_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRetailerRegion", {"BuilderRetailerNotes"})[0];
        } else {
            const auto sizes =
                clsdb_detail::DefinedSizes(*gDB().DBExec(), "DistributorRetailerRegion", {"ContractTerms", "DistroRetailNotes"});
            // The sizes come back in the order the column names were given: terms first, then
            // notes.
            termsMax_ = sizes[0];
            notesMax_ = sizes[1];
        }
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void fRegionRelation::LoadData(int32_t regionID, const std::string& name) {
    try {
        // regionID_ is set before LoadTree, because LoadTree's queries and every later
        // readRelation use it.
        regionID_ = regionID;
        lblName->setText(QString::fromStdString(name));
        LoadTree();
    } catch (...) { basic::Reraise(tag("LoadData")); }
}

// Reads the other kind's IDs that are related to the region on top into stored_, fills the tree
// with every region of the other kind, ticks those in stored_, then selects and shows the first
// node.
void fRegionRelation::LoadTree() {
    ui::LoadingFlag loading(loading_);
    auto& db = gDB();
    // The other kind's IDs the region on top is related to.
    std::shared_ptr<ado::Recordset> rows;
    std::string column;
    // The query depends on which side is on top: a distributor or a builder owner reads by owner,
    // and a retailer owner reads by retailer. The column is always the ID of the tree's kind.
    if (kind_.ownerCode == "D") {
        rows = db.GetDistributorRetailerRegionsByDistro(regionID_);
        column = "RetailerRegionID";
    } else if (kind_.ownerCode == "B") {
        rows = db.GetBuilderRetailerRegionsByBuilder(regionID_);
        column = "RetailerRegionID";
    } else if (kind_.otherCode == "B") {
        rows = db.GetBuilderRetailerRegionsByRetail(regionID_);
        column = "BuilderRegionID";
    } else {
        rows = db.GetDistributorRetailerRegions(regionID_);
        column = "DistributorRegionID";
    }
    // stored_ is cleared first so a reload keeps no IDs from before. When the query returns null,
    // stored_ stays empty and no node is ticked.
    stored_.clear();
    for (; rows && !rows->EOF_(); rows->MoveNext())
        stored_.push_back(static_cast<int32_t>(rows->Fields(basic::Variant(column)).Value().toLong()));
    if (rows) rows->Close();

    std::shared_ptr<clsDBTree> reader;
    ui_detail::TreeColumns columns;
    // The tree always lists the whole hierarchy of the other kind, not only the related regions.
    if (kind_.otherCode == "R") {
        reader = db.GetRetailerRegionTree(0, -1, false, "");
        columns = {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionParentID"};
    } else if (kind_.otherCode == "B") {
        reader = db.GetBuilderTree(0, -1);
        columns = {"BuilderRegionID", "BuilderRegionName", "BuilderRegionParentID"};
    } else {
        reader = db.GetDistributorTree(0, -1);
        columns = {"DistributorRegionID", "DistributorRegionName", "DistributorRegionParentID"};
    }
    tree->Clear();
    ui_detail::AddTreeGenerations(
        *tree, *reader, columns, [](int32_t id) { return TreeViewMaint::GetKeyString(id, false); }, "", "",
        [this](controls::Node* node) {
            const int32_t id = TreeViewMaint::GetNodeKey(node, "");
            node->setChecked(std::find(stored_.begin(), stored_.end(), id) != stored_.end());
        });
    // The first node, at index 1, is selected and shown so the boxes start filled. With an empty
    // tree currentID_ stays 0, and OK and NodeClick then save no boxes.
    if (tree->NodeCount() > 0) {
        controls::Node* first = tree->nodeAt(1);
        tree->setSelectedItem(first);
        RetrieveRelationship(first);
    }
}

// Returns the node's record, creating it on first reach by reading the relation from the database;
// edited starts equal to loaded. The returned reference points into touched_, so it holds only
// until the next record is added and the vector may move.
fRegionRelation::Touched& fRegionRelation::touch(controls::Node* node) {
    auto it = byKey_.find(node->Key());
    if (it != byKey_.end()) return touched_[it->second];
    Touched t;
    t.key = node->Key();
    t.otherID = TreeViewMaint::GetNodeKey(node, "");
    // checkedAtLoad comes from stored_, the state in the database, not from the node's tick at
    // this moment.
    t.checkedAtLoad = std::find(stored_.begin(), stored_.end(), t.otherID) != stored_.end();
    readRelation(t);
    t.edited = t.loaded;
    // The size before push_back is the index the new record will have.
    byKey_[t.key] = touched_.size();
    touched_.push_back(t);
    return touched_.back();
}

void fRegionRelation::NodeCheck(controls::Node* node) {
    try {
        // Any tick event marks checksChanged_, even one with no node; Cancel then asks for
        // confirmation.
        checksChanged_ = true;
        if (node) ChildrenCheck(node, node->Checked());
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + kind_.name + "." + kind_.treeName + "_NodeCheck]"); }
}

// Sets the tick on the node and, recursively, on every descendant, and marks each as reached by a
// tick. Each of them is touched, so the first tick of a large branch reads one relation per node.
void fRegionRelation::ChildrenCheck(controls::Node* node, bool checked) {
    try {
        node->setChecked(checked);
        touch(node).reachedByTick = true;
        const int children = node->Children();
        controls::Node* child = node->Child();
        // The loop follows Child and then Next, stopping at the Children count or at a null
        // sibling, whichever comes first.
        for (int i = 0; i < children && child; ++i, child = child->Next()) ChildrenCheck(child, checked);
    } catch (...) { basic::Reraise(std::string("[") + kind_.name + ".ChildrenCheck]"); }
}

void fRegionRelation::NodeClick(controls::Node* node) {
    try {
        if (!node) return;
        // The boxes are saved into the current record before another is shown; currentID_ is 0
        // until a node has been shown.
        if (currentID_ > 0) SaveRelationship();
        RetrieveRelationship(node);
    } catch (...) { FrameWork::ReportFatalError(std::string("[") + kind_.name + "." + kind_.treeName + "_NodeClick]"); }
}

void fRegionRelation::RetrieveRelationship(controls::Node* node) {
    try {
        // The record is touched before loading_ is raised; the setText calls that follow run under
        // the flag and so do not mark textChanged_.
        Touched& t = touch(node);
        ui::LoadingFlag loading(loading_);
        currentID_ = t.otherID;
        currentKey_ = t.key;
        if (txtContractTerms) txtContractTerms->setText(t.edited.terms);
        txtNotes->setText(t.edited.notes);
    } catch (...) { basic::Reraise(tag("RetrieveRelationship")); }
}

// Copies the boxes into the current record's edited texts. Clearing textChanged_ makes it mean
// changes made since the node was last left or saved.
void fRegionRelation::SaveRelationship() {
    auto it = byKey_.find(currentKey_);
    if (it != byKey_.end()) {
        Texts& edited = touched_[it->second].edited;
        if (txtContractTerms) edited.terms = txtContractTerms->Text();
        edited.notes = txtNotes->Text();
    }
    textChanged_ = false;
}

// Both kept rows are cleared first. The argument order of each query follows which side is on top.
// A builder relation has no terms, so its loaded terms are "".
void fRegionRelation::readRelation(Touched& t) const {
    auto& db = gDB();
    t.builderRow.reset();
    t.distributorRow.reset();
    if (relatesBuilders()) {
        auto relation = kind_.ownerCode == "B" ? db.GetBuilderRetailerRegion(regionID_, t.otherID)
                                               : db.GetBuilderRetailerRegion(t.otherID, regionID_);
        t.loaded = {"", relations::TextOf(relation->BuilderRetailerNotes())};
        // The record is kept only when a stored row exists (ID > 0); otherwise writeRelation
        // fetches a fresh one.
        if (relation->BuilderRetailID() > 0) t.builderRow = relation;
        return;
    }
    auto relation = kind_.ownerCode == "D" ? db.GetDistributorRetailerRegion(regionID_, t.otherID)
                                           : db.GetDistributorRetailerRegion(t.otherID, regionID_);
    t.loaded = {relations::TextOf(relation->ContractTerms()), relations::TextOf(relation->DistroRetailNotes())};
    if (relation->DistroRetailID() <= 0) return;
    // Named as the dialog shows the two, for the question of a save another user's change refused.
    const std::string shown = lblName->text().toStdString();
    const controls::Node* node = tree->findNode(t.key);
    const std::string other = node ? node->Text() : std::string();
    // The distributor side gets the top label's name when a distributor is on top, and the node's
    // text otherwise; the retailer side gets the other name.
    relation->setDistributorRegionName(kind_.ownerCode == "D" ? shown : other);
    relation->setRetailerRegionDesc(kind_.ownerCode == "D" ? other : shown);
    t.distributorRow = relation;
}

// The texts are set on the relation before the decision: a ticked node always updates and returns
// true, and an unticked one returns whether DeleteRow succeeded.
bool fRegionRelation::writeRelation(int32_t regionID, const Touched& t, bool checked) const {
    auto& db = gDB();
    const Texts& texts = t.edited;
    // The region shown's stored relation is written through the record that read it; the regions
    // below it take the texts over whatever their relations hold.
    const bool shown = regionID == regionID_;
    // The row kept from reading is reused only for the region shown; any other region of the
    // subtree reads its own relation at write time.
    if (relatesBuilders()) {
        auto relation = shown && t.builderRow ? t.builderRow
                        : kind_.ownerCode == "B" ? db.GetBuilderRetailerRegion(regionID, t.otherID)
                                                 : db.GetBuilderRetailerRegion(t.otherID, regionID);
        relation->setBuilderRetailerNotes(basic::Variant(texts.notes));
        if (checked) {
            relation->UpdateRow();
            return true;
        }
        return relation->DeleteRow();
    }
    auto relation = shown && t.distributorRow ? t.distributorRow
                    : kind_.ownerCode == "D" ? db.GetDistributorRetailerRegion(regionID, t.otherID)
                                             : db.GetDistributorRetailerRegion(t.otherID, regionID);
    relation->setContractTerms(basic::Variant(texts.terms));
    relation->setDistroRetailNotes(basic::Variant(texts.notes));
    if (checked) {
        relation->UpdateRow();
        return true;
    }
    return relation->DeleteRow();
}

void fRegionRelation::cmdOK_Click() {
    try {
        // The write rule is checked here too, so a call that does not go through the disabled
        // button still writes nothing.
        if (!relations::SignedInUserMayWrite()) return;
        // The open node's boxes go into its record first; otherwise edits not yet saved by a node
        // change would be lost.
        if (currentID_ > 0) SaveRelationship();
        ui::BusyPointer busy(*this);
        // Only what the user changed: a node merely shown keeps every region's rows as they are.
        std::vector<std::pair<const Touched*, bool>> writes;
        // A record whose node is gone counts as unticked. relations::OlderDialogWrites decides
        // from the tick at load, whether a tick reached the node, the tick now and whether the
        // texts differ from those loaded.
        for (const Touched& t : touched_) {
            controls::Node* node = tree->findNode(t.key);
            const bool checked = node && node->Checked();
            if (relations::OlderDialogWrites(t.checkedAtLoad, t.reachedByTick, checked, !(t.edited == t.loaded)))
                writes.emplace_back(&t, checked);
        }
        std::vector<std::string> refused;
        if (!writes.empty()) {
            // The regions written are the subtree of the top region from GetRegionSubtree, the top
            // region included according to the header.
            const std::vector<int32_t> regions = gDB().GetRegionSubtree(kind_.ownerCode, regionID_);
            // The write step can run more than once under ui::SaveCheckingOthers, so it clears
            // refused each time and builds its own progress state.
            const auto write = [&] {
                refused.clear();
                clsProgBarMgr progress;
                // The bar goes however the writes end: a save another user's change refused
                // leaves the dialog open.
                struct HideBar {
                    controls::ProgressBar* bar;
                    ~HideBar() {
                        if (bar) bar->setVisible(false);
                    }
                } hideBar{pbar};
                if (pbar) {
                    progress.setProgBar(pbar);
                    progress.setStepValue(1);
                    StatusBarCtrl::MoveProgressBarIntoPanel(*pbar, *sbar, 1);
                    pbar->setVisible(true);
                    // The maximum is the region count plus one, capped at 32767. For example, 10
                    // regions give a maximum of 11: one step at the start and one after each
                    // region.
                    progress.setMaxValue(static_cast<int16_t>(std::min<size_t>(regions.size() + 1, 32767)));
                    progress.Increment();
                }
                // Every region's writes share one unit of work that is committed once after the
                // loop; an exception before Commit leaves the writes uncommitted.
                UnitOfWork uow;
                for (int32_t region : regions) {
                    for (const auto& [t, checked] : writes)
                        if (!writeRelation(region, *t, checked)) refused.push_back(tree->findNode(t->key)->Text());
                    if (pbar) progress.Increment();
                }
                uow.Commit();
                if (pbar) progress.Complete();
            };
            // After a store, each written record that has a kept row has that row accept the
            // stored values.
            const auto storeMine = [&] {
                for (const auto& [t, checked] : writes) {
                    if (t->builderRow) t->builderRow->AcceptStoredRow();
                    if (t->distributorRow) t->distributorRow->AcceptStoredRow();
                }
            };
            // stored is false when the user does not store after another user's change; the dialog
            // then stays open, possibly reloaded.
            const bool stored =
                ui::SaveCheckingOthers(this, {.save = write, .storeMine = storeMine, .reload = [this] { reloadTouched(); }});
            // Not stored: the dialog stays, for the user to see the relations as stored now or to go on.
            if (!stored) return;
        }
        // SayRefused runs both after a store and when nothing needed writing, in which case
        // refused is empty.
        relations::SayRefused(refused, kind_.refusedAbout);
        Hide();
    } catch (...) {
        // The busy pointer is reset by hand here before the error is reported.
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError(tag("cmdOK_Click"));
    }
}

// Each record is read again. A text the user left as it was loaded takes the newly stored value,
// and a text the user changed is kept. For example: loaded "a", left "a", stored "b" gives "b"; if
// the user typed "c", it stays "c".
void fRegionRelation::reloadTouched() {
    for (Touched& t : touched_) {
        const Texts before = t.loaded;
        readRelation(t);
        if (t.edited.terms == before.terms) t.edited.terms = t.loaded.terms;
        if (t.edited.notes == before.notes) t.edited.notes = t.loaded.notes;
    }
    // The current node is shown again so the boxes match the reloaded record.
    if (controls::Node* node = tree->findNode(currentKey_)) RetrieveRelationship(node);
}

void fRegionRelation::cmdCancel_Click() {
    try {
        // The confirmation is asked only when something changed; if the user declines, the dialog
        // stays open.
        if (!relations::ConfirmCancel(textChanged_ || checksChanged_)) return;
        cancelled_ = true;
        Hide();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdCancel_Click")); }
}

// ---- the four kinds ----

namespace {

// Fields in order: name, caption, heading, name label, tree, owner code, other code, terms,
// progress, refused text, width, height, notes label left and top, notes box left and top.
const fRegionRelation::Kind kDistroRetail{"fDistroRetailRelation", "Distributor-Retail Relationships", "Retailers for:",
                                          "lblDistroName", "tvRetailers", "D", "R", true, true, "that retailer",
                                          5880, 5820, 540, 4920, 1320, 4680};
const fRegionRelation::Kind kBuilderRetail{"fBuilderRetailRelation", "Builder-Retailer Relationships", "Retailers For:",
                                           "lblBuilderName", "tvRetailers", "B", "R", false, false, "it",
                                           5880, 4605, 60, 4020, 840, 3780};
const fRegionRelation::Kind kRetailBuilder{"fRetailBuilderRelation", "Retailer-Builder Relationships", "Builders For:",
                                           "lblRetailName", "tvBuilders", "R", "B", false, false, "it",
                                           5880, 4710, 120, 4080, 900, 3840};
const fRegionRelation::Kind kRetailDistro{"fRetailDistroRelation", "Retailer-Distributor Relationships",
                                          "Distributors For:", "lblRetailName", "tvDistros", "R", "D", true, true, "it",
                                          5880, 5820, 540, 4920, 1320, 4680};

}  // namespace

// Each kind's LoadData passes the region's ID and shown name to the shared LoadData.
fDistroRetailRelation::fDistroRetailRelation() : fRegionRelation(kDistroRetail) {}
void fDistroRetailRelation::LoadData(const std::shared_ptr<clsDistributorRegion>& distributor) {
    fRegionRelation::LoadData(distributor->DistributorRegionID(), distributor->DistributorRegionName());
}

fBuilderRetailRelation::fBuilderRetailRelation() : fRegionRelation(kBuilderRetail) {}
void fBuilderRetailRelation::LoadData(const std::shared_ptr<clsBuilderRegion>& builder) {
    fRegionRelation::LoadData(builder->BuilderRegionID(), builder->BuilderRegionName());
}

fRetailBuilderRelation::fRetailBuilderRelation() : fRegionRelation(kRetailBuilder) {}
void fRetailBuilderRelation::LoadData(const std::shared_ptr<clsRetailerRegion>& retailer) {
    fRegionRelation::LoadData(retailer->RetailerRegionID(), retailer->RetailerRegionDesc());
}

fRetailDistroRelation::fRetailDistroRelation() : fRegionRelation(kRetailDistro) {}
void fRetailDistroRelation::LoadData(const std::shared_ptr<clsRetailerRegion>& retailer) {
    fRegionRelation::LoadData(retailer->RetailerRegionID(), retailer->RetailerRegionDesc());
}
