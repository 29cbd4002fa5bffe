// The Tamber product window with its add dialog, and the product chooser, driven as their users
// drive them on the Tamber fixture (codes 1001 of type 1 and 1002 unmapped, the nine product types
// of a fresh database).
#include <QPointer>
#include <QPushButton>

#include "FeedWindowFixture.h"
#include "TamberFixture.h"
#include "areas/feeds/kpx/fKPXProduct.h"
#include "areas/feeds/tamber/fTamberProduct.h"
#include "areas/feeds/tamber/fTamberProductAddNew.h"
#include "areas/feeds/tamber/fTamberProductChoose.h"
#include "data/RecordingRunner.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TabStrip.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "ui/fMsgDisplay.h"

using namespace feedtest;
using basic::Variant;

namespace {

class TamberProductWindowsTest : public TamberTest {
protected:
    void addCodes(const std::string& values) {
        run("INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES " + values);
    }
    std::string typeOf(int code) {
        return text("SELECT ISNULL(ProductTypeID, -1) FROM TamberProduct WHERE MajorMinorID = " + std::to_string(code));
    }
    static std::vector<std::string> gridCodes(const fTamberProduct& w) {
        std::vector<std::string> codes;
        for (long row = 1; row < w.grdTamberProduct->Rows(); ++row) codes.push_back(w.grdTamberProduct->TextMatrix(row, 1));
        return codes;
    }
    static std::vector<int32_t> listCodes(const controls::ListBox& list) {
        std::vector<int32_t> codes;
        for (int i = 0; i < list.ListCount(); ++i) codes.push_back(list.ItemData(i));
        return codes;
    }
    static void selectTab(fTamberProduct& w, int index) {
        bool cancel = false;
        emit w.tsProduct->BeforeClick(cancel);
        w.tsProduct->setSelectedIndex(index);
    }
};

// The window lists the unmapped codes in the grid and each type's codes on its tab; ">>" maps
// every selected row to the current tab's type, in row order; "<<" takes one back to the grid's
// bottom. The KPX window is a window of its own beside it.
TEST_F(TamberProductWindowsTest, AssignSeveralAndTakeBack) {
    addCodes("(1005, 'Hanger', NULL), (1003, 'Post Cap', NULL), (1004, 'Strap', NULL), (1006, 'Beam', 2)");
    auto& w = forms::Default<fTamberProduct>();
    EXPECT_EQ(w.caption(), "Tamber Products");
    ASSERT_EQ(w.tsProduct->TabCount(), 9);
    EXPECT_EQ(w.tsProduct->TabCaption(1), "Orlin-Joist Sales");
    EXPECT_EQ(w.lst[0]->List(0), "1001\t4X8 Sheathing");
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002", "1003", "1004", "1005"}));
    EXPECT_EQ(w.grdTamberProduct->TextMatrix(0, 1), "Tamber ID");

    selectTab(w, 2);
    controls::ListBox* list = w.GetCurrentListBox();
    ASSERT_EQ(list, w.lst[1]);
    EXPECT_TRUE(w.fra[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.fra[0]->isVisibleTo(&w));
    EXPECT_EQ(listCodes(*list), (std::vector<int32_t>{1006}));

    // Nothing selected: nothing moves.
    w.grdTamberProduct->Select(0, 0);
    click(w.cmdAddProduct);
    click(w.cmdRemoveProduct);
    EXPECT_EQ(gridCodes(w).size(), 4u);
    EXPECT_EQ(list->ListCount(), 1);

    w.grdTamberProduct->Select(4, 1);   // 1005
    w.grdTamberProduct->setIsSelected(2, true);   // 1003
    w.grdTamberProduct->setIsSelected(1, true);   // 1002
    click(w.cmdAddProduct);
    EXPECT_EQ(listCodes(*list), (std::vector<int32_t>{1006, 1002, 1003, 1005}));
    EXPECT_EQ(list->List(3), "1005\tHanger");
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1004"}));
    EXPECT_EQ(w.grdTamberProduct->SelectedRows(), 0);
    for (int code : {1002, 1003, 1005}) EXPECT_EQ(typeOf(code), "2") << code;
    EXPECT_EQ(typeOf(1004), "-1");

    list->setListIndex(0);
    list->setSelected(0, true);
    click(w.cmdRemoveProduct);
    EXPECT_EQ(typeOf(1006), "-1");
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1004", "1006"}));
    EXPECT_EQ(w.grdTamberProduct->TextMatrix(2, 0), "");
    EXPECT_EQ(w.grdTamberProduct->TextMatrix(2, 2), "Beam");
    EXPECT_EQ(listCodes(*list), (std::vector<int32_t>{1002, 1003, 1005}));
    // The code taken back leaves no other code selected: "<<" again takes nothing.
    EXPECT_EQ(list->ListIndex(), -1);
    click(w.cmdRemoveProduct);
    EXPECT_EQ(listCodes(*list), (std::vector<int32_t>{1002, 1003, 1005}));
    EXPECT_EQ(typeOf(1002), "2");

    auto& kpx = forms::Default<fKPXProduct>();
    EXPECT_NE(static_cast<QWidget*>(&kpx), static_cast<QWidget*>(&w));
    EXPECT_EQ(kpx.grdKPXProduct->TextMatrix(1, 1), "1002");   // KPX's own unmapped product
    EXPECT_EQ(forms::Find<fTamberProduct>(), &w);

    w.grdTamberProduct->Select(1, 1);
    w.Show();
    testsupport::ExpectCaptionsFit(&w);
    ExpectButtonsWhole(&w);
    testsupport::SaveScreenshot(&w, "fTamberProduct");
    click(w.cmdDone);
    EXPECT_EQ(forms::Find<fTamberProduct>(), nullptr);
}

// Several codes mapped with one ">>" are written together: a write refused part-way maps none.
TEST_F(TamberProductWindowsTest, AssignFailingPartWayMapsNone) {
    addCodes("(1003, 'Post Cap', NULL)");
    auto& w = forms::Default<fTamberProduct>();
    w.grdTamberProduct->Select(1, 1, 2, 1);
    ASSERT_EQ(w.grdTamberProduct->SelectedRows(), 2);
    {
        datatest::RecordingRunner sent;
        sent.failWhen("UPDATE TamberProduct SET ProductTypeID = 1 WHERE MajorMinorID = 1003");
        script().answerMsgBox(forms::vbOK);
        w.cmdAddProduct_Click();
    }
    EXPECT_EQ(script().last().title, "Fatal Error!");
    EXPECT_NE(script().last().prompt.find("[fTamberProduct_cmdAddProduct_Click][fTamberProduct.AddProduct]"),
              std::string::npos)
        << script().last().prompt;
    EXPECT_EQ(typeOf(1002), "-1");
    EXPECT_EQ(typeOf(1003), "-1");
}

// Without product types there are no tabs and no list: ">>" and "<<" change nothing.
TEST_F(TamberProductWindowsTest, NoProductTypes) {
    run("UPDATE TamberProduct SET ProductTypeID = NULL");
    run("UPDATE KPXProduct SET ProductTypeID = NULL");
    run("UPDATE ROVProduct SET ProductTypeID = NULL");
    run("DELETE FROM Product");
    auto& w = forms::Default<fTamberProduct>();
    EXPECT_EQ(w.tsProduct->TabCount(), 0);
    EXPECT_EQ(w.GetCurrentListBox(), nullptr);
    w.grdTamberProduct->Select(1, 1);
    click(w.cmdAddProduct);
    click(w.cmdRemoveProduct);
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(typeOf(1001), "-1");
    EXPECT_TRUE(script().asked().empty());
}

// What the signed-in user may do: a data-entry user maps codes but imports nothing; a read-only
// user changes nothing, even when a handler is reached without its button.
TEST_F(TamberProductWindowsTest, Rights) {
    struct Case { int32_t mask; bool change; bool manage; };
    for (const Case& c : {Case{testsupport::kAdministrator, true, true}, Case{testsupport::kDataEntry, true, false},
                          Case{testsupport::kReadOnly, false, false}}) {
        signIn(c.mask);
        auto& w = forms::Default<fTamberProduct>();
        EXPECT_EQ(w.cmdAddProduct->isEnabled(), c.change) << c.mask;
        EXPECT_EQ(w.cmdRemoveProduct->isEnabled(), c.change) << c.mask;
        EXPECT_EQ(w.cmdInsert->isEnabled(), c.change) << c.mask;
        EXPECT_EQ(w.mnuToolsImportProduct->isEnabled(), c.manage) << c.mask;
        if (!c.change) {
            w.grdTamberProduct->Select(1, 1);
            w.cmdAddProduct_Click();
            w.cmdInsert_Click();
            w.mnuToolsImportProduct_Click();
            EXPECT_EQ(typeOf(1002), "-1");
            EXPECT_TRUE(script().asked().empty());
            auto& dialog = forms::Default<fTamberProductAddNew>();
            dialog.txtTamberDesc->setText("Rail");
            dialog.txtMajorMinorID->setText("1030");
            dialog.cmdOK_Click();
            EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID = 1030"), 0);
        }
        w.Unload();
    }
}

// "Insert New": the add dialog, kept between uses; after OK or Cancel every list and the grid are
// read again, each code once. A code stored without a type lands in the grid.
TEST_F(TamberProductWindowsTest, InsertNewReloadsEveryList) {
    auto& w = forms::Default<fTamberProduct>();
    addCodes("(1007, 'Added elsewhere', 1)");   // not shown until a reload
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberProductAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtMajorMinorID->setText("1010");
        dialog->txtTamberDesc->setText("Joist Hanger");
        dialog->cboProductType->setListIndex(0);
        click(dialog->cmdOK);
    });
    click(w.cmdInsert);
    EXPECT_EQ(listCodes(*w.lst[0]), (std::vector<int32_t>{1001, 1007, 1010}));
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002"}));

