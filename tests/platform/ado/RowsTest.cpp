// The compact store of result and recordset values: every kind of value comes back as it was
// put in, in small tables and in large ones that span many chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/ado/Rows.h"

using ado::Rows;
using basic::Variant;

namespace {

class Thing : public basic::Object {};

// One value of every kind a Variant holds, texts at the lengths where their storage changes.
std::vector<Variant> everyKind() {
    return {Variant(),
            Variant::Null(),
            Variant::Missing(),
            Variant(true),
            Variant(false),
            Variant(int16_t{-32768}),
            Variant(int32_t{-2147483647 - 1}),
            Variant(uint8_t{255}),
            Variant(-0.0),
            Variant(1e300),
            Variant(basic::Currency::fromRaw(INT64_MIN)),
            Variant(basic::Date(40178.75)),
            Variant(""),
            Variant("12345678"),                    // as long as fits beside the type byte
            Variant("123456789"),                   // one more
            Variant(std::string("a\0b", 3)),
            Variant(std::string(70000, 'x')),       // longer than a block of texts
            Variant(std::make_shared<Thing>())};
}

TEST(Rows, EveryKindOfValueComesBackAsItWent) {
    const auto values = everyKind();
    Rows rows;
    rows.push_back(values);
    rows.push_back(values);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows.width(), values.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < values.size(); ++c) {
            EXPECT_EQ(rows.get(r, c), values[c]) << r << "," << c;
            EXPECT_EQ(rows.varType(r, c), values[c].varType()) << c;
        }
    EXPECT_EQ(rows[1], values);
    EXPECT_TRUE(std::signbit(rows.get(0, 8).toDouble()));

    // Values replaced in place, texts of any length over any other kind.
    rows.set(0, 0, Variant("now a longer text than before"));
    rows.set(0, 16, Variant("short"));
    rows.set(1, 13, Variant(int32_t{7}));
    EXPECT_EQ(rows.get(0, 0), Variant("now a longer text than before"));
    EXPECT_EQ(rows.get(0, 16), Variant("short"));
    EXPECT_EQ(rows.get(1, 13), Variant(int32_t{7}));
    EXPECT_EQ(rows.get(1, 16), values[16]);
}

TEST(Rows, LargeTablesKeepEveryValueAcrossTheirChunks) {
    const size_t n = 20000;
    Rows rows(3);
    for (size_t i = 0; i < n; ++i) {
        Rows::Writer w = rows.appendRow();
        w.setInt64(0, static_cast<int64_t>(i) * 1000003);      // beyond 32 bits from row 2148 on: a Double
        w.setText(1, "row " + std::to_string(i) + (i % 3 ? "" : " with a longer text after it"));
        if (i % 5) w.setCurrency(2, basic::Currency::fromRaw(static_cast<int64_t>(i)));
        else w.setNull(2);
    }
    ASSERT_EQ(rows.size(), n);
    size_t i = 0;
    for (const auto& row : rows) {
        int64_t big = static_cast<int64_t>(i) * 1000003;
        EXPECT_EQ(row[0], Variant(big)) << i;
        EXPECT_EQ(row[1].toString(), "row " + std::to_string(i) + (i % 3 ? "" : " with a longer text after it")) << i;
        EXPECT_EQ(row[2], i % 5 ? Variant(basic::Currency::fromRaw(static_cast<int64_t>(i))) : Variant::Null()) << i;
        ++i;
    }
    EXPECT_EQ(i, n);
    EXPECT_EQ(rows.rowsOfType(2, {basic::vbNull}).size(), n / 5);
    EXPECT_EQ(rows.rowsOfType(0, {basic::vbDouble}).front(), 2148u);
    // Held compactly: nine bytes a value and the long texts, not a Variant each.
    EXPECT_LT(rows.bytesHeld(), n * (3 * 9 + 40));
    // Rows that go across chunks leave their room to the rows that come next; a text longer
    // than a block gets room of its own.
    for (size_t k = 0; k < 9000; ++k) rows.pop_back();
    const std::string longText(70000, 'x');
    for (size_t k = 0; k < 9000; ++k) rows.push_back({Variant(int32_t{-1}), Variant(k == 8999 ? longText : "again")});
    ASSERT_EQ(rows.size(), n);
    EXPECT_EQ(rows.get(10999, 0), Variant(static_cast<int64_t>(10999) * 1000003));
    EXPECT_EQ(rows.get(11000, 1), Variant("again"));
    EXPECT_EQ(rows.get(n - 1, 1), Variant(longText));
    EXPECT_EQ(rows.get(n - 1, 2), Variant());
}

