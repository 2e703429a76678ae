#pragma once
// Travel packs made for tests with libzip, entry by entry.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A ZIP holding the given entries (name → bytes), in the given order.
std::filesystem::path make_pack(const std::filesystem::path& file,
                                const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace test_support
