// A new database used end to end as a new administrator would, doing what no window does only with
// the console lines the README gives (the same SQL, read from the README): the reference rows are
// added, a retailer with a program tier goes through the retail rebate wizard to "Create!", its
// payment gets a check request, the request is approved outside the window and goes into the
// voucher file; and a builder marked as a Sturdon customer gets a plan and an invoice.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Areas.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "areas/checkrequests/fCheckRequest.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateGenFinal.h"
#include "areas/sturdon/cfrmSturdonInvoicing.h"
#include "areas/sturdon/cfrmSturdonPlanSetup.h"
#include "areas/sturdon/fSturdonPlan.h"
#include "areas/sturdon/fSturdonReceipts.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Date.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/os/Desktop.h"
#include "platform/os/System.h"
#include "support/AreaTest.h"

namespace {

namespace fs = std::filesystem;

class NewDatabaseWalkThrough : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        basic::Date::setClock([] { return basic::DateSerial(2024, 2, 15); });
        setenv("LEDGRA_TEMPLATES_DIR", LEDGRA_TEMPLATES_BUILT, 1);
        os::setFileOpener([](const std::string&) { return true; });
        os::setLoginNameForTests("PAT");
        signIn(testsupport::kAdministrator);
        RegisterAreas();
    }
    void TearDown() override {
        if (requests) requests->Release();
        requests.reset();
        os::setFileOpener(nullptr);
        os::setLoginNameForTests(std::nullopt);
        unsetenv("LEDGRA_TEMPLATES_DIR");
        basic::Date::setClock(nullptr);
        AreaTest::TearDown();
    }

    // The SQL of every `build/tools/ledgra-db sql "…"` line of the item of the README's list of
    // what Ledgra does not do that begins with `item`, up to the list's next item.
    static std::vector<std::string> readmeSql(const std::string& item) {
        std::ifstream in(LEDGRA_README);
        std::vector<std::string> sql;
        const std::string prefix = "build/tools/ledgra-db sql \"";
        bool inList = false, inItem = false;
        for (std::string line; std::getline(in, line);) {
            if (line == "It does not:") inList = true;
            if (!inList) continue;
            if (line.rfind("## ", 0) == 0) break;
            if (line.rfind("- ", 0) == 0) inItem = line.rfind("- " + item, 0) == 0;
            const size_t at = line.find(prefix);
            if (!inItem || at == std::string::npos) continue;
            const size_t end = line.rfind('"');
            sql.push_back(line.substr(at + prefix.size(), end - at - prefix.size()));
        }
        return sql;
    }
    // The window of that type the last command loaded.
    template <class F> static F* lastLoaded() {
        return forms::LoadedForms().empty() ? nullptr : dynamic_cast<F*>(forms::LoadedForms().back());
    }
    // Types into a box and leaves it, as the user does.
    template <class C> static void enter(C& controller, controls::TextBox* box, int16_t index, const std::string& text) {
        box->setText(text);
        bool cancel = false;
        controller.TextBox_Validate(index, cancel);
        EXPECT_FALSE(cancel) << text;
    }
    std::string number(const std::string& sql) const { return std::to_string(count(sql)); }

    std::shared_ptr<cfrmCheckRequest> requests;
};

