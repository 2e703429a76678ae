/*
 * Keeps the recovery file's place, reading, writing and removal together, along with the rules for
 * offering it again. The functions that look for the file themselves start from path(), so when it
 * has no place they give none or do nothing; write_to takes its target from the caller instead.
 * shot_input_names and take_earlier_input_names are a pair: one notes the OBS input names by
 * position, the other puts them back on matching shots.
 */
#include "app/show/recovery_snapshot.h"

#include "base/time_stamp.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <cstdlib>

namespace app {

namespace fs = std::filesystem;

std::optional<fs::path> RecoverySnapshot::path() {
    // Only the variable's presence counts, so a value of "0" turns recovery off as well.
    if (std::getenv("KORVANE_TUTORIAL")) return std::nullopt;
    auto folder = paths::data_dir();
    if (!folder) return std::nullopt;
    return *folder / "recovery.json";
}

korvane::Result<RecoverySnapshot> RecoverySnapshot::from_text(std::string_view text) {
    auto snapshot = json::from_text<RecoverySnapshot>(text);
    if (snapshot) return snapshot;
    auto bare = show::ProjectFile::from_text(text);
    // When neither form fits, the error of the snapshot form is the one reported, not that of the
    // bare document.
    if (!bare) return korvane::fail(snapshot.error());
    return RecoverySnapshot{std::nullopt, std::move(*bare)};
}

std::optional<RecoverySnapshot> RecoverySnapshot::load() {
    auto file = path();
    if (!file) return std::nullopt;
    auto text = files::read_text(*file);
    if (!text) return std::nullopt;
    auto snapshot = from_text(*text);
    if (!snapshot) return std::nullopt;
    return std::move(*snapshot);
}

std::optional<std::chrono::seconds> RecoverySnapshot::age() {
    auto file = path();
    if (!file) return std::nullopt;
    std::error_code ec;
    auto written = fs::last_write_time(*file, ec);
    if (ec) return std::nullopt;
    auto now = fs::file_time_type::clock::now();
    // A clock set back since the write would otherwise give a negative age, which would read as
    // very recent.
    if (written > now) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(now - written);
}

void RecoverySnapshot::remove() {
    if (auto file = path()) {
        std::error_code ec;
        fs::remove(*file, ec);
    }
}

std::optional<fs::path> RecoverySnapshot::set_aside() {
    auto file = path();
    if (!file) return std::nullopt;
    auto aside = file->parent_path() / fmt::format("recovery-failed-{}.json", time_stamp::compact(time_stamp::Clock::now()));
    std::error_code ec;
    if (fs::exists(aside, ec)) return std::nullopt;  // never over an earlier one set aside this second
    fs::rename(*file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

std::string RecoverySnapshot::to_pretty_json() const { return json::to_pretty(*this); }

korvane::Result<void> RecoverySnapshot::write_to(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // The result is that of the replace alone; a folder that already exists is no error above.
    return files::replace(file, text);
}

std::vector<ShotInputNames> shot_input_names(const std::vector<Layer>& layers) {
    std::vector<ShotInputNames> names;
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t index = 0; index < layers[row].shots.size(); ++index) {
            const auto& shot = layers[row].shots[index];
            // Skipped shots leave no gap to count: row and index are places in the layers, not in
            // this list.
            if (shot.input_name.empty()) continue;
            names.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(index), shot.name,
                             shot.input_name, shot.has_second_input() ? shot.background_input_name : std::string()});
        }
    return names;
}

std::size_t take_earlier_input_names(std::vector<Layer>& layers, const std::vector<ShotInputNames>& names) {
    std::size_t taken = 0;
    for (const auto& earlier : names) {
        // The layers may be shorter than when the names were noted, so each place is checked
        // before use.
        if (earlier.row >= layers.size() || earlier.index >= layers[earlier.row].shots.size()) continue;
        auto& shot = layers[earlier.row].shots[earlier.index];
        // Another shot now in that place has a different name and keeps its own inputs.
        if (shot.name != earlier.shot || earlier.input.empty()) continue;
        shot.input_name = earlier.input;
        if (!earlier.second_input.empty()) shot.background_input_name = earlier.second_input;
        ++taken;
    }
    return taken;
}

// Divisions round down: 7199 seconds is "an hour ago", 7200 "2 hours ago", 86399 "23 hours ago"
// and 172800 "2 days ago".
std::string recovery_age_text(std::chrono::seconds age) {
    const auto s = age.count();
    if (s < 3600) return "less than an hour ago";
    if (s < 7200) return "an hour ago";
    if (s < 86400) return fmt::format("{} hours ago", s / 3600);
    if (s < 172800) return "yesterday";
    return fmt::format("{} days ago", s / 86400);
}

bool recovery_held_back(std::chrono::seconds age, std::optional<std::chrono::seconds> newest_crash_age) {
    if (age.count() > 43200) return true;
    // For a file 300 seconds old, a crash 360 seconds ago holds it back and one 361 seconds ago
    // doesn't.
    return newest_crash_age && newest_crash_age->count() <= age.count() + 60;
}

}  // namespace app
