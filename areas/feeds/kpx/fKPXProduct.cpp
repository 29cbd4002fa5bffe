#include "areas/feeds/kpx/fKPXProduct.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "areas/feeds/kpx/clsKPXProductImport.h"
#include "areas/feeds/kpx/fKPXProductDialogs.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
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

namespace {

QAction* productMenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace

fKPXProduct::fKPXProduct() {
    setObjectName("fKPXProduct");
    setCaption("Products");
    auto* client = new QWidget(this);
    client->setObjectName("client");
    Label1 = ui_detail::LabelAt(client, "Products NOT assigned:", 120, 120, 255);
    Label2 = ui_detail::LabelAt(client, "Products Assigned to Product IDs:", 5940, 120, 255);
    grdKPXProduct = new controls::Grid(client);
    grdKPXProduct->setObjectName("grdKPXProduct");
    PlaceTwips(grdKPXProduct, 60, 420, 4815, 5475);
    grdKPXProduct->setCols(3);
    grdKPXProduct->setRows(1);
    grdKPXProduct->setFixedRows(1);
    grdKPXProduct->setFixedCols(1);
    grdKPXProduct->setSelectionMode(controls::gsmListBox);
    grdKPXProduct->setEditable(controls::geNone);
    const long widths[] = {255, 825, 3645};
    const char* headings[] = {"", "ID", "Desc"};
    for (long col = 0; col < 3; ++col) {
        grdKPXProduct->setColWidth(col, widths[col]);
        grdKPXProduct->setTextMatrix(0, col, headings[col]);
    }
    tsProduct = new controls::TabStrip(client);
    tsProduct->setObjectName("tsProduct");
    PlaceTwips(tsProduct, 5940, 420, 4635, 5535);
    cmdAddProduct = ui_detail::ButtonAt(client, ">>", "cmdAddProduct", 4980, 2340, 795);
    cmdAddProduct->setToolTip("Assign Product");
    cmdRemoveProduct = ui_detail::ButtonAt(client, "<<", "cmdRemoveProduct", 4980, 2880, 795);
    cmdRemoveProduct->setToolTip("De-assign product");
    cmdInsert = ui_detail::CaptionedAt<QPushButton>(client, "Insert New", "cmdInsert", 4920, 3660, 915, 555);
    cmdDone = ui_detail::ButtonAt(client, "Done", "cmdDone", 9000, 6060, 975);
    // The three buttons between the grid and the tabs are wider than given for their captions:
    // the grid gives up what they need, so neither it nor the tabs' lists cover them.
    int widest = 0;
    for (QPushButton* button : {cmdAddProduct, cmdRemoveProduct, cmdInsert}) widest = std::max(widest, button->width());
    const int buttonsLeft = Px(5940 - 45) - widest;
    const int shrink = grdKPXProduct->geometry().right() + 1 + Px(45) - buttonsLeft;
    if (shrink > 0) {
        grdKPXProduct->resize(grdKPXProduct->width() - shrink, grdKPXProduct->height());
        grdKPXProduct->setColWidth(2, 3645 - forms::PixelsToTwips(shrink));
    }
    for (QPushButton* button : {cmdAddProduct, cmdRemoveProduct, cmdInsert})
        button->move(buttonsLeft + (widest - button->width()) / 2, button->y());
    mnuFile = addMenu("&File");
    mnuFileClose = productMenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = productMenuItem(mnuFile, "Exit", "mnuFileExit");
    mnuTools = addMenu("&Tools");
    mnuToolsImportProduct = productMenuItem(mnuTools, "Import Products", "mnuToolsImportProduct");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = productMenuItem(mnuHelp, "About", "mnuHelpAbout");
    client->setFixedSize(Px(10725), Px(6540));
    setFixedSize(client->width(), client->height() + menuBar()->sizeHint().height());
    client->move(0, menuBar()->sizeHint().height());

    connect(cmdAddProduct, &QPushButton::clicked, this, [this] { cmdAddProduct_Click(); });
    connect(cmdRemoveProduct, &QPushButton::clicked, this, [this] { cmdRemoveProduct_Click(); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    auto close = [this] {
        try { Unload(); } catch (...) { FrameWork::ReportFatalError("[fKPXProduct.cmdDone]"); }
    };
    connect(cmdDone, &QPushButton::clicked, this, close);
    connect(mnuFileClose, &QAction::triggered, this, close);
    connect(mnuFileExit, &QAction::triggered, this, [] {
        try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_mnuFileExit_Click]"); }
    });
    connect(mnuHelpAbout, &QAction::triggered, this, [] {
        try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_mnuHelpAbout_Click]"); }
    });
    connect(mnuToolsImportProduct, &QAction::triggered, this, [this] { mnuToolsImportProduct_Click(); });
    connect(tsProduct, &controls::TabStrip::BeforeClick, this, [this](bool&) {
        try {
            const int index = tsProduct->SelectedIndex();
            if (index >= 1 && index <= static_cast<int>(fra.size())) fra[index - 1]->setVisible(false);
        } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_tsProduct_BeforeClick]"); }
    });
    connect(tsProduct, &controls::TabStrip::Click, this, [this] {
        try {
            const int index = tsProduct->SelectedIndex();
            for (size_t i = 0; i < fra.size(); ++i) fra[i]->setVisible(static_cast<int>(i) + 1 == index);
            if (index >= 1 && index <= static_cast<int>(fra.size())) fra[index - 1]->raise();
        } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_tsProduct_Click]"); }
    });
}

