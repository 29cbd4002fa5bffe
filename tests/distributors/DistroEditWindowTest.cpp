// The distributor editor offscreen: first display, what each user sees, the unsaved-changes
// prompt from every place that asks it, a user who may not save, the filter, find, a
// distributor deleted by another user, the height on resize, the main panel's button, and its
// picture.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "DistributorFixture.h"
#include "app/Areas.h"
#include "areas/distributors/fDistroEdit.h"
#include "data/clsDistributorRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "ui/fTreeFind.h"

using namespace distributortest;

// Every test here opens the editor through the DistributorTest helpers and drives it offscreen.
// The message boxes it raises are answered from script(), and the stored rows are read back with
// stored() and count().
class DistroEditWindowTest : public DistributorTest {};

TEST_F(DistroEditWindowTest, FirstDisplayMarksTheFirstDistributorAndLeavesThePanelEmpty) {
    auto& w = openEditor();
    EXPECT_EQ(w.caption(), "Distributor Edit");
    // Branches sit two spaces in under their root. Roots are ordered by name, not by ID: Ajax
    // (11), Bolt (16), then KPX (4).
    EXPECT_EQ(nodes(w.tvDistro), (std::vector<std::string>{"TVR11 Ajax Wholesale", "  TVR12 Ajax Wholesale Macon, GA",
                                                           "  TVR13 Ajax Wholesale Waco, TX", "TVR16 Bolt Distribution",
                                                           "TVR4 KPX"}));
    EXPECT_EQ(w.tvDistro->node("TVR12")->Tag(), "DISTRO");
    EXPECT_EQ(w.tvDistro->node("TVR12")->Image(), "Closed");
    EXPECT_EQ(w.tvDistro->node("TVR12")->SelectedImage(), "Open");
    // The first node is marked, but nothing is loaded into the panel. The current distributor
    // keeps ID 0 and both lists stay locked until a node is clicked.
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR11");
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 0);
    EXPECT_EQ(w.txtName->Text(), "");
    EXPECT_TRUE(w.cboFTM->Locked());
    EXPECT_TRUE(w.cboRegionMarket->Locked());
    EXPECT_TRUE(w.ShowActiveOnly());
    EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show All");
    EXPECT_TRUE(w.cmdDistroRetail->isHidden());
    EXPECT_FALSE(w.cmdDistroRetail->isEnabled());
    // The lists offer the active managers of the field and national kinds, and the markets in use.
    std::vector<std::string> managers, markets;
    for (int i = 0; i < w.cboFTM->ListCount(); ++i) managers.push_back(w.cboFTM->ItemText(i));
    for (int i = 0; i < w.cboRegionMarket->ListCount(); ++i) markets.push_back(w.cboRegionMarket->ItemText(i));
    EXPECT_EQ(managers, (std::vector<std::string>{"Ann Field", "Bob National"}));
    EXPECT_EQ(markets, (std::vector<std::string>{"Gulf Coast", "Northeast"}));

    // Clicking a node is what loads the panel and unlocks the lists.
    clickNode(w.tvDistro, "TVR12");
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 12);
    EXPECT_EQ(w.txtName->Text(), "Ajax Wholesale");
    EXPECT_EQ(w.txtRegionID->Text(), "12");
    EXPECT_EQ(w.txtLocation->Text(), "Macon");
    EXPECT_EQ(w.txtState->Text(), "GA");
    EXPECT_FALSE(w.cboFTM->Locked());
    EXPECT_FALSE(w.cboRegionMarket->Locked());
    EXPECT_FALSE(w.IsDirty());   // showing a distributor marks nothing
}

