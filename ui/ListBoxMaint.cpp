/*
 * Sets a list box's tab stops from 32-bit values, narrowing them to int. An empty list raises a
 * subscript error, and every failure is rethrown with the routine's tag.
 */
#include "ui/ListBoxMaint.h"

#include "platform/basic/Error.h"
#include "platform/controls/ListBox.h"

namespace ListBoxMaint {

void ListBoxSetTabStops(controls::ListBox& list, const std::vector<int32_t>& stops) {
    try {
        if (stops.empty()) basic::Raise(basic::err::SubscriptOutOfRange, "ListBoxMaint", "Subscript out of range");
        list.setTabStops(std::vector<int>(stops.begin(), stops.end()));
    } catch (...) { basic::Reraise("[ListBoxMaint.ListBoxSetTabStops]"); }
}

}  // namespace ListBoxMaint
