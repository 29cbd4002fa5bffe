#pragma once
// The areas of the main panel. Each area registers how its button opens it
// (fMain::RegisterArea); start-up calls RegisterAreas once, before the panel is shown.
void RegisterAreas();
// Forgets every area, linked window and report run (the tests' tear-down).
void UnregisterAreas();
