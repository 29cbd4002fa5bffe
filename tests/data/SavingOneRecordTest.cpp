// Two people saving one record: each record an editor saves whole is loaded, changed and saved
// by two programs at the same moment (two processes, record_saver, let go together), and the
// save that comes second is told instead of putting back what the first stored. A save that
// nobody else came between goes through as before.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "GatewayFixture.h"
#include "RecordingRunner.h"
#include "SavedRecordKinds.h"
#include "data/StoredRowCheck.h"
#include "data/UnitOfWork.h"
#include "support/ChildProcess.h"

using namespace datatest;

namespace {

enum class Others { DifferentField, SameField };

// The value a person types into a field of the kind in a round: a text, an amount or a date, a
// different one for each person and round.
std::string typed(const savedkinds::Kind& kind, int field, int person, int round = 0) {
    const std::string& query = kind.stored[static_cast<size_t>(field)];
    const bool amount = query.find("Amt ") != std::string::npos || query.find("ActualSavings") != std::string::npos;
    const bool date = query.find("Date ") != std::string::npos;
    const int n = round * 2 + person;
    if (amount) return std::to_string(100 + n) + ".25";
    if (date) return "3/" + std::to_string(4 + n) + "/2011";
    return "Typed by person " + std::to_string(person + 1) + " in round " + std::to_string(round + 1);
}

// Stored values compared as what they are (an amount read back as 123.45 is "123.45" typed).
bool same(const basic::Variant& stored, const std::string& value) {
    if (stored.isNull()) return value.empty();
    const basic::Variant typedValue(value);
    if (stored.varType() == basic::vbDate && basic::IsDate(typedValue)) return stored.toDate() == basic::CDate(typedValue);
    if (basic::IsNumeric(stored) && basic::IsNumeric(typedValue)) return basic::CCur(stored) == basic::CCur(typedValue);
    return basic::CStr(stored) == value;
}

}  // namespace

class SavingOneRecordTest : public GatewayTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        for (const auto& sql : builderCheckRequestFixtureRows()) run(sql);
        for (const auto& sql : kind().rows) run(sql);
    }
    const savedkinds::Kind& kind() const { return savedkinds::kind(GetParam()); }
    basic::Variant stored(int field) const { return scalar(kind().stored[static_cast<size_t>(field)]); }
    bool hasSecondField() const { return !kind().stored[1].empty(); }

    // Two programs load the record, then both change a field and save at the same moment.
    std::vector<std::string> saveTogether(const std::vector<std::pair<int, std::string>>& edits) {
        std::vector<std::unique_ptr<testsupport::ChildProcess>> savers;
        for (const auto& [field, value] : edits) {
            savers.push_back(std::make_unique<testsupport::ChildProcess>(
                std::vector<std::string>{LEDGRA_RECORD_SAVER, cs, kind().name, std::to_string(field), value}));
            EXPECT_TRUE(savers.back()->WaitUntilStopped());
        }
        for (auto& saver : savers) saver->Continue();
        std::vector<std::string> outcomes;
        for (auto& saver : savers) {
            std::string output;
            EXPECT_EQ(saver->Finish(&output), 0) << output;
            outcomes.push_back(output.substr(0, output.find('\n')));
        }
        return outcomes;
    }
};

TEST_P(SavingOneRecordTest, TheSecondOfTwoSavesIsToldAndNothingIsLost) {
    struct Case {
        Others others;
        int firstField, secondField;
    };
    for (const Case c : {Case{Others::DifferentField, 0, 1}, Case{Others::SameField, 0, 0}}) {
        SCOPED_TRACE(c.others == Others::SameField ? "both change the same field" : "each changes another field");
        if (c.others == Others::DifferentField && !hasSecondField()) continue;
        const basic::Variant before[2] = {stored(0), hasSecondField() ? stored(1) : basic::Variant()};
        const int round = c.others == Others::SameField ? 1 : 0;
        const std::string values[2] = {typed(kind(), c.firstField, 0, round), typed(kind(), c.secondField, 1, round)};
        const auto outcomes = saveTogether({{c.firstField, values[0]}, {c.secondField, values[1]}});

        // One save went through, the other was told, naming the record.
        ASSERT_EQ(outcomes.size(), 2u);
        const int saved = outcomes[0] == "saved" ? 0 : outcomes[1] == "saved" ? 1 : -1;
        ASSERT_NE(saved, -1) << outcomes[0] << " / " << outcomes[1];
        const std::string& told = outcomes[static_cast<size_t>(1 - saved)];
        EXPECT_EQ(told.rfind("told ", 0), 0u) << told;
        EXPECT_NE(told.find(" was changed by another user since you opened it."), std::string::npos) << told;

        // The stored row holds what the first save wrote; the told one wrote nothing.
        const int savedField = saved == 0 ? c.firstField : c.secondField;
        EXPECT_TRUE(same(stored(savedField), values[saved])) << shown(stored(savedField));
        if (c.others == Others::DifferentField) {
            const int toldField = 1 - savedField;
            EXPECT_EQ(shown(stored(toldField)), shown(before[toldField]));
        }
    }
}

