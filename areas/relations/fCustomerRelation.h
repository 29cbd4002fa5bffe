#pragma once
// "Customer Relationships": the one window in which the relations of a customer region with
// many others are edited, a check-box tree of candidates and, for the node selected in it, its
// contract terms, notes and allocation. It knows no table or key: it forwards every event to
// the controller it holds (IfrmCustomerRelation) and afterwards tells its creator whether the
// user cancelled. Its captions stay as designed whatever controller is attached; only the
// allocation box and its label hide while the retailer-to-distributors controller is attached.
// It has no close box: OK saves through the controller and hides it, Cancel hides it. For a
// user who may not write, OK is disabled and writes nothing.
#include <array>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class IfrmCustomerRelation;
namespace controls {
class MultiLineTextBox;
class Node;
class ProgressBar;
class StatusBar;
class TextBox;
class TreeView;
}  // namespace controls

class fCustomerRelation : public forms::Form {
    Q_OBJECT
public:
    fCustomerRelation();
    ~fCustomerRelation() override;

    bool FormCancel() const { return formCancel_; }
    // Shows the name, then has the controller fill the tree while text changes are not forwarded.
    void LoadData(const std::string& customerRegionName);
    // Attaches the controller (held until the window unloads) and shows or hides the allocation.
    void setParentObject(std::shared_ptr<IfrmCustomerRelation> controller);
    // The most characters the terms and notes boxes take (0: no limit): their columns' sizes.
    void setTextLimits(int terms, int notes) { limits_ = {terms, notes}; }
    bool TreeChanged() const { return treeChanged_; }
    bool TextChanged() const { return textChanged_; }

    QLabel* Label1;
    QLabel* lblRetailName;
    controls::TreeView* tvCust;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::array<QLabel*, 3> Label2{};
    controls::TextBox* txtAllocate;
    controls::MultiLineTextBox* txtContractTerms;
    controls::MultiLineTextBox* txtNotes;
    controls::ProgressBar* pbar;
    controls::StatusBar* sbar;

    // The window's handlers, reached by the controls' events (and by tests as the user's acts).
    void tvCust_NodeCheck(controls::Node* node);
    void tvCust_NodeClick(controls::Node* node);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_Activate() override {}
    void Form_Resize() override {}

private:
    std::shared_ptr<IfrmCustomerRelation> parent() const;
    enum class Box { Terms, Notes, Allocation };
    // A text box's change, forwarded unless the window is loading or the text is what it was.
    void textChange(Box box);

    bool formCancel_ = false;
    bool treeChanged_ = false;
    bool textChanged_ = false;
    bool loading_ = false;
    std::array<std::string, 3> shown_;   // each box's text as last seen
    std::array<int, 2> limits_{};        // terms, notes
};
