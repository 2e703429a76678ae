#pragma once
// Travel packs made for tests with libzip, entry by entry.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A ZIP holding the given entries (name → bytes), in the given order.
std::filesystem::path make_pack(const std::filesystem::path& file,
                                const std::vector<std::pair<std::string, std::string>>& entries);

// The same, with the entries named in `links` marked as symbolic links (their bytes the target),
// as a Unix archiver stores them.
std::filesystem::path make_pack_with_links(const std::filesystem::path& file,
                                           const std::vector<std::pair<std::string, std::string>>& entries,
                                           const std::vector<std::string>& links);

// Rewrites the size the pack's central directory gives `name` once unpacked, its bytes unchanged,
// as a broken or hostile archiver writes it.
void declare_unpacked_size(const std::filesystem::path& pack, const std::string& name, std::uint32_t size);

}  // namespace test_support
