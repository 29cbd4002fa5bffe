// The request grid's in-cell lists worked with real input: the payee list (a list of several
// columns) drops down on F4 and takes a click, the pay-method list (plain texts) drops down on
// its arrow and takes the keys.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QTreeView>

#include "CheckRequestsFixture.h"
#include "areas/checkrequests/CheckRequestRules.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "areas/checkrequests/fCheckRequest.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "support/Screenshot.h"

using namespace checkrequesttest;
using namespace checkrequests;

namespace {

class CheckRequestGridListsTest : public CheckRequestsTest {
protected:
    static QPoint cellPoint(controls::Grid& g, long r, long c, bool arrow = false) {
        const QRect rect = g.CellRect(r, c);
        return g.view()->viewport()->mapFrom(&g, arrow ? QPoint(rect.right() - 5, rect.center().y()) : rect.center());
    }
    static void clickCell(controls::Grid& g, long r, long c, bool arrow = false) {
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellPoint(g, r, c, arrow));
        testsupport::ProcessEvents();
    }
    static QComboBox* openList(controls::Grid& g) {
        for (auto* c : g.view()->viewport()->findChildren<QComboBox*>())
            if (c->isVisible() && c->view()->isVisible()) return c;
        return nullptr;
    }
};

TEST_F(CheckRequestGridListsTest, ThePayeeAndPayMethodListsOpenAndPick) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    auto& g = *w.grdCheckRequests;
    const long row = rowOf(w, 1);
    ASSERT_GE(row, 0);

    // The payee: F4 on the cell shows the vendors, name first with their address beside it.
    clickCell(g, row, kPayee);
    QTest::keyClick(g.view(), Qt::Key_F4);
    testsupport::ProcessEvents();
    QComboBox* payees = openList(g);
    ASSERT_NE(payees, nullptr) << "F4 did not drop the payee list down";
    EXPECT_GT(payees->model()->columnCount(), 1);
    if (auto* columns = qobject_cast<QTreeView*>(payees->view())) {
        int need = 0;
        for (int i = 0; i < payees->model()->columnCount(); ++i) need += columns->columnWidth(i);
        EXPECT_GE(columns->viewport()->width(), need) << "every field of a vendor shows";
    }
    const int bolt = payees->findText("Bolt Payee");
    ASSERT_GE(bolt, 0);
    testsupport::SaveScreenshotWithPopup(&w, payees->view()->window(), "fCheckRequest_payeeList");
    const QRect entry = payees->view()->visualRect(payees->model()->index(bolt, 0));
    QTest::mouseClick(payees->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(entry.left() + 8, entry.center().y()));
    testsupport::ProcessEvents();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(text("SELECT CheckRequestVendorsID FROM CheckRequests WHERE CheckRequestsID = 1"), "2");
    EXPECT_EQ(g.DisplayText(row, kPayee), "Bolt Payee");

    // The pay method: a click on the cell, then on its arrow; Down and Enter pick the next one.
    clickCell(g, row, kPayMethod);
    clickCell(g, row, kPayMethod, true);
    QComboBox* methods = openList(g);
    ASSERT_NE(methods, nullptr) << "the arrow did not drop the pay-method list down";
    EXPECT_EQ(methods->count(), 3);
    const std::string now = methods->currentText().toStdString();
    const int next = (methods->currentIndex() + 1) % 3;
    const std::string wanted = methods->itemText(next).toStdString();
    if (next == 0) QTest::keyClick(methods->view(), Qt::Key_Home);
    else QTest::keyClick(methods->view(), Qt::Key_Down);
    QTest::keyClick(methods->view(), Qt::Key_Return);
    testsupport::ProcessEvents();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_NE(wanted, now);
    EXPECT_EQ(text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1"), wanted);
}

}  // namespace
