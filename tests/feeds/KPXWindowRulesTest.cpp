// The feed windows' decisions as tables, without a window.
#include <gtest/gtest.h>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/basic/Date.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/AreaTest.h"

using basic::Variant;

// Gives the rights test the AreaTest sign-in over a real permission table.
class KPXWindowRightsTest : public testsupport::AreaTest {};

TEST_F(KPXWindowRightsTest, RightsByUser) {
    // Each user mask with the manage and change rights the feed windows must give it. A failure
    // prints the mask in hex.
    struct Case { int32_t mask; bool manage, change; };
    const Case cases[] = {
        {testsupport::kAdministrator, true, true}, {testsupport::kDataManager, true, true},
        {testsupport::kDataEntry, false, true},    {testsupport::kAuditor, false, false},
        {testsupport::kReadOnly, false, false},
    };
    for (const Case& c : cases) {
        signIn(c.mask);
        const auto rights = feeds::FeedWindowRightsFor(*gAppSetting().Permissions());
        EXPECT_EQ(rights.manage, c.manage) << std::hex << c.mask;
        EXPECT_EQ(rights.change, c.change) << std::hex << c.mask;
    }
}

TEST(KPXWindowRules, FeedNamesAndTheMismatchMessage) {
    // An empty feed code reads as KPX.
    EXPECT_EQ(feeds::FeedName(""), "KPX");
    EXPECT_EQ(feeds::FeedName("KPX"), "KPX");
    EXPECT_EQ(feeds::FeedName("ROV"), "Rovell");
    EXPECT_EQ(feeds::FeedMismatchMessage("ROV", "KPX"),
              "There is existing Rovell data that needs to be processed but KPX data was selected.  The existing Rovell "
              "data is shown. Please finish processing the existing data before starting a new batch.");
}

