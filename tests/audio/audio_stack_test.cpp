/*
 * Checks the ordering rules of the channel stack on plain rank lists. A rank of 0 keeps a row out
 * of the stack, the others are sorted from low to high, and equal ranks keep their row order.
 */
#include "app/show/audio_stack.h"

#include <gtest/gtest.h>

namespace {

using Ranks = std::vector<std::uint64_t>;

TEST(AudioStack, OrderAndPositionsFollowRanksStably) {
    struct Case {
        Ranks ranks;
        std::vector<std::size_t> order;
        Ranks positions;
    };
    // In the first case row 3 has the lowest rank, 2, and rows 1 and 2 tie at 5, so the order is
    // 3, 1, 2 and their positions, counted from 1, are 2, 3 and 1 by row.
    const Case cases[] = {
        {{0, 5, 5, 2}, {3, 1, 2}, {0, 2, 3, 1}},
        {{0, 1, 2}, {1, 2}, {0, 0, 0}},  // already in row order: saved as zeros
        {{3, 0, 1}, {2, 0}, {2, 0, 1}},
        {{}, {}, {}},
        {{0, 0}, {}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audio_stack::order(c.ranks), c.order);
        EXPECT_EQ(audio_stack::positions(c.ranks), c.positions);
    }
}

TEST(AudioStack, NeighbourSwapsWithTheChannelBeforeOrAfter) {
    struct Case {
        Ranks ranks;
        std::size_t index;
        bool up;
        Ranks after;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, true, {2, 1, 3}},
        {{1, 2, 3}, 1, false, {1, 3, 2}},
        {{1, 2, 3}, 0, true, {1, 2, 3}},   // first up: nothing
        {{1, 2, 3}, 2, false, {1, 2, 3}},  // last down: nothing
        {{0, 5, 2}, 0, true, {0, 5, 2}},   // not in the stack
        {{0, 5, 2}, 1, true, {0, 2, 5}},   // stack order, not row order
        {{1, 2}, 7, true, {1, 2}},         // out of range
    };
    for (const auto& c : cases) {
        // neighbour() changes the list in place, so it works on a copy.
        auto ranks = c.ranks;
        audio_stack::neighbour(ranks, c.index, c.up);
        EXPECT_EQ(ranks, c.after) << "index " << c.index << (c.up ? " up" : " down");
    }
}

}  // namespace
