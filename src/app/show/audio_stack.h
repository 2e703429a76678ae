#pragma once
// The audio stack: the ordered list of the layers that can make sound. Each layer keeps a sort
// key (`audio_rank`, 0 outside the stack); the k-th layer of the stack is the channel "Audio k".
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace audio_stack {

// The indices whose rank is not 0, by rank ascending; equal ranks keep index order.
std::vector<std::size_t> order(std::span<const std::uint64_t> ranks);
// For each index its 1-based place in the stack, 0 outside it; all zeros when the stack is
// already in index order (what a show file stores).
std::vector<std::uint64_t> positions(std::span<const std::uint64_t> ranks);
// Swaps the rank at `index` with the one just before it (up) or after it (down) in the stack;
// nothing when the index is not in the stack or has no neighbour that way.
void neighbour(std::vector<std::uint64_t>& ranks, std::size_t index, bool up);

}  // namespace audio_stack
