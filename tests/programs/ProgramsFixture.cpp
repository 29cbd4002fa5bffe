/*
 * Sets up the programs tests and provides helpers to seed and inspect them. SetUp seeds the
 * customers, two retail rebate types and an administrator session. addProgram writes a program,
 * its tiers and its region assignments straight to the database. openEditor builds and shows the
 * tiered rebate editor. values, entries and tierRows read query results, combo box texts and grid
 * cells back as plain strings, so tests can compare them with literal vectors.
 */
#include "ProgramsFixture.h"

#include <QComboBox>

#include "areas/programs/fTieredRebateProgram.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"

namespace programstest {

void ProgramsTest::SetUp() {
    AreaTest::SetUp();
    fillCustomers();
    // Types 1 and 2 give the editor's tier type column names to show; the wiring test expects type
    // 2 to display as "Co-op".
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (1, 'Volume')");
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (2, 'Co-op')");
    signIn(kAdministrator);
}

int ProgramsTest::addProgram(const std::string& kind, const std::string& name, const std::string& calcCode,
                             const std::vector<int>& regions, const std::vector<Tier>& tiers, const std::string& payout) {
    // An empty calcCode is stored as NULL, not as an empty string. The fixed dates keep every
    // program in force for the whole of 2009.
    run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
        "RebateProgramTieredCalcCode, RebatePayoutMethod, RebateRollupMethod, RebatePayoutType, RegionTypeCode) VALUES ('" +
        name + "', '01-Jan-2009', '31-Dec-2009', " + (calcCode.empty() ? "NULL" : "'" + calcCode + "'") + ", 'S', 'S', '" +
        payout + "', '" + kind + "')");
    // The new program's ID is taken as the largest one in the table, so this relies on no other
    // program being inserted between the two statements.
    const int id = static_cast<int>(count("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
    for (const Tier& t : tiers)
        run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) VALUES (" +
            std::to_string(id) + ", " + std::to_string(t.type) + ", " + basic::CStr(basic::Variant(t.factor)) + ", " +
            (t.ceiling ? basic::CStr(basic::Variant(*t.ceiling)) : std::string("NULL")) + ")");
    for (int region : regions) assign(kind, id, region);
    return id;
}

void ProgramsTest::assign(const std::string& kind, int programID, int regionID) const {
    // Kind "B" writes a builder assignment and any other kind a retailer one. Type 99 marks these
    // rows as program assignments; the fill procedure's other-rebate query skips type 99 rows.
    if (kind == "B")
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (" +
            std::to_string(regionID) + ", 99, " + std::to_string(programID) + ")");
    else
        run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (" +
            std::to_string(regionID) + ", 99, " + std::to_string(programID) + ")");
}

fTieredRebateProgram& ProgramsTest::openEditor(const std::string& kind, int regionID, const std::string& name,
                                              int defaultRegion) {
    auto* editor = new fTieredRebateProgram();
    editor->Load();
    // A negative defaultRegion, which is the default -1, sends new programs to regionID itself.
    editor->setDefaultRegionID(defaultRegion < 0 ? regionID : defaultRegion);
    // The steps run in the order the header describes for the opener: Load, then the default
    // region, then PopulateForm, then a modeless Show.
    editor->PopulateForm(kind, regionID, name);
    editor->Show();
    return *editor;
}

std::vector<std::string> ProgramsTest::values(const std::string& sql) const {
    ado::Connection c;
    c.Open(cs);
    auto rs = c.Execute(sql);
    std::vector<std::string> out;
    // A statement that returns no open recordset, such as an INSERT, gives an empty vector.
    if (rs && rs->State() == ado::adStateOpen)
        for (; !rs->EOF_(); rs->MoveNext()) {
            const basic::Variant v = rs->Fields(basic::Variant(int32_t{0})).Value();
            // Null becomes the literal "NULL" so that it differs from an empty string in
            // expectations.
            out.push_back(v.isNull() ? "NULL" : basic::CStr(v));
        }
    c.Close();
    return out;
}

std::vector<std::string> ProgramsTest::entries(const QComboBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
}

std::vector<std::string> ProgramsTest::tierRows(const fTieredRebateProgram& editor) {
    std::vector<std::string> out;
    const auto* g = editor.grdTiers;
    // Rows start after the fixed heading rows, so a grid with only headings yields an empty
    // vector.
    for (long r = g->FixedRows(); r < g->Rows(); ++r) {
        std::string line;
        // Cells are joined without a leading separator; for example, "2", "0.01" and "100000"
        // become "2|0.01|100000".
        for (long c = 0; c < g->Cols(); ++c) line += (c ? "|" : "") + g->TextMatrix(r, c);
        out.push_back(line);
    }
    return out;
}

}  // namespace programstest
