/*
 * Keeps what was measured about a folder's files, with their purpose and added date, in memory and
 * in a JSON file. The Record specializations map the structs to JSON; load and save use them
 * through parse_info_file and info_file_text. Changes go to the map and end in changed(), which
 * marks the cache for saving and gives it a new revision. is_current decides whether a stored
 * entry can stand in for a new measurement, and media_purpose suggests a purpose from the kind,
 * shape and name.
 */
#include "library/media_info.h"

#include "json/json.h"
#include "library/media_index.h"
#include "library/path_keys.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>

// The specializations must come before the functions below that read or write these types, as a
// template can't be specialized after it has been used. The quoted names are the keys in the file:
// changing one cuts the tie to files already saved.
template <>
struct json::Record<library::AudioInfo> {
    static constexpr std::string_view name = "AudioInfo";
    static auto fields() {
        using A = library::AudioInfo;
        return json::fields(json::field("channels", &A::channels), json::field("codec", &A::codec),
                            json::field("sample_rate", &A::sample_rate));
    }
};

template <>
struct json::Record<library::FileInfo> {
    static constexpr std::string_view name = "FileInfo";
    static auto fields() {
        using F = library::FileInfo;
        // Optional values that are not set are left out of the file instead of being written as
        // null.
        return json::fields(
            json::field("size", &F::size), json::field("modified", &F::modified),
            json::field("measured_by", &F::measured_by, 0u), json::field("width", &F::width, 0u),
            json::field("height", &F::height, 0u),
            json::field("duration", &F::duration).skip_if(json::is_none<double>),
            json::field("fps", &F::fps).skip_if(json::is_none<double>),
            json::field("video_codec", &F::video_codec).skip_if(json::is_none<std::string>),
            json::field("audio", &F::audio).skip_if(json::is_none<library::AudioInfo>),
            json::field("format", &F::format).skip_if(json::is_none<std::string>),
            json::field("purpose", &F::purpose).skip_if(json::is_none<std::string>),
            json::field("added", &F::added).skip_if(json::is_none<std::string>),
            json::field("unreadable", &F::unreadable).skip_if(json::is_none<std::string>));
    }
};

template <>
struct json::Record<library::InfoFile> {
    static constexpr std::string_view name = "InfoFile";
    static auto fields() {
        using I = library::InfoFile;
        return json::fields(json::field("version", &I::version), json::field("files", &I::files));
    }
};

