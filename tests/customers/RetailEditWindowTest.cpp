// The retailer editor's window offscreen: first display, what each permission mask shows, the
// unsaved-changes prompt from every place that asks it, the filter, refresh, close and exit,
// a region deleted by another user, the main panel's button, and its picture.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QString>

#include "RetailerFixture.h"
#include "app/Areas.h"
#include "shell/fMain.h"
#include "ui/fCoefEdit.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/customers/fRetailRetirement.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"
#include "ui/fRetailFind.h"

using namespace customertest;

// Adds nothing of its own; every test here leans on what RetailerFixture.h brings in: opening the
// editor, signing in, clicking, typing, running SQL and scripting message-box answers.
class RetailEditWindowTest : public RetailerTest {};

// Node keys are "TVP" followed by the region ID, so TVP4 is region 4. On opening, the first node
// is selected but the panel still holds region 0 with blank boxes and a locked manager combo. Only
// an explicit click on TVP1 loads region 1 into the boxes and the grid.
TEST_F(RetailEditWindowTest, FirstDisplayMarksTheFirstRetailerAndLeavesThePanelEmpty) {
    auto& w = openEditor();
    EXPECT_EQ(w.caption(), "Retail Edit");
    // Each level of nesting adds two leading spaces in this list. Acme Lumber holds East and West,
    // East holds Boston and Nashua, and Bolt Supply holds Toronto.
    EXPECT_EQ(nodes(w.tvRetailers),
              (std::vector<std::string>{"TVP1 Acme Lumber", "  TVP2 Acme East", "    TVP4 Boston, MA #12",
                                        "    TVP5 Nashua, NH #12a", "  TVP3 Acme West", "    TVP6 Portland, OR #7",
                                        "TVP7 Bolt Supply", "  TVP8 Toronto, CAD #3"}));
    EXPECT_EQ(w.tvRetailers->SelectedItem()->Key(), "TVP1");
    EXPECT_EQ(w.tvRetailers->nodeAt(1)->Image(), "Closed");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 0);
    EXPECT_EQ(w.txtRetailer[0]->Text(), "");
    EXPECT_TRUE(w.cboFTM->Locked());
    EXPECT_FALSE(w.cmdDistroRetail->isEnabled());
    EXPECT_TRUE(w.ShowActiveOnly());
    EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show All");

    clickNode(w.tvRetailers, "TVP1");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 1);
    EXPECT_EQ(w.txtRetailer[0]->Text(), "Acme Lumber");
    EXPECT_EQ(w.txtRegionID->Text(), "1");
    EXPECT_FALSE(w.cboFTM->Locked());
    EXPECT_EQ(w.grdDistroRetail->Rows(), 3);
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(1, 0), "11");
    // Loading a region writes every box programmatically, and that must not count as an edit. If
    // it did, the very next click would raise the save prompt.
    EXPECT_FALSE(w.IsDirty());   // showing a region marks nothing
}

