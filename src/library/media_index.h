#pragma once
// A media folder's display names, kept in ".korvane-media-index.json" inside the folder so they
// travel with the media. The file is the index in memory only from one load to the next.
#include "base/result.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace library {

inline constexpr std::string_view media_index_file_name = ".korvane-media-index.json";
inline constexpr std::size_t max_display_name_chars = 60;

struct MediaIndex {
    std::filesystem::path root;
    std::map<std::string, std::string> names;  // relative key → display name

    struct Loaded;
    // Never fails: an unreadable file is an empty index; a malformed one is an empty index with
    // a warning, and is first kept once beside itself as ".bad-<UTC>" so no name is lost.
    static Loaded load(const std::filesystem::path& folder);
    // Writes the whole file (through a temporary file), or removes it when no name is left.
    korvane::Result<void> save() const;
    std::optional<std::string_view> name_of(const std::filesystem::path& path) const;
    // Trimmed, cut to 60 characters; a blank name removes the file's name. True when it changed.
    bool set_name(const std::filesystem::path& path, std::string_view name);

    bool operator==(const MediaIndex&) const = default;
};

struct MediaIndex::Loaded {
    MediaIndex index;
    std::optional<std::string> warning;
};

// The file's text: pretty-printed, two-space indent, no newline after the closing brace.
std::string media_index_text(const std::map<std::string, std::string>& names);

// The first index that names the file (in the order given), else the fallback.
std::string display_name(std::span<const MediaIndex* const> indexes, const std::filesystem::path& path,
                         std::string_view fallback);

// Keeps a malformed per-folder file once as "{name}.bad-{UTC stamp}" beside it; answers the copy.
std::optional<std::filesystem::path> keep_bad_file(const std::filesystem::path& file);

}  // namespace library
