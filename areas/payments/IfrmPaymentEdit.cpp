/*
 * Routes a forwarded event, given by its name, to the controller member of the same name. A table
 * built once maps each name to a call that pulls the member's arguments out of the event's values.
 * HandleEvent looks the name up and calls through the controller reference, so the controller's
 * override runs. Cancel flags pass through a.cancel by reference, and OKButton_Click's answer
 * comes back as its negation, so a window that may hide gets cancel false.
 */
#include "areas/payments/IfrmPaymentEdit.h"

#include <functional>
#include <map>

#include "platform/basic/Error.h"

namespace {
// The i-th event value as a 32-bit integer, or 0 when the event carried fewer values. With values
// {4, 1}, arg(a, 2) is 0, so a short argument list never reads past the end.
int32_t arg(const forms::EventArgs& args, size_t i) {
    return i < args.values.size() ? static_cast<int32_t>(args.values[i].toLong()) : 0;
}
}  // namespace

void IfrmPaymentEdit::HandleEvent(const std::string& name, forms::EventArgs& a) {
    using Member = std::function<void(IfrmPaymentEdit&, forms::EventArgs&)>;
    // Built on the first call and shared by every controller afterwards. The lambdas take the
    // controller as a parameter and hold no state. For AfterRowColChange the values are old row,
    // old column, new row, new column, so {3, 2, 5, 2} moves from row 3 to row 5 in column 2.
    static const std::map<std::string, Member> members{
        {"Form_Load", [](auto& c, auto&) { c.Form_Load(); }},
        {"Form_Resize", [](auto& c, auto&) { c.Form_Resize(); }},
        {"cmdInsertPayment_Click", [](auto& c, auto&) { c.cmdInsertPayment_Click(); }},
        {"cmdDeletePayment_Click", [](auto& c, auto&) { c.cmdDeletePayment_Click(); }},
        {"cmdAdjustInsert_Click", [](auto& c, auto&) { c.cmdAdjustInsert_Click(); }},
        {"cmdAdjustDelete_Click", [](auto& c, auto&) { c.cmdAdjustDelete_Click(); }},
        {"cmdAllocInsert_Click", [](auto& c, auto&) { c.cmdAllocInsert_Click(); }},
        {"cmdAllocDelete_Click", [](auto& c, auto&) { c.cmdAllocDelete_Click(); }},
        {"cmdAllocAdjInsert_Click", [](auto& c, auto&) { c.cmdAllocAdjInsert_Click(); }},
        {"cmdAllocAdjDelete_Click", [](auto& c, auto&) { c.cmdAllocAdjDelete_Click(); }},
        {"cmdEdit_Click", [](auto& c, auto&) { c.cmdEdit_Click(); }},
        {"OKButton_Click", [](auto& c, auto& a) { a.cancel = !c.OKButton_Click(); }},
        {"dtPeriodDates_Validate",
         [](auto& c, auto& a) { c.dtPeriodDates_Validate(static_cast<int16_t>(a.index), a.cancel); }},
        {"grdPayments_AfterDataRefresh", [](auto& c, auto&) { c.grdPayments_AfterDataRefresh(); }},
        {"grdPayments_AfterRowColChange",
         [](auto& c, auto& a) { c.grdPayments_AfterRowColChange(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }},
        {"grdPayments_StartEdit", [](auto& c, auto& a) { c.grdPayments_StartEdit(arg(a, 0), arg(a, 1), a.cancel); }},
        {"grdPaymentAdj_AfterDataRefresh", [](auto& c, auto&) { c.grdPaymentAdj_AfterDataRefresh(); }},
        {"grdPaymentAdj_AfterRowColChange",
         [](auto& c, auto& a) { c.grdPaymentAdj_AfterRowColChange(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }},
        {"grdPaymentAdj_AfterEdit", [](auto& c, auto& a) { c.grdPaymentAdj_AfterEdit(arg(a, 0), arg(a, 1)); }},
        {"grdPaymentAdj_StartEdit", [](auto& c, auto& a) { c.grdPaymentAdj_StartEdit(arg(a, 0), arg(a, 1), a.cancel); }},
        {"grdMillAlloc_AfterDataRefresh", [](auto& c, auto&) { c.grdMillAlloc_AfterDataRefresh(); }},
        {"grdMillAlloc_AfterRowColChange",
         [](auto& c, auto& a) { c.grdMillAlloc_AfterRowColChange(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }},
        {"grdMillAlloc_AfterEdit",
         [](auto& c, auto& a) { c.grdMillAlloc_AfterEdit(static_cast<int16_t>(arg(a, 0)), arg(a, 1), arg(a, 2)); }},
        {"grdMillAlloc_StartEdit", [](auto& c, auto& a) { c.grdMillAlloc_StartEdit(arg(a, 0), arg(a, 1), a.cancel); }},
        {"grdMillAllocAdj_AfterDataRefresh", [](auto& c, auto&) { c.grdMillAllocAdj_AfterDataRefresh(); }},
        {"grdMillAllocAdj_StartEdit",
         [](auto& c, auto& a) { c.grdMillAllocAdj_StartEdit(arg(a, 0), arg(a, 1), a.cancel); }},
    };
    auto it = members.find(name);
    // A name not in the table raises error 438, with the class name in brackets as its source,
    // instead of being ignored.
    if (it == members.end())
        basic::Raise(438, "[" + className() + "]", "Object doesn't support this property or method");
    it->second(*this, a);
}
