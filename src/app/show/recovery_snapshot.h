#pragma once
// "recovery.json": the show being worked on, with the path of its show file, kept so that work
// never saved survives a crash or a power cut. It lives in the data folder and has no place at
// all while KORVANE_TUTORIAL is set.
#include "show_records/live/layers.h"
#include "base/result.h"
#include "json/json.h"
#include "show_records/project_file.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The OBS inputs of one shot as the run that wrote the snapshot named them, by the shot's place
// and name: a shot opened afresh gets new names, and OBS may still show the old ones on air.
struct ShotInputNames {
    std::uint32_t row = 0;
    std::uint32_t index = 0;
    std::string shot;
    std::string input;
    std::string second_input;
    bool operator==(const ShotInputNames&) const = default;
};

struct RecoverySnapshot {
    std::optional<std::string> show_path;  // none: a show without a name of its own
    show::ProjectFile content;
    std::vector<ShotInputNames> obs_inputs;  // empty in older files
    bool operator==(const RecoverySnapshot&) const = default;

    static std::optional<std::filesystem::path> path();
    // The object form, the [show_path, content] form, or a bare show document (older files).
    static korvane::Result<RecoverySnapshot> from_text(std::string_view text);
    static std::optional<RecoverySnapshot> load();
    // How long ago the file was written; none when that can't be told or lies in the future.
    static std::optional<std::chrono::seconds> age();
    static void remove();
    // Renames the file "recovery-failed-<UTC>.json" beside it, so a snapshot that couldn't be
    // put back is neither lost nor written over; the new path, or none when it couldn't move.
    static std::optional<std::filesystem::path> set_aside();
    std::string to_pretty_json() const;
    // Written through the atomic writer, private to the user (0600).
    static korvane::Result<void> write_to(const std::filesystem::path& file, std::string_view text);
};

// Every shot's OBS input names by its place.
std::vector<ShotInputNames> shot_input_names(const std::vector<Layer>& layers);
// The shots in the same place with the same name take the inputs' names an earlier run gave
// them, so the inputs OBS still holds (and may show on air) are theirs; how many did.
std::size_t take_earlier_input_names(std::vector<Layer>& layers, const std::vector<ShotInputNames>& names);

// "less than an hour ago", "an hour ago", "{} hours ago", "yesterday", "{} days ago".
std::string recovery_age_text(std::chrono::seconds age);
// Held back from the automatic restore: older than 12 hours, or the run before ended in a crash
// at most a minute before the last write (or after it).
bool recovery_held_back(std::chrono::seconds age, std::optional<std::chrono::seconds> newest_crash_age);

}  // namespace app

template <>
struct json::Record<app::ShotInputNames> {
    static constexpr std::string_view name = "ShotInputNames";
    static auto fields() {
        using R = app::ShotInputNames;
        return json::fields(json::field("row", &R::row), json::field("index", &R::index), json::field("shot", &R::shot),
                            json::field("input", &R::input),
                            json::field("second_input", &R::second_input, std::string()).skip_if(json::is_empty<std::string>));
    }
};

template <>
struct json::Record<app::RecoverySnapshot> {
    static constexpr std::string_view name = "RecoverySnapshot";
    static auto fields() {
        using R = app::RecoverySnapshot;
        return json::fields(json::field("show_path", &R::show_path), json::field("content", &R::content),
                            json::field("obs_inputs", &R::obs_inputs, std::vector<app::ShotInputNames>{})
                                .skip_if(json::is_empty<std::vector<app::ShotInputNames>>));
    }
};
