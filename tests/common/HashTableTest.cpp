/*
 * Checks the hash table's key rules, its errors, the chains of keys that share a bucket, and its
 * growth past a few thousand entries.
 */
#include <gtest/gtest.h>

#include "common/HashTable.h"

using basic::Variant;

TEST(HashTable, CaseRules) {
    HashTable exact;
    exact.Add("abc", 1);
    exact.Add("ABC", 2);
    EXPECT_EQ(exact.Count(), 2);

    HashTable blind;
    blind.setIgnoreCase(true);
    blind.Add("abc", 1);
    try {
        blind.Add("ABC", 2);
        FAIL();
    } catch (const basic::Error& e) { EXPECT_EQ(e.number(), 457); }
    // The failed second Add leaves one entry, and Keys reports it as ABC.
    EXPECT_EQ(blind.Keys(), std::vector<Variant>{Variant("ABC")});
    // The case rule cannot change while the table holds entries; only after RemoveAll does the
    // change succeed.
    EXPECT_THROW(blind.setIgnoreCase(false), basic::Error);
    blind.RemoveAll();
    EXPECT_NO_THROW(blind.setIgnoreCase(false));
}

TEST(HashTable, ItemReadAndAssign) {
    HashTable t;
    EXPECT_TRUE(t.Item("missing").isEmpty());
    EXPECT_EQ(t.Count(), 0);
    t.setItem("missing", "now here");
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Item("missing"), Variant("now here"));
    // The unary plus turns each captureless lambda into a plain function pointer, so all four
    // share one type in the list; an empty key raises the same error from each call.
    for (const auto& call : {+[](HashTable& h) { h.Exists(""); }, +[](HashTable& h) { h.Add("", 1); },
                             +[](HashTable& h) { h.Item(""); }, +[](HashTable& h) { h.Remove(""); }}) {
        try {
            call(t);
            FAIL();
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), 1001);
            EXPECT_EQ(e.description(), "Invalid key");
        }
    }
    try {
        t.Remove("absent");
        FAIL();
    } catch (const basic::Error& e) { EXPECT_EQ(e.number(), 5); }
}

TEST(HashTable, SharedBucketChainsAndSlotReuse) {
    // Both keys hash to 0, so they land in one chain.
    EXPECT_EQ(HashTable::HashValue("qrstqrst"), 0);
    EXPECT_EQ(HashTable::HashValue("wxyzwxyz"), 0);
    HashTable t;
    t.Add("qrstqrst", 1);
    t.Add("wxyzwxyz", 2);
    t.Add("abcdabcd", 3);  // a third key in bucket 0
    // Removing the middle of the chain must leave the keys on either side reachable, and Keys
    // keeps insertion order without the removed one.
    t.Remove("wxyzwxyz");
    EXPECT_EQ(t.Item("qrstqrst"), Variant(1));
    EXPECT_EQ(t.Item("abcdabcd"), Variant(3));
    EXPECT_FALSE(t.Exists("wxyzwxyz"));
    const std::vector<Variant> keys{Variant("qrstqrst"), Variant("abcdabcd")};
    EXPECT_EQ(t.Keys(), keys);
}

TEST(HashTable, SlotArrayGrowsInChunks) {
    HashTable t;
    for (int i = 0; i < 2049; ++i) t.Add("key" + std::to_string(i), i);
    EXPECT_EQ(t.Count(), 2049);
    for (int i = 0; i < 2049; i += 97) EXPECT_EQ(t.Item("key" + std::to_string(i)), Variant(i));
    EXPECT_EQ(t.Values().size(), 2049u);
}

TEST(HashTable, HighBytesStayInRange) {
    HashTable t;
    // With only seven buckets, a key of 0xFF bytes, negative where char is signed, must still hash
    // to a bucket that Add and Exists both find.
    t.SetSize(7, 0, 0);
    const std::string key = "abc\xff\xff\xff\xff\xff";
    t.Add(key, 1);
    EXPECT_TRUE(t.Exists(key));
}
