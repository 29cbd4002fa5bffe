// The distributor and retailer choosers on a fixture tree: what they hand back after each
// way of leaving them, preselections with and without a node, and No Selection.
#include <QPushButton>
#include <QTest>

#include "UiTest.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "support/Raised.h"
#include "support/Screenshot.h"
#include "ui/fChooseDistro.h"
#include "ui/fChooseRetailer.h"

using controls::Node;

class ChooserWindowTest : public uitest::UiTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        fillCustomers();
    }
    // Clicks the node as the user would, raising the tree's node click.
    static void clickNode(controls::TreeView* tree, const std::string& key) {
        Node* node = tree->node(key);
        tree->scrollToItem(node);
        QRect r = tree->visualItemRect(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Every node's key, indented by depth, in tree order.
    static std::vector<std::string> keys(controls::TreeView* tree) {
        std::vector<std::string> out;
        std::function<void(Node*, int)> walk = [&](Node* n, int depth) {
            for (; n; n = n->Next()) {
                out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->Key() + " " + n->Text());
                walk(n->Child(), depth + 1);
            }
        };
        walk(tree->topLevelItemCount() ? static_cast<Node*>(tree->topLevelItem(0)) : nullptr, 0);
        return out;
    }
};

TEST_F(ChooserWindowTest, DistributorChooserResults) {
    fChooseDistro& dlg = forms::Default<fChooseDistro>();
    EXPECT_EQ(dlg.caption(), "Select Distributor");
    dlg.setAllowNone(false);
    dlg.LoadData(0);
    EXPECT_EQ(keys(dlg.tvDistros), (std::vector<std::string>{"TVP11 Ajax Wholesale", "  TVP12 Ajax Wholesale Macon, GA",
                                                             "  TVP13 Ajax Wholesale Waco, TX",
                                                             "TVP16 Bolt Distribution", "TVP4 KPX"}));
    EXPECT_TRUE(dlg.cmdNoSelection->isHidden());
    EXPECT_EQ(dlg.txtChosen->Text(), "[None]");
    EXPECT_EQ(dlg.tvDistros->nodeAt(1)->Image(), "");

    // OK without a choice is refused; Cancel gives -1. Enter is no OK here.
    script().answerMsgBox(forms::vbOK);
    whenModal([&](QWidget*) {
        QTest::keyClick(dlg.tvDistros, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        dlg.cmdOK->click();
        EXPECT_TRUE(dlg.isVisible());
        dlg.cmdCancel->click();
    });
    dlg.ShowModal();
    EXPECT_EQ(script().last().prompt, "You must choose a Distributor.");
    EXPECT_EQ(script().last().title, "Validation");
    EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbInformation);
    EXPECT_TRUE(dlg.FormCancel());
    EXPECT_EQ(dlg.DistributorRegionID(), -1);

    // A node click, then OK. Used again after Cancel: LoadData has refilled the tree.
    dlg.LoadData(16);
    EXPECT_EQ(dlg.txtChosen->Text(), "Bolt Distribution");
    EXPECT_EQ(dlg.tvDistros->SelectedItem()->Key(), "TVP16");
    EXPECT_TRUE(dlg.FormCancel());   // until OK
    whenModal([&](QWidget*) {
        clickNode(dlg.tvDistros, "TVP13");
        EXPECT_EQ(dlg.txtChosen->Text(), "Ajax Wholesale Waco, TX");
        dlg.cmdOK->click();
    });
    dlg.ShowModal();
    EXPECT_FALSE(dlg.FormCancel());
    EXPECT_EQ(dlg.DistributorRegionID(), 13);
    EXPECT_EQ(dlg.DistributorRegionDesc(), "Ajax Wholesale Waco, TX");
    EXPECT_EQ(dlg.tvDistros->NodeCount(), 5);
}

TEST_F(ChooserWindowTest, DistributorChooserWithNoneAllowedAndAMissingPreselection) {
    fChooseDistro& dlg = forms::Default<fChooseDistro>();
    dlg.setAllowNone(true);
    dlg.LoadData(11);
    EXPECT_FALSE(dlg.cmdNoSelection->isHidden());
    EXPECT_EQ(dlg.cmdNoSelection->toolTip(), "Click here to choose NOT to choose.");
    whenModal([&](QWidget*) {
        dlg.cmdNoSelection->click();
        EXPECT_EQ(dlg.txtChosen->Text(), "[None]");
        dlg.cmdOK->click();
    });
    dlg.ShowModal();
    EXPECT_FALSE(dlg.FormCancel());
    EXPECT_EQ(dlg.DistributorRegionID(), 0);
    EXPECT_EQ(dlg.DistributorRegionDesc(), "");

    // An ID without a node: "[None]", and OK hands it back as it was given; it has no text,
    // and asking for one is an error that reaches the caller.
    dlg.setAllowNone(false);
    dlg.LoadData(99);
    EXPECT_EQ(dlg.txtChosen->Text(), "[None]");
    whenModal([&](QWidget*) { dlg.cmdOK->click(); });
    dlg.ShowModal();
    EXPECT_FALSE(dlg.FormCancel());
    EXPECT_EQ(dlg.DistributorRegionID(), 99);
    const basic::Error e = testsupport::caught([&] { dlg.DistributorRegionDesc(); });
    EXPECT_EQ(e.number(), 35601);
    EXPECT_EQ(e.source().rfind("[fChooseDistro_DistributorRegionDesc]", 0), 0u) << e.source();
}