// This checks what each user sees when the editor opens; DistroEditRulesTest checks the rights
// table on its own.
TEST_F(DistroEditWindowTest, WhatEachUserSees) {
    // panel: the boxes, lists and flags take input; save: Save, Edit Coefficients, Edit Address,
    // Find; manage: New, Delete, the File commands New Distributor and Delete Record, Tools.
    struct Case { const char* who; int32_t mask; bool panel, save, manage; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true},
        {"data manager", kDataManager, true, true, true},
        {"data entry", kDataEntry, true, true, false},
        {"user without a role", 0x1, true, false, false},
        {"auditor", kAuditor, false, false, false},
        {"read-only", kReadOnly, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        closeAll();
        // closeAll comes first so that openEditor builds a new editor for this case's mask.
        // Otherwise it would return the window shown to the previous user, as
        // NoPromptWhereNothingCanBeLost shows.
        signIn(c.mask);
        auto& w = openEditor();
        for (QAction* item : {w.tbar->button("Save"), w.tbar->button("Percent"), w.tbar->button("EditAddress"), w.mnuEditFind})
            EXPECT_EQ(item->isVisible(), c.save) << item->objectName().toStdString();
        for (QAction* item : {w.tbar->button("New"), w.tbar->button("Delete"), w.mnuFileNew, w.mnuFileDelete,
                              w.mnuTools->menuAction()})
            EXPECT_EQ(item->isVisible(), c.manage) << item->objectName().toStdString();
        // Every user sees these commands, whatever the mask.
        for (QAction* item : {w.mnuFileClose, w.mnuFileExit, w.mnuEditRefreshTree, w.mnuHelpAbout})
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_FALSE(w.cmdActiveList->isHidden());
        for (controls::TextBox* box : {w.txtName, w.txtState, w.txtLocation, w.txtCustomerRegion, w.txtRSM, w.txtZTNCustID,
                                       w.txtZTNAddressSeq})
            EXPECT_EQ(box->Locked(), !c.panel) << box->objectName().toStdString();
        EXPECT_EQ(w.txtNote->Locked(), !c.panel);
        // The region ID box stays locked even for users who may edit the panel.
        EXPECT_TRUE(w.txtRegionID->Locked());
        for (controls::ZEVComboBox* box : {w.cboFTM, w.cboRegionMarket}) EXPECT_EQ(box->isEnabled(), c.panel);
        for (controls::CheckBox* box : {w.chkDirect, w.chkInactive}) EXPECT_EQ(box->isEnabled(), c.panel);
    }
}