TEST_P(SavingOneRecordTest, ASaveNobodyCameBetweenGoesThroughAgainAndAgain) {
    // Another program only looks; this one saves twice: its own first save does not count as
    // another user's change.
    const auto outcomes = saveTogether({{0, typed(kind(), 0, 0)}});
    ASSERT_EQ(outcomes, std::vector<std::string>{"saved"});
    auto record = kind().load(db);
    record->set(0, typed(kind(), 0, 1));
    record->save();
    EXPECT_TRUE(same(stored(0), typed(kind(), 0, 1)));
    const int field = hasSecondField() ? 1 : 0;
    record->set(field, typed(kind(), field, 0));
    EXPECT_NO_THROW(record->save());
    EXPECT_TRUE(same(stored(field), typed(kind(), field, 0))) << shown(stored(field));
}

TEST_P(SavingOneRecordTest, TheToldUserMayStoreTheirVersionOnPurpose) {
    auto first = kind().load(db);
    auto second = kind().load(db);
    first->set(0, typed(kind(), 0, 0));
    first->save();
    second->set(0, typed(kind(), 0, 1));
    try {
        second->save();
        FAIL() << "the second save was not told";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), kRecordChangedByOther) << e.description();
        EXPECT_TRUE(IsChangedByOther(e));
        EXPECT_EQ(e.description().find("\"\""), std::string::npos) << "named by no name: " << e.description();
    }
    EXPECT_TRUE(same(stored(0), typed(kind(), 0, 0)));
    second->storeMine();
    second->save();
    EXPECT_TRUE(same(stored(0), typed(kind(), 0, 1))) << shown(stored(0));
}

INSTANTIATE_TEST_SUITE_P(EveryRecordSavedWhole, SavingOneRecordTest, ::testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const auto& k : savedkinds::kinds()) names.push_back(k.name);
                             return names;
                         }()),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

class SavingOneRecordStatementsTest : public GatewayTest {};

TEST_F(SavingOneRecordStatementsTest, ASaveNobodyCameBetweenSendsTheSameUpdateBetweenTwoReads) {
    auto retailer = db.GetRetailerRegion(1);
    retailer->setRetailerRegionNote(basic::Variant("Net 45"));
    RecordingRunner sent;
    retailer->UpdateRow();
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "SELECT * FROM RetailerRegion WHERE RetailerRegionID = 1",
                                "exec RetailerRegionUpdateRow 1,Null,'Acme Lumber',0,Null,Null,'Net 45',Null,Null,Null,0,0",
                                "SELECT * FROM RetailerRegion WHERE RetailerRegionID = 1"}));
}

TEST_F(SavingOneRecordStatementsTest, ARecordThatNeverReadItsRowIsWrittenAsBefore) {
    // Made with its keys (as an import or a new record is): nothing to compare with, no reads.
    auto payment = bound<clsRetailerRegionPayment>();
    payment->setRetailerRegionPaymentID(2);
    payment->setRetailerRegionID(1);
    payment->setRetailerRegionPaymentAmt(basic::Currency::fromInt(250));
    RecordingRunner sent;
    payment->UpdateRow();
    EXPECT_EQ(sent.count(), 1u) << sent.last();
    EXPECT_EQ(text("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 2"), "250");
}

TEST_F(SavingOneRecordStatementsTest, AChangeAnotherUserStoredIsToldNamingTheRecord) {
    auto payment = db.GetRetailerPayment(2);
    run("UPDATE RetailerRegionPayment SET RetailerRegionPaymentNote = 'Theirs' WHERE RetailerRegionPaymentID = 2");
    payment->setRetailerRegionPaymentAmt(basic::Currency::fromInt(260));
    try {
        payment->UpdateRow();
        FAIL() << "not told";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), kRecordChangedByOther);
        EXPECT_EQ(e.description(), "Payment 2 was changed by another user since you opened it.");
    }
    EXPECT_EQ(text("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 2"), "200");
}

