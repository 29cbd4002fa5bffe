// The ledgra program: no command-line arguments; the login running it identifies the user.
#include "app/LedgraMain.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
