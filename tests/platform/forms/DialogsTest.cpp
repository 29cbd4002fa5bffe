#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest-spi.h>

#include "platform/forms/QtDialogs.h"
#include "support/TestFolder.h"
#include "tests/support/WindowTest.h"

using namespace forms;

namespace {

class DialogsTest : public testsupport::WindowTest {};

TEST_F(DialogsTest, ScriptedMessageBoxAnswersAndRecordsWhatWasShown) {
    script().answerMsgBox(vbNo).answerMsgBox(vbOK);
    int answer = MsgBox("Save changes to Retailer?", vbYesNoCancel + vbQuestion + vbDefaultButton3, "Confirm Change");
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(MsgBox("Done."), vbOK);
    ASSERT_EQ(script().asked().size(), 2u);
    const auto& first = script().asked()[0];
    EXPECT_EQ(first.kind, testsupport::DialogKind::MessageBox);
    EXPECT_EQ(first.prompt, "Save changes to Retailer?");
    EXPECT_EQ(first.title, "Confirm Change");
    EXPECT_EQ(ButtonSetOf(first.style), vbYesNoCancel);
    EXPECT_EQ(IconOf(first.style), vbQuestion);
    EXPECT_EQ(DefaultButtonOf(first.style), 2);
    EXPECT_EQ(script().last().title, "Ledgra");   // untitled boxes take the application's title
}

TEST_F(DialogsTest, AnUnscriptedBoxFailsTheTestAndAnswersAsClosingWould) {
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Delete?", vbYesNoCancel), "did not expect");
    EXPECT_EQ(answer, vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Delete?", vbYesNo), "did not expect");
    EXPECT_EQ(answer, vbNo);
    script().answerMsgBox(vbYes);
    EXPECT_NONFATAL_FAILURE(answer = MsgBox("Continue?", vbOKOnly), "not a button");
    script().clear();
}

TEST_F(DialogsTest, InputBoxCancelGivesTheEmptyText) {
    script().answerInput("2009").cancelInput();
    EXPECT_EQ(InputBox("Which year do these Product Coefficient Records belong to?", "Need Year", "2008"), "2009");
    EXPECT_EQ(script().last().defaultText, "2008");
    EXPECT_EQ(script().last().title, "Need Year");
    EXPECT_EQ(InputBox("Enter new program name: "), "");
}

TEST_F(DialogsTest, FileDialogsRecordTitleFiltersAndFolder) {
    script().answerSaveFile("/tmp/report.xls").answerOpenFile("").answerFolder("/opt");
    FileDialogRequest save;
    save.title = "Save Report";
    save.filters = {{"Excel Workbook", "*.xls"}};
    save.filterIndex = 1;
    save.initialFolder = "/home/u/Documents/ledgra/";
    EXPECT_EQ(GetSaveFileName(save), "/tmp/report.xls");
    EXPECT_EQ(script().last().kind, testsupport::DialogKind::SaveFile);
    EXPECT_EQ(script().last().title, "Save Report");
    ASSERT_EQ(script().last().filters.size(), 1u);
    EXPECT_EQ(script().last().filters[0].patterns, "*.xls");
    EXPECT_EQ(script().last().initialFolder, "/home/u/Documents/ledgra/");
    EXPECT_EQ(GetOpenFileName({"Open Workbook", nullptr, {}, 0, ""}), "");   // cancelled
    EXPECT_EQ(BrowseForFolder("Select Install Directory"), "/opt");
}

struct ButtonSetCase {
    int style;
    std::vector<int> answers;
    int escape;
};

TEST_F(DialogsTest, ButtonSetsAndTheirEscapeAnswer) {
    std::vector<ButtonSetCase> cases{
        {vbOKOnly + vbInformation, {vbOK}, vbOK},
        {vbOKCancel, {vbOK, vbCancel}, vbCancel},
        {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, 0},
        {vbYesNoCancel + vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbCancel},
        {vbYesNo + vbCritical, {vbYes, vbNo}, 0},
        {vbRetryCancel + vbExclamation, {vbRetry, vbCancel}, vbCancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonsOf(c.style), c.answers) << c.style;
        EXPECT_EQ(EscapeAnswerOf(c.style), c.escape) << c.style;
    }
}

// The Qt side of the seam, driven like a user would.
TEST_F(DialogsTest, QtMessageBoxHasTheButtonsDefaultAndAnswerCodes) {
    auto qt = MakeQtDialogProvider();
    whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirm Change");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->buttons().size(), 3);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
        click(box->button(QMessageBox::Yes));
    });
    EXPECT_EQ(qt->messageBox("Save?", vbYesNoCancel + vbQuestion + vbDefaultButton2, "Confirm Change", nullptr), vbYes);

    whenModal([](QWidget* modal) { key(modal, Qt::Key_Escape); });
    EXPECT_EQ(qt->messageBox("Retry?", vbRetryCancel, "Busy", nullptr), vbCancel);

    whenModal([](QWidget* modal) { key(modal, Qt::Key_Return); });
    EXPECT_EQ(qt->messageBox("Abort?", vbAbortRetryIgnore + vbDefaultButton3, "Busy", nullptr), vbIgnore);

