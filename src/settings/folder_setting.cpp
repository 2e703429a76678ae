/*
 * Judges a folder or program location picked for the settings, and stores it.
 * `folder_pick_refusal` gives the text to show, or none when the pick will do, and changes
 * nothing; `take_folder_change` stores a pick without testing it, so the refusal test belongs
 * before it. Places used earlier are kept in `path_history` under a key for each kind, and
 * `PathHistory::first_existing` searches them for a folder that is still there.
 */
#include "settings/folder_setting.h"

#include "base/unicode_text.h"
#include "settings/app_settings.h"
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

namespace app {

namespace fs = std::filesystem;

namespace {

// The path as written, part by part, without the empty parts of doubled or trailing slashes.
std::vector<std::string> written_parts(const fs::path& path) {
    // Comparing whole parts keeps `/shows-old` from counting as inside `/shows`. `/a//b/` gives
    // the parts `/`, `a` and `b`, the same as `/a/b`.
    std::vector<std::string> parts;
    for (const auto& part : path.lexically_normal())
        if (!part.empty()) parts.push_back(part.string());
    return parts;
}

// Both paths with links, ".." and trailing separators resolved; as written when either can't be.
std::pair<fs::path, fs::path> comparable(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    auto ca = fs::canonical(a, ea);
    auto cb = fs::canonical(b, eb);
    // `fs::canonical` fails for a path that doesn't exist. Both paths then stay as written,
    // because a resolved path set against an unresolved one could differ merely through a link.
    if (!ea && !eb) return {std::move(ca), std::move(cb)};
    return {a, b};
}

bool same_place(const fs::path& a, const fs::path& b) {
    const auto [ca, cb] = comparable(a, b);
    return written_parts(ca) == written_parts(cb);
}

// `inner` begins, part by part, with `outer`: a link to a parent nests as much as the parent.
bool begins_with(const fs::path& inner, const fs::path& outer) {
    const auto [ci, co] = comparable(inner, outer);
    const auto i = written_parts(ci);
    const auto o = written_parts(co);
    return o.size() <= i.size() && std::equal(o.begin(), o.end(), i.begin());
}

}  // namespace

std::string_view folder_kind_label(FolderKind kind) {
    switch (kind) {
        case FolderKind::MediaFolder: return "Media Library folder";
        case FolderKind::BulkMediaFolder: return "bulk media folder";
        case FolderKind::RecordDirectory: return "recording folder";
        case FolderKind::ObsPath: return "OBS Studio location";
        case FolderKind::FfmpegPath: return "ffmpeg location";
    }
    // Reached only by a value that no case names. Without a `default`, compilers can warn when a
    // new kind is missing from the switch.
    return "folder";
}

// These keys are stored in the settings file as the keys of `path_history`: changing one leaves
// the history saved under the old key unread.
std::string_view folder_history_key(FolderKind kind) {
    switch (kind) {
        case FolderKind::MediaFolder: return "media_folder";
        case FolderKind::BulkMediaFolder: return "bulk_media_folder";
        case FolderKind::RecordDirectory: return "record_directory";
        case FolderKind::ObsPath: return "obs_path";
        case FolderKind::FfmpegPath: return "ffmpeg_path";
    }
    return "folder";
}

std::optional<std::string_view> folder_change_note(FolderKind kind) {
    switch (kind) {
        case FolderKind::MediaFolder:
            return "Each show's media folder will be inside the new folder, and the Library is rebuilt from the open "
                   "show's. Shots already on screen keep pointing at their current files.";
        case FolderKind::BulkMediaFolder: return "The bulk media browser will rescan the new folder.";
        case FolderKind::RecordDirectory: return "OBS will write new recordings here. Existing recordings are not moved.";
        case FolderKind::ObsPath:
        case FolderKind::FfmpegPath: return std::nullopt;
    }
    return std::nullopt;
}

bool folder_kind_is_folder(FolderKind kind) {
    return kind == FolderKind::MediaFolder || kind == FolderKind::BulkMediaFolder || kind == FolderKind::RecordDirectory;
}

std::optional<std::string> folder_pick_refusal(FolderKind kind, const std::string& picked,
                                               const std::optional<std::string>& media_folder,
                                               const std::optional<std::string>& bulk_media_folder) {
    const fs::path path(std::string(unicode_text::trim(picked)));
    // `/` has a root and nothing after it, so it is refused before the disk is asked.
    if (!path.has_relative_path())
        return "That's the whole disk, not a folder, so nothing was changed. In the picker, open the folder you want "
               "and click Open while it's selected.";
    // With an `error_code` the filesystem calls answer false where they would otherwise throw, so
    // a place that can't be examined is refused like a missing one.
    std::error_code ec;
    if (!folder_kind_is_folder(kind)) {
        if (!fs::exists(path, ec)) return "That isn't a file, so nothing was changed.";
        return std::nullopt;
    }
    if (!fs::is_directory(path, ec)) return "That isn't a folder, so nothing was changed.";
    // The two media folders are judged against each other.
    const auto& other = kind == FolderKind::MediaFolder       ? bulk_media_folder
                        : kind == FolderKind::BulkMediaFolder ? media_folder
                                                              : std::optional<std::string>();
    if (!other || unicode_text::is_blank(*other)) return std::nullopt;
    const fs::path stored(std::string(unicode_text::trim(*other)));
    // Tested before the nesting below, because `begins_with` is also true of two equal paths and
    // would give the wrong message.
    if (same_place(path, stored))
        return "The media folder and the bulk media folder can't be the same place — the media folder is what your "
               "show stages, the bulk folder is the archive you copy from. Nothing was changed.";
    // The arguments swap with the kind so that the bulk folder is always the inner one. Media `/m`
    // with bulk `/m/archive` is refused; media `/archive/show` with bulk `/archive` is allowed,
    // since the longer path can't begin the shorter.
    const bool bulk_inside_media =
        kind == FolderKind::MediaFolder ? begins_with(stored, path) : begins_with(path, stored);
    if (bulk_inside_media)
        return "The bulk media folder can't sit inside the media folder — staging a show would then scan your whole "
               "archive, which is what the two settings exist to avoid. Pick a folder alongside it instead. Nothing "
               "was changed.";
    return std::nullopt;
}

// A file, or a folder that is gone, falls back to its parent, one level up and no further:
// `/a/b/c` gives `/a/b` if that exists, and none if it doesn't. A bare name has no parent part,
// and a root is its own parent, so neither has a fallback.
std::optional<fs::path> existing_folder(const std::string& place) {
    const fs::path path(std::string(unicode_text::trim(place)));
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::path candidate = path;
    if (!fs::is_directory(path, ec)) {
        if (!path.has_parent_path() || path.parent_path() == path) return std::nullopt;
        candidate = path.parent_path();
    }
    if (!fs::is_directory(candidate, ec)) return std::nullopt;
    return candidate;
}

std::vector<std::string> PathHistory::list(const Places& history, FolderKind kind) {
    const auto found = history.find(std::string(folder_history_key(kind)));
    return found == history.end() ? std::vector<std::string>() : found->second;
}

// Tries the current place, then the history from newest to oldest, and the home folder last.
std::optional<fs::path> PathHistory::first_existing(const std::string& current, const Places& history,
                                                    FolderKind kind) {
    if (auto start = existing_folder(current)) return start;
    for (const auto& earlier : list(history, kind))
        if (auto start = existing_folder(earlier)) return start;
    return paths::home_dir();
}

std::string expand_home(const std::string& typed, const std::optional<std::string>& home) {
    if (!home || typed.empty() || typed[0] != '~') return typed;
    // Only a `~` standing alone or before a slash is the home folder: with home `/home/u`, `~/x`
    // becomes `/home/u/x`, while `~bob/x` stays as typed.
    if (typed.size() == 1 || typed[1] == '/' || typed[1] == '\\') return *home + typed.substr(1);
    return typed;
}

void PathHistory::remember(Places& history, FolderKind kind, const std::string& place) {
    const std::string trimmed(unicode_text::trim(place));
    if (trimmed.empty()) return;
    auto& places = history[std::string(folder_history_key(kind))];
    // Erasing before inserting moves a known place to the front instead of listing it twice:
    // remembering c in [a, b, c] gives [c, a, b]. The match is on exact text, so `/a` and `/a/`
    // are separate entries.
    std::erase(places, trimmed);
    places.insert(places.begin(), trimmed);
    // The newest is at the front, so a sixth place pushes out the oldest.
    if (places.size() > 5) places.resize(5);
}

void take_folder_change(settings::AppSettings& settings, const PendingFolderChange& change) {
    // It is the place being left that goes into the history, not the new pick.
    PathHistory::remember(settings.path_history, change.kind, change.current);
    switch (change.kind) {
        case FolderKind::MediaFolder: settings.media_folder = change.picked; break;
        case FolderKind::BulkMediaFolder: settings.bulk_media_folder = change.picked; break;
        // The settings have no field for the recording folder, so only its history changes here.
        case FolderKind::RecordDirectory: break;
        case FolderKind::ObsPath: settings.obs_path = change.picked; break;
        case FolderKind::FfmpegPath: settings.ffmpeg_path = change.picked; break;
    }
}

}  // namespace app
