#pragma once
// A shown grid on the offscreen platform, with helpers to click cells and type into them.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "tests/support/WindowTest.h"

namespace gridtest {

class GridTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        grid = std::make_unique<controls::Grid>();
        grid->resize(640, 320);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override {
        grid.reset();
        testsupport::ProcessEvents();
        WindowTest::TearDown();
    }

    // Rows × cols with one fixed row and column; data cell (r, c) holds "r,c".
    void fill(long rows, long cols) {
        grid->setRows(rows);
        grid->setCols(cols);
        for (long r = 0; r < rows; ++r)
            for (long c = 0; c < cols; ++c) grid->setTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c));
    }

    QWidget* viewport() const { return grid->view()->viewport(); }
    QPoint centre(long r, long c) const {
        QRect rect = grid->CellRect(r, c);
        return viewport()->mapFrom(grid.get(), rect.center());
    }
    void click(long r, long c, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(viewport(), b, mods, centre(r, c));
    }
    void clickAt(QPoint p) { QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, p); }
    QLineEdit* lineEditor() const {
        for (auto* e : viewport()->findChildren<QLineEdit*>())
            if (e->isVisible() && !qobject_cast<QComboBox*>(e->parentWidget())) return e;
        return nullptr;
    }
    QComboBox* comboEditor() const {
        for (auto* e : viewport()->findChildren<QComboBox*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // Starts an edit of the cursor cell by typing `first`, then types `rest` into the editor.
    void typeInto(const QString& text) {
        QTest::keyClicks(grid->view(), text.left(1));
        if (text.size() > 1 && lineEditor()) QTest::keyClicks(lineEditor(), text.mid(1));
    }
    void press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

    std::unique_ptr<controls::Grid> grid;
};

}  // namespace gridtest
