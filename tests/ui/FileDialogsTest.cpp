// The open, save and folder dialogs: the filters offered, the folder they start in, the
// question before replacing a file and the refusal of a missing one.
#include <cstdlib>
#include <fstream>

#include "UiTest.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/os/System.h"
#include "support/Raised.h"

// Gives each test a fresh folder and points HOME at a "home" folder inside it that does not exist
// yet, so the default-folder code works only under the test folder and must create what it
// returns.
class FileDialogsTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir = testsupport::FreshTestFolder("ui-files");
        // Each variable's earlier value is kept, or nullopt if it was unset, so TearDown can unset
        // it again instead of setting it to an empty string.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* v = std::getenv(name);
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv("HOME", (dir / "home").c_str(), 1);
        // With both XDG variables unset, the documents folder is taken from HOME alone, as the
        // first test expects: home/Documents/<program name>/.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        // The variables are restored before the base TearDown runs, and after every test, so a
        // documents folder set in one test does not reach the next.
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        WindowTest::TearDown();
    }
    // Writes a one-character file with this name in the test folder, replacing any file already
    // there, and returns its full path, so the dialogs' existence checks find a real file.
    std::string file(const std::string& name) {
        std::filesystem::path p = dir / name;
        std::ofstream(p) << "x";
        return p.string();
    }
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(FileDialogsTest, TheProgramsFolderInTheDocumentsFolderIsMadeOnFirstUse) {
    const std::string expected = (dir / "home" / "Documents" / os::ProgramName()).string() + "/";
    // The home folder is absent at first, so this check shows that DefaultFolder creates every
    // level of the path, not just the last one.
    EXPECT_FALSE(std::filesystem::exists(dir / "home"));
    EXPECT_EQ(mDirTreeView::DefaultFolder(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // A second call returns the same path now that the folder exists.
    EXPECT_EQ(mDirTreeView::DefaultFolder(), expected);
    // A documents folder set elsewhere.
    setenv("XDG_DOCUMENTS_DIR", (dir / "papers").c_str(), 1);
    EXPECT_EQ(mDirTreeView::DefaultFolder(), (dir / "papers" / os::ProgramName()).string() + "/");
    // One that cannot be made (a file stands in the way): the home folder.
    file("blocked");
    setenv("XDG_DOCUMENTS_DIR", (dir / "blocked").c_str(), 1);
    EXPECT_EQ(mDirTreeView::DefaultFolder(), (dir / "home").string() + "/");
}

TEST_F(FileDialogsTest, FiltersOfferedAndSelected) {
    // Five empty answers are queued, one for each dialog opened below; an empty answer is a
    // cancel, so each call returns "".
    script().answerSaveFile("").answerSaveFile("").answerSaveFile("").answerOpenFile("").answerOpenFile("");
    // The last entry of the list is never offered: {Excel, {}} gives one filter and {Excel} alone
    // gives none. The saved pattern *.xls is offered as *.xlsx, and the 1-based filterIndex
    // selects the Excel entry.
    EXPECT_EQ(mDirTreeView::GetFileName_SaveWithFilter("Save Report", nullptr, {{"Excel Workbook", "*.xls"}, {}}), "");
    auto asked = script().last();
    EXPECT_EQ(asked.title, "Save Report");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "Excel Workbook");
    EXPECT_EQ(asked.filters[0].patterns, "*.xlsx");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.initialFolder, mDirTreeView::DefaultFolder());

    // Of three entries only the first two are offered, so the Excel entry is at index 2 and its
    // two patterns become *.xlsx alone.
    mDirTreeView::GetFileName_SaveWithFilter("Check Request File", nullptr,
                                             {{"Text", "*.asc"}, {"Excel Workbook", "*.xls;*.xlsx"}, {"never read", "*"}});
    asked = script().last();
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[1].patterns, "*.xlsx");
    EXPECT_EQ(asked.filterIndex, 2);

    mDirTreeView::GetFileName_SaveWithFilter("Save", nullptr, {{"Excel Workbook", "*.xls"}});
    EXPECT_TRUE(script().last().filters.empty());

    // The open dialog offers both patterns, newest first, whether the caller gave *.xls or
    // *.xls;*.xlsx.
    mDirTreeView::GetFileNameWithFilters("Select Import XLS", nullptr, {{"Excel Spreadsheet", "*.xls"}, {}});
    EXPECT_EQ(script().last().filters[0].patterns, "*.xlsx;*.xls");
    mDirTreeView::GetFileNameWithFilters("Open Workbook", nullptr, {{"Excel Spreadsheet", "*.xls;*.xlsx"}, {}});
    EXPECT_EQ(script().last().filters[0].patterns, "*.xlsx;*.xls");

    // An empty list raises an error in both dialogs; for the save dialog the error's source names
    // the method and then the module.
    EXPECT_EQ(testsupport::caught([] { mDirTreeView::GetFileNameWithFilters("x", nullptr, {}); }).number(),
              basic::err::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::caught([] { mDirTreeView::GetFileName_SaveWithFilter("x", nullptr, {}); }).source(),
              "[mDirTreeView.GetFileName_SaveWithFilter]mDirTreeView");
}

