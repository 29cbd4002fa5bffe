/*
 * Runs a save and settles with the user a row that another user changed or deleted meanwhile; it
 * also keeps what the user typed across a reload. SaveCheckingOthersEnd loops over the save until
 * it is stored or the user stops it. PanelTyping notes the panel's values after each load (Shown),
 * and Reload compares those with what the user left to decide which controls get their typed value
 * back.
 */
#include "ui/SaveCheckingOthers.h"

#include <QWidget>

#include "common/forms/FrameWorkForms.h"
#include "data/StoredRowCheck.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Dialogs.h"

namespace ui {

namespace {
constexpr const char* kTitle = "Changed by Another User";
}  // namespace

std::string ChangedByOtherQuestion(const std::string& described) {
    return described +
           "\r\n\r\nDo you want to store your version anyway?\r\n"
           "Yes stores your version over the other user's changes. No shows the record as it is stored now, with "
           "what you typed kept where it can be. Cancel goes back to your changes without storing them.";
}

SaveEnd SaveCheckingOthersEnd(QWidget* owner, const SaveWithOthers& steps) {
    // The loop repeats only after Yes: storeMine runs and the save is tried again, and a newer
    // change asks again.
    for (;;) {
        try {
            steps.save();
            return SaveEnd::Stored;
        } catch (const basic::Error& e) {
            // A deleted row is checked first. Any error other than the two row checks passes to
            // the caller unchanged.
            if (e.number() == kRecordDeletedByOther) {
                FrameWork::ReportChangedByOther(e);
                if (steps.gone) steps.gone();
                return SaveEnd::Gone;
            }
            if (e.number() != kRecordChangedByOther) throw;
            // Cancel is the default button, so pressing Enter neither overwrites the other user's
            // change nor reloads.
            switch (forms::MsgBox(ChangedByOtherQuestion(e.description()),
                                  forms::vbYesNoCancel | forms::vbExclamation | forms::vbDefaultButton3, kTitle, owner)) {
            case forms::vbYes:
                steps.storeMine();
                continue;
            case forms::vbNo:
                steps.reload();
                return SaveEnd::Kept;
            // Cancel, or any other answer, stores nothing and leaves the panel as the user left
            // it.
            default:
                return SaveEnd::Kept;
            }
        }
    }
}

std::map<QWidget*, basic::Variant> PanelTyping::values(QWidget* panel) {
    std::map<QWidget*, basic::Variant> values;
    for (auto* box : panel->findChildren<controls::TextBox*>()) values[box] = basic::Variant(box->Text());
    for (auto* box : panel->findChildren<controls::MultiLineTextBox*>()) values[box] = basic::Variant(box->Text());
    for (auto* box : panel->findChildren<controls::ZEVComboBox*>()) values[box] = box->Value();
    // The check box's value is wrapped as a Variant so that all five kinds compare the same way in
    // Reload.
    for (auto* box : panel->findChildren<controls::CheckBox*>()) values[box] = basic::Variant(int32_t{box->Value()});
    for (auto* picker : panel->findChildren<controls::DTPicker*>()) values[picker] = picker->Value();
    return values;
}

void PanelTyping::Shown(QWidget* panel) { shown_ = values(panel); }

void PanelTyping::Reload(QWidget* panel, const std::function<void()>& reload) {
    const auto typed = values(panel);
    // The shown values are copied first because reload may call Shown and replace shown_.
    const auto shownBefore = shown_;
    reload();
    // Only the controls the panel has now are touched (the maps' keys are never followed).
    for (const auto& [control, reloaded] : values(panel)) {
        const auto before = typed.find(control);
        const auto shown = shownBefore.find(control);
        // A control missing before, or never noted, is skipped. So is one whose typed value equals
        // what was shown: if "A" was shown and left as "A", the reloaded "B" stays, while a typed
        // "C" replaces it.
        if (before == typed.end() || shown == shownBefore.end() || before->second == shown->second) continue;
        const basic::Variant& value = before->second;
        if (auto* box = qobject_cast<controls::TextBox*>(control)) box->setText(basic::CStr(value));
        else if (auto* text = qobject_cast<controls::MultiLineTextBox*>(control)) text->setText(basic::CStr(value));
        else if (auto* combo = qobject_cast<controls::ZEVComboBox*>(control)) combo->setValue(value);
        else if (auto* check = qobject_cast<controls::CheckBox*>(control)) check->setValue(value.toLong());
        else if (auto* picker = qobject_cast<controls::DTPicker*>(control)) picker->setValue(value);
    }
}

}  // namespace ui
