#pragma once
// The IDs of every region of a retailer's subtree (the root, its divisions and its stores), read
// from the database once per root and kept for the cache's life: a feed import holds one for its
// run and hands a root's list to each ship-to it matches. Regions added under a root after its
// first request are not in its list until a new cache is made.
#include <cstdint>
#include <string>
#include <unordered_map>

class clsRetailerCollection {
public:
    // The decimal IDs of the subtree in the tree reader's pre-order, root first, joined by ", ".
    std::string GetRetailerRegionIDs(int32_t rootID);

private:
    const std::string& GetGroup(const std::string& key) const;
    const std::string& AddGroup(const std::string& key, int32_t rootID);

    // "K" + the root's ID → its list.
    std::unordered_map<std::string, std::string> groups_;
};
