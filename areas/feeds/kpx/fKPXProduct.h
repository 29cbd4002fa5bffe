#pragma once
// "Products": a feed's products mapped to the system's product types. The grid on the left
// lists the products without a type; the tab strip on the right has one tab per product type
// with the list of its products. ">>" assigns the selected grid rows to the current tab's
// type, "<<" takes the selected product of the current tab back; "Insert New" adds a product
// by hand; Tools > Import Products runs the product list import. KPX products (KPXProduct) or
// Rovell products (ROVProduct) as DataSourceCode says. Once per run, modeless.
#include <QFrame>
#include <string>
#include <vector>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace controls { class Grid; class ListBox; class TabStrip; }

class fKPXProduct : public forms::Form {
    Q_OBJECT
public:
    fKPXProduct();

    QLabel* Label1;
    QLabel* Label2;
    controls::Grid* grdKPXProduct;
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

    const std::string& DataSourceCode() const { return code_; }
    // Another feed reloads the lists (the tabs stay); the same feed changes nothing.
    void setDataSourceCode(const std::string& code);

    // The list of the selected tab; nullptr when there is no tab.
    controls::ListBox* GetCurrentListBox() const;

    void cmdAddProduct_Click();
    void cmdRemoveProduct_Click();
    void cmdInsert_Click();
    void mnuToolsImportProduct_Click();

protected:
    void Form_Load() override;

private:
    void InitTabStrip();
    void LoadProductListBox();
    void LoadUnassignedProducts();
    void AddProduct(controls::ListBox& list, long k);

    std::string code_ = "KPX";
    feeds::FeedWindowRights rights_;
};
