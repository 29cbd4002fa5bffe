// The two ways a number becomes text: what a General cell shows, and what formula text carries.
#include <gtest/gtest.h>

#include "platform/workbook/NumberText.h"

TEST(NumberText, ACellShowsTenDigitsAFormulaCarriesFifteen) {
    struct Case { double value; const char* shown; const char* inFormula; };
    const Case cases[] = {
        {0, "0", "0"},
        {42, "42", "42"},
        {-1234567, "-1234567", "-1234567"},
        {0.1 + 0.2, "0.3", "0.3"},
        {1.0 / 3, "0.3333333333", "0.333333333333333"},
        {2.5, "2.5", "2.5"},
        {123456789012.5, "1.23456789E+11", "123456789012.5"},
        {1e20, "1E+20", "1E+20"},
        {1.5e-7, "1.5E-07", "1.5E-07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workbook::GeneralShownText(c.value), c.shown) << c.value;
        EXPECT_EQ(workbook::FormulaNumberText(c.value), c.inFormula) << c.value;
    }
}
