// One start-up of the program for the start-up benchmark (FirstPaint.h): `startup_probe`
// runs the program's own start-up (RunProgram), as `ledgra` does, and ends once the main panel
// is painted.
#include "FirstPaint.h"
#include "app/LedgraMain.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
