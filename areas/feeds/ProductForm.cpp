/*
 * Builds the product map window from a ProductFormFeed and runs it. The constructor lays out the
 * grid, tab strip, buttons and menus and wires their signals. Form_Load then reads the user's
 * rights, builds one tab with a frame and a list per product type, fills those lists, and fills
 * the grid of codes that have no type. Each frame's "tag" property holds its product type ID, and
 * both the list loader and the assign step read the type from it. Assign and take-back move rows
 * between the grid and the current list and call changeIndex for each code; insert and import
 * reload from the feed's queries.
 */
#include "areas/feeds/ProductForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/ListBoxMaint.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace feeds {

namespace {

QAction* productWindowMenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

// The product type a tab's frame (and so its list) stands for.
basic::Variant frameProductType(const QWidget& frame) {
    // The tag is stored as text, so it goes through a Variant to CLng; the tag "3" gives a Variant
    // holding 3.
    return basic::Variant(basic::CLng(basic::Variant(frame.property("tag").toString().toStdString())));
}

}  // namespace

ProductForm::ProductForm(ProductFormFeed feed) : feed_(std::move(feed)) {
    setObjectName(QString::fromStdString(feed_.name));
    setCaption(feed_.caption);
    auto* client = new QWidget(this);
    client->setObjectName("client");
    Label1 = ui_detail::LabelAt(client, feed_.notAssignedLabel.c_str(), 120, 120, 255);
    Label1->setObjectName("Label1");
    Label2 = ui_detail::LabelAt(client, feed_.assignedLabel.c_str(), 5940, 120, 255);
    Label2->setObjectName("Label2");
    grid = new controls::Grid(client);
    grid->setObjectName(QString::fromStdString(feed_.gridName));
    PlaceTwips(grid, 60, 420, 4815, 5475);
    // The grid has three columns: a fixed unlabelled first column, the code, and the description.
    // Row 0 is the fixed heading row, and data rows are added later.
    grid->setCols(3);
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setSelectionMode(controls::gsmListBox);
    grid->setEditable(controls::geNone);
    // The code's column as wide as its heading needs; the description's gives up as much.
    const long idWidth = std::max<long>(
        825, forms::PixelsToTwips(grid->fontMetrics().horizontalAdvance(QString::fromStdString(feed_.idHeading)) + Px(120)));
    // The code and description widths always add up to 4470. For example, a heading that needs 900
    // twips makes idWidth 900 and the description 3645 - 75 = 3570.
    const long widths[] = {255, idWidth, 3645 - (idWidth - 825)};
    const std::string headings[] = {"", feed_.idHeading, "Desc"};
    for (long col = 0; col < 3; ++col) {
        grid->setColWidth(col, widths[col]);
        grid->setTextMatrix(0, col, headings[col]);
        if (feed_.alignedGrid) {
            grid->setFixedAlignment(col, controls::gaCenterCenter);
            grid->setColAlignment(col, controls::gaLeftCenter);
        }
    }
    if (feed_.alignedGrid) grid->setExtendLastCol(true);
    tsProduct = new controls::TabStrip(client);
    tsProduct->setObjectName("tsProduct");
    PlaceTwips(tsProduct, 5940, 420, 4635, 5535);
    cmdAddProduct = ui_detail::ButtonAt(client, ">>", "cmdAddProduct", 4980, 2340, 795);
    cmdAddProduct->setToolTip("Assign Product");
    cmdRemoveProduct = ui_detail::ButtonAt(client, "<<", "cmdRemoveProduct", 4980, 2880, 795);
    cmdRemoveProduct->setToolTip("De-assign product");
    cmdInsert = ui_detail::CaptionedAt<QPushButton>(client, "Insert New", "cmdInsert", 4920, 3660, 915, 555);
    cmdInsert->setAutoDefault(false);
    cmdDone = ui_detail::ButtonAt(client, "Done", "cmdDone", 9000, 6060, 975);
    // The three buttons between the grid and the tabs are wider than given for their captions:
    // the grid gives up what they need, so neither it nor the tabs' lists cover them.
    int widest = 0;
    for (QPushButton* button : {cmdAddProduct, cmdRemoveProduct, cmdInsert}) widest = std::max(widest, button->width());
    // buttonsLeft puts the buttons' common span so it ends 45 twips left of the tabs at 5940.
    // shrink is how far the grid's right edge, plus a 45-twip gap, reaches past that point.
    const int buttonsLeft = Px(5940 - 45) - widest;
    const int shrink = grid->geometry().right() + 1 + Px(45) - buttonsLeft;
    if (shrink > 0) {
        grid->resize(grid->width() - shrink, grid->height());
        // The description column loses the same amount converted to twips, so the columns still
        // fill the narrower grid. For example, a shrink of 6 px takes 6 px from both the grid and
        // that column.
        grid->setColWidth(2, widths[2] - forms::PixelsToTwips(shrink));
    }
    for (QPushButton* button : {cmdAddProduct, cmdRemoveProduct, cmdInsert})
        button->move(buttonsLeft + (widest - button->width()) / 2, button->y());
    mnuFile = addMenu("&File");
    mnuFileClose = productWindowMenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = productWindowMenuItem(mnuFile, "Exit", "mnuFileExit");
    mnuTools = addMenu("&Tools");
    mnuToolsImportProduct = productWindowMenuItem(mnuTools, "Import Products", "mnuToolsImportProduct");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = productWindowMenuItem(mnuHelp, "About", "mnuHelpAbout");
    client->setFixedSize(Px(10725), Px(6540));
    // The client area is sized in twips and sits below the menu bar, and the window's height adds
    // the bar's height.
    setFixedSize(client->width(), client->height() + menuBar()->sizeHint().height());
    client->move(0, menuBar()->sizeHint().height());

    connect(cmdAddProduct, &QPushButton::clicked, this, [this] { cmdAddProduct_Click(); });
    connect(cmdRemoveProduct, &QPushButton::clicked, this, [this] { cmdRemoveProduct_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    // Done and File > Close unload only this window, while Exit unloads every form.
    auto close = [this] {
        try { Unload(); } catch (...) { FrameWork::ReportFatalError(tag(".cmdDone")); }
    };
    connect(cmdDone, &QPushButton::clicked, this, close);
    connect(mnuFileClose, &QAction::triggered, this, close);
    connect(mnuFileExit, &QAction::triggered, this, [this] {
        try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError(tag("_mnuFileExit_Click")); }
    });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError(tag("_mnuHelpAbout_Click")); }
    });
    connect(mnuToolsImportProduct, &QAction::triggered, this, [this] { mnuToolsImportProduct_Click(); });
    connect(tsProduct, &controls::TabStrip::BeforeClick, this, [this](bool&) {
        try {
            const int index = tsProduct->SelectedIndex();
            // SelectedIndex is 1-based. The frame of the tab being left is hidden, and an index
            // outside 1..fra.size() touches nothing.
            if (index >= 1 && index <= static_cast<int>(fra.size())) fra[index - 1]->setVisible(false);
        } catch (...) { FrameWork::ReportFatalError(tag("_tsProduct_BeforeClick")); }
    });
    connect(tsProduct, &controls::TabStrip::Click, this, [this] {
        try {
            const int index = tsProduct->SelectedIndex();
            // After the change, only the selected tab's frame is visible, and it is raised above
            // the others.
            for (size_t i = 0; i < fra.size(); ++i) fra[i]->setVisible(static_cast<int>(i) + 1 == index);
            if (index >= 1 && index <= static_cast<int>(fra.size())) fra[index - 1]->raise();
        } catch (...) { FrameWork::ReportFatalError(tag("_tsProduct_Click")); }
    });
}

void ProductForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // rights_ is read on each load. The click handlers test it again, so they do nothing
        // without the right even when called directly.
        rights_ = FeedWindowRightsFor(*gAppSetting().Permissions());
        cmdAddProduct->setEnabled(rights_.change);
        cmdRemoveProduct->setEnabled(rights_.change);
        cmdInsert->setEnabled(rights_.change);
        mnuToolsImportProduct->setEnabled(rights_.manage);
        // InitTabStrip must run before LoadProductListBox, which reads the frame tags it sets.
        InitTabStrip();
        LoadProductListBox();
        LoadUnassignedProducts();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("_Form_Load")); }
}

void ProductForm::InitTabStrip() {
    try {
        tsProduct->ClearTabs();
        // Old frames are deleted along with their child lists, and both vectors are cleared, so
        // each call rebuilds from scratch.
        for (QFrame* frame : fra) frame->deleteLater();
        fra.clear();
        lst.clear();
        auto rs = gDB().GetProducts();
        QWidget* client = tsProduct->parentWidget();
        // n counts from 1, so the names "fra1", "lst1" match the 1-based tab indices.
        for (int n = 1; !rs->EOF_(); rs->MoveNext(), ++n) {
            const basic::Variant type = (*rs)("ProductTypeID");
            // Each tab's key is "K" followed by the type ID; the frame and its list both carry the
            // bare ID as their tag.
            tsProduct->AddTab("K" + type.toString(), VariantText((*rs)("ProductDesc")));
            auto* frame = new QFrame(client);
            frame->setObjectName(QString("fra%1").arg(n));
            frame->setProperty("tag", QString::fromStdString(type.toString()));
            frame->setVisible(false);
            auto* list = new controls::ListBox(frame);
            list->setObjectName(QString("lst%1").arg(n));
            list->setProperty("tag", QString::fromStdString(type.toString()));
            ListBoxMaint::ListBoxSetTabStops(*list, feed_.tabStops);
            fra.push_back(frame);
            lst.push_back(list);
        }
        // The tabs on top of the strip's area; each frame over the rest of it.
        const int barHeight = tsProduct->sizeHint().height();
        // The strip's height is cut to its tab bar. Each frame sits 60 twips in from either side
        // and 150 below the bar, with its list filling it.
        tsProduct->setGeometry(Px(5940), Px(420), Px(4635), barHeight);
        for (QFrame* frame : fra) {
            frame->setGeometry(Px(5940 + 60), Px(420) + barHeight + Px(150), Px(4635 - 120), Px(5535) - barHeight - Px(150));
            frame->findChild<controls::ListBox*>()->setGeometry(0, 0, frame->width(), frame->height());
        }
        // The buttons are raised so that the frames, created after them, do not cover them.
        for (QWidget* button : std::initializer_list<QWidget*>{cmdAddProduct, cmdRemoveProduct, cmdInsert}) button->raise();
        // With no product types, no tab is selected, and GetCurrentListBox returns nullptr.
        if (tsProduct->TabCount() > 0) {
            tsProduct->setSelectedIndex(1);
            fra[0]->setVisible(true);
            fra[0]->raise();
        }
    } catch (...) { basic::Reraise(tag("_InitTabStrip")); }
}

