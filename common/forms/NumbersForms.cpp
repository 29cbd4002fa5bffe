// The digits-only switch of a text box: a filter on the keys typed into it.
#include <QKeyEvent>
#include <QLineEdit>

#include "common/forms/NumbersForms.h"
#include "platform/basic/Error.h"

namespace {

// ForceTextBoxNumeric finds a filter it installed earlier by this object name, so a box never gets
// a second filter.
constexpr const char* kFilterName = "ledgraDigitsOnly";

class DigitsOnly : public QObject {
public:
    explicit DigitsOnly(QObject* parent) : QObject(parent) { setObjectName(kFilterName); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Returning true swallows the key. Printable non-digits are dropped, while Backspace,
            // arrows and other keys with empty or non-printable text pass.
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

namespace Numbers {

void ForceTextBoxNumeric(QLineEdit* box, bool on) {
    try {
        if (!box) basic::Raise(basic::err::ObjectVariableNotSet, "", "Object variable or With block variable not set");
        QObject* existing = box->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly);
        if (on && !existing) box->installEventFilter(new DigitsOnly(box));
        // Deleting the filter object also takes it off the box's event filters, because Qt removes
        // a filter that is destroyed.
        if (!on && existing) delete existing;
    } catch (...) { basic::Reraise("[Numbers.ForceTextBoxNumeric]"); }
}

}  // namespace Numbers
