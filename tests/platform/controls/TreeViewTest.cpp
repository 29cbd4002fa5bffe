/*
 * Exercises a tree control whose nodes carry a string key, text, tag and optional image keys. It
 * checks lookups by key and by 1-based index, the error numbers raised when a lookup or add fails,
 * and family links between nodes. It also covers removal and re-parenting of subtrees,
 * case-insensitive sorting, signals that only user actions raise, expand and collapse events,
 * check boxes, colours and images, prefix search, and sideways scrolling for wide nodes. The
 * fixture sizes a form holding the tree. fill builds the five-node tree that most tests start
 * from, and helpers read a sibling chain or the index order as lists of keys.
 */
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"
#include "tests/support/WindowTest.h"

using controls::Node;
using controls::TreeView;

namespace {

class TreeViewTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = new forms::Form();
        auto* layout = new QVBoxLayout(form);
        tree = new TreeView(form);
        layout->addWidget(tree);
        form->setClientSizeTwips(4500, 6000);
    }
    // R1 (Retail One) with children R2, R3; R3 has R4. D9 another root.
    void fill() {
        // AddRoot returns the new node, so its tag can be set in the same statement. The two
        // trailing arguments are image keys, and the second one shows while the node is selected.
        tree->AddRoot("TVP1", "Retail One", "Closed", "Open")->setTag("RETAIL");
        tree->AddRoot("TVP9", "Distro Nine")->setTag("DISTRO");
        tree->AddChild("TVP1", "TVP2", "Store Two", "Closed", "Open");
        tree->AddChild("TVP1", "TVP3", "Store Three");
        tree->AddChild("TVP3", "TVP4", "Dept Four");
    }
    // Follows Next from `first`, so it yields that node and its later siblings. A null start gives
    // an empty list.
    static std::vector<std::string> keysOf(Node* first) {
        std::vector<std::string> keys;
        for (Node* n = first; n; n = n->Next()) keys.push_back(n->Key());
        return keys;
    }
    std::vector<std::string> rootKeys() const {
        return keysOf(tree->topLevelItemCount() ? static_cast<Node*>(tree->topLevelItem(0)) : nullptr);
    }
    // Indices run from 1 to NodeCount, because nodeAt(0) raises an error.
    std::vector<std::string> indexOrder() const {
        std::vector<std::string> keys;
        for (int i = 1; i <= tree->NodeCount(); ++i) keys.push_back(tree->nodeAt(i)->Key());
        return keys;
    }
    forms::Form* form = nullptr;
    TreeView* tree = nullptr;
};

TEST_F(TreeViewTest, NodesCarryKeyTextTagAndFamily) {
    fill();
    Node* r1 = tree->node("TVP1");
    EXPECT_EQ(r1->Text(), "Retail One");
    EXPECT_EQ(r1->Tag(), "RETAIL");
    EXPECT_EQ(r1->Children(), 2);
    EXPECT_EQ(r1->Child()->Key(), "TVP2");
    EXPECT_EQ(r1->Child()->Next()->Key(), "TVP3");
    EXPECT_EQ(r1->Child()->Next()->Next(), nullptr);
    EXPECT_EQ(r1->Parent(), nullptr);
    EXPECT_EQ(tree->node("TVP4")->Parent()->Key(), "TVP3");
    EXPECT_EQ(tree->node("TVP4")->Root(), r1);
    EXPECT_EQ(r1->Next()->Key(), "TVP9");
    EXPECT_EQ(tree->node("TVP3")->Previous()->Key(), "TVP2");
    // The index order is the order of adding, not the shape of the tree. TVP3, the second child of
    // TVP1, was added fourth, so its Index is 4.
    EXPECT_EQ(indexOrder(), (std::vector<std::string>{"TVP1", "TVP9", "TVP2", "TVP3", "TVP4"}));
    EXPECT_EQ(tree->node("TVP3")->Index(), 4);
}

// Pairs an action that must fail with the error number it must raise.
struct TreeErrorCase {
    std::function<void(TreeView*)> act;
    int32_t number;
};

