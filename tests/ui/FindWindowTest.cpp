// The two Find windows on a stub editor: the order nodes are searched in, the wrap question,
// not-found reports, store numbers, and the hit handed to the editor.
#include <QPushButton>
#include <QVBoxLayout>

#include "UiTest.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"
#include "support/Screenshot.h"
#include "ui/ITreeFind.h"
#include "ui/fRetailFind.h"
#include "ui/fTreeFind.h"

using controls::Node;

// An editor holding a tree, as the distributor, builder and retailer editors do: a hit
// selects the node and is noted.
class StubEditor : public forms::Form, public ITreeFind, public IRetailFind {
public:
    StubEditor() {
        tree = new controls::TreeView(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tree);
    }
    void SelectItem(Node* node) override { select(node); }
    void SelectRetailer(Node* node) override { select(node); }
    void select(Node* node) {
        tree->setSelectedItem(node);
        hits.push_back(node->Key());
    }
    controls::TreeView* tree;
    std::vector<std::string> hits;
};

class FindWindowTest : public uitest::UiTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        editor = new StubEditor();
        editor->Load();
    }
    // Nodes by index: 1 Abbott, 2 Zed, 3 ABC Supply (under Zed), 4 Beta (under Abbott).
    void fillNames() {
        editor->tree->AddRoot("TVR1", "Abbott");
        editor->tree->AddRoot("TVR2", "Zed");
        editor->tree->AddChild("TVR2", "TVR3", "ABC Supply");
        editor->tree->AddChild("TVR1", "TVR4", "Beta");
    }
    fTreeFind& openFind(const std::string& text) {
        fTreeFind& find = forms::Default<fTreeFind>();
        find.setDisplayTreeView(editor->tree);
        find.setCallingForm(editor);
        find.Show();
        find.txtFind->setText(text);
        return find;
    }
    fRetailFind& openRetailFind(const std::string& text, bool byStoreNo) {
        fRetailFind& find = forms::Default<fRetailFind>();
        find.setRetailTreeView(editor->tree);
        find.Show();
        find.txtFind->setText(text);
        (byStoreNo ? find.optStoreNo : find.optName)->setValue(true);
        return find;
    }
    std::vector<std::string> prompts() {
        std::vector<std::string> out;
        for (const auto& a : script().asked()) out.push_back(a.title + ": " + a.prompt);
        return out;
    }
    StubEditor* editor = nullptr;
};

TEST_F(FindWindowTest, FindNextGoesByIndexAndAsksBeforeWrapping) {
    fillNames();
    fTreeFind& find = openFind("ab");
    EXPECT_EQ(find.caption(), "Find");
    find.cmdFind->click();
    find.cmdFind->click();
    EXPECT_EQ(editor->hits, (std::vector<std::string>{"TVR1", "TVR3"}));   // ABC Supply and Abbott alike, in index order
    script().answerMsgBox(forms::vbYes);
    find.cmdFind->click();
    EXPECT_EQ(editor->hits.back(), "TVR1");
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Continue Searching: End of Records Found: continue searching at top?"}));
    EXPECT_EQ(script().last().style, forms::vbYesNo);

    // No at the last node stops with nothing more said and the selection kept.
    script().clear();
    editor->tree->setSelectedItem(editor->tree->node("TVR3"));
    script().answerMsgBox(forms::vbNo);
    find.txtFind->setText("zz");
    find.cmdFind->click();
    EXPECT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(editor->tree->SelectedItem()->Key(), "TVR3");
}

TEST_F(FindWindowTest, NotFoundAndTheEdgesOfTheSearch) {
    fillNames();
    fTreeFind& find = openFind("zz");
    // No node selected: node 1 is the start, so after the wrap it is reported at once.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    find.cmdFind->click();
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Continue Searching: End of Records Found: continue searching at top?",
                                                   "Not Found: Item not found."}));
    EXPECT_TRUE(editor->hits.empty());

    // With the last node selected the search starts at node 1 without asking.
    script().clear();
    editor->tree->setSelectedItem(editor->tree->nodeAt(4));
    find.txtFind->setText("");
    find.cmdFind->click();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(editor->hits, (std::vector<std::string>{"TVR1"}));
    // An empty search text takes the node after the selected one.
    find.cmdFind->click();
    EXPECT_EQ(editor->hits.back(), "TVR2");

    // A tree without nodes: not found at once.
    editor->tree->Clear();
    script().answerMsgBox(forms::vbOK);
    find.cmdFind->click();
    EXPECT_EQ(script().last().prompt, "Item not found.");
}

