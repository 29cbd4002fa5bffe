// Renders a window holding every control to build/screenshots/controls_gallery.png, so a
// person can look at what the controls show.
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/controls/CodeCombo.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Form.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowTest.h"

using namespace controls;

namespace {

class GalleryWindow : public forms::Form {
public:
    // The constructor lays everything out and gives the controls values, ticks and selections, so
    // the screenshot shows them filled in rather than empty.
    GalleryWindow() {
        setCaption("Controls");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(4, 4, 4, 0);

        QMenu* file = addMenu("&File");
        file->addAction("&Close");
        file->addSeparator();
        file->addAction("E&xit");
        // The tab in the text puts "Ctrl+F" in the menu's shortcut column.
        addMenu("&Edit")->addAction("&Find...\tCtrl+F");
        addMenu("&Help");

        auto* cool = new CoolBar(this);
        auto* tb = new Toolbar(cool);
        tb->setImageList(&ImageList::Standard());
        // The last argument of each AddButton names an image key from the standard image list.
        tb->AddButton("Save", "Save", "Save changes", "Closed");
        tb->AddButton("New", "New", "Add a region", "Open");
        tb->AddSeparator();
        tb->AddButton("Distro", "Distro", "Distributor", "LetterD");
        tb->AddButton("Retail", "Retail", "Retailer", "LetterR");
        cool->AddBand(tb);
        // The editors' toolbar: image-only commands, then captions; one of each kind disabled.
        auto* edit = new Toolbar(cool);
        edit->setImageList(&ImageList::Standard());
        for (const char* key : {"New", "Save", "Delete", "Percent"}) edit->AddButton(key, "", key, key);
        edit->AddButton("EditAddress", "Edit Address", "Edit Address");
        edit->AddButton("EditAccrual", "Edit Accruals", "Edit Accruals");
        edit->button("Delete")->setEnabled(false);
        edit->button("EditAccrual")->setEnabled(false);
        cool->AddBand(edit);
        outer->addWidget(cool);

        auto* body = new QHBoxLayout();
        outer->addLayout(body, 1);

        auto* tree = new TreeView(this);
        tree->setImageList(&ImageList::Standard());
        // Children are attached by their parent's key, so each root is added before its children.
        // The node returned by each add allows setting a tag or colour on the same line.
        tree->AddRoot("R1", "Acme Building Supply", "LetterR", "LetterR")->setTag("RETAILROOT");
        tree->AddChild("R1", "D4.R1", "Northern Distributors", "LetterD", "LetterD");
        tree->AddChild("R1", "B7.R1", "Hillside Homes", "LetterB", "LetterB");
        tree->AddRoot("TVP12", "Lumber Barn", "Closed", "Open");
        tree->AddChild("TVP12", "TVP13", "Store 13 (inactive)", "Closed", "Open")->setForeColor(forms::vbRed);
        tree->AddChild("TVP12", "TVP14", "Store 14", "Closed", "Open")->setBackColor(forms::vbYellow);
        // Check boxes are switched on after the nodes exist. Then one child is ticked, one node is
        // made visible, one root is expanded and another is selected, so each state appears in the
        // image.
        tree->setCheckboxes(true);
        tree->node("D4.R1")->setChecked(true);
        tree->node("TVP14")->EnsureVisible();
        tree->node("R1")->setExpanded(true);
        tree->setSelectedItem(tree->node("TVP12"));
        tree->setMinimumWidth(220);
        body->addWidget(tree);

        auto* grid = new QGridLayout();
        body->addLayout(grid, 1);
        int row = 0;
        // addRow puts the caption, right-aligned, in column 0 and the control in column 1 of the
        // current row, then moves row on; the frame, check box and list below use row directly and
        // advance it the same way.
        auto addRow = [&](const char* caption, QWidget* w) {
            auto* l = new QLabel(caption, this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, row, 0);
            grid->addWidget(w, row++, 1);
        };
        auto* zev = new ZEVComboBox(this);
        zev->AddItem(basic::Variant(int32_t(1)), "Field Manager One");
        zev->AddItem(basic::Variant(int32_t(2)), "Field Manager Two");
        zev->setValue(basic::Variant(int32_t(2)));
        addRow("Manager:", zev);
        auto* yor = new YORComboBox(this);
        yor->AddItem("Sales", 1);
        yor->AddItem("Volume", 2);
        yor->AddItem("Points", 3);
        // Two of the three entries are ticked, so the combo's text shows a joined list.
        yor->setSelected(0, true);
        yor->setSelected(2, true);
        addRow("Amounts:", yor);
        auto* cbo = new ComboBox(this);
        cbo->AddItem("OSB 7/16");
        cbo->AddItem("Plywood 1/2");
        cbo->setListIndex(0);
        addRow("Product:", cbo);
        auto* from = new DTPicker(this);
        from->setValue(basic::Variant(basic::DateSerial(2009, 1, 1)));
        addRow("From:", from);
        auto* to = new DTPicker(this);
        // With CheckBox set, the picker accepts Null and shows a cleared box.
        to->setCheckBox(true);
        to->setValue(basic::Variant::Null());
        addRow("To (none):", to);
        auto* year = new DTPicker(this);
        year->setCustomFormat("yyyy");
        year->setValue(basic::Variant(basic::DateSerial(2010, 6, 30)));
        addRow("Year:", year);
        auto* txt = new TextBox(this);
        txt->setText("GA");
        addRow("State:", txt);

        auto* frame = new QGroupBox("Search By", this);
        auto* fl = new QHBoxLayout(frame);
        auto* optName = new OptionButton("Name", frame);
        optName->setValue(true);
        fl->addWidget(optName);
        fl->addWidget(new OptionButton("Store Number", frame));
        grid->addWidget(frame, row++, 0, 1, 2);
        auto* chk = new CheckBox("Active only", this);
        chk->setValue(1);
        grid->addWidget(chk, row++, 1);

        auto* list = new ListBox(this);
        // Tab stops line up the tab-separated fields of each entry into columns, and
        // MultiSelectSimple lets entry 1 show as selected.
        list->setTabStops({24, 120});
        list->setMultiSelect(ListBox::MultiSelectSimple);
        list->AddItem("100\tOSB 7/16\tSheet");
        list->AddItem("200\tPlywood 1/2\tSheet");
        list->AddItem("300\tI-Joist 9 1/2\tLinear ft");
        list->setSelected(1, true);
        list->setMaximumHeight(80);
        grid->addWidget(list, row++, 0, 1, 2);

        auto* tabs = new TabStrip(this);
        tabs->AddTab("Sales", "Sales");
        tabs->AddTab("P1", "OSB 7/16");
        tabs->AddTab("P2", "Plywood 1/2");
        outer->addWidget(tabs);
        auto* pages = new QTabWidget(this);
        auto* page = new QWidget();
        (new QVBoxLayout(page))->addWidget(new QLabel("Tabbed dialog page", page));
        pages->addTab(page, "General");
        pages->addTab(new QWidget(), "Advanced");
        pages->setMaximumHeight(70);
        outer->addWidget(pages);

        auto* buttons = new QHBoxLayout();
        auto* ok = new QPushButton("OK", this);
        auto* cancel = new QPushButton("Cancel", this);
        buttons->addStretch(1);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        outer->addLayout(buttons);
        // OK and Cancel are registered with the form as its default and cancel buttons.
        setDefaultButton(ok);
        setCancelButton(cancel);

        auto* status = new StatusBar(this);
        StatusPanel* first = status->AddPanel("", "", 3000);
        status->AddPanel("DBMode", "Production", 1500)->setToolTipText("Database");
        status->AddPanel("Version", "1.0.0", 1000);
        auto* progress = new ProgressBar(this);
        progress->setMax(10);
        // Max 10 and value 6.5 fill the bar to 6500 of its 10000-step scale.
        progress->setValue(6.5f);
        first->setBevel(StatusPanel::sbrNoBevel);
        first->Dock(progress);
        outer->addWidget(status);

        // The client size is set in twips, so the picture's size in pixels follows the screen's
        // twips-to-pixels scale.
        setClientSizeTwips(9600, 8400);
    }

protected:
    // The colour checks in the test depend on what DisplayColors paints when the form loads.
    void Form_Load() override { DisplayColors(); }
};

class GalleryTest : public testsupport::WindowTest {};

TEST_F(GalleryTest, RendersAWindowWithEveryControl) {
    auto* w = new GalleryWindow();
    w->Show();
    // SaveScreenshot returns the file path. The image is read back from disk so the test checks
    // what was written, and its width must match the window's.
    std::string path = testsupport::SaveScreenshot(w, "controls_gallery");
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull()) << path;
    EXPECT_EQ(image.width(), w->width());
    // The shared pale blue shows in the window's background and behind the check box.
    const QColor pale(192, 192, 255);
    // A point two pixels in from the right edge, at half height, is expected to be bare window
    // background.
    EXPECT_EQ(image.pixelColor(w->width() - 2, w->height() / 2), pale);
    QWidget* check = w->findChild<CheckBox*>();
    // mapTo turns a point near the check box's right end into window coordinates, which are also
    // the image's coordinates.
    QPoint inCheck = check->mapTo(w, QPoint(check->width() - 2, check->height() / 2));
    EXPECT_EQ(image.pixelColor(inCheck), pale);
    // Bars keep the system's colours.
    auto* status = w->findChild<StatusBar*>();
    // A point near the right end of panel 3 and one near the right end of the menu bar must not
    // show the pale colour.
    QPoint inPanel = status->panel(3)->mapTo(w, QPoint(status->panel(3)->width() - 4, 4));
    EXPECT_NE(image.pixelColor(inPanel), pale);
    EXPECT_NE(image.pixelColor(w->menuBar()->mapTo(w, QPoint(w->menuBar()->width() - 4, 4))), pale);
}

}  // namespace
