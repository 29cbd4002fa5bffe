// The report hooks: the order and arguments of the seven calls, sections, and what the
// engine does with the rows the hooks hand back.
#include <gtest/gtest.h>

#include "ReportEngineSupport.h"
#include "reports/Report_Simple.h"

using basic::Variant;
using reporttest::cellText;

namespace {

// Notes every call with its arguments; its answers are set by the test.
class RecordingHooks : public IReportSimple {
public:
    // Drives Report_Simple through a recording implementation of IReportSimple, then checks the
    // order and arguments of the hook calls and the rows the engine writes afterwards.
    // RecordingHooks adds one line of text to calls for each hook call and returns answers that a
    // test sets beforehand. CustomBeginReport must run first, because it stores the worksheet that
    // every later hook compares its own sheet against. The ReportHooks fixture builds three tables
    // keyed by K and a template whose Customer_Area and Copy_Area both name A4:E4. fill attaches
    // the hooks, sets options 7 and answers the save dialog before it calls CreateReport.
    std::vector<std::string> calls;
    // Answer of PreserveLastBlockForSummary; with true the end-of-report hook gets next row 8
    // instead of 7.
    bool preserve = false;
    // Returned by CustomEndOfSection; with 0 the first test sees a Formatting call after the
    // section ends, and with 1 the second test sees none.
    int32_t endOfSectionResult = 0;
    int32_t moveNextBy = 0;          // added to lNextCustomerRow by CustomEndOfSection
    // Returned by CustomFormatting; no test here changes it.
    bool formattingResult = true;
    // Null until CustomBeginReport sets it, so a hook that ran before it would fail check.
    workbook::Worksheet* sheet = nullptr;

    bool PreserveLastBlockForSummary() override {
        calls.push_back("Preserve");
        return preserve;
    }
    bool CustomFormatting(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row,
                          int32_t& next, const std::string& titles, const std::string& area) override {
        // Every hook after the beginning must get the same worksheet object that CustomBeginReport
        // saw.
        check(sht);
        calls.push_back("Formatting " + std::to_string(row) + " " + std::to_string(next) + " " + titles + " " + area);
        return formattingResult;
    }
    int32_t CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row,
                           int32_t& nCols, int32_t options, const std::string& name, const std::string& other) override {
        check(sht);
        calls.push_back("After " + std::to_string(row) + " " + std::to_string(nCols) + " " + std::to_string(options) +
                        " " + name + "|" + other);
        nCols = 99;   // dropped by the engine
        return row;
    }
    int32_t CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row,
                               int32_t& next, int32_t& nCols, int32_t, const std::string& label) override {
        check(sht);
        calls.push_back("EndOfSection " + std::to_string(row) + " " + std::to_string(next) + " " +
                        std::to_string(nCols) + " " + label);
        // The engine reads next back: with moveNextBy 4 the fresh block at row 7 moves to row 11,
        // and the next section starts there.
        next += moveNextBy;
        return endOfSectionResult;
    }
    void CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& first,
                           int32_t& next, int32_t& nCols, int32_t, const std::string& label) override {
        check(sht);
        // The label is CR LF when no section change was ever seen, and it is written as CRLF so
        // the expected strings stay readable.
        calls.push_back("EndOfReport " + std::to_string(first) + " " + std::to_string(next) + " " +
                        std::to_string(nCols) + " " + (label == "\r\n" ? "CRLF" : label));
    }
    void CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& format, clsGeneratorState& state,
                           int32_t& next, int32_t& nCols, int32_t options, const std::string& alt,
                           const std::string& chart) override {
        sheet = &sht;
        // The format object must target the very sheet it is handed with, and the state must
        // already hold a result workbook.
        EXPECT_EQ(format.TargetWorksheet().get(), &sht);
        EXPECT_TRUE(state.ResultWorkBook());
        calls.push_back("BeginReport " + std::to_string(next) + " " + std::to_string(nCols) + " " +
                        std::to_string(options) + " [" + alt + chart + "]");
    }
    int32_t CustomBeforeRow(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row,
                            int32_t& nCols, int32_t, const std::string& name, const std::string& other) override {
        check(sht);
        calls.push_back("Before " + std::to_string(row) + " " + std::to_string(nCols) + " " + name + "|" + other);
        return row;
    }

private:
    void check(workbook::Worksheet& sht) const { EXPECT_EQ(&sht, sheet); }
};

}  // namespace

// Each test builds its own engine and hooks; the tables and the Hooks template are recreated for
// each test.
class ReportHooks : public reporttest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        native("CREATE TABLE S1 (K VARCHAR(5), Section VARCHAR(5), V INT)");
        native("CREATE TABLE S2 (K VARCHAR(5), W INT)");
        native("CREATE TABLE S3 (K VARCHAR(5), X INT)");
        // Keys a and b are in section A and c in section B, so ordering by K gives exactly one
        // section change, just before c.
        native("INSERT INTO S1 VALUES ('a', 'A', 1), ('b', 'A', 2), ('c', 'B', 3)");
        // S2 and S3 carry one value for each key of S1, and these show up as the fourth and fifth
        // cells of a row.
        native("INSERT INTO S2 VALUES ('a', 10), ('b', 20), ('c', 30)");
        native("INSERT INTO S3 VALUES ('a', 100), ('b', 200), ('c', 300)");
        // Both names cover A4:E4, a one-row block five columns wide; that width is the 5 seen as
        // nCols in the hook calls.
        makeTemplate("Hooks", [](workbook::Worksheet& ws) {
            ws.AddName("Customer_Area", "=$A$4:$E$4");
            ws.AddName("Copy_Area", "=$A$4:$E$4");
        });
    }
    std::string fill(Report_Simple& engine, RecordingHooks& hooks, const std::string& a, const std::string& b = "",
                     const std::string& c = "") {
        engine.setParentObject(&hooks);
        // Option 7 comes back as the options argument of BeginReport and of every After call.
        engine.setReportOptions(7);
        // The old output is deleted first, so a later reopen cannot read the file from an earlier
        // test.
        std::filesystem::remove(out("hooks.xlsx"));
        script().answerSaveFile(out("hooks.xlsx"));
        return engine.CreateReport("R", "Hooks.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                                   a, {.QuerySQLb = b, .QuerySQLc = c});
    }
};

