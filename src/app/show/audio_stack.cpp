/*
 * Turns the layers' sort keys into a stack order, into places for storing, and into single moves
 * up or down, with both positions() and neighbour() reading the stack through order().
 */
#include "app/show/audio_stack.h"

#include <algorithm>

namespace audio_stack {

std::vector<std::size_t> order(std::span<const std::uint64_t> ranks) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (ranks[i] != 0) indices.push_back(i);
    std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    return indices;
}

std::vector<std::uint64_t> positions(std::span<const std::uint64_t> ranks) {
    const auto stack = order(ranks);
    std::vector<std::uint64_t> places(ranks.size(), 0);
    if (std::is_sorted(stack.begin(), stack.end())) return places;
    // Ranks {5, 0, 2} give the stack {2, 0} and so the places {2, 0, 1}.
    for (std::size_t p = 0; p < stack.size(); ++p) places[stack[p]] = p + 1;
    return places;
}

void neighbour(std::vector<std::uint64_t>& ranks, std::size_t index, bool up) {
    const auto stack = order(ranks);
    const auto at = std::find(stack.begin(), stack.end(), index);
    if (at == stack.end()) return;
    const auto place = static_cast<std::size_t>(at - stack.begin());
    if (up ? place == 0 : place + 1 == stack.size()) return;
    // Only two ranks trade places and the rest stay as they are: moving index 0 up in {5, 0, 2}
    // gives {2, 0, 5}.
    const std::size_t other = stack[up ? place - 1 : place + 1];
    std::swap(ranks[index], ranks[other]);
}

}  // namespace audio_stack
