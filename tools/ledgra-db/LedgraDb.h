#pragma once
// The administrator's console: create a database, add a user, run SQL text through the
// same layer, dialect and procedures as the program (its manual: README.md beside this file).
#include <iosfwd>
#include <string>
#include <vector>

namespace ledgradb {

// Runs one command line (without the program name) as the login running the process; `in` is
// read by "sql -f -". Returns the exit status: 0 done, 1 refused or failed, 2 a mistaken
// command line.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ledgradb
