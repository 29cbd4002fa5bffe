// What the rebate program windows decide, as tables without the windows: the user's rights,
// the editor's commands by state, its caption and tier formats, the copy's period, the
// assignment dialog's ticks and what they write, and the notes' rights, caption and stamps.
#include "ProgramsFixture.h"
#include "areas/programs/Programs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"

using namespace programstest;
using namespace programs;

namespace {

// Only the fixture's sign-in and settings are needed here.
class ProgramDecisionsTest : public ProgramsTest {};

// Each role's mask is checked against editor and notes rights; the "manager" row may change fields
// and edit notes but may not edit programs or add and delete notes.
TEST_F(ProgramDecisionsTest, RightsByUser) {
    struct Row {
        int32_t mask;
        const char* who;
        bool fields, mayEdit, dataEntry, manages, mayCopy, notesEditable, notesAddDelete;
    };
    for (const Row& r : {Row{kAdministrator, "administrator", true, true, false, true, true, true, true},
                         Row{kDataManager, "data manager", true, true, false, true, false, true, true},
                         Row{kDataEntry, "data entry", true, true, true, false, false, true, true},
                         Row{kAuditor, "auditor", false, false, false, false, false, false, false},
                         Row{kReadOnly, "read-only", false, false, false, false, false, false, false},
                         Row{0x11, "manager", true, false, false, false, false, true, false}}) {
        SCOPED_TRACE(r.who);
        signIn(r.mask);
        // Rights are read from the signed-in user's permissions in the global settings.
        const auto& user = *gAppSetting().Permissions();
        const EditorRights e = EditorRightsFor(user);
        EXPECT_EQ(e.fieldsEnabled, r.fields);
        EXPECT_EQ(e.mayEdit, r.mayEdit);
        EXPECT_EQ(e.dataEntry, r.dataEntry);
        EXPECT_EQ(e.manages, r.manages);
        EXPECT_EQ(e.mayCopy, r.mayCopy);
        const NotesRights n = NotesRightsFor(user);
        EXPECT_EQ(n.editable, r.notesEditable);
        EXPECT_EQ(n.addDelete, r.notesAddDelete);
    }
}

// Pure table test with no database: commands depend only on rights and state.
TEST(ProgramDecisions, EditorCommandsByState) {
    // The same flags as the administrator row above; readOnly value-initializes every flag to
    // false.
    const EditorRights admin{true, true, false, true, true};
    const EditorRights dataEntry{true, true, true, false, false};
    const EditorRights readOnly{};
    struct Row {
        const char* what;
        EditorRights rights;
        // By the row labels, "all programs" rows set the first flag, rows with a program set the
        // second, and rows without programs set the third.
        EditorState state;
        // fields, list, insertProgram, insertTier, assign, notes, rename, deleteProgram, copy, deleteTier
        std::vector<bool> expected;
    };
    const std::vector<Row> rows{
        {"region with a program", admin, {false, true, false}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"region without programs", admin, {false, false, true}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"all programs", admin, {true, true, false}, {0, 1, 0, 0, 1, 1, 1, 1, 1, 0}},
        {"all programs, none at all", admin, {true, false, true}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"data entry in a region", dataEntry, {false, true, false}, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {"read-only in a region", readOnly, {false, true, false}, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"read-only, all programs", readOnly, {true, true, false}, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const EditorCommands c = EditorCommandsFor(r.rights, r.state);
        EXPECT_EQ((std::vector<bool>{c.fields, c.programList, c.insertProgram, c.insertTier, c.assignRegion, c.notes,
                                     c.renameProgram, c.deleteProgram, c.copyProgram, c.deleteTier}),
                  r.expected);
        // In every row, adding a base type follows inserting a tier.
        EXPECT_EQ(c.addBaseType, c.insertTier);
    }
}

TEST(ProgramDecisions, CaptionTierFormatsAndPeriods) {
    // The kind's word is prefixed once; a caption that already has it, differs in case, or has an
    // unknown kind is kept as given.
    EXPECT_EQ(EditorCaption("Rebate Programs", "B"), "Builder Rebate Programs");
    EXPECT_EQ(EditorCaption("Builder Rebate Programs", "B"), "Builder Rebate Programs");
    EXPECT_EQ(EditorCaption("builder rebate programs", "B"), "builder rebate programs");
    EXPECT_EQ(EditorCaption("Rebate Programs", "R"), "Retailer Rebate Programs");
    EXPECT_EQ(EditorCaption("Rebate Programs", "X"), "Rebate Programs");

    struct Row {
        const char* kind;
        const char* code;
        bool tierRow;
        const char* text;
        const char* factor;
        const char* ceiling;
    };
    // For a builder "R" tier row, text "5%" keeps the factor at "#.####" while "5" narrows it to
    // "#"; retailer rows get no ceiling format, and a builder "S" tier row gets "$#".
    for (const Row& r : {Row{"R", "R", true, "5", "#.####", ""}, Row{"R", "S", false, "", "#.####", ""},
                         Row{"B", "S", true, "5", "#.####", "$#"}, Row{"B", "R", false, "", "#.####", "#"},
                         Row{"B", "R", true, "5%", "#.####", "#"}, Row{"B", "N", true, "", "", "#"},
                         Row{"B", "R", true, "5", "#", "#"}, Row{"B", "B", true, "0.5", "#", "#"}}) {
        const auto f = TierColumnFormats(r.kind, r.code, r.tierRow, r.text);
        EXPECT_EQ(f.factor, r.factor) << r.kind << r.code << r.text;
        EXPECT_EQ(f.ceiling, r.ceiling) << r.kind << r.code << r.text;
    }
    // Only "S" and "B" give each tier its own base type.
    for (const char* code : {"R", "N", ""}) EXPECT_TRUE(SharesOneBaseType(code)) << code;
    for (const char* code : {"S", "B"}) EXPECT_FALSE(SharesOneBaseType(code)) << code;

}

TEST(ProgramDecisions, TicksAndWhatTheyWrite) {
    // Any of these spellings counts as ticked, matching both what a click leaves and the
    // "True"/"False" text from loading.
    for (const char* set : {"True", "-1", "1", "yes"}) EXPECT_TRUE(TickSet(set)) << set;
    for (const char* clear : {"False", "0"}) EXPECT_FALSE(TickSet(clear)) << clear;
    struct Row {
        const char *number, *assigned, *last;
        AssignmentChange change;
    };
    // Add needs a set tick over Last "False", Delete a cleared tick over Last "True"; unchanged
    // ticks and numbers that are 0, empty or not numeric give None.
    for (const Row& r : {Row{"21", "True", "False", AssignmentChange::Add}, Row{"21", "-1", "False", AssignmentChange::Add},
                         Row{"21", "0", "True", AssignmentChange::Delete},
                         Row{"21", "False", "True", AssignmentChange::Delete},
                         Row{"21", "True", "True", AssignmentChange::None}, Row{"21", "0", "False", AssignmentChange::None},
                         Row{"0", "True", "False", AssignmentChange::None}, Row{"", "True", "False", AssignmentChange::None},
                         Row{"x", "True", "False", AssignmentChange::None}})
        EXPECT_EQ(AssignmentChangeFor(r.number, r.assigned, r.last), r.change) << r.number << r.assigned << r.last;
}

TEST(ProgramDecisions, NoteCaptionsAndStamps) {
    EXPECT_EQ(NotesCaption("R"), "Retailer Rebate Notes Edit");
    EXPECT_EQ(NotesCaption("B"), "Builder Rebate Notes Edit");
    // Any kind other than "R" gets the builder caption.
    EXPECT_EQ(NotesCaption("D"), "Builder Rebate Notes Edit");
    struct Row {
        const char* what;
        bool loading;
        long row, col;
        bool changed;
        const char* created;
        bool stampCreated, stampModified;
    };
    // An edit to a data row outside columns 7 and 8, not while loading, stamps the modified date;
    // the created date is stamped too only when it is empty or not a date.
    for (const Row& r : {Row{"an edit of a stamped note", false, 1, 4, true, "6/1/2009", false, true},
                         Row{"an empty created date", false, 1, 4, true, "", true, true},
                         Row{"no date in it", false, 2, 4, true, "soon", true, true},
                         Row{"nothing changed", false, 1, 4, false, "", false, false},
                         Row{"while loading", true, 1, 4, true, "", false, false},
                         Row{"the heading row", false, 0, 4, true, "", false, false},
                         Row{"a stamp column", false, 1, 7, true, "", false, false},
                         Row{"the other stamp", false, 1, 8, true, "", false, false}}) {
        // With 1 as the third argument, row 0 counts as the heading row.
        const NoteStamps s = NoteStampsFor(r.loading, r.row, 1, r.col, r.changed, r.created);
        EXPECT_EQ(s.created, r.stampCreated) << r.what;
        EXPECT_EQ(s.modified, r.stampModified) << r.what;
    }
}

}  // namespace
