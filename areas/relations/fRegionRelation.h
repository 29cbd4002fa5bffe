#pragma once
// The older self-contained relation dialogs: one region on top, a check-box tree of every region
// of another kind, and for the node shown its notes (and contract terms where the relation keeps
// them). Nothing is written while the dialog is open; OK writes, for the region shown and every
// region below it, each node whose tick the user changed, each ticked node a tick reached and
// each ticked node whose texts the user changed, in one unit of work, and then lists the
// deletes the database refused. When another user changed a relation of the region shown since
// its node was first shown, OK asks what to do (ui::SaveCheckingOthers) and the dialog stays
// unless it was stored. Cancel writes nothing. For a user who may not write, OK is
// disabled and writes nothing. Four kinds share the dialog:
//   fDistroRetailRelation   a distributor's retailers (terms and notes, a progress bar)
//   fBuilderRetailRelation  a builder's retailers (notes)
//   fRetailBuilderRelation  a retailer's builders (notes)
//   fRetailDistroRelation   a retailer's distributors (terms and notes, a progress bar)
// The caller loads it, calls LoadData, shows it modally, reads FormCancel and unloads it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsBuilderRegion;
class clsBuilderRetailerRegion;
class clsDistributorRegion;
class clsDistributorRetailerRegion;
class clsRetailerRegion;
namespace controls {
class MultiLineTextBox;
class Node;
class ProgressBar;
class StatusBar;
class TreeView;
}  // namespace controls

class fRegionRelation : public forms::Form {
    Q_OBJECT
public:
    // What one kind of dialog is made of: its texts and places (twips), the tree it lists, and
    // the relation it keeps. Region type codes: "D", "B", "R".
    struct Kind {
        const char* name;
        const char* caption;
        const char* heading;
        const char* nameLabel;
        const char* treeName;
        std::string ownerCode;   // the region on top, whose subtree OK writes
        std::string otherCode;   // the regions of the tree
        bool terms;              // contract terms besides the notes
        bool progress;           // a progress bar while OK writes
        const char* refusedAbout;   // the end of the refused delete's message
        int width, height;
        int notesLabelLeft, notesLabelTop, notesLeft, notesTop;
    };

    explicit fRegionRelation(const Kind& kind);
    ~fRegionRelation() override;

    // Keeps the region, shows its name and fills the tree.
    void LoadData(int32_t regionID, const std::string& name);
    bool FormCancel() const { return cancelled_; }
    bool ChecksChanged() const { return checksChanged_; }
    bool TextChanged() const { return textChanged_; }

    QLabel* Label1;
    QLabel* lblName;
    controls::TreeView* tree;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblTerms = nullptr;
    controls::MultiLineTextBox* txtContractTerms = nullptr;
    QLabel* lblNotes;
    controls::MultiLineTextBox* txtNotes;
    controls::StatusBar* sbar = nullptr;
    controls::ProgressBar* pbar = nullptr;

    // The handlers, reached by the controls' events (and by tests as the user's acts).
    void NodeCheck(controls::Node* node);
    void NodeClick(controls::Node* node);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    struct Texts {
        std::string terms, notes;
        bool operator==(const Texts&) const = default;
    };
    struct Touched {
        std::string key;
        int32_t otherID = 0;
        bool checkedAtLoad = false;
        bool reachedByTick = false;   // a tick or untick reached the node
        Texts loaded, edited;
        // The region shown's relation as read with `loaded`, when it had a row: OK writes it
        // through this record, which refuses to put back a change another user stored since.
        std::shared_ptr<clsBuilderRetailerRegion> builderRow;
        std::shared_ptr<clsDistributorRetailerRegion> distributorRow;
    };

    std::string tag(const char* procedure) const;
    void LoadTree();
    void ChildrenCheck(controls::Node* node, bool checked);
    Touched& touch(controls::Node* node);
    void RetrieveRelationship(controls::Node* node);
    void SaveRelationship();
    bool relatesBuilders() const { return kind_.ownerCode == "B" || kind_.otherCode == "B"; }
    // The region shown's relation with the node's region, as stored now.
    void readRelation(Touched& t) const;
    // Keeps (ticked) or deletes the relation of `regionID` (a region of the top one's kind) with
    // the node's region; false when the database refused the delete.
    bool writeRelation(int32_t regionID, const Touched& t, bool checked) const;
    // The relations the user touched read again, keeping the texts the user changed, and the
    // node shown shown again.
    void reloadTouched();

    const Kind& kind_;
    int32_t regionID_ = 0;
    std::vector<Touched> touched_;
    std::map<std::string, size_t> byKey_;
    std::vector<int32_t> stored_;
    int32_t currentID_ = 0;
    std::string currentKey_;
    bool loading_ = false;
    bool checksChanged_ = false;
    bool textChanged_ = false;
    bool cancelled_ = false;
    int termsMax_ = 0, notesMax_ = 0;   // the columns' sizes (0: no limit)
};

class fDistroRetailRelation : public fRegionRelation {
    Q_OBJECT
public:
    fDistroRetailRelation();
    void LoadData(const std::shared_ptr<clsDistributorRegion>& distributor);
};

class fBuilderRetailRelation : public fRegionRelation {
    Q_OBJECT
public:
    fBuilderRetailRelation();
    void LoadData(const std::shared_ptr<clsBuilderRegion>& builder);
};

class fRetailBuilderRelation : public fRegionRelation {
    Q_OBJECT
public:
    fRetailBuilderRelation();
    void LoadData(const std::shared_ptr<clsRetailerRegion>& retailer);
};

class fRetailDistroRelation : public fRegionRelation {
    Q_OBJECT
public:
    fRetailDistroRelation();
    void LoadData(const std::shared_ptr<clsRetailerRegion>& retailer);
};
