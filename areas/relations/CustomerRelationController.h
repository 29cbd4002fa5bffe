#pragma once
// What the four relation controllers share (one state per touched node, kept by node key; the
// tree filled from rows of four-field groups; stored relations entered as stored and ticked;
// ticks carried down a subtree; the selected node's values in the boxes and edits kept in the
// edited slot; each state turned into a delete, an insert or an update on OK, an update
// refused when another user changed its row since it was read, with the question what to do).
// Each controller supplies its tree, its stored keys, how a node's stored row is read, which
// boxes it shows and its three statements.
//
//   auto relation = std::make_shared<cfrmRetailDistroRelation>();
//   relations::ReleaseOnExit release(*relation);   // the window unloads and drops the controller
//   const bool saved = relation->Open(region);      // modal: true unless the user cancelled
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "areas/relations/IfrmCustomerRelation.h"
#include "areas/relations/fCustomerRelation.h"
#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "platform/basic/Collection.h"

class clsBuilderRegion;
class clsCustomerRelation;
class clsRetailerRegion;
namespace ado { class Recordset; }
namespace controls { class TreeView; }

class CustomerRelationController : public IfrmCustomerRelation,
                                   public std::enable_shared_from_this<CustomerRelationController> {
public:
    ~CustomerRelationController() override;

    // Attaches a freshly loaded window, then FormLoad and LoadData: the window filled, not shown.
    void Prepare(const std::shared_ptr<basic::Object>& region);
    // Prepare, then FormShow; true when the user left with OK.
    bool Open(const std::shared_ptr<basic::Object>& region);
    // The check marks and the first node's collapse of FormShow, without the modal show.
    void PrepareShow();
    // Empties the states and unloads the window, which then lets go of the controller; errors ignored.
    void Release();

    fCustomerRelation* Window() const { return frm_.get(); }
    // The node's state, or nullptr.
    std::shared_ptr<clsCustomerRelation> State(const std::string& nodeKey) const;
    const basic::Collection& States() const { return states_; }

    void cmdOKClick() override {}
    // Nothing calls it; it does nothing.
    void SaveRelatedCustomerRegion(int32_t) override {}
    void LoadRelatedCustomers() override;
    void FormLoad() override;
    void FormShow() override;
    void tvCustNodeCheck(controls::Node* n) override;
    void ChildrenCheck(controls::Node* n, bool bChecked) override;
    void tvCustNodeClick(controls::Node* node) override { RetrieveRelationship(node); }
    void txtContractTermsChange(controls::Node* n, const std::string& sTerms) override;
    void txtNotesChange(controls::Node* n, const std::string& sNotes) override;
    void txtAllocateChange(controls::Node*, basic::Currency) override {}
    void RetrieveRelationship(controls::Node* node) override;
    bool SaveRelationship() override;
    fCustomerRelation* FormObject() override { return frm_.get(); }

protected:
    // The edited region's ID (the builder's or the retailer's) and its shown name.
    virtual int32_t ownRegionID() const = 0;
    virtual std::string ownRegionName() const = 0;
    virtual void keepRegion(const std::shared_ptr<basic::Object>& region) = 0;
    // Fills the empty tree.
    virtual void fillTree(controls::TreeView& tree) = 0;
    // The keys of the stored relations, as the key query builds them.
    virtual std::vector<std::string> storedKeys() = 0;
    // The node a stored key stands for ("" for none): by default a node with exactly that key.
    virtual std::string nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const;
    // The first node whose key is the stored key or carries it before further ancestry: a key
    // query names a region and its parent only, a third-level node's key its whole ancestry.
    static std::string nodeCarrying(const controls::TreeView& tree, const std::string& storedKey);
    // Reads the node's stored row into both slots of the fields this relation keeps.
    virtual void loadNodeRelation(clsCustomerRelation& state) = 0;
    // Puts the state's values into the boxes this relation shows.
    virtual void showState(const clsCustomerRelation& state) = 0;
    // The most characters the terms and notes boxes take (0: no limit), the sizes of the columns
    // they are saved to: by default a builder-retailer row's notes (its terms are not stored).
    virtual std::array<int, 2> textLimits() const;
    // Whether a tick on a node with children asks "Apply to all?" before going down.
    virtual bool asksApplyToAll() const { return false; }
    // The three statements of OK.
    virtual void deleteRelation(const clsCustomerRelation& state) = 0;
    virtual void insertRelation(const clsCustomerRelation& state) = 0;
    virtual void updateRelation(const clsCustomerRelation& state) = 0;
    // The image of the columns of a relation's row updateRelation writes: by default a
    // builder-retailer row's notes.
    virtual StoredRowCheck::Image updatedColumns() const;

    // The row a state was loaded from, remembered by the state so its update compares with it.
    void rememberRow(clsCustomerRelation& state, ado::Recordset& row, const char* table, const char* keyColumn) const;
    // updateRelation, refused when another user changed the row since it was read.
    void updateChecked(clsCustomerRelation& state);
    // OK's writes (`write`, which opens its unit of work) through the question of a relation
    // another user changed meanwhile (ui::SaveCheckingOthers): true when they were stored.
    bool saveCheckingOthers(const std::function<void()>& write);
    // The relation as the question names it: the region edited and the node's ("The relation
    // of "Harbor Homes" and "Acme Lumber"").
    std::string describedRelation(const clsCustomerRelation& state) const;
    // Every state's row read again as stored now, the values the user changed kept, and the
    // selected node's values shown again.
    void reloadStates();

    // The node's state, made (with the status a click gives it) and loaded when it has none.
    std::shared_ptr<clsCustomerRelation> stateFor(controls::Node* node);
    // A new state under the key with `status`, allocation 1 and empty texts, its stored row read.
    void addState(const std::string& key, int32_t status);
    // The tree from a query's rows, or from the work table a tree procedure fills; the work table
    // is dropped however the reading ends.
    void fillFromQuery(controls::TreeView& tree, const std::string& sql);
    // A tree procedure with "@retval" and whole-number inputs by name.
    void fillFromProcedure(controls::TreeView& tree, const std::string& procedure,
                           const std::vector<std::pair<std::string, int32_t>>& inputs);
    // The first column of every row of a key query.
    static std::vector<std::string> keysOf(const std::string& sql);
    // A BuilderRetailerRegion row's notes (and allocation) into both slots of the state.
    void loadBuilderRetailerRow(clsCustomerRelation& state, int32_t builderID, int32_t retailerID, bool allocation);
    // The first row of a query, handed to `read`; nothing without a row.
    void firstRow(const std::string& sql, const std::function<void(ado::Recordset&)>& read) const;
    // A statement with "?" places filled from the left.
    int32_t send(const std::string& text, const std::vector<std::string>& literals) const;
    std::string number(int32_t value, bool zeroAsNull = false) const;
    std::string textOrNull(const std::string& value) const;
    // A row's text (Null: "") and amount (Null: 0).
    static std::string textField(ado::Recordset& row, const char* name);
    static basic::Currency amountField(ado::Recordset& row, const char* name);
    std::string tag(const char* member) const { return "[" + className() + "_" + member + "]"; }
    // Each state, in the order they were made.
    void forEachState(const std::function<void(clsCustomerRelation&)>& act) const;

    clsUtil util_;
    basic::Collection states_;
    forms::OwnedWindow<fCustomerRelation> frm_;
};

// The controllers of one builder region's relations and of one retailer region's: the region
// LoadData is given, its ID and its name.
class BuilderRelationController : public CustomerRelationController {
public:
    void LoadData(const std::shared_ptr<basic::Object>& region) override { Prepare(region); }

protected:
    int32_t ownRegionID() const override;
    std::string ownRegionName() const override;
    void keepRegion(const std::shared_ptr<basic::Object>& region) override;

private:
    std::shared_ptr<clsBuilderRegion> region_;
};

class RetailerRelationController : public CustomerRelationController {
public:
    void LoadData(const std::shared_ptr<basic::Object>& region) override { Prepare(region); }

protected:
    int32_t ownRegionID() const override;
    std::string ownRegionName() const override;
    void keepRegion(const std::shared_ptr<basic::Object>& region) override;

private:
    std::shared_ptr<clsRetailerRegion> region_;
};

namespace relations {
// Releases the controller however the caller's scope ends.
class ReleaseOnExit {
public:
    explicit ReleaseOnExit(CustomerRelationController& controller) : controller_(controller) {}
    ~ReleaseOnExit() { controller_.Release(); }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    CustomerRelationController& controller_;
};
}  // namespace relations