namespace library {

namespace {

// Starts at 1, so the 0 of a cache that was never loaded or changed is not a value handed out
// here. One atomic counter serves all caches, so two of them don't get the same revision, even
// from different threads.
std::atomic<std::uint64_t> revision_counter{1};

// A float that is not finite has no JSON number: it is written as absent.
std::optional<double> finite_or_none(std::optional<double> value) {
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace

std::uint64_t next_media_revision() { return revision_counter.fetch_add(1); }

std::string info_file_text(const InfoFile& file) {
    // Works on a copy, so the caller's durations and frame rates keep their values.
    InfoFile clean = file;
    for (auto& [key, info] : clean.files) {
        info.duration = finite_or_none(info.duration);
        info.fps = finite_or_none(info.fps);
    }
    return json::to_pretty(clean);
}

korvane::Result<InfoFile> parse_info_file(std::string_view text) { return json::from_text<InfoFile>(text); }

MediaInfoCache MediaInfoCache::load(const std::filesystem::path& folder, std::optional<std::string>* warning) {
    // `dirty` stays false whatever is found on disk, so a malformed file is not overwritten until
    // something changes. `warning` is written only for a malformed file and otherwise left as the
    // caller had it.
    MediaInfoCache cache;
    cache.root = folder;
    cache.revision = next_media_revision();
    const auto file = folder / media_info_file_name;
    if (const auto text = files::read_text(file)) {
        if (auto parsed = parse_info_file(*text)) {
            cache.files = std::move(parsed->files);
        } else if (warning) {
            const auto copy = keep_bad_file(file);
            *warning = fmt::format("{} couldn't be read ({}); the files in this folder are measured again.{}",
                                   paths::display(file), parsed.error(),
                                   copy ? fmt::format(" A copy was kept as {}.", paths::display(*copy)) : "");
        } else {
            // The copy is kept even when nobody asked for the warning, as a later save replaces
            // the file.
            keep_bad_file(file);
        }
    }
    return cache;
}

korvane::Result<void> MediaInfoCache::save() {
    if (!dirty) return {};
    const auto file = root / media_info_file_name;
    InfoFile whole{1, files};
    auto written = files::replace(file, info_file_text(whole));
    if (!written) return korvane::fail(fmt::format("couldn't write {}: {}", paths::display(file), written.error()));
    // Cleared only after the write succeeded: after a failure the next save tries again.
    dirty = false;
    return {};
}

void MediaInfoCache::changed() {
    // The two marks serve different readers: `dirty` says the disk is behind and is cleared by
    // save, while `revision` shows holders of an older value that the content moved on, and save
    // leaves it alone.
    dirty = true;
    revision = next_media_revision();
}

// The pointer stays good while other files are added, as map entries don't move, but not after
// this entry is removed.
const FileInfo* MediaInfoCache::get(const std::filesystem::path& path) const {
    const auto key = relative_key(root, path);
    if (!key) return nullptr;
    const auto found = files.find(*key);
    return found == files.end() ? nullptr : &found->second;
}

void MediaInfoCache::insert(const std::filesystem::path& path, FileInfo measured) {
    const auto key = relative_key(root, path);
    if (!key) return;
    auto found = files.find(*key);
    if (found != files.end()) {
        // A measurement knows nothing of the purpose or the added date, so both are carried over
        // from the old entry. This must come before the comparison: otherwise measuring an
        // unchanged file with a purpose would look like a change.
        measured.purpose = found->second.purpose;
        measured.added = found->second.added;
        if (found->second == measured) return;
        found->second = std::move(measured);
    } else {
        files.emplace(*key, std::move(measured));
    }
    changed();
}

void MediaInfoCache::remove(const std::filesystem::path& path) {
    const auto key = relative_key(root, path);
    if (key && files.erase(*key) > 0) changed();
}

// Lets a purpose or date be stored before the file is measured: the new entry has measured_by 0,
// which is_current refuses, and the later insert keeps both texts.
FileInfo* MediaInfoCache::entry_for(const std::filesystem::path& path) {
    const auto key = relative_key(root, path);
    if (!key) return nullptr;
    return &files[*key];  // a new entry is all zero and unmeasured
}

// Stores the purpose; an empty optional clears it.
void MediaInfoCache::set_optional_text(const std::filesystem::path& path, std::optional<std::string> purpose) {
    FileInfo* entry = entry_for(path);
    if (!entry || entry->purpose == purpose) return;
    entry->purpose = std::move(purpose);
    changed();
}

void MediaInfoCache::set_text(const std::filesystem::path& path, std::string date) {
    FileInfo* entry = entry_for(path);
    if (!entry || entry->added == date) return;
    entry->added = std::move(date);
    changed();
}

// All parts must agree: an entry with the right size and time but measured_by 2 is refused while
// measuring_rules is 3. A file of unknown size is never current.
bool is_current(const FileInfo& entry, std::optional<std::uint64_t> size, std::uint64_t modified) {
    return size && entry.size == *size && entry.modified == modified && entry.measured_by == measuring_rules;
}

bool starts_with_recording_stamp(std::string_view text) {
    static constexpr std::string_view pattern = "dddd-dd-dd dd-dd-dd";
    if (text.size() < pattern.size()) return false;
    // Only the shape is tested, not the ranges, so "9999-99-99 99-99-99" passes too. Whatever
    // follows the first 19 characters is ignored.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return false;
    }
    return true;
}

std::string_view media_purpose(media::MediaKind kind, std::uint32_t width, std::uint32_t height,
                               std::string_view file_name) {
    switch (kind) {
        case media::MediaKind::Video: return starts_with_recording_stamp(file_name) ? "Recording" : "B-roll";
        case media::MediaKind::Audio: return "Music";
        case media::MediaKind::Text: return "Script";
        case media::MediaKind::Picture:
            // 1920 by 480 gives exactly 4.0 and is a lower third; 1920 by 1080 gives about 1.78
            // and is a background. A height of 0, as in an unmeasured entry, skips the division.
            if (height != 0 && static_cast<float>(width) / static_cast<float>(height) >= 4.0f) return "Lower third";
            return "Background";
    }
    return "Background";
}

}  // namespace library
