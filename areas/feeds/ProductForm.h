#pragma once
// The product map window both feeds share (fKPXProduct, fTamberProduct): a feed's product codes
// mapped to the system's product types. The grid on the left lists the codes without a type; the
// tab strip on the right has one tab per product type with the list of its codes. ">>" assigns
// the selected grid rows to the current tab's type (together, in one unit of work), "<<" takes
// the selected code of the current tab back; "Insert New" adds a code by hand and reloads every
// list; Tools > Import Products runs the feed's product list import and reloads the grid. With
// no product type there is no current list, and ">>" and "<<" do nothing. Once per run, modeless.
//
// The feed names its texts, tags, grid and queries in a ProductFormFeed; the named subclasses in
// kpx/ and tamber/ are what `forms::Default<…>()` reaches, so each feed has its own window.
#include <QFrame>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; class ListBox; class TabStrip; }

namespace feeds {

// What a product list import hands back to the window that ran it.
struct ProductImportOutcome {
    int32_t count = 0;
    bool hasErrors = false;
    std::vector<std::string> messages;
    int32_t errorCount = 0;
};

// Runs one import of the feed's class (clsKPXProductImport, clsTamberProductImport) for `caller`.
template <class Import>
ProductImportOutcome RunProductImport(forms::Form* caller) {
    Import importer;
    ProductImportOutcome outcome;
    outcome.count = importer.Import(caller);
    outcome.hasErrors = importer.HasErrors();
    outcome.messages = importer.ErrorMessages();
    outcome.errorCount = importer.ErrorCount();
    return outcome;
}

struct ProductFormFeed {
    std::string name;               // the window's name, which heads its tags: "fKPXProduct"
    std::string caption;            // "Products"
    std::string notAssignedLabel;   // "Products NOT assigned:"
    std::string assignedLabel;      // "Products Assigned to Product IDs:"
    std::string gridName;           // "grdKPXProduct"
    std::string idHeading;          // "ID"
    std::string importQuestion;     // "Import Products from the KPX Product Spreadsheet?"
    std::string descField;          // the description's field in the feed's product rows
    std::vector<int32_t> tabStops;  // of each tab's list, in dialog units
    // Headings centred, cells left-aligned, the description column to the grid's right edge.
    bool alignedGrid = false;
    // The codes of a product type, or of none when it is Null: MajorMinorID and descField.
    std::function<std::shared_ptr<ado::Recordset>(const basic::Variant& productTypeID)> productsOfType;
    // Maps one code to a type (Null: to none).
    std::function<void(int32_t majorMinorID, const basic::Variant& productTypeID)> changeIndex;
    // Asks for the product list workbook and reads it (the window has asked whether to import).
    std::function<ProductImportOutcome(forms::Form* caller)> runImport;
    // Shows the add dialog modally; the window reloads its lists when it returns.
    std::function<void()> insertNew;
};

class ProductForm : public forms::Form {
    Q_OBJECT
public:
    explicit ProductForm(ProductFormFeed feed);

    QLabel* Label1;
    QLabel* Label2;
    controls::Grid* grid;   // the unassigned codes (grdKPXProduct, grdTamberProduct)
    controls::TabStrip* tsProduct;
    QPushButton* cmdAddProduct;
    QPushButton* cmdRemoveProduct;
    QPushButton* cmdInsert;
    QPushButton* cmdDone;
    QMenu* mnuFile;
    QAction* mnuFileClose;
    QAction* mnuFileExit;
    QMenu* mnuTools;
    QAction* mnuToolsImportProduct;
    QMenu* mnuHelp;
    QAction* mnuHelpAbout;
    // One frame with one list per tab, in tab order ("fra1", "lst1" …).
    std::vector<QFrame*> fra;
    std::vector<controls::ListBox*> lst;

    // The list of the selected tab; nullptr when there is no tab.
    controls::ListBox* GetCurrentListBox() const;

    void cmdAddProduct_Click();
    void cmdRemoveProduct_Click();
    void cmdInsert_Click();
    void mnuToolsImportProduct_Click();

protected:
    void Form_Load() override;
    // The lists and the grid read again (the tabs stay).
    void LoadProductListBox();
    void LoadUnassignedProducts();

private:
    std::string tag(const std::string& procedure) const { return "[" + feed_.name + procedure + "]"; }
    void InitTabStrip();
    void AddProduct(controls::ListBox& list, long k);

    ProductFormFeed feed_;
    FeedWindowRights rights_;
};

}  // namespace feeds
