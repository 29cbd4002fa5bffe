// References moved the way a spreadsheet moves them on insert, delete, copy, fill and
// sheet renames.
#include <gtest/gtest.h>

#include "platform/workbook/formula/Formula.h"

namespace {

using formula::Area;
using formula::ShiftDirection;

struct ShiftCase {
    const char* before;
    const char* after;
};

void expectInsert(const Area& area, ShiftDirection dir, const std::vector<ShiftCase>& cases, const char* formulaSheet = "Master") {
    for (const auto& c : cases)
        EXPECT_EQ(formula::shiftForInsert(c.before, formulaSheet, "Master", area, dir), c.after) << c.before;
}

void expectDelete(const Area& area, ShiftDirection dir, const std::vector<ShiftCase>& cases, const char* formulaSheet = "Master") {
    for (const auto& c : cases)
        EXPECT_EQ(formula::shiftForDelete(c.before, formulaSheet, "Master", area, dir), c.after) << c.before;
}

void expectCopy(int rows, int cols, const std::vector<ShiftCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(formula::shiftForCopy(c.before, rows, cols), c.after) << c.before;
}

TEST(FormulaShift, InsertEntireRows) {
    expectInsert(Area::entireRows(5, 5), ShiftDirection::Down, {
        {"=A4", "=A4"}, {"=A5", "=A6"}, {"=$A$5", "=$A$6"}, {"=A$5", "=A$6"}, {"=$A5", "=$A6"},
        {"=SUM(A1:A10)", "=SUM(A1:A11)"},      // spans the insert point: grows
        {"=SUM(A5:A10)", "=SUM(A6:A11)"},      // starts at it: moves
        {"=SUM(A1:A4)", "=SUM(A1:A4)"},        // ends above it: stays
        {"=SUM(A:A)", "=SUM(A:A)"}, {"=SUM(3:7)", "=SUM(3:8)"}, {"=SUM($5:$5)", "=SUM($6:$6)"},
        {"='Jan 2005'!A5", "='Jan 2005'!A5"}, {"=Master!A5", "=Master!A6"}, {"=master!a5", "=master!A6"},
        {"=sum(a5, \"A5\") + Total", "=sum(A6, \"A5\") + Total"},
        {"=SUM(A10:A1)", "=SUM(A1:A11)"},
        {"=#REF!+A5", "=#REF!+A6"},
        {"=SUM(", "=SUM("},
        {"=A1048576", "=#REF!"},
    });
    expectInsert(Area::entireRows(5, 7), ShiftDirection::Down, {{"=A5+B9", "=A8+B12"}, {"=A4*2", "=A4*2"}});
    // A formula on another sheet follows the cells of the edited sheet, not its own.
    expectInsert(Area::entireRows(5, 5), ShiftDirection::Down, {{"=Master!F5+F5", "=Master!F6+F5"}}, "Jan 2005");
    // Defined names' texts have no "=" and keep none.
    EXPECT_EQ(formula::shiftForInsert("Master!$F$20", "", "Master", Area::entireRows(15, 15), ShiftDirection::Down), "Master!$F$21");
    EXPECT_EQ(formula::shiftForInsert("$F$20", "", "Master", Area::entireRows(15, 15), ShiftDirection::Down), "$F$20");
    EXPECT_EQ(formula::shiftForInsert("$F$20", "Master", "Master", Area::entireRows(15, 15), ShiftDirection::Down), "$F$21");
}

TEST(FormulaShift, RangesSpanningTheWholeSheetStayWhole) {
    // Written with row numbers or column letters, a range over every row (column) is a
    // whole column (row) and keeps its ends when rows (columns) come and go.
    expectInsert(Area::entireRows(1, 1), ShiftDirection::Down, {
        {"=SUM(A1:A1048576)", "=SUM(A1:A1048576)"}, {"=SUM($B$1:$C$1048576)", "=SUM($B$1:$C$1048576)"},
        {"=SUM(A1:A1048575)", "=SUM(A2:A1048576)"},
    });
    expectDelete(Area::entireRows(1, 2), ShiftDirection::Down, {{"=SUM(A1:A1048576)", "=SUM(A1:A1048576)"}});
    expectInsert(Area::entireColumns(1, 1), ShiftDirection::Right, {
        {"=SUM(A1:XFD1)", "=SUM(A1:XFD1)"}, {"=SUM(A1:A1048576)", "=SUM(B1:B1048576)"},
    });
    expectDelete(Area::entireColumns(2, 2), ShiftDirection::Right, {{"=SUM(A3:XFD3)", "=SUM(A3:XFD3)"}});
}

TEST(FormulaShift, InsertCellsWithinColumns) {
    // Rows 13-15 of columns B-D inserted, cells below shifted down.
    expectInsert(Area{13, 2, 15, 4}, ShiftDirection::Down, {
        {"=B13", "=B16"}, {"=D20", "=D23"}, {"=E13", "=E13"}, {"=A20", "=A20"}, {"=C12", "=C12"},
        {"=SUM(B10:D20)", "=SUM(B10:D23)"}, {"=SUM(C10:C20)", "=SUM(C10:C23)"},
        {"=SUM(A10:D20)", "=SUM(A10:D20)"},  // reaches outside the moved columns: left as it is
        {"=SUM(C5:C12)", "=SUM(C5:C12)"}, {"=SUM(13:13)", "=SUM(13:13)"},
    });
}

TEST(FormulaShift, InsertColumns) {
    expectInsert(Area::entireColumns(3, 3), ShiftDirection::Right, {
        {"=B1+C1+D1", "=B1+D1+E1"}, {"=SUM(A1:C1)", "=SUM(A1:D1)"}, {"=SUM(C:C)", "=SUM(D:D)"},
        {"=SUM(A:B)", "=SUM(A:B)"}, {"=SUM(B:C)", "=SUM(B:D)"}, {"=SUM(1:1)", "=SUM(1:1)"}, {"=$C$1", "=$D$1"},
        {"=XFD1", "=#REF!"},
    });
    // Cells shifted right within rows 2-3 only.
    expectInsert(Area{2, 3, 3, 4}, ShiftDirection::Right, {{"=C2", "=E2"}, {"=C4", "=C4"}, {"=SUM(C2:F3)", "=SUM(E2:H3)"}});
}

TEST(FormulaShift, DeleteRows) {
    expectDelete(Area::entireRows(5, 6), ShiftDirection::Down, {
        {"=A4", "=A4"}, {"=A5", "=#REF!"}, {"=A6*2", "=#REF!*2"}, {"=A7", "=A5"}, {"=$A$9", "=$A$7"},
        {"=SUM(A1:A10)", "=SUM(A1:A8)"}, {"=SUM(A5:A6)", "=SUM(#REF!)"}, {"=SUM(A5:A10)", "=SUM(A5:A8)"},
        {"=SUM(A1:A5)", "=SUM(A1:A4)"}, {"=SUM(A6:A7)", "=SUM(A5:A5)"}, {"=Master!A5+1", "=Master!#REF!+1"},
        {"=SUM(A:A)", "=SUM(A:A)"}, {"=SUM(4:8)", "=SUM(4:6)"}, {"=SUM(5:6)", "=SUM(#REF!)"},
    });
    expectDelete(Area{10, 2, 12, 4}, ShiftDirection::Down, {
        {"=B11", "=#REF!"}, {"=B13", "=B10"}, {"=E13", "=E13"}, {"=SUM(B5:B20)", "=SUM(B5:B17)"},
        {"=SUM(A5:B20)", "=SUM(A5:B20)"},
    });
}

TEST(FormulaShift, DeleteColumns) {
    expectDelete(Area::entireColumns(2, 2), ShiftDirection::Right, {
        {"=A1+B1+C1", "=A1+#REF!+B1"}, {"=SUM(A1:C1)", "=SUM(A1:B1)"}, {"=SUM(B:B)", "=SUM(#REF!)"},
        {"=SUM(B:D)", "=SUM(B:C)"}, {"=$D$4", "=$C$4"}, {"=SUM(1:1)", "=SUM(1:1)"},
    });
}

TEST(FormulaShift, CopyAndFill) {
    expectCopy(1, 0, {  // fill down one row
        {"=A1", "=A2"}, {"=$A$1", "=$A$1"}, {"=A$1", "=A$1"}, {"=$A1", "=$A2"},
        {"=SUM(F5:F12)", "=SUM(F6:F13)"}, {"='Jan 2005'!F5 + 'Feb 2005'!F5", "='Jan 2005'!F6 + 'Feb 2005'!F6"},
        {"=TotalRebateAmount * 0.5", "=TotalRebateAmount * 0.5"}, {"=SUM(A:A)", "=SUM(A:A)"}, {"=SUM(1:1)", "=SUM(2:2)"},
        {"=#REF!+A1", "=#REF!+A2"}, {"=SUM(", "=SUM("}, {"=\"A1\"&A1", "=\"A1\"&A2"},
    });
    expectCopy(0, 1, {  // fill right one column
        {"=SUMIF($C8:$C40,$C41,E8:E40)", "=SUMIF($C8:$C40,$C41,F8:F40)"},
        {"=SUMIF($A$8:$Q$40,$A42,F$8:F$40)", "=SUMIF($A$8:$Q$40,$A42,G$8:G$40)"},
        {"=SUM(A:A)", "=SUM(B:B)"}, {"=Sum(F14:F15)", "=Sum(G14:G15)"}, {"=SUM($A:A)", "=SUM($A:B)"},
    });
    expectCopy(-1, 0, {{"=A1", "=#REF!"}, {"=A1:B2", "=#REF!"}, {"=A2+A$1", "=A1+A$1"}});
    expectCopy(3, 2, {{"=if(H5 = 0, 0, (G5 - H5) / H5)", "=if(J8 = 0, 0, (I8 - J8) / J8)"}});
    expectCopy(0, 0, {{"=a1", "=a1"}});
    // Names that look like cell addresses past the last column, and functions with digits.
    expectCopy(1, 0, {{"=TOTAL1*2", "=TOTAL1*2"}, {"=Rate2005+A1", "=Rate2005+A2"}, {"=LOG10(A1)", "=LOG10(A2)"},
                      {"=ABC1", "=ABC2"}, {"=XFD1+XFE1", "=XFD2+XFE1"}});
    expectCopy(0, 1, {{"=XFD1", "=#REF!"}});
}

TEST(FormulaShift, RenameAndDeleteSheets) {
    EXPECT_EQ(formula::renameSheet("='Jan 2005'!F5 + 'Feb 2005'!F5", "Jan 2005", "January"), "=January!F5 + 'Feb 2005'!F5");
    EXPECT_EQ(formula::renameSheet("=Master!A1+A1", "master", "Sales West"), "='Sales West'!A1+A1");
    EXPECT_EQ(formula::renameSheet("'Master (2)'!$B$2", "Master (2)", "Jan 2005"), "'Jan 2005'!$B$2");
    EXPECT_EQ(formula::renameSheet("=Master!Rate*2", "Master", "X"), "=X!Rate*2");
    EXPECT_EQ(formula::renameSheet("=Rate*2", "Master", "X"), "=Rate*2");
    EXPECT_EQ(formula::renameSheet("=Q!A1", "Q", "O'Neil"), "='O''Neil'!A1");

    EXPECT_EQ(formula::deleteSheet("='Jan 2005'!F5 + 'Feb 2005'!F5", "feb 2005"), "='Jan 2005'!F5 + #REF!");
    EXPECT_EQ(formula::deleteSheet("'Feb 2005'!$A$1:$B$2", "Feb 2005"), "#REF!");
    EXPECT_EQ(formula::deleteSheet("=A1", "Master"), "=A1");
}

}  // namespace

