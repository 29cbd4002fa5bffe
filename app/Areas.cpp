// The one list of the program's areas. An area adds one line here: the call that registers
// its main-panel button, for example
//     fMain::RegisterArea("cmdRetail", [] { forms::Default<fRetailEdit>().Show(); });
// or a registration function of its own folder (customers::RegisterRetailers()).
// A button whose area is not listed stays disabled and says so in its tool tip.
#include "app/Areas.h"

#include "app/fMain.h"
#include "customers/fRetailEdit.h"
#include "reports/fReports.h"

void RegisterAreas() {
    fMain::ClearAreas();
    fMain::RegisterArea("cmdRetail", [] { forms::Default<fRetailEdit>().Show(); });
    fMain::RegisterArea("cmdReports", [] { forms::Default<fReports>().Show(); });
}
