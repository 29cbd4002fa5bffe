/*
 * Tests CRegistry against the machine settings store that the os::machine calls use, each test
 * starting from an empty folder. Tests read keys through CRegistry and check the stored result
 * directly with os::machine calls. They cover an empty object, value and sub-key listing, creation
 * of missing keys, writing and deleting values, whole-tree deletes, and a store that refuses
 * writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/CRegistry.h"
#include "support/TestFolder.h"

namespace m = os::machine;
using basic::Variant;

class CRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test gets its own empty folder, and the environment variable points the store
        // there, overwriting any earlier value, so no keys carry over between tests.
        dir_ = testsupport::FreshTestFolder("ledgra-reg");
        ::setenv("LEDGRA_MACHINE_SETTINGS_DIR", dir_.c_str(), 1);
    }
    // Removing the folder drops every key the test created.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

namespace {
// Wraps a position in a Variant so that GetValue picks the value by place in the listing rather
// than by name.
Variant pos(int16_t i) { return Variant(i); }
}  // namespace

// With no key set, counts are zero and every lookup gives empty text, but setting a value count is
// refused with an error.
TEST_F(CRegistryTest, NewObjectListsNothing) {
    CRegistry r;
    EXPECT_EQ(r.ValueCount(), 0);
    EXPECT_EQ(r.SubKeyCount(), 0);
    EXPECT_EQ(r.GetName(0), "");
    EXPECT_EQ(r.GetSubKey(0), "");
    EXPECT_EQ(r.GetValue(pos(0)), "");
    EXPECT_THROW(r.setValueCount(3), basic::Error);
}

// Raising the sub-key count past the one listed sub-key only changes the count; places past the
// listing still read empty.
TEST_F(CRegistryTest, ASubKeyCountSetPastTheListReadsNothingBeyondIt) {
    CRegistry child;
    child.setKey("SOFTWARE\\ZEV\\LedgraTest\\Child");   // created: AutoCreate is on
    CRegistry r;
    r.setKey("SOFTWARE\\ZEV\\LedgraTest");
    ASSERT_EQ(r.SubKeyCount(), 1);
    r.setSubKeyCount(5);
    EXPECT_EQ(r.GetSubKey(0), "Child");
    EXPECT_EQ(r.GetSubKey(3), "");
}

// A missing key is created by setKey, and the created key carries the class name "1". With
// AutoCreate off, setKey raises ErrOpenKey from GetKeyInfo instead.
TEST_F(CRegistryTest, KeyIsCreatedWhenMissingOnlyWithAutoCreate) {
    CRegistry r;
    r.setKey("SOFTWARE\\ZEV\\LedgraTest");
    m::Key k = 0;
    ASSERT_EQ(m::OpenKey(m::LocalMachine, "SOFTWARE\\ZEV\\LedgraTest", m::AllAccess, k), m::Success);
    m::KeyInfo info;
    m::QueryInfoKey(k, info);
    EXPECT_EQ(info.className, "1");
    m::CloseKey(k);

    CRegistry strict;
    strict.setAutoCreate(false);
    try {
        strict.setKey("SOFTWARE\\Missing");
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), CRegistry::ErrOpenKey);
        EXPECT_EQ(e.source(), "GetKeyInfo");
        EXPECT_EQ(e.description(), "Unable to open Key");
    }
}

// The DWORD "Count" ends the listing, so "InstallDir" after it is never listed. Name lookup
// ignores case, so "dbmode" finds DBMode. One place past the last value reads empty, and place 5
// raises an error.
TEST_F(CRegistryTest, ListingStopsAtTheFirstNonStringValue) {
    m::Key k = 0;
    ASSERT_EQ(m::CreateKey(m::LocalMachine, "A", "", m::AllAccess, k), m::Success);
    m::SetStringValue(k, "DBMode", "0");
    m::SetDWordValue(k, "Count", 3);
    m::SetStringValue(k, "InstallDir", "/opt");
    m::CloseKey(k);
    CRegistry r;
    r.setKey("A");
    EXPECT_EQ(r.ValueCount(), 1);
    EXPECT_EQ(r.GetValue("dbmode"), "0");
    EXPECT_EQ(r.GetValue("nothing"), "");
    EXPECT_EQ(r.GetName(0), "DBMode");
    // Refresh lists the key again from scratch, so the count stays at 1 rather than doubling.
    r.Refresh();
    EXPECT_EQ(r.ValueCount(), 1);  // listing twice does not grow the lists
    EXPECT_THROW(r.GetValue(pos(5)), basic::Error);
}

TEST_F(CRegistryTest, SetValueWritesAndEmptyTextDeletes) {
    CRegistry r;
    r.setKey("SOFTWARE\\ZEV\\LedgraTest");
    EXPECT_TRUE(r.SetValue("X", "abc"));
    EXPECT_EQ(r.GetValue("X"), "");  // shown only after a new listing
    r.Refresh();
    EXPECT_EQ(r.GetValue("X"), "abc");
    m::Key k = 0;
    ASSERT_EQ(m::OpenKey(m::LocalMachine, "SOFTWARE\\ZEV\\LedgraTest", m::AllAccess, k), m::Success);
    m::Value stored;
    ASSERT_EQ(m::QueryValue(k, "X", stored), m::Success);
    EXPECT_EQ(stored.type, m::StringType);
    // The stored size counts the three characters plus the terminating zero: 3 + 1 = 4.
    EXPECT_EQ(stored.dataSize, 4u);  // abc and its terminating zero
    EXPECT_EQ(r.GetValue(pos(1)), "");  // the place after the last value is the empty entry
    // Empty text deletes the value, and SetValue then returns false; the key is listed again, so
    // the count drops to 0.
    EXPECT_FALSE(r.SetValue("X", ""));
    EXPECT_EQ(r.ValueCount(), 0);

    // A delete that finds nothing still lists the key again.
    m::SetStringValue(k, "Y", "new");
    m::CloseKey(k);
    // DeleteValue finds nothing and returns false, yet it lists the key again, so Y, written
    // behind the object's back, now shows.
    EXPECT_FALSE(r.DeleteValue("never-there"));
    EXPECT_EQ(r.ValueCount(), 1);
    EXPECT_EQ(r.GetValue("y"), "new");
}

// Create makes the sub-key, writes Name=v in it and moves the object onto it. DeleteKey then
// removes B together with everything under it, down to Deepest.
TEST_F(CRegistryTest, CreateMovesOntoTheSubKeyAndDeleteKeyRemovesTheTree) {
    CRegistry r;
    r.setKey("A\\B");
    EXPECT_TRUE(r.Create("Sub", "Name", "v"));
    EXPECT_EQ(r.Key(), "A\\B\\Sub");
    r.setKey("A\\B\\Sub\\Deeper\\Deepest");
    CRegistry top;
    top.setKey("A");
    EXPECT_TRUE(top.DeleteKey("B"));
    m::Key k = 0;
    EXPECT_EQ(m::OpenKey(m::LocalMachine, "A\\B", m::QueryValueRight, k), m::FileNotFound);
}

// A directory at the store's temporary-file path makes every write fail. DeleteKey must then
// return false instead of retrying the same sub-key forever.
TEST_F(CRegistryTest, DeleteKeyStopsWhenASubKeyCannotBeDeleted) {
    CRegistry r;
    r.setKey("A\\B\\C");
    CRegistry top;
    top.setKey("A");
    // A store that cannot be written refuses every delete (a directory where the store
    // writes its temporary file stops even root); the walk must end, not spin.
    const auto blocker = dir_ / ("machine-settings.txt.tmp." + std::to_string(::getpid()));
    std::filesystem::create_directories(blocker / "x");
    const bool deleted = top.DeleteKey("B");
    std::filesystem::remove_all(blocker);
    EXPECT_FALSE(deleted);
}
