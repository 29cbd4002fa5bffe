// What goes to the database is stored exactly or refused with a word, the same on both
// backends: a text longer than the field a procedure writes, a text holding the character
// NUL, and an amount given as text beyond the range of money. Nothing is cut or clamped.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "DataTestDb.h"
#include "data/SQLExec.h"
#include "database/functions/Functions.h"
#include "platform/ado/Backend.h"

using namespace datatest;
using basic::Variant;

class StoredExactlyOrRefused : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        exec.setConnectString(cs);
    }
    SQLExec::ParamElement in(const char* name, int32_t type, int16_t size, Variant value) const {
        return exec.BuildParamArrayElement(name, type, size, std::move(value), ado::adParamInput);
    }
    // A retailer payment through its procedure, with `note` and `amount` as given.
    void addPayment(const Variant& note, const Variant& amount) const {
        const Variant day(basic::Date(basic::DateSerial(2024, 3, 1)));
        exec.RunSP("RetailerRegionPaymentAddRow",
                   {in("@RetailerRegionPaymentDate", ado::adDate, 8, day), in("@PeriodStartDate", ado::adDate, 8, day),
                    in("@PeriodEndDate", ado::adDate, 8, day), in("@RetailerRegionPaymentAmt", ado::adCurrency, 8, amount),
                    in("@RetailerRegionPaymentNote", ado::adVarChar, 255, note),
                    in("@RetailerRegionID", ado::adInteger, 4, Variant(int32_t{7}))});
    }
    SQLExec exec;
};

namespace {

// One note of each kind of payment record, written through its procedure.
struct NoteCase {
    const char* procedure;
    const char* table;
    const char* field;       // the note's parameter, without its '@'
    std::vector<std::pair<const char*, Variant>> others;
};

}  // namespace

TEST_F(StoredExactlyOrRefused, ANoteLongerThanItsFieldIsRefusedNamingTheField) {
    const Variant day(basic::Date(basic::DateSerial(2024, 3, 1)));
    const Variant one(basic::Currency::fromDouble(1));
    const Variant id(int32_t{7});
    const NoteCase cases[] = {
        {"RetailerRegionPaymentAddRow", "RetailerRegionPayment", "RetailerRegionPaymentNote",
         {{"@RetailerRegionPaymentDate", day}, {"@PeriodStartDate", day}, {"@PeriodEndDate", day},
          {"@RetailerRegionPaymentAmt", one}, {"@RetailerRegionID", id}}},
        {"RetailerRegionPaymentAdjustAddRow", "RetailerRegionPaymentAdjust", "AdjNote",
         {{"@AdjAmt", one}, {"@RebateAmountTypeID", id}, {"@AdjDate", day}, {"@RetailerRegionPaymentID", id},
          {"@RetailerRegionID", id}}},
        {"BuilderRegionPaymentAdjustAddRow", "BuilderRegionPaymentAdjust", "AdjNote",
         {{"@AdjAmt", one}, {"@RebateAmountTypeID", id}, {"@AdjDate", day}, {"@BuilderRegionPaymentID", id},
          {"@BuilderID", id}}},
        {"RetailMillAllocAdjustAddRow", "RetailMillAllocAdjust", "AdjNote",
         {{"@AdjAmt", one}, {"@AdjDate", day}, {"@RetailMillAllocPaymentID", id}}},
    };
    // Characters are counted, not bytes: 255 two-byte characters fit.
    std::string accented;
    for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        auto call = [&](const std::string& note) {
            SQLExec::ParamList params;
            for (const auto& [name, value] : c.others) {
                const int32_t type = value.varType() == basic::vbDate       ? ado::adDate
                                     : value.varType() == basic::vbCurrency ? ado::adCurrency
                                                                            : ado::adInteger;
                params.push_back(in(name, type, 8, value));
            }
            params.push_back(in(("@" + std::string(c.field)).c_str(), ado::adVarChar, 255, Variant(note)));
            exec.RunSP(c.procedure, params);
        };
        for (const std::string& note : {std::string(255, 'n'), accented}) {
            call(note);
            EXPECT_EQ(basic::CStr(scalar(std::string("SELECT MAX(") + c.field + ") FROM " + c.table)), note);
            run(std::string("DELETE FROM ") + c.table);
        }
        for (size_t length : {size_t{256}, size_t{10000}}) {
            const basic::Error e = errorOf([&] { call(std::string(length, 'n')); });
            EXPECT_EQ(e.description(), "String or binary data would be truncated: " + std::string(c.field) +
                                           " holds at most 255 characters, the text given has " + std::to_string(length) + ".");
            EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + c.table), 0);
        }
    }
}

// The server's texts cannot hold NUL and its client library would end the text there ("ab"
// stored for "ab\0cd"): both backends refuse it, through a procedure, a statement's parameter
// or a statement's own text, and store nothing.
TEST_F(StoredExactlyOrRefused, ATextHoldingNulIsRefusedOnBothBackends) {
    const std::string nul("ab\0cd", 5);
    EXPECT_EQ(errorOf([&] { addPayment(Variant(nul), Variant(basic::Currency::fromDouble(1))); }).description(),
              ado::NulTextRefused);
    EXPECT_EQ(errorOf([&] {
                  exec.RunSQLReturnRS("UPDATE RetailerRegionPayment SET RetailerRegionPaymentNote = ?",
                                      {in("@Note", ado::adVarChar, 255, Variant(nul))});
              }).description(),
              ado::NulTextRefused);
    EXPECT_EQ(errorOf([&] { exec.ExecSQL("INSERT INTO Mill (MillName) VALUES ('" + nul + "')"); }).description(),
              ado::NulTextRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillName LIKE 'ab%'"), 0);
}

// An amount given as text is held against the range of money digit by digit, as the same
// literal in an exec text is: one beyond the limit is refused, never stored as the limit.
TEST_F(StoredExactlyOrRefused, AnAmountGivenAsTextBeyondMoneyIsRefused) {
    struct Case { const char* amount; std::optional<int64_t> stored; };   // in ten-thousandths
    const Case cases[] = {
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"922337203685477.5808", std::nullopt},
        {"-922337203685477.5809", std::nullopt},
        {"1e15", std::nullopt},
        {"12.34", 123400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        run("DELETE FROM RetailerRegionPayment");
        if (!c.stored) {
            EXPECT_EQ(errorOf([&] { addPayment(Variant("note"), Variant(c.amount)); }).description(), functions::kMoneyOverflow);
            EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 0);
            continue;
        }
        addPayment(Variant("note"), Variant(c.amount));
        EXPECT_EQ(scalar("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment").toCurrency().raw(), *c.stored);
    }
}