// The full call sequence for three rows in two sections, all three queries filled.
TEST_F(ReportHooks, SevenCallsInTheirOrderWithTheEnginesRows) {
    Report_Simple engine;
    engine.setReportChangeIndicator("Section");
    RecordingHooks hooks;
    const std::string path = fill(engine, hooks, "SELECT K, Section, V FROM S1 ORDER BY K",
                                  "SELECT K, W FROM S2 ORDER BY K", "SELECT K, X FROM S3 ORDER BY K");
    // Begin comes before any data: next row 0, one column, options 7, and empty alt and chart
    // texts.
    std::vector<std::string> expected{"BeginReport 0 1 7 []"};
    // Each data row r gives three Before/After pairs; Before carries the key and the section,
    // After carries the key and an empty second text.
    auto row = [&](int r, const std::string& key, const std::string& section) {
        for (int j = 0; j < 3; ++j) {
            expected.push_back("Before " + std::to_string(r) + " 5 " + key + "|" + section);
            expected.push_back("After " + std::to_string(r) + " 5 7 " + key + "|");
        }
    };
    row(4, "a", "A");
    row(5, "b", "A");
    // Section A ends before the row of c: the fresh block has been made (row 7), the block of
    // row 6 goes six rows down, and the hook lays the section out at row 6.
    expected.push_back("EndOfSection 4 7 5 A");
    expected.push_back("Formatting 6 6 Customer_Area Customer_Area");
    row(6, "c", "B");
    // The summary question is asked only after the last data row, just before the end of the
    // report.
    expected.push_back("Preserve");
    // First row 4 and next row 7, the fresh block, with the last section label B.
    expected.push_back("EndOfReport 4 7 5 B");
    EXPECT_EQ(hooks.calls, expected);
    auto ws = reopen(path);
    // Row 6 joins c with its values from S2 and S3; row 7, the spare block, is left with no text.
    EXPECT_EQ(reporttest::rowTexts(*ws, 6, 5), (std::vector<std::string>{"c", "B", "3", "30", "300"}));
    EXPECT_EQ(reporttest::rowTexts(*ws, 7, 5), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST_F(ReportHooks, SectionRowsFollowTheHooksAnswers) {
    {   // 1 from the end of a section: the next section starts where the hook moved the fresh block.
        Report_Simple engine;
        engine.setReportChangeIndicator("Section");
        RecordingHooks hooks;
        // Returning 1 skips the Formatting call, which the count below checks.
        hooks.endOfSectionResult = 1;
        hooks.moveNextBy = 4;
        auto ws = reopen(fill(engine, hooks, "SELECT K, Section, V FROM S1 ORDER BY K"));
        EXPECT_EQ(cellText(*ws, 5, 1), "b");
        EXPECT_EQ(cellText(*ws, 6, 1), "");
        EXPECT_EQ(cellText(*ws, 10, 1), "");
        EXPECT_EQ(cellText(*ws, 11, 1), "c");
        EXPECT_EQ(std::count_if(hooks.calls.begin(), hooks.calls.end(),
                                [](const std::string& c) { return c.starts_with("Formatting"); }),
                  0);
    }
    {   // The field named in other letter case: no section ever ends, and the last label is CR LF.
        Report_Simple engine;
        engine.setReportChangeIndicator("section");
        RecordingHooks hooks;
        fill(engine, hooks, "SELECT K, Section, V FROM S1 ORDER BY K");
        EXPECT_EQ(hooks.calls.back(), "EndOfReport 4 7 5 CRLF");
        for (const auto& c : hooks.calls) EXPECT_FALSE(c.starts_with("EndOfSection")) << c;
    }
    {   // The spare block is kept for a summary; the end of the report is told the row after it.
        Report_Simple engine;
        RecordingHooks hooks;
        hooks.preserve = true;
        fill(engine, hooks, "SELECT K, Section, V FROM S1 ORDER BY K");
        EXPECT_EQ(hooks.calls.back(), "EndOfReport 4 8 5 CRLF");
        // Without bNoClose the engine releases its generator state after the run.
        EXPECT_EQ(engine.GenStateObject(), nullptr);
    }
    {   // No rows: only the beginning, the question and the end; LastRow is then X + 2.
        Report_Simple engine;
        RecordingHooks hooks;
        engine.setParentObject(&hooks);
        script().answerSaveFile(out("none.xlsx"));
        // bNoClose keeps the workbook open so the state can still be read; it is closed by hand at
        // the end.
        engine.CreateReport("R", "Hooks.xlt", "", Variant("1/1/2005"), Variant("1/31/2005"), dir.string(), nullptr,
                            "SELECT K FROM S1 WHERE K = 'z'", {.bNoClose = true});
        // The options are 0 here because setReportOptions is never called in this case.
        EXPECT_EQ(hooks.calls, (std::vector<std::string>{"BeginReport 0 1 0 []", "Preserve", "EndOfReport 4 1 5 CRLF"}));
        EXPECT_EQ(engine.GenStateObject()->LastRow(), 2);
        engine.CloseWorkBook(nullptr);
    }
}