    // The same dialog again, with its entries; Cancel stores nothing but reloads all the same.
    addCodes("(1008, 'Also elsewhere', NULL)");
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberProductAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "1010");
        EXPECT_EQ(dialog->cboProductType->ListIndex(), 0);
        click(dialog->cmdCancel);
    });
    click(w.cmdInsert);
    EXPECT_EQ(listCodes(*w.lst[0]), (std::vector<int32_t>{1001, 1007, 1010}));
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002", "1008"}));

    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberProductAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtMajorMinorID->setText("1011");
        dialog->cboProductType->setListIndex(-1);
        click(dialog->cmdOK);
    });
    click(w.cmdInsert);
    EXPECT_EQ(typeOf(1011), "-1");
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002", "1008", "1011"}));
    EXPECT_TRUE(forms::Find<fTamberProductAddNew>()->isLoaded());

    // The close box unloads the dialog and writes nothing; the next use starts afresh.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberProductAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtMajorMinorID->setText("1012");
        dialog->txtTamberDesc->setText("Closed");
        dialog->close();
    });
    click(w.cmdInsert);
    EXPECT_EQ(forms::Find<fTamberProductAddNew>(), nullptr);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID = 1012"), 0);
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberProductAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "");
        EXPECT_EQ(dialog->cboProductType->ListIndex(), -1);
        click(dialog->cmdCancel);
    });
    click(w.cmdInsert);
}

