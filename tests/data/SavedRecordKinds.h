/*
 * Describes each record kind the editors save whole and builds it the way its editor does. kinds()
 * lists every Kind with the two queries that read back its edited fields, any rows the kind needs
 * beyond the fixture's, and a load function. The load function fetches or builds the record
 * through a gateway and wraps it in an EditedAs. A test or the saving process looks a kind up by
 * name with kind(), calls load with its own gateway, then set for each field it changes, then
 * save. After a conflicting save it can call storeMine. Only the Edited interface is seen by
 * callers, so one test body serves every kind.
 */
#pragma once
// The records the editors save whole, each as its editor loads it, changes two of its fields and
// saves it, on the gateway fixture's rows (GatewayFixtureRows.h, BuilderCheckRequestFixtureRows.h)
// and a few rows of their own. Shared by the tests of two people saving one record and by the
// process that plays one of them (record_saver).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/clsAccrual.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRebateProgram.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "data/clsSturdonInvoice.h"
#include "data/clsSturdonPlan.h"
#include "data/FirstRow.h"
#include "data/UnitOfWork.h"

namespace savedkinds {

// One record as its editor holds it.
class Edited {
public:
    // Records are owned through unique_ptr<Edited>, so the virtual destructor lets deleting
    // through the base also destroy the EditedAs and the record it shares.
    virtual ~Edited() = default;
    // Field 0 or 1 of the kind takes the text (an amount field reads it as a number).
    virtual void set(int field, const std::string& value) = 0;
    // Writes the record's current state back, as the editor's save does; subclasses decide which
    // rows that touches.
    virtual void save() = 0;
    // The user chose to store their own version.
    virtual void storeMine() = 0;
};

// Adapts one record type R to Edited. The record is held by shared_ptr and the per-kind setter
// chooses which field a number names, so only save may need a subclass.
template <class R>
class EditedAs : public Edited {
public:
    using Setter = std::function<void(R&, int, const std::string&)>;
    // Both arguments are moved in; the record pointer is used without a null check, so load must
    // hand over a record.
    EditedAs(std::shared_ptr<R> record, Setter setter) : record_(std::move(record)), setter_(std::move(setter)) {}
    // The field number is passed to the setter unchanged. Each kind's setter treats 0 as the first
    // field and any other number as the second.
    void set(int field, const std::string& value) override { setter_(*record_, field, value); }
    // A plain save is the record's single UpdateRow call. Kinds that write more than one row
    // override this, as EditedInvoice does.
    void save() override { record_->UpdateRow(); }
    // Forwards to the record's AcceptStoredRow; what that keeps or discards belongs to the record
    // type.
    void storeMine() override { record_->AcceptStoredRow(); }
    // Gives subclasses the record itself, so an override of save can call more of R than Edited
    // exposes.
    R& record() { return *record_; }

private:
    // Shared ownership lets the load lambda configure the record before and after wrapping it,
    // with no copy.
    std::shared_ptr<R> record_;
    // Stored by value, since the setters are captureless lambdas created once per load call.
    Setter setter_;
};

// The Sturdon invoice saves its header and lines together in one unit of work, as its window does.
class EditedInvoice : public EditedAs<clsSturdonInvoice> {
public:
    using EditedAs::EditedAs;
    // The header update runs first and the line update second, and Commit is reached only when
    // both return. If either throws, the unit leaves scope without its Commit call.
    void save() override {
        UnitOfWork unit;
        record().UpdateRow();
        record().UpdateLine();
        unit.Commit();
    }
};

// A row of the kinds() table. name is the key kind() searches on, and stored lets a test compare
// what each side saved with what the database now holds.
struct Kind {
    std::string name;
    // The two fields' stored values, each a query of one value; a kind with one field leaves the
    // second empty.
    std::array<std::string, 2> stored;
    // Rows beyond the gateway fixture's.
    std::vector<std::string> rows;
    // Loads the record through `gateway` (bound to the database), as its editor does.
    std::function<std::unique_ptr<Edited>(clsDB& gateway)> load;
};

// Turns field text into a currency value for the amount fields by converting through a Variant, so
// the conversion rules are those of CCur.
inline basic::Currency amount(const std::string& text) { return basic::CCur(basic::Variant(text)); }
// Turns field text into a date for the mill allocation kinds' RebateDate field, with CDate's
// parsing rules.
inline basic::Date day(const std::string& text) { return basic::CDate(basic::Variant(text)); }

// Loads a record straight from a SELECT through the gateway's executor. The kinds that use it name
// the table and key in their own query rather than calling a gateway getter.
template <class R>
std::shared_ptr<R> loaded(clsDB& gateway, const std::string& sql) {
    // The first record of the result is built with the executor's connect string, so later saves
    // go to the same database as the gateway.
    return clsdb_detail::firstRecord<R>(gateway.DBExec()->ExecSimpleSQL(sql, false), gateway.DBExec()->ConnectString());
}

// The table is a function-local static: it is built once, on the first call, with initialization
// that C++ makes thread-safe. Every later call returns the same vector by reference.
inline const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"retailer",
         {"SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 1",
          "SELECT RetailerRegionContractTerms FROM RetailerRegion WHERE RetailerRegionID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // Field 0 is the retailer's note and field 1 its contract terms, matching the order
             // of the two stored queries above.
             return std::make_unique<EditedAs<clsRetailerRegion>>(db.GetRetailerRegion(1), [](auto& r, int f, auto& v) {
                 f == 0 ? r.setRetailerRegionNote(basic::Variant(v)) : r.setRetailerRegionContractTerms(basic::Variant(v));
             });
         }},
        {"distributor",
         {"SELECT DistributorRegionName FROM DistributorRegion WHERE DistributorRegionID = 2",
          "SELECT DistributorRegionNote FROM DistributorRegion WHERE DistributorRegionID = 2"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsDistributorRegion>>(db.GetDistributorRegion(2), [](auto& r, int f, auto& v) {
                 f == 0 ? r.setDistributorRegionName(v) : r.setDistributorRegionNote(basic::Variant(v));
             });
         }},
        {"builder",
         {"SELECT BuilderRegionName FROM BuilderRegion WHERE BuilderRegionID = 1",
          "SELECT BuilderRegionNote FROM BuilderRegion WHERE BuilderRegionID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsBuilderRegion>>(db.GetBuilderRegion(1), [](auto& r, int f, auto& v) {
                 f == 0 ? r.setBuilderRegionName(v) : r.setBuilderRegionNote(basic::Variant(v));
             });
         }},
        {"retailer payment",
         {"SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1",
          "SELECT RetailerRegionPaymentNote FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // The payment comes from the gateway's getter. Field 0 is parsed as an amount, so its
             // text must convert to currency.
             return std::make_unique<EditedAs<clsRetailerRegionPayment>>(db.GetRetailerPayment(1), [](auto& r, int f, auto& v) {
                 f == 0 ? r.setRetailerRegionPaymentAmt(amount(v)) : r.setRetailerRegionPaymentNote(v);
             });
         }},
        {"builder payment",
         {"SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1",
          "SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // No gateway getter is used here. The payment is read with loaded() from the row the
             // stored queries check, BuilderRegionPaymentID 1.
             return std::make_unique<EditedAs<clsBuilderRegionPayment>>(
                 loaded<clsBuilderRegionPayment>(db, "SELECT * FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 1"),
                 [](auto& r, int f, auto& v) {
                     f == 0 ? r.setBuilderRegionPaymentAmt(amount(v)) : r.setBuilderRegionPaymentNote(v);
                 });
         }},
        {"payment adjustment",
         {"SELECT AdjAmt FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 1",
          "SELECT AdjNote FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsRetailerRegionPaymentAdjust>>(
                 db.GetRetailerPaymentAdjustment(1),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setAdjAmt(amount(v)) : r.setAdjNote(basic::Variant(v)); });
         }},
        {"builder payment adjustment",
         {"SELECT AdjAmt FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = 1",
          "SELECT AdjNote FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsBuilderRegionPaymentAdjust>>(
                 loaded<clsBuilderRegionPaymentAdjust>(
                     db, "SELECT * FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = 1"),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setAdjAmt(amount(v)) : r.setAdjNote(v); });
         }},
        {"allowance payment",
         {"SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 2",
          "SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 2"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // An allowance payment lives in BuilderRegionPayment too, but in row 2, so this kind
             // and "builder payment" never edit the same row.
             return std::make_unique<EditedAs<clsAllowancePayment>>(
                 loaded<clsAllowancePayment>(db, "SELECT * FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 2"),
                 [](auto& r, int f, auto& v) {
                     f == 0 ? r.setBuilderRegionPaymentAmt(amount(v)) : r.setBuilderRegionPaymentNote(v);
                 });
         }},
        {"mill allocation payment",
         {"SELECT RebateAmt FROM RetailMillAllocPayment WHERE RetailMillAllocPaymentID = 1",
          "SELECT RebateDate FROM RetailMillAllocPayment WHERE RetailMillAllocPaymentID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // Field 1 is the rebate date, parsed by day(). The stored query for it reads
             // RebateDate back, not a note.
             return std::make_unique<EditedAs<clsRetailMillAllocPayment>>(
                 db.GetRetailerRegionMillAllocPayment(1),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setRebateAmt(amount(v)) : r.setRebateDate(day(v)); });
         }},
        {"mill allocation adjustment",
         {"SELECT AdjAmt FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = 1",
          "SELECT AdjNote FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsRetailMillAllocAdjust>>(
                 db.GetRetailMillAllocAdjustment(1),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setAdjAmt(amount(v)) : r.setAdjNote(basic::Variant(v)); });
         }},
        {"builder mill allocation payment",
         {"SELECT RebateAmt FROM BuilderMillAllocPayment WHERE BuilderMillAllocPaymentID = 1",
          "SELECT RebateDate FROM BuilderMillAllocPayment WHERE BuilderMillAllocPaymentID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsBuilderMillAllocPayment>>(
                 loaded<clsBuilderMillAllocPayment>(
                     db, "SELECT * FROM BuilderMillAllocPayment WHERE BuilderMillAllocPaymentID = 1"),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setRebateAmt(amount(v)) : r.setRebateDate(day(v)); });
         }},
        {"builder mill allocation adjustment",
         {"SELECT AdjAmt FROM BuilderMillAllocAdjust WHERE BuilderMillAllocAdjID = 1",
          "SELECT AdjNote FROM BuilderMillAllocAdjust WHERE BuilderMillAllocAdjID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsBuilderMillAllocAdjust>>(
                 loaded<clsBuilderMillAllocAdjust>(db, "SELECT * FROM BuilderMillAllocAdjust WHERE BuilderMillAllocAdjID = 1"),
                 [](auto& r, int f, auto& v) { f == 0 ? r.setAdjAmt(amount(v)) : r.setAdjNote(v); });
         }},
        {"customer address",
         {"SELECT Address FROM CustomerAddresses WHERE AddressID = 1", "SELECT City FROM CustomerAddresses WHERE AddressID = 1"},
         {"INSERT INTO CustomerAddresses (AddressID, RegionID, RegionTypeCode, Address, City, State, Zip, Phone, FTM_ID) "
          "VALUES (1, 1, 'R', '1 Main St', 'Seattle', 'WA', '98101', '555-0100', 0)"},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // The address is fetched by ID 1 and type code "R", the key of the row this kind
             // inserts above, since the fixture has no address of its own.
             return std::make_unique<EditedAs<clsCustomerAddress>>(db.GetCustomerAddress(1, "R"), [](auto& r, int f, auto& v) {
                 f == 0 ? r.setAddress(basic::Variant(v)) : r.setCity(basic::Variant(v));
             });
         }},
        {"distributor-retailer relation",
         {"SELECT ContractTerms FROM DistributorRetailerRegion WHERE DistroRetailID = 1",
          "SELECT DistroRetailNotes FROM DistributorRetailerRegion WHERE DistroRetailID = 1"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             return std::make_unique<EditedAs<clsDistributorRetailerRegion>>(
                 db.GetDistributorRetailerRegion(1, 3), [](auto& r, int f, auto& v) {
                     f == 0 ? r.setContractTerms(basic::Variant(v)) : r.setDistroRetailNotes(basic::Variant(v));
                 });
         }},
        {"builder-retailer relation",
         {"SELECT BuilderRetailerNotes FROM BuilderRetailerRegion WHERE BuilderRetailID = 1", ""},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // This kind has one field, so the setter ignores the number and always writes the
             // notes. A test that sets field 1 here changes the same column, and stored[1] is
             // empty to match.
             return std::make_unique<EditedAs<clsBuilderRetailerRegion>>(
                 db.GetBuilderRetailerRegion(1, 3),
                 [](auto& r, int, auto& v) { r.setBuilderRetailerNotes(basic::Variant(v)); });
         }},
        {"accrual plan",
         {"SELECT Description FROM AccrualHeaders WHERE ID = 1", "SELECT Notes FROM AccrualHeaders WHERE ID = 1"},
         {"INSERT INTO AccrualHeaders (ID, Description, EstimateDate, RegionID, RegionTypeCode, Notes, TimePeriod) "
          "VALUES (1, 'Estimate', '2009-01-15', 1, 'R', 'First', '2009')"},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // The accrual plan is built rather than fetched. Only the connect string, region
             // type, region ID and ID are set here, matching the AccrualHeaders row this kind
             // inserts, key 1 with type 'R'.
             auto plan = std::make_shared<clsAccrual>();
             plan->setConnectString(db.DBExec()->ConnectString());
             plan->setRegionTypeCode("R");
             plan->setRegionID(1);
             plan->setID(1);
             return std::make_unique<EditedAs<clsAccrual>>(plan, [](auto& r, int f, auto& v) {
                 f == 0 ? r.setDescription(basic::Variant(v)) : r.setNotes(basic::Variant(v));
             });
         }},
        {"rebate program",
         {"SELECT RebateProgramName FROM RebatePrograms WHERE RebateProgramID = 1",
          "SELECT RenewalDate FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = 3"},
         {},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // The program is fetched by the gateway and then given region 1. Its second field is
             // a renewal date, which the stored query reads from RetailerRegionOtherRebateInfo row
             // 3 rather than from RebatePrograms.
             auto program = db.GetRebateProgram(1, 1);
             program->setRegionID(1);
             return std::make_unique<EditedAs<clsRebateProgram>>(program, [](auto& r, int f, auto& v) {
                 f == 0 ? r.setName(v) : r.setRenewalDate(basic::Variant(v));
             });
         }},
        {"Sturdon plan",
         {"SELECT Name FROM SturdonPlans WHERE ID = 1", "SELECT InternalNotes FROM SturdonPlans WHERE ID = 1"},
         {"INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, AgreementDate, BaseCount, BaseAmount, Status) "
          "VALUES (1, 'Model A', 1, 'B', '2009-01-01', 2, 1000, 'A')"},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             // Built the same way as the accrual plan, with region type "B" to match the
             // SturdonPlans row inserted above.
             auto plan = std::make_shared<clsSturdonPlan>();
             plan->setConnectString(db.DBExec()->ConnectString());
             plan->setRegionTypeCode("B");
             plan->setRegionID(1);
             plan->setID(1);
             return std::make_unique<EditedAs<clsSturdonPlan>>(plan, [](auto& r, int f, auto& v) {
                 f == 0 ? r.setName(basic::Variant(v)) : r.setInternalNotes(basic::Variant(v));
             });
         }},
        {"Sturdon invoice",
         {"SELECT Notes FROM SturdonInvoiceHeaders WHERE ID = 1",
          "SELECT ActualSavings FROM SturdonInvoiceLines WHERE ID = 1"},
         {"INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, AgreementDate, Status) "
          "VALUES (1, 'Model A', 1, 'B', '2009-01-01', 'A')",
          "INSERT INTO SturdonInvoiceHeaders (ID, StatementDate, RegionID, Notes, RegionTypeCode) "
          "VALUES (1, '2009-06-30', 1, 'June', 'B')",
          "INSERT INTO SturdonInvoiceLines (ID, SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt) "
          "VALUES (1, 1, 1, 100, 50, 2)"},
         [](clsDB& db) -> std::unique_ptr<Edited> {
             auto invoice = std::make_shared<clsSturdonInvoice>();
             invoice->setConnectString(db.DBExec()->ConnectString());
             invoice->setRegionTypeCode("B");
             invoice->setRegionID(1);
             invoice->setID(1);
             invoice->setPlanID(1);
             // Field 0 edits the header's notes and field 1 the line's actual savings. That is why
             // this kind needs EditedInvoice, whose save writes both rows.
             return std::make_unique<EditedInvoice>(invoice, [](auto& r, int f, auto& v) {
                 f == 0 ? r.setNotes(basic::Variant(v)) : r.setActualSavings(amount(v));
             });
         }},
    };
    return all;
}

// Searches the table in order and returns the first kind whose name matches exactly. An unknown
// name throws runtime_error with that name in its message, so the saving process fails loudly on a
// mistyped kind.
inline const Kind& kind(const std::string& name) {
    for (const auto& k : kinds())
        if (k.name == name) return k;
    throw std::runtime_error("no record kind " + name);
}

}  // namespace savedkinds
