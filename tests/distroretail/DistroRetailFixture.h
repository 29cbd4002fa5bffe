#pragma once
// Fixture of the distributor-retailer records tests: the retailer tests' customers (Acme
// Lumber with its divisions and stores, related to Ajax Wholesale 11, Bolt Distribution 16
// and, through its store Boston, the feed distributor KPX 4), the built templates, and
// helpers that write, fill and read back sales worksheets.
#include <functional>
#include <string>
#include <vector>

#include "customers/RetailerFixture.h"

class clsDistroRetailImport;
class fDistroRetail;
class fSystemGeneral;

namespace distroretailtest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

// An amount typed into a distributor sheet: the sheet, the store row's region, the product
// column (6 is the first product), and what is typed (a number, or text as typed).
struct Amount {
    std::string sheet;
    int regionID;
    int column;
    std::string typed;
};

// What the import's questions answered and showed.
struct ImportScript {
    std::vector<int> sheetAnswers;       // per new sheet offered: 6 Yes, 7 No, -1 No To All
    std::vector<std::vector<std::string>> report;   // the validation report's rows as shown, "S" first on a subtotal row
    std::vector<std::string> sheetsOffered;
    bool reportShown = false;
    std::string screenshot;              // when set, the report is pictured under this name
};

class DistroRetailTest : public customertest::RetailerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    fDistroRetail& openWindow();

    // Exports Acme Lumber's worksheet (or `retailerID`'s) into the test folder under the
    // name; returns the file written.
    std::string exportWorksheet(const std::string& name, int retailerID = 1);
    // Types the amounts into the workbook and saves it.
    static void fill(const std::string& path, const std::vector<Amount>& amounts);
    // The row of a region on the sheets; 0 when it has none.
    static int rowOf(const std::string& path, int regionID);
    // Every import the window runs from now on answers its sheet questions and shows its
    // report through the script.
    void scriptImports(ImportScript& script);
    // Runs an import as the window does up to the batch (no window): returns the batch.
    int importDirectly(clsDistroRetailImport& import, const std::string& path, ImportScript& script);

    long salesRows(const std::string& where = "1 = 1") const;
};

}  // namespace distroretailtest