namespace {

TEST(FormulaShift, PlainAreasFollowTheSameRules) {
    // A merged area below an inserted row moves; one spanning it grows; one above stays.
    EXPECT_EQ(formula::shiftAreaForInsert(Area{6, 2, 6, 4}, Area::entireRows(5, 5), ShiftDirection::Down), (Area{7, 2, 7, 4}));
    EXPECT_EQ(formula::shiftAreaForInsert(Area{4, 2, 6, 2}, Area::entireRows(5, 6), ShiftDirection::Down), (Area{4, 2, 8, 2}));
    EXPECT_EQ(formula::shiftAreaForInsert(Area{1, 1, 2, 3}, Area::entireRows(5, 5), ShiftDirection::Down), (Area{1, 1, 2, 3}));
    // Cells inserted in columns B-D only: an area in those columns moves, one wider stays.
    EXPECT_EQ(formula::shiftAreaForInsert(Area{10, 2, 10, 3}, Area{8, 2, 9, 4}, ShiftDirection::Down), (Area{12, 2, 12, 3}));
    EXPECT_EQ(formula::shiftAreaForInsert(Area{10, 1, 10, 3}, Area{8, 2, 9, 4}, ShiftDirection::Down), (Area{10, 1, 10, 3}));
    EXPECT_EQ(formula::shiftAreaForInsert(Area{1, 3, 2, 4}, Area::entireColumns(2, 2), ShiftDirection::Right), (Area{1, 4, 2, 5}));
    // Deleted wholly: gone; partly: cut.
    EXPECT_EQ(formula::shiftAreaForDelete(Area{5, 1, 6, 3}, Area::entireRows(5, 6), ShiftDirection::Down), std::nullopt);
    EXPECT_EQ(formula::shiftAreaForDelete(Area{4, 1, 8, 3}, Area::entireRows(5, 6), ShiftDirection::Down), (Area{4, 1, 6, 3}));
    EXPECT_EQ(formula::shiftAreaForDelete(Area{9, 1, 9, 3}, Area::entireRows(5, 6), ShiftDirection::Down), (Area{7, 1, 7, 3}));
    EXPECT_EQ(formula::shiftAreaForDelete(Area::entireColumns(1, 1), Area::entireRows(5, 6), ShiftDirection::Down),
              Area::entireColumns(1, 1));
}

}  // namespace
