#pragma once
// The saved shows: the shows folder, the list of its show files (read through a cache that
// re-reads a file only when it changed on disk), the show list's filter and the rule for names
// that can become show files.
#include "show_format/show_format.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace show_format {

namespace fs = std::filesystem;

// The bulk media folder (trimmed) joined with "Shows", else Documents/"Korvane Shows"; named
// only (none without a Documents folder).
std::optional<fs::path> shows_folder_place(const std::optional<std::string>& bulk_media_folder);
// The same folder, made when missing. None when there is no such folder and it cannot be made.
std::optional<fs::path> shows_folder(const std::optional<std::string>& bulk_media_folder);

struct SavedShow {
    fs::path path;
    std::string name;
    bool operator==(const SavedShow&) const = default;
};

// Show files' records without their content, kept by path with the file's modification time.
class ShowSummaries {
public:
    // The file's record without `content`; none when it cannot be read or parsed.
    std::optional<ShowFormat> summary(const fs::path& file);

private:
    std::map<fs::path, std::pair<fs::file_time_type, ShowFormat>> cached_;
};

// The saved shows of the folder by lower-cased name (the tutorial shows left out).
std::vector<SavedShow> saved_shows(const std::optional<fs::path>& folder, ShowSummaries& summaries);

enum class ShowListFilter { OneTime, Scheduled, All };
// Whether the show list shows a show; `search` is already trimmed and lower-cased.
bool listed_show_matches(ShowListFilter filter, std::string_view search, std::string_view name,
                         const std::optional<Recurrence>& recurrence);

// Unicode lower case (invalid UTF-8 passes unchanged).
std::string lower_case(std::string_view text);

// The welcome tour's show and the tutorial shows ("Korvane Tutorial …"), by the file's stem:
// kept out of the saved shows, and no show of the operator's takes such a name.
bool is_tour_show(std::string_view stem);
inline constexpr const char* tour_show_name_text = "That name belongs to Korvane's tours: pick another.";

// A name that can be a show file's stem: not empty, "." or "..", no "/", "\" or control
// character, at most 200 bytes.
bool usable_show_name(std::string_view name);
inline constexpr const char* unusable_show_name_text = "That name can't be a show file's name: pick another.";

}  // namespace show_format
