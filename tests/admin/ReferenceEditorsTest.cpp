// The mills and products editors offscreen on the fixture: what they list, Insert by name,
// Delete of a product, edits written through the grid (and refused when another user changed
// the row), a user who may only look, and their pictures.
#include <QPushButton>

#include "AdminFixture.h"
#include "areas/admin/fSystemMills.h"
#include "areas/admin/fSystemProducts.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"
#include "ui/GridGeneric.h"

using namespace admintest;

namespace {

const char* const kRowChanged = "Row cannot be located for updating. Some values may have been changed since it was last read.";

std::vector<std::string> headings(const controls::Grid& g) {
    std::vector<std::string> out;
    for (long c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(0, c) + (g.ColHidden(c) ? " (hidden)" : ""));
    return out;
}

std::vector<std::string> column(const controls::Grid& g, const std::string& heading) {
    std::vector<std::string> out;
    const int32_t c = GridGeneric::GridFindCol(g, 0, heading);
    for (long r = g.FixedRows(); r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, c));
    return out;
}

long rowNamed(const controls::Grid& g, const std::string& heading, const std::string& name) {
    const int32_t c = GridGeneric::GridFindCol(g, 0, heading);
    for (long r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == name) return r;
    return -1;
}

}  // namespace

class ReferenceEditorsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        signIn(kAdministrator);
    }
    fSystemMills& openMills() {
        auto& w = forms::Default<fSystemMills>();
        w.Show();
        return w;
    }
    fSystemProducts& openProducts() {
        auto& w = forms::Default<fSystemProducts>();
        w.Show();
        return w;
    }
};

TEST_F(ReferenceEditorsTest, MillsShowEveryColumnByNameWithTheKeyHidden) {
    auto& w = openMills();
    EXPECT_EQ(w.windowTitle().toStdString(), "Edit Mills");
    EXPECT_EQ(w.cmdDelete, nullptr);   // mills are kept by the allocations and payments
    EXPECT_EQ(headings(*w.grdMills), (std::vector<std::string>{"MillID (hidden)", "MillName", "Inactive",
                                                                "AlwaysInclude", "BusinessUnit", "Attributes"}));
    // The inactive mill is left out unless it is always included.
    EXPECT_EQ(column(*w.grdMills, "MillName"), (std::vector<std::string>{"Orlin Falls", "Ridgeway"}));
    w.Unload();
    run("UPDATE Mill SET AlwaysInclude = 1 WHERE MillID = 3");
    auto& again = openMills();
    EXPECT_EQ(column(*again.grdMills, "MillName"), (std::vector<std::string>{"Old Creek", "Orlin Falls", "Ridgeway"}));
    testsupport::ExpectCaptionsFit(&again);
    testsupport::SaveScreenshot(&again, "fSystemMills");
}

// Insert in each window: an empty box adds nothing and says nothing; blanks and an apostrophe
// are stored as typed; the box empties and the key column stays hidden.
TEST_F(ReferenceEditorsTest, InsertByNameInEachWindow) {
    struct Window {
        admin::ReferenceEditor* form;
        controls::Grid* grid;
        controls::TextBox* box;
        std::string table, nameColumn, keyHeading;
    };
    auto& mills = openMills();
    auto& products = openProducts();
    const Window windows[] = {
        {&mills, mills.grdMills, mills.txtMill, "Mill", "MillName", "MillID"},
        {&products, products.grdProducts, products.txtProduct, "Product", "ProductDesc", "ProductTypeID"},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.table);
        const std::string rows = "SELECT COUNT(*) FROM " + win.table;
        const long before = count(rows);
        click(win.form->cmdInsert);
        EXPECT_EQ(count(rows), before);
        EXPECT_TRUE(script().asked().empty());
        for (const std::string name : {"   ", "O'Brien's"}) {
            type(win.box, name);
            click(win.form->cmdInsert);
            EXPECT_EQ(count("SELECT COUNT(*) FROM " + win.table + " WHERE " + win.nameColumn + " = '" +
                            (name == "   " ? name : "O''Brien''s") + "'"), 1);
            EXPECT_EQ(win.box->Text(), "");
            EXPECT_NE(rowNamed(*win.grid, win.nameColumn, name), -1);
            EXPECT_TRUE(win.grid->ColHidden(GridGeneric::GridFindCol(*win.grid, 0, win.keyHeading)));
        }
        EXPECT_EQ(count(rows), before + 2);
    }
    // A new product is always print-visible.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductTypeID > 9 AND PrintVisible = 1"), 2);
}

