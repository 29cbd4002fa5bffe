#pragma once
// The frame the two chooser dialogs share: a customer tree, OK and Cancel, the chosen node's
// text under the tree and a No Selection button. The dialog is modal, hides itself on OK
// and Cancel (the caller then reads FormCancel and the chosen ID) and exists once per run.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsDBTree;
namespace controls { class Node; class TextBox; class TreeView; }

namespace ui_detail {

class ChooserDialog : public forms::Form {
    Q_OBJECT
public:
    // True after Cancel, false after OK (and when the window loads).
    bool FormCancel() const { return formCancel_; }

protected:
    ChooserDialog(const char* name, const char* caption, const char* treeName, const char* labelName,
                  const char* textName);

    controls::TreeView* tree_;
    QLabel* label_;
    controls::TextBox* chosenText_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* noSelection_;

    // The chosen ID: the preselection, a clicked node's, 0 for No Selection, -1 after Cancel.
    int32_t chosen_ = 0;
    bool formCancel_ = false;

    // Refills the tree from a prepared reader's generations, keyed "TVP" and the ID.
    void fill(clsDBTree& reader, const char* idColumn, const char* textColumn, const char* parentColumn);
    // The node of the chosen ID, or nullptr (for 0 or less too).
    controls::Node* chosenNode() const;
    // The chosen node's text; empty for 0 or less. An ID without a node raises 35601.
    std::string chosenText() const;
    void showChosen(controls::Node* node);   // nullptr shows "[None]"
    void nodeClicked(controls::Node* node);
    void cancelClicked();
    void noSelectionClicked();
    // Runs after a change of the chosen ID: shows it and selects its node.
    virtual void selectChosen() = 0;
    virtual void okClicked() = 0;

    void Form_Load() override;
    // Distinct tags per window: "[fChooseDistro_" …
    std::string tag(const char* procedure, char separator = '_') const;

private:
    std::string name_;
};

}  // namespace ui_detail
