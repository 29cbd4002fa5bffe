#pragma once
// A unit of work: several data-layer calls in one transaction.
//
//     UnitOfWork uow;
//     payment->AddRow();            // every call of the command layer, the gateway and the
//     db.DBExec()->ExecSQL(...);    // records runs on the unit's one connection
//     uow.Commit();
//
// While a unit is open on a thread, every command that would open its own connection takes
// the unit's instead, inside its transaction (begun at the unit's first call, so the write
// lock is held only while the unit's calls run; another program waits for it up to its busy
// time-out). Procedures join the transaction; SELECT @@IDENTITY still reads the identity of
// the calling statement. Outside a unit nothing changes: each call has its own connection.
//
// An updatable recordset the program opened (by connection string, as SQLExec does), inside
// the unit or before it, writes its rows (a bound grid's edits) on the unit's connection too and
// reads them back there, so they commit or roll back with the unit. It keeps in memory what it
// wrote: after a rollback it shows values the database no longer holds (a later edit of such
// a column is refused as changed meanwhile), so a handler whose unit fails fills its grids
// again from the database. A recordset opened on a Connection object the caller holds writes
// on that connection, outside any unit.
//
// Nested units join the outer one and only the outermost Commit commits. A unit left without
// Commit (an error travelling through it) rolls the whole unit back; the error travels on
// unchanged. Recordsets opened inside stay readable after the unit ends.
//
// A unit holds the database for the writes of one handler: asking the user anything (a
// message box, an input box, a file dialog) while one is open raises kUnitOfWorkDialog.
#include <cstdint>
#include <functional>

#include "platform/basic/Error.h"

constexpr int32_t kUnitOfWorkDialog = basic::err::UserBase + 0x642;        // the user was to be asked something
constexpr int32_t kUnitOfWorkRolledBack = basic::err::UserBase + 0x643;    // a call after an inner unit failed
constexpr int32_t kUnitOfWorkOtherDatabase = basic::err::UserBase + 0x644; // a call for another connection string

class UnitOfWork {
public:
    UnitOfWork();
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // The outermost unit commits its transaction; an inner one only marks itself done.
    // Raises kUnitOfWorkRolledBack when an inner unit already rolled the work back.
    void Commit();

    // Whether a unit is open on this thread.
    static bool IsOpen();
    // Runs `ended` when the outermost unit open on this thread ends: with true once it committed,
    // with false when it rolled back. What a caller keeps of the rows it wrote (a record's
    // remembered row) so follows the database. Without an open unit it runs at once, with true.
    static void AtEnd(std::function<void(bool committed)> ended);

private:
    bool committed_ = false;
};
