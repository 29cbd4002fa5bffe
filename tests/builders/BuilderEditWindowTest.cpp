// The builder editor offscreen: first display, what each user sees, the unsaved-changes
// question from every place that asks it, Regional and National, change tracking of every box,
// saving with the address row and its manager, the main panel's button, and its pictures.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "BuilderFixture.h"
#include "app/Areas.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "data/RecordingRunner.h"
#include "data/clsBuilderRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "shell/fMain.h"
#include "support/Raised.h"
#include "support/Screenshot.h"
#include "ui/fTreeFind.h"

using namespace buildertest;

class BuilderEditWindowTest : public BuilderTest {};

// The fixture's tree has five builders. Clicking the first node loads it into the panel; until
// then the panel stays blank and its controls stay locked.
TEST_F(BuilderEditWindowTest, FirstDisplayMarksTheFirstBuilderAndLeavesThePanelEmpty) {
    auto& w = openEditor();
    EXPECT_EQ(w.caption(), "Builders");
    // Two spaces of indent per level show the nesting: 22 and 23 under 21, 25 under 22, and 24 a
    // second root. Both the keys and the captions must match, in this order.
    EXPECT_EQ(nodes(w.tvBuilder), (std::vector<std::string>{"TVR21 Harbor Homes", "  TVR22 Harbor Homes North",
                                                            "    TVR25 Bayside", "  TVR23 Harbor Homes South",
                                                            "TVR24 Summit Builders"}));
    EXPECT_EQ(w.tvBuilder->node("TVR22")->Image(), "Closed");
    EXPECT_EQ(w.tvBuilder->node("TVR22")->SelectedImage(), "Open");
    EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR21");
    // The first node is selected, yet no builder is loaded: an ID of 0 means the panel shows
    // nothing, which is why the name box is empty and the manager box is locked.
    EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), 0);
    EXPECT_EQ(w.txtName->Text(), "");
    EXPECT_TRUE(w.cboFTM->Locked());
    EXPECT_FALSE(w.cmdBuilderRetail->isEnabled());
    EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show All");
    EXPECT_EQ(w.lblDistroRetail->text().toStdString(), "Associated With Distibutors:");
    EXPECT_TRUE(w.cmdBuilderDistro->isHidden());

    // A real click, not the initial selection, is what loads builder 21 and unlocks the panel
    // without marking it changed.
    clickNode(w.tvBuilder, "TVR21");
    EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), 21);
    EXPECT_EQ(w.txtName->Text(), "Harbor Homes");
    EXPECT_EQ(w.txtRegionID->Text(), "21");
    EXPECT_FALSE(w.cboFTM->Locked());
    EXPECT_TRUE(w.cmdBuilderRetail->isEnabled());
    EXPECT_FALSE(w.IsDirty());
    // The related retailer, and its distributors.
    ASSERT_EQ(w.grdBuilderRetail->Rows(), 2);
    EXPECT_EQ(w.grdBuilderRetail->TextMatrix(1, 1), "Acme Lumber");
    EXPECT_GT(w.grdDistroRetail->Rows(), 1);
}

TEST_F(BuilderEditWindowTest, ToolbarButtonsCarryTheirCaptionsAndTooltips) {
    // Each row gives a button's key, caption, tool tip and whether it has an image. An empty tip
    // leaves that button's tool tip unchecked.
    struct Button { const char* key; const char* caption; const char* tip; bool image; };
    const Button buttons[] = {
        {"New", "New", "Create New", true},
        {"Save", "Save", "Save", true},
        {"Delete", "Delete", "Delete Record", true},
        {"BaseAmt", "BaseAmt", "Edit Rebate Base Amounts", false},
        {"Sales", "View Sales Data", "View Sales Data", false},
        {"Payment", "View Payments", "View Payments", false},
        {"Kestrins", "Kestrins", "Kestrins Entry", false},
        {"EditAddress", "Edit Address", "Edit Address", false},
        {"EditRebateProgram", "Edit Rebate Programs", "", false},
        {"EditAccruals", "Edit Accruals", "", false},
        {"Sturdon", "Sturdon", "", false},
    };
    RegisterAreas();   // the commands of other areas' windows keep their own tool tips
    auto& w = openEditor();
    // The count must match the table exactly, so an added or dropped button fails here before the
    // loop compares buttons by position.
    ASSERT_EQ(w.tbar->ButtonCount(), static_cast<int>(std::size(buttons)));
    for (int i = 0; i < w.tbar->ButtonCount(); ++i) {
        const Button& b = buttons[i];
        // Toolbar buttons are numbered from 1, while the table starts at 0.
        QAction* action = w.tbar->button(i + 1);
        EXPECT_EQ(controls::Toolbar::KeyOf(action), b.key);
        EXPECT_EQ(action->text().toStdString(), b.caption) << b.key;
        if (*b.tip) {
            EXPECT_EQ(action->toolTip().toStdString(), b.tip) << b.key;
        }
        EXPECT_EQ(!action->icon().isNull(), b.image) << b.key;
        // Every button the user may use has room in the window's width: none hides behind the
        // overflow arrow.
        if (!action->isVisible()) continue;
        QWidget* shown = w.tbar->widgetForAction(action);
        ASSERT_NE(shown, nullptr) << b.key;
        EXPECT_TRUE(shown->isVisible()) << b.key;
        // The button's right edge must fall within the bar; anything past it would sit behind the
        // overflow arrow.
        EXPECT_LE(shown->geometry().right(), w.tbar->width()) << b.key;
    }
}

