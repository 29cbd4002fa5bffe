// Procedures of the Kestrin program: accounts, their point entries and the mills an entry is
// charged to. Deleting an account or an entry takes what hangs on it.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

// Registers add, update and delete procedures for three tables: accounts, the point entries that
// name an account by KestrinAccountID, and the mill allocations that name an entry by
// BuilderKestrinID.
void RegisterKestrin() {
    Register({"KestrinAccountAddRow",
              {{"@KestrinAccountNo", ado::adDouble, 8}, {"@KestrinAccountName", ado::adVarChar, 50}},
              [](Call& call) {
                  // Unlike the feed writers, this insert calls neither setIdentity nor
                  // setRowsAffected itself.
                  call.execute("INSERT INTO KestrinAccount (KestrinAccountNo, KestrinAccountName) VALUES (?, ?)",
                               {call["@KestrinAccountNo"], call["@KestrinAccountName"]});
              }});
    Register({"KestrinAccountUpdateRow",
              {{"@KestrinAccountID", ado::adInteger, 4}, {"@KestrinAccountNo", ado::adDouble, 8},
               {"@KestrinAccountName", ado::adVarChar, 50}},
              [](Call& call) {
                  // The key comes first among the parameters but is bound last, because the WHERE
                  // clause follows the two SET values.
                  call.execute("UPDATE KestrinAccount SET KestrinAccountNo = ?, KestrinAccountName = ? WHERE KestrinAccountID = ?",
                               {call["@KestrinAccountNo"], call["@KestrinAccountName"], call["@KestrinAccountID"]});
              }});
    Register({"KestrinAccountDeleteRow", {{"@KestrinAccountID", ado::adInteger, 4}}, [](Call& call) {
                  const basic::Variant id = call["@KestrinAccountID"];
                  // Order matters: the allocations go first, found through the account's entries;
                  // if the entries were deleted first, this subquery would match nothing and the
                  // allocations would be left pointing at entries that no longer exist.
                  call.execute("DELETE FROM BuilderKestrinMillAlloc WHERE BuilderKestrinID IN "
                               "(SELECT BuilderKestrinID FROM BuilderKestrin WHERE KestrinAccountID = ?)",
                               {id});
                  // Entries go before the account, so none is left naming a removed account.
                  call.execute("DELETE FROM BuilderKestrin WHERE KestrinAccountID = ?", {id});
                  auto deleted = call.execute("DELETE FROM KestrinAccount WHERE KestrinAccountID = ?", {id});
                  // The reported count is the account rows alone, not the entries or allocations
                  // removed with them; a negative count from execute becomes 0.
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});

    Register({"BuilderKestrinAddRow",
              {{"@BuilderKestrinPoints", ado::adInteger, 4}, {"@BuilderKestrinDate", ado::adDate, 8},
               {"@KestrinAccountID", ado::adInteger, 4}},
              [](Call& call) {
                  // The account is not looked up first, so the entry is written with whatever
                  // KestrinAccountID is passed.
                  call.execute("INSERT INTO BuilderKestrin (BuilderKestrinPoints, BuilderKestrinDate, KestrinAccountID) "
                               "VALUES (?, ?, ?)",
                               {call["@BuilderKestrinPoints"], call["@BuilderKestrinDate"], call["@KestrinAccountID"]});
              }});
    Register({"BuilderKestrinUpdateRow",
              {{"@BuilderKestrinID", ado::adInteger, 4}, {"@BuilderKestrinPoints", ado::adInteger, 4},
               {"@BuilderKestrinDate", ado::adDate, 8}, {"@KestrinAccountID", ado::adInteger, 4}},
              [](Call& call) {
                  // Changing KestrinAccountID moves the entry, and its allocations with it, to
                  // another account.
                  call.execute("UPDATE BuilderKestrin SET BuilderKestrinPoints = ?, BuilderKestrinDate = ?, "
                               "KestrinAccountID = ? WHERE BuilderKestrinID = ?",
                               {call["@BuilderKestrinPoints"], call["@BuilderKestrinDate"], call["@KestrinAccountID"],
                                call["@BuilderKestrinID"]});
              }});
    Register({"BuilderKestrinDeleteRow", {{"@BuilderKestrinID", ado::adInteger, 4}}, [](Call& call) {
                  const basic::Variant id = call["@BuilderKestrinID"];
                  // The entry's allocations are removed first, for the same reason as in the
                  // account delete.
                  call.execute("DELETE FROM BuilderKestrinMillAlloc WHERE BuilderKestrinID = ?", {id});
                  auto deleted = call.execute("DELETE FROM BuilderKestrin WHERE BuilderKestrinID = ?", {id});
                  // Only the entry's own rows are counted: an entry with three allocations reports
                  // the entry's count, not four.
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});

    Register({"BuilderKestrinMillAllocAddRow", {{"@MillID", ado::adInteger, 4}, {"@BuilderKestrinID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("INSERT INTO BuilderKestrinMillAlloc (MillID, BuilderKestrinID) VALUES (?, ?)",
                               {call["@MillID"], call["@BuilderKestrinID"]});
              }});
    Register({"BuilderKestrinMillAllocUpdateRow",
              {{"@BuilderKestrinMillAllocID", ado::adInteger, 4}, {"@MillID", ado::adInteger, 4},
               {"@BuilderKestrinID", ado::adInteger, 4}},
              [](Call& call) {
                  // Changing BuilderKestrinID or MillID moves the allocation to another entry or
                  // mill.
                  call.execute("UPDATE BuilderKestrinMillAlloc SET MillID = ?, BuilderKestrinID = ? "
                               "WHERE BuilderKestrinMillAllocID = ?",
                               {call["@MillID"], call["@BuilderKestrinID"], call["@BuilderKestrinMillAllocID"]});
              }});
    Register({"BuilderKestrinMillAllocDeleteRow", {{"@BuilderKestrinMillAllocID", ado::adInteger, 4}}, [](Call& call) {
                  // Removing an allocation leaves its entry and mill in place.
                  call.execute("DELETE FROM BuilderKestrinMillAlloc WHERE BuilderKestrinMillAllocID = ?",
                               {call["@BuilderKestrinMillAllocID"]});
              }});
}

}  // namespace procedures
