/*
 * Builds the two product dialogs from a feed struct. The chooser fills a list with every code of
 * the feed's map, showing each code and its description and keeping the code as item data, and
 * MajorMinorID reads it back from the selected item. OK and Cancel only set formCancel_ and hide
 * the window, so the caller reads the result before unloading it. The add dialog lays out its rows
 * from the feed's layout numbers and sizes its description and item boxes to their columns on
 * load. On OK it passes its entries to the feed's validate callback and then to save; a nonempty
 * validation text is shown, and the dialog stays open.
 */
#include "areas/feeds/ProductDialogs.h"

#include <QPushButton>
#include <algorithm>
#include <limits>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "common/forms/NumbersForms.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/ListBoxMaint.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace feeds {

namespace {

// A dialog button at its given place and height, as wide as its caption needs; Enter presses
// no button of these dialogs.
QPushButton* productDialogButton(QWidget* parent, const char* caption, const char* name, int left, int top, int width,
                                 int height) {
    auto* button = ui_detail::CaptionedAt<QPushButton>(parent, caption, name, left, top, width, height);
    button->setAutoDefault(false);
    return button;
}

// OK and Cancel are wider than given for their captions: the window keeps `margin` right of them.
void keepProductDialogMargin(forms::Form& window, QPushButton* ok, QPushButton* cancel, int margin) {
    // geometry().right() is the last pixel column, so +1 gives the edge just past it. For example,
    // with OK ending at 500, Cancel at 510 and Px(margin) at 4, the window needs a width of 515.
    const int right = std::max(ok->geometry().right(), cancel->geometry().right()) + 1 + ui_detail::Px(margin);
    // The window only ever grows here; a window already wide enough keeps its size, and the height
    // stays as it is.
    if (right > window.width()) window.setFixedSize(right, window.height());
}

}  // namespace

// ---- the chooser ----

ProductChooseForm::ProductChooseForm(ProductChooseFeed feed) : feed_(std::move(feed)) {
    setObjectName(QString::fromStdString(feed_.name));
    setCaption(feed_.caption);
    lstProducts = new controls::ListBox(this);
    lstProducts->setObjectName("lstProducts");
    PlaceTwips(lstProducts, 120, 120, 6315, 2790);
    cmdOK = productDialogButton(this, "OK", "cmdOK", 6600, 300, 975, 495);
    cmdCancel = productDialogButton(this, "Cancel", "cmdCancel", 6600, 900, 975, 495);
    cmdNoSelection = productDialogButton(this, "No Selection", "cmdNoSelection", 5220, 3000, 1215, 375);
    // The cancel button is set only when the feed asks for it; otherwise none is set here.
    if (feed_.escCancels) setCancelButton(cmdCancel);
    setFixedClientSizeTwips(7635, 3510);
    keepProductDialogMargin(*this, cmdOK, cmdCancel, 60);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // OK only records that this was not a cancel and hides the window; the selection stays for
        // MajorMinorID to read.
        formCancel_ = false;
        Hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        formCancel_ = true;
        Hide();
    });
    connect(cmdNoSelection, &QPushButton::clicked, this, [this] {
        // Clearing the selection and setting ListIndex to -1 together make MajorMinorID return -1.
        try { lstProducts->ClearSelection(); lstProducts->setListIndex(-1); }
        catch (...) { FrameWork::ReportFatalError(tag("_cmdNoSelection_Click")); }
    });
}

void ProductChooseForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Tab stops are set before PopulateListBox adds its tab-separated rows.
        ListBoxMaint::ListBoxSetTabStops(*lstProducts, feed_.tabStops);
        PopulateListBox();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag(".Form_Load")); }
}

void ProductChooseForm::Form_QueryUnload(bool&, int unloadMode) {
    // Where the close box counts as Cancel, formCancel_ is set for every unload mode. The cancel
    // flag is never touched, so the unload always goes on.
    if (feed_.closeBoxCancels) {
        formCancel_ = true;
    } else if (unloadMode == forms::vbFormControlMenu) {
        // Left by the close box: the caller reads what a fresh chooser holds, no code.
        lstProducts->ClearSelection();
        lstProducts->setListIndex(-1);
    }
}

void ProductChooseForm::PopulateListBox() {
    try {
        auto rs = feed_.allProducts();
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int32_t id = basic::CLng((*rs)("MajorMinorID"));
            // Each row reads "code<TAB>description". With code 1203, the first tab column shows
            // 1203 and the next shows the description, and 1203 is also kept as item data, so the
            // text is never parsed back.
            lstProducts->AddItem(std::to_string(id) + "\t" + VariantText((*rs)(feed_.descField)));
            lstProducts->setItemData(lstProducts->NewIndex(), id);
        }
    } catch (...) { basic::Reraise(tag("_PopulateListBox")); }
}

int32_t ProductChooseForm::MajorMinorID() const {
    try {
        const int index = lstProducts->ListIndex();
        // Both checks are needed, because an index can be current without being selected; either
        // failing gives -1.
        return index >= 0 && lstProducts->Selected(index) ? lstProducts->ItemData(index) : -1;
    } catch (...) { basic::Reraise(tag("_MajorMinorID")); }
}

// ---- the add dialog ----

