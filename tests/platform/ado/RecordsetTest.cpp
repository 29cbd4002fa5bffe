// Reading client recordsets: count, navigation, bookmarks, Find, Filter, fields.
#include <gtest/gtest.h>

#include "platform/ado/Fixture.h"
#include "platform/ado/ThroughTheDialect.h"

using namespace ado;
using basic::Variant;

namespace {

// Each test has its own database built from the fixture; projections() opens a read-only client
// recordset over Projection (IDs 10 to 15) in ProjectionID order and can add a WHERE clause.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        adotest::registerProgramFunctions();   // before the database's first connection
        cs = adotest::freshDatabase("recordset");
    }
    std::shared_ptr<Recordset> projections(const std::string& where = "") {
        return adotest::openClient(cs, "SELECT * FROM Projection " + where + " ORDER BY ProjectionID");
    }
    std::string cs;
};


TEST_F(RecordsetTest, CountsAndWalksEveryRowThenRewinds) {
    auto rs = projections();
    // A client recordset knows its RecordCount at once, and a non-empty one starts on its first
    // row, not at BOF.
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_FALSE(rs->BOF());
    std::vector<int32_t> ids;
    while (!rs->EOF_()) {
        ids.push_back((*rs)("ProjectionID").toLong());
        rs->MoveNext();
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 12, 13, 14, 15}));
    // At EOF, both moving on and reading a field raise NoCurrentRecord instead of giving a value.
    EXPECT_EQ(adotest::errorNumber([&] { rs->MoveNext(); }), adoerr::NoCurrentRecord);
    EXPECT_EQ(adotest::errorNumber([&] { (void)(*rs)("ProjectionID"); }), adoerr::NoCurrentRecord);
    rs->MoveFirst();
    EXPECT_EQ((*rs)("ProjectionID").toLong(), 10);
    // Move is relative to the current row: from 10, +3 lands on 13 and -2 goes back to 11.
    rs->Move(3);
    EXPECT_EQ((*rs)("ProjectionID").toLong(), 13);
    rs->Move(-2);
    EXPECT_EQ((*rs)("ProjectionID").toLong(), 11);
    // From 11, +10 goes past the last row, which leaves the recordset at EOF without an error.
    rs->Move(10);
    EXPECT_TRUE(rs->EOF_());
}

TEST_F(RecordsetTest, EmptyResultIsBofAndEofWithFieldsStillDescribed) {
    adotest::ThroughTheDialect dialect;
    auto rs = projections("WHERE ProjYear = 1900");
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(rs->RecordCount(), 0);
    // The error is checked in full here, both its number and the recordset's source text.
    try {
        (void)rs->Fields("Note").Value();
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 3021);
        EXPECT_EQ(e.source(), "ADODB.Recordset");
    }
    // MoveFirst and Bookmark fail with the same number on an empty result.
    EXPECT_EQ(adotest::errorNumber([&] { rs->MoveFirst(); }), 3021);
    EXPECT_EQ(adotest::errorNumber([&] { (void)rs->Bookmark(); }), 3021);
    // The columns are still described with no rows: all seven, with Note's declared size and text
    // type.
    EXPECT_EQ(rs->Fields().Count(), 7);
    EXPECT_EQ(rs->Fields("Note").DefinedSize(), 200);
    EXPECT_EQ(rs->Fields("Note").Type(), adVarChar);

    // Input limits are read from an empty result, also through aliases over a join.
    auto aliased = adotest::openClient(cs,
                                       "SELECT p.Note AS 'My Note', r.RegionName AS Name FROM Projection p "
                                       "INNER JOIN Region r ON r.RegionID = p.RegionID WHERE 1 = 0");
    ASSERT_TRUE(aliased->EOF_());
    EXPECT_EQ(aliased->Fields("my note").DefinedSize(), 200);
    EXPECT_EQ(aliased->Fields("NAME").DefinedSize(), 50);
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndTheFirstOfTwoSameNamesWins) {
    adotest::ThroughTheDialect dialect;
    // Two columns are named RegionID: the alias of ProjectionID at index 2 and r.RegionID at index
    // 3.
    auto rs = adotest::openClient(cs,
                                  "SELECT r.RegionName, p.ProjYear, p.ProjectionID AS RegionID, r.RegionID "
                                  "FROM Projection p INNER JOIN Region r ON r.RegionID = p.RegionID "
                                  "WHERE p.ProjectionID = 12");
    EXPECT_EQ(rs->Fields("regionname").Value().toString(), "South");
    EXPECT_EQ(rs->Fields("REGIONID").Value().toLong(), 12);  // the alias comes first
    // By index the second one is reached, region 2 for projection 12.
    EXPECT_EQ(rs->Fields(3).Value().toLong(), 2);
    EXPECT_EQ(rs->Fields(int32_t{1}).Name(), "ProjYear");
    EXPECT_EQ(adotest::errorNumber([&] { rs->Fields("Nope"); }), adoerr::ItemNotFound);
    // There are four columns, so index 4 is out of range and fails the same way as an unknown
    // name.
    EXPECT_EQ(adotest::errorNumber([&] { rs->Fields(4); }), adoerr::ItemNotFound);
}

