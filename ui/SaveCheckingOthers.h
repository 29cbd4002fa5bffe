#pragma once
// The window side of two people saving one record. A record saved whole refuses to overwrite a
// change another user stored since the window loaded it (data/StoredRowCheck.h); the window
// then asks its user what to do, once, in one place:
//
//     if (!ui::SaveCheckingOthers(this, {
//             .save = [&] { storePanel(); record->UpdateRow(); },
//             .storeMine = [&] { record->AcceptStoredRow(); },
//             .reload = [&] { showRecordAgainKeepingTyping(); }}))
//         return;
//
// The question names the record and the cause; its answers:
//   Yes     store the user's version over the other user's change: storeMine, then save again
//           (asked again when yet another change came in between);
//   No      reload the record as it is stored now (the window keeps what the user typed where
//           it can, see PanelTyping);
//   Cancel  nothing: the user is back at their changes, which are not stored.
// A record another user deleted is told, nothing is stored, and `gone` (when given) shows what
// is stored instead (the window's list read again): the window holds no such record any more,
// so no command may go on with it. Any other error reaches the caller unchanged.
//
// Call it outside any unit of work: the save opens its own (which joins none, so the question
// is asked after it rolled back).
#include <functional>
#include <map>
#include <string>

#include "platform/basic/Variant.h"

class QWidget;

namespace ui {

struct SaveWithOthers {
    std::function<void()> save;
    std::function<void()> storeMine;
    std::function<void()> reload;
    std::function<void()> gone = {};
};

// How a save ended, for a window whose next step differs between the two saves that did not
// go through.
enum class SaveEnd {
    Stored,   // stored (at once, or after the user chose to store their version)
    Kept,     // not stored, the record still shown: Cancel, or No (shown as stored now)
    Gone,     // not stored: another user deleted it (told, and `gone` ran)
};
SaveEnd SaveCheckingOthersEnd(QWidget* owner, const SaveWithOthers& steps);

// True when the save went through (at once, or after the user chose to store their version);
// false for Cancel, No and a record another user deleted.
inline bool SaveCheckingOthers(QWidget* owner, const SaveWithOthers& steps) {
    return SaveCheckingOthersEnd(owner, steps) == SaveEnd::Stored;
}

// The question asked when another user changed the record `described` ("Retailer "Acme" was
// changed by another user since you opened it."), for tests and the windows' own texts.
std::string ChangedByOtherQuestion(const std::string& described);

// What the user typed into a window's boxes, lists, check boxes and date pickers, kept across a
// reload: the window notes the controls as shown after each load (Shown); Reload notes them as
// the user left them, reloads, and gives every control the user had changed their value back
// over the reloaded one, so the rest show what is stored now.
class PanelTyping {
public:
    void Shown(QWidget* panel);
    // `reload` shows the record as stored now (and may call Shown).
    void Reload(QWidget* panel, const std::function<void()>& reload);

private:
    static std::map<QWidget*, basic::Variant> values(QWidget* panel);
    std::map<QWidget*, basic::Variant> shown_;
};

}  // namespace ui