TEST_F(ChooserWindowTest, RetailerChooserResults) {
    fChooseRetailer& dlg = forms::Default<fChooseRetailer>();
    EXPECT_EQ(dlg.caption(), "Select Retailer");
    dlg.LoadData(0, "");
    EXPECT_EQ(keys(dlg.tvRetailers),
              (std::vector<std::string>{"TVP1 Acme Lumber", "  TVP2 Acme East", "    TVP4 Boston, MA #12",
                                        "    TVP5 Nashua, NH #12a", "  TVP3 Acme West", "    TVP6 Portland, OR #7",
                                        "TVP7 Bolt Supply", "  TVP8 Toronto, CAD #3", "TVP9 Cedar Home Center"}));
    // Nothing preselected: the first root is selected, and OK hands back 0.
    EXPECT_EQ(dlg.tvRetailers->SelectedItem()->Key(), "TVP1");
    EXPECT_EQ(dlg.txtRetailerChosen->Text(), "[None]");
    whenModal([&](QWidget*) { QTest::keyClick(dlg.tvRetailers, Qt::Key_Return); });   // OK is the default button
    dlg.ShowModal();
    EXPECT_FALSE(dlg.FormCancel());
    EXPECT_EQ(dlg.RetailerRegionID(), 0);
    EXPECT_EQ(dlg.RetailerRegionDesc(), "");

    // A click, then No Selection, then OK: none; the first node is selected again.
    dlg.LoadData(5, "");
    EXPECT_EQ(dlg.txtRetailerChosen->Text(), "Nashua, NH #12a");
    whenModal([&](QWidget*) {
        clickNode(dlg.tvRetailers, "TVP6");
        EXPECT_EQ(dlg.RetailerRegionID(), 6);
        dlg.cmdNoSelection->click();
        EXPECT_EQ(dlg.tvRetailers->SelectedItem()->Key(), "TVP1");
        dlg.cmdOK->click();
    });
    dlg.ShowModal();
    EXPECT_EQ(dlg.RetailerRegionID(), 0);

    // Esc cancels.
    dlg.LoadData(8, "");
    whenModal([&](QWidget*) { QTest::keyClick(dlg.tvRetailers, Qt::Key_Escape); });
    dlg.ShowModal();
    EXPECT_TRUE(dlg.FormCancel());
    EXPECT_EQ(dlg.RetailerRegionID(), -1);
}

TEST_F(ChooserWindowTest, RetailerChooserKeepsAPreselectionOutsideItsFilter) {
    fChooseRetailer& dlg = forms::Default<fChooseRetailer>();
    // The Rovell ship-to dialog's filter keeps the regions of state CAD at every level; the
    // ship-to's store 4 is not one of them.
    run("UPDATE RetailerRegion SET RetailerStoreState = 'CAD' WHERE RetailerRegionID = 7");
    dlg.LoadData(4, "CAD");
    EXPECT_EQ(keys(dlg.tvRetailers), (std::vector<std::string>{"TVP7 Bolt Supply", "  TVP8 Toronto, CAD #3"}));
    EXPECT_EQ(dlg.txtRetailerChosen->Text(), "[None]");
    whenModal([&](QWidget*) { dlg.cmdOK->click(); });
    dlg.ShowModal();
    EXPECT_FALSE(dlg.FormCancel());
    EXPECT_EQ(dlg.RetailerRegionID(), 4);
    // The kept ID has no node, so no text: asking for it is an error that reaches the caller.
    const basic::Error e = testsupport::caught([&] { dlg.RetailerRegionDesc(); });
    EXPECT_EQ(e.number(), 35601);
    EXPECT_EQ(e.source().rfind("[fChooseRetailer_RetailerRegionDesc]", 0), 0u) << e.source();
    // A region deleted since the caller read it.
    dlg.LoadData(77, "");
    EXPECT_EQ(dlg.RetailerRegionID(), 77);
    EXPECT_EQ(dlg.txtRetailerChosen->Text(), "[None]");
    EXPECT_EQ(testsupport::errorNumber([&] { dlg.RetailerRegionDesc(); }), 35601);
}

TEST_F(ChooserWindowTest, LoadErrorsReachTheCaller) {
    run("ALTER TABLE RetailerRegion RENAME TO Gone");
    auto e = testsupport::caught([] { forms::Default<fChooseRetailer>().LoadData(0, ""); });
    EXPECT_EQ(e.source().rfind("[fChooseRetailer_LoadData][fChooseRetailer_LoadRetailers][clsDB.GetRetailerRegionTree]", 0), 0u)
        << e.source();
}

TEST_F(ChooserWindowTest, Pictures) {
    fChooseDistro& distro = forms::Default<fChooseDistro>();
    distro.setAllowNone(true);
    distro.LoadData(12);
    distro.tvDistros->expandAll();
    testsupport::SaveScreenshot(&distro, "fChooseDistro");
    fChooseRetailer& retailer = forms::Default<fChooseRetailer>();
    retailer.LoadData(5, "");
    retailer.tvRetailers->expandAll();
    testsupport::SaveScreenshot(&retailer, "fChooseRetailer");
    EXPECT_GE(retailer.width(), forms::TwipsToPixels(5880));
}
