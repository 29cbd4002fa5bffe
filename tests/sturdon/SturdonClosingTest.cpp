// What the Sturdon windows store when they close with an entry typed but not left: the
// invoicing window's units and the plan window's counts and amounts, for a percent and a dollar
// plan, closed by OK, by the title bar and at shut-down. Every way of closing stores what the
// boxes give, computed at the close; an entry the box refuses is never stored and the close
// stops with the box's message.
#include <QPointer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QPushButton>

#include "SturdonFixture.h"
#include "areas/sturdon/SturdonRules.h"
#include "areas/sturdon/cfrmSturdonInvoicing.h"
#include "areas/sturdon/cfrmSturdonPlanSetup.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Dialogs.h"

namespace sturdonclosing {

enum class Closing { OK, TitleBar, ShutDown };
enum class Window { Invoicing, Plan };

struct Case {
    const char* name;
    Window window;
    int plan;               // 1 "Alpha" (percent, .05 of savings 1000), 2 "Bravo" ($250 a unit)
    int16_t box;            // the box typed into and not left
    const char* typed;
    std::optional<double> units, amount;   // what is stored; none: refused with `message`
    const char* message = nullptr;
};

inline std::string closingName(Closing c) { return c == Closing::OK ? "OK" : c == Closing::TitleBar ? "TitleBar" : "ShutDown"; }

inline const char* const kTooLarge = sturdon::kAmountMessage;
inline const char* const kCount = sturdon::kCountMessage;

// Invoicing: the units box (2) holds a number of units as money, fractions and signs kept.
// Plan set-up: the base count (3) takes a whole number from 0 up, the base amount (4) money.
inline const Case kCases[] = {
    {"InvoicePercentGood", Window::Invoicing, 1, 2, "4", 4, 200, nullptr},
    {"InvoicePercentFraction", Window::Invoicing, 1, 2, "2.5", 2.5, 125, nullptr},
    {"InvoicePercentNegative", Window::Invoicing, 1, 2, "-2", -2, -100, nullptr},
    {"InvoicePercentTooLarge", Window::Invoicing, 1, 2, "99999999999999999", {}, {}, kTooLarge},
    {"InvoicePercentTotalTooLarge", Window::Invoicing, 1, 2, "900000000000000", {}, {}, kTooLarge},
    {"InvoiceDollarGood", Window::Invoicing, 2, 2, "4", 4, 1000, nullptr},
    {"InvoiceDollarFraction", Window::Invoicing, 2, 2, "2.5", 2.5, 625, nullptr},
    {"InvoiceDollarNegative", Window::Invoicing, 2, 2, "-2", -2, -500, nullptr},
    {"InvoiceDollarTooLarge", Window::Invoicing, 2, 2, "1e20", {}, {}, kTooLarge},
    {"InvoiceDollarTotalTooLarge", Window::Invoicing, 2, 2, "900000000000000", {}, {}, kTooLarge},
    {"PlanPercentGood", Window::Plan, 1, 3, "4", 4, 1000, nullptr},
    {"PlanPercentFraction", Window::Plan, 1, 3, "2.5", {}, {}, kCount},
    {"PlanPercentNegative", Window::Plan, 1, 3, "-2", {}, {}, kCount},
    {"PlanPercentTooLarge", Window::Plan, 1, 3, "99999999999", {}, {}, kCount},
    {"PlanPercentAmountTooLarge", Window::Plan, 1, 4, "1e20", {}, {}, kTooLarge},
    {"PlanDollarGood", Window::Plan, 2, 3, "4", 4, 2000, nullptr},
    {"PlanDollarFraction", Window::Plan, 2, 3, "2.5", {}, {}, kCount},
    {"PlanDollarNegative", Window::Plan, 2, 3, "-2", {}, {}, kCount},
    {"PlanDollarTooLarge", Window::Plan, 2, 3, "99999999999", {}, {}, kCount},
    {"PlanPercentProductTooLarge", Window::Plan, 1, 4, "900000000000000", {}, {}, kTooLarge},
    {"PlanDollarAmountTooLarge", Window::Plan, 2, 4, "-1e20", {}, {}, kTooLarge},
};

}  // namespace sturdonclosing

using namespace sturdonclosing;

class SturdonClosingTest : public sturdontest::SturdonTest,
                           public ::testing::WithParamInterface<std::tuple<Case, Closing>> {
protected:
    // Closes the window the way the case says; false when it is still open.
    static bool close(forms::Form& w, Closing how, QPushButton* ok) {
        QPointer<QWidget> open = &w;   // an unloaded window is deleted by Qt
        switch (how) {
        case Closing::OK: ok->click(); break;
        case Closing::TitleBar: w.close(); break;
        case Closing::ShutDown: FrameWork::UnloadAllForms(); break;
        }
        testsupport::ProcessEvents();
        return !open || !w.isLoaded();
    }
};

TEST_P(SturdonClosingTest, WhatIsStored) {
    const auto& [c, how] = GetParam();
    fillPlans();
    const std::string plan = std::to_string(c.plan);
    if (!c.units) script().answerMsgBox(forms::vbOK);
    bool closed = false;
    if (c.window == Window::Invoicing) {
        auto controller = std::make_shared<cfrmSturdonInvoicing>();
        controller->setConnectString(cs);
        controller->setRegionToOpen(21);
        controller->Prepare("B");
        auto& w = *controller->Window();
        w.Show();
        w.cmdButton[2]->click();   // a new invoice, a zero line for every plan
        ASSERT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders"), 1);
        w.lstLists[1]->setListIndex(c.plan - 1);
        w.Text1[c.box]->setText(c.typed);   // typed, not left: no total computed yet
        closed = close(w, how, w.cmdButton[0]);
        if (c.units) {
            EXPECT_EQ(scalar("SELECT UnitsBuilt FROM SturdonInvoiceLines WHERE SturdonPlanID = " + plan).toDouble(), *c.units);
            EXPECT_EQ(scalar("SELECT Amount FROM SturdonInvoiceLines WHERE SturdonPlanID = " + plan).toDouble(), *c.amount);
        } else {
            EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines"), 0);
        }
    } else {
        auto controller = std::make_shared<cfrmSturdonPlanSetup>();
        controller->setConnectString(cs);
        controller->Prepare("B");
        auto& w = *controller->Window();
        w.Show();
        w.lstLists->setListIndex(c.plan - 1);
        w.Text1[c.box]->setText(c.typed);
        closed = close(w, how, w.cmdButton[0]);
        const double baseCount = c.plan == 1 ? 2 : 1, baseAmount = c.plan == 1 ? 1000 : 2000;
        EXPECT_EQ(scalar("SELECT BaseCount FROM SturdonPlans WHERE ID = " + plan).toDouble(), c.units ? *c.units : baseCount);
        EXPECT_EQ(scalar("SELECT BaseAmount FROM SturdonPlans WHERE ID = " + plan).toDouble(), c.units ? *c.amount : baseAmount);
    }
    if (c.units) {
        EXPECT_TRUE(closed);
    } else {
        EXPECT_EQ(script().last().prompt, c.message);
        // The window stays (at shut-down the program ends all the same, nothing stored).
        EXPECT_FALSE(closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SturdonClosingTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Closing::OK, Closing::TitleBar, Closing::ShutDown)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + closingName(std::get<1>(info.param));
                         });