TEST_F(RetailEditWindowTest, WhatEachPermissionMaskShows) {
    // manages: create, delete, the Tools menu; edits: save, payments, retirement; copies: the
    // copy of all retailers; programs: the program and accrual buttons.
    struct Case { const char* who; int32_t mask; bool canEdit, manages, edits, copies, programs; };
    // Each row gives the mask and then the expected visibility for the Case fields in their order.
    // The rows with literal masks run beside the named constants.
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true, true, true},
        {"data manager", kDataManager, true, true, true, false, true},
        {"data entry", kDataEntry, true, false, true, false, false},
        {"read-only data manager", 0x10000, false, false, false, false, false},
        {"auditing data manager", 0x10101, false, false, false, false, true},
        {"auditor", 0x101, false, false, false, false, true},
        {"user without rights", 0x1, false, false, false, false, false},
        {"read-only", kReadOnly, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Closing every window before signing in makes openEditor build a new window under the new
        // mask. Otherwise it can hand back the previous row's window, as it does after File >
        // Close further down.
        closeAll();
        signIn(c.mask);
        auto& w = openEditor();
        EXPECT_EQ(w.CanEdit(), c.canEdit);
        for (QAction* item : {w.mnuFileNewRetailer, w.mnuFileDelete, w.mnuTools->menuAction(), w.tbar->button("New"),
                              w.tbar->button("Delete")})
            EXPECT_EQ(item->isVisible(), c.manages) << item->objectName().toStdString();
        EXPECT_EQ(!w.cmdDistroRetail->isHidden(), c.manages);
        for (QAction* item : {w.mnuEditPayment, w.mnuEditSep2, w.mnuEditRetire, w.mnuEditSep3, w.mnuToolTieredRebatesAdd,
                              w.tbar->button("Save"), w.tbar->button("EditAddress")})
            EXPECT_EQ(item->isVisible(), c.edits) << item->objectName().toStdString();
        EXPECT_EQ(w.mnuToolsCopy->menuAction()->isVisible(), c.copies);
        for (QAction* item : {w.tbar->button("EditRebateProgram"), w.tbar->button("EditAccrual")})
            EXPECT_EQ(item->isVisible(), c.programs) << item->objectName().toStdString();
        // Laid out hidden for everyone; the rest keep their design state.
        for (QAction* item : {w.mnuEditVolume, w.mnuEditSep1, w.mnuEditAccrual, w.mnuToolsImport})
            EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
        for (QAction* item : {w.mnuEditRefreshTree, w.mnuEditSep4, w.mnuEditFind, w.mnuFileClose, w.mnuFileExit,
                              w.tbar->button("Percent"), w.mnuToolsRebateCalc})
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_TRUE(w.cmdBuilderRetail->isHidden());
        // Boxes take typing from users who are neither read-only nor auditors.
        const bool editable = (c.mask & 0x1) != 0 && (c.mask & 0x100) == 0;
        EXPECT_EQ(w.txtRetailer[0]->Locked(), !editable);
        EXPECT_EQ(w.chkInactive->isEnabled(), editable);
        EXPECT_TRUE(w.txtRegionID->Locked());
    }
}

// Runs all twelve pairs of entry point and answer. Each pair starts from a fresh window on region
// 4 with unsaved typing, and expects exactly one Confirm Change question.
TEST_F(RetailEditWindowTest, UnsavedChangesPromptFromEveryPlaceThatAsks) {
    enum Entry { NodeClick, RefreshTree, Filter, Unload };
    const char* names[] = {"node click", "Refresh Tree", "filter", "unload"};
    for (Entry entry : {NodeClick, RefreshTree, Filter, Unload}) {
        for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
            SCOPED_TRACE(std::string(names[entry]) + " answered " + std::to_string(answer));
            closeAll();
            // Resets the name, because a Yes in an earlier pair stored "Boston Downtown". Clearing
            // the script then makes asked() count only this pair's question.
            run("UPDATE RetailerRegion SET RetailerRegionDesc = 'Boston' WHERE RetailerRegionID = 4");
            script().clear();
            auto& w = openEditor();
            clickNode(w.tvRetailers, "TVP4");
            // type appends to the loaded name, so the box reads "Boston Downtown".
            type(w.txtRetailer[0], " Downtown");
            ASSERT_TRUE(w.IsDirty());
            script().answerMsgBox(answer);
            bool unloaded = false;
            switch (entry) {
            case NodeClick: clickNode(w.tvRetailers, "TVP5"); break;
            case RefreshTree: w.mnuEditRefreshTree->trigger(); break;
            case Filter: click(w.cmdActiveList); break;
            // Unload reports whether the window agreed to go. Only Cancel keeps it.
            case Unload: unloaded = w.Unload(); break;
            }
            ASSERT_EQ(script().asked().size(), 1u);
            EXPECT_EQ(script().last().prompt, "Do you want to save your current changes?  (Otherwise changes will be lost.)");
            EXPECT_EQ(script().last().title, "Confirm Change");
            EXPECT_EQ(script().last().style, forms::vbYesNoCancel);
            // Only Yes writes the typed name; No and Cancel both leave the stored "Boston".
            EXPECT_EQ(text("SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 4"),
                      answer == forms::vbYes ? "Boston Downtown" : "Boston");
            if (entry == Unload) {
                EXPECT_EQ(unloaded, answer != forms::vbCancel);
                // Pending events run first, so the check sees whether the window is really gone.
                testsupport::ProcessEvents();
                EXPECT_EQ(forms::Find<fRetailEdit>() != nullptr, answer == forms::vbCancel);
                // The checks below read w, so they run only while the window still exists.
                if (answer != forms::vbCancel) continue;
            }
            if (answer == forms::vbCancel) {
                // Nothing moved: the same node, the typed name, still unsaved, the same filter.
                EXPECT_EQ(w.tvRetailers->SelectedItem()->Key(), "TVP4");
                EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 4);
                EXPECT_EQ(w.txtRetailer[0]->Text(), "Boston Downtown");
                EXPECT_TRUE(w.IsDirty());
                EXPECT_TRUE(w.ShowActiveOnly());
                continue;
            }
            EXPECT_FALSE(w.IsDirty());
            // After Yes or No a node click lands on TVP5. Refresh Tree and the filter read the
            // tree again and show region 1 from TVP1. Only the filter flips to showing all
            // regions.
            EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), entry == NodeClick ? 5 : 1);
            EXPECT_EQ(w.tvRetailers->SelectedItem()->Key(), entry == NodeClick ? "TVP5" : "TVP1");
            EXPECT_EQ(w.ShowActiveOnly(), entry != Filter);
        }
    }
}

