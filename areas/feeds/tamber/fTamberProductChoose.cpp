/*
 * Configures the shared product chooser for Tamber: its name, caption, description field, tab
 * stops and a callback that lists every TamberProduct row through gDB().
 */
#include "areas/feeds/tamber/fTamberProductChoose.h"

#include "data/clsDB.h"

namespace {

feeds::ProductChooseFeed tamberProductChooseFeed() {
    feeds::ProductChooseFeed feed;
    feed.name = "fTamberProductChoose";
    feed.caption = "Select Tamber Product";
    feed.descField = "TamberProductDesc";
    feed.tabStops = {24, 120, 0};
    feed.allProducts = [] { return gDB().GetAllTamberProduct(); };
    return feed;
}

}  // namespace

fTamberProductChoose::fTamberProductChoose() : feeds::ProductChooseForm(tamberProductChooseFeed()) {}
