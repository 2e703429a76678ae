#pragma once
// What is known about each file of a media folder, kept in ".korvane-media-info.json" inside the
// folder: the measurements (so each file is measured once), the purpose the operator chose and
// the date a file was put into Bulk Media.
#include "base/result.h"
#include "media/media_kind.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace library {

inline constexpr std::string_view media_info_file_name = ".korvane-media-info.json";
// The measuring rules' version: an entry measured by older rules is measured again.
inline constexpr std::uint32_t measuring_rules = 3;

struct AudioInfo {
    std::uint16_t channels = 0;
    std::string codec;
    std::uint32_t sample_rate = 0;
    bool operator==(const AudioInfo&) const = default;
};

struct FileInfo {
    std::uint64_t size = 0;
    std::uint64_t modified = 0;  // whole seconds since 1970 UTC; 0 when unknown
    std::uint32_t measured_by = 0;
    std::uint32_t width = 0;   // as displayed
    std::uint32_t height = 0;
    std::optional<double> duration;
    std::optional<double> fps;
    std::optional<std::string> video_codec;
    std::optional<AudioInfo> audio;
    std::optional<std::string> format;
    std::optional<std::string> purpose;
    std::optional<std::string> added;  // "%Y-%m-%d", local date
    std::optional<std::string> unreadable;
    bool operator==(const FileInfo&) const = default;
};

struct InfoFile {
    std::uint32_t version = 1;
    std::map<std::string, FileInfo> files;
};

// The file's text: pretty-printed, two-space indent, no newline after the closing brace.
std::string info_file_text(const InfoFile& file);
korvane::Result<InfoFile> parse_info_file(std::string_view text);

// Each change takes a fresh value from one process-wide counter.
std::uint64_t next_media_revision();

struct MediaInfoCache {
    std::filesystem::path root;
    std::map<std::string, FileInfo> files;
    std::uint64_t revision = 0;
    bool dirty = false;

    // Never fails; a malformed file is kept once as ".bad-<UTC>" (named in `warning`).
    static MediaInfoCache load(const std::filesystem::path& folder, std::optional<std::string>* warning = nullptr);
    korvane::Result<void> save();
    const FileInfo* get(const std::filesystem::path& path) const;
    void insert(const std::filesystem::path& path, FileInfo measured);
    void remove(const std::filesystem::path& path);
    void set_optional_text(const std::filesystem::path& path, std::optional<std::string> purpose);  // purpose
    void set_text(const std::filesystem::path& path, std::string date);                            // added

private:
    void changed();
    FileInfo* entry_for(const std::filesystem::path& path);
};

// Whether the stored entry stands for the listed file as it is now.
bool is_current(const FileInfo& entry, std::optional<std::uint64_t> size, std::uint64_t modified);

// The purpose suggested while the operator has set none.
std::string_view media_purpose(media::MediaKind kind, std::uint32_t width, std::uint32_t height,
                               std::string_view file_name);

// True when the text begins with "YYYY-MM-DD HH-MM-SS", the way recordings are named.
bool starts_with_recording_stamp(std::string_view text);

}  // namespace library
