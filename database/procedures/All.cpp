/*
 * Registers the procedures of every domain file, at most once per process: the static once_flag
 * makes a later or concurrent RegisterAll wait for the first run and then do nothing.
 */
#include "database/procedures/All.h"

#include <mutex>

namespace procedures {

void RegisterAll() {
    static std::once_flag once;
    // If any register call throws, call_once leaves the flag unset, so the next RegisterAll runs
    // the whole list again from the start.
    std::call_once(once, [] {
        RegisterReferenceData();
        RegisterPrograms();
        RegisterCustomers();
        RegisterBuilders();
        RegisterDistributors();
        RegisterKestrin();
        RegisterPayments();
        RegisterSales();
        RegisterMillAllocation();
        RegisterRebatePrograms();
        RegisterAccruals();
        RegisterRegionQueries();
        RegisterRelations();
        RegisterCheckRequests();
        RegisterReports();
        RegisterSalesReports();
        RegisterFeeds();
        RegisterSturdon();
    });
}

}  // namespace procedures
