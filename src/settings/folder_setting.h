#pragma once
// The five settings that name a place on disk, the checks a picked place must pass before one
// of them changes, and the list of places each pointed to before.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {
struct AppSettings;
}

namespace app {

enum class FolderKind : std::uint8_t { MediaFolder, BulkMediaFolder, RecordDirectory, ObsPath, FfmpegPath };

// A picked place that passed the checks, waiting for "Use new location".
struct PendingFolderChange {
    FolderKind kind = FolderKind::BulkMediaFolder;
    std::string current;  // the setting's value when the place was picked (may be empty)
    std::string picked;
    bool operator==(const PendingFolderChange&) const = default;
};

// Why a picked place was refused.
struct FolderRejection {
    FolderKind kind = FolderKind::BulkMediaFolder;
    std::string text;
    bool operator==(const FolderRejection&) const = default;
};

// "bulk media folder", … as messages and window titles name the kind.
std::string_view folder_kind_label(FolderKind kind);
// The key of the kind's earlier places in the settings' path history.
std::string_view folder_history_key(FolderKind kind);
// What the new place means, shown in the confirmation (none for the two program locations).
std::optional<std::string_view> folder_change_note(FolderKind kind);
bool folder_kind_is_folder(FolderKind kind);

// Why `picked` can't be the kind's place, none when it can. The media folder and the bulk media
// folder are judged against each other's stored value.
std::optional<std::string> folder_pick_refusal(FolderKind kind, const std::string& picked,
                                               const std::optional<std::string>& media_folder,
                                               const std::optional<std::string>& bulk_media_folder);

// The folder a place names: itself when it is a folder, else the folder holding it; none when
// neither is there (a blank place names none).
std::optional<std::filesystem::path> existing_folder(const std::string& place);

// Each place setting's earlier places, newest first, as the settings keep them
// (`AppSettings::path_history`, by `folder_history_key`).
struct PathHistory {
    using Places = std::map<std::string, std::vector<std::string>>;
    static std::vector<std::string> list(const Places& history, FolderKind kind);
    // Puts `place` (trimmed; nothing when blank) first in the kind's list, without repeats, at most 5.
    static void remember(Places& history, FolderKind kind, const std::string& place);
    // Where a picker for the setting starts: the folder of its current place, else that of the
    // newest earlier place still there, else the home folder (none without one).
    static std::optional<std::filesystem::path> first_existing(const std::string& current, const Places& history,
                                                               FolderKind kind);
};

// A confirmed change taken into the settings: the place before first in the kind's earlier places,
// the picked one as its setting (the recording folder is kept by OBS, so only its earlier places).
void take_folder_change(settings::AppSettings& settings, const PendingFolderChange& change);

// A path typed into a field that shows the home folder as "~": "~" alone or followed by a
// separator stands for `home` again; anything else (and everything without a home) as typed.
std::string expand_home(const std::string& typed, const std::optional<std::string>& home);

}  // namespace app
