#pragma once
// The two small product dialogs both feeds share, modal:
// - the chooser (fKPXProductChoose, fTamberProductChoose) lists the feed's product map and hands
//   the picked code to the manual line dialog, which makes one for each use:
//       auto* chooser = new fTamberProductChoose(); chooser->Load(); chooser->ShowModal();
//       if (!chooser->FormCancel()) … chooser->MajorMinorID() (-1: none) …; chooser->Unload();
// - the add dialog (fKPXProductAddNew, fTamberProductAddNew) adds one code with its description
//   and product type; OK (when its rules pass) and Cancel hide it, so the next use shows the
//   entries it was left with.
// The feed names its texts, tags, layout, queries and record in a small struct beside each class.
#include <QLabel>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"
#include "platform/forms/Form.h"

class QPushButton;
namespace ado { class Recordset; }
namespace controls { class ComboBox; class ListBox; class TextBox; }

namespace feeds {

struct ProductChooseFeed {
    std::string name;               // the window's name, which heads its tags: "fKPXProductChoose"
    std::string caption;            // "Select KPX Product"
    std::string descField;          // the description's field in the product rows
    std::vector<int32_t> tabStops;  // of the list, in dialog units
    bool escCancels = false;        // Esc clicks Cancel
    // The close box counts as Cancel; otherwise the caller reads no code (-1) and no cancel.
    bool closeBoxCancels = false;
    std::function<std::shared_ptr<ado::Recordset>()> allProducts;   // every code of the map
};

class ProductChooseForm : public forms::Form {
    Q_OBJECT
public:
    explicit ProductChooseForm(ProductChooseFeed feed);

    controls::ListBox* lstProducts;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNoSelection;

    // True after Cancel (and after the close box where it counts as Cancel).
    bool FormCancel() const { return formCancel_; }
    // The selected code; -1 when none is selected.
    int32_t MajorMinorID() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    std::string tag(const std::string& procedure) const { return "[" + feed_.name + procedure + "]"; }
    void PopulateListBox();

    ProductChooseFeed feed_;
    bool formCancel_ = false;
};

// What the add dialog's boxes hold when OK is pressed.
struct ProductAddEntries {
    std::string description;
    std::string item;                  // "" where the dialog has no item box
    std::string idText;
    int productTypeIndex = -1;         // -1: no product type chosen
    basic::Variant productTypeID;      // Null when none is chosen
};

struct ProductAddFeed {
    std::string name;        // "fKPXProductAddNew"
    std::string caption;     // "Product Add New"
    std::string descLabel;   // "Desc:"
    std::string descBox;     // "txtKPXDesc"
    // Layout in twips: labels end 45 before `boxLeft`; the product type row's top (label 60 lower);
    // the client height. The item row (KPX feeds) stands between description and product type.
    int boxLeft = 1440;
    int productTypeTop = 1500;
    int clientHeight = 1935;
    bool itemRow = false;
    bool escCancels = false;
    // The column the description is stored in, whose size the description box keeps to (the
    // item box keeps to ROVProduct.Item).
    std::string descTable;
    std::string descColumn;
    // "" when the entries are good, and then `majorMinorID` holds the code to store.
    std::function<std::string(const ProductAddEntries&, int32_t& majorMinorID)> validate;
    // Stores the new code.
    std::function<void(const ProductAddEntries&, int32_t majorMinorID)> save;
};

class ProductAddForm : public forms::Form {
    Q_OBJECT
public:
    explicit ProductAddForm(ProductAddFeed feed);

    controls::TextBox* txtMajorMinorID;
    controls::TextBox* txtDesc;   // txtKPXDesc, txtTamberDesc
    QLabel* Label1_0 = nullptr;   // "Item:", with the item row only
    controls::TextBox* txtItem = nullptr;
    controls::ComboBox* cboProductType;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    std::string tag(const std::string& procedure) const { return "[" + feed_.name + procedure + "]"; }
    ProductAddEntries Entries() const;

    ProductAddFeed feed_;
};

}  // namespace feeds
