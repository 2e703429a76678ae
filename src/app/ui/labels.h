#pragma once
// Short texts the panels draw and the keys they compare: readable names from file names, cue
// labels, the OBS download progress, one output's state, and small list helpers.
#include "platform/files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace settings {
struct AppSettings;
}

namespace app {

// The words of a text (split at white space) joined with single spaces.
std::string words_joined(std::string_view text);

// The media folder setting for a show with a name of its own (not "Untitled"); none otherwise.
std::optional<std::string> named_show_media_folder(const settings::AppSettings& settings,
                                                   const std::optional<std::string>& show_name);

// "My_clip-final.mov" → "My clip final"; empty when the name is missing or not UTF-8.
std::string name_from_file_stem(const std::filesystem::path& path);

// "Cue 3", or "Cue 3 · Intro"; a name that only repeats "cue 3" gives "Cue 3".
std::string cue_label(std::uint64_t number, std::string_view name);

struct ObsDownloadProgress {
    bool checking = false;
    std::optional<std::uint64_t> total;
    std::uint64_t received = 0;
};
std::string obs_download_progress_text(const ObsDownloadProgress& progress);

// One recording or picture output as the status tables show it.
struct OutputStatusEntry {
    std::string name;
    bool portrait = false;
    std::optional<std::string> last_error;
    std::optional<std::pair<std::int64_t, std::int64_t>> counts;  // frames sent, frames dropped
};
// The line and whether the output runs steadily.
std::pair<std::string, bool> output_status_line(const OutputStatusEntry& entry);

using files::lossy_text;
// Both texts trimmed, joined by the unit separator (0x1F).
std::string pair_key(std::string_view a, std::string_view b);
// The list without repeats, first occurrences kept in order.
std::vector<std::string> dedup_texts(const std::vector<std::string>& texts);

// The application log, and "[path] {}" lines of the operator's choices on the start screen.
void log_text(std::string_view text);
void log_path(std::string_view text);

}  // namespace app
