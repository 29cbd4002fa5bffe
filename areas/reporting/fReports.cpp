/*
 * The reporting window, where the user picks a report group, then a report in it, sets the
 * criteria that report needs and presses Next to run it. The constructor builds every control,
 * widens the layout to fit the captions (fitTexts) and disables reports that have no run. The
 * clicks chain group steps to report steps to DisplayCriteria to DisplaySortOptions, which show,
 * hide, enable or clear controls from the criteria bits and the chosen report. Every group and
 * report change ends by reloading the customer list. The runs read their criteria back through the
 * public accessors.
 */
#include "areas/reporting/fReports.h"

#include <QLabel>
#include <algorithm>
#include <QPushButton>

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "reports/ExcelGeneric.h"
#include "reports/ReportRuns.h"
#include "common/FrameWork.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

using basic::Variant;

// Raised in Form_Load and lowered in Form_QueryUnload.
bool gReportsFormOpen = false;

namespace {

// Criteria bits of DisplayCriteria.
constexpr int32_t kYear = 0x1, kPeriod = 0x2, kOptions = 0x4, kKPXBatch = 0x40, kCustomer = 0x80, kManager = 0x100,
                  kTamberBatch = 0x200, kRovellBatch = 0x400;
// DisplayCriteria's modes: the whole display, or only the year or only the period.
constexpr int kWholeDisplay = -1, kYearOnly = 1, kPeriodOnly = 2;

// The tooltip for every report option whose run cannot be found.
const char* const kNotAvailable = "This report is not available yet.";

// Creates a captioned group box placed in twips.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    ui_detail::PlaceTwips(f, left, top, width, height);
    return f;
}

// Always centres the caption vertically, whatever horizontal alignment is given.
QLabel* label(QWidget* parent, const std::string& name, const char* caption, Qt::Alignment align, int left, int top,
              int width, int height) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromStdString(name));
    l->setAlignment(align | Qt::AlignVCenter);
    ui_detail::PlaceTwips(l, left, top, width, height);
    return l;
}

// The ID of a code combo's chosen entry as a whole number; 0 when none or unreadable.
int32_t chosenID(const controls::ZEVComboBox* combo) {
    try {
        // With no entry chosen, a value that is not numeric, or any exception, the result is 0,
        // which the checks and runs treat as none.
        if (combo->ListIndex() < 0) return 0;
        const Variant value = combo->Value();
        return basic::IsNumeric(value) ? basic::CLng(value) : 0;
    } catch (...) {
        return 0;
    }
}

// The error of a failed run as the click reports it: a missing object anywhere in a run means
// the choice led nowhere; the click's tag goes in front of the chain.
basic::Error ReportRunError(const char* tag) {
    // Called inside a catch block: the current error is raised again with the tag, and only a
    // basic::Error is caught back and returned as a value.
    try {
        basic::Reraise(tag);
    } catch (const basic::Error& e) {
        // The number and source are kept; only the text of error 91 is replaced.
        const bool invalid = e.number() == basic::err::ObjectVariableNotSet;
        return basic::Error(e.number(), e.source(), invalid ? "Invalid report selection." : e.description());
    }
}

// A group step in which error 91 (a missing object) ends that step alone.
template <class F> void groupStep(F&& step) {
    // Any other error leaves the step and reaches the caller.
    try {
        step();
    } catch (const basic::Error& e) {
        if (e.number() != basic::err::ObjectVariableNotSet) throw;
    }
}

}  // namespace

