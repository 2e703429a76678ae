#pragma once
// A streaming site's own icon, found on its web page in the background and kept as a small PNG
// per destination. Icons are decoration: every failure ends in a text the caller only logs.
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace site_icon {

// Pages are read up to 4 MiB, icons up to 1 MiB; stored icons are 16 to 64 pixels a side.
inline constexpr std::size_t page_limit = 4 * 1024 * 1024;
inline constexpr std::size_t icon_limit = 1024 * 1024;
inline constexpr std::uint32_t smallest_side = 16;
inline constexpr std::uint32_t stored_side = 64;
// A picture whose header claims more than this a side is refused before it is decoded.
inline constexpr std::uint32_t largest_header_side = 4096;

inline constexpr std::string_view no_icon = "the site offers no icon Korvane can read";

// "Korvane/site-icons/{id}.png" in the per-user configuration folder (the temporary folder
// when there is none); the name comes only from the destination's id.
std::filesystem::path icon_path(const korvane::Uuid& id);

// The last two dot-separated labels of the address's host ("studio.example.com" →
// "example.com"); a one-label host whole; empty without a host.
std::string site_of(std::string_view url);

// The value of attribute `name` in an HTML tag, read from `tag` at the places found in its
// lower-cased copy `tag_lower` (the same length): quoted, or up to white space, a trailing "/"
// of an unquoted value at the tag's end dropped. None when absent or empty.
std::optional<std::string> attribute(std::string_view tag, std::string_view tag_lower, std::string_view name);

// A link's declared size from its "sizes" text ("32x32" → 32); none for "any", a sign, other
// characters or an overflow.
std::optional<std::uint32_t> declared_size(std::string_view sizes);

struct IconCandidate {
    std::string url;
    std::uint32_t score = 0;  // the declared size, 180 for an undeclared touch icon, else 0
    bool operator==(const IconCandidate&) const = default;
};

// The icon links of a page in the order they are tried: 64 px and more from the smallest, then
// smaller ones from the largest, then those without a size in page order. Addresses are
// resolved against `final_url`; only http and https ones are kept. "/favicon.ico" is not added.
std::vector<IconCandidate> page_candidates(std::string_view html, const std::string& final_url);

// `reference` resolved against the absolute `base`; none when it doesn't resolve or isn't http
// or https.
std::optional<std::string> resolve(const std::string& base, std::string_view reference);

struct FetchHooks {
    std::function<void(const std::string& url)> trying;  // each icon address as it is requested
};

// Finds the best icon the page (and, for a sub-domain, the site's www home page) offers and
// stores it at `icon_path(id)`. Blocking: runs on a thread of its own.
korvane::Result<void> fetch(const std::string& page_url, const korvane::Uuid& id, const FetchHooks& hooks = {});

}  // namespace site_icon
