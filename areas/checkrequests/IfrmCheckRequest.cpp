/*
 * Dispatches the window's events by name to the controller's virtual members through a table built
 * once. Row and column numbers are unpacked from the event's values on the way.
 */
#include "areas/checkrequests/IfrmCheckRequest.h"

#include <functional>
#include <map>

#include "platform/basic/Error.h"

namespace {
// A value that is not there reads as 0, so an event with too few values still reaches its member,
// e.g. as row 0.
int32_t arg(const forms::EventArgs& args, size_t i) {
    return i < args.values.size() ? static_cast<int32_t>(args.values[i].toLong()) : 0;
}
}  // namespace

void IfrmCheckRequest::HandleEvent(const std::string& name, forms::EventArgs& a) {
    using Member = std::function<void(IfrmCheckRequest&, forms::EventArgs&)>;
    // Built on the first call and shared by every controller; each entry calls the virtual member,
    // so the subclass's override runs. BeforeEdit gets a.cancel by reference, so the member can
    // cancel the edit.
    static const std::map<std::string, Member> members{
        {"Form_Load", [](auto& c, auto&) { c.Form_Load(); }},
        {"Form_Resize", [](auto& c, auto&) { c.Form_Resize(); }},
        {"cmdProcessSelected_Click", [](auto& c, auto&) { c.cmdProcessSelected_Click(); }},
        {"cmdAddJE_Click", [](auto& c, auto&) { c.cmdAddJE_Click(); }},
        {"UpdateVendorListInGrid", [](auto& c, auto&) { c.UpdateVendorListInGrid(); }},
        {"grdCheckRequests_BeforeEdit",
         [](auto& c, auto& a) { c.grdCheckRequests_BeforeEdit(arg(a, 0), arg(a, 1), a.cancel); }},
        {"grdCheckRequests_AfterEdit", [](auto& c, auto& a) { c.grdCheckRequests_AfterEdit(arg(a, 0), arg(a, 1)); }},
        {"grdCheckRequests_ValidateEdit", [](auto& c, auto&) { c.grdCheckRequests_ValidateEdit(c.requestGrid()); }},
        {"grdCheckRequests_ChangeEdit", [](auto& c, auto&) { c.grdCheckRequests_ChangeEdit(c.requestGrid()); }},
        {"grdCheckRequests_Click", [](auto& c, auto&) { c.grdCheckRequests_Click(c.requestGrid()); }},
        {"grdCheckRequests_AfterRowColChange",
         [](auto& c, auto& a) { c.grdCheckRequests_AfterRowColChange(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }},
    };
    auto it = members.find(name);
    // An unknown name raises 438 with the class name before any member runs.
    if (it == members.end())
        basic::Raise(438, "[" + className() + "]", "Object doesn't support this property or method");
    it->second(*this, a);
}
