/*
 * A relation window controller that keeps one clsCustomerRelation per touched tree node in
 * states_, keyed by node key; subclasses supply the tree, the stored keys, the row reads and the
 * SQL statements. Prepare creates the window and hands it this controller, sets the text limits,
 * clears the states and loads the data; Open then shows the window modally. LoadRelatedCustomers
 * fills the tree and enters the stored relations, while clicks, ticks and text edits create
 * further states on demand through stateFor. SaveRelationship turns every state into one action
 * inside a unit of work, and each update is checked against the row remembered when it was read.
 * Release empties the states and unloads the window.
 */
#include "areas/relations/CustomerRelationController.h"

#include "areas/relations/RelationRules.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/SQLText.h"
#include "data/UnitOfWork.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/SaveCheckingOthers.h"
#include "ui/TreeViewMaint.h"
#include "ui/clsCustomerRelation.h"

CustomerRelationController::~CustomerRelationController() = default;

void CustomerRelationController::Prepare(const std::shared_ptr<basic::Object>& region) {
    // shared_from_this requires this controller to already be owned by a std::shared_ptr (for
    // example via make_shared); otherwise the call throws std::bad_weak_ptr.
    auto& w = frm_.Create(shared_from_this());
    w.setParentObject(std::dynamic_pointer_cast<IfrmCustomerRelation>(shared_from_this()));
    w.Load();
    // Applied after Load, when the boxes exist.
    const auto [terms, notes] = textLimits();
    w.setTextLimits(terms, notes);
    // States are cleared before the region is stored and the data is loaded, so no state survives
    // from an earlier opening.
    FormLoad();
    keepRegion(region);
    try {
        w.LoadData(ownRegionName());
    } catch (...) { basic::Reraise(tag("LoadData")); }
}

bool CustomerRelationController::Open(const std::shared_ptr<basic::Object>& region) {
    Prepare(region);
    FormShow();
    fCustomerRelation* w = FormObject();
    // If the window is gone after the modal show, the result counts as not saved.
    return w && !w->FormCancel();
}