TEST_F(SavingOneRecordStatementsTest, ARowAnotherUserDeletedIsToldAndNotWritten) {
    auto adjustment = db.GetRetailerPaymentAdjustment(2);
    run("DELETE FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 2");
    adjustment->setAdjNote(basic::Variant("Mine"));
    try {
        adjustment->UpdateRow();
        FAIL() << "the save of a deleted row was not told";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), kRecordDeletedByOther);
        EXPECT_EQ(e.description(), "Payment adjustment 2 was deleted by another user since you opened it.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 2"), 0);
}

TEST_F(SavingOneRecordStatementsTest, ATellingSaveInsideALargerUnitLeavesNoneOfTheUnit) {
    // The region editor saves the region and its address in one unit: the region's refusal
    // leaves the address as it was too.
    run("INSERT INTO CustomerAddresses (AddressID, RegionID, RegionTypeCode, City) VALUES (1, 1, 'R', 'Seattle')");
    auto retailer = db.GetRetailerRegion(1);
    auto address = db.GetCustomerAddress(1, "R");
    run("UPDATE RetailerRegion SET RetailerRegionNote = 'Theirs' WHERE RetailerRegionID = 1");
    retailer->setRetailerRegionContractTerms(basic::Variant("Mine"));
    address->setCity(basic::Variant("Tacoma"));
    try {
        UnitOfWork uow;
        address->UpdateRow();
        retailer->UpdateRow();
        uow.Commit();
        FAIL() << "not told";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), kRecordChangedByOther) << e.description();
    }
    EXPECT_EQ(text("SELECT City FROM CustomerAddresses WHERE AddressID = 1"), "Seattle");
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 1"), "Theirs");
    EXPECT_EQ(text("SELECT RetailerRegionContractTerms FROM RetailerRegion WHERE RetailerRegionID = 1"), "NULL");
}

TEST_F(SavingOneRecordStatementsTest, ASaveItsUnitRolledBackIsNoChangeOfAnotherUser) {
    // The region was written, then its unit failed: the row is as it was, and the record's next
    // save compares with that row, not with what the rolled-back write left.
    auto retailer = db.GetRetailerRegion(1);
    retailer->setRetailerRegionNote(basic::Variant("First try"));
    try {
        UnitOfWork uow;
        retailer->UpdateRow();
        basic::Raise(basic::err::UserBase, "test", "a later write of the unit failed");
    } catch (const basic::Error&) {
    }
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 1"), "NULL");
    retailer->setRetailerRegionNote(basic::Variant("Second try"));
    EXPECT_NO_THROW(retailer->UpdateRow());
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 1"), "Second try");
    // And a change another user makes after that committed save is still told.
    run("UPDATE RetailerRegion SET RetailerRegionContractTerms = 'Theirs' WHERE RetailerRegionID = 1");
    EXPECT_THROW(retailer->UpdateRow(), basic::Error);
}

TEST_F(SavingOneRecordStatementsTest, RecordsAreNamedAsTheirUsersKnowThem) {
    run("INSERT INTO CustomerAddresses (AddressID, RegionID, RegionTypeCode, City) VALUES (1, 3, 'R', 'Seattle')");
    auto address = db.GetCustomerAddress(3, "R");
    auto relation = db.GetBuilderRetailerRegion(1, 3);
    run("UPDATE CustomerAddresses SET City = 'Tacoma' WHERE AddressID = 1");
    run("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = 'Theirs' WHERE BuilderRetailID = 1");
    const auto told = [](clsRecord& record) {
        try {
            record.UpdateRow();
        } catch (const basic::Error& e) {
            return e.description();
        }
        return std::string("not told");
    };
    // By the names the program shows them with.
    EXPECT_EQ(told(*address),
              "The address of retailer \"Acme Store 12, WA #12\" was changed by another user since you opened it.");
    EXPECT_EQ(told(*relation), "The relation of builder \"Hill Homes, WA\" and retailer \"Acme Store 12, WA #12\" was "
                               "changed by another user since you opened it.");
}