TEST_F(RetailEditWindowTest, NoPromptWhereNothingCanBeLost) {
    // A user who may not save is never asked, whatever the panel holds.
    signIn(0x1);
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    type(w.txtRetailer[0], "x");
    clickNode(w.tvRetailers, "TVP5");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 5);
    // Typing into the empty panel before any region is shown asks nothing either.
    closeAll();
    signIn(kAdministrator);
    auto& editor = openEditor();
    // With region 0 shown, the typed text has no region to save. The click on TVP7 simply
    // overwrites it with "Bolt Supply".
    type(editor.txtRetailer[0], "typed first");
    clickNode(editor.tvRetailers, "TVP7");
    EXPECT_EQ(editor.txtRetailer[0]->Text(), "Bolt Supply");
    // File > Close hides without asking; the Retailers button shows the same window, still dirty.
    type(editor.txtRetailer[0], " Co");
    editor.mnuFileClose->trigger();
    EXPECT_FALSE(editor.isVisible());
    // Compares addresses: the Retailers path returns the hidden window itself, with its typing and
    // dirty flag intact.
    EXPECT_EQ(&openEditor(), &editor);
    EXPECT_EQ(editor.txtRetailer[0]->Text(), "Bolt Supply Co");
    EXPECT_TRUE(editor.IsDirty());
    // Covers the whole test: neither user, nor File > Close, produced any question.
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(RetailEditWindowTest, FilterShowsInactiveRegionsAndTheFirstRetailer) {
    // 4096 is the Attributes value the panel tests expect a saved inactive box to store. West
    // therefore leaves the active-only tree, and Portland beneath it goes too.
    run("UPDATE RetailerRegion SET Attributes = 4096 WHERE RetailerRegionID = 3");   // West, with Portland below it
    auto& w = openEditor();
    EXPECT_EQ(w.tvRetailers->findNode("TVP3"), nullptr);
    EXPECT_EQ(w.tvRetailers->findNode("TVP6"), nullptr);
    click(w.cmdActiveList);
    EXPECT_FALSE(w.ShowActiveOnly());
    EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show Active Only");
    EXPECT_NE(w.tvRetailers->findNode("TVP6"), nullptr);
    EXPECT_EQ(w.tvRetailers->nodeAt(1)->Text(), "Acme Lumber");
    // TVP9 is absent from the first display's list, so Cedar Home Center appears only once
    // inactive regions are shown.
    EXPECT_EQ(w.tvRetailers->findNode("TVP9")->Text(), "Cedar Home Center");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 1);
    EXPECT_EQ(w.txtRetailer[0]->Text(), "Acme Lumber");

    // A filter that leaves no region: an empty panel.
    run("UPDATE RetailerRegion SET Attributes = 4096");
    // With every region inactive, returning to active only leaves no nodes. The panel falls back
    // to region 0 and blank boxes.
    click(w.cmdActiveList);
    EXPECT_EQ(w.tvRetailers->NodeCount(), 0);
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 0);
    EXPECT_EQ(w.txtRetailer[0]->Text(), "");
}

