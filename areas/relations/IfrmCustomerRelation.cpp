/*
 * Maps the relation window's event names to the controller's virtual operations through a table
 * built on each call. Node and text arguments are read from the event values only when the chosen
 * handler runs.
 */
#include "areas/relations/IfrmCustomerRelation.h"

#include <functional>
#include <map>

#include "areas/relations/RelationRules.h"
#include "areas/relations/fCustomerRelation.h"
#include "platform/basic/Error.h"
#include "platform/controls/TreeView.h"

void IfrmCustomerRelation::HandleEvent(const std::string& name, forms::EventArgs& a) {
    // Yields null when there is no window or no values, so a handler that takes a node can get
    // null. Otherwise it yields what the tree finds for the key in values[0].
    const auto node = [this, &a]() -> controls::Node* {
        fCustomerRelation* w = FormObject();
        if (!w || a.values.empty()) return nullptr;
        return w->tvCust->findNode(a.values[0].toString());
    };
    // When only the key was sent, the text is empty.
    const auto text = [&a]() { return a.values.size() > 1 ? a.values[1].toString() : std::string(); };
    using Member = std::function<void()>;
    const std::map<std::string, Member> members{
        {"FormLoad", [this] { FormLoad(); }},
        {"LoadRelatedCustomers", [this] { LoadRelatedCustomers(); }},
        {"cmdOKClick", [this] { cmdOKClick(); }},
        {"SaveRelationship", [this, &a] { a.cancel = !SaveRelationship(); }},
        {"tvCust_NodeCheck", [this, node] { tvCustNodeCheck(node()); }},
        {"tvCust_NodeClick", [this, node] { RetrieveRelationship(node()); }},
        {"txtContractTerms_Change", [this, node, text] { txtContractTermsChange(node(), text()); }},
        {"txtNotes_Change", [this, node, text] { txtNotesChange(node(), text()); }},
        {"txtAllocate_Change", [this, node, text] { txtAllocateChange(node(), relations::AllocationOf(text())); }},
    };
    auto it = members.find(name);
    if (it == members.end())
        basic::Raise(438, "[" + className() + "]", "Object doesn't support this property or method");
    it->second();
}