// The add dialog's rules, in order; the code that passes is stored as typed, unmapped when no
// type is chosen, and the dialog keeps its entries.
TEST_F(TamberProductWindowsTest, AddDialogRules) {
    auto& dialog = forms::Default<fTamberProductAddNew>();
    EXPECT_EQ(dialog.caption(), "Tamber Product Add New");
    EXPECT_EQ(dialog.cboProductType->ListCount(), 9);
    EXPECT_EQ(dialog.cboProductType->ListIndex(), -1);
    EXPECT_EQ(dialog.txtItem, nullptr);
    struct Case { const char* desc; const char* id; const char* message; };
    const Case refused[] = {
        {"", "", "Please enter a Tamber description.\r\nPlease enter a Major Minor ID.\r\n"},
        {"", "1001", "Please enter a Tamber description.\r\nThat Major/Minor ID is in use, please select another one.\r\n"},
        {"Rail", "0", "Please enter a Major Minor ID.\r\n"},
        {"Rail", "  ", "Please enter a Major Minor ID.\r\n"},
        {"Rail", "2147483648", "Please enter a valid Major Minor ID.\r\n"},
        {"Rail", "99999999999", "Please enter a valid Major Minor ID.\r\n"},
        {"Rail", "12a", "Please enter a valid Major Minor ID.\r\n"},
    };
    for (const Case& c : refused) {
        dialog.txtTamberDesc->setText(c.desc);
        dialog.txtMajorMinorID->setText(c.id);
        script().answerMsgBox(forms::vbOK);
        dialog.cmdOK_Click();
        EXPECT_EQ(script().last().prompt, c.message) << c.desc << "/" << c.id;
        EXPECT_EQ(script().last().title, "Validation Error");
        EXPECT_EQ(script().last().style, forms::vbInformation);
        EXPECT_EQ(dialog.txtMajorMinorID->Text(), c.id);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct"), 2);

    // "00" is code 0; blanks are a description.
    dialog.txtTamberDesc->setText("  ");
    dialog.txtMajorMinorID->setText("00");
    dialog.cmdOK_Click();
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 0"), "  ");
    EXPECT_EQ(typeOf(0), "-1");
    EXPECT_EQ(dialog.txtMajorMinorID->Text(), "00");

    dialog.txtTamberDesc->setText("O'Neil 4X8");
    dialog.txtMajorMinorID->setText("512");
    dialog.cboProductType->setListIndex(6);
    dialog.cmdOK_Click();
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 512"), "O'Neil 4X8");
    EXPECT_EQ(typeOf(512), "7");

    testsupport::ExpectCaptionsFit(&dialog);
    ExpectButtonsWhole(&dialog);
    testsupport::SaveScreenshot(&dialog, "fTamberProductAddNew");
}

// Import Products: the question, the count message (with the errors sentence and the Messages
// dialog when the import had errors), and the grid read again whatever the answer.
TEST_F(TamberProductWindowsTest, ImportProducts) {
    auto& w = forms::Default<fTamberProduct>();
    addCodes("(1020, 'Arrived meanwhile', NULL)");
    script().answerMsgBox(forms::vbNo);
    w.mnuToolsImportProduct->trigger();
    EXPECT_EQ(script().last().prompt, "Import Products from the Tamber Product Spreadsheet?");
    EXPECT_EQ(script().last().title, "Confirm Import");
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002", "1020"}));

    const std::string path = workbookOf({{Variant(3001.0), Variant("Ledger")},
                                         {Variant(3e10), Variant("too big")},
                                         {Variant(1001.0), Variant("known")}},
                                        "Products.xlsx");
    script().answerMsgBox(forms::vbYes).answerOpenFile(path).answerMsgBox(forms::vbOK);
    std::vector<std::string> listed;
    whenModal([&](QWidget* modal) {
        auto* messages = dynamic_cast<fMsgDisplay*>(modal);
        ASSERT_NE(messages, nullptr);
        for (int i = 0; i < messages->lstMsgs->ListCount(); ++i) listed.push_back(messages->lstMsgs->List(i));
        click(messages->OKButton);
    });
    w.mnuToolsImportProduct->trigger();
    EXPECT_EQ(script().last().prompt, "3 records processed.  Some errors were encountered during import.");
    EXPECT_EQ(script().last().title, "Import");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].rfind("ReadLine: 2 Error: ", 0), 0u) << listed[0];
    EXPECT_EQ(gridCodes(w), (std::vector<std::string>{"1002", "1020", "3001"}));
    EXPECT_EQ(w.mousePointer(), forms::vbDefault);

    // A cancelled file choice: its own notice, then the count of 0 and no Messages dialog.
    script().answerMsgBox(forms::vbYes).answerOpenFile("").answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w.mnuToolsImportProduct->trigger();
    const auto& asked = script().asked();
    EXPECT_EQ(asked[asked.size() - 2].prompt, "Import cancelled.");
    EXPECT_EQ(asked.back().prompt, "0 records processed.");
}