fReports::fReports() {
    setObjectName("fReports");
    setCaption("Reporting");
    // The starting size in twips; fitTexts can only make it wider.
    setFixedClientSizeTwips(7785, 8295);

    fraRpt = frame(this, "fraRpt", "Report Types", 120, 120, 3135, 1575);
    const char* groups[] = {"Builder Reports", "Retailer Reports", "Accrual Mill Allocation", "Reduction Report Export"};
    // Four group options with indices 0 to 3, stacked 300 twips apart.
    for (int g = 0; g < 4; ++g) {
        auto* option = new controls::OptionButton(groups[g], fraRpt);
        option->setObjectName(QString("Option2_%1").arg(g));
        ui_detail::PlaceTwips(option, 360, 240 + 300 * g, 2715, 255);
        Option2.Add(g, option);
    }
    // The builder group starts chosen, matching the GroupSteps(0) call in Form_Load.
    Option2[0]->setChecked(true);

    fraBuilderRpt = frame(this, "fraBuilderRpt", "Builder Reports", 120, 1800, 3135, 4215);
    // The builder and retailer lists share one place; the group steps keep at most one of them
    // shown.
    fraRetailerRpt = frame(this, "fraRetailerRpt", "Retailer Reports", 120, 1800, 3135, 4215);
    fraRetailerRpt->hide();
    struct Report { int index; QGroupBox* list; const char* caption; int top; };
    // The report indices have gaps. The same index is used by ReportSteps, CriteriaProblem,
    // SelectedReportIndex and the run lookup, and it also names the option.
    const Report reports[] = {
        {0, fraBuilderRpt, "Builder Sales Detail", 480},          {1, fraBuilderRpt, "Builder Payment Variance", 840},
        {6, fraBuilderRpt, "Accrual Rebates", 2640},              {7, fraBuilderRpt, "Incentive Request Forms", 3000},
        {18, fraRetailerRpt, "Retailer Sales", 600},              {19, fraRetailerRpt, "Retailer Sales Summary - KPX", 960},
        {21, fraRetailerRpt, "Retail KPX Sales - By Product", 1680}, {22, fraRetailerRpt, "Retail Payment Variance", 2040},
        {23, fraRetailerRpt, "KPX Batch Detail", 2400},           {27, fraRetailerRpt, "Tamber Batch Detail", 2760},
        {28, fraRetailerRpt, "Rovell Batch Detail", 3120},        {24, fraRetailerRpt, "Accrual Rebates", 3480},
        {25, fraRetailerRpt, "Incentive Request Forms", 3840},
    };
    for (const auto& r : reports) {
        auto* option = new controls::OptionButton(r.caption, r.list);
        option->setObjectName(QString("Option1_%1").arg(r.index));
        ui_detail::PlaceTwips(option, 120, r.top, 2775, 255);
        Option1.Add(r.index, option);
    }

    // The period frame and the year frame share the top right place; DisplayCriteria and the
    // summary steps show at most one of them at a time.
    fraDateRange = frame(this, "fraDateRange", "Criteria", 3360, 120, 4035, 1215);
    lblDateRange.Add(0, label(fraDateRange, "lblDateRange_0", "For Period:", Qt::AlignLeft, 180, 300, 1395, 255));
    dtRangeStart = new controls::DTPicker(fraDateRange);
    dtRangeStart->setObjectName("dtRangeStart");
    ui_detail::PlaceTwips(dtRangeStart, 180, 600, 1395, 315);
    lblDateRange.Add(1, label(fraDateRange, "lblDateRange_1", "To", Qt::AlignHCenter, 1620, 600, 435, 315));
    dtRangeEnd = new controls::DTPicker(fraDateRange);
    dtRangeEnd->setObjectName("dtRangeEnd");
    ui_detail::PlaceTwips(dtRangeEnd, 2100, 600, 1395, 315);

    fraYear = frame(this, "fraYear", "Criteria", 3360, 120, 4035, 975);
    lblSelectYear = label(fraYear, "lblSelectYear", "Select Year:", Qt::AlignRight, 240, 360, 1260, 315);
    dtYear = new controls::DTPicker(fraYear);
    dtYear->setObjectName("dtYear");
    // The year picker shows only the year.
    dtYear->setCustomFormat("yyyy");
    ui_detail::PlaceTwips(dtYear, 1560, 360, 855, 315);

    fraOptions = frame(this, "fraOptions", "Options", 3360, 1800, 4035, 1695);
    // The options frame stays hidden until a report or group with kOptions is shown.
    fraOptions->hide();
    auto checkBox = [&](const char* name, const char* caption, int top) {
        auto* box = new controls::CheckBox(caption, fraOptions);
        box->setObjectName(name);
        ui_detail::PlaceTwips(box, 120, top, 1935, 255);
        return box;
    };
    chkSummary = checkBox("chkSummary", "Summary", 360);
    chkExecSummary = checkBox("chkExecSummary", "Executive Summary", 720);
    chkKPXOnly = checkBox("chkKPXOnly", "KPX Only", 1080);
    // KPX Only starts hidden and disabled; DisplayCriteria shows it only for report 18 and enables
    // it only when Summary is ticked.
    chkKPXOnly->hide();
    chkKPXOnly->setEnabled(false);
    const char* sorts[] = {"Sort by Customer", "Sort by FTM", "Sort by RSM", "Sort by Accrual"};
    for (int s = 0; s < 4; ++s) {
        auto* option = new controls::OptionButton(sorts[s], fraOptions);
        option->setObjectName(QString("optSorts_%1").arg(s));
        ui_detail::PlaceTwips(option, 2160, 240 + 360 * s, 1755, 255);
        optSorts.Add(s, option);
    }
    // The first sort is chosen by default.
    optSorts[0]->setChecked(true);

    // The criteria lists: a right-aligned caption in front of each.
    struct List { int labelIndex; const char* caption; controls::ZEVComboBox** combo; const char* name; int labelLeft;
                  int left; int top; int width; };
    // labelIndex pairs each caption with its list. Sales Manager sits to the right; the lower four
    // lists run full width under it.
    const List lists[] = {
        {0, "Sales Manager:", &ZEVCboManager, "ZEVCboManager", 3360, 4800, 5760, 2535},
        {1, "Distributor:", &ZEVCboDistro, "ZEVCboDistro", 0, 1080, 6120, 6255},
        {3, "Customer:", &ZEVCboRegion, "ZEVCboRegion", 0, 1080, 6480, 6255},
        {2, "KPX Batch:", &ZEVCboBatch, "ZEVCboBatch", 0, 1080, 6840, 6255},
        {5, "Tamber Batch:", &ZEVCboBatchTamber, "ZEVCboBatchTamber", 0, 1080, 7200, 6255},
    };
    QFont comboFont("MS Sans Serif");
    comboFont.setPointSizeF(8.25);
    for (const auto& l : lists) {
        Label1.Add(l.labelIndex, label(this, "Label1_" + std::to_string(l.labelIndex), l.caption, Qt::AlignRight,
                                       l.labelLeft, l.top, l.left - l.labelLeft - 60, 315));
        auto* combo = new controls::ZEVComboBox(this);
        combo->setObjectName(l.name);
        combo->setFont(comboFont);
        // The distributor can be typed, and emptied to mean none.
        if (l.combo == &ZEVCboDistro) combo->setEditable(true);
        ui_detail::PlaceTwips(combo, l.left, l.top, l.width, 315);
        *l.combo = combo;
    }

    cmdNext = new QPushButton("Next >>", this);
    cmdNext->setObjectName("cmdNext");
    ui_detail::PlaceTwips(cmdNext, 6120, 7800, 1215, 375);

    // The layout is fitted before the availability pass and before any handler is connected.
    fitTexts();

    showReportAvailability();

    for (int g = 0; g < 4; ++g)
        connect(Option2[g], &controls::OptionButton::Click, this, [this, g] { Option2_Click(g); });
    for (const auto& [index, option] : Option1)
        connect(option, &controls::OptionButton::Click, this, [this, i = index] { Option1_Click(i); });
    connect(chkSummary, &controls::CheckBox::Click, this, [this] { chkSummary_Click(); });
    connect(chkExecSummary, &controls::CheckBox::Click, this, [this] { chkExecSummary_Click(); });
    connect(ZEVCboDistro, &controls::ZEVComboBox::Validate, this, [this](bool& cancel) { ZEVCboDistro_Validate(cancel); });
    connect(ZEVCboDistro, &controls::ZEVComboBox::Click, this, [this] { ZEVCboDistro_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
}

fReports::~fReports() = default;

// Works in pixels. The report lists grow to their widest caption plus a gap, and the right-hand
// frames and manager list move right by the same amount. The sorts column starts after the widest
// check box, and the lower lists fill the space up to the right-hand column. The window only ever
// widens.
void fReports::fitTexts() {
    // The given places suit the original's narrow font: where a caption needs more room the
    // lists, the options frame and the window grow, and the right-hand column moves right.
    const int gap = forms::TwipsToPixels(120);
    int listWidth = fraBuilderRpt->width();
    for (const auto& [index, option] : Option1) listWidth = std::max(listWidth, option->x() + option->sizeHint().width() + gap);
    for (const auto& [index, option] : Option2) listWidth = std::max(listWidth, option->x() + option->sizeHint().width() + gap);
    // grow is 0 when every caption already fits; the right-hand column then keeps its place.
    const int grow = listWidth - fraBuilderRpt->width();
    for (auto* f : {fraRpt, fraBuilderRpt, fraRetailerRpt}) f->resize(listWidth, f->height());
    for (auto* list : {&Option1, &Option2})
        for (const auto& [index, option] : *list) option->resize(listWidth - option->x() - gap / 2, option->height());

    int boxWidth = chkSummary->width();
    for (auto* box : {chkSummary, chkExecSummary, chkKPXOnly}) boxWidth = std::max(boxWidth, box->sizeHint().width());
    for (auto* box : {chkSummary, chkExecSummary, chkKPXOnly}) box->resize(boxWidth, box->height());
    // The sorts keep their designed column unless the widest check box reaches into it.
    const int sortLeft = std::max(optSorts[0]->x(), chkSummary->x() + boxWidth + gap);
    int sortWidth = optSorts[0]->width();
    for (const auto& [index, option] : optSorts) sortWidth = std::max(sortWidth, option->sizeHint().width());
    for (const auto& [index, option] : optSorts) option->setGeometry(sortLeft, option->y(), sortWidth, option->height());
    const int rightWidth = std::max(fraOptions->width(), sortLeft + sortWidth + gap);
    // All three right-hand frames take one width, so the period, year and options frames stay
    // aligned.
    for (auto* f : {fraDateRange, fraYear, fraOptions}) f->setGeometry(f->x() + grow, f->y(), rightWidth, f->height());
    for (QWidget* w : {static_cast<QWidget*>(Label1[0]), static_cast<QWidget*>(ZEVCboManager)}) w->move(w->x() + grow, w->y());
    const int right = fraOptions->x() + fraOptions->width();
    // The captions of the lower lists share one column wide enough for the longest
    // ("Tamber Batch:"); the lists start right after it and end at the right-hand column.
    int captionWidth = 0;
    for (int i : {1, 2, 3, 5}) captionWidth = std::max(captionWidth, Label1[i]->sizeHint().width());
    // The lists never start left of their designed position, even when the captions are narrow.
    const int captionLeft = gap / 2, listLeft = std::max(ZEVCboRegion->x(), captionLeft + captionWidth + gap / 2);
    for (int i : {1, 2, 3, 5}) Label1[i]->setGeometry(captionLeft, Label1[i]->y(), captionWidth, Label1[i]->height());
    for (auto* combo : {ZEVCboDistro, ZEVCboRegion, ZEVCboBatch, ZEVCboBatchTamber})
        combo->setGeometry(listLeft, combo->y(), right - listLeft, combo->height());
    ZEVCboManager->resize(right - ZEVCboManager->x(), ZEVCboManager->height());
    const int managerWidth = std::max(Label1[0]->width(), Label1[0]->sizeHint().width());
    // The manager caption is right-aligned to end half a gap before its list, and it is never
    // narrower than designed.
    Label1[0]->setGeometry(ZEVCboManager->x() - gap / 2 - managerWidth, Label1[0]->y(), managerWidth, Label1[0]->height());
    // The period pickers show a two-digit month and day in full: "To" and the end picker
    // move right when the pickers need more room.
    for (auto* picker : {dtRangeStart, dtRangeEnd, dtYear})
        picker->resize(std::max(picker->width(), picker->sizeHint().width()), picker->height());
    // "To" is moved to start after the start picker, and the end picker after "To"; neither moves
    // left.
    lblDateRange[1]->move(std::max(lblDateRange[1]->x(), dtRangeStart->x() + dtRangeStart->width()), lblDateRange[1]->y());
    dtRangeEnd->move(std::max(dtRangeEnd->x(), lblDateRange[1]->x() + lblDateRange[1]->width()), dtRangeEnd->y());
    cmdNext->move(right - cmdNext->width(), cmdNext->y());
    // The window only grows wider; its height stays as designed.
    setFixedSize(std::max(width(), right + gap), height());

    // The frames' captions stand above their borders here: contents placed right under the
    // caption move down clear of the border.
    for (auto* f : findChildren<QGroupBox*>()) {
        const auto children = f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int top = f->height();
        for (auto* w : children) top = std::min(top, w->y());
        const int below = std::max(0, f->contentsRect().top() + gap / 4 - top);
        for (auto* w : children) w->move(w->x(), w->y() + below);
    }
}

void fReports::showReportAvailability() {
    // A report option is enabled only when a run is found for its index.
    for (const auto& [index, option] : Option1) {
        const bool available = reports::FindReportRun(index) != nullptr;
        option->setEnabled(available);
        option->setToolTip(available ? QString() : kNotAvailable);
    }
    // Of the groups, only the mill allocation option depends on a run being present.
    const bool mill = reports::FindMillAllocationRun() != nullptr;
    Option2[2]->setEnabled(mill);
    Option2[2]->setToolTip(mill ? QString() : kNotAvailable);
}

// ---- read back by the reports ----

int32_t fReports::RegionID() const { return chosenID(ZEVCboRegion); }
int32_t fReports::DistributorID() const { return chosenID(ZEVCboDistro); }
int32_t fReports::ManagerID() const { return chosenID(ZEVCboManager); }
// Returns false for an index with no sort option.
bool fReports::SortOption(int index) const { return optSorts.Contains(index) && optSorts[index]->isChecked(); }
basic::Date fReports::PeriodStart() const { return dtRangeStart->date(); }
basic::Date fReports::PeriodEnd() const { return dtRangeEnd->date(); }
basic::Date fReports::ReportYear() const { return dtYear->date(); }
basic::Variant fReports::BatchID() const { return ZEVCboBatch->Value(); }
basic::Variant fReports::TamberBatchID() const { return ZEVCboBatchTamber->Value(); }

std::string fReports::TemplateFolder() const {
    const Variant folder = gAppSetting().TemplateDir();
    // An empty setting gives an empty folder.
    return folder.isEmpty() ? std::string() : basic::CStr(folder);
}
// Takes its argument and does nothing.
void fReports::BenchmarkStatus(int32_t) {}

// Returns false for indices that have no option, such as 2 to 5.
bool fReports::chosen(int index) const { return Option1.Contains(index) && Option1[index]->isChecked(); }

// Returns the first checked report in the shown list, searching 17 to 28 in the retailer list and
// 0 to 7 in the builder list. It returns -1 when neither list is shown (the mill and reduction
// groups) or nothing is checked.
int fReports::SelectedReportIndex() const {
    auto first = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (chosen(i)) return i;
        return -1;
    };
    if (!fraRetailerRpt->isHidden()) return first(17, 28);
    if (!fraBuilderRpt->isHidden()) return first(0, 7);
    return -1;
}

// Only the checked sort counts; it gives -1 when that sort is hidden or disabled.
int32_t fReports::SelectedSortIndex() const {
    for (const auto& [index, option] : optSorts)
        if (option->isChecked()) return !option->isHidden() && option->isEnabled() ? index : -1;
    return -1;
}

// ---- loading and closing ----

void fReports::Form_Load() {
    try {
        LedgraForm::DisplayColors(*this);
        // Inside a frame the frame's own panel shows through the options, boxes and captions.
        for (auto* f : findChildren<QGroupBox*>())
            for (auto* w : f->findChildren<QWidget*>())
                if (w->autoFillBackground() && !qobject_cast<QGroupBox*>(w)) w->setAutoFillBackground(false);
        gReportsFormOpen = true;
        showReportAvailability();
        const basic::Date today = basic::Date::today();
        // The period starts on the first day of this year and ends on day 0 of next month, which
        // DateSerial turns into the last day of this month.
        dtRangeStart->setValue(basic::DateSerial(today.year(), 1, 1));
        dtRangeEnd->setValue(basic::DateSerial(today.year(), today.month() + 1, 0));
        dtYear->setValue(basic::DateSerial(today.year(), 1, 1));
        // The group steps run before the lists are loaded. The distributor list is then loaded
        // before the customer list is refreshed from scratch, with no kept selection.
        GroupSteps(0);
        LedgraForm::LoadRegionPicklistCombo(*ZEVCboDistro, "D", 0, false);
        RefreshRegionCombo(false, false);
        LedgraForm::LoadFTManagersEnhancedCombo(*ZEVCboManager, true);
        LedgraForm::LoadImportBatchCombo(*ZEVCboBatch, false, "KPX");
        // The KPX batches are loaded here; ReportSteps reloads the same list for KPX or Rovell
        // each time one of those reports is chosen.
        LedgraForm::LoadTamberBatchCombo(*ZEVCboBatchTamber, false);
    } catch (...) { FrameWork::ReportFatalError("[fReports_Form_Load]"); }
}

// Only lowers the flag; unloading is never refused.
void fReports::Form_QueryUnload(bool&, int) { gReportsFormOpen = false; }

// ---- the group, report, summary and distributor steps ----

void fReports::Option2_Click(int index) {
    try { GroupSteps(index); } catch (...) { FrameWork::ReportFatalError("[fReports_Option2_Click]"); }
}

// Every step goes through groupStep, so a missing object skips only that step. The builder group
// sets type "B" and the retailer group "R"; the mill and reduction groups leave the type as it
// was. The customer list is always reloaded at the end.
void fReports::GroupSteps(int group) {
    switch (group) {
    case 0:
        groupStep([&] { fraRetailerRpt->hide(); });
        groupStep([&] { fraBuilderRpt->show(); });
        mRegionTypeCode_ = "B";
        groupStep([&] { ReportSteps(SelectedReportIndex()); });
        // The customer list is disabled while Executive Summary is ticked.
        groupStep([&] { ZEVCboRegion->setEnabled(ExecSummary() == 0); });
        groupStep([&] {
            ZEVCboDistro->setEnabled(false);
            ZEVCboDistro->hide();
        });
        break;
    case 1:
        groupStep([&] { fraBuilderRpt->hide(); });
        groupStep([&] { fraRetailerRpt->show(); });
        mRegionTypeCode_ = "R";
        groupStep([&] { ReportSteps(SelectedReportIndex()); });
        groupStep([&] {
            ZEVCboRegion->setEnabled(ExecSummary() == 0);
            ZEVCboDistro->setEnabled(ExecSummary() == 0);
        });
        break;
    case 2:
        groupStep([&] {
            fraBuilderRpt->hide();
            fraRetailerRpt->hide();
        });
        // With only kOptions set, DisplayCriteria hides both date frames. For the reduction group
        // it then hides the options again and shows only the period.
        groupStep([&] { DisplayCriteria(kOptions, kWholeDisplay, false); });
        groupStep([&] { SummarySteps(); });
        groupStep([&] {
            ZEVCboDistro->setEnabled(false);
            ZEVCboDistro->hide();
        });
        break;
    case 3:
        groupStep([&] {
            fraBuilderRpt->hide();
            fraRetailerRpt->hide();
        });
        groupStep([&] { DisplayCriteria(kOptions, kWholeDisplay, false); });
        break;
    default:
        break;
    }
    // The distributor filter is ignored while the distributor list is hidden.
    groupStep([&] { RefreshRegionCombo(ZEVCboDistro->isHidden(), true); });
}

void fReports::Option1_Click(int index) {
    try { ReportSteps(index); } catch (...) { FrameWork::ReportFatalError("[fReports_Option1_Click]"); }
}

// Maps the report to its criteria bits, with the year alone as the default. For example, Accrual
// Rebates (6 or 24) needs a manager, a customer, the options and a period.
void fReports::ReportSteps(int index) {
    int32_t criteria = kYear;
    switch (index) {
    case 18: case 19: criteria = kCustomer | kOptions | kPeriod; break;
    case 0: case 21: criteria = kCustomer | kPeriod; break;
    case 1: case 22: criteria = kPeriod; break;
    case 23:
        // The batch list serves both KPX and Rovell, so it is reloaded with the matching source
        // each time.
        LedgraForm::LoadImportBatchCombo(*ZEVCboBatch, false, "KPX");
        criteria = kKPXBatch;
        break;
    case 27: criteria = kTamberBatch; break;
    case 28:
        LedgraForm::LoadImportBatchCombo(*ZEVCboBatch, false, "ROV");
        criteria = kRovellBatch;
        break;
    case 6: case 24: criteria = kManager | kCustomer | kOptions | kPeriod; break;
    case 7: case 25: criteria = kManager | kCustomer | kYear; break;
    default: break;
    }
    DisplayCriteria(criteria, kWholeDisplay, false);
    RefreshRegionCombo(ZEVCboDistro->isHidden(), true);
    // The second sort reads "Sort by State" only for report 18.
    optSorts[1]->setText(index == 18 ? "Sort by State" : "Sort by FTM");
}

// The last argument is unused. In the year-only and period-only modes only the two date frames
// change; the whole display applies every bit below.
void fReports::DisplayCriteria(int32_t criteria, int mode, bool) {
    try {
        if (mode == kYearOnly || mode == kPeriodOnly) {
            fraYear->setVisible(mode == kYearOnly);
            fraDateRange->setVisible(mode == kPeriodOnly);
            return;
        }
        fraOptions->setVisible((criteria & kOptions) != 0);
        // The year wins when both bits are set; with neither, both frames hide unless the
        // reduction group shows the period.
        if (criteria & kYear) {
            fraDateRange->hide();
            fraYear->show();
        } else if (criteria & kPeriod) {
            fraYear->hide();
            fraDateRange->show();
        } else {
            fraYear->hide();
            fraDateRange->hide();
            if (reductionGroup()) {
                fraOptions->hide();
                fraDateRange->show();
            }
        }
        // In the mill group Summary reads "Payments", and Executive Summary is cleared and hidden.
        if (millGroup()) {
            chkSummary->setText("Payments");
            chkExecSummary->setValue(0);
            chkExecSummary->hide();
        } else if (chosen(7) || chosen(25)) {
            // The incentive forms cover the year before the one chosen: next year by default.
            dtYear->setValue(basic::DateSerial(basic::Date::today().year() + 1, 1, 1));
        } else if (!reductionGroup()) {
            chkSummary->setText("Summary");
            // Report 19 has no executive summary, so it is hidden and cleared.
            chkExecSummary->setVisible(!chosen(19));
            if (chosen(19)) chkExecSummary->setValue(0);
            chkKPXOnly->setVisible(chosen(18));
            // KPX Only is enabled only while Summary is ticked.
            chkKPXOnly->setEnabled(Summary() == 1);
            DisplaySortOptions(true, false);
        }
        // The earlier call hid the sorts; with the options frame shown they are worked out again
        // unhidden, and this second call sets the final state.
        if (!fraOptions->isHidden()) DisplaySortOptions(false, false);
        const bool batch = (criteria & (kKPXBatch | kRovellBatch)) != 0;
        ZEVCboBatch->setVisible(batch);
        Label1[2]->setVisible(batch);
        ZEVCboBatchTamber->setVisible((criteria & kTamberBatch) != 0);
        Label1[5]->setVisible((criteria & kTamberBatch) != 0);
        const bool customer = (criteria & kCustomer) != 0;
        ZEVCboRegion->setVisible(customer);
        Label1[3]->setVisible(customer);
        ZEVCboRegion->setEnabled(ExecSummary() == 0);
        // The distributor list appears only for report 18 outside the builder group, and only
        // while the customer list is shown.
        const bool salesDistributor = mRegionTypeCode_ != "B" && chosen(18);
        ZEVCboDistro->setVisible(customer && salesDistributor);
        Label1[1]->setVisible(customer && salesDistributor);
        ZEVCboDistro->setEnabled(salesDistributor && ExecSummary() == 0);
        ZEVCboManager->setVisible((criteria & kManager) != 0);
        Label1[0]->setVisible((criteria & kManager) != 0);
    } catch (...) { basic::Reraise("[fReports_DisplayCriteria]"); }
}

// Report 19, the mill group and report 18 always hide the general sorts. For report 18, sorts 0
// and 1 are shown and enabled only while Executive Summary is off. If the checked sort ends up
// hidden or disabled, the first visible one is checked; when none is visible, nothing changes.
void fReports::DisplaySortOptions(bool hide, bool disable) {
    hide = hide || chosen(19) || millGroup() || chosen(18);
    disable = disable || ExecSummary() == 1;
    const bool salesSorts = chosen(18) && ExecSummary() == 0;
    int firstVisible = -1;
    for (int s = 0; s <= 3; ++s) {
        bool visible, enabled;
        if (chosen(18) && s <= 1) {
            visible = enabled = salesSorts;
        } else {
            visible = !hide;
            enabled = !disable;
        }
        optSorts[s]->setVisible(visible);
        optSorts[s]->setEnabled(enabled);
        if (visible && firstVisible < 0) firstVisible = s;
    }
    if (firstVisible < 0) return;
    // Finds the checked sort, searching from the last, and moves the choice only when that sort is
    // unusable.
    for (int s = 3; s >= 0; --s) {
        if (!optSorts[s]->isChecked()) continue;
        if (optSorts[s]->isHidden() || !optSorts[s]->isEnabled()) optSorts[firstVisible]->setChecked(true);
        break;
    }
}

// The retailer list can be filtered by distributor and can keep its selection; the other types
// always load unfiltered without keeping the selection.
void fReports::RefreshRegionCombo(bool ignoreDistributor, bool keepSelection) {
    if (mRegionTypeCode_ == "R")
        LedgraForm::LoadRegionPicklistCombo(*ZEVCboRegion, "R", ignoreDistributor ? 0 : DistributorID(), keepSelection);
    else
        LedgraForm::LoadRegionPicklistCombo(*ZEVCboRegion, mRegionTypeCode_, 0, false);
}

void fReports::chkSummary_Click() {
    try { SummarySteps(); } catch (...) { FrameWork::ReportFatalError("[fReports_chkSummary_Click]"); }
}

// In the mill group a ticked Summary shows the year, otherwise the period, and Executive Summary
// is cleared. KPX Only is enabled only while shown and summarised, and is cleared whenever it is
// disabled.
void fReports::SummarySteps() {
    if (millGroup()) {
        DisplayCriteria(0, Summary() == 1 ? kYearOnly : kPeriodOnly, true);
        chkExecSummary->setValue(0);
        chkExecSummary->hide();
    }
    chkKPXOnly->setEnabled(!chkKPXOnly->isHidden() && Summary() == 1);
    if (!chkKPXOnly->isEnabled()) chkKPXOnly->setValue(0);
    if (!fraOptions->isHidden()) DisplaySortOptions(false, millGroup() || ExecSummary() == 1);
}

void fReports::chkExecSummary_Click() {
    try { ExecSummarySteps(); } catch (...) { FrameWork::ReportFatalError("[fReports_chkExecSummary_Click]"); }
}

// In the mill group with Summary ticked, Executive Summary switches from the year to the period.
// For reports 18, 24 and 6 it disables the customer and distributor lists.
void fReports::ExecSummarySteps() {
    if (millGroup()) {
        if (Summary() == 1) {
            fraDateRange->setVisible(ExecSummary() == 1);
            fraYear->setVisible(ExecSummary() == 0);
        }
    } else if (chosen(18) || chosen(24) || chosen(6)) {
        ZEVCboRegion->setEnabled(ExecSummary() == 0);
        ZEVCboDistro->setEnabled(ExecSummary() == 0);
    }
    if (!fraOptions->isHidden()) DisplaySortOptions(false, millGroup() || ExecSummary() == 1);
}

void fReports::ZEVCboDistro_Validate(bool&) {
    try {
        // Emptied text becomes Null, so DistributorID() gives 0 when the customer list is
        // reloaded.
        if (ZEVCboDistro->Text().empty()) ZEVCboDistro->setValue(Variant::Null());
        LedgraForm::LoadRegionPicklistCombo(*ZEVCboRegion, mRegionTypeCode_, DistributorID(), true);
    } catch (...) { FrameWork::ReportFatalError("[fReports_ZEVCboDistro_Validate]"); }
}

void fReports::ZEVCboDistro_Click() {
    try {
        LedgraForm::LoadRegionPicklistCombo(*ZEVCboRegion, mRegionTypeCode_, DistributorID(), true);
    } catch (...) { FrameWork::ReportFatalError("[fReports_ZEVCboDistro_Click]"); }
}

// ---- running a report ----

std::string ReportRunErrorText(int32_t number, const std::string& description) {
    // The message starts with the error number's text and puts the description two lines below it.
    return "Run-time error '" + FrameWork::ErrorNumberText(number) + "':\n\n" + description;
}

void fReports::cmdNext_Click() {
    std::string path;
    try {
        ui::BusyPointer busy(*this);
        // path is empty when a criterion is missing, no run is found, or the run gives no file.
        path = RunChosenReport();
    } catch (...) {
        // A failed run is reported and the window stays as the user left it, criteria and all,
        // so the next try starts from there; nothing of the run was saved.
        const basic::Error e = ReportRunError("[ReportsAccess_cmdNext_Click]");
        forms::MsgBox(ReportRunErrorText(e.number(), e.description()), forms::vbOKOnly | forms::vbCritical);
        return;
    }
    try {
        // The question is asked only when a report file was produced.
        if (!path.empty() &&
            forms::MsgBox("Report Generated.  Do you want to open this report now?",
                          forms::vbYesNo | forms::vbInformation, "Success") == forms::vbYes) {
            std::string opened = path;
            ExcelGeneric::LaunchExcel(opened);
        }
    } catch (...) { FrameWork::ReportFatalError("[ReportsAccess_cmdNext_Click]"); }
}

std::string fReports::RunChosenReport() {
    BenchmarkStatus(0);
    // The sort index is reset before every run.
    sortIndex_ = 0;
    const int index = SelectedReportIndex();
    // A missing criterion stops the run with a message, and nothing runs.
    const std::string problem = CriteriaProblem(index);
    if (!problem.empty()) {
        forms::MsgBox(problem, forms::vbOKOnly);
        return "";
    }
    // A hidden distributor list is cleared, so its ID reads as 0 during the run.
    if (ZEVCboDistro->isHidden()) ZEVCboDistro->setValue(Variant::Null());
    return RunReport(index);
}

// Returns an empty text when the criteria are complete. For reports 18 and 19 with no customer and
// Executive Summary off, a chosen distributor or an unticked Summary is a problem; no distributor
// with Summary ticked runs over all customers.
std::string fReports::CriteriaProblem(int index) const {
    switch (index) {
    case 0: case 21:
        if (RegionID() == 0) return "Please select a valid region.";
        break;
    case 18: case 19:
        // Without a customer the sales report runs only over all customers or as an
        // executive summary.
        if (RegionID() == 0 && ExecSummary() == 0 && (DistributorID() != 0 || Summary() == 0))
            return "Please select a valid region.";
        break;
    case 23:
        if (ZEVCboBatch->Value().isNull()) return "Please select a KPX Import Batch.";
        break;
    case 27:
        if (ZEVCboBatchTamber->Value().isNull()) return "Please select a Tamber Import Batch.";
        break;
    case 28:
        if (ZEVCboBatch->Value().isNull()) return "Please select a Rovell Import Batch.";
        break;
    default:
        break;
    }
    return "";
}

// A chosen report runs its own run; otherwise the mill and reduction groups run theirs. A report
// or mill run that cannot be found returns "" with no message.
std::string fReports::RunReport(int index) {
    if (index >= 0) {
        const reports::ReportRun* run = reports::FindReportRun(index);
        return run ? (*run)(*this) : std::string();
    }
    if (millGroup()) {
        const reports::ReportRun* run = reports::FindMillAllocationRun();
        return run ? (*run)(*this) : std::string();
    }
    // The reduction export takes the chosen period and the template folder.
    if (reductionGroup()) return reports::RunReductionExport(PeriodStart(), PeriodEnd(), TemplateFolder(), this);
    forms::MsgBox("Please select a report. ", forms::vbOKOnly);
    return "";
}
