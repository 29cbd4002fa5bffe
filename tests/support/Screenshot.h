#pragma once
// Pictures of windows, for a person to look at and for the tests' checks of what shows.
//
// SaveScreenshot renders a widget (shown first on the offscreen platform when it is hidden)
// to <build folder>/screenshots/<name>.png and returns the file's path; a picture of one
// colour only (nothing drawn) fails the test.
//
// CutCaptions lists every caption of a window that its control cuts: labels, buttons, check
// boxes, option buttons and frame titles whose text needs more room than the control has.
// ExpectCaptionsFit fails the test for each one. An area's picture test calls both:
//     testsupport::ExpectCaptionsFit(&window);
//     testsupport::SaveScreenshot(&window, "fRetailEdit_store");
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

std::string ScreenshotFolder();
std::string SaveScreenshot(QWidget* widget, const std::string& name);
// The window with a pop-up of its own (a dropped-down list) drawn over it where it shows.
std::string SaveScreenshotWithPopup(QWidget* window, QWidget* popup, const std::string& name);

enum class Captions { Shown, All };
// "objectName: text (needs N px, has M)" for each cut caption; Captions::All checks the hidden
// controls too (those a later choice shows).
std::vector<std::string> CutCaptions(QWidget* window, Captions which = Captions::Shown);
void ExpectCaptionsFit(QWidget* window, Captions which = Captions::Shown);

}  // namespace testsupport
