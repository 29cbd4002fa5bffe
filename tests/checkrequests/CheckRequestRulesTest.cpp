// The check-request window's decisions as tables: the rights and the action columns they show,
// the tick rules, the questions and the layout.
#include <gtest/gtest.h>

#include "areas/checkrequests/CheckRequestRules.h"

using namespace checkrequests;

// Each case turns the three rights (change, approve, send) into two bit strings. Comparing whole
// strings makes a failure show every column and step of the case at once.
TEST(CheckRequestRules, RightsShowColumnsAndRunSteps) {
    struct Case {
        bool change, approve, send;
        std::string shown;   // action columns 0..4 shown
        std::string runs;    // back, print, cancel, approve, send
    } cases[] = {
        {true, false, false, "00001", "01000"},   // neither right: print only
        {true, true, false, "01111", "11110"},
        {true, false, true, "11011", "11101"},
        {true, true, true, "11111", "11111"},
        {false, true, true, "11111", "00000"},    // read-only or auditor: sees, changes nothing
    };
    for (const Case& c : cases) {
        const CheckRequestRights r = CheckRequestRightsFor(c.change, c.approve, c.send);
        std::string shown, runs;
        // Builds one character per action column from kSend up to kPrint, so the five-character
        // strings assume those constants are consecutive. For example, "01111" means only the
        // kSend column is hidden, as for a person who may approve but not send.
        for (int col = kSend; col <= kPrint; ++col) shown += r.showsColumn(col) ? '1' : '0';
        for (bool b : {r.runsBackToProcessing(), r.runsPrint(), r.runsCancel(), r.runsApprove(), r.runsSend()})
            runs += b ? '1' : '0';
        // Streaming the three bools labels a failing case, e.g. "110" for change and approve
        // without send.
        EXPECT_EQ(shown, c.shown) << c.change << c.approve << c.send;
        EXPECT_EQ(runs, c.runs) << c.change << c.approve << c.send;
        // Never shown: payment verified, approval date, request number; always: the rest.
        for (int col : {kPaymentVerified, kApprovalDate, kRequestID}) EXPECT_FALSE(r.showsColumn(col));
        for (int col : {kPayMethod, kName, kPayee, kNotes, kSpecialHandling, kAmount}) EXPECT_TRUE(r.showsColumn(col));
    }
}

TEST(CheckRequestRules, TickingOneBoxClearsItsOpposites) {
    struct Case {
        int col;
        bool ticked;
        std::vector<int> cleared;
    } cases[] = {
        {kSend, true, {kCancel, kBackToProcessing}},   {kApprove, true, {kCancel, kBackToProcessing}},
        {kBackToProcessing, true, {kSend, kApprove}}, {kCancel, true, {kSend, kApprove}},
        {kSend, false, {}},                           {kCancel, false, {}},
        {kPrint, true, {}},                           {kPayee, true, {}},
    };
    // The cleared columns are compared as a vector, so their order counts as well as their set. An
    // untick, the print box and a data column all clear nothing.
    for (const Case& c : cases) EXPECT_EQ(TicksCleared(c.col, c.ticked), c.cleared) << c.col << c.ticked;
    std::string refused;
    // One character per column from kSend to kRequestID, so the expected string has fourteen
    // characters. The 1s at the 8th, 9th, 13th and 14th places, counting from kSend, are the
    // columns whose edit is refused.
    for (int col = kSend; col <= kRequestID; ++col) refused += RefusesEdit(col) ? '1' : '0';
    EXPECT_EQ(refused, "00000001100011");
}

TEST(CheckRequestRules, QuestionsAndTheRequestList) {
    // The prompts are compared exactly, double spaces included ("Yes to  print"), so any change to
    // their wording or spacing fails here.
    EXPECT_EQ(StepQuestion(Step::Print, 3), "There are 3 item(s) to be printed.  Click Yes to  print those items.  "
                                            "Click NO to hold those items for future printing.");
    EXPECT_EQ(StepQuestion(Step::Send, 1), "There are 1 item(s) to be submitted to QRV for payment.  Click Yes to  "
                                           "submit those items to QRV for payment.  Click NO to hold those items for "
                                           "future submission.");
    EXPECT_EQ(StepTitle(Step::Cancel), "Verify Print");
    EXPECT_EQ(StepTitle(Step::Send), "Verify Payment");
    // An empty ID list gives "0", not an empty string. IDs are joined with commas and no spaces.
    EXPECT_EQ(RequestList({}), "0");
    EXPECT_EQ(RequestList({12, 15, 20}), "12,15,20");
}

TEST(CheckRequestRules, LayoutFollowsTheWindowAndNeverGoesBelowZero) {
    const Box requests{120, 600, 0, 0};
    CheckRequestLayout l = LayoutFor(7305, 14805, requests, 120, 255, 375);
    // The requests box comes out 600 narrower than the window (14805 to 14205).
    EXPECT_EQ(l.requests.width, 14205);
    EXPECT_EQ(l.requests.height, 2902);
    // The detail box sits 250 below the requests box's bottom (600 + 2902), and the offsets box
    // 200 right of the detail box's right edge (120 + 6818).
    EXPECT_EQ(l.detail.top, 600 + 2902 + 250);
    EXPECT_EQ(l.detail.width, 6818);
    EXPECT_EQ(l.detailLabel.top + l.detailLabel.height, l.detail.top);
    EXPECT_EQ(l.offsets.left, 120 + 6818 + 200);
    EXPECT_EQ(l.offsets.height, 2322);
    EXPECT_EQ(l.offsetsLabel.left, l.offsets.left);
    // "Add New" sits 100 below the offsets box, aligned with its left edge.
    EXPECT_EQ(l.addNew.top, l.offsets.top + l.offsets.height + 100);
    EXPECT_EQ(l.addNew.left, l.offsets.left);
    // A window smaller than the margins: every size is zero, nothing negative.
    l = LayoutFor(900, 400, requests, 120, 255, 375);
    for (const Box& b : {l.requests, l.detail, l.offsets, l.detailLabel, l.offsetsLabel}) {
        EXPECT_GE(b.width, 0);
        EXPECT_GE(b.height, 0);
        EXPECT_GE(b.top, 0);
    }
    EXPECT_EQ(l.requests.height, 0);
    EXPECT_EQ(l.requests.width, 0);
}
