#pragma once
// What the relation window (fCustomerRelation) forwards to the controller that drives it, the
// fifteen operations in their slot order. Four controllers implement it: builder to retailers,
// builder to distributor-retailer pairs, retailer to builders, retailer to distributors. The
// window reaches them through Form::controllerAs<IfrmCustomerRelation>(); the events are also
// reached by name through HandleEvent ("tvCust_NodeCheck" with the node's key …).
#include <memory>
#include <string>

#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"
#include "platform/forms/FormController.h"

class fCustomerRelation;
namespace controls { class Node; }

class IfrmCustomerRelation : public forms::FormController {
public:
    // The region record whose relations are edited (a builder or a retailer region).
    virtual void LoadData(const std::shared_ptr<basic::Object>& region) = 0;
    virtual void cmdOKClick() = 0;
    virtual void SaveRelatedCustomerRegion(int32_t regionID) = 0;
    virtual void LoadRelatedCustomers() = 0;
    virtual void FormLoad() = 0;
    // Returns once OK or Cancel has hidden the window.
    virtual void FormShow() = 0;
    virtual void tvCustNodeCheck(controls::Node* n) = 0;
    virtual void ChildrenCheck(controls::Node* n, bool bChecked) = 0;
    virtual void tvCustNodeClick(controls::Node* node) = 0;
    virtual void txtContractTermsChange(controls::Node* n, const std::string& sTerms) = 0;
    virtual void txtNotesChange(controls::Node* n, const std::string& sNotes) = 0;
    virtual void txtAllocateChange(controls::Node* n, basic::Currency dAllocation) = 0;
    virtual void RetrieveRelationship(controls::Node* node) = 0;
    // Writes the changes made in the window; false when the user chose to go back to it.
    virtual bool SaveRelationship() = 0;
    virtual fCustomerRelation* FormObject() = 0;

    // The window's events by name; args.values[0] is the node's key, [1] the text where there is
    // one. An unknown name raises 438.
    void HandleEvent(const std::string& name, forms::EventArgs& args) override;
};
