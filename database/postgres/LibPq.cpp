/*
 * Loads the PostgreSQL client library with dlopen on the first call to pq() and fills a table of
 * function pointers with dlsym. Later calls return the cached table. A missing library or function
 * raises a provider error without marking the load done, so the next call tries again.
 */
#include "database/postgres/LibPq.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/ado/Backend.h"

namespace postgres::libpq {

namespace {

// The mutex guards both done and api.
struct Loaded {
    std::mutex mutex;
    bool done = false;
    Api api;
};

Loaded& loaded() {
    // A function-local static is built on first use, and C++ makes that construction thread-safe.
    static Loaded l;
    return l;
}

[[noreturn]] void unavailable(const std::string& why) {
    ado::raiseProviderError(ado::provider::ConnectionFailed,
                            "The PostgreSQL client library (libpq.so.5) cannot be loaded: " + why +
                                ". Install it (the package libpq5) to use a server database.");
}

}  // namespace

const Api& pq() {
    Loaded& l = loaded();
    // The lock is held through the whole load, so concurrent first callers wait and the library is
    // loaded once.
    std::lock_guard lock(l.mutex);
    if (l.done) return l.api;
    // Kept loaded for the life of the program: connections and results outlive any caller.
    void* library = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        unavailable(why ? why : "not found");
    }
    // The table is filled locally and copied into l.api only when every symbol resolves, so a
    // failure leaves no partly filled table.
    Api api;
#define LEDGRA_LIBPQ_LOAD(name)                                                              \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));                \
    if (!api.name) unavailable(std::string("it has no ") + #name + " (a version before 14)");
    LEDGRA_LIBPQ_FUNCTIONS(LEDGRA_LIBPQ_LOAD)
#undef LEDGRA_LIBPQ_LOAD
    l.api = api;
    l.done = true;
    return l.api;
}

}  // namespace postgres::libpq