TEST_F(TreeViewTest, LookupsAndAddsThatFailRaiseTheControlsErrors) {
    fill();
    // A duplicate key raises the same number whether it comes from AddRoot, AddChild or setKey.
    // Unknown keys share another number, indices outside 1..5 another, and moving TVP1 under its
    // own descendant TVP4 raises its own number.
    std::vector<TreeErrorCase> cases{
        {[](TreeView* t) { t->AddRoot("TVP2", "again"); }, 35602},
        {[](TreeView* t) { t->AddChild("TVP1", "TVP4", "again"); }, 35602},
        {[](TreeView* t) { t->AddChild("NOPE", "TVP77", "orphan"); }, 35601},
        {[](TreeView* t) { t->node("TVP77"); }, 35601},
        {[](TreeView* t) { t->nodeAt(0); }, 35600},
        {[](TreeView* t) { t->nodeAt(6); }, 35600},
        {[](TreeView* t) { t->Remove("TVP77"); }, 35601},
        {[](TreeView* t) { t->node("TVP2")->setKey("TVP3"); }, 35602},
        {[](TreeView* t) { t->node("TVP1")->setParent(t->node("TVP4")); }, 35614},
    };
    // An action that returns normally is reported with its case number. An exception of any type
    // other than basic::Error would escape the loop and fail the test.
    for (size_t i = 0; i < cases.size(); ++i) {
        try {
            cases[i].act(tree);
            ADD_FAILURE() << "case " << i << " raised nothing";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), cases[i].number) << "case " << i;
        }
    }
    EXPECT_EQ(tree->findNode("TVP77"), nullptr);   // the quiet lookup
    // Each failed add left the count at the five nodes from fill.
    EXPECT_EQ(tree->NodeCount(), 5);               // nothing half-added
}

TEST_F(TreeViewTest, RemoveTakesTheSubtreeAndRenumbers) {
    fill();
    tree->setSelectedItem(tree->node("TVP4"));
    // TVP4 goes with its parent, and the selection, which was on TVP4, is cleared.
    tree->Remove("TVP3");
    EXPECT_EQ(tree->findNode("TVP3"), nullptr);
    EXPECT_EQ(tree->findNode("TVP4"), nullptr);
    EXPECT_EQ(tree->SelectedItem(), nullptr);
    EXPECT_EQ(indexOrder(), (std::vector<std::string>{"TVP1", "TVP9", "TVP2"}));
    EXPECT_EQ(tree->node("TVP2")->Index(), 3);
    tree->AddChild("TVP1", "TVP3", "Store Three again");   // the key is free again
    // The re-added key takes the next index after the three remaining nodes.
    EXPECT_EQ(tree->node("TVP3")->Index(), 4);
}

TEST_F(TreeViewTest, WritableParentMovesTheSubtree) {
    fill();
    Node* three = tree->node("TVP3");
    // The whole subtree moves: TVP4 stays under TVP3, and its Root becomes TVP9.
    three->setParent(tree->node("TVP9"));
    EXPECT_EQ(three->Parent()->Key(), "TVP9");
    EXPECT_EQ(tree->node("TVP4")->Parent(), three);
    EXPECT_EQ(tree->node("TVP1")->Children(), 1);
    EXPECT_EQ(tree->node("TVP4")->Root()->Key(), "TVP9");
    // Re-parenting children one by one, as before deleting their parent.
    Node* r1 = tree->node("TVP1");
    while (r1->Child()) r1->Child()->setParent(nullptr);
    tree->Remove(r1);
    // Children set to a null parent become roots after the existing ones, so TVP2 follows TVP9
    // once TVP1 is gone.
    EXPECT_EQ(rootKeys(), (std::vector<std::string>{"TVP9", "TVP2"}));
    // Keys, texts and tags are unchanged by the move; the index order is that of adding.
    EXPECT_EQ(tree->node("TVP2")->Text(), "Store Two");
    EXPECT_EQ(indexOrder(), (std::vector<std::string>{"TVP9", "TVP2", "TVP3", "TVP4"}));
}

TEST_F(TreeViewTest, RekeyingKeepsLookupsRight) {
    fill();
    Node* n = tree->AddRoot("NEWCHILD", "Store Two copy");
    // After the rekey, only the new key finds the node.
    n->setKey("TVP5");
    EXPECT_EQ(tree->findNode("NEWCHILD"), nullptr);
    EXPECT_EQ(tree->node("TVP5"), n);
}

TEST_F(TreeViewTest, SortedNodesKeepTheirChildrenInTextOrder) {
    tree->AddRoot("R", "root");
    tree->AddChild("R", "c", "cedar");
    tree->AddChild("R", "a", "Ash");
    tree->node("R")->setSorted(true);
    // Setting Sorted on a node reorders the children it already has.
    EXPECT_EQ(keysOf(tree->node("R")->Child()), (std::vector<std::string>{"a", "c"}));
    tree->AddChild("R", "b", "birch");   // later children take their sorted place
    tree->AddChild("R", "z", "Zelkova");
    // "Zelkova" sorts after "cedar", which byte order would put first, so the comparison ignores
    // case.
    EXPECT_EQ(keysOf(tree->node("R")->Child()), (std::vector<std::string>{"a", "b", "c", "z"}));
    // The index order stays R, c, a, b, so b is 4.
    EXPECT_EQ(tree->node("b")->Index(), 4);   // index stays the order of adding
    tree->AddRoot("Q", "aardvark");
    EXPECT_EQ(rootKeys(), (std::vector<std::string>{"R", "Q"}));
    tree->setSorted(true);
    // Sorting the tree itself reorders the roots, and "aardvark" comes before "root".
    EXPECT_EQ(rootKeys(), (std::vector<std::string>{"Q", "R"}));
}

