// A script's drawing holds its edges against the movie's memory budget, so a script that draws
// without end stops growing it; copies and clears keep the accounts right.
#include "engine/character/Limits.h"
#include "engine/core/Drawing.h"

#include <gtest/gtest.h>

using namespace velumo::engine;

namespace {

// Draws `count` lines each one twip lower than the last; how far down the drawing reaches
// tells how many it kept.
double drawLines(Drawing& drawing, int count)
{
    drawing.lineStyle(LineStyle{});
    drawing.moveTo(QPointF(0, 0));
    for (int i = 1; i <= count; ++i)
        drawing.lineTo(QPointF((i % 2) * 200, i));
    return drawing.empty() ? 0 : drawing.bounds().bottom();
}

} // namespace

TEST(DrawingBudget, EdgesStopAtTheBudgetAndAreGivenBack)
{
    MemoryBudget budget(1 << 20);
    {
        Drawing drawing;
        drawing.chargeTo(&budget);
        const double reached = drawLines(drawing, 1'000'000);
        EXPECT_GT(reached, 1000);
        EXPECT_LT(reached, 900'000);
        EXPECT_LE(budget.used(), budget.limit());

        // A copy needs room of its own; there is none left, so it starts empty.
        const Drawing copy(drawing);
        EXPECT_TRUE(copy.empty());

        drawing.clear();
        EXPECT_EQ(budget.used(), 0u);
        // Cleared, the drawing still counts against the budget.
        EXPECT_GE(drawLines(drawing, 10), 10);
        EXPECT_GT(budget.used(), 0u);
    }
    EXPECT_EQ(budget.used(), 0u);
}

TEST(DrawingBudget, WithoutABudgetEveryEdgeIsKept)
{
    Drawing drawing;
    EXPECT_GE(drawLines(drawing, 5000), 5000);
    const Drawing copy(drawing);
    EXPECT_FALSE(copy.empty());
}