// The test runs 8 entries times 3 answers, so 24 passes. Each pass starts from a closed editor and
// the stored name 'Ajax Wholesale'.
TEST_F(DistroEditWindowTest, UnsavedChangesPromptFromEveryPlaceThatAsks) {
    enum Entry { NodeClick, Refresh, New, Find, Close, Exit, Unload, Filter };
    const char* names[] = {"node click", "Refresh Tree", "New", "Find", "Close", "Exit", "close box", "filter"};
    for (Entry entry : {NodeClick, Refresh, New, Find, Close, Exit, Unload, Filter}) {
        for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
            SCOPED_TRACE(std::string(names[entry]) + " answered " + std::to_string(answer));
            closeAll();
            // A Yes in the previous pass stored "Ajax Wholesale Yard", so the name is put back
            // before each pass.
            run("UPDATE DistributorRegion SET DistributorRegionName = 'Ajax Wholesale' WHERE DistributorRegionID = 12");
            // The recorded prompts are cleared so that asked() holds only what this pass raises.
            script().clear();
            auto& w = openEditor();
            clickNode(w.tvDistro, "TVR12");
            type(w.txtName, " Yard");
            ASSERT_TRUE(w.IsDirty());
            script().answerMsgBox(answer);
            // New with a branch chosen goes on to refuse it.
            if (entry == New && answer != forms::vbCancel) script().answerMsgBox(forms::vbOK);
            switch (entry) {
            case NodeClick: clickNode(w.tvDistro, "TVR16"); break;
            case Refresh: w.mnuEditRefreshTree->trigger(); break;
            case New: w.tbar_ButtonClick("New"); break;
            case Find: w.mnuEditFind->trigger(); break;
            case Close: w.mnuFileClose->trigger(); break;
            case Exit: w.mnuFileExit->trigger(); break;
            case Unload: w.Unload(); break;
            case Filter: click(w.cmdActiveList); break;
            }
            // Whichever entry starts it, the first box shown must be the save prompt.
            ASSERT_GE(script().asked().size(), 1u);
            EXPECT_EQ(script().asked()[0].prompt,
                      "Do you want to save your current changes?  (Otherwise changes will be lost.)");
            EXPECT_EQ(script().asked()[0].title, "Confirm Change");
            EXPECT_EQ(script().asked()[0].style, forms::vbYesNoCancel);
            // Only Yes writes the typed name. No and Cancel both leave the row as it was.
            EXPECT_EQ(stored(12, "DistributorRegionName"), answer == forms::vbYes ? "Ajax Wholesale Yard" : "Ajax Wholesale");
            testsupport::ProcessEvents();
            // Only Exit and the close box destroy the editor, and only when the answer is not
            // Cancel. Close just hides it.
            const bool leaves = entry == Exit || entry == Unload;
            EXPECT_EQ(forms::Find<fDistroEdit>() != nullptr, !leaves || answer == forms::vbCancel);
            EXPECT_EQ(forms::Find<fTreeFind>() != nullptr, entry == Find && answer != forms::vbCancel);
            // The editor is gone, so there is nothing more to check on w.
            if (leaves && answer != forms::vbCancel) continue;
            EXPECT_EQ(w.isVisible(), entry != Close || answer == forms::vbCancel);
            // With Cancel, the prompt is the only box shown, and none of the entry's own work
            // happens.
            if (answer == forms::vbCancel) {
                // Nothing moved: the same node, the typed name, still unsaved, the same filter.
                EXPECT_EQ(script().asked().size(), 1u);
                EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR12");
                EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 12);
                EXPECT_EQ(w.txtName->Text(), "Ajax Wholesale Yard");
                EXPECT_TRUE(w.IsDirty());
                EXPECT_TRUE(w.ShowActiveOnly());
                continue;
            }
            EXPECT_FALSE(w.IsDirty());
            // Worked values: a node click moves to TVR16, so 16. Refresh and the filter read the
            // tree again and show the first root, so 11. New, Find and Close stay on 12.
            const int32_t shown = entry == NodeClick ? 16 : entry == Refresh || entry == Filter ? 11 : 12;
            EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), shown);
            // Only the filter button switches off ShowActiveOnly.
            EXPECT_EQ(w.ShowActiveOnly(), entry != Filter);
            if (entry == New) {
                EXPECT_EQ(script().last().prompt, "New Distributors can only be created under a root Distributor.");
            }
        }
    }
}

// Mask 0x1 may type into the panel but may not save, as in the rules table.
TEST_F(DistroEditWindowTest, AUserWhoMayNotSaveIsToldAndNothingIsSaved) {
    // The panel takes typing from any user who may change data; saving takes more.
    signIn(0x1);
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR12");
    type(w.txtName, " Yard");
    ASSERT_TRUE(w.IsDirty());
    // SaveRecord is called directly even though the button is hidden. The stored name must not
    // change.
    w.SaveRecord();   // Save is hidden from this user; reached anyway, it stores nothing
    EXPECT_EQ(stored(12, "DistributorRegionName"), "Ajax Wholesale");
    // The notice that follows is a single OK box; it is not the Yes/No/Cancel prompt.
    script().answerMsgBox(forms::vbOK);
    clickNode(w.tvDistro, "TVR16");
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().prompt, "You may not save changes to Distributors: your changes will be lost.");
    EXPECT_EQ(script().last().title, "Confirm Change");
    EXPECT_EQ(stored(12, "DistributorRegionName"), "Ajax Wholesale");
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 16);
    // No distributor address row with code 'D' is written either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'D'"), 0);
}