TEST_F(RecordsetTest, FieldTypesFollowTheDeclaredColumns) {
    // Declared columns are mixed with a product and a window count, so field types come both from
    // the tables and from the expressions.
    auto rs = adotest::openClient(cs,
                                  "SELECT p.*, r.Active, r.RegionName, p.Amount * 2 AS Twice, COUNT(*) OVER () AS N "
                                  "FROM Projection p JOIN Region r ON r.RegionID = p.RegionID ORDER BY ProjectionID");
    struct Case { const char* field; DataType type; basic::VarType varType; };
    // Each field's type and the Variant type of its value must match: Amount * 2 reads as Double
    // and COUNT(*) OVER () as Integer.
    for (const Case& c : {Case{"ProjectionID", adInteger, basic::vbLong}, Case{"RebatePct", adDouble, basic::vbDouble},
                          Case{"Amount", adCurrency, basic::vbCurrency}, Case{"StartDate", adDate, basic::vbDate},
                          Case{"Active", adBoolean, basic::vbBoolean}, Case{"RegionName", adVarChar, basic::vbString},
                          Case{"Twice", adDouble, basic::vbDouble}, Case{"N", adInteger, basic::vbLong}}) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(rs->Fields(c.field).Type(), c.type);
        EXPECT_EQ(rs->Fields(c.field).Value().varType(), c.varType);
    }
    EXPECT_EQ(rs->Fields("RegionName").DefinedSize(), 50);
    EXPECT_EQ(rs->Fields("Amount").Value().toCurrency(), basic::Currency::fromRaw(15002500));
    EXPECT_EQ(rs->Fields("StartDate").Value().toDate(), basic::Date::fromParts(2009, 1, 1));
    EXPECT_TRUE(rs->Fields("Active").Value().toBoolean());
    // Find moves forward from the current row to 13, whose StartDate comes back as a Null value,
    // not an empty date.
    rs->Find("ProjectionID = 13");
    EXPECT_EQ(rs->Fields("Amount").Value().toCurrency(), basic::Currency::fromRaw(12346));  // rounded to 4 decimals
    EXPECT_TRUE(rs->Fields("StartDate").Value().isNull());
    rs->Find("ProjectionID = 15");
    // The date converts to text as month/day/year with a 12-hour clock.
    EXPECT_EQ(basic::CStr(rs->Fields("StartDate").Value()), "12/31/2011 11:59:57 PM");
}

