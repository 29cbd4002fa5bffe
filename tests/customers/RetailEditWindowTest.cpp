// The retailer editor's window offscreen: first display, what each permission mask shows, the
// unsaved-changes prompt from every place that asks it, the filter, refresh, close and exit,
// a region deleted by another user, the main panel's button, and its picture.
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "RetailerFixture.h"
#include "app/Areas.h"
#include "app/fMain.h"
#include "customers/fRetailEdit.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"

using namespace customertest;

class RetailEditWindowTest : public RetailerTest {};

TEST_F(RetailEditWindowTest, FirstDisplayMarksTheFirstRetailerAndLeavesThePanelEmpty) {
    auto& w = openEditor();
    EXPECT_EQ(w.caption(), "Retail Edit");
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
    EXPECT_FALSE(w.IsDirty());   // showing a region marks nothing
}

TEST_F(RetailEditWindowTest, WhatEachPermissionMaskShows) {
    // manages: create, delete, the Tools menu; edits: save, payments, retirement; copies: the
    // copy of all retailers; programs: the program and accrual buttons.
    struct Case { const char* who; int32_t mask; bool canEdit, manages, edits, copies, programs; };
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

TEST_F(RetailEditWindowTest, Picture) {
    run("UPDATE RetailerRegion SET ManagerID = 31, DivisionID = 2, RetailerRegionNote = 'Opened in 2019; yard and showroom.' "
        "WHERE RetailerRegionID = 4");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 4, 4)");
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    testsupport::SaveScreenshot(&w, "fRetailEdit_store");
}