// Nothing is asked here because ID 0 is shown, or because nothing has changed.
TEST_F(DistroEditWindowTest, NoPromptWhereNothingCanBeLost) {
    auto& w = openEditor();
    // Typing into the empty panel before any distributor is shown asks nothing; nor does Save.
    type(w.txtName, "typed first");
    w.tbar_ButtonClick("Save");
    // Save with no distributor shown inserts nothing: the table still has the 5 fixture rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion"), 5);
    clickNode(w.tvDistro, "TVR16");
    EXPECT_EQ(w.txtName->Text(), "Bolt Distribution");
    // Close with nothing changed hides without asking; the Distributors button shows the same window.
    w.mnuFileClose->trigger();
    EXPECT_FALSE(w.isVisible());
    // openEditor after Close returns the same hidden window, still on 16.
    EXPECT_EQ(&openEditor(), &w);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 16);
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(DistroEditWindowTest, FilterShowsInactiveDistributorsAndTheFirstOne) {
    // With Attributes 4096 on 11, Ajax and its branches 12 and 13 drop out of the active-only
    // tree.
    run("UPDATE DistributorRegion SET Attributes = 4096 WHERE DistributorRegionID = 11");   // Ajax, with its branches
    auto& w = openEditor();
    EXPECT_EQ(nodes(w.tvDistro), (std::vector<std::string>{"TVR16 Bolt Distribution", "TVR4 KPX"}));
    // Showing all distributors marks the first root and also loads it, unlike first display. That
    // is why the ID is 11 and Inactive is checked.
    click(w.cmdActiveList);
    EXPECT_FALSE(w.ShowActiveOnly());
    EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show Active Only");
    EXPECT_NE(w.tvDistro->findNode("TVR13"), nullptr);
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR11");
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 11);
    EXPECT_EQ(w.chkInactive->Value(), 1);

    // A distributor saved inactive stays in the tree until the tree is read again.
    click(w.cmdActiveList);
    clickNode(w.tvDistro, "TVR16");
    click(w.chkInactive);
    w.tbar_ButtonClick("Save");
    // Saving does not rebuild the tree, so TVR16 stays listed until Refresh Tree.
    EXPECT_NE(w.tvDistro->findNode("TVR16"), nullptr);
    w.mnuEditRefreshTree->trigger();
    // After the refresh only KPX is left, so it is marked and loaded: ID 4.
    EXPECT_EQ(nodes(w.tvDistro), (std::vector<std::string>{"TVR4 KPX"}));
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 4);

    // A filter that leaves nothing shows the current distributor again.
    run("UPDATE DistributorRegion SET Attributes = 4096");
    click(w.cmdActiveList);
    // The first click shows all and loads 11. The second click goes back to active only, which
    // leaves an empty tree, so 11 stays loaded.
    click(w.cmdActiveList);
    EXPECT_EQ(w.tvDistro->NodeCount(), 0);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 11);
}

// A Find hit goes through the same path as a click, including the unsaved-changes prompt.
TEST_F(DistroEditWindowTest, FindSelectsEachHitAsAClickWould) {
    auto& w = openEditor();
    clickNode(w.tvDistro, "TVR16");
    type(w.txtName, " Co");
    // Find settles the typed " Co" before its window opens. No drops the change.
    script().answerMsgBox(forms::vbNo);   // Find settles the changes first
    w.mnuEditFind->trigger();
    auto* find = forms::Find<fTreeFind>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    // Lower-case text still finds "Ajax Wholesale Waco, TX", so matching ignores case.
    find->txtFind->setText("ajax wholesale w");
    find->cmdFind_Click();
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR13");
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 13);
    EXPECT_EQ(w.txtLocation->Text(), "Waco");
    // A hit while the panel holds changes asks about them, as a click does.
    type(w.txtNote, "call first");
    // Cancel keeps the panel's changes, so the selection stays on TVR13.
    script().answerMsgBox(forms::vbCancel);
    find->txtFind->setText("kpx");
    find->cmdFind_Click();
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR13");
    EXPECT_EQ(script().last().title, "Confirm Change");
}

