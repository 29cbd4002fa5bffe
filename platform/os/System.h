#pragma once
// Who and where the program runs: the login and network user names, the machine name and
// the folder that holds the running program.
#include <filesystem>
#include <optional>
#include <string>

namespace os {

// The login name of the user running the program (the passwd entry of the effective user,
// else $USER or $LOGNAME); empty when none can be found.
std::string LoginName();

// A login as the user table keys it: trimmed and upper-cased ("  jdoe " → "JDOE").
std::string LoginKey(const std::string& login);
// The running login as the user table keys it: LoginKey(LoginName()).
std::string CurrentLoginKey();

// The network user name: on Linux the same account as the login.
std::string NetworkUserName();

// The machine's host name (without domain), as gethostname reports it.
std::string MachineName();

// The folder that holds the running program's file.
std::filesystem::path ProgramFolder();
// The running program's file name without its extension ("ledgra").
std::string ProgramName();

// The user's home folder: $HOME, else the passwd entry's; empty when neither is known.
std::filesystem::path HomeFolder();
// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
// user-dirs.dirs in the configuration folder ($XDG_CONFIG_HOME, else ~/.config), else
// ~/Documents. A setting equal to the home folder itself means none, as XDG has it. The
// folder may not exist yet.
std::filesystem::path DocumentsFolder();

// Tests run as a chosen user: a name set here is what LoginName and NetworkUserName
// report until it is cleared with std::nullopt.
void setLoginNameForTests(std::optional<std::string> name);

}  // namespace os