void ProductForm::LoadProductListBox() {
    try {
        for (size_t i = 0; i < lst.size(); ++i) {
            // Each tab's list runs one query with its frame's type ID and is cleared first, so a
            // reload does not duplicate items.
            auto rs = feed_.productsOfType(frameProductType(*fra[i]));
            lst[i]->Clear();
            for (; !rs->EOF_(); rs->MoveNext()) {
                const int32_t id = basic::CLng((*rs)("MajorMinorID"));
                lst[i]->AddItem(std::to_string(id) + "\t" + VariantText((*rs)(feed_.descField)));
                lst[i]->setItemData(lst[i]->NewIndex(), id);
            }
        }
    } catch (...) { basic::Reraise(tag("_LoadProductListBox")); }
}

void ProductForm::LoadUnassignedProducts() {
    try {
        auto rs = feed_.productsOfType(basic::Variant::Null());
        GridGeneric::EmptyGridData(*grid);
        for (; !rs->EOF_(); rs->MoveNext())
            grid->AddItem("\t" + VariantText((*rs)("MajorMinorID")) + "\t" + VariantText((*rs)(feed_.descField)));
    } catch (...) { basic::Reraise(tag("_LoadUnassignedProducts")); }
}

controls::ListBox* ProductForm::GetCurrentListBox() const {
    try {
        const int index = tsProduct->SelectedIndex();
        return index >= 1 && index <= static_cast<int>(lst.size()) ? lst[index - 1] : nullptr;
    } catch (...) { basic::Reraise(tag("_GetCurrentListBox")); }
}

