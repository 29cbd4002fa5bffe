#pragma once
// "Find" for the retailer editor: searches its tree by the beginning of the node texts or by
// store number, letter case aside either way, and hands each hit to the editor's
// SelectRetailer. Modeless and once per run, like fTreeFind.
#include <QPointer>
#include <string>

#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace controls { class Node; class OptionButton; class TextBox; class TreeView; }

// The retailer editor's entry point for a hit: select the node and load its region as a
// click would. The Find window calls it on the window that holds the tree it searches.
class IRetailFind {
public:
    virtual ~IRetailFind() = default;
    virtual void SelectRetailer(controls::Node* node) = 0;
};

class fRetailFind : public forms::Form {
    Q_OBJECT
public:
    fRetailFind();

    // The tree searched; the window holding it (an IRetailFind) is called on a hit.
    void setRetailTreeView(controls::TreeView* tree) { tree_ = tree; }

    QLabel* Label1;
    controls::TextBox* txtFind;
    QGroupBox* fraSearchBy;
    controls::OptionButton* optName;
    controls::OptionButton* optStoreNo;
    QPushButton* cmdFind;
    QPushButton* CancelButton;

    void cmdFind_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;

private:
    void FindByName();
    void FindByStoreNo();
    void selectRetailer(controls::Node* node);

    QPointer<controls::TreeView> tree_;
};
