/*
 * Tests the fatal-error helpers: the text built from an Error and a handler tag, and the report
 * that shows a critical box and then closes the loaded windows. It also covers the form-centring
 * arithmetic and two input guards, clsUtil::FieldIsNumeric and Numbers::ForceTextBoxNumeric. The
 * WindowTest fixture provides the queued message-box answers, the recorded prompts and the
 * simulated typing used throughout.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "common/forms/FrameWorkForms.h"
#include "common/forms/NumbersForms.h"
#include "platform/forms/Form.h"
#include "support/WindowTest.h"

using namespace FrameWork;

class FatalErrorTest : public testsupport::WindowTest {};

TEST_F(FatalErrorTest, TextNamesNumberTagChainAndDescription) {
    const basic::Error timeout(basic::err::TimeoutExpired,
                               "[clsDB_DeleteBuilderRegionAccrual][SQLExec_ExecSimpleSQL]Microsoft OLE DB Provider for SQL Server",
                               "Timeout expired");
    // A fixed preamble comes first, then the error number. The handler tag is written straight
    // before the error's source with no separator, and " -- " precedes the description.
    EXPECT_EQ(FatalErrorText(timeout, "[fBuilderAccrual.cmdDelete_Click]"),
              "An Unexpected Error has occurred.  This application will now close.  Please write down the following "
              "information for reference:\r\nError 0x80040E31 in [fBuilderAccrual.cmdDelete_Click]"
              "[clsDB_DeleteBuilderRegionAccrual][SQLExec_ExecSimpleSQL]Microsoft OLE DB Provider for SQL Server -- "
              "Timeout expired");
    // An empty description still leaves the separator at the end of the text.
    EXPECT_TRUE(FatalErrorText(basic::Error(0, "src", ""), "[h]").ends_with("Error 0 in [h]src -- "));
}

namespace {
// This form always sets cancel when asked to unload, so closing it is refused.
class Stubborn : public forms::Form {
protected:
    void Form_QueryUnload(bool& cancel, int) override { cancel = true; }
};
}  // namespace

TEST_F(FatalErrorTest, ReportShowsTheBoxThenClosesEveryWindowButOneThatCancels) {
    auto* plain = new forms::Form();
    plain->Load();
    auto* stubborn = new Stubborn();
    stubborn->Load();
    // A single OK is queued for the single box the report shows.
    script().answerMsgBox(forms::vbOK);
    try {
        basic::Raise(13, "here", "Type mismatch");
    } catch (...) { ReportFatalError("[fMain_Form_Load]"); }
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "Fatal Error!");
    EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbCritical);
    EXPECT_NE(script().last().prompt.find("Error 13 in [fMain_Form_Load]here -- Type mismatch"), std::string::npos);
    // The plain form was closed; only the form that cancelled its unload is still loaded.
    const auto left = forms::LoadedForms();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], stubborn);
}

TEST_F(FatalErrorTest, FormCenterCanGoNegative) {
    forms::Form form;
    form.resize(100, 80);
    // FormCenter moves the form to the left position that FormCenterLeft computes, truncated to
    // int.
    FormCenter(form);
    EXPECT_EQ(form.x(), static_cast<int>(FormCenterLeft(form)));
    form.resize(10000, 10000);
    // The top is not clamped: a form taller than the screen gets a negative top.
    EXPECT_LT(FormCenterTop(form), 0);
    // A window as large as the screen goes to the top-left corner.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.resize(screen.size());
    FormCenter(form);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 0));
}

#include "common/clsUtil.h"

TEST_F(FatalErrorTest, FieldIsNumericAsksOnlyForBadValues) {
    clsUtil util;
    // Blank text counts as numeric and, like a valid number, shows no message.
    EXPECT_TRUE(util.FieldIsNumeric("   "));
    EXPECT_TRUE(util.FieldIsNumeric("12"));
    EXPECT_TRUE(script().asked().empty());
    script().answerMsgBox(forms::vbOK);
    // A bad value shows the message once, answered by the queued OK, and returns false.
    EXPECT_FALSE(util.FieldIsNumeric("x"));
    EXPECT_EQ(script().last().prompt, "Numeric values required for this field.");
}

#include <QLineEdit>

#include "common/Numbers.h"

TEST_F(FatalErrorTest, DigitsOnlyTextBoxFiltersTypedCharacters) {
    QLineEdit box;
    Numbers::ForceTextBoxNumeric(&box, true);
    // With true, letters and the minus sign are dropped as they are typed; switching it off lets
    // any character through.
    type(&box, "12a3-");
    EXPECT_EQ(box.text().toStdString(), "123");
    Numbers::ForceTextBoxNumeric(&box, false);
    type(&box, "x");
    EXPECT_EQ(box.text().toStdString(), "123x");
    QLineEdit plain;
    // Switching it off on a box that was never filtered does not throw.
    EXPECT_NO_THROW(Numbers::ForceTextBoxNumeric(&plain, false));
    type(&plain, "ab");
    EXPECT_EQ(plain.text().toStdString(), "ab");
}