TEST_F(NewDatabaseWalkThrough, TheReadmesReferenceRowsThenARetailRebateToTheVoucherFile) {
    // A retailer (division North, store Dockside) buying through a distributor, its base rate, a
    // mill that takes its whole rebate, and a program assigned to it: what the windows that exist
    // for them add.
    addRetailer(100, 0, "Harbor Lumber");
    addRetailer(101, 100, "North");
    addRetailer(102, 101, "Dockside", 4 | rebates::kHubStore, "MA", "1");
    addDistributor(110, 0, "Tidewater Supply");
    relate(110, 102);
    run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
        "RetailerRegionID, DistributorRegionID) SELECT DistroRetailID, 1, '2024-01-15', 1000, 102, 110 "
        "FROM DistributorRetailerRegion WHERE RetailerRegionID = 102");
    run("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, RebatePercent, RebateTypeAdvanced) VALUES (100, 0.05, 0)");
    run("INSERT INTO Mill (MillName, Inactive, BusinessUnit) VALUES ('Alder', 0, '12345')");
    const std::string alder = number("SELECT MillID FROM Mill WHERE MillName = 'Alder'");
    run("INSERT INTO RetailMillAlloc (RetailerRegionID, MillID) VALUES (100, " + alder + ")");
    run("INSERT INTO RetailMillAllocByPercent (RetailMillAllocID, AllocPercent) VALUES ((SELECT MAX(RetailMillAllocID) "
        "FROM RetailMillAlloc), 1)");
    run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, RebatePayoutType, "
        "RegionTypeCode) VALUES ('Harbor 2024', '2024-01-01', '2024-12-31', 'M', 'R')");
    const std::string program = number("SELECT MAX(RebateProgramID) FROM RebatePrograms");
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID, RebateActive) "
        "VALUES (100, 99, " + program + ", 1)");

    // A new database has no retail rebate type but 99, which no list shows: a tier can name no
    // base type, and the wizard finds no program.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeID <> 99"), 0);
    run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor) VALUES (" + program + ", NULL, 0.01)");
    auto harbor = gDB().GetRetailerRegion(100);
    auto& step1 = forms::Default<fRetailRebateGen1>();
    step1.setRetailerRegion(harbor);
    step1.Show();
    script().answerMsgBox(forms::vbOK);
    step1.OKButton_Click();
    EXPECT_EQ(script().last().prompt, "No Rebate Programs were found to be in effect for this time period.");

    // The administrator adds the reference rows as the README says.
    const auto lines = readmeSql("add the reference rows below");
    ASSERT_GE(lines.size(), 5u);
    for (const std::string& sql : lines) {
        SCOPED_TRACE(sql);
        run(sql);
    }
    // The tier's Base Type list now offers a type; the program editor stores the one chosen.
    const std::string type = number("SELECT MIN(RetailRebateTypeID) FROM RetailRebateType WHERE RetailRebateTypeID <> 99");
    auto types = gDB().GetRetailRebateTypes();
    ASSERT_FALSE(types->EOF_());
    run("UPDATE RebateTieredAmt SET RebateBaseTypeID = " + type);

    // The wizard: step 1 goes on to step 2, which works out the rates; then "Create!".
    std::vector<std::string> shown;
    whenModal([&shown](QWidget* modal) {
        shown.push_back(modal->objectName().toStdString());
        static_cast<forms::Form*>(modal)->Hide();
    });
    step1.OKButton_Click();
    ASSERT_EQ(shown, std::vector<std::string>{"fRetailRebateGen2"});
    EXPECT_EQ(forms::Default<fRetailRebateGen2>().Text1_1->Text(), "$50.00");
    auto& final = forms::Default<fRetailRebateGenFinal>();
    final.setRetailerRegion(harbor);
    final.Show();
    script().answerMsgBox(forms::vbOK);
    final.OKButton_Click();
    EXPECT_EQ(script().last().title, "Spreadsheet Generated");
    auto* confirm = forms::Find<fRetailRebateGenConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->txtRetailCalcRebate->Text(), "$50.00");
    const std::string book = (folder() / "Harbor").string();
    script().answerSaveFile(book).answerMsgBox(forms::vbNo);
    confirm->OKButton_Click();
    EXPECT_TRUE(fs::exists(book + ".xlsx"));
    ASSERT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionID = 100 AND RetailerRegionPaymentAmt = 50"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocPayment WHERE MillID = " + alder + " AND RebateAmt = 50"), 1);

    // The check request: a payee (the vendor window adds it), the request the window makes for
    // the payment, its lines coded from the README's ledger rows, approved and sent. The window's
    // approval alone does not send it: the approval given outside the window is the README's line.
    run("INSERT INTO CheckRequestsVendors (VendorName, StreetAddressLine1, City, State, QRVPayeeID, QRVAddressID, "
        "DefaultCurrency, DefaultPaymentMethod, Active) VALUES ('Harbor Lumber', '1 Quay St', 'Salem', 'MA', '456', '1', "
        "'USD', 'Check', 1)");
    for (const char* right : {"Approve", "SendForPayment"})
        run(std::string("INSERT INTO SystemPermissions (SubSystemName, LoginID, PermissionName) VALUES ('CheckRequest', "
                        "'PAT', '") + right + "')");
    requests = std::make_shared<cfrmCheckRequest>();
    requests->Open();
    auto& w = *requests->Window();
    ASSERT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 1);
    const std::string account = text("SELECT MIN(Code) FROM GLCodes WHERE CodeKind = 'Account'");
    const std::string product = text("SELECT MIN(Code) FROM GLCodes WHERE CodeKind = 'Product'");
    EXPECT_NE(w.grdCheckRequestsDetail->ColComboList(1).find("12345"), std::string::npos);
    EXPECT_NE(w.grdCheckRequestsDetail->ColComboList(2).find(account), std::string::npos);
    EXPECT_NE(w.grdCheckRequestsDetail->ColComboList(3).find(product), std::string::npos);
    // What the grids write: the payee, the pay method, the Approved and Send for Payment boxes and
    // the lines' codes.
    run("UPDATE CheckRequests SET CheckRequestVendorsID = (SELECT MAX(CheckRequestVendorsID) FROM CheckRequestsVendors), "
        "PayByEFTOrJEOrCheck = 'Check', ActionApprove = 1, ActionSendForPayment = 1");
    run("UPDATE CheckRequestsDetail SET GLAccountBusinessUnit = '12345', GLAccountNumber = '" + account +
        "', GLAccountProduct = '" + product + "'");
    requests->Release();
    requests = std::make_shared<cfrmCheckRequest>();
    requests->Open();
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(requests->Window()->cmdProcessSelected);
    EXPECT_EQ(script().last().title, "Requests Not Sent");
    EXPECT_EQ(script().last().prompt,
              "These check requests are ticked for sending but not ready, and were not sent:\r\n"
              "Request 1: not approved outside this window (StatusApproved).");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE StatusApprovedForPayment = 1 AND ActionSendForPayment = 1"), 1);
    const auto approve = readmeSql("approve a check request outside");
    ASSERT_EQ(approve.size(), 1u);
    run(approve[0]);
    const std::string vouchers = (folder() / "vouchers.asc").string();
    script().answerMsgBox(forms::vbYes).answerSaveFile(vouchers).answerMsgBox(forms::vbOK);
    click(requests->Window()->cmdProcessSelected);
    EXPECT_EQ(script().last().title, "File Created");
    ASSERT_TRUE(fs::exists(vouchers));
    EXPECT_EQ(fs::file_size(vouchers), 700u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE SubmittedToAccountingForPayment = 1"), 1);
}