TEST_F(RetailEditWindowTest, ARegionDeletedByAnotherUserIsReportedAndTheTreeReadAgain) {
    auto& w = openEditor();
    // The row is deleted behind the window while TVP8 is still drawn, so the click reaches a
    // region that can no longer be read.
    run("DELETE FROM RetailerRegion WHERE RetailerRegionID = 8");
    script().answerMsgBox(forms::vbOK);
    clickNode(w.tvRetailers, "TVP8");
    EXPECT_EQ(script().last().prompt,
              "'Toronto, CAD #3' no longer exists: another user may have deleted it. The tree is read again.");
    EXPECT_EQ(w.tvRetailers->findNode("TVP8"), nullptr);
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 0);
    // The missing row is reported and the tree is read again; nothing is raised that would end the
    // program.
    EXPECT_TRUE(w.isVisible());   // the program goes on
}

TEST_F(RetailEditWindowTest, FindSelectsEachHitAsAClickWould) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP7");
    type(w.txtRetailer[0], " Co");
    // Find first settles the unsaved " Co". No discards it, and the search then runs from a clean
    // panel.
    script().answerMsgBox(forms::vbNo);   // Find settles the changes first
    w.mnuEditFind->trigger();
    auto* find = forms::Find<fRetailFind>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->txtFind->setText("nash");
    find->cmdFind_Click();
    EXPECT_EQ(w.tvRetailers->SelectedItem()->Key(), "TVP5");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 5);
    // The panel shows the bare name "Nashua". The node text adds state and store number, as in
    // "TVP5 Nashua, NH #12a".
    EXPECT_EQ(w.txtRetailer[0]->Text(), "Nashua");
}

TEST_F(RetailEditWindowTest, HeightFollowsTheTreeWhileTheWidthChanges) {
    auto& w = openEditor();
    const QSize design = w.size();
    w.resize(design.width() + 200, design.height() + 300);
    testsupport::ProcessEvents();
    // The extra 200 of width is kept, but the height snaps back to the design height.
    EXPECT_EQ(w.size(), QSize(design.width() + 200, design.height()));
}

TEST_F(RetailEditWindowTest, RetailersButtonOpensTheEditorOncePerRun) {
    RegisterAreas();
    auto* panel = new fMain();
    panel->Show();
    ASSERT_TRUE(panel->cmdRetail->isEnabled());
    // The first click creates the editor, which is then found through forms::Find.
    click(panel->cmdRetail);
    fRetailEdit* editor = forms::Find<fRetailEdit>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->mnuFileClose->trigger();
    // A second click after File > Close shows the same hidden window again rather than a new one.
    click(panel->cmdRetail);
    EXPECT_EQ(forms::Find<fRetailEdit>(), editor);
    EXPECT_TRUE(editor->isVisible());
    // Pairs with RegisterAreas at the start of the test.
    fMain::ClearAreas();
}

TEST_F(RetailEditWindowTest, Pictures) {
    // Fills Boston with a manager, division, note and builder link, and gives the retailer a
    // manager and flag 8. The store and retailer pictures then show every part of the panel
    // filled.
    run("UPDATE RetailerRegion SET ManagerID = 31, DivisionID = 2, RetailerRegionNote = 'Opened in 2019; yard and showroom.' "
        "WHERE RetailerRegionID = 4");
    run("UPDATE RetailerRegion SET ManagerID = 32, Attributes = 8 WHERE RetailerRegionID = 1");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 4, 4)");
    auto& w = openEditor();
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fRetailEdit_opened");
    clickNode(w.tvRetailers, "TVP4");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fRetailEdit_store");
    clickNode(w.tvRetailers, "TVP1");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fRetailEdit_retailer");
    for (QMenu* menu : {w.mnuFile, w.mnuEdit, w.mnuTools}) {
        // The file name comes from the menu title with its accelerator mark removed; a title such
        // as "&File" gives "fRetailEdit_menuFile".
        testsupport::SaveScreenshot(menu, "fRetailEdit_menu" + menu->title().remove('&').toStdString());
        menu->hide();
    }
    closeAll();
    signIn(kReadOnly);
    // A read-only user's window differs, with hidden commands and locked boxes, so it gets its own
    // pictures.
    auto& readOnly = openEditor();
    clickNode(readOnly.tvRetailers, "TVP4");
    testsupport::ExpectCaptionsFit(&readOnly);
    testsupport::SaveScreenshot(&readOnly, "fRetailEdit_readonly");
    testsupport::SaveScreenshot(readOnly.mnuEdit, "fRetailEdit_readonly_menuEdit");
    readOnly.mnuEdit->hide();
}

