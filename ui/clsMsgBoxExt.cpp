/*
 * Shows the shared fMsgboxYesNoAll modally with the prompt and caption, reads its button, then
 * unloads it.
 */
#include "ui/clsMsgBoxExt.h"

#include <QPointer>

#include "platform/forms/Dialogs.h"
#include "ui/fMsgboxYesNoAll.h"

int16_t clsMsgBoxExt::DisplayMsgBoxYesNoAll(const std::string& prompt, const std::string& title) const {
    try {
        QPointer<fMsgboxYesNoAll> box = &forms::Default<fMsgboxYesNoAll>();
        box->setPrompt(prompt);
        box->setCaption(title);
        box->ShowModal();
        // The QPointer turns null if the box was destroyed during the modal show.
        const int16_t result = box ? box->ButtonResult() : static_cast<int16_t>(forms::vbNo);
        if (box) box->Unload();
        return result;
    } catch (...) { basic::Reraise("[clsMsgBoxExt_DisplayMsgBox]"); }
}