void CustomerRelationController::Release() {
    try {
        states_.Clear();
        // Errors are swallowed because ReleaseOnExit calls this from its destructor, where an
        // escaping exception would terminate the program.
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

std::shared_ptr<clsCustomerRelation> CustomerRelationController::State(const std::string& nodeKey) const {
    // Checked first, so an unknown key returns nullptr instead of reaching Item.
    if (!states_.Exists(nodeKey)) return nullptr;
    return states_.Item(basic::Variant(nodeKey)).as<clsCustomerRelation>();
}

void CustomerRelationController::FormLoad() {
    try {
        states_.Clear();
    } catch (...) { FrameWork::ReportFatalError(tag("FormLoad")); }
}

std::array<int, 2> CustomerRelationController::textLimits() const {
    // Terms get 0 (no limit); notes get the defined size of the BuilderRetailerNotes column.
    return {0, clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRetailerRegion", {"BuilderRetailerNotes"})[0]};
}

void CustomerRelationController::addState(const std::string& key, int32_t status) {
    TreeViewMaint::AddRelationToCollection(states_, key, status, basic::Currency::fromInt(1), "", "");
    // The state is loaded straight after it is added, so a new state always carries its stored
    // row.
    loadNodeRelation(*State(key));
}

std::string CustomerRelationController::nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const {
    // Returns "" when no node has the stored key; otherwise returns the partial-key match if there
    // is one, else the key itself.
    if (!TreeViewMaint::TreeViewGetNode(tree, storedKey)) return "";
    const std::string found = TreeViewMaint::TreeViewFindPartialKey(tree, storedKey);
    return found.empty() ? storedKey : found;
}

std::string CustomerRelationController::nodeCarrying(const controls::TreeView& tree, const std::string& storedKey) {
    // Nodes are numbered from 1; the first node whose key matches is returned.
    for (int i = 1; i <= tree.NodeCount(); ++i)
        if (relations::StoredKeyMatches(storedKey, tree.nodeAt(i)->Key())) return tree.nodeAt(i)->Key();
    return "";
}

void CustomerRelationController::LoadRelatedCustomers() {
    try {
        auto& tree = *frm_->tvCust;
        // Cleared because fillTree expects an empty tree.
        tree.Clear();
        fillTree(tree);
        for (const std::string& stored : storedKeys()) {
            const std::string key = nodeKeyFor(tree, stored);
            // A relation whose region has no node is neither shown nor changed.
            if (key.empty() || states_.Exists(key)) continue;
            // Because of the Exists check, a second stored key that maps to the same node adds no
            // second state.
            addState(key, clsCustomerRelation::Stored | clsCustomerRelation::Checked);
        }
        // With an empty tree there is nothing to show: the boxes stay empty.
        if (tree.NodeCount() > 0) {
            controls::Node* first = tree.nodeAt(1);
            tree.setSelectedItem(first);
            // The first node is selected and its values are shown, so the boxes are never left
            // blank when the tree has nodes.
            RetrieveRelationship(first);
        }
    } catch (...) { basic::Reraise(tag("LoadRelatedCustomers")); }
}

void CustomerRelationController::PrepareShow() {
    auto& tree = *frm_->tvCust;
    for (int i = 1; i <= tree.NodeCount(); ++i) {
        controls::Node* node = tree.nodeAt(i);
        // The tick follows the Stored bit only; nodes without a state keep whatever tick they
        // already have.
        if (auto state = State(node->Key())) node->setChecked((state->SelectStatus() & clsCustomerRelation::Stored) != 0);
    }
    if (tree.NodeCount() > 0) tree.nodeAt(1)->setExpanded(false);
}

void CustomerRelationController::FormShow() {
    try {
        // The window is filled while hidden (its controls exist from its making), then shown.
        PrepareShow();
        frm_->ShowModal();
    } catch (...) { FrameWork::ReportFatalError(tag("FormShow")); }
}

void CustomerRelationController::tvCustNodeCheck(controls::Node* n) {
    try {
        if (n) ChildrenCheck(n, n->Checked());
    } catch (...) { FrameWork::ReportFatalError(tag("tvCustNodeCheck")); }
}

void CustomerRelationController::ChildrenCheck(controls::Node* n, bool bChecked) {
    try {
        // The node's own tick is set before its state is updated or its children are visited.
        n->setChecked(bChecked);
        if (auto state = State(n->Key())) {
            if (bChecked)
                state->setSelectStatus(clsCustomerRelation::Checked);
            else
                state->setSelectStatus(-clsCustomerRelation::Checked);
        } else if (bChecked) {
            addState(n->Key(), clsCustomerRelation::Checked);
        }
        if (n->Children() == 0) return;
        // The recursion repeats this question at every child that itself has children, so a
        // three-level subtree can ask more than once.
        if (asksApplyToAll() && forms::MsgBox("Apply to all?", forms::vbYesNo | forms::vbCritical) != forms::vbYes) return;
        const int children = n->Children();
        controls::Node* child = n->Child();
        // The children are walked through Next, stopping at the child count or at a null node,
        // whichever comes first.
        for (int i = 0; i < children && child; ++i, child = child->Next()) ChildrenCheck(child, bChecked);
    } catch (...) { basic::Reraise(tag("ChildrenCheck")); }
}

std::shared_ptr<clsCustomerRelation> CustomerRelationController::stateFor(controls::Node* node) {
    // A new state gets the status that its current tick stands for.
    if (!State(node->Key())) addState(node->Key(), relations::ShownStatus(node->Checked()));
    return State(node->Key());
}

void CustomerRelationController::RetrieveRelationship(controls::Node* node) {
    try {
        if (!node) return;
        // Clicking a node creates its state if it does not exist, so even a node that is only
        // viewed is included in the save.
        showState(*stateFor(node));
    } catch (...) { basic::Reraise(tag("RetrieveRelationship")); }
}

// A text typed with no node selected has no state to go to: it is left in the box only.
void CustomerRelationController::txtContractTermsChange(controls::Node* n, const std::string& sTerms) {
    if (n) stateFor(n)->setTerms(sTerms);
}

void CustomerRelationController::txtNotesChange(controls::Node* n, const std::string& sNotes) {
    if (n) stateFor(n)->setNotes(sNotes);
}

bool CustomerRelationController::SaveRelationship() {
    try {
        return saveCheckingOthers([this] {
            UnitOfWork uow;
            // Every state goes through the switch, and Commit runs only after all of their
            // statements have run.
            forEachState([this](clsCustomerRelation& state) {
                switch (relations::SaveActionFor(state, ownRegionID())) {
                case relations::SaveAction::Delete: deleteRelation(state); break;
                case relations::SaveAction::Insert: insertRelation(state); break;
                case relations::SaveAction::Update: updateChecked(state); break;
                case relations::SaveAction::None: break;
                }
            });
            uow.Commit();
        });
    } catch (...) { basic::Reraise(tag("SaveRelationship")); }
}

void CustomerRelationController::forEachState(const std::function<void(clsCustomerRelation&)>& act) const {
    // The collection is indexed from 1, in insertion order.
    for (long i = 1; i <= states_.Count(); ++i) act(*states_.Item(basic::Variant(int32_t(i))).as<clsCustomerRelation>());
}

StoredRowCheck::Image CustomerRelationController::updatedColumns() const {
    return [](ado::Recordset& row) { return StoredRowCheck::ColumnsImage(row, {"BuilderRetailerNotes"}); };
}

void CustomerRelationController::rememberRow(clsCustomerRelation& state, ado::Recordset& row, const char* table,
                                             const char* keyColumn) const {
    // The key column's value fixes the SELECT used later to read this row again for comparison.
    const int32_t id = static_cast<int32_t>(row.Fields(basic::Variant(std::string(keyColumn))).Value().toLong());
    state.RememberStoredRow(id, FillPlaceholders(std::string("SELECT * FROM ") + table + " WHERE " + keyColumn + " = ?", {number(id)}),
                            updatedColumns(), row);
}

void CustomerRelationController::updateChecked(clsCustomerRelation& state) {
    // describedRelation names the relation in the question SaveStoredRow may ask, and
    // updateRelation runs only if SaveStoredRow lets it.
    state.SaveStoredRow(*gDB().DBExec(), describedRelation(state), [&] { updateRelation(state); });
}

std::string CustomerRelationController::describedRelation(const clsCustomerRelation& state) const {
    // The window may already be gone; in that case the node key stands in for the node's text.
    const controls::Node* node = frm_.get() ? frm_->tvCust->findNode(state.NodeKey()) : nullptr;
    return "The relation of \"" + ownRegionName() + "\" and \"" + (node ? node->Text() : state.NodeKey()) + "\"";
}

bool CustomerRelationController::saveCheckingOthers(const std::function<void()>& write) {
    // The three steps SaveCheckingOthers can take: write OK's statements, accept each state's
    // current row as its new baseline, or reload the states.
    return ui::SaveCheckingOthers(frm_.get(), {.save = write,
                                               .storeMine =
                                                   [this] {
                                                       forEachState([](clsCustomerRelation& state) {
                                                           state.AcceptStoredRow(*gDB().DBExec());
                                                       });
                                                   },
                                               .reload = [this] { reloadStates(); }});
}

void CustomerRelationController::reloadStates() {
    forEachState([this](clsCustomerRelation& state) {
        // Slot 0 holds the value as read and slot 1 the value as edited.
        const auto notes = std::array{state.Notes(0), state.Notes(1)};
        const auto terms = std::array{state.Terms(0), state.Terms(1)};
        const auto allocation = std::array{state.Allocation(0), state.Allocation(1)};
        state.ForgetStoredRow();
        loadNodeRelation(state);
        // Only values the user changed are put back. Example: notes read as "A" and edited to "B",
        // then reloaded as "C": the state keeps "B". Unedited notes take "C".
        if (notes[1] != notes[0]) state.setNotes(notes[1]);
        if (terms[1] != terms[0]) state.setTerms(terms[1]);
        if (allocation[1] != allocation[0]) state.setAllocation(allocation[1]);
    });
    if (controls::Node* node = frm_->tvCust->SelectedItem()) RetrieveRelationship(node);
}

void CustomerRelationController::fillFromQuery(controls::TreeView& tree, const std::string& sql) {
    auto rs = gDB().DBExec()->RunSQLReturnRS(sql, {});
    TreeViewMaint::PopulateTreeFromRecordset(tree, rs, 4, false, "", 0);
}

void CustomerRelationController::fillFromProcedure(controls::TreeView& tree, const std::string& procedure,
                                                   const std::vector<std::pair<std::string, int32_t>>& inputs) {
    auto& db = *gDB().DBExec();
    // The output parameter @retval returns the name of the work table the procedure filled.
    SQLExec::ParamList params{db.BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(), ado::adParamOutput)};
    for (const auto& [name, value] : inputs)
        params.push_back(db.BuildParamArrayElement(name, ado::adInteger, 4, basic::Variant(value), ado::adParamInput));
    const std::string table = db.RunSPReturnString(procedure, params);
    // Dropped however the reading ends; a table a crash leaves is dropped as stale later.
    struct Drop {
        std::string name;
        ~Drop() {
            try {
                // An empty name means no table, so nothing is dropped; errors are swallowed
                // because this runs in a destructor.
                if (!name.empty()) gDB().DBExec()->ExecSQL("DROP TABLE " + name);
            } catch (...) {
            }
        }
    } drop{table};
    fillFromQuery(tree, FillPlaceholders("SELECT * FROM ? ", {table}));
}

std::vector<std::string> CustomerRelationController::keysOf(const std::string& sql) {
    std::vector<std::string> keys;
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, true);
    // A null recordset gives an empty list; each row contributes its "Key" field.
    for (; rs && !rs->EOF_(); rs->MoveNext()) keys.push_back(textField(*rs, "Key"));
    return keys;
}

void CustomerRelationController::loadBuilderRetailerRow(clsCustomerRelation& state, int32_t builderID,
                                                        int32_t retailerID, bool allocation) {
    // ISNULL(..., 0) lets a state with distributor region 0 match rows whose DistributorRegionID
    // is Null.
    firstRow(FillPlaceholders("SELECT * FROM BuilderRetailerRegion AS brr WHERE brr.BuilderRegionID = ? "
                              "AND brr.RetailerRegionID = ? AND ISNULL(brr.DistributorRegionID, 0) = ? ",
                              {number(builderID), number(retailerID), number(state.DistributorRegionID())}),
             [&](ado::Recordset& row) {
                 rememberRow(state, row, "BuilderRetailerRegion", "BuilderRetailID");
                 const std::string notes = textField(row, "BuilderRetailerNotes");
                 // Both slots get the same value, so the loaded notes do not count as edited.
                 state.setNotes(0, notes);
                 state.setNotes(1, notes);
                 // Allocation is read only when the caller asks for it; otherwise its slots are
                 // left untouched.
                 if (!allocation) return;
                 const basic::Currency amount = amountField(row, "AllocatePercent");
                 state.setAllocation(0, amount);
                 state.setAllocation(1, amount);
             });
}

void CustomerRelationController::firstRow(const std::string& sql, const std::function<void(ado::Recordset&)>& read) const {
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, true);
    if (rs && !rs->EOF_()) read(*rs);
    if (rs) {
        try {
            // Errors on closing are ignored; the row has already been read.
            rs->Close();
        } catch (...) {
        }
    }
}

