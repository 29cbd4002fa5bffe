/*
 * Makes nested UnitOfWork objects on one thread share one transaction. The first unit in the
 * process installs a connection hook and a modal-show guard. The outermost unit on a thread resets
 * that thread's State and swaps in a dialog provider that refuses every question. unitConnection
 * opens and begins the connection at the unit's first data call and hands it back afterwards. A
 * unit dropped without Commit rolls the shared transaction back for all units, and the outermost
 * end restores the earlier dialog provider.
 */
#include "data/UnitOfWork.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Ado.h"
#include "platform/forms/Dialogs.h"

namespace unitofwork_detail {

constexpr const char* kSource = "[UnitOfWork]";

// depth counts the nested units now alive. Once any unit sets rolledBack, it stays set until the
// outermost unit ends, so later calls and Commit are refused.
struct State {
    int depth = 0;
    std::string connectString;
    std::shared_ptr<ado::Connection> connection;   // opened and begun at the unit's first call
    bool rolledBack = false;
    std::shared_ptr<forms::DialogProvider> previousDialogs;
    std::vector<std::function<void(bool)>> atEnd;   // run when the outermost unit ends
};

// thread_local, so units on different threads never share a connection or a depth.
State& state() {
    thread_local State s;
    return s;
}

// Any error is swallowed, so this can run from a destructor, and running it twice is harmless.
void rollbackQuietly(State& s) {
    try {
        if (s.connection && s.connection->State() == ado::adStateOpen && s.connection->session().inTransaction())
            s.connection->session().rollback();
    } catch (...) {
    }
}

// What the program asked ("for a message box (…)", "to show the window … modally") is
// refused while a unit is open.
[[noreturn]] void refuseQuestion(const std::string& asked) {
    basic::Raise(kUnitOfWorkDialog, kSource,
                 "The program asked " + asked +
                     " while a unit of work holds the database; the unit must end before the user is asked anything.");
}

// Every question to the user fails while a unit is open.
class RefusingDialogs : public forms::DialogProvider {
public:
    int messageBox(const std::string& prompt, int, const std::string&, QWidget*) override { refuse("a message box", prompt); }
    std::string inputBox(const std::string& prompt, const std::string&, const std::string&, bool&) override {
        refuse("an input box", prompt);
    }
    std::string openFile(const forms::FileDialogRequest& r) override { refuse("a file dialog", r.title); }
    std::string saveFile(const forms::FileDialogRequest& r) override { refuse("a file dialog", r.title); }
    std::string browseFolder(const std::string& title, QWidget*) override { refuse("a folder dialog", title); }
    forms::PrintSettings printSetup(const forms::PrintRequest& r) override { refuse("a print dialog", r.docName); }

private:
    [[noreturn]] static void refuse(const char* what, const std::string& text) {
        refuseQuestion(std::string("for ") + what + " (\"" + text + "\")");
    }
};

// Example: a first call with string A opens and begins on A, and later calls with A get that same
// connection. A call with B raises kUnitOfWorkOtherDatabase, and outside a unit nullptr leaves the
// caller to its own connection.
std::shared_ptr<ado::Connection> unitConnection(const std::string& connectString) {
    State& s = state();
    if (s.depth == 0) return nullptr;
    if (s.rolledBack)
        basic::Raise(kUnitOfWorkRolledBack, kSource, "The unit of work was rolled back after an error; nothing more can run in it.");
    if (!s.connection) {
        auto connection = std::make_shared<ado::Connection>();
        connection->Open(connectString);
        connection->session().begin();
        s.connection = std::move(connection);
        s.connectString = connectString;
    } else if (connectString != s.connectString) {
        basic::Raise(kUnitOfWorkOtherDatabase, kSource,
                     "A unit of work runs on one database; a call for another connection string cannot join it.");
    }
    return s.connection;
}

// Runs and forgets what waits for the end of the outermost unit; a callback's error is not the
// unit's.
void runAtEnd(State& s, bool committed) {
    // The list is moved out before any callback runs, so each callback runs once even if one of
    // them throws.
    auto waiting = std::move(s.atEnd);
    s.atEnd.clear();
    for (auto& ended : waiting) {
        try {
            ended(committed);
        } catch (...) {
        }
    }
}

}  // namespace unitofwork_detail

using namespace unitofwork_detail;

UnitOfWork::UnitOfWork() {
    // Installed once per process; the hook and the guard read the calling thread's state and do
    // nothing while no unit is open.
    static bool hooked = [] {
        ado::setConnectionHook(unitConnection);
        forms::SetModalShowGuard([](const std::string& caption) {
            if (state().depth > 0) refuseQuestion("to show the window \"" + caption + "\" modally");
        });
        return true;
    }();
    (void)hooked;
    State& s = state();
    if (s.depth++ == 0) {
        s = State{1, "", nullptr, false, nullptr, {}};
        s.previousDialogs = forms::SetDialogProvider(std::make_shared<RefusingDialogs>());
    }
}

UnitOfWork::~UnitOfWork() {
    State& s = state();
    // An inner unit dropped without Commit also rolls back the whole transaction. Its outer unit's
    // later calls and Commit then raise kUnitOfWorkRolledBack, and that unit's destructor skips
    // this step.
    if (!committed_ && !s.rolledBack) {
        rollbackQuietly(s);
        s.rolledBack = true;
    }
    if (--s.depth == 0) {
        rollbackQuietly(s);   // a unit whose commit failed part-way
        runAtEnd(s, false);   // nothing is left once the unit committed
        auto previous = std::move(s.previousDialogs);
        s = State{};
        forms::SetDialogProvider(std::move(previous));
    }
}

void UnitOfWork::Commit() {
    State& s = state();
    if (s.rolledBack)
        basic::Raise(kUnitOfWorkRolledBack, kSource, "The unit of work was rolled back after an error; it cannot be committed.");
    // An inner Commit leaves the transaction alone; committed_ only stops its destructor from
    // rolling back.
    if (s.depth == 1 && s.connection && s.connection->session().inTransaction()) s.connection->session().commit();
    committed_ = true;
    if (s.depth == 1) runAtEnd(s, true);
}

void UnitOfWork::AtEnd(std::function<void(bool committed)> ended) {
    State& s = state();
    if (s.depth == 0) {
        ended(true);
        return;
    }
    s.atEnd.push_back(std::move(ended));
}

bool UnitOfWork::IsOpen() { return state().depth > 0; }
