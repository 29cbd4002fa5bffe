#pragma once
// The relations area's entries, as the customer editors' linked windows call them (app/Areas.cpp).
// Each opening starts from a freshly loaded window and unloads it afterwards; the relation
// windows answer whether the user left with OK (the caller then reloads its own display).
#include <memory>
#include <string>

class clsBuilderRegion;
class clsDistributorRegion;
class clsRetailerRegion;

namespace relations {

// The address dialog for a customer: region type code ("D", "R", "B"), region ID, name.
void EditAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name);

// The relation window with its controllers.
bool EditRetailerDistributors(const std::shared_ptr<clsRetailerRegion>& retailer);
bool EditRetailerBuilders(const std::shared_ptr<clsRetailerRegion>& retailer);
bool EditBuilderRetailers(const std::shared_ptr<clsBuilderRegion>& builder);
bool EditBuilderDistributors(const std::shared_ptr<clsBuilderRegion>& builder);

// The older self-contained dialogs.
bool EditDistributorRetailersOlder(const std::shared_ptr<clsDistributorRegion>& distributor);
bool EditRetailerDistributorsOlder(const std::shared_ptr<clsRetailerRegion>& retailer);

}  // namespace relations