TEST_F(BuilderEditWindowTest, WhatEachUserSees) {
    // panel: the boxes are editable. save: the editing commands show and Save stores. manage: the
    // delete, tools and tree-reshaping commands show. copyAll: the Copy submenu shows.
    struct Case { const char* who; int32_t mask; bool panel, save, manage, copyAll; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true, true},
        {"data manager", kDataManager, true, true, true, false},
        {"data entry", kDataEntry, true, true, false, false},
        {"auditor", kAuditor, false, false, false, false},
        {"read-only", kReadOnly, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Closing every window first makes each role open a fresh editor, built for the mask
        // signed in on the next line.
        closeAll();
        signIn(c.mask);
        auto& w = openEditor();
        // Each of these commands follows the save flag, whichever list it belongs to, menu or
        // toolbar.
        for (QAction* item : {w.mnuEditPayments, w.mnuEditSales, w.mnuEditRetire, w.mnuEditRefreshTree, w.tbar->button("New"),
                              w.tbar->button("Save"), w.tbar->button("BaseAmt"), w.tbar->button("Sales"),
                              w.tbar->button("Payment"), w.tbar->button("Kestrins"), w.tbar->button("EditAddress")})
            EXPECT_EQ(item->isVisible(), c.save) << item->objectName().toStdString() << item->text().toStdString();
        for (QAction* item : {w.mnuFileNew, w.mnuFileDelete, w.mnuTools->menuAction(), w.tbar->button("Delete")})
            EXPECT_EQ(item->isVisible(), c.manage) << item->objectName().toStdString();
        EXPECT_EQ(w.mnuToolsCopy->menuAction()->isVisible(), c.copyAll);
        for (QAction* item : {w.mnuEditFind, w.mnuFileClose, w.mnuFileExit, w.mnuHelpAbout})
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
        // These four stay hidden for every role, the administrator included.
        for (QAction* item : {w.mnuEditBaseAmt, w.mnuEditAccrual, w.mnuToolsImport, w.mnuToolsKestrins})
            EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
        EXPECT_EQ(w.txtName->Locked(), !c.panel);
        EXPECT_EQ(w.txtNote->Locked(), !c.panel);
        EXPECT_EQ(w.chkNational->isEnabled(), c.panel);
        EXPECT_TRUE(w.txtRegionID->Locked());
        // The retail button's visibility is checked with a builder shown, because before that the
        // button only counts as disabled.
        clickNode(w.tvBuilder, "TVR22");
        EXPECT_EQ(w.cmdBuilderRetail->isVisible(), c.manage);
        // The move pop-up: a right-click shows nothing to those who may not reshape the tree.
        bool popped = false;
        // The probe records that the pop-up was about to show and closes it at once. The menu is
        // hidden again afterwards for roles where it did open.
        QMetaObject::Connection probe = QObject::connect(w.mnuReassignBuilder, &QMenu::aboutToShow, [&] {
            popped = true;
            w.mnuReassignBuilder->close();
        });
        w.tvBuilder_MouseDown(2);
        // Disconnecting before the iteration ends keeps the lambda, which holds references to
        // popped and w, from outliving them.
        QObject::disconnect(probe);
        w.mnuReassignBuilder->hide();
        EXPECT_EQ(popped, c.manage);
        // Save stores only for those who save; the others are never asked about changes.
        type(w.txtName, " X");
        w.SaveRecord();
        clickNode(w.tvBuilder, "TVR23");
        EXPECT_TRUE(script().asked().empty());
        EXPECT_EQ(stored(22, "BuilderRegionName"), c.save ? "Harbor Homes North X" : "Harbor Homes North");
        // The name is restored so the next role starts from the same stored value.
        run("UPDATE BuilderRegion SET BuilderRegionName = 'Harbor Homes North' WHERE BuilderRegionID = 22");
    }
}