TEST_F(RecordsetTest, BookmarksAreRowNumbersThatSearchesStartFrom) {
    auto rs = projections();
    // Projections 10 and 11 are in region 1, so the first region 2 row is 12, the third row; its
    // bookmark 3 shows that bookmarks count rows from 1.
    rs->Find("RegionID = 2");
    Variant mark = rs->Bookmark();
    EXPECT_EQ(mark.toLong(), 3);
    // The next search starts at the bookmark + 1, as long as it is within RecordCount.
    Variant next = basic::Add(mark, Variant(int32_t{1}));
    ASSERT_LE(next.toLong(), rs->RecordCount());
    // The fourth argument starts the search at row 4, which holds 13.
    rs->Find("RegionID = 2", 0, adSearchForward, next);
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 13);
    // No row from row 5 onward is in region 2, so the search ends at EOF.
    rs->Find("RegionID = 2", 0, adSearchForward, basic::Add(rs->Bookmark(), Variant(int32_t{1})));
    EXPECT_TRUE(rs->EOF_());
    // Setting the saved bookmark goes straight back to row 3, projection 12.
    rs->setBookmark(mark);
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 12);
    // A start past the last row names no row.
    rs->MoveFirst();
    // Move(5) from the first row lands on row 6, the last; its bookmark + 1 = 7 is more than
    // RecordCount, so the Find fails with InvalidArgument.
    rs->Move(5);
    EXPECT_EQ(adotest::errorNumber([&] { rs->Find("RegionID = 2", 0, adSearchForward, basic::Add(rs->Bookmark(), Variant(int32_t{1}))); }),
              adoerr::InvalidArgument);
}

TEST_F(RecordsetTest, FindCriteria) {
    // skip is the number of rows passed over before matching begins; startId is the projection the
    // search starts on.
    struct Case { std::string criterion; long skip; int direction; int32_t startId; int32_t expected; };
    // expected 0: not found (EOF forward, BOF backward)
    const Case cases[] = {
        {"RegionID = 2", 0, adSearchForward, 10, 12},
        {"RegionID = 2", 1, adSearchForward, 12, 13},       // skip the current row
        {"Note = 'o''hara'", 0, adSearchForward, 10, 12},   // quotes doubled, case-blind
        {"Note = 'FIRST  '", 0, adSearchForward, 10, 10},   // trailing blanks ignored
        {"Note = Null", 0, adSearchForward, 12, 14},
        {"Note <> Null", 0, adSearchForward, 13, 13},
        {"Amount > 1000", 0, adSearchForward, 12, 0},
        {"Amount >= 900", 0, adSearchBackward, 15, 12},
        {"Amount <= 900", 0, adSearchForward, 10, 12},     // the bound itself matches
        {"StartDate = #3/15/2009 12:30:00 PM#", 0, adSearchForward, 10, 12},
        {"StartDate < '1/1/2010'", 1, adSearchBackward, 12, 10},
        {"Note LIKE 'se*'", 0, adSearchForward, 10, 13},
        {"ProjYear = '2011'", 0, adSearchForward, 10, 15},
        {"RegionID = 9", 0, adSearchBackward, 15, 0},
    };
    auto rs = projections();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        // Moves to startId by searching forward from bookmark 1, the first row, whatever row the
        // previous case left current.
        rs->Find("ProjectionID = " + std::to_string(c.startId), 0, adSearchForward, Variant(int32_t{1}));
        ASSERT_FALSE(rs->EOF_());
        // The case's own search then runs from that row with its own skip and direction.
        rs->Find(c.criterion, c.skip, c.direction);
        if (c.expected == 0) {
            EXPECT_TRUE(c.direction == adSearchForward ? rs->EOF_() : rs->BOF());
        } else {
            ASSERT_FALSE(rs->EOF_() || rs->BOF());
            EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), c.expected);
        }
    }
    // A search that starts at the end finds nothing and stays there, forward with or without a skip.
    rs->MoveFirst();
    rs->Move(6);
    ASSERT_TRUE(rs->EOF_());
    rs->Find("RegionID = 1");
    EXPECT_TRUE(rs->EOF_());
    rs->Find("RegionID = 1", 1);
    EXPECT_TRUE(rs->EOF_());
    rs->Find("RegionID = 1", 0, adSearchBackward);   // from the end backward finds the last match
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 11);
    // An unknown operator is reported as a bad argument, and an unknown column as a missing item.
    EXPECT_EQ(adotest::errorNumber([&] { rs->Find("RegionID ~ 2"); }), adoerr::InvalidArgument);
    EXPECT_EQ(adotest::errorNumber([&] { rs->Find("Nope = 2"); }), adoerr::ItemNotFound);
}