    // A text that looks like markup is shown as written.
    whenModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), "<b>Acme</b> & Sons has no sales");
        key(modal, Qt::Key_Return);
    });
    EXPECT_EQ(qt->messageBox("<b>Acme</b> & Sons has no sales", vbOKOnly, "Ledgra", nullptr), vbOK);

    // A short prompt under a long title: the box is wide enough for the whole title.
    for (const char* title : {"Confirm Creation", "Retailer Region Sales Worksheet Import Results"}) {
        whenModal([title](QWidget* modal) {
            QFont bold = modal->font();
            bold.setBold(true);
            EXPECT_GE(modal->width(), QFontMetrics(bold).horizontalAdvance(title) + 100) << title;
            key(modal, Qt::Key_Return);
        });
        EXPECT_EQ(qt->messageBox("OK?", vbOKOnly, title, nullptr), vbOK);
    }
}

TEST_F(DialogsTest, QtInputBoxGivesTheTextOrCancel) {
    auto qt = MakeQtDialogProvider();
    whenModal([](QWidget* modal) {
        auto* dlg = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Need Year");
        EXPECT_EQ(dlg->textValue(), "2008");
        auto* edit = dlg->findChild<QLineEdit*>();
        edit->selectAll();
        type(edit, "2009");
        key(edit, Qt::Key_Return);
    });
    bool cancelled = true;
    EXPECT_EQ(qt->inputBox("Which year?", "Need Year", "2008", cancelled), "2009");
    EXPECT_FALSE(cancelled);
    whenModal([](QWidget* modal) { key(modal, Qt::Key_Escape); });
    EXPECT_EQ(qt->inputBox("Which year?", "Need Year", "2008", cancelled), "");
    EXPECT_TRUE(cancelled);
}

TEST_F(DialogsTest, QtSaveDialogStartsInTheFolderWithTheLastFilterAndDoesNotAskToOverwrite) {
    const QString folder = QString::fromStdString(testsupport::FreshTestFolder("dialogs").string());
    QFile existing(folder + "/report.xls");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    auto qt = MakeQtDialogProvider();
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr) << "expected Qt's own file dialog";
        EXPECT_EQ(dlg->windowTitle(), "Save Report");
        EXPECT_EQ(QDir(dlg->directory()).canonicalPath(), QDir(folder).canonicalPath());
        EXPECT_EQ(dlg->nameFilters(), (QStringList{"Excel 97 (*.xls)", "Excel Workbook (*.xls *.xlsx)"}));
        EXPECT_EQ(dlg->selectedNameFilter(), "Excel Workbook (*.xls *.xlsx)");
        dlg->selectFile("report");   // no extension is added
        QMetaObject::invokeMethod(dlg, "accept");
    });
    FileDialogRequest r{"Save Report", nullptr, {{"Excel 97", "*.xls"}, {"Excel Workbook", "*.xls;*.xlsx"}}, 2,
                        folder.toStdString()};
    EXPECT_EQ(qt->saveFile(r), (folder + "/report").toStdString());
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(folder + "/report.xls");   // an existing file: no overwrite question
        QMetaObject::invokeMethod(dlg, "accept");
    });
    EXPECT_EQ(qt->saveFile(r), (folder + "/report.xls").toStdString());
    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(qt->openFile(r), "");
}

TEST_F(DialogsTest, ScriptedPrintDialogRecordsTheRequestAndGivesTheChosenSettings) {
    forms::PrintSettings chosen;
    chosen.printerName = "Front Office";
    chosen.copies = 2;
    chosen.fromPage = 2;
    chosen.toPage = 3;
    script().answerPrint(chosen).cancelPrint();
    PrintRequest request;
    request.docName = "Report";
    request.orientation = 2;
    PrintSettings got = PrintSetup(request);
    EXPECT_FALSE(got.cancelled);
    EXPECT_EQ(got.printerName, "Front Office");
    EXPECT_EQ(got.copies, 2);
    EXPECT_EQ(got.toPage, 3);
    EXPECT_EQ(script().last().kind, testsupport::DialogKind::Print);
    EXPECT_EQ(script().last().print.orientation, 2);
    EXPECT_TRUE(PrintSetup(request).cancelled);
}

TEST_F(DialogsTest, QtPrintDialogStartsFromTheRequestAndGivesWhatWasChosen) {
    auto qt = MakeQtDialogProvider();
    PrintRequest request;
    request.docName = "Retailer Sales Import Report";
    request.orientation = 2;
    request.marginLeft = request.marginTop = request.marginRight = request.marginBottom = 720;
    whenModal([](QWidget* modal) {
        auto* dlg = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dlg, nullptr) << "expected Qt's print dialog";
        EXPECT_EQ(dlg->printer()->docName(), "Retailer Sales Import Report");
        EXPECT_EQ(dlg->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QMetaObject::invokeMethod(dlg, "reject");
    });
    EXPECT_TRUE(qt->printSetup(request).cancelled);

    const QString file = QString::fromStdString((testsupport::FreshTestFolder("print-dialog") / "printed.pdf").string());
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->printer()->setOutputFileName(file);   // what choosing "Print to File" does
        dlg->printer()->setPageOrientation(QPageLayout::Portrait);
        dlg->done(QDialog::Accepted);
    });
    PrintSettings got = qt->printSetup(request);
    EXPECT_FALSE(got.cancelled);
    EXPECT_EQ(got.outputFile, file.toStdString());
    EXPECT_EQ(got.orientation, 1);
    EXPECT_EQ(got.marginLeft, 720);
    EXPECT_EQ(got.copies, 1);
    EXPECT_EQ(got.fromPage, 0);
}

}  // namespace