TEST_F(BuilderEditWindowTest, UnsavedChangesQuestionFromEveryPlaceThatAsks) {
    // The enum's values index names[], so the two must stay in the same order.
    enum Entry { NodeClick, Refresh, Find, ShowAll, CloseBox };
    const char* names[] = {"node click", "Refresh Tree", "Find", "Show All", "close box"};
    for (Entry entry : {NodeClick, Refresh, Find, ShowAll, CloseBox}) {
        for (int answer : {forms::vbYes, forms::vbNo, forms::vbCancel}) {
            SCOPED_TRACE(std::string(names[entry]) + " answered " + std::to_string(answer));
            closeAll();
            // The stored name is reset because an earlier Yes saved it with " Yard" appended.
            run("UPDATE BuilderRegion SET BuilderRegionName = 'Harbor Homes South' WHERE BuilderRegionID = 23");
            script().clear();
            auto& w = openOn(23);
            type(w.txtName, " Yard");
            ASSERT_TRUE(w.IsDirty());
            // The answer is queued before the action, since the question comes up during the
            // action.
            script().answerMsgBox(answer);
            switch (entry) {
            case NodeClick: clickNode(w.tvBuilder, "TVR24"); break;
            case Refresh: w.mnuEditRefreshTree->trigger(); break;
            case Find: w.mnuEditFind->trigger(); break;
            case ShowAll: click(w.cmdActiveList); break;
            case CloseBox: w.Unload(); break;
            }
            // Each entry point asks exactly once, with the same text, title and Yes/No/Cancel
            // style.
            ASSERT_EQ(script().asked().size(), 1u);
            EXPECT_EQ(script().asked()[0].prompt,
                      "Do you want to save your current changes?  (Otherwise changes will be lost.)");
            EXPECT_EQ(script().asked()[0].title, "Confirm Change");
            EXPECT_EQ(script().asked()[0].style, forms::vbYesNoCancel);
            EXPECT_EQ(stored(23, "BuilderRegionName"), answer == forms::vbYes ? "Harbor Homes South Yard" : "Harbor Homes South");
            testsupport::ProcessEvents();
            // The Find dialog exists only when Find was the entry and the answer went past Cancel.
            // ProcessEvents above gives it the chance to appear.
            EXPECT_EQ(forms::Find<fTreeFind>() != nullptr, entry == Find && answer != forms::vbCancel);
            // For the close box, the window survives only on Cancel. The loop continues without
            // touching w, which may already be gone.
            if (entry == CloseBox) {
                EXPECT_EQ(forms::Find<fBuilderEdit>() != nullptr, answer == forms::vbCancel);
                continue;
            }
            if (answer == forms::vbCancel) {
                // Nothing moved: the same node, the typed name, still unsaved, the same filter.
                EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR23");
                EXPECT_EQ(w.txtName->Text(), "Harbor Homes South Yard");
                EXPECT_TRUE(w.IsDirty());
                EXPECT_TRUE(w.ShowActiveOnly());
                EXPECT_EQ(w.cmdActiveList->text().toStdString(), "Show All");
                continue;
            }
            EXPECT_FALSE(w.IsDirty());
            // After Yes or No: a node click shows 24, and Find keeps 23 with its dialog open.
            // Refresh and Show All reread the tree and show the first builder, 21.
            const int32_t shown = entry == NodeClick ? 24 : entry == Find ? 23 : 21;
            EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), shown);
            // Only Show All turns off the active-only filter.
            EXPECT_EQ(w.ShowActiveOnly(), entry != ShowAll);
        }
    }
}

