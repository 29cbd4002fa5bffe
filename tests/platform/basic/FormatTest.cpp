#include <gtest/gtest.h>

#include "platform/basic/Variant.h"

using namespace basic;

namespace {

Variant money(double v) { return Variant(Currency::fromDouble(v)); }
Variant day(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return Variant(Date::fromParts(y, m, d, h, n, s)); }

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

}  // namespace

// Every pattern the program formats with, and the named formats, in one table.
TEST(Format, PatternsInUse) {
    const FormatCase cases[] = {
        // amounts
        {1234.5, "$#,###.00", "$1,234.50"},
        {money(1234567.891), "$#,###.00", "$1,234,567.89"},
        {0.5, "$#,###.00", "$.50"},
        {0.0, "$#,###.00", "$.00"},
        {-1234.5, "$#,###.00", "-$1,234.50"},
        {1234.5, "#,###.00", "1,234.50"},
        {0.0, "#,###.00", ".00"},
        {12, "#,###.00", "12.00"},
        {1234.5, "(#,###.00)", "(1,234.50)"},
        {1234567, "#,###", "1,234,567"},
        {999.5, "#,###", "1,000"},
        {0.0, "#,###", ""},
        {-2500, "#,###", "-2,500"},
        {money(1234.5), "$#", "$1235"},
        {0.0, "$#", "$"},
        {12.5, "#", "13"},                          // a count written without separators
        {1234567, "#", "1234567"},
        {-3.5, "#", "-4"},
        {0.0, "#", ""},
        {3723.5, "00000.00", "03723.50"},
        {86399.99, "00000.00", "86399.99"},
        {0.0, "00000.00", "00000.00"},
        {2.345, "0.00", "2.35"},
        {-2.345, "0.00", "-2.35"},
        {0.12345, "#.####", ".1235"},
        {1.5, "#.####", "1.5"},
        {2, "#.###", "2."},
        {1234.5, "$#,##0.0#;[Red]$#,##0.0#", "$1,234.5"},
        {-1234.5, "$#,##0.0#;[Red]$#,##0.0#", "$1,234.5"},
        {1234.567, "$#,##0.0#;[Red]$#,##0.0#", "$1,234.57"},
        {0.0, "$#,##0.0#;[Red]$#,##0.0#", "$0.0"},
        {0.005, "$#,##0.0#;[Red]$#,##0.0#", "$0.01"},
        // percentages
        {0.125, "#.0#%", "12.5%"},
        {0.0525, "#.0#%", "5.25%"},
        {0.12345, "#.0#%", "12.35%"},
        {1, "#.0#%", "100.0%"},
        {0.0, "#.0#%", ".0%"},
        {0.125, "0.#########%", "12.5%"},
        {0.05, "0.#########%", "5.%"},
        {1.0 / 3.0, "0.#########%", "33.333333333%"},
        {0.0, "0.#########%", "0.%"},
        {1, "#.#%", "100.%"},
        {0.5, "#.#%", "50.%"},
        {0.333, "#.#%", "33.3%"},
        {0.0, "#.#%", ".%"},
        {0.1, "#.##%", "10.%"},
        {0.123, "##.#%", "12.3%"},
        {0.12345, "##.##%", "12.35%"},
        {0.05, "0.0#%", "5.0%"},
        {0.0525, "0.0#%", "5.25%"},
        {0.05, "0.00%", "5.00%"},
        {0.005, ".00%", ".50%"},
        {0.05, ".00%", "5.00%"},
        {0.5, "#%", "50%"},
        {0.0, "#%", "%"},
        {"abc", "#%", "abc"},
        {"0.25", "#%", "25%"},
        // dates
        {day(2009, 12, 31), "mm/dd/yyyy", "12/31/2009"},
        {day(2009, 1, 5, 13, 5), "mm/dd/yyyy", "01/05/2009"},
        {"1/5/09", "mm/dd/yyyy", "01/05/2009"},
        {"31-Dec-2009", "mm/dd/yyyy", "12/31/2009"},
        {day(2009, 12, 31), "dd-mmm-yyyy", "31-Dec-2009"},
        {day(2009, 1, 5), "dd-mmm-yyyy", "05-Jan-2009"},
        {day(2009, 12, 31), "yyyy", "2009"},
        {day(2009, 3, 7), "yyyymmdd", "20090307"},
        {day(2009, 3, 7), "mmddyyyy", "03072009"},
        {day(2009, 3, 17), "mm/01/yyyy", "03/01/2009"},
        {day(2009, 12, 31), "mmm yyyy", "Dec 2009"},
        {day(2005, 1, 17), "mmm", "Jan"},
        {day(2009, 12, 31), "mmmm dd, yyyy", "December 31, 2009"},
        {day(2009, 12, 3), "mmmm dd - ", "December 03 - "},
        {day(2009, 12, 31, 13, 5, 9), "mmmm dd, yyyy  hh:mm:ss AMPM", "December 31, 2009  01:05:09 PM"},
        {day(2009, 12, 31, 0, 5, 9), "mmmm dd, yyyy  hh:mm:ss AMPM", "December 31, 2009  12:05:09 AM"},
        {day(2009, 12, 31, 13, 5, 9), "h:nn am/pm", "1:05 pm"},
        {day(2009, 12, 31, 13, 5, 9), "hh:mm", "13:05"},
        {day(2009, 12, 31), "d mmm yy", "31 Dec 09"},
        {day(2009, 12, 31), "dddd, \"the\" d", "Thursday, the 31"},
        {day(2009, 12, 31), "ddd q", "Thu 4"},
        {40178, "yyyy", "2009"},
        {"not a date", "mm/dd/yyyy", "not a date"},
        // named formats (any case)
        {1234.5, "Currency", "$1,234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {0.0, "currency", "$0.00"},
        {money(0.125), "Currency", "$0.13"},
        {1234.567, "Fixed", "1234.57"},
        {-0.5, "fixed", "-0.50"},
        {"12.5", "fixed", "12.50"},
        {"0.125", "fixed", "0.13"},                 // halves away from zero
        {"abc", "fixed", "abc"},                    // text that is no number stays as it is
        {2.5, "#,###", "3"},
        {1234.5, "Standard", "1,234.50"},
        {0.125, "Percent", "12.50%"},
        {0.125, "percent", "12.50%"},
        {1234.5, "General Number", "1234.5"},
        {money(1234.5), "General Number", "1234.5"},
        {"1,234", "General Number", "1234"},
        {1234567890123.0, "General Number", "1234567890123"},
        {12345.0, "Scientific", "1.23E+04"},
        {day(2009, 12, 31), "Short Date", "12/31/2009"},
        {day(2009, 1, 5), "Short Date", "1/5/2009"},
        {day(2009, 12, 31), "Long Date", "Thursday, December 31, 2009"},
        {day(2009, 12, 31), "Medium Date", "31-Dec-09"},
        {day(2009, 12, 31, 13, 5, 9), "Long Time", "1:05:09 PM"},
        {day(2009, 12, 31, 13, 5, 9), "Medium Time", "01:05 PM"},
        {day(2009, 12, 31, 13, 5, 9), "Short Time", "13:05"},
        {day(2009, 12, 31, 13, 5, 9), "General Date", "12/31/2009 1:05:09 PM"},
        {0.0, "Yes/No", "No"},
        {5, "Yes/No", "Yes"},
        {true, "True/False", "True"},
        {0.0, "On/Off", "Off"},
        // empty pattern, Null, four sections
        {1234.5, "", "1234.5"},
        {money(2.5), "", "2.5"},
        {Variant::Null(), "#,###", ""},
        {Variant::Null(), "Currency", ""},
        {Variant::Null(), "0;-0;\"zero\";\"none\"", "none"},
        {0.0, "0;-0;\"zero\";\"none\"", "zero"},
        {-3, "0;(0);\"zero\"", "(3)"},
        {0.0, "0;(0);\"zero\"", "zero"},              // three sections: the third is for zero
        {1234567, "#,##0,", "1,235"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << "pattern " << c.pattern << " value " << c.value.typeName();
}

TEST(Format, HelperFunctions) {
    EXPECT_EQ(FormatNumber(1234.5), "1,234.50");
    EXPECT_EQ(FormatNumber(-1234.5, 0, true, true), "(1,235)");
    EXPECT_EQ(FormatNumber(0.5, 1, false), ".5");
    EXPECT_EQ(FormatNumber(1234.5, 2, true, false, false), "1234.50");
    EXPECT_EQ(FormatCurrency(-5), "($5.00)");
    EXPECT_EQ(FormatCurrency(1234.567, 0), "$1,235");
    EXPECT_EQ(FormatPercent(0.1234), "12.34%");
    EXPECT_EQ(FormatPercent(12.5, 0), "1,250%");
}
