#pragma once
// The media kind of a file by its extension: what decides everywhere whether a file is media at
// all and what a shot makes of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace media {

enum class MediaKind : std::uint8_t { Video = 0, Audio = 1, Picture = 2, Text = 3 };

// By the lower-cased extension of the last component; none without an extension (a name whose
// only "." is its first character has none), with one that is not UTF-8, or one not in the table.
std::optional<MediaKind> media_kind_of(const std::filesystem::path& path);

// Every extension of the table, lower-cased, for a file chooser's filter.
std::vector<std::string> media_extensions();

}  // namespace media
