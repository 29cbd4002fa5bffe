#pragma once
// The builder rebate calculator's decisions, apart from its window: the default period, how
// the base-amount rows become activity lines, which lines are rebate lines, a line's rebate,
// which cells take edits, when a bottom grid grows a row, the mill grid's remainder and amount
// entry, and what "Next >>" refuses.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"
#include "platform/basic/Variant.h"

class clsPermission;

namespace buildercalc {

// What the signed-in user may do: calculate (which writes the program transactions) and save.
struct CalcRights {
    bool calculate = false;
    bool save = false;
};
CalcRights CalcRightsFor(const clsPermission& user);

// The month before the one of `today`: its first and last day (January gives December of the
// year before).
struct Period {
    basic::Date begin, end;
};
Period DefaultPeriod(const basic::Date& today);

// One row of the base-amount read, as the lines are made from it.
struct BaseRecord {
    int32_t baseTypeID = 0;
    int16_t tiered = 0;
    basic::Currency value;
    std::string desc;
    basic::Variant programID;
    basic::Variant tierID;
    basic::Variant termDate;
};

// One activity line: a base type of one builder.
struct BaseLine {
    int32_t baseTypeID = 0;
    int32_t tierCode = 0;
    basic::Currency factor;
    std::string desc;
    basic::Variant programID;
    basic::Variant tierID;
    basic::Variant termDate;
};

// The lines of one builder, one per run of records of a base type. The first record sets the
// tier code (Tiered + 1); the second sets the factor and the code to 1 Or (its Tiered + 1); a
// third or later one sets the factor to 0 and the code likewise. A plain first line takes its
// factor from the builder's own base amount of the type (`ownFactor`), a rebate line from the
// record.
std::vector<BaseLine> LinesFromRecords(const std::vector<BaseRecord>& records,
                                       const std::function<basic::Currency(int32_t baseTypeID)>& ownFactor);

// A plain line's tier code is 0, or odd and not 3; every other line is a rebate line.
bool IsPlainTierCode(int32_t code);

// "@ %" for a description holding "%", "@ $" otherwise.
std::string AtText(const std::string& desc);

// The line's rebate: the tiered extra plus activity times factor rounded to two decimals (half
// to even); 0 when either is no number.
basic::Currency LineRebate(const basic::Variant& activity, const basic::Variant& factor, basic::Currency extra);

// A number a currency amount can hold. A number beyond that range ("1e20") counts as no number
// in products, sums and checks, rather than overflowing in the middle of an edit.
bool IsMoney(const basic::Variant& value);

// A number's currency value: anything that is no number (or none a currency can hold) reads 0.
basic::Currency CurrencyOrZero(const basic::Variant& value);

// The activity grid's columns.
enum Column : long {
    colRegion = 0, colRegionID = 1, colProgramID = 2, colTierID = 3, colSalesID = 4, colTermDate = 5, colBaseID = 6,
    colTiered = 7, colCheck = 8, colBase = 9, colActivity = 10, colAt = 11, colFactor = 12, colSubtotal = 13,
    colRebate = 14, colDup = 15, colNotes = 16,
};

// Only Check, Activity and Notes take edits, and only on a line whose program ends on or after
// the period's end (a termination that is no date counts as the earliest date). A line without
// a program (the builder's own base amount) never ends.
bool LineTerminated(const basic::Variant& termDate, const basic::Date& periodEnd);
bool ActivityCellEditable(long column, const basic::Variant& termDate, const basic::Date& periodEnd);

// A bottom grid grows by one empty row after an edit when it holds no untouched new row and
// every cell of the edited row from column 1 on, the Type column excepted, is filled.
bool AddsEmptyRow(bool gridHasNewRow, const std::vector<std::string>& cellsFromColumn1, long typeColumn);

// The mill grid's amount entry: a currency amount, or empty while the cell holds nothing yet.
bool MillAmountAccepted(const std::string& entry, const std::string& cellText);

// The Amt a mill row is given when its mill is picked or 0 is typed and its Amt reads 0: what
// remains of the builder's allocation after the other rows; nullopt when it keeps its Amt.
std::optional<basic::Currency> MillRemainder(bool millPicked, bool zeroTyped, const std::string& amtText,
                                             basic::Currency allocation, basic::Currency otherRows);

// One modified adjustment row as "Next >>" checks it.
struct AdjustmentEntry {
    std::string builderName;
    long rowNumber = 0;   // the first data row is 1
    std::string value;
    std::string note;
};
struct SaveCheck {
    bool anyRebate = false;
    std::string note;
    std::vector<AdjustmentEntry> adjustments;
    std::string totalDifference, builderDifference;   // the difference boxes' texts
    basic::Variant begin, end;                        // Null when a picker holds no date
};
inline constexpr const char* kNoRebate = "Please select at least one rebate method.";
inline constexpr const char* kNoNote = "Please provide a note for this rebate.";
inline constexpr const char* kAdjustmentNote = ": A note must accompany each adjustment.";
inline constexpr const char* kAdjustmentNumber = ": Adjustment Amount must be a number.";
inline constexpr const char* kUnbalanced = "Total Rebate does not match Total Allocation.";
inline constexpr const char* kNoDates = "Begin and end dates must be input.";
inline constexpr const char* kDateOrder = "Begin date must preceed the end date.";
// Every problem, one line each (ended by CR LF) in the order checked; "" when it may be saved.
std::string ValidationMessage(const SaveCheck& check);

// The named "currency" format of the boxes and the workbook, and its reading back.
std::string MoneyText(basic::Currency amount);
basic::Currency ReadMoney(const std::string& text);

}  // namespace buildercalc