void fKPXProduct::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        rights_ = feeds::FeedWindowRightsFor(*gAppSetting().Permissions());
        cmdAddProduct->setEnabled(rights_.change);
        cmdRemoveProduct->setEnabled(rights_.change);
        cmdInsert->setEnabled(rights_.change);
        mnuToolsImportProduct->setEnabled(rights_.manage);
        if (auto* review = forms::Find<fKPXSalesEntry>()) code_ = feeds::NormalFeedCode(review->DataSourceCode());
        InitTabStrip();
        LoadProductListBox();
        LoadUnassignedProducts();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_Form_Load]"); }
}

void fKPXProduct::setDataSourceCode(const std::string& code) {
    const std::string wanted = feeds::NormalFeedCode(code);
    if (wanted == code_) return;
    code_ = wanted;
    LoadProductListBox();
    LoadUnassignedProducts();
}

void fKPXProduct::InitTabStrip() {
    try {
        tsProduct->ClearTabs();
        for (QFrame* frame : fra) frame->deleteLater();
        fra.clear();
        lst.clear();
        auto rs = gDB().GetProducts();
        QWidget* client = tsProduct->parentWidget();
        for (int n = 1; !rs->EOF_(); rs->MoveNext(), ++n) {
            const basic::Variant type = (*rs)("ProductTypeID");
            tsProduct->AddTab("K" + type.toString(), feeds::VariantText((*rs)("ProductDesc")));
            auto* frame = new QFrame(client);
            frame->setObjectName(QString("fra%1").arg(n));
            frame->setProperty("tag", QString::fromStdString(type.toString()));
            frame->setVisible(false);
            auto* list = new controls::ListBox(frame);
            list->setObjectName(QString("lst%1").arg(n));
            ListBoxMaint::ListBoxSetTabStops(*list, {32});
            fra.push_back(frame);
            lst.push_back(list);
        }
        // The tabs on top of the strip's area; each frame over the rest of it.
        const int barHeight = tsProduct->sizeHint().height();
        tsProduct->setGeometry(Px(5940), Px(420), Px(4635), barHeight);
        for (QFrame* frame : fra) {
            frame->setGeometry(Px(5940 + 60), Px(420) + barHeight + Px(150), Px(4635 - 120), Px(5535) - barHeight - Px(150));
            frame->findChild<controls::ListBox*>()->setGeometry(0, 0, frame->width(), frame->height());
        }
        for (QWidget* button : std::initializer_list<QWidget*>{cmdAddProduct, cmdRemoveProduct, cmdInsert}) button->raise();
        if (tsProduct->TabCount() > 0) {
            tsProduct->setSelectedIndex(1);
            fra[0]->setVisible(true);
            fra[0]->raise();
        }
    } catch (...) { basic::Reraise("[fKPXProduct_InitTabStrip]"); }
}

void fKPXProduct::LoadProductListBox() {
    try {
        for (size_t i = 0; i < lst.size(); ++i) {
            const basic::Variant type(basic::CLng(basic::Variant(fra[i]->property("tag").toString().toStdString())));
            auto rs = gDB().GetKPXProductByProductTypeID(type, code_);
            lst[i]->Clear();
            for (; !rs->EOF_(); rs->MoveNext()) {
                const int32_t id = basic::CLng((*rs)("MajorMinorID"));
                lst[i]->AddItem(std::to_string(id) + "\t" + feeds::VariantText((*rs)("KPXProductDesc")));
                lst[i]->setItemData(lst[i]->NewIndex(), id);
            }
        }
    } catch (...) { basic::Reraise("[fKPXProduct_LoadProductListBox]"); }
}

