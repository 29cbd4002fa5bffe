#pragma once
// Fixture of the window helpers' tests: the area test base (testsupport::AreaTest: real
// windows offscreen, scripted dialogs, a fresh database as the program's gateway, the shared
// seed rows) and a recordset held in memory.
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Ado.h"
#include "support/AreaTest.h"
#include "support/TestFolder.h"

namespace uitest {

using UiTest = testsupport::AreaTest;

// A recordset of the given columns and rows held in memory.
std::shared_ptr<ado::Recordset> MemoryRecordset(const std::vector<std::string>& columns,
                                                const std::vector<std::vector<basic::Variant>>& rows);

}  // namespace uitest
