/*
 * Checks that ChunkedArray, here with chunks of four, keeps entries at fixed addresses while it
 * grows, keeps their order when some are erased, and releases what removed entries owned.
 */
#include "engine/chunked_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::ChunkedArray;

namespace {

// Four values to a chunk, so that a few dozen span many chunks.
template <class T>
using Small = ChunkedArray<T, 4>;

TEST(ChunkedArray, GrowsAcrossChunksWithoutMovingAnEntry) {
    Small<int> a;
    // Addresses are noted at the moment of each push, so a move caused by later growth would show.
    // 37 entries fill nine chunks and start a tenth.
    std::vector<const int*> where;
    for (int i = 0; i < 37; ++i) {
        a.push_back(i * 3);
        where.push_back(&a.back());
    }
    ASSERT_EQ(a.size(), 37u);
    int expected = 0;
    for (int v : a) {
        EXPECT_EQ(v, expected * 3);
        ++expected;
    }
    EXPECT_EQ(expected, 37);
    for (size_t i = 0; i < where.size(); ++i) EXPECT_EQ(&a[i], where[i]) << i;
    // Emptied and filled again, it uses the same chunks.
    a.clear();
    EXPECT_TRUE(a.empty());
    for (int i = 0; i < 37; ++i) a.push_back(-i);
    for (size_t i = 0; i < where.size(); ++i) EXPECT_EQ(&a[i], where[i]) << i;
    EXPECT_EQ(a[36], -36);
}

TEST(ChunkedArray, EraseIfKeepsTheOrderOfWhatStays) {
    struct Case {
        int count;
        int every;  // entries divisible by this go
    };
    // Covers an empty array, erasing everything, erasing only the 0 (the one value below 9 that
    // 100 divides), a part-filled last chunk, and six full chunks that each lose their first
    // entry.
    for (Case c : {Case{0, 2}, Case{9, 1}, Case{9, 100}, Case{23, 3}, Case{24, 4}}) {
        SCOPED_TRACE(testing::Message() << c.count << " every " << c.every);
        Small<int> a;
        std::vector<int> want;
        for (int i = 0; i < c.count; ++i) {
            a.push_back(i);
            if (i % c.every != 0) want.push_back(i);
        }
        size_t gone = a.EraseIf([&](int v) { return v % c.every == 0; });
        EXPECT_EQ(gone, size_t(c.count) - want.size());
        EXPECT_EQ(std::vector<int>(a.begin(), a.end()), want);
    }
}

TEST(ChunkedArray, EntriesCutOffLetGoOfWhatTheyOwnAndGrowBackEmpty) {
    auto owned = std::make_shared<int>(7);
    Small<std::shared_ptr<int>> a;
    for (int i = 0; i < 10; ++i) a.push_back(owned);
    // Ten copies plus the local pointer.
    EXPECT_EQ(owned.use_count(), 11);
    a.resize(3);
    EXPECT_EQ(owned.use_count(), 4);
    a.pop_back();
    EXPECT_EQ(owned.use_count(), 3);
    a.resize(10);
    // Starts at 2 because pop_back left two entries. Slots that held a pointer before must come
    // back null, not with their old value.
    for (size_t i = 2; i < 10; ++i) EXPECT_EQ(a[i], nullptr) << i;
    a.EraseIf([](const std::shared_ptr<int>& p) { return p != nullptr; });
    EXPECT_EQ(owned.use_count(), 1);
    EXPECT_EQ(a.size(), 8u);
}

}  // namespace