TEST_F(DistroEditWindowTest, ADistributorDeletedByAnotherUserIsReportedAndTheTreeReadAgain) {
    auto& w = openEditor();
    // The row is deleted behind the open editor, so TVR13 is still in the tree when it is clicked.
    run("DELETE FROM DistributorRegion WHERE DistributorRegionID = 13");
    script().answerMsgBox(forms::vbOK);
    clickNode(w.tvDistro, "TVR13");
    EXPECT_EQ(script().last().prompt,
              "'Ajax Wholesale Waco, TX' no longer exists: another user may have deleted it. The tree is read again.");
    // After the notice, the tree is read again without 13 and the panel is back to ID 0.
    EXPECT_EQ(w.tvDistro->findNode("TVR13"), nullptr);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 0);
    EXPECT_TRUE(w.isVisible());   // the program goes on
}

TEST_F(DistroEditWindowTest, HeightFollowsTheTreeWhileTheWidthChanges) {
    auto& w = openEditor();
    const QSize design = w.size();
    w.resize(design.width() + 200, design.height() + 300);
    testsupport::ProcessEvents();
    // The width follows the resize, but the height snaps back to its design value.
    EXPECT_EQ(w.size(), QSize(design.width() + 200, design.height()));
}

TEST_F(DistroEditWindowTest, DistributorsButtonOpensTheEditorOncePerRun) {
    RegisterAreas();
    auto* panel = new fMain();
    panel->Show();
    ASSERT_TRUE(panel->cmdDistributor->isEnabled());
    click(panel->cmdDistributor);
    fDistroEdit* editor = forms::Find<fDistroEdit>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    clickNode(editor->tvDistro, "TVR16");
    // Showing all marks and loads TVR11, which replaces the TVR16 picked just before. That is why
    // 11 is expected after reopening.
    click(editor->cmdActiveList);
    editor->mnuFileClose->trigger();
    EXPECT_FALSE(editor->isVisible());
    click(panel->cmdDistributor);
    // The button finds the existing editor instead of building a second one.
    EXPECT_EQ(forms::Find<fDistroEdit>(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->ShowActiveOnly());   // the same tree, filter and distributor
    EXPECT_EQ(editor->CurrentDistributor()->DistributorRegionID(), 11);
    // The main panel's pointer is back to the arrow once the editor is shown.
    EXPECT_EQ(panel->mousePointer(), forms::vbArrow);
}

TEST_F(DistroEditWindowTest, Pictures) {
    // An address, market, codes and a note are given to Ajax so the pictures show a filled panel.
    run("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, FTM_ID) VALUES (11, 'D', 31)");
    run("UPDATE DistributorRegion SET RegionMarketID = 1, CustomerRegion = 'SE', ZTN_CustID = '104233', "
        "ZTN_Address_Seq_Num = '2', Attributes = 2, DistributorRegionNote = 'Ships from Macon and Waco; "
        "pallets only.' WHERE DistributorRegionID = 11");
    run("INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES (11, 'D', 1)");
    auto& w = openEditor();
    testsupport::ExpectCaptionsFit(&w, testsupport::Captions::All);
    testsupport::SaveScreenshot(&w, "fDistroEdit_opened");
    clickNode(w.tvDistro, "TVR11");
    // The retail grid must hold 3 rows for Ajax before the picture is taken.
    ASSERT_EQ(w.grdDistroRetail->Rows(), 3);
    ASSERT_GT(w.grdBuilderRetail->Rows(), 1);
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fDistroEdit_distributor");
    for (QMenu* menu : {w.mnuFile, w.mnuEdit, w.mnuTools}) {
        // Each menu is saved under its title without '&' and then hidden, so the next menu's
        // picture shows only that menu.
        testsupport::SaveScreenshot(menu, "fDistroEdit_menu" + menu->title().remove('&').toStdString());
        menu->hide();
    }
    closeAll();
    // The last picture shows the panel as a read-only user sees it.
    signIn(kReadOnly);
    auto& readOnly = openEditor();
    clickNode(readOnly.tvDistro, "TVR12");
    testsupport::SaveScreenshot(&readOnly, "fDistroEdit_readonly");
}