TEST_F(NewDatabaseWalkThrough, TheReadmesLineMarksABuilderWhoseSturdonPlanIsInvoiced) {
    // A builder as the builder editor's New Builder adds it; the Sturdon button lists no builder.
    addBuilder(21, 0, "Harbor Homes", "GA");
    ASSERT_TRUE(bool(fBuilderEdit::Linked().sturdon));
    fBuilderEdit::Linked().sturdon();
    auto* plans = lastLoaded<fSturdonPlan>();
    ASSERT_NE(plans, nullptr);
    EXPECT_EQ(plans->tvCustomers->NodeCount(), 0);
    plans->Unload(forms::vbFormControlMenu);

    // The README's line marks it; the plans window lists it.
    const auto lines = readmeSql("mark a builder as a Sturdon customer");
    ASSERT_EQ(lines.size(), 1u);
    run(lines[0]);
    EXPECT_EQ(count("SELECT Attributes FROM BuilderRegion WHERE BuilderRegionID = 21"), 1);
    fBuilderEdit::Linked().sturdon();
    plans = lastLoaded<fSturdonPlan>();
    ASSERT_NE(plans, nullptr);
    ASSERT_EQ(plans->tvCustomers->NodeCount(), 1);
    EXPECT_EQ(plans->tvCustomers->nodeAt(1)->Text(), "Harbor Homes");

    // A plan, in the new plan the window shows for a builder without one: two base models of
    // 1,000, expected savings of 1,000, 5 percent; OK stores it.
    auto planSetup = plans->controllerAs<cfrmSturdonPlanSetup>();
    ASSERT_NE(planSetup, nullptr);
    EXPECT_EQ(plans->lstLists->ListCount(), 0);
    plans->Text1[0]->setText("Lakeview");
    enter(*planSetup, plans->Text1[3], 3, "2");
    enter(*planSetup, plans->Text1[4], 4, "1000");
    enter(*planSetup, plans->Text1[1], 1, "1000");
    enter(*planSetup, plans->Text1[2], 2, "0.05");
    plans->ZEVCboBox1[1]->setValue(basic::Variant("P"));
    bool cancel = false;
    planSetup->ComboBox_Validate(1, cancel);
    click(plans->cmdButton[0]);   // OK
    testsupport::ProcessEvents();
    ASSERT_EQ(count("SELECT COUNT(*) FROM SturdonPlans WHERE RegionID = 21 AND Name = 'Lakeview'"), 1);

    // Its invoice, from the plans window's Create Invoices: three models built with the expected
    // savings bill 150.
    fBuilderEdit::Linked().sturdon();
    plans = lastLoaded<fSturdonPlan>();
    ASSERT_NE(plans, nullptr);
    ASSERT_EQ(plans->lstLists->ListCount(), 1);
    planSetup = plans->controllerAs<cfrmSturdonPlanSetup>();
    planSetup->ToolBarButton_Click(7);
    auto* invoicing = lastLoaded<fSturdonReceipts>();
    ASSERT_NE(invoicing, nullptr);
    EXPECT_EQ(invoicing->caption(), "Sturdon Invoicing");
    auto invoices = invoicing->controllerAs<cfrmSturdonInvoicing>();
    ASSERT_NE(invoices, nullptr);
    click(invoicing->cmdButton[2]);   // New Invoice
    ASSERT_EQ(invoicing->lstLists[0]->ListCount(), 1);
    enter(*invoices, invoicing->Text1[0], 0, "1000");
    enter(*invoices, invoicing->Text1[2], 2, "3");
    EXPECT_EQ(invoicing->Text1[3]->Text(), "150");
    click(invoicing->cmdButton[0]);   // OK saves
    testsupport::ProcessEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceHeaders WHERE RegionID = 21 AND RegionTypeCode = 'B'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines l JOIN SturdonPlans p ON p.ID = l.SturdonPlanID "
                    "WHERE p.Name = 'Lakeview' AND l.Amount = 150 AND l.UnitsBuilt = 3 AND l.ActualSavings = 1000"),
              1);
}

}  // namespace
