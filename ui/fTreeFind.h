#pragma once
// "Find": searches the distributor or builder editor's tree by the beginning of the node
// texts, letter case aside, and hands each hit to the editor through ITreeFind. Modeless and
// once per run; it stays open, so each Find Next goes on from the node just selected. A Find
// from another editor re-targets it.
#include <QPointer>
#include <string>

#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class ITreeFind;
namespace controls { class TextBox; class TreeView; }

class fTreeFind : public forms::Form {
    Q_OBJECT
public:
    fTreeFind();

    void setDisplayTreeView(controls::TreeView* tree) { tree_ = tree; }
    // The editor called on a hit; it must live as long as its tree.
    void setCallingForm(ITreeFind* form) { callingForm_ = form; }

    QLabel* Label1;
    controls::TextBox* txtFind;
    QPushButton* cmdFind;
    QPushButton* CancelButton;

    void cmdFind_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;

private:
    void FindByName();

    QPointer<controls::TreeView> tree_;
    ITreeFind* callingForm_ = nullptr;
};