int32_t CustomerRelationController::send(const std::string& text, const std::vector<std::string>& literals) const {
    return gDB().DBExec()->ExecSQL(FillPlaceholders(text, literals));
}

std::string CustomerRelationController::number(int32_t value, bool zeroAsNull) const {
    return util_.SQLFormatNumber(basic::Variant(value), zeroAsNull, zeroAsNull);
}

std::string CustomerRelationController::textOrNull(const std::string& value) const {
    return util_.SQLFormatChar(basic::Variant(value), true);
}


std::string CustomerRelationController::textField(ado::Recordset& row, const char* name) {
    const basic::Variant value = row.Fields(basic::Variant(std::string(name))).Value();
    // Null gives "", the same as an empty column.
    return value.isNull() ? std::string() : basic::CStr(value);
}

basic::Currency CustomerRelationController::amountField(ado::Recordset& row, const char* name) {
    const basic::Variant value = row.Fields(basic::Variant(std::string(name))).Value();
    return value.isNull() ? basic::Currency() : basic::CCur(value);
}

// Without a region, the ID is 0 and the name is "".
int32_t BuilderRelationController::ownRegionID() const { return region_ ? region_->BuilderRegionID() : 0; }
std::string BuilderRelationController::ownRegionName() const { return region_ ? region_->BuilderRegionName() : ""; }
void BuilderRelationController::keepRegion(const std::shared_ptr<basic::Object>& region) {
    // A region of another type casts to null, so ownRegionID then returns 0.
    region_ = std::dynamic_pointer_cast<clsBuilderRegion>(region);
}

int32_t RetailerRelationController::ownRegionID() const { return region_ ? region_->RetailerRegionID() : 0; }
std::string RetailerRelationController::ownRegionName() const { return region_ ? region_->RetailerRegionDesc() : ""; }
void RetailerRelationController::keepRegion(const std::shared_ptr<basic::Object>& region) {
    region_ = std::dynamic_pointer_cast<clsRetailerRegion>(region);
}
