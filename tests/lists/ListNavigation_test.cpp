#include "lists/ListRandom.h"
#include "lists/ListSort.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace velumo {
namespace {

TEST(ListRandom, ProducesTheFixedSequenceFromSeedZero)
{
    // The first draws of the generator from seed 0 for a range of 100.
    ListRandom generator;
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(generator.draw(100));
    EXPECT_EQ(draws, (std::vector<int>{0, 3, 86, 20, 27, 67, 31, 16, 37, 42}));

    // Two runs (two generators) give the same picks from the same starting row.
    ListRandom a;
    ListRandom b;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a.randomIndex(2, 7), b.randomIndex(2, 7));
}

TEST(ListRandom, RandomIndexNeverReturnsTheCurrentRow)
{
    ListRandom generator;
    int current = 0;
    for (int i = 0; i < 500; ++i) {
        const int next = generator.randomIndex(current, 3);
        ASSERT_NE(next, current);
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 3);
        current = next;
    }
}

TEST(ListNavigation, NextAndPreviousWrapAround)
{
    struct Case {
        int selected;
        int count;
        int next;
        int prev;
    } cases[] = {
        {-1, 5, 0, 4}, // no selection: next plays the first, previous the last
        {0, 5, 1, 4},
        {2, 5, 3, 1},
        {4, 5, 0, 3},
        {0, 1, 0, 0},
    };
    ListRandom generator;
    for (const Case& c : cases) {
        EXPECT_EQ(nextFileTarget(c.selected, c.count, false, generator), c.next) << c.selected << "/" << c.count;
        EXPECT_EQ(prevFileTarget(c.selected, c.count, false, generator), c.prev) << c.selected << "/" << c.count;
    }
    EXPECT_EQ(generator.seed(), 0u) << "stepping in order draws nothing";
}

TEST(ListNavigation, RandomPlayNeedsMoreThanTwoItems)
{
    ListRandom generator;
    // With two rows it alternates in order.
    EXPECT_EQ(nextFileTarget(0, 2, true, generator), 1);
    EXPECT_EQ(nextFileTarget(1, 2, true, generator), 0);
    EXPECT_EQ(prevFileTarget(0, 2, true, generator), 1);
    EXPECT_EQ(generator.seed(), 0u);

    int row = 1;
    for (int i = 0; i < 100; ++i) {
        const int next = nextFileTarget(row, 4, true, generator);
        ASSERT_NE(next, row);
        row = next;
    }
}

TEST(ListSort, LengthFirstThenAsciiFoldedCodeUnits)
{
    struct Case {
        QString a;
        QString b;
        int sign;
    } cases[] = {
        {"9", "10", -1}, {"10", "A2", -1}, {"abc", "ABC", 0}, {"abc", "abd", -1},
        {"Z", "a", 1}, // 'a' folds to 'A', which is before 'Z'
        {QStringLiteral("ä"), QStringLiteral("Ä"), 1}, // no locale folding beyond a to z
        {"_", "a", 1}, // '_' (0x5F) sorts after folded 'A' (0x41)
    };
    for (const Case& c : cases) {
        const int result = compareDisplayNames(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
    }
}

TEST(ListSort, SortsByDisplayNameStablyBothWays)
{
    QStringList entries{"/x/10.swf", "/y/9.swf", "/z/A2.flv"};
    sortListEntries(entries, true);
    EXPECT_EQ(entries, QStringList({"/y/9.swf", "/x/10.swf", "/z/A2.flv"}));
    sortListEntries(entries, false);
    EXPECT_EQ(entries, QStringList({"/z/A2.flv", "/x/10.swf", "/y/9.swf"}));

    // Entries whose names compare equal keep their order, in both directions.
    QStringList same{"/1/b.swf", "/2/B.flv", "/3/a.swf", "/4/b.exe"};
    sortListEntries(same, true);
    EXPECT_EQ(same, QStringList({"/3/a.swf", "/1/b.swf", "/2/B.flv", "/4/b.exe"}));
    sortListEntries(same, false);
    EXPECT_EQ(same, QStringList({"/1/b.swf", "/2/B.flv", "/4/b.exe", "/3/a.swf"}));
}

} // namespace
} // namespace velumo
