/*
 * Dispatches a named event to the matching pure virtual member through a static table built on the
 * first call. The row, column and key are unpacked from the event's values.
 */
#include "areas/admin/IfrmSystemManagers.h"

#include <functional>
#include <map>

#include "platform/basic/Error.h"

namespace {
int32_t arg(const forms::EventArgs& args, size_t i) {
    // A missing value reads as 0, so an event raised without its row and column reaches the member
    // with 0, 0.
    return i < args.values.size() ? static_cast<int32_t>(args.values[i].toLong()) : 0;
}
}  // namespace

void IfrmSystemManagers::HandleEvent(const std::string& name, forms::EventArgs& a) {
    using Member = std::function<void(IfrmSystemManagers&, forms::EventArgs&)>;
    static const std::map<std::string, Member> members{
        {"cmdDelete_Click", [](auto& c, auto&) { c.cmdDelete_Click(); }},
        {"cmdInsert_Click", [](auto& c, auto&) { c.cmdInsert_Click(); }},
        {"ValidateForm", [](auto& c, auto& a) { a.cancel = !c.ValidateForm(); }},
        {"Form_Load", [](auto& c, auto&) { c.Form_Load(); }},
        {"PopulateGrid", [](auto& c, auto&) { c.PopulateGrid(); }},
        {"grdManagers_AfterDataRefresh", [](auto& c, auto&) { c.grdManagers_AfterDataRefresh(); }},
        {"grdManagers_ComboDropDown", [](auto& c, auto& a) { c.grdManagers_ComboDropDown(arg(a, 0), arg(a, 1)); }},
        {"grdManagers_KeyPressEdit",
         [](auto& c, auto& a) {
             int key = arg(a, 2);
             c.grdManagers_KeyPressEdit(arg(a, 0), arg(a, 1), key);
             // The resize makes sure slot 2 exists, since the key read above may have defaulted to
             // 0; it also drops any values past the third.
             a.values.resize(3);
             a.values[2] = basic::Variant(int32_t{key});
         }},
    };
    auto it = members.find(name);
    if (it == members.end())
        basic::Raise(438, "[" + className() + "]", "Object doesn't support this property or method");
    it->second(*this, a);
}
