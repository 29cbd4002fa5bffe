// The relation windows' and the address dialog's decisions, as tables.
#include <gtest/gtest.h>

#include "areas/relations/RelationRules.h"
#include "platform/basic/Currency.h"
#include "ui/clsCustomerRelation.h"

using namespace relations;

// Status 1 deletes and status 2 inserts, except that an own region of 0 turns the insert into an
// update. Statuses 3 and 0 update only when notes were typed, and otherwise do nothing.
TEST(RelationRulesTest, EachStateTurnsIntoOneStatement) {
    struct Case {
        int32_t status;
        const char* editedNotes;
        int32_t ownRegion;
        SaveAction expected;
    };
    const Case cases[] = {
        {1, "", 7, SaveAction::Delete},   {2, "", 7, SaveAction::Insert},  {2, "", 0, SaveAction::Update},
        {3, "", 7, SaveAction::None},     {3, "new", 7, SaveAction::Update}, {0, "", 7, SaveAction::None},
        {0, "typed", 7, SaveAction::Update},
    };
    for (const auto& c : cases) {
        clsCustomerRelation state;
        // The node key is the same in every case, so only status, notes and own region decide the
        // action.
        state.setNodeKey("D7.R12");
        state.setSelectStatus(c.status);
        state.setNotes(c.editedNotes);
        EXPECT_EQ(SaveActionFor(state, c.ownRegion), c.expected) << c.status << " " << c.editedNotes;
    }
}

// With 0 as the first count the result is Plain whatever the second is. Only 1 and 1 gives Move,
// and every other pair shown gives Ask.
TEST(RelationRulesTest, ReplacingTheOneDistributorMovesOtherRemovalsAsk) {
    EXPECT_EQ(ReallocationFor(0, 0), Reallocation::Plain);
    EXPECT_EQ(ReallocationFor(0, 3), Reallocation::Plain);
    EXPECT_EQ(ReallocationFor(1, 1), Reallocation::Move);
    EXPECT_EQ(ReallocationFor(1, 0), Reallocation::Ask);
    EXPECT_EQ(ReallocationFor(2, 2), Reallocation::Ask);
    EXPECT_EQ(ReallocationFor(1, 2), Reallocation::Ask);
    EXPECT_EQ(ShownStatus(true), 2);
    EXPECT_EQ(ShownStatus(false), 0);
}

// A stored key matches when it equals the node's key or is the start of it up to a '.', so "R7.R5"
// matches "R7.R5.R12" but not "R7.R55". An empty key never matches.
TEST(RelationRulesTest, StoredKeysMatchTheirNodeOrTheNodeOfTheWholeAncestry) {
    EXPECT_TRUE(StoredKeyMatches("R12", "R12"));
    EXPECT_TRUE(StoredKeyMatches("R7.R5", "R7.R5.R12"));
    EXPECT_FALSE(StoredKeyMatches("R7.R5", "R7.R55"));
    EXPECT_FALSE(StoredKeyMatches("R1", "R12"));
    EXPECT_FALSE(StoredKeyMatches("", "R12"));
}

// In these cases a change between the tick at load and the tick now always writes. With the tick
// unchanged, the row writes only when it is ticked now and was either reached by a tick or had
// text typed.
TEST(RelationRulesTest, OlderDialogsWriteOnlyWhatTheUserChanged) {
    struct Case {
        bool atLoad, reachedByTick, now, texts, writes;
    };
    const Case cases[] = {
        {false, false, false, false, false},   // only shown
        {true, false, true, false, false},     // only shown, ticked
        {false, false, false, true, false},    // typed for while unticked
        {true, false, true, true, true},       // typed for while ticked
        {false, true, true, false, true},      // ticked
        {true, true, true, false, true},       // ticked again (or by its parent): the regions below get it
        {true, true, false, false, true},      // unticked
        {false, true, false, false, false},    // ticked and unticked again
    };
    for (const auto& c : cases)
        EXPECT_EQ(OlderDialogWrites(c.atLoad, c.reachedByTick, c.now, c.texts), c.writes)
            << c.atLoad << c.reachedByTick << c.now << c.texts;
}

// The code must be one accepted capital letter: "r" and "X" are invalid, while "" and "RB" count
// as missing. The ID must read as a nonzero number; "-3" as a string is accepted and comes back as
// -3.
TEST(RelationRulesTest, AddressArgumentsAreCheckedBeforeAnythingLoads) {
    struct Case {
        const char* code;
        basic::Variant id;
        const char* message;
    };
    const Case cases[] = {
        {"R", basic::Variant(int32_t{12}), ""},
        {"B", basic::Variant(std::string("-3")), ""},
        {"r", basic::Variant(int32_t{12}), "Region Type Code is invalid."},
        {"X", basic::Variant(int32_t{12}), "Region Type Code is invalid."},
        {"", basic::Variant(int32_t{12}), "Region Type Code is missing."},
        {"RB", basic::Variant(int32_t{12}), "Region Type Code is missing."},
        {"D", basic::Variant(int32_t{0}), "No Region is specified."},
        {"D", basic::Variant(std::string("abc")), "No Region is specified."},
        {"D", basic::Variant::Null(), "No Region is specified."},
    };
    for (const auto& c : cases) {
        const AddressArguments a = CheckAddressArguments(c.code, c.id);
        EXPECT_EQ(a.message, c.message) << c.code;
        EXPECT_EQ(a.accepted, std::string(c.message).empty()) << c.code;
    }
    EXPECT_EQ(CheckAddressArguments("B", basic::Variant(std::string("-3"))).regionID, -3);
}

// Key 8, backspace, empties the box wherever the caret is. A typed key is capitalized, but kept
// letters are not, so typing 'k' at the end of "Texas" gives "eK". Digits pass through unchanged.
TEST(RelationRulesTest, TheStateBoxKeepsTwoCapitalLetters) {
    struct Case {
        const char* text;
        int caret;
        int key;
        const char* after;
        int caretAfter;
    };
    const Case cases[] = {
        {"", 0, 't', "T", 1},     {"T", 1, 'x', "TX", 2},  {"TX", 2, 'a', "XA", 2}, {"TX", 0, 'a', "AT", 1},
        {"TX", 1, 'a', "TA", 2},  {"TX", 2, 8, "", 0},     {"T", 1, 8, "", 0},      {"", 0, 8, "", 0},
        {"Texas", 5, 'k', "eK", 2}, {"Texas", 0, 'k', "KT", 1}, {"T", 0, '1', "1T", 1},
    };
    for (const auto& c : cases) {
        const StateText out = StateKeyFilter(c.text, c.caret, c.key);
        EXPECT_EQ(out.text, c.after) << c.text << " " << c.caret << " " << c.key;
        EXPECT_EQ(out.caret, c.caretAfter) << c.text << " " << c.caret << " " << c.key;
    }
}

// Text that is empty or not a number gives a zero Currency rather than an error.
TEST(RelationRulesTest, AnAllocationBoxOfNoNumberGivesZero) {
    EXPECT_EQ(AllocationOf("0.5"), basic::Currency::fromDouble(0.5));
    EXPECT_EQ(AllocationOf("abc"), basic::Currency());
    EXPECT_EQ(AllocationOf(""), basic::Currency());
}
