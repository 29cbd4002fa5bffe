#pragma once
// Fixture of the builder windows' tests: the area test base's customers (testsupport::AreaTest:
// builders 21 Harbor Homes with 22 North (and its 25 Bayside) and 23 South, 24 Summit Builders;
// retailers and distributors), its field managers, and:
//   - Harbor Homes related to the retailer Acme Lumber and Summit Builders to Bolt Supply;
//   - an administrator signed in.
#include <string>
#include <vector>

#include "support/AreaTest.h"
#include "support/TreeSteps.h"

class QLineEdit;
class fBuilderEdit;
namespace controls { class Grid; }

namespace buildertest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

class BuilderTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // The editor, loaded and shown.
    static fBuilderEdit& openEditor();
    // The editor with the builder's node clicked.
    static fBuilderEdit& openOn(int32_t builderID);
    // Closes every window without its closing handlers, so the next open loads afresh.
    static void closeAll();
    static void clickNode(controls::TreeView* tree, const std::string& key) { testsupport::ClickNode(tree, key); }
    static std::vector<std::string> nodes(const controls::TreeView* tree) { return testsupport::TreeLines(tree); }
    // A column of one builder's row, as text ("NULL" for Null).
    std::string stored(int32_t id, const std::string& column) const;
    // The prompts of the message boxes asked so far.
    std::vector<std::string> prompts();

    // Types `text` into the cell as the user would; true when the grid took it.
    static bool typeInto(controls::Grid& grid, long row, long col, const std::string& text);
    // The grid's editor on the cell, with `text` typed into it and Enter pressed; nullptr when
    // the cell took no editor.
    static QLineEdit* enter(controls::Grid& grid, long row, long col, const std::string& text);
    // The data rows' cells of columns 1 to lastCol, joined by "|".
    static std::vector<std::string> rowsOf(const controls::Grid& grid, long lastCol, long firstCol = 1);
};

}  // namespace buildertest