TEST_F(TreeViewTest, NodeClickComesFromTheUserOnly) {
    fill();
    form->Show();
    std::vector<std::string> clicks;
    QObject::connect(tree, &TreeView::NodeClick, [&](Node* n) { clicks.push_back(n->Key()); });
    tree->setSelectedItem(tree->node("TVP9"));
    // Selecting from code raises no NodeClick.
    EXPECT_TRUE(clicks.empty());
    QRect r = tree->visualItemRect(tree->node("TVP1"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(tree->SelectedItem()->Key(), "TVP1");
    key(tree, Qt::Key_Down);   // TVP1 is collapsed: the next shown node is TVP9
    EXPECT_EQ(clicks, (std::vector<std::string>{"TVP1", "TVP9"}));
    // A handler may put the selection back ("undo").
    QObject::connect(tree, &TreeView::NodeClick, [&](Node*) { tree->setSelectedItem(tree->node("TVP1")); });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(tree->node("TVP9")).center());
    EXPECT_EQ(tree->SelectedItem()->Key(), "TVP1");
}

TEST_F(TreeViewTest, RightButtonMouseDownWithHitTest) {
    fill();
    form->Show();
    int button = 0;
    std::string hit;
    QObject::connect(tree, &TreeView::MouseDown, [&](int b, int, int x, int y) {
        button = b;
        if (Node* n = tree->HitTest(x, y)) hit = n->Key();
    });
    tree->setSelectedItem(tree->node("TVP1"));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualItemRect(tree->node("TVP9")).center());
    // The right button is reported as 2 together with viewport coordinates, which HitTest turns
    // into the node under them.
    EXPECT_EQ(button, 2);
    EXPECT_EQ(hit, "TVP9");
    EXPECT_EQ(tree->SelectedItem()->Key(), "TVP1");   // the press leaves the selection alone
}

TEST_F(TreeViewTest, ExpandCollapseAndEnsureVisible) {
    fill();
    form->Show();
    std::vector<std::string> events;
    QObject::connect(tree, &TreeView::Expand, [&](Node* n) { events.push_back("+" + n->Key()); });
    QObject::connect(tree, &TreeView::Collapse, [&](Node* n) { events.push_back("-" + n->Key()); });
    tree->node("TVP4")->EnsureVisible();
    EXPECT_TRUE(tree->node("TVP1")->Expanded());
    EXPECT_TRUE(tree->node("TVP3")->Expanded());
    tree->node("TVP1")->setExpanded(false);
    // EnsureVisible expanded the inner ancestor TVP3 before TVP1. Unlike NodeClick, Expand and
    // Collapse are raised for changes made by code.
    EXPECT_EQ(events, (std::vector<std::string>{"+TVP3", "+TVP1", "-TVP1"}));
}

TEST_F(TreeViewTest, CheckBoxesByCodeRaiseNothingAndUserTicksCanCascade) {
    fill();
    tree->setCheckboxes(true);
    std::vector<std::string> checks;
    // The cascading handler: a tick runs down the subtree.
    QObject::connect(tree, &TreeView::NodeCheck, [&](Node* n) {
        checks.push_back(n->Key());
        // setCheckedWithSubtree sets the whole subtree from code, so it raises no further
        // NodeCheck, and `checks` keeps one entry per user tick.
        n->setCheckedWithSubtree(n->Checked());
    });
    tree->node("TVP3")->setChecked(true);   // by code: this node only, no event
    EXPECT_TRUE(checks.empty());
    EXPECT_FALSE(tree->node("TVP4")->Checked());
    EXPECT_TRUE(tree->AnyChecked());
    tree->ClearChecks();
    EXPECT_FALSE(tree->AnyChecked());

    // setCheckState on column 0 goes through the same path as a click on the box, so NodeCheck is
    // raised.
    tree->node("TVP1")->setCheckState(0, Qt::Checked);   // as the user's click does
    EXPECT_EQ(checks, std::vector<std::string>{"TVP1"});
    for (const char* k : {"TVP1", "TVP2", "TVP3", "TVP4"}) EXPECT_TRUE(tree->node(k)->Checked()) << k;
    EXPECT_FALSE(tree->node("TVP9")->Checked());
    tree->node("TVP3")->setCheckState(0, Qt::Unchecked);
    // Unticking TVP3 cascades only down its own subtree, so its sibling TVP2 stays ticked.
    EXPECT_FALSE(tree->node("TVP4")->Checked());
    EXPECT_TRUE(tree->node("TVP2")->Checked());
    // Nodes added later get a box too.
    EXPECT_FALSE(tree->AddChild("TVP9", "TVP10", "new")->Checked());
    EXPECT_TRUE(tree->node("TVP10")->flags() & Qt::ItemIsUserCheckable);
}