TEST_F(BuilderEditWindowTest, EveryBoxMarksTheBuilderChangedAndSaveWritesIt) {
    auto& w = openOn(24);
    struct Edit { const char* name; std::function<void()> make; };
    const Edit edits[] = {
        {"name", [&] { type(w.txtName, "!"); }},
        {"location", [&] { type(w.txtLocation, "Dayton"); }},
        {"state", [&] { type(w.txtState, "OH"); }},
        {"EWP", [&] { w.txtEWP->setText("Gold"); }},
        {"note", [&] { type(w.txtNote, "n"); }},
        {"price protection", [&] { type(w.txtPriceProtect, "90 days"); }},
        {"market", [&] { type(w.txtBuilderMarket, "Ohio"); }},
        {"inactive", [&] { click(w.chkInactive); }},
        {"regional", [&] { click(w.chkRegional); }},
        {"manager", [&] { w.cboFTM->setValue(basic::Variant("31")); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Clearing the flag before each edit makes every box prove on its own that it marks the
        // builder changed.
        w.ClearDirtyFlag();
        e.make();
        EXPECT_TRUE(w.IsDirty());
    }
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    EXPECT_EQ(stored(24, "BuilderRegionName"), "Summit Builders!");
    EXPECT_EQ(stored(24, "BuilderRegionDesc"), "Dayton");   // the location's column
    EXPECT_EQ(stored(24, "BuilderRegionState"), "COOH");   // typed after the stored "CO"
    EXPECT_EQ(stored(24, "BuilderEWPPackage"), "Gold");
    EXPECT_EQ(stored(24, "BuilderPriceProtectNote"), "90 days");
    EXPECT_EQ(stored(24, "BuilderMarket"), "Ohio");
    // Clicking Regional above is what stores the area code R.
    EXPECT_EQ(stored(24, "BuilderAreaCode"), "R");
    EXPECT_EQ(stored(24, "ManagerID"), "31");
    // The manager's name box follows the manager code chosen in the combo.
    EXPECT_EQ(w.txtRSM->Text(), "Rita Sales");
    // The address row appears with the manager; saving again updates it.
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = 24"), "31");
    w.cboFTM->setValue(basic::Variant("32"));
    w.tbar_ButtonClick("Save");
    // The first save added the address row; the second updates that same row, so the count stays
    // at 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = 24"), 1);
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = 24"), "32");
    // The tree node's caption follows the saved name.
    EXPECT_EQ(w.tvBuilder->node("TVR24")->Text(), "Summit Builders!");
}

// A save whose address row fails to be written stores neither the builder nor its manager, and
// the window keeps no address row: the next save adds it, without a caution.
TEST_F(BuilderEditWindowTest, ASaveStoresTheBuilderAndItsManagerTogetherOrNeither) {
    auto& w = openOn(24);
    type(w.txtName, "!");
    w.cboFTM->setValue(basic::Variant("31"));
    {
        // While this runner is in scope, the address-row call fails. Leaving the block ends the
        // failure, so the later save goes through.
        datatest::RecordingRunner sent;
        sent.failWhen("exec CustAddressAddRow");
        const basic::Error e = testsupport::caught([&] { w.SaveRecord(); });
        // rfind with position 0 checks only for a prefix: the error's source must start with the
        // window's SaveRecord tag.
        EXPECT_EQ(e.source().rfind("[fBuilderEdit_SaveRecord]", 0), 0u) << e.source();
    }
    EXPECT_EQ(stored(24, "BuilderRegionName"), "Summit Builders");
    EXPECT_EQ(stored(24, "ManagerID"), "NULL");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = 24"), 0);
    EXPECT_TRUE(w.IsDirty());
    // An address ID of 0 after the failed save is what makes the next save add the row rather than
    // update a missing one.
    EXPECT_EQ(w.CurrentAddressID(), 0);
    w.SaveRecord();
    // The retry raises no caution or other message.
    EXPECT_EQ(prompts(), std::vector<std::string>{});
    EXPECT_EQ(stored(24, "BuilderRegionName"), "Summit Builders!");
    EXPECT_EQ(text("SELECT FTM_ID FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = 24"), "31");
    EXPECT_NE(w.CurrentAddressID(), 0);
}

TEST_F(BuilderEditWindowTest, RegionalAndNationalExcludeEachOtherAndNameTheManager) {
    // The area code X is neither R nor N, so both boxes start clear and the label reads Area
    // Manager.
    run("UPDATE BuilderRegion SET BuilderAreaCode = 'X' WHERE BuilderRegionID = 24");
    auto& w = openOn(24);
    EXPECT_EQ(w.chkRegional->Value(), 0);
    EXPECT_EQ(w.chkNational->Value(), 0);
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "Area Manager:");
    click(w.chkNational);
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "National Manager:");
    // Checking Regional clears National and puts the label back, and the reverse holds two lines
    // below.
    click(w.chkRegional);
    EXPECT_EQ(w.chkNational->Value(), 0);
    EXPECT_EQ(w.Label1[4]->text().toStdString(), "Area Manager:");
    click(w.chkNational);
    EXPECT_EQ(w.chkRegional->Value(), 0);
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(stored(24, "BuilderAreaCode"), "N");
    // Both clear store as regional.
    click(w.chkNational);
    w.tbar_ButtonClick("Save");
    EXPECT_EQ(stored(24, "BuilderAreaCode"), "R");
}