TEST(Rows, RowsGoAndTheTableChangesWidthCopiesAndMoves) {
    Rows rows(2);
    for (int i = 0; i < 17; ++i) rows.push_back({Variant(int32_t{i})});   // a short row is filled up
    EXPECT_EQ(rows.get(16, 1), Variant());
    rows.pop_back();   // the last row was alone in its chunk
    rows.pop_back();
    EXPECT_EQ(rows.size(), 15u);
    size_t added = rows.addRow();
    EXPECT_EQ(added, 15u);
    EXPECT_EQ(rows.get(15, 0), Variant());
    rows.set(15, 0, Variant("back"));

    rows.push_back({Variant(int32_t{1}), Variant(int32_t{2}), Variant("wider")});   // a longer row widens the table
    EXPECT_EQ(rows.width(), 3u);
    EXPECT_EQ(rows.get(15, 0), Variant("back"));
    EXPECT_EQ(rows.get(3, 0), Variant(int32_t{3}));
    EXPECT_EQ(rows.get(3, 2), Variant());
    rows.setWidth(1);
    EXPECT_EQ(rows[16], std::vector<Variant>{Variant(int32_t{1})});

    Rows copy = rows;
    copy.set(0, 0, Variant("changed"));
    EXPECT_EQ(rows.get(0, 0), Variant(int32_t{0}));
    Rows moved = std::move(copy);
    EXPECT_EQ(moved.get(0, 0), Variant("changed"));
    EXPECT_TRUE(copy.empty());   // NOLINT: a moved-from table is empty and usable
    copy.push_back({Variant(int32_t{5})});
    EXPECT_EQ(copy.size(), 1u);
}

// A table of its own values (`seed`), large enough that its last rows and texts are held in a
// slab (past its first 12,272 rows): numbers and texts long enough for the text blocks.
Rows largeTable(int seed, size_t n = 16000) {
    Rows rows(2);
    for (size_t i = 0; i < n; ++i) {
        Rows::Writer w = rows.appendRow();
        w.setInt64(0, seed * 1000000 + static_cast<int64_t>(i));
        w.setText(1, "table " + std::to_string(seed) + " row " + std::to_string(i));
    }
    return rows;
}

// The first row of `rows` that is not as largeTable(seed) made it, or n when all are.
size_t firstWrongRow(const Rows& rows, int seed, size_t n = 16000) {
    if (rows.size() != n) return 0;
    for (size_t i = 0; i < n; ++i)
        if (rows.get(i, 0) != Variant(seed * 1000000 + static_cast<int64_t>(i)) ||
            rows.get(i, 1) != Variant("table " + std::to_string(seed) + " row " + std::to_string(i)))
            return i;
    return n;
}

TEST(Rows, LargeTablesThatGoLeaveTheirMemoryToTheNextWithoutSharingIt) {
    const size_t n = 16000;
    Rows a = largeTable(1);
    Rows b = largeTable(2);
    largeTable(3);   // made and gone: its memory is there for the next
    Rows c = largeTable(4);
    Rows d = largeTable(5);
    b = std::move(d);   // the table b held goes, the one moved in stays
    Rows e = largeTable(6);
    Rows f = std::move(e);
    e = largeTable(7);   // into a table moved from
    c.clear();
    c = largeTable(8);
    Rows g = a;   // a copy, then the table it copied goes
    a = Rows();
    Rows h = largeTable(9);
    EXPECT_EQ(firstWrongRow(b, 5), n);
    EXPECT_EQ(firstWrongRow(c, 8), n);
    EXPECT_EQ(firstWrongRow(e, 7), n);
    EXPECT_EQ(firstWrongRow(f, 6), n);
    EXPECT_EQ(firstWrongRow(g, 1), n);
    EXPECT_EQ(firstWrongRow(h, 9), n);
    EXPECT_TRUE(a.empty());

    // Tables made and dropped on several threads at once.
    std::vector<std::thread> threads;
    std::vector<size_t> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int round = 0; round < 4; ++round) {
                const int seed = 10 + t * 10 + round;
                Rows mine = largeTable(seed, 14000);
                if (firstWrongRow(mine, seed, 14000) != 14000) ++wrong[static_cast<size_t>(t)];
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<size_t>(4, 0));

    // The memory kept is freed; the tables still held keep theirs.
    ado::releaseKeptMemory();
    Rows i = largeTable(99);
    EXPECT_EQ(firstWrongRow(i, 99), n);
    EXPECT_EQ(firstWrongRow(b, 5), n);
    EXPECT_EQ(firstWrongRow(h, 9), n);
}

}  // namespace
