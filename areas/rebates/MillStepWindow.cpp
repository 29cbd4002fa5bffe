/*
 * Base window for the two mill allocation steps: a list of mills left out, a grid of mills chosen,
 * buttons that move a mill between them, and the wizard's back and next buttons. setRetailerRegion
 * keeps the region and calls LoadMills, which rebuilds both sides from the region's stored
 * allocations and from the mills not among them. Subclasses supply the grid's third column through
 * storedValue and addedValue, may react in rowAdded, and decide what "Next >>" does. Each mill's
 * ID travels as the grid row's RowData or the list item's ItemData, so moving a mill keeps its ID.
 * Helpers reraise errors with a tag naming the window and procedure, and click handlers report
 * them as fatal.
 */
#include "areas/rebates/MillStepWindow.h"

#include <QLabel>
#include <QPushButton>

#include "areas/rebates/MillAllocSteps.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

#include <algorithm>

namespace rebates_detail {

MillStepWindow::MillStepWindow(const char* name, const char* caption) : name_(name) {
    // tag() reads name_, which the initializer list has already set when the body runs.
    regionTag_ = tag("RetailerRegion");
    prevTag_ = tag("cmdPrev_Click");
    setObjectName(name);
    setCaption(caption);
    setMinMaxButtons(false);
    Label1 = new QLabel("DONT Include these mills:", this);
    Label1->setObjectName("Label1");
    lstMillNotSelected = new controls::ListBox(this);
    lstMillNotSelected->setObjectName("lstMillNotSelected");
    cmdAdd = new QPushButton("Add >>", this);
    cmdAdd->setObjectName("cmdAdd");
    cmdRemove = new QPushButton("<< Remove", this);
    cmdRemove->setObjectName("cmdRemove");
    Label3 = new QLabel("DO Include these mills:", this);
    Label3->setObjectName("Label3");
    grdMillSelected = new controls::Grid(this);
    grdMillSelected->setObjectName("grdMillSelected");
    grdMillSelected->setCols(3);
    grdMillSelected->setRows(1);
    grdMillSelected->setFixedRows(1);
    grdMillSelected->setFixedCols(1);
    grdMillSelected->setColWidth(0, 315);
    grdMillSelected->setTextMatrix(0, 1, "Mill Name");
    grdMillSelected->setFixedAlignment(1, controls::gaCenterCenter);
    grdMillSelected->setFixedAlignment(2, controls::gaCenterCenter);
    cmdPrev = new QPushButton("<< Back", this);
    cmdPrev->setObjectName("cmdPrev");
    cmdNext = new QPushButton("Next >>", this);
    cmdNext->setObjectName("cmdNext");

    // The lambdas call the handlers at click time, so the subclass's override of cmdNext_Click is
    // the one that runs.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
}

void MillStepWindow::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void MillStepWindow::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        LoadMills();
    } catch (...) { basic::Reraise(regionTag_); }
}

void MillStepWindow::fitTexts() {
    // Labels only ever grow: the new width is the larger of the current width and the width their
    // text needs.
    for (QLabel* label : {Label1, Label3}) label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    const int needs = std::max(cmdAdd->sizeHint().width(), cmdRemove->sizeHint().width());
    // This is how much wider the buttons must get. For example, if they need 110 pixels and are 90
    // wide, both become 110 wide and the window widens by 20 from just left of Label3, moving the
    // grid's side right.
    const int extra = needs - cmdRemove->width();
    if (extra > 0) {
        for (QPushButton* b : {cmdAdd, cmdRemove}) b->resize(needs, b->height());
        ui_detail::WidenFrom(this, Label3->x() - ui_detail::Px(60), extra);
    }
}

int32_t MillStepWindow::regionID() const { return region_ ? region_->RetailerRegionID() : 0; }

int32_t MillStepWindow::millOfRow(long row) const { return basic::CLng(grdMillSelected->RowData(row)); }

long MillStepWindow::dataRows() const { return grdMillSelected->Rows() - grdMillSelected->FixedRows(); }

