/*
 * Prepares the builder tests' data and signed-in user, then gives them helpers that open the
 * builder editor, read stored builder columns and drive the editor's grids as a user would. SetUp
 * runs the area base's setup first, then adds customers, managers and builder-retailer links, and
 * signs in last. The grid helpers select a cell before filling or editing it, and rowsOf reads the
 * grid back as text.
 */
#include "BuilderFixture.h"

#include <QLineEdit>
#include <QTest>

#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"

#include "areas/builders/fBuilderEdit.h"
#include "platform/forms/Form.h"
#include "support/DialogScript.h"

namespace buildertest {

void BuilderTest::SetUp() {
    AreaTest::SetUp();
    // The customers must be filled first because they create builders 21 and 24, which the two
    // inserts below refer to.
    fillCustomers();
    fillManagers();
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (21, 1)");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID) VALUES (24, 7)");
    signIn(kAdministrator);
}

fBuilderEdit& BuilderTest::openEditor() {
    // forms::Default hands back the form's default instance, so after closeAll the next call loads
    // it afresh.
    auto& editor = forms::Default<fBuilderEdit>();
    editor.Show();
    return editor;
}

fBuilderEdit& BuilderTest::openOn(int32_t builderID) {
    auto& editor = openEditor();
    // Tree node keys are "TVR" followed by the builder ID; for example, 24 gives "TVR24".
    clickNode(editor.tvBuilder, "TVR" + std::to_string(builderID));
    return editor;
}

void BuilderTest::closeAll() { testsupport::DestroyAllForms(); }

std::string BuilderTest::stored(int32_t id, const std::string& column) const {
    // Both the column and the ID are pasted into the SQL text, so the column must be a real column
    // name of BuilderRegion.
    return text("SELECT " + column + " FROM BuilderRegion WHERE BuilderRegionID = " + std::to_string(id));
}

std::vector<std::string> BuilderTest::prompts() {
    std::vector<std::string> out;
    for (const auto& asked : script().asked()) out.push_back(asked.prompt);
    return out;
}

bool BuilderTest::typeInto(controls::Grid& grid, long row, long col, const std::string& text) {
    grid.Select(row, col);
    // FillSelection reports how many cells took the text, and only exactly one counts as success.
    return grid.FillSelection(text) == 1;
}

QLineEdit* BuilderTest::enter(controls::Grid& grid, long row, long col, const std::string& text) {
    grid.Select(row, col);
    grid.EditCell();
    QLineEdit* editor = nullptr;
    // When more than one editor is visible, the last visible QLineEdit under the viewport wins.
    for (auto* e : grid.view()->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    if (!editor) return nullptr;
    editor->setFocus();
    editor->setText(QString::fromStdString(text));
    // Return commits the typed text the way a user's Enter would.
    QTest::keyClick(editor, Qt::Key_Return);
    return editor;
}

std::vector<std::string> BuilderTest::rowsOf(const controls::Grid& grid, long lastCol, long firstCol) {
    std::vector<std::string> out;
    // Starting at FixedRows skips the heading rows; with firstCol 1 and lastCol 3, a row reads
    // "a|b|c".
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r) {
        std::string line;
        for (long c = firstCol; c <= lastCol; ++c) line += (c > firstCol ? "|" : "") + grid.TextMatrix(r, c);
        out.push_back(line);
    }
    return out;
}

}  // namespace buildertest