// The chooser: every code in table order with its description; OK hands the selected code, No
// Selection none; Cancel and the close box each as the manual line dialog reads them.
TEST_F(TamberProductWindowsTest, Chooser) {
    struct Step { const char* action; bool cancel; int32_t code; };
    const Step steps[] = {{"OK", false, 1002}, {"No Selection", false, -1}, {"Cancel", true, -1}, {"close", false, -1}};
    for (const Step& step : steps) {
        auto* chooser = new fTamberProductChoose();
        chooser->Load();
        ASSERT_EQ(chooser->lstProducts->ListCount(), 2);
        EXPECT_EQ(chooser->lstProducts->List(0), "1001\t4X8 Sheathing");
        EXPECT_EQ(chooser->lstProducts->List(1), "1002\tRim Board");
        EXPECT_EQ(chooser->MajorMinorID(), -1);
        const std::string action = step.action;
        whenModal([&, chooser](QWidget* modal) {
            ASSERT_EQ(modal, chooser);
            chooser->lstProducts->setListIndex(1);
            chooser->lstProducts->setSelected(1, true);
            if (action == "OK") {
                testsupport::ExpectCaptionsFit(chooser);
                ExpectButtonsWhole(chooser);
                testsupport::SaveScreenshot(chooser, "fTamberProductChoose");
                click(chooser->cmdOK);
            } else if (action == "No Selection") {
                click(chooser->cmdNoSelection);
                EXPECT_TRUE(chooser->isVisible());
                click(chooser->cmdOK);
            } else if (action == "Cancel") {
                click(chooser->cmdCancel);
            } else {
                chooser->close();
            }
        });
        QPointer<fTamberProductChoose> alive(chooser);
        chooser->ShowModal();
        ASSERT_FALSE(alive.isNull()) << step.action;
        EXPECT_EQ(chooser->FormCancel(), step.cancel) << step.action;
        if (!step.cancel) {
            EXPECT_EQ(chooser->MajorMinorID(), step.code) << step.action;
        }
        chooser->Unload();
    }

    // An empty description leaves the code and its tab; over an empty map the list is empty, and
    // OK gives no code.
    run("UPDATE TamberProduct SET TamberProductDesc = '' WHERE MajorMinorID = 1002");
    auto* described = new fTamberProductChoose();
    described->Load();
    EXPECT_EQ(described->lstProducts->List(1), "1002\t");
    described->Unload();
    run("DELETE FROM TamberProduct");
    auto* chooser = new fTamberProductChoose();
    chooser->Load();
    EXPECT_EQ(chooser->lstProducts->ListCount(), 0);
    whenModal([chooser](QWidget*) { click(chooser->cmdOK); });
    chooser->ShowModal();
    EXPECT_FALSE(chooser->FormCancel());
    EXPECT_EQ(chooser->MajorMinorID(), -1);
    chooser->Unload();
}

}  // namespace
