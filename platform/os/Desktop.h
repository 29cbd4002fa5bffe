#pragma once
// Opening a file with the desktop's default application (xdg-open), behind a seam that
// tests replace to record what would have been opened.
#include <functional>
#include <string>

namespace os {

using FileOpener = std::function<bool(const std::string& path)>;

// Opens the file with the desktop's default application without waiting for it.
// False when the file does not exist, the opener could not be started, or no program on the
// machine opens such a file.
bool OpenWithDesktop(const std::string& path);

// Replaces the opener; nullptr restores xdg-open.
void setFileOpener(FileOpener opener);

}  // namespace os
