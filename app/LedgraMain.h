#pragma once
// Start-up: the one place that builds the program's services (the settings object, the data
// gateway, the dialog provider, the database backends and the areas of the main panel) and
// hands them on. Everything else reaches them through gAppSetting(), gDB() and forms::Dialogs().
#include <string>

// The whole program: Qt application, backends, Qt dialogs, the areas, Main, the event loop
// and the end. Returns the process's exit code.
int RunProgram(int argc, char* argv[]);

// Creates the globals, connects, identifies the user, cleans the machine settings and
// shows the main panel. False when start-up ended the program (the fatal path, or a main
// panel that could not load).
bool Main();
// Releases the globals (the program's end, and between tests).
void EndProgram();

// The login running the program, upper-cased and trimmed.
std::string GetLoginName();