ProductAddForm::ProductAddForm(ProductAddFeed feed) : feed_(std::move(feed)) {
    setObjectName(QString::fromStdString(feed_.name));
    setCaption(feed_.caption);
    // Every box starts at boxLeft, and each label is placed from that same value.
    const int left = feed_.boxLeft;
    auto label = [&](const std::string& text, const char* name, int top) {
        QLabel* l = ui_detail::LabelLeftOf(this, text.c_str(), left, top, 1215, 255);
        l->setObjectName(name);
        return l;
    };
    auto box = [&](const std::string& name, int top, int width) {
        auto* b = new controls::TextBox(this);
        b->setObjectName(QString::fromStdString(name));
        PlaceTwips(b, left, top, width, 315);
        return b;
    };
    // Each label's top is 60 twips below its box's top (300 against 240, 780 against 720), so the
    // text lines up with the box.
    label("Major/Minor ID:", "Label1_1", 300);
    txtMajorMinorID = box("txtMajorMinorID", 240, 975);
    label(feed_.descLabel, "Label1_2", 780);
    txtDesc = box(feed_.descBox, 720, 2715);
    // The item row is built but hidden. txtItem is still non-null, and that is what Form_Load and
    // Entries test for.
    if (feed_.itemRow) {
        Label1_0 = label("Item:", "Label1_0", 1140);
        txtItem = box("txtItem", 1080, 2715);
        Label1_0->setVisible(false);
        txtItem->setVisible(false);
    }
    label("Product Desc:", "Label1_3", feed_.productTypeTop + 60);
    cboProductType = new controls::ComboBox(this);
    cboProductType->setObjectName("cboProductType");
    PlaceTwips(cboProductType, left, feed_.productTypeTop, 1875, 315);
    cmdOK = productDialogButton(this, "OK", "cmdOK", 4320, 240, 855, 435);
    cmdCancel = productDialogButton(this, "Cancel", "cmdCancel", 4320, 900, 855, 435);
    if (feed_.escCancels) setCancelButton(cmdCancel);
    setFixedClientSizeTwips(5295, feed_.clientHeight);
    keepProductDialogMargin(*this, cmdOK, cmdCancel, 120);
    // The labels are wider than given for their texts: the window keeps its margin left of them.
    int labelsLeft = width();
    for (QLabel* l : findChildren<QLabel*>()) labelsLeft = std::min(labelsLeft, l->x());
    // labelsLeft is the leftmost label's x in pixels, and the shift passed is Px(60) minus it. For
    // example, labels at x 2 with Px(60) at 4 give a shift of 2.
    ui_detail::WidenFrom(this, std::numeric_limits<int>::min(), ui_detail::Px(60) - labelsLeft);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Hide(); });
}

void ProductAddForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        Numbers::ForceTextBoxNumeric(txtMajorMinorID, true);
        // With no descTable, the description box keeps whatever maximum length it already has.
        if (!feed_.descTable.empty()) {
            const char* const desc[] = {feed_.descColumn.c_str()};
            // DefinedSizes is asked about one column, so [0] is that column's size.
            txtDesc->setMaxLength(clsdb_detail::DefinedSizes(*gDB().DBExec(), feed_.descTable, desc)[0]);
        }
        // The size is read only where the item row was built.
        if (txtItem) txtItem->setMaxLength(clsdb_detail::DefinedSizes(*gDB().DBExec(), "ROVProduct", {"Item"})[0]);
        LedgraForm::LoadProductCombo(*cboProductType);
        // No type is preselected, so Entries gives -1 and Null unless the user picks one.
        cboProductType->setListIndex(-1);
        // The product types' names are longer than the box given for them: it grows to the longest,
        // up to the buttons.
        const int room = std::min(cmdOK->x(), cmdCancel->x()) - ui_detail::Px(120) - cboProductType->x();
        cboProductType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int given = cboProductType->width();
        // The width is at least the given width and at most room. max keeps the range valid when
        // room is smaller than given. For example, with given 125 and room 160, a hint of 200
        // gives 160 and a hint of 100 gives 125.
        cboProductType->resize(std::clamp(cboProductType->sizeHint().width(), given, std::max(room, given)),
                               cboProductType->height());
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("_Form_Load")); }
}

ProductAddEntries ProductAddForm::Entries() const {
    ProductAddEntries entries;
    entries.description = txtDesc->Text();
    if (txtItem) entries.item = txtItem->Text();
    entries.idText = txtMajorMinorID->Text();
    entries.productTypeIndex = cboProductType->ListIndex();
    // The type's ID is the combo's item data at the chosen index, or Null when no index is chosen.
    entries.productTypeID = entries.productTypeIndex < 0
                                ? basic::Variant::Null()
                                : basic::Variant(cboProductType->ItemData(entries.productTypeIndex));
    return entries;
}

void ProductAddForm::cmdOK_Click() {
    try {
        // Without the right to change data, OK only hides the window: nothing is validated or
        // saved.
        if (!gAppSetting().Permissions()->MayChangeData()) {
            Hide();
            return;
        }
        const ProductAddEntries entries = Entries();
        int32_t id = 0;
        std::string errors;
        try {
            // validate returns the error text and fills id; id starts at 0.
            errors = feed_.validate(entries, id);
        } catch (...) { basic::Reraise(tag("_ValidateForm")); }
        if (!errors.empty()) {
            forms::MsgBox(errors, forms::vbInformation, "Validation Error", this);
            // Returning keeps the dialog shown with its entries, ready for correction.
            return;
        }
        try {
            feed_.save(entries, id);
        } catch (...) { basic::Reraise(tag("_SaveRecord")); }
        // The dialog hides only after save has returned.
        Hide();
    } catch (...) { FrameWork::ReportFatalError(tag("_cmdOK_Click")); }
}

}  // namespace feeds
