#pragma once
// "Select Tamber Product" (areas/feeds/ProductDialogs.h): the Tamber product map, for the manual
// Tamber line dialog's "Select" button. Made for each use and unloaded after it:
//     auto* chooser = new fTamberProductChoose();
//     chooser->Load();
//     chooser->ShowModal();
//     if (!chooser->FormCancel()) { const int32_t code = chooser->MajorMinorID(); … }   // -1: none
//     chooser->Unload();
// No default or cancel button; the close box gives no code and no cancel (FormCancel false,
// MajorMinorID -1).
#include "areas/feeds/ProductDialogs.h"

class fTamberProductChoose : public feeds::ProductChooseForm {
    Q_OBJECT
public:
    fTamberProductChoose();
};