// Every command here needs a shown builder. With none, each is a no-op: no row added or changed,
// no question asked, nothing copied.
TEST_F(BuilderEditWindowTest, NothingIsSavedOrAskedBeforeABuilderIsShown) {
    auto& w = openEditor();
    type(w.txtName, "typed first");
    w.tbar_ButtonClick("Save");
    w.tbar_ButtonClick("Delete");
    w.mnuToolsCopyBuilder->trigger();
    w.mnuToolsPasteBuilder->trigger();
    click(w.cmdBuilderRetail);
    // Five is the fixture's full count of builders.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion"), 5);
    EXPECT_EQ(stored(21, "BuilderRegionName"), "Harbor Homes");
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(w.CopiedBuilderID(), 0);
}

TEST_F(BuilderEditWindowTest, BuildersButtonOpensTheEditorOncePerRun) {
    RegisterAreas();
    auto* panel = new fMain();
    panel->Show();
    ASSERT_TRUE(panel->cmdBuilder->isEnabled());
    click(panel->cmdBuilder);
    fBuilderEdit* editor = forms::Find<fBuilderEdit>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    clickNode(editor->tvBuilder, "TVR24");
    // Closing only hides the editor, so the next click brings back the same instance with builder
    // 24 still shown.
    editor->mnuFileClose->trigger();
    EXPECT_FALSE(editor->isVisible());
    click(panel->cmdBuilder);
    EXPECT_EQ(forms::Find<fBuilderEdit>(), editor);
    EXPECT_EQ(editor->CurrentBuilder()->BuilderRegionID(), 24);
    // The program's wiring fills the rebate programs and the address dialog.
    EXPECT_TRUE(editor->mnuToolTieredRebatesAdd->isEnabled());
    EXPECT_TRUE(editor->tbar->button("EditAddress")->isEnabled());
    // The pointer is back to the arrow after the editor opens.
    EXPECT_EQ(panel->mousePointer(), forms::vbArrow);
    // And the program editor's Add Base Type opens the New Base Amount dialog.
    EXPECT_TRUE(bool(fTieredRebateProgram::Linked().newBaseType));
}

TEST_F(BuilderEditWindowTest, Pictures) {
    // Every box of builder 21 is filled so the picture shows a full panel.
    run("UPDATE BuilderRegion SET BuilderRegionDesc = 'Portland', BuilderRegionState = 'ME', BuilderAreaCode = 'N', ManagerID = 32, "
        "BuilderRegionNote = 'Custom homes along the coast.', BuilderPriceProtectNote = '90 days on list price', "
        "BuilderMarket = 'Coastal New England' WHERE BuilderRegionID = 21");
    auto& w = openEditor();
    // Captions are checked twice: all of them on the empty window, then again once a builder fills
    // the panel.
    testsupport::ExpectCaptionsFit(&w, testsupport::Captions::All);
    clickNode(w.tvBuilder, "TVR21");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fBuilderEdit_builder");
    for (QMenu* menu : {w.mnuFile, w.mnuEdit, w.mnuTools}) {
        // Each menu's picture is named after its title with the accelerator '&' removed. The menu
        // is hidden afterwards so the next one can show.
        testsupport::SaveScreenshot(menu, "fBuilderEdit_menu" + menu->title().remove('&').toStdString());
        menu->hide();
    }
    closeAll();
    // The read-only role gives the picture of the locked panel.
    signIn(kReadOnly);
    auto& readOnly = openOn(22);
    testsupport::SaveScreenshot(&readOnly, "fBuilderEdit_readonly");
}

