#pragma once
// The one fixture an area's tests start from: real windows on the offscreen platform with the
// scripted dialogs (WindowTest), a fresh database of the test's own installed as the program's
// gateway, a home folder of the test's own (the save dialogs start in its documents folder), a
// signed-in user with a chosen permission mask, the shared seed rows, and on tear-down every
// registry forgotten (main-panel areas, linked windows, report runs), so tests pass in any
// order.
//
//   class PaymentsTest : public testsupport::AreaTest {
//   protected:
//       void SetUp() override { AreaTest::SetUp(); fillCustomers(); signIn(kAdministrator); }
//   };
//
// A test that wants the program's wiring calls RegisterAreas() (app/Areas.h) itself.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/Variant.h"
#include "support/WindowTest.h"

class clsDB;

namespace testsupport {

// Permission masks of the fixture's users.
constexpr int32_t kAdministrator = 0x4CCCCCCD;
constexpr int32_t kDataManager = 0x10001;
constexpr int32_t kDataEntry = 0x1001;
constexpr int32_t kAuditor = 0x101;
constexpr int32_t kReadOnly = 0x0;

// HOME (and with it the documents folder and the desktop's settings) points into a folder of
// the test's own while it lives.
class TemporaryHome {
public:
    explicit TemporaryHome(const std::filesystem::path& home);
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class AreaTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in a user with the mask (a user and a permission level of its own); the next
    // window that loads reads it.
    void signIn(int32_t mask);

    // SQL in the program's dialect on a connection of its own.
    long run(const std::string& sql) const;
    basic::Variant scalar(const std::string& sql) const;
    long count(const std::string& sql) const { return scalar(sql).toLong(); }
    // The first value as text, "NULL" for Null.
    std::string text(const std::string& sql) const;

    // The shared seed rows.
    void addRetailer(int id, int parent, const std::string& desc, int attributes = 0, const std::string& state = "",
                     const std::string& storeNo = "") const;
    void addDistributor(int id, int parent, const std::string& name, const std::string& location = "",
                        const std::string& state = "", int attributes = 0) const;
    void addBuilder(int id, int parent, const std::string& name, const std::string& state = "", int attributes = 0) const;
    void relate(int distributorID, int retailerID) const;
    // Retailers 1 Acme Lumber (divisions 2 East: stores 4 Boston MA #12, 5 Nashua NH #12a;
    // 3 West: store 6 Portland OR #7), 7 Bolt Supply (store 8 Toronto CAD #3), 9 Cedar Home
    // Center (inactive); distributors 11 Ajax Wholesale (branches 12 Macon GA, 13 Waco TX),
    // 16 Bolt Distribution, and 4 KPX from the reference rows; builders 21 Harbor Homes (22
    // North with 25 Bayside, 23 South), 24 Summit Builders; relations Ajax and Bolt
    // Distribution to Acme, Ajax to Bolt Supply, KPX to store 4.
    void fillCustomers() const;
    // Field managers: 33 Rita Sales (regional), 31 Ann Field under her, 32 Bob National, 34
    // Olga Gone (no longer active).
    void fillManagers() const;

    // A scratch folder of the test's own (its home is `folder / "home"`).
    const std::filesystem::path& folder() const { return folder_; }

    std::string cs;
    std::shared_ptr<clsDB> gateway;

private:
    std::filesystem::path folder_;
    std::unique_ptr<TemporaryHome> home_;
    int users_ = 0;
};

}  // namespace testsupport
