/*
 * Decides a file's media kind from its name alone, without opening the file. One constant table
 * pairs extensions with kinds: the lookup scans it and the chooser's list is copied from it, so a
 * new row reaches both. The table never changes at run time, so calls need no lock.
 */
#include "media/media_kind.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace media {

namespace {

// Rows must be lower case: the lookup folds the file's extension, not the table's. Keep the
// array's size equal to the rows, as a larger one would add empty extensions of kind Video to the
// list.
constexpr std::array<std::pair<std::string_view, MediaKind>, 30> table{{
    {"mp4", MediaKind::Video},   {"mov", MediaKind::Video},   {"mkv", MediaKind::Video},
    {"avi", MediaKind::Video},   {"m4v", MediaKind::Video},   {"flv", MediaKind::Video},
    {"wmv", MediaKind::Video},   {"webm", MediaKind::Video},  {"ts", MediaKind::Video},
    {"mp3", MediaKind::Audio},   {"wav", MediaKind::Audio},   {"aac", MediaKind::Audio},
    {"m4a", MediaKind::Audio},   {"ogg", MediaKind::Audio},   {"aif", MediaKind::Audio},
    {"wma", MediaKind::Audio},   {"flac", MediaKind::Audio},  {"aiff", MediaKind::Audio},
    {"png", MediaKind::Picture}, {"jpg", MediaKind::Picture}, {"gif", MediaKind::Picture},
    {"bmp", MediaKind::Picture}, {"tif", MediaKind::Picture}, {"jpeg", MediaKind::Picture},
    {"webp", MediaKind::Picture}, {"tiff", MediaKind::Picture}, {"txt", MediaKind::Text},
    // ChordPro songs are words with chords: scrolling words read them as they are.
    {"cho", MediaKind::Text},    {"chopro", MediaKind::Text}, {"chordpro", MediaKind::Text},
}};

}  // namespace

std::vector<std::string> media_extensions() {
    std::vector<std::string> out;
    for (const auto& [extension, kind] : table) out.emplace_back(extension);
    return out;
}

std::optional<MediaKind> media_kind_of(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    // ".cho" and "song." end here; "a.b.MP3" goes on with "MP3".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
    std::string extension = name.substr(dot + 1);
    if (!files::is_utf8(extension)) return std::nullopt;
    // Folds ASCII A to Z by hand, so the locale plays no part and other bytes stay as they are.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    for (const auto& [known, kind] : table)
        if (extension == known) return kind;
    return std::nullopt;
}

}  // namespace media
