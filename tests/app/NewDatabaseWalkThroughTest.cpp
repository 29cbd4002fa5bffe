// A new database used end to end as a new administrator would: the reference rows no window adds
// are added with the console lines the README gives (the same SQL, read from the README), then a
// retailer with a program tier goes through the retail rebate wizard to "Create!", its payment
// gets a check request, and the request goes into the voucher file.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Areas.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "areas/checkrequests/fCheckRequest.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/fRetailRebateGen1.h"
#include "areas/rebates/fRetailRebateGen2.h"
#include "areas/rebates/fRetailRebateGenConfirm.h"
#include "areas/rebates/fRetailRebateGenFinal.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Date.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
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

    // The SQL of every `build/tools/ledgra-db sql "…"` line of the README's reference rows.
    static std::vector<std::string> readmeReferenceSql() {
        std::ifstream in(LEDGRA_README);
        std::vector<std::string> sql;
        const std::string prefix = "build/tools/ledgra-db sql \"";
        bool inList = false;
        for (std::string line; std::getline(in, line);) {
            if (line.find("add the reference rows below") != std::string::npos) inList = true;
            if (inList && line.rfind("## ", 0) == 0) break;
            const size_t at = line.find(prefix);
            if (!inList || at == std::string::npos) continue;
            const size_t end = line.rfind('"');
            sql.push_back(line.substr(at + prefix.size(), end - at - prefix.size()));
        }
        return sql;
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
    const auto lines = readmeReferenceSql();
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
    // the payment, its lines coded from the README's ledger rows, approved and sent.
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
    run("UPDATE CheckRequests SET CheckRequestVendorsID = (SELECT MAX(CheckRequestVendorsID) FROM CheckRequestsVendors), "
        "PayByEFTOrJEOrCheck = 'Check', StatusApproved = 1, StatusApprovedForPayment = 1, ActionSendForPayment = 1");
    run("UPDATE CheckRequestsDetail SET GLAccountBusinessUnit = '12345', GLAccountNumber = '" + account +
        "', GLAccountProduct = '" + product + "'");
    requests->Release();
    requests = std::make_shared<cfrmCheckRequest>();
    requests->Open();
    const std::string vouchers = (folder() / "vouchers.asc").string();
    script().answerMsgBox(forms::vbYes).answerSaveFile(vouchers).answerMsgBox(forms::vbOK);
    click(requests->Window()->cmdProcessSelected);
    EXPECT_EQ(script().last().title, "File Created");
    ASSERT_TRUE(fs::exists(vouchers));
    EXPECT_EQ(fs::file_size(vouchers), 700u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE SubmittedToAccountingForPayment = 1"), 1);
}

}  // namespace
