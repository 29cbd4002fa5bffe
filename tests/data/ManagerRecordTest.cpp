// The manager record: its texts, Null rules, ID rules, delete and tags, on the test's database.
#include "RecordFixture.h"
#include "data/clsManager.h"

using namespace datatest;
using basic::Variant;

namespace {

class ManagerRecordTest : public RecordTest {
protected:
    // "name|type|sales manager|active" of the stored row.
    std::string managerRow(int32_t id) {
        auto rs = row("SELECT ManagerName, ManagerTypeCode, RSM_ID, Active FROM FieldTechnicalManagers WHERE ManagerID = " +
                      std::to_string(id));
        std::string out;
        for (int32_t i = 0; i < 4; ++i) {
            const Variant v = rs->Fields(Variant(i)).Value();
            out += (i ? "|" : "") + (v.isNull() ? std::string("NULL") : basic::CStr(v));
        }
        return out;
    }
};

TEST_F(ManagerRecordTest, DefaultsKeysAndNulls) {
    clsManager fresh;
    EXPECT_EQ(fresh.ManagerID(), 0);
    EXPECT_EQ(fresh.Key(), "K0");
    EXPECT_TRUE(fresh.ManagerName().isEmpty());
    EXPECT_EQ(fresh.ManagerTypeCode(), "");
    EXPECT_EQ(fresh.Identifier(), "#0;|");
    fresh.setManagerID(12);
    fresh.setManagerName(Variant("Rita"));
    fresh.setIsDirty(true);
    EXPECT_EQ(fresh.Identifier(), "#12;Rita|");
    fresh.Clear();
    EXPECT_EQ(fresh.ManagerID(), 0);
    EXPECT_TRUE(fresh.ManagerName().isNull());
    EXPECT_EQ(fresh.ManagerTypeCode(), "F");
    EXPECT_TRUE(fresh.IsDirty());   // Clear leaves the flag alone
    fresh.setManagerName(Variant(""));
    EXPECT_TRUE(fresh.ManagerName().isNull());
    fresh.setManagerName(Variant("  "));
    EXPECT_EQ(fresh.ManagerName().toString(), "  ");
}

TEST_F(ManagerRecordTest, StatementsAreBuiltAsWritten) {
    Texts<clsManager> named;
    named.setManagerName(Variant("O'Hara"));
    named.setManagerTypeCode("R");
    Texts<clsManager> unnamed;
    unnamed.Clear();   // a Null name goes as an empty text
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {named.insertSQL(), "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('O''Hara', 'R', 0)"},
        {unnamed.insertSQL(), "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('', 'F', 0)"},
        {[&] { named.setManagerID(5); return named.updateSQL(); }(),
         "UPDATE FieldTechnicalManagers SET ManagerName = 'O''Hara', ManagerTypeCode = 'R' WHERE ManagerID = 5"},
        {named.deleteSQL(), "DELETE FieldTechnicalManagers WHERE ManagerID = 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
}

// ID 0 and -1 insert, a positive ID updates; UpdateRow inserts only for ID 0 (-1 updates no row).
TEST_F(ManagerRecordTest, InsertsAndUpdatesByTheID) {
    auto manager = bound<clsManager>();
    manager->setManagerName(Variant("O'Hara"));
    manager->setManagerTypeCode("F");
    const int32_t id = manager->AddRow();
    ASSERT_GT(id, 0);
    EXPECT_EQ(manager->ManagerID(), id);
    EXPECT_EQ(manager->Key(), "K" + std::to_string(id));
    EXPECT_EQ(managerRow(id), "O'Hara|F|0|Y");   // no sales manager, the table's default Active

    manager->setManagerName(Variant("Renamed"));
    manager->setManagerTypeCode("N");
    EXPECT_EQ(manager->AddRow(), id);   // a stored record updates
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers"), 1);
    EXPECT_EQ(managerRow(id), "Renamed|N|0|Y");

    auto lost = bound<clsManager>();
    lost->setManagerID(-1);
    lost->setManagerName(Variant("Again"));
    lost->setManagerTypeCode("R");
    lost->UpdateRow();   // updates the row -1, which is none
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers"), 1);
    const int32_t again = lost->AddRow();   // inserts
    EXPECT_GT(again, id);
    EXPECT_EQ(managerRow(again), "Again|R|0|Y");

    auto fresh = bound<clsManager>();
    fresh->Clear();
    fresh->UpdateRow();   // ID 0 inserts, the empty name as ''
    EXPECT_GT(fresh->ManagerID(), again);
    EXPECT_EQ(managerRow(fresh->ManagerID()), "|F|0|Y");
}

TEST_F(ManagerRecordTest, ReadsARowKeepingANullName) {
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) VALUES (7, NULL, 'R', 0, 'N')");
    auto read = loaded<clsManager>("SELECT * FROM FieldTechnicalManagers WHERE ManagerID = 7");
    EXPECT_EQ(read->ManagerID(), 7);
    EXPECT_TRUE(read->ManagerName().isNull());
    EXPECT_EQ(read->ManagerTypeCode(), "R");
    // The record is bound by the read: it writes to the same database.
    read->setManagerName(Variant("Named"));
    read->UpdateRow();
    EXPECT_EQ(managerRow(7), "Named|R|0|N");   // the update leaves Active alone

    // A Null in a typed column fails the read with the record's tag.
    run("UPDATE FieldTechnicalManagers SET ManagerTypeCode = NULL WHERE ManagerID = 7");
    clsManager broken;
    auto e = errorOf([&] { broken.PopulateFromRow(row("SELECT * FROM FieldTechnicalManagers")->Fields(), cs); });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[Manager.PopulateFromRow]")) << e.source();
}

TEST_F(ManagerRecordTest, DeleteReportsARefusalAsFalse) {
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (7, 'Kept', 'F')");
    run("INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode) VALUES (8, 'Gone', 'F')");
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, ManagerID) VALUES (1, 'Acme', 7)");
    auto kept = bound<clsManager>();
    kept->setManagerID(7);
    EXPECT_FALSE(kept->DeleteRow());   // a retailer names the manager
    auto gone = bound<clsManager>();
    gone->setManagerID(8);
    EXPECT_TRUE(gone->DeleteRow());
    EXPECT_EQ(gone->ManagerID(), 8);   // a delete keeps the fields
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers WHERE ManagerID = 7"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers WHERE ManagerID = 8"), 0);
}

TEST_F(ManagerRecordTest, WritesFailWithTheirTags) {
    auto manager = bound<clsManager>();
    run("ALTER TABLE FieldTechnicalManagers RENAME TO ManagersElsewhere");
    auto e = errorOf([&] { manager->AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[Manager.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
    manager->setManagerID(3);
    e = errorOf([&] { manager->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[Manager.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    EXPECT_FALSE(manager->DeleteRow());
}

}  // namespace
