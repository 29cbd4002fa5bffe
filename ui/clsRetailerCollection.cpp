/*
 * Serves each root's region list from the map, reading it through gDB only on a miss. Each step
 * re-raises failures with its own tag.
 */
#include "ui/clsRetailerCollection.h"

#include "data/clsDB.h"
#include "platform/basic/Error.h"

std::string clsRetailerCollection::GetRetailerRegionIDs(int32_t rootID) {
    try {
        const std::string key = "K" + std::to_string(rootID);
        // Root 42 becomes key "K42". The first call reads and stores the list; later calls return
        // a copy of the stored string.
        return groups_.count(key) ? GetGroup(key) : AddGroup(key, rootID);
    } catch (...) { basic::Reraise("[clsRetailerCollection_GetRetailerRegionID]"); }
}

const std::string& clsRetailerCollection::GetGroup(const std::string& key) const {
    try {
        return groups_.at(key);
    } catch (...) { basic::Reraise("[clsRetailerCollection_GetGroup]"); }
}

const std::string& clsRetailerCollection::AddGroup(const std::string& key, int32_t rootID) {
    try {
        // A failed read adds nothing, so the next request reads again.
        return groups_.emplace(key, gDB().GetRetailerRegionTree_FlatString(rootID)).first->second;
    } catch (...) { basic::Reraise("[clsRetailerCollection_AddGroup]"); }
}
