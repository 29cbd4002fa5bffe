// The Tamber review window's ways to the feed's other windows: the ship-to chooser and the
// add-ship-to dialog for a line, the ship-to and product windows.
#include "areas/feeds/tamber/fTamberSalesEntry.h"

void fTamberSalesEntry::createShipTo(long) {}

void fTamberSalesEntry::chooseShipTo(long) {}

void fTamberSalesEntry::showProducts() {}

void fTamberSalesEntry::showShipTos() {}