TEST_F(TreeViewTest, ColoursAndImages) {
    fill();
    tree->setImageList(&controls::ImageList::Standard());
    Node* n = tree->node("TVP2");
    n->setForeColor(forms::vbRed);
    n->setBackColor(0xC0C0C0);
    EXPECT_EQ(n->ForeColor(), forms::vbRed);
    EXPECT_EQ(n->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(n->background(0).color(), QColor(192, 192, 192));
    EXPECT_EQ(tree->node("TVP9")->ForeColor(), forms::vbWindowText);
    // The selected image shows while the node is selected.
    QImage closed = controls::ImageList::Standard().Icon("Closed").pixmap(16).toImage();
    QImage open = controls::ImageList::Standard().Icon("Open").pixmap(16).toImage();
    EXPECT_NE(closed, open);
    EXPECT_EQ(n->icon(0).pixmap(16).toImage(), closed);
    tree->setSelectedItem(n);
    EXPECT_EQ(n->icon(0).pixmap(16).toImage(), open);
    tree->setSelectedItem(tree->node("TVP1"));
    EXPECT_EQ(n->icon(0).pixmap(16).toImage(), closed);
    // TVP9 was added without image keys, so it has no icon.
    EXPECT_TRUE(tree->node("TVP9")->icon(0).isNull());   // added without images
    EXPECT_TRUE(controls::ImageList::Standard().Contains("LetterB"));
    EXPECT_TRUE(controls::ImageList::Standard().Icon("").isNull());
}

struct PrefixCase {
    std::string prefix;
    int start;
    std::string expect;   // "" = none
};

TEST_F(TreeViewTest, PrefixFindGoesInIndexOrderIgnoringCase) {
    tree->AddRoot("A", "ABC Supply");
    tree->AddRoot("B", "Zed");
    tree->AddChild("A", "C", "Abbott Lumber");
    tree->setSorted(true);   // what the tree shows does not matter
    std::vector<PrefixCase> cases{
        {"ab", 1, "A"}, {"ab", 2, "C"}, {"AB", 3, "C"}, {"abc", 2, ""}, {"", 2, "B"}, {"z", 1, "B"}, {"q", 1, ""},
    };
    for (const auto& c : cases) {
        Node* n = tree->FindByPrefix(c.prefix, c.start);
        EXPECT_EQ(n ? n->Key() : "", c.expect) << c.prefix << " from " << c.start;
    }
}

TEST_F(TreeViewTest, ClearEmptiesEverything) {
    fill();
    tree->setSelectedItem(tree->node("TVP2"));
    tree->Clear();
    EXPECT_EQ(tree->NodeCount(), 0);
    EXPECT_EQ(tree->findNode("TVP1"), nullptr);
    EXPECT_EQ(tree->SelectedItem(), nullptr);
    tree->AddRoot("TVP1", "again");
    // Clear also restarts indexing, so the first node added afterwards is 1 again.
    EXPECT_EQ(tree->node("TVP1")->Index(), 1);
}

TEST_F(TreeViewTest, ANodeWiderThanTheTreeScrollsSidewaysInsteadOfBeingCut) {
    fill();
    const std::string wide = "New Retailer Region Store Number 4411 on the Old Harbor Road, Portsmouth";
    tree->AddChild("TVP3", "TVP5", wide);
    form->Show();
    // TVP3 is collapsed after fill, so EnsureVisible must expand it before the new child can be
    // shown.
    tree->node("TVP5")->EnsureVisible();
    testsupport::ProcessEvents();
    auto* node = tree->node("TVP5");
    const QRect shown = tree->visualItemRect(node);
    const int textWidth = tree->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
    EXPECT_GE(shown.width(), textWidth);             // the whole text has room
    // The row extends past the viewport's right edge instead of being clipped to it, which is why
    // the horizontal scroll bar must appear with a positive range.
    EXPECT_GT(shown.right(), tree->viewport()->width());
    EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