TEST_F(RecordsetTest, FilterShowsMatchingRowsUntilReplaced) {
    auto rs = projections();
    // Only projection 11 is in region 1 for 2010: setting a filter moves to its first match, and
    // RecordCount counts only the matching rows.
    rs->setFilter(Variant("RegionID = 1 AND ProjYear = 2010"));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 11);
    // The parentheses group the OR; three rows in regions 1 and 2 have a Note, and the third of
    // them is 13.
    rs->setFilter(Variant("(RegionID = 1 OR RegionID = 2) AND Note <> Null"));
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 13);
    rs->MoveFirst();  // the filter stays set
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 10);
    rs->setFilter(Variant("Amount <= 900"));   // 900 itself, 1.23456, 0 and 333.3333
    EXPECT_EQ(rs->RecordCount(), 4);
    // The first of the four matching rows is 12.
    EXPECT_EQ(rs->Fields("ProjectionID").Value().toLong(), 12);
    rs->setFilter(Variant("Note = 'nothing'"));
    // A filter that matches nothing leaves the recordset at EOF with a count of 0.
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(rs->RecordCount(), 0);
    // adFilterNone, passed as a number, removes the filter, and all six rows are back.
    rs->setFilter(Variant(int32_t{adFilterNone}));
    EXPECT_EQ(rs->RecordCount(), 6);
    // A criterion that is cut short fails with InvalidArgument.
    EXPECT_EQ(adotest::errorNumber([&] { rs->setFilter(Variant("RegionID = ")); }), adoerr::InvalidArgument);
    EXPECT_EQ(rs->RecordCount(), 6);  // a bad filter leaves the previous one
}

TEST_F(RecordsetTest, SeveralRecordsetsOpenAtOnceOnTheirOwnConnections) {
    // openClient opens each recordset on a new connection and detaches its command, so the two
    // cursors move on their own.
    auto a = projections();
    auto b = adotest::openClient(cs, "SELECT * FROM Region ORDER BY RegionID");
    a->MoveNext();
    b->Move(2);
    EXPECT_EQ(a->Fields("ProjectionID").Value().toLong(), 11);
    EXPECT_EQ(b->Fields("RegionID").Value().toLong(), 3);
    EXPECT_NE(a->ActiveConnection(), b->ActiveConnection());
    // After Close, even reading EOF_ raises ObjectClosed.
    a->Close();
    EXPECT_EQ(a->State(), adStateClosed);
    EXPECT_EQ(adotest::errorNumber([&] { (void)a->EOF_(); }), adoerr::ObjectClosed);
}

TEST_F(RecordsetTest, ExecuteGivesAForwardOnlyReadOrAClosedRecordset) {
    auto command = std::make_shared<Command>();
    command->setActiveConnection(cs);
    command->setCommandText("SELECT ProjectionID FROM Projection ORDER BY ProjectionID");
    // Execute gives a forward-only recordset, whose RecordCount is -1 rather than the number of
    // rows.
    auto rs = command->Execute();
    EXPECT_EQ(rs->RecordCount(), -1);
    EXPECT_EQ(rs->Fields(0).Value().toLong(), 10);
    rs->MoveNext();
    // Moving back a row on it is refused with this error number.
    EXPECT_EQ(adotest::errorNumber([&] { rs->MovePrevious(); }), static_cast<int32_t>(0x80040E24u));
    rs->MoveFirst();  // rewinding to re-walk is allowed
    EXPECT_EQ(rs->Fields(0).Value().toLong(), 10);

    // A statement with no rows still returns a recordset, but a closed one; with
    // adExecuteNoRecords, Execute returns no recordset at all.
    command->setCommandText("DELETE FROM Projection WHERE ProjectionID = 99");
    auto none = command->Execute();
    EXPECT_EQ(none->State(), adStateClosed);
    EXPECT_EQ(command->Execute(nullptr, adExecuteNoRecords), nullptr);
}

}  // namespace