// Each box of the panel keeps no more than its column holds (the notes 255 characters, the
// market 100), so an over-long entry is saved cut to the column rather than refused.
TEST_F(BuilderEditWindowTest, EachBoxKeepsNoMoreThanItsColumnHolds) {
    auto& w = openOn(24);
    // Each Box pairs a setter and a getter for one text box with its column and size, so boxes of
    // different types fit in one table.
    struct Box { std::function<void(const std::string&)> type; std::function<std::string()> kept; const char* column; int size; };
    auto box = [](auto* b, const char* column, int size) {
        return Box{[b](const std::string& s) { b->setText(s); }, [b] { return b->Text(); }, column, size};
    };
    const Box boxes[] = {
        box(w.txtName, "BuilderRegionName", 100),      box(w.txtLocation, "BuilderRegionDesc", 100),
        box(w.txtState, "BuilderRegionState", 5),      box(w.txtEWP, "BuilderEWPPackage", 100),
        box(w.txtNote, "BuilderRegionNote", 255),      box(w.txtContractTerms, "ContractTerms", 255),
        box(w.txtPriceProtect, "BuilderPriceProtectNote", 255), box(w.txtBuilderMarket, "BuilderMarket", 100),
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        // Nine characters beyond the limit are typed; for the state box, 14 'b's go in and 5 stay.
        b.type(std::string(size_t(b.size) + 9, 'b'));
        EXPECT_EQ(b.kept(), std::string(size_t(b.size), 'b'));
    }
    w.tbar_ButtonClick("Save");
    EXPECT_FALSE(w.IsDirty());
    // What is stored is the cut value, not the text as typed.
    for (const Box& b : boxes) EXPECT_EQ(stored(24, b.column), std::string(size_t(b.size), 'b')) << b.column;
}

// Another user stored a change to the shown builder since its node was clicked; the user then
// closes the window and answers Yes to the save-changes question. The save asks what to do:
// only a save that went through lets the window close.
TEST_F(BuilderEditWindowTest, ClosingOverAnotherUsersChangeAsksAndClosesOnlyWhenStored) {
    struct Case {
        int answer;
        const char* stored;       // note | contract terms, after the answer
        const char* shownTerms;   // the panel's contract terms while the window stays
    };
    const Case cases[] = {
        {forms::vbYes, "Corner lot|NULL", nullptr},   // the user's version, over theirs; closed
        {forms::vbNo, "NULL|Net 60", "Net 60"},       // as stored now, the typing kept
        {forms::vbCancel, "NULL|Net 60", ""},         // nothing stored, the panel as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        closeAll();
        // Both columns start empty for every case.
        run("UPDATE BuilderRegion SET BuilderRegionNote = NULL, ContractTerms = NULL WHERE BuilderRegionID = 23");
        auto& w = openOn(23);
        // This update comes after the window opened, standing for another user's change to the
        // shown builder.
        run("UPDATE BuilderRegion SET ContractTerms = 'Net 60' WHERE BuilderRegionID = 23");
        w.txtNote->setText("Corner lot");
        script().clear();
        // Two answers are queued: the first goes to the save-changes question, the second to the
        // changed-by-another-user question.
        script().answerMsgBox(forms::vbYes);   // Confirm Change: save
        script().answerMsgBox(c.answer);
        w.Unload();
        ASSERT_EQ(script().asked().size(), 2u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "Builder \"Harbor Homes South\""));
        EXPECT_EQ(stored(23, "BuilderRegionNote") + "|" + stored(23, "ContractTerms"), c.stored);
        // The window stays only when a panel value is expected, that is, for No and Cancel.
        EXPECT_EQ(forms::Find<fBuilderEdit>() != nullptr, c.shownTerms != nullptr);
        // The Yes case's window is gone, so only No and Cancel go on to check the panel.
        if (!c.shownTerms) continue;
        EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), 23);
        EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR23");
        EXPECT_EQ(w.txtNote->Text(), "Corner lot");
        EXPECT_EQ(w.txtContractTerms->Text(), c.shownTerms);
        // In both cases that stay open, the typed note is kept and the builder is still marked
        // changed. Under No, the contract terms are reloaded from the other user's save.
        EXPECT_TRUE(w.IsDirty());
    }
}