TEST_F(ReferenceEditorsTest, ProductDeleteAsksAndTheDatabaseGuardsProductsInUse) {
    run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesAmt) VALUES (1, 2, 10)");
    auto& w = openProducts();
    auto& g = *w.grdProducts;
    EXPECT_EQ(w.windowTitle().toStdString(), "Edit Products");
    EXPECT_EQ(headings(g), (std::vector<std::string>{"ProductDesc", "PrintVisible", "ProductTypeID (hidden)"}));
    EXPECT_EQ(g.Rows(), 10);
    // No: nothing goes.
    g.Select(rowNamed(g, "ProductDesc", "Brelvane"), 0);
    script().answerMsgBox(forms::vbNo);
    click(w.cmdDelete);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(script().last().title, "Confirm Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product"), 9);
    // Yes on an unused product: gone from the table and the grid.
    script().answerMsgBox(forms::vbYes);
    click(w.cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductDesc = 'Brelvane'"), 0);
    EXPECT_EQ(rowNamed(g, "ProductDesc", "Brelvane"), -1);
    EXPECT_TRUE(g.ColHidden(2));
    // A product with sales stays, and the user is told why.
    g.Select(rowNamed(g, "ProductDesc", "Plomax-Lam"), 0);
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(w.cmdDelete);
    EXPECT_EQ(script().last().prompt, "Can't Delete this Product, probably due to data associated with it.");
    EXPECT_EQ(script().last().title, "Delete Failed");
    EXPECT_EQ(script().last().style & 0x70, forms::vbInformation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductTypeID = 2"), 1);
    EXPECT_NE(rowNamed(g, "ProductDesc", "Plomax-Lam"), -1);
    EXPECT_TRUE(w.isVisible());
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fSystemProducts");
    // With no product left to list, Delete asks nothing.
    w.Unload();
    run("DELETE FROM RetailerRegionSales");
    run("DELETE FROM Product");
    auto& empty = openProducts();
    const size_t asked = script().asked().size();
    click(empty.cmdDelete);
    EXPECT_EQ(script().asked().size(), asked);
}

// Cells are written to their rows at once; a mill made inactive leaves the list at the next
// reading.
TEST_F(ReferenceEditorsTest, GridEditsAreWrittenThrough) {
    auto& w = openMills();
    auto& g = *w.grdMills;
    const long ridgeway = rowNamed(g, "MillName", "Ridgeway");
    g.Select(ridgeway, GridGeneric::GridFindCol(g, 0, "BusinessUnit"));
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    g.setEditText("BU11");
    EXPECT_TRUE(g.FinishEditing());
    EXPECT_EQ(text("SELECT BusinessUnit FROM Mill WHERE MillID = 1"), "BU11");
    g.Select(ridgeway, GridGeneric::GridFindCol(g, 0, "Inactive"));
    g.EditCell();   // a flag cell toggles
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillID = 1 AND Inactive <> 0"), 1);
    type(w.txtMill, "Pine Bluff");
    click(w.cmdInsert);
    EXPECT_EQ(column(g, "MillName"), (std::vector<std::string>{"Orlin Falls", "Pine Bluff"}));

    auto& p = openProducts();
    auto& pg = *p.grdProducts;
    pg.Select(rowNamed(pg, "ProductDesc", "OSB Rim"), 0);
    pg.EditCell();
    pg.setEditText("OSB Rim Board");
    EXPECT_TRUE(pg.FinishEditing());
    EXPECT_EQ(text("SELECT ProductDesc FROM Product WHERE ProductTypeID = 4"), "OSB Rim Board");
}

// A cell another user changed since the grid read it: the write is refused with the data
// layer's message, the typed text stays in the cell, and the window stays open.
TEST_F(ReferenceEditorsTest, AnEditOfARowChangedMeanwhileIsRefusedAndKept) {
    auto& mills = openMills();
    auto& products = openProducts();
    struct Case { controls::Grid* grid; std::string heading, name, change; };
    const Case cases[] = {
        {mills.grdMills, "MillName", "Ridgeway", "UPDATE Mill SET MillName = 'Theirs' WHERE MillID = 1"},
        {products.grdProducts, "ProductDesc", "OSB Rim", "UPDATE Product SET ProductDesc = 'Theirs' WHERE ProductTypeID = 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        run(c.change);
        auto& g = *c.grid;
        g.Select(rowNamed(g, c.heading, c.name), GridGeneric::GridFindCol(g, 0, c.heading));
        g.EditCell();
        ASSERT_TRUE(g.IsEditing());
        g.setEditText("Mine");
        script().answerMsgBox(forms::vbOK);
        EXPECT_FALSE(g.FinishEditing());
        EXPECT_EQ(script().last().prompt, kRowChanged);
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.EditText(), "Mine");
        g.FinishEditing(true);
    }
    EXPECT_EQ(text("SELECT MillName FROM Mill WHERE MillID = 1"), "Theirs");
    EXPECT_EQ(text("SELECT ProductDesc FROM Product WHERE ProductTypeID = 4"), "Theirs");
    EXPECT_TRUE(mills.isVisible());
    EXPECT_TRUE(products.isVisible());
}

// An auditor who is also a data manager reaches the editors but changes nothing, whatever
// reaches the handlers.
TEST_F(ReferenceEditorsTest, AUserWhoMayNotChangeDataOnlyLooks) {
    signIn(kAuditingDataManager);
    auto& mills = openMills();
    auto& products = openProducts();
    for (admin::ReferenceEditor* w : {static_cast<admin::ReferenceEditor*>(&mills),
                                      static_cast<admin::ReferenceEditor*>(&products)}) {
        EXPECT_FALSE(w->rights().change);
        EXPECT_FALSE(w->cmdInsert->isEnabled());
    }
    EXPECT_FALSE(products.cmdDelete->isEnabled());
    mills.txtMill->setText("Sneaky");
    mills.cmdInsert_Click();
    products.grdProducts->Select(1, 0);
    products.cmdDelete_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product"), 9);
    mills.grdMills->Select(1, 1);
    mills.grdMills->EditCell();
    EXPECT_FALSE(mills.grdMills->IsEditing());
}