namespace {

// One sized text column written by plain statements: `insert` holds one '?' for the text.
struct ColumnCase {
    const char* table;
    const char* column;
    int size;
    const char* insert;
    bool nullable;
};

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

}  // namespace

// A plain INSERT or UPDATE (a parameter, a literal, or a recordset's row) stores a text that
// fits whole and refuses one longer than its column, naming the column, with nothing stored:
// the file kept such a text whole while the server refused it naming no column. Characters are
// counted, not bytes; NULL is no text and is stored.
TEST_F(StoredExactlyOrRefused, APlainStatementRefusesATextLongerThanItsColumnNamingIt) {
    const ColumnCase cases[] = {
        {"Mill", "MillName", 50, "INSERT INTO Mill (MillName) VALUES (?)", true},
        {"RetailerRegionPayment", "RetailerRegionPaymentNote", 255,
         "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentNote) VALUES (7, ?)", true},
        {"KPXSales", "ShipToCity", 50, "INSERT INTO KPXSales (ActivityDate, ShipToCity) VALUES ('2024-03-01', ?)", false},
        {"FieldTechnicalManagers", "ManagerTypeCode", 1,
         "INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode) VALUES ('Ann', ?)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::string table(c.table), column(c.column);
        const std::string countAll = "SELECT COUNT(*) FROM " + table;
        auto insert = [&](const std::string& text) {
            exec.RunSQLReturnRS(c.insert, {in("@Text", ado::adVarChar, 8000, Variant(text))});
        };
        auto insertLiteral = [&](const std::string& text) {
            std::string sql = c.insert;
            sql.replace(sql.find('?'), 1, "'" + text + "'");
            exec.ExecSQL(sql);
        };
        auto refusal = [&](int64_t length) { return ado::TextTooLong(table + "." + column, c.size, length); };
        auto storedAs = [&](const std::string& text) {
            return count(countAll + " WHERE " + column + " = '" + text + "'");
        };
        run("DELETE FROM " + table);

        const std::string full(static_cast<size_t>(c.size), 'x'), accented = repeated("\xC3\xA9", c.size);
        insert(full);
        insertLiteral(accented);
        EXPECT_EQ(storedAs(full), 1);
        EXPECT_EQ(storedAs(accented), 1);
        if (c.nullable) {
            exec.RunSQLReturnRS(c.insert, {in("@Text", ado::adVarChar, 8000, Variant::Null())});
            EXPECT_EQ(count(countAll + " WHERE " + column + " IS NULL"), 1);
        }
        const long rows = count(countAll);

        EXPECT_EQ(errorOf([&] { insert(full + "y"); }).description(), refusal(c.size + 1));
        EXPECT_EQ(errorOf([&] { insertLiteral(std::string(10000, 'y')); }).description(), refusal(10000));
        EXPECT_EQ(errorOf([&] { insert(accented + "\xC3\xA9"); }).description(), refusal(c.size + 1));
        EXPECT_EQ(count(countAll), rows);

        // An update: the same refusal, every row as it was; a text that fits is stored whole.
        EXPECT_EQ(errorOf([&] {
                      exec.RunSQLReturnRS("UPDATE " + table + " SET " + column + " = ?",
                                          {in("@Text", ado::adVarChar, 8000, Variant(full + "z"))});
                  }).description(),
                  refusal(c.size + 1));
        EXPECT_EQ(errorOf([&] { exec.ExecSQL("UPDATE " + table + " SET " + column + " = '" + accented + "z'"); })
                      .description(),
                  refusal(c.size + 1));
        EXPECT_EQ(storedAs(full), 1);
        EXPECT_EQ(storedAs(accented), 1);
        exec.ExecSQL("UPDATE " + table + " SET " + column + " = '" + accented + "'");
        EXPECT_EQ(storedAs(accented), rows);
    }
}

// A recordset's new or changed row: the same refusal naming the column, nothing written.
TEST_F(StoredExactlyOrRefused, ARecordsetRowRefusesATextLongerThanItsColumnNamingIt) {
    run("INSERT INTO Mill (MillName) VALUES ('Kept')");
    const std::string refusal = ado::TextTooLong("Mill.MillName", 50, 51);
    auto mills = exec.RunSQLReturnRS_RW("SELECT MillID, MillName FROM Mill");
    mills->Fields(Variant("MillName")).setValue(Variant(std::string(51, 'c')));
    EXPECT_EQ(errorOf([&] { mills->Update(); }).description(), refusal);
    mills->CancelUpdate();
    mills->AddNew();
    mills->Fields(Variant("MillName")).setValue(Variant(repeated("\xC3\xA9", 51)));
    EXPECT_EQ(errorOf([&] { mills->Update(); }).description(), refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 1);
    EXPECT_EQ(basic::CStr(scalar("SELECT MillName FROM Mill")), "Kept");
}