TEST_F(FindWindowTest, AnotherEditorRetargetsTheOpenWindowAndCloseUnloadsIt) {
    fillNames();
    fTreeFind& find = openFind("Beta");
    auto* second = new StubEditor();
    second->Load();
    second->tree->AddRoot("TVR9", "Beta Two");
    fTreeFind& again = forms::Default<fTreeFind>();
    EXPECT_EQ(&again, &find);
    again.setDisplayTreeView(second->tree);
    again.setCallingForm(second);
    again.cmdFind->click();
    EXPECT_EQ(second->hits, (std::vector<std::string>{"TVR9"}));
    EXPECT_TRUE(editor->hits.empty());
    key(again.txtFind, Qt::Key_Escape);
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fTreeFind>(), nullptr);
}

TEST_F(FindWindowTest, RetailersByNameOrStoreNumber) {
    fillCustomers();
    run("UPDATE RetailerRegion SET RetailerStoreNo = '12A' WHERE RetailerRegionID = 6");
    // The editor's tree: retailers, then divisions, then stores, as the tree reader adds them;
    // node 10 has no RetailerRegion row.
    struct N { const char* key; const char* parent; const char* text; };
    const N nodes[] = {{"TVP1", "", "Acme Lumber"}, {"TVP7", "", "Bolt Supply"}, {"TVP2", "TVP1", "Acme East"},
                       {"TVP3", "TVP1", "Acme West"}, {"TVP8", "TVP7", "Toronto, CAD #3"}, {"TVP4", "TVP2", "Boston, MA #12"},
                       {"TVP5", "TVP2", "Nashua, NH #12a"}, {"TVP6", "TVP3", "Portland, OR #12A"}, {"TVP10", "", "Gone"}};
    for (const auto& n : nodes)
        *n.parent ? editor->tree->AddChild(n.parent, n.key, n.text) : editor->tree->AddRoot(n.key, n.text);

    fRetailFind& find = openRetailFind("acme w", false);
    find.cmdFind->click();
    EXPECT_EQ(editor->hits, (std::vector<std::string>{"TVP3"}));

    // 12a is found however it was stored or typed; two stores of one number in turn.
    editor->hits.clear();
    editor->tree->setSelectedItem(nullptr);
    find.txtFind->setText("12a");
    find.optStoreNo->setValue(true);
    find.cmdFind->click();
    find.cmdFind->click();
    EXPECT_EQ(editor->hits, (std::vector<std::string>{"TVP5", "TVP6"}));
    script().answerMsgBox(forms::vbYes);
    find.cmdFind->click();
    EXPECT_EQ(editor->hits.back(), "TVP5");
    EXPECT_EQ(script().last().prompt, "End of Retailers Found: continue searching at top?");

    // A node whose region has no row has no store number: it matches an empty text only.
    editor->hits.clear();
    editor->tree->setSelectedItem(editor->tree->node("TVP6"));
    find.txtFind->setText("");
    find.cmdFind->click();
    EXPECT_EQ(editor->hits, (std::vector<std::string>{"TVP10"}));

    script().clear();
    find.txtFind->setText("99");
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    find.cmdFind->click();
    EXPECT_EQ(prompts().back(), "Not Found: Retailer not found.");
}

TEST_F(FindWindowTest, RetailFindWithoutRegionsOrWithoutASearchKind) {
    editor->tree->AddRoot("TVP1", "Acme");
    fRetailFind& find = openRetailFind("1", true);
    script().answerMsgBox(forms::vbOK);
    find.cmdFind->click();
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Not Found: Retailer not found."}));

    find.optStoreNo->setAutoExclusive(false);
    find.optStoreNo->setValue(false);
    script().answerMsgBox(forms::vbOK);
    find.cmdFind->click();
    EXPECT_EQ(prompts().back(), "By Name or StoreNo?: Please select a search type.");
    EXPECT_TRUE(editor->hits.empty());
}

TEST_F(FindWindowTest, Pictures) {
    fillNames();
    fTreeFind& find = openFind("Harbor");
    testsupport::SaveScreenshot(&find, "fTreeFind");
    EXPECT_GE(find.width(), forms::TwipsToPixels(6030));
    fRetailFind& retail = openRetailFind("12a", true);
    testsupport::SaveScreenshot(&retail, "fRetailFind");
    EXPECT_GE(retail.height(), forms::TwipsToPixels(1545));
}