void ProductForm::cmdAddProduct_Click() {
    try {
        if (!rights_.change) return;
        // With no product type there is no list to assign to.
        controls::ListBox* list = GetCurrentListBox();
        if (!list) return;
        // The selected codes get their type together, or none does.
        UnitOfWork unit;
        AddProduct(*list, 0);
        // An exception from any step leaves before Commit is reached.
        unit.Commit();
    } catch (...) { FrameWork::ReportFatalError(tag("_cmdAddProduct_Click")); }
}

void ProductForm::AddProduct(controls::ListBox& list, long k) {
    try {
        // k walks the selected rows by position, and a result below FixedRows ends the recursion.
        // For example, with rows 2 and 5 selected: k=0 takes row 2, k=1 takes row 5, and k=2
        // stops. Row 5 is then removed before row 2, so row 2 still points at the same entry.
        const long row = grid->SelectedRow(k);
        if (row < grid->FixedRows()) return;
        const std::string id = grid->TextMatrix(row, 1);
        // The code is read back from its text in column 1.
        const int32_t code = basic::CLng(basic::Variant(id));
        list.AddItem(id + "\t" + grid->TextMatrix(row, 2));
        list.setItemData(list.NewIndex(), code);
        // The list's product type is its frame's tag.
        feed_.changeIndex(code, frameProductType(*list.parentWidget()));
        AddProduct(list, k + 1);
        // After the later rows: they leave the grid last first, so the numbers still to come hold.
        grid->RemoveItem(row);
    } catch (...) { basic::Reraise(tag(".AddProduct")); }
}

void ProductForm::cmdRemoveProduct_Click() {
    try {
        if (!rights_.change) return;
        controls::ListBox* list = GetCurrentListBox();
        if (!list || list->ListIndex() < 0) return;
        const int index = list->ListIndex();
        // The list item reads "code<TAB>description", so the leading tab puts it in columns 1 and
        // 2 of the grid.
        grid->AddItem("\t" + list->List(index));
        // changeIndex runs before RemoveItem, because the code is read from the item data at that
        // index.
        feed_.changeIndex(list->ItemData(index), basic::Variant::Null());
        list->RemoveItem(index);
    } catch (...) { FrameWork::ReportFatalError(tag("_cmdRemoveProduct_Click")); }
}

void ProductForm::cmdInsert_Click() {
    try {
        if (!rights_.change) return;
        // The lists and the grid are reloaded after the add dialog returns, whether or not a code
        // was added.
        feed_.insertNew();
        LoadProductListBox();
        LoadUnassignedProducts();
    } catch (...) { FrameWork::ReportFatalError(tag("_cmdInsert_Click")); }
}

void ProductForm::mnuToolsImportProduct_Click() {
    try {
        if (!rights_.manage) return;
        // The import runs only on Yes.
        if (forms::MsgBox(feed_.importQuestion, forms::vbYesNo, "Confirm Import", this) == forms::vbYes) {
            ui::BusyPointer busy(*this);
            const ProductImportOutcome outcome = feed_.runImport(this);
            std::string message = std::to_string(outcome.count) + " records processed.";
            if (outcome.hasErrors) message += "  Some errors were encountered during import.";
            forms::MsgBox(message, forms::vbOKOnly, "Import", this);
            // The detailed error list is shown only when the importer reports errors.
            if (outcome.hasErrors) LedgraForm::DisplayErrors(outcome.messages, outcome.errorCount, false);
        }
        // Only the grid is reloaded here, on Yes or No; the tabs' lists are not.
        LoadUnassignedProducts();
    } catch (...) {
        // The pointer is reset before the error is reported, because the busy pointer may still be
        // showing.
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError(tag("_mnuToolsImportProduct_Click"));
    }
}

}  // namespace feeds
