#pragma once
// Reading through the program's dialect in the data-layer tests.
#include "database/dialect/Dialect.h"
#include "platform/ado/Fixture.h"

namespace adotest {

// The program's server functions on every new connection of the embedded backend (the
// dialect installs them with its runner; the runner itself only while ThroughTheDialect
// lives), so that a database made before a test reads through the dialect works with it.
inline void registerProgramFunctions() {
    static const bool registered = [] {
        auto runner = ado::statementRunner();
        dialect::Install();
        ado::setStatementRunner(runner);
        return true;
    }();
    (void)registered;
}

// While it lives, statements go through the program's dialect, as the program's own do: the
// same SQL text (quoted aliases, names as the program spells them) on either backend.
class ThroughTheDialect {
public:
    ThroughTheDialect() : previous_(ado::statementRunner()) {
        registerProgramFunctions();
        ado::setStatementRunner(std::make_shared<dialect::Runner>());
    }
    ~ThroughTheDialect() { ado::setStatementRunner(previous_); }
    ThroughTheDialect(const ThroughTheDialect&) = delete;
    ThroughTheDialect& operator=(const ThroughTheDialect&) = delete;

private:
    std::shared_ptr<ado::StatementRunner> previous_;
};

}  // namespace adotest
