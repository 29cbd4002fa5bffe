/*
 * Keeps one process-wide registry, behind a single mutex, of the providers by scheme, the
 * statement runner, the database setup hooks and the spellings of names. It also holds the text
 * checks that backends share. A connection string reaches its provider through the lower-cased
 * scheme before its first colon. Spellings may be registered lazily: a function stored by
 * registerNameSpellingsLater runs once, on the first lookup or registration, under its own
 * recursive mutex.
 */
#include "platform/ado/Backend.h"

#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>

#include "platform/basic/Strings.h"

namespace ado {
namespace {

// `mutex` guards providers, runner, setup and spellings; `later` is guarded by laterMutex, and the
// atomic `laterPending` lets callers skip that lock once nothing is left to run.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Provider>> providers;
    std::shared_ptr<StatementRunner> runner;
    DatabaseSetup setup;
    std::map<std::string, std::string> spellings;   // lower case → the program's spelling
    // The schema's names, registered when a spelling is first asked for; held while they are.
    std::recursive_mutex laterMutex;
    std::function<void()> later;
    std::atomic<bool> laterPending{false};
};

Registry& registry() {
    // A function-local static is built on first use, and its initialisation is thread-safe.
    static Registry r;
    return r;
}

// "sqlite:/x/y.db" → "sqlite"; a bare path (or "C:\…") has no scheme.
std::string schemeOf(const std::string& connectionString) {
    size_t colon = connectionString.find(':');
    // A scheme needs at least two characters, so a drive letter is not one: "C:\x" gives "", while
    // "sqlite:/x" (colon at 6) gives "sqlite".
    if (colon == std::string::npos || colon < 2) return {};
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(connectionString[i]);
        // Any character before the colon other than a letter, digit, '+', '-' or '.' means there
        // is no scheme, e.g. "a b:c".
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return basic::LCase(std::string_view(connectionString).substr(0, colon));
}

}  // namespace

void raiseProviderError(int32_t number, std::string_view description) {
    basic::Raise(number, ProviderSource, description);
}

std::string TextTooLong(std::string_view field, int64_t size, int64_t length) {
    return "String or binary data would be truncated: " + std::string(field) + " holds at most " + std::to_string(size) +
           " characters, the text given has " + std::to_string(length) + ".";
}

int64_t CharacterCount(std::string_view text) {
    int64_t chars = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é" (two bytes)
    // counts as one.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars;
}

std::optional<int64_t> TooLongFor(std::string_view text, int64_t size) {
    const int64_t chars = CharacterCount(text);
    if (chars <= size) return std::nullopt;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (CharacterCount(text) <= size) return std::nullopt;
    return chars;
}

void refuseNulCharacter(std::string_view sql, const std::vector<basic::Variant>& parameters) {
    bool nul = sql.find('\0') != std::string_view::npos;
    // Stops at the first text parameter holding NUL; parameters that are not strings are not
    // looked at.
    for (size_t i = 0; !nul && i < parameters.size(); ++i)
        if (const auto* text = std::get_if<std::string>(&parameters[i].storage()))
            nul = text->find('\0') != std::string::npos;
    if (nul) raiseProviderError(provider::CommandFailed, NulTextRefused);
}

void registerProvider(const std::string& scheme, std::shared_ptr<Provider> provider) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a scheme again replaces its provider.
    r.providers[basic::LCase(scheme)] = std::move(provider);
}

// A string without a scheme goes to the provider registered under "" (the embedded default).
std::shared_ptr<Provider> findProvider(const std::string& connectionString) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.providers.find(schemeOf(connectionString));
    return it == r.providers.end() ? nullptr : it->second;
}

void Provider::createDatabase(const std::string& /*connectionString*/, const std::string& /*adminLogin*/) {
    raiseProviderError(provider::ConnectionFailed, "This database backend cannot create a database.");
}

std::shared_ptr<Provider> requireProvider(const std::string& connectionString) {
    auto provider = findProvider(connectionString);
    if (!provider)
        raiseProviderError(provider::ConnectionFailed,
                           "No database backend serves the connection setting (its scheme is \"" +
                               schemeOf(connectionString) + "\").");
    return provider;
}

// Runs the registration left for later, once; another caller meanwhile waits until it is done.
// The schema's spellings go first, as they did when registered at start-up.
static void registerPendingSpellings(Registry& r) {
    if (!r.laterPending) return;
    std::lock_guard later(r.laterMutex);   // recursive: the registration registers names itself
    // `later` is emptied before it runs, so the registerNameSpelling calls it makes on this same
    // thread take the recursive lock again and find nothing to run.
    if (auto registerAll = std::exchange(r.later, nullptr)) {
        registerAll();
        r.laterPending = false;
    }
}

void registerNameSpelling(std::string_view name) {
    auto& r = registry();
    registerPendingSpellings(r);
    std::lock_guard lock(r.mutex);
    // emplace keeps the first spelling of a name; a later spelling differing only in case is
    // ignored.
    r.spellings.emplace(basic::LCase(name), std::string(name));
}

void registerNameSpellingsLater(std::function<void()> registerAll) {
    auto& r = registry();
    std::lock_guard later(r.laterMutex);
    r.later = std::move(registerAll);
    // An empty function leaves nothing pending.
    r.laterPending = static_cast<bool>(r.later);
}

std::string nameSpelling(std::string_view name) {
    auto& r = registry();
    registerPendingSpellings(r);
    std::lock_guard lock(r.mutex);
    auto it = r.spellings.find(basic::LCase(name));
    return it == r.spellings.end() ? std::string(name) : it->second;
}

void setDatabaseSetup(DatabaseSetup setup) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.setup = std::move(setup);
}

DatabaseSetup databaseSetup() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Returns a copy, so a later setDatabaseSetup does not change what a caller already holds.
    return r.setup;
}

void setStatementRunner(std::shared_ptr<StatementRunner> runner) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.runner = std::move(runner);
}

std::shared_ptr<StatementRunner> statementRunner() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.runner;
}

}  // namespace ado
