// The picture checks every area's picture test relies on: a caption its control cuts is
// found, whatever kind of control carries it, and a picture that shows nothing fails.
#include <gtest/gtest-spi.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

class PictureChecksTest : public testsupport::WindowTest {};

// Every control is 24 pixels tall at a chosen width; the "narrow" ones are too small for their
// caption, whatever the control's kind.
TEST_F(PictureChecksTest, CaptionsTooWideForTheirControlsAreFound) {
    QWidget window;
    window.setObjectName("window");
    window.resize(400, 300);
    auto add = [&](QWidget* w, const char* name, int width) {
        w->setObjectName(name);
        w->setGeometry(0, 0, width, 24);
        return w;
    };
    const char* longText = "Associated With Distributors:";
    add(new QLabel(longText, &window), "narrowLabel", 40);
    add(new QLabel(longText, &window), "wideLabel", 390);
    add(new QPushButton("&Edit Distributors", &window), "narrowButton", 30);
    add(new QPushButton("&OK", &window), "wideButton", 80);
    add(new QCheckBox(longText, &window), "narrowBox", 50);
    add(new QGroupBox(longText, &window), "narrowFrame", 40);
    // The hidden label is reported only when CutCaptions is asked for Captions::All, as the second
    // expectation shows.
    auto* hidden = add(new QLabel(longText, &window), "hiddenLabel", 40);
    hidden->hide();
    window.show();

    auto names = [](const std::vector<std::string>& cut) {
        std::vector<std::string> out;
        // Entries come back as a name, a colon and the caption; find takes the first colon, so the
        // colon inside the caption text does not change the name.
        for (const auto& c : cut) out.push_back(c.substr(0, c.find(':')));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(testsupport::CutCaptions(&window)),
              (std::vector<std::string>{"narrowBox", "narrowButton", "narrowFrame", "narrowLabel"}));
    EXPECT_EQ(names(testsupport::CutCaptions(&window, testsupport::Captions::All)),
              (std::vector<std::string>{"hiddenLabel", "narrowBox", "narrowButton", "narrowFrame", "narrowLabel"}));
    // Only the cut one fails the test.
    for (const char* name : {"narrowButton", "narrowBox", "narrowFrame"}) window.findChild<QWidget*>(name)->resize(390, 24);
    // EXPECT_NONFATAL_FAILURE requires ExpectCaptionsFit to record exactly one non-fatal failure
    // whose message contains this text.
    EXPECT_NONFATAL_FAILURE(testsupport::ExpectCaptionsFit(&window), "narrowLabel: Associated With Distributors:");
}

TEST_F(PictureChecksTest, APictureOfOneColourFails) {
    QWidget blank;
    blank.resize(60, 40);
    // An empty widget draws one colour and must fail; the label below draws text, so its picture
    // passes.
    EXPECT_NONFATAL_FAILURE(testsupport::SaveScreenshot(&blank, "blank_check"), "shows nothing but one colour");
    QLabel drawn("Drawn");
    drawn.resize(60, 40);
    testsupport::SaveScreenshot(&drawn, "drawn_check");   // no failure
}

}  // namespace