TEST_F(FileDialogsTest, SavingOverAFileAsksFirst) {
    const std::string existing = file("report.xlsx");
    const std::string fresh = (dir / "report2").string();
    // No: the dialog opens again, and a new name is taken at once.
    script().answerSaveFile(existing).answerMsgBox(forms::vbNo).answerSaveFile(fresh);
    EXPECT_EQ(mDirTreeView::GetFileName_SaveWithFilter("Save Report", nullptr, {{"Excel Workbook", "*.xls"}, {}}), fresh);
    ASSERT_EQ(script().asked().size(), 3u);
    EXPECT_EQ(script().asked()[1].prompt, existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(script().asked()[1].title, "Confirm Save As");
    // The question's default button is the second one, No.
    EXPECT_EQ(script().asked()[1].style, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2);
    // Yes replaces; cancelling gives the empty text.
    script().clear();
    script().answerSaveFile(existing).answerMsgBox(forms::vbYes);
    // Yes returns the existing name with no further dialog.
    EXPECT_EQ(mDirTreeView::GetFileName_Save("Save Report", nullptr), existing);
    script().answerSaveFile("");
    EXPECT_EQ(mDirTreeView::GetFileName_Save("Save Report", nullptr), "");
}

TEST_F(FileDialogsTest, TheQuestionConcernsTheFileTheCallerWrites) {
    // The caller adds ".xlsx": typing "report" where report.xlsx exists asks about report.xlsx,
    // and the name comes back as typed either way.
    const std::string existing = file("report.xlsx");
    const std::string typed = (dir / "report").string();
    // The replace question concerns the path this callback returns, but the caller always gets
    // back the name as typed.
    const mDirTreeView::WrittenPath addEnding = [](const std::string& chosen) { return chosen + ".xlsx"; };
    // No, then a cancelled second dialog, returns "".
    script().answerSaveFile(typed).answerMsgBox(forms::vbNo).answerSaveFile("");
    EXPECT_EQ(mDirTreeView::GetFileName_SaveWithFilter("Save Report", nullptr, {{"Excel Workbook", "*.xls"}, {}}, addEnding),
              "");
    ASSERT_EQ(script().asked().size(), 3u);
    EXPECT_EQ(script().asked()[1].prompt, existing + " already exists.\nDo you want to replace it?");
    script().clear();
    script().answerSaveFile(typed).answerMsgBox(forms::vbYes);
    EXPECT_EQ(mDirTreeView::GetFileName_SaveWithFilter("Save Report", nullptr, {{"Excel Workbook", "*.xls"}, {}}, addEnding),
              typed);
    // A name whose written file is new is taken without a question.
    script().clear();
    script().answerSaveFile((dir / "fresh").string());
    EXPECT_EQ(mDirTreeView::GetFileName_SaveWithFilter("Save Report", nullptr, {{"Excel Workbook", "*.xls"}, {}}, addEnding),
              (dir / "fresh").string());
    // Only the save dialog was shown, because report.xlsx exists and fresh.xlsx does not.
    EXPECT_EQ(script().asked().size(), 1u);
}

TEST_F(FileDialogsTest, OpeningTakesOnlyAFileThatExists) {
    const std::string existing = file("feed.xls");
    const std::string missing = (dir / "nothing.xls").string();
    // A missing file and a folder path are each refused with a message and the dialog opens again,
    // which gives five asked entries before the real file is taken.
    script().answerOpenFile(missing).answerMsgBox(forms::vbOK).answerOpenFile(dir.string()).answerMsgBox(forms::vbOK)
        .answerOpenFile(existing);
    EXPECT_EQ(mDirTreeView::GetFileNameWithFilters("Select Import XLS", nullptr, {{"Excel Spreadsheet", "*.xls"}, {}}),
              existing);
    ASSERT_EQ(script().asked().size(), 5u);
    EXPECT_EQ(script().asked()[1].prompt, missing + "\nFile not found.\nCheck the file name and try again.");
    // The message uses the dialog's own title.
    EXPECT_EQ(script().asked()[1].title, "Select Import XLS");
    script().clear();
    script().answerOpenFile(missing).answerMsgBox(forms::vbOK).answerOpenFile("");
    EXPECT_EQ(mDirTreeView::GetFileName("Open Workbook", nullptr), "");
}

TEST_F(FileDialogsTest, FoldersComeFromTheFolderDialog) {
    // The folder dialog's answer is returned as given, and "" is returned on cancel.
    script().answerFolder("/srv/ledgra").answerFolder("");
    EXPECT_EQ(mDirTreeView::BrowseForFolder("Select Install Directory", nullptr), "/srv/ledgra");
    EXPECT_EQ(script().last().title, "Select Install Directory");
    EXPECT_EQ(mDirTreeView::BrowseForFolder("Select Install Directory", nullptr), "");
}