void fKPXProduct::LoadUnassignedProducts() {
    try {
        auto rs = gDB().GetKPXProductByProductTypeID(basic::Variant::Null(), code_);
        GridGeneric::EmptyGridData(*grdKPXProduct);
        for (; !rs->EOF_(); rs->MoveNext())
            grdKPXProduct->AddItem("\t" + feeds::VariantText((*rs)("MajorMinorID")) + "\t" +
                                   feeds::VariantText((*rs)("KPXProductDesc")));
    } catch (...) { basic::Reraise("[fKPXProduct_LoadUnassignedProducts]"); }
}

controls::ListBox* fKPXProduct::GetCurrentListBox() const {
    try {
        const int index = tsProduct->SelectedIndex();
        return index >= 1 && index <= static_cast<int>(lst.size()) ? lst[index - 1] : nullptr;
    } catch (...) { basic::Reraise("[fKPXProduct_GetCurrentListBox]"); }
}

void fKPXProduct::cmdAddProduct_Click() {
    try {
        if (!rights_.change) return;
        // With no product type there is no list to assign to.
        controls::ListBox* list = GetCurrentListBox();
        if (!list) return;
        // The selected products get their type together, or none does.
        UnitOfWork unit;
        AddProduct(*list, 0);
        unit.Commit();
    } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_cmdAddProduct_Click]"); }
}

void fKPXProduct::AddProduct(controls::ListBox& list, long k) {
    try {
        const long row = grdKPXProduct->SelectedRow(k);
        if (row < grdKPXProduct->FixedRows()) return;
        const std::string id = grdKPXProduct->TextMatrix(row, 1);
        list.AddItem(id + "\t" + grdKPXProduct->TextMatrix(row, 2));
        list.setItemData(list.NewIndex(), basic::CLng(basic::Variant(id)));
        // The list's product type is its frame's tag.
        QFrame* frame = qobject_cast<QFrame*>(list.parentWidget());
        const basic::Variant type(basic::CLng(basic::Variant(frame->property("tag").toString().toStdString())));
        gDB().ChangeKPXProductIndex(basic::CLng(basic::Variant(id)), type, code_);
        AddProduct(list, k + 1);
        // After the later rows: they leave the grid last first, so the numbers still to come hold.
        grdKPXProduct->RemoveItem(row);
    } catch (...) { basic::Reraise("[fKPXProduct.AddProduct]"); }
}

void fKPXProduct::cmdRemoveProduct_Click() {
    try {
        if (!rights_.change) return;
        controls::ListBox* list = GetCurrentListBox();
        if (!list || list->ListIndex() < 0) return;
        const int index = list->ListIndex();
        grdKPXProduct->AddItem("\t" + list->List(index));
        gDB().ChangeKPXProductIndex(list->ItemData(index), basic::Variant::Null(), code_);
        list->RemoveItem(index);
    } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_cmdRemoveProduct_Click]"); }
}

void fKPXProduct::cmdInsert_Click() {
    try {
        if (!rights_.change) return;
        auto& dialog = forms::Default<fKPXProductAddNew>();
        dialog.setDataSource(code_);
        dialog.ShowModal();
        LoadProductListBox();
        LoadUnassignedProducts();
    } catch (...) { FrameWork::ReportFatalError("[fKPXProduct_cmdInsert_Click]"); }
}

void fKPXProduct::mnuToolsImportProduct_Click() {
    try {
        if (!rights_.manage) return;
        if (forms::MsgBox("Import Products from the KPX Product Spreadsheet?", forms::vbYesNo, "Confirm Import", this) ==
            forms::vbYes) {
            ui::BusyPointer busy(*this);
            clsKPXProductImport importer;
            const int32_t count = importer.Import(this);
            std::string message = std::to_string(count) + " records processed.";
            if (importer.HasErrors()) message += "  Some errors were encountered during import.";
            forms::MsgBox(message, forms::vbOKOnly, "Import", this);
            if (importer.HasErrors()) LedgraForm::DisplayErrors(importer.ErrorMessages(), importer.ErrorCount(), false);
        }
        LoadUnassignedProducts();
    } catch (...) {
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError("[fKPXProduct_mnuToolsImportProduct_Click]");
    }
}