void MillStepWindow::LoadMills() {
    try {
        lstMillNotSelected->Clear();
        // Both sides are emptied first, so setting a region again does not duplicate entries.
        GridGeneric::EmptyGridData(*grdMillSelected);
        // This collects the chosen mills' IDs as a comma list, so that GetOtherMills can return
        // only the mills not already in the grid.
        std::string ids;
        auto rs = gDB().GetRetailMillAllocRecordset(regionID());
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            const basic::Variant name = (*rs)(basic::Variant("MillName"));
            const int32_t mill = basic::CLng((*rs)(basic::Variant("MillID")));
            const int32_t allocation = basic::CLng((*rs)(basic::Variant("RetailMillAllocID")));
            // A null mill name shows as empty text instead of failing the conversion.
            AddEntryGrid(name.isNull() ? std::string() : basic::CStr(name), mill, storedValue(allocation, mill));
            ids += std::to_string(mill) + ",";
        }
        // Drops the trailing comma, turning "3,7," into "3,7"; with no stored mills the list stays
        // empty.
        if (!ids.empty()) ids.pop_back();
        auto others = gDB().GetOtherMills(ids);
        for (; others && !others->EOF_(); others->MoveNext()) {
            const basic::Variant name = (*others)(basic::Variant("MillName"));
            AddEntry(*lstMillNotSelected, name.isNull() ? std::string() : basic::CStr(name),
                     basic::CLng((*others)(basic::Variant("MillID"))));
        }
    } catch (...) { basic::Reraise(tag("LoadMills")); }
}

void MillStepWindow::AddEntryGrid(const std::string& millName, int32_t millID, const std::string& value) {
    try {
        // The new row's index is the old row count, so the row is appended at the bottom.
        const long row = grdMillSelected->Rows();
        grdMillSelected->setRows(row + 1);
        grdMillSelected->setTextMatrix(row, 1, millName);
        grdMillSelected->setTextMatrix(row, 2, value);
        grdMillSelected->setRowData(row, basic::Variant(millID));
        // The hook runs after the texts and the mill ID are in place, so the subclass can read
        // them.
        rowAdded(row);
    } catch (...) { basic::Reraise(tag("AddEntryGrid")); }
}

void MillStepWindow::AddEntry(controls::ListBox& list, const std::string& text, int32_t millID) {
    try {
        list.AddItem(text);
        // NewIndex gives the position of the item just added, which is where the ID must be
        // stored.
        list.setItemData(list.NewIndex(), millID);
    } catch (...) { basic::Reraise(tag("AddEntry")); }
}

void MillStepWindow::RemoveEntryGrid(long row) {
    try { grdMillSelected->RemoveItem(row); }
    catch (...) { basic::Reraise(tag("RemoveEntryGrid")); }
}

void MillStepWindow::RemoveEntry(controls::ListBox& list, int index) {
    try { list.RemoveItem(index); }
    catch (...) { basic::Reraise(tag("RemoveEntry")); }
}

void MillStepWindow::cmdAdd_Click() {
    try {
        const int index = lstMillNotSelected->ListIndex();
        // Does nothing when no item is current or the current item is not selected.
        if (index < 0 || !lstMillNotSelected->Selected(index)) return;
        const std::string text = lstMillNotSelected->List(index);
        const int32_t mill = lstMillNotSelected->ItemData(index);
        // The grid row is added before the list item is removed, so the index still points at the
        // mill being moved.
        AddEntryGrid(text, mill, addedValue(mill));
        RemoveEntry(*lstMillNotSelected, index);
    } catch (...) { FrameWork::ReportFatalError(tag("cmdAdd_Click")); }
}

void MillStepWindow::cmdRemove_Click() {
    try {
        const long row = grdMillSelected->Row();
        // An empty grid, or a current row at or above the heading, means there is nothing to
        // remove.
        if (dataRows() < 1 || row <= 0) return;
        // The name and the mill ID are read before the row is removed.
        AddEntry(*lstMillNotSelected, grdMillSelected->TextMatrix(row, 1), millOfRow(row));
        RemoveEntryGrid(row);
    } catch (...) { FrameWork::ReportFatalError(tag("cmdRemove_Click")); }
}

void MillStepWindow::cmdPrev_Click() {
    try { goToStep4(); }
    catch (...) { FrameWork::ReportFatalError(prevTag_); }
}

void MillStepWindow::goToStep5() {
    Hide();
    // If the wizard left showStep5 empty, the step only hides.
    if (rebates::Wizard().showStep5) rebates::Wizard().showStep5(region_);
}

void MillStepWindow::goToStep4() {
    Hide();
    if (rebates::Wizard().showStep4) rebates::Wizard().showStep4();
}

}  // namespace rebates_detail