TEST(KPXWindowRules, IncompleteLines) {
    // A line is incomplete (shown yellow) when it lacks a store or a product. Store 0, Null and
    // Empty count as no store. The text "4" counts as a store.
    struct Case { Variant store; const char* product; bool yellow; };
    const Case cases[] = {
        {Variant(int32_t{4}), "Joists", false}, {Variant(int32_t{4}), "", true}, {Variant(int32_t{0}), "Joists", true},
        {Variant::Null(), "Joists", true},      {Variant(), "Joists", true},     {Variant("4"), "Joists", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(feeds::IsIncompleteLine(c.store, c.product), c.yellow) << c.store.toString() << "/" << c.product;
}

// Day 0 (30 Dec 1899, an import's row without a date) and 1 Jan 1900 (the number 0 as a date) are
// no dates, at any time of day; the day after is one.
TEST(KPXWindowRules, LinesWithoutADate) {
    // Strings are read as dates too, so "12/30/1899" is undated like day 0. Null and Empty are
    // undated as well.
    struct Case { Variant date; bool undated; };
    const Case cases[] = {
        {Variant(basic::Date()), true},
        {Variant(basic::Date(0.75)), true},
        {Variant(basic::DateSerial(1900, 1, 1)), true},
        {Variant(basic::DateSerial(1900, 1, 2)), false},
        {Variant(basic::DateSerial(2009, 3, 3)), false},
        {Variant("12/30/1899"), true},
        {Variant("3/3/2009"), false},
        {Variant::Null(), true},
        {Variant(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(feeds::IsUndatedLine(c.date), c.undated) << c.date.toString();
    // With no undated lines there is no message at all.
    EXPECT_EQ(feeds::UndatedLinesMessage(0), "");
}

// The selected line's own feed picks the controller, not the first listed line.
TEST(KPXWindowRules, WhichAddShipToDialog) {
    using K = feeds::ShipToAddKind;
    // The window's code and the selected line's code. A KPX window always gets the dialog. A
    // Rovell window gets the Rovell controller only for a "ROV" line, and the KPX controller for
    // any other line, an empty code included.
    struct Case { const char* window; const char* line; K kind; };
    const Case cases[] = {
        {"KPX", "ROV", K::KPXDialog}, {"", "", K::KPXDialog},         {"ROV", "ROV", K::ROVController},
        {"ROV", "KPX", K::KPXController}, {"ROV", "", K::KPXController},
    };
    for (const Case& c : cases) EXPECT_EQ(feeds::ShipToAddFor(c.window, c.line), c.kind) << c.window << "/" << c.line;
}

TEST(KPXWindowRules, AddShipToValidation) {
    // written is the id handed back, checked only when no errors are expected.
    struct Case { const char* name; const char* id; bool rovell; const char* errors; int32_t written; };
    // 2147483648 is one over the 32-bit maximum and is refused, while 2147483647 is accepted.
    const Case cases[] = {
        {"Acme", "500", false, "", 500},
        {"  ", "", false, "Please enter a Retailer Name.\r\nPlease enter a Ship-To ID.\r\n", 0},
        {"Acme", " ", false, "Please enter a Ship-To ID.\r\n", 0},
        {"Acme", "2147483648", false, "Please enter a valid Ship-To ID.\r\n", 0},
        {"Acme", "12ab", false, "Please enter a valid Ship-To ID.\r\n", 0},
        {"Acme", "2147483647", false, "", 2147483647},
        // The Rovell layout hides the box: whatever it holds is written, as 0 when no number.
        {"Acme", "", true, "", 0},
        {"Acme", "R-17", true, "", 0},
        {"Acme", "99999999999", true, "", 0},
        {"Acme", "42", true, "", 42},
        {"", "42", true, "Please enter a Retailer Name.\r\n", 42},
    };
    for (const Case& c : cases) {
        // The id starts at 0 so a case that writes nothing is seen as 0.
        int32_t id = 0;
        EXPECT_EQ(feeds::ShipToAddErrors(c.name, c.id, c.rovell, id), c.errors) << c.name << "/" << c.id;
        if (std::string(c.errors).empty()) {
            EXPECT_EQ(id, c.written) << c.id;
        }
    }
}

// The manual line's amount: a number an amount can hold; a huge one is refused, not stored.
TEST(KPXWindowRules, ManualLineAmount) {
    struct Case { const char* amount; const char* refusal; };
    const Case cases[] = {{"12.5", ""},
                          {"-3", ""},
                          {"", "Please enter a numeric Sales Amount.\r\n"},
                          {"abc", "Please enter a numeric Sales Amount.\r\n"},
                          {"1e300", "The Sales Amount is too large.\r\n"},
                          {"-922337203685478", "The Sales Amount is too large.\r\n"}};
    for (const Case& c : cases) {
        // Product and ship-to are passed by reference. Whatever the amount, product comes back as
        // "-1" and the ship-to stays "7".
        std::string product, shipTo = "7";
        const std::string errors = feeds::SalesAddNewErrors(c.amount, product, shipTo);
        EXPECT_EQ(errors, c.refusal) << c.amount;
        EXPECT_EQ(product, "-1");
        EXPECT_EQ(shipTo, "7");
    }
}

TEST(KPXWindowRules, ClosingMessages) {
    // A Rovell window with no distributor and 2 pending lines explains why they stay. With 0
    // pending it just says "Done.".
    EXPECT_EQ(feeds::ProcessedMessage("ROV", false, 2),
              "No Rovell distributor is selected (Edit > Select KPX Distributor), so its lines stay pending.");
    EXPECT_EQ(feeds::ProcessedMessage("ROV", false, 0), "Done.");
    EXPECT_EQ(feeds::ProcessedMessage("KPX", true, 3), "Done.");   // lines without a store stay too
    // The note is given only when an .xls was imported, naming the .xlsx that holds the results.
    EXPECT_EQ(feeds::XlsResultNote("/d/Old (2).xlsx", true), "The results were saved in /d/Old (2).xlsx. The .xls file was not changed.");
    EXPECT_EQ(feeds::XlsResultNote("/d/New.xlsx", false), "");
}
