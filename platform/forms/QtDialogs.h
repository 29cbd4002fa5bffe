#pragma once
// The Qt side of the dialog seam: the provider that shows Qt's message box, input dialog,
// file and print dialogs. Start-up installs it (forms::SetDialogProvider); tests use a script.
#include <memory>

#include "platform/forms/Dialogs.h"

namespace forms {

std::shared_ptr<DialogProvider> MakeQtDialogProvider();

}  // namespace forms