// An administrator's afternoon, from the main panel's button: a retailer, a division and a
// store made, named and saved; the store moved under another parent; retirement years and a
// year's coefficients kept; a region made inactive; a region deleted whose children move up.
TEST_F(RetailEditWindowTest, AnAdministratorKeepsTheRetailersFromTheMainPanel) {
    RegisterAreas();
    auto* panel = new fMain();
    panel->Show();
    click(panel->cmdRetail);
    fRetailEdit& w = *forms::Find<fRetailEdit>();
    // Names the current region and saves it through the toolbar. It then returns the ID of the
    // region now shown, which for a region just created is its new ID.
    auto named = [&](const std::string& name) {
        w.txtRetailer[0]->setText(name);
        w.tbar_ButtonClick("Save");
        return w.CurrentRegion()->RetailerRegionID();
    };
    // Answers are consumed in order, one per message box; this one accepts the single creation
    // question.
    script().answerMsgBox(forms::vbYes);   // Create a new Retailer?
    w.mnuFileNewRetailer->trigger();
    const int32_t retailer = named("Delta Lumber");
    // Two answers are queued for the two questions New asks: No to making a store, then Yes to
    // making a division.
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);   // not a store; a division
    w.tbar_ButtonClick("New");
    const int32_t division = named("Delta North");
    script().answerMsgBox(forms::vbYes);   // a store
    w.tbar_ButtonClick("New");
    w.cboFTM->setValue(basic::Variant(int32_t{31}));
    const int32_t store = named("Delta Yard");
    // count reads the query's single value as a number, so it serves for ManagerID here just as
    // for COUNT(*) elsewhere.
    EXPECT_EQ(count("SELECT ManagerID FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(store)), 31);

    // The store moves under Bolt Supply.
    w.mnuToolsCopyRetailer->trigger();
    clickNode(w.tvRetailers, "TVP7");
    script().answerMsgBox(forms::vbYes);
    w.mnuToolsPasteRetailer->trigger();
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(store)), 7);

    // Retirement years of the new retailer, typed into its list.
    clickNode(w.tvRetailers, "TVP" + std::to_string(division));
    // The handler is registered before the menu command that opens the modal dialog. It is what
    // fills the grid and presses OK to close it.
    whenModal([](QWidget* modal) {
        auto* retire = static_cast<fRetailRetirement*>(modal);
        click(retire->cmdInsert);
        retire->grdRetire->Select(1, 1);
        retire->grdRetire->FillSelection("2030");
        click(retire->OKButton);
    });
    w.mnuEditRetire->trigger();
    EXPECT_EQ(count("SELECT StartYear FROM RetailerRetire WHERE RetailerRegionID = " + std::to_string(retailer)), 2030);

    // The division's coefficients for a new year.
    whenModal([](QWidget* modal) {
        auto* coefficients = static_cast<fCoefEdit*>(modal);
        click(coefficients->cmdProdCoefNew);
        coefficients->txtYear->setText("2031");
        coefficients->grdProdCoef->Select(1, 1);
        coefficients->grdProdCoef->FillSelection("1");
        coefficients->grdProdCoef->Select(1, 2);
        coefficients->grdProdCoef->FillSelection("1");
        coefficients->tbar_ButtonClick("Save");
        click(coefficients->OKButton);
    });
    // The Percent button opens the coefficient dialog that the handler above fills.
    w.tbar_ButtonClick("Percent");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE CoefYear = 2031 AND RetailerRegionID = " +
                    std::to_string(division)),
              1);

    // The division made inactive leaves the tree; then the retailer, deleted, passes nothing on.
    click(w.chkInactive);
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(w.tvRetailers->findNode("TVP" + std::to_string(division)), nullptr);
    clickNode(w.tvRetailers, "TVP" + std::to_string(retailer));
    script().answerMsgBox(forms::vbYes);
    w.tbar_ButtonClick("Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionID = " + std::to_string(retailer)), 0);
    // Its division moved up: a top-level retailer now, inactive.
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionParentID, 0) FROM RetailerRegion WHERE RetailerRegionID = " +
                   std::to_string(division)),
              "0");
    fMain::ClearAreas();
}
