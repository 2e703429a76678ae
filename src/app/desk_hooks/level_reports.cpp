/*
 * Folds two feeds of input sound into one LevelReports: a plugin event updates level, balance,
 * loud moments and the marks of whether the plugin is reporting, while OBS's own meter readings
 * touch only the level and its time. Each plugin event restarts the clock that levels_went_stale
 * reads. That check sets levels_lost, and the next plugin event clears it, so a loss and a return
 * are each announced once.
 */
#include "app/desk_hooks/level_reports.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float silent_db = -99.9f;
constexpr float loud_db = -20.0f;

std::optional<float> finite_number(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    double value = it->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace

bool take_plugin_levels(LevelReports& reports, const nlohmann::json& event_data, Clock::time_point now) {
    // Set before the data is looked at: even an event without usable levels shows that the plugin
    // is reporting.
    reports.companion_answered = true;
    reports.last_levels_at = now;
    const bool recovered = std::exchange(reports.levels_lost, false);
    if (!event_data.is_object() || !event_data.contains("levels") || !event_data["levels"].is_array())
        return recovered;
    for (const auto& entry : event_data["levels"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) break;
        const auto name = entry["name"].get<std::string>();
        auto level = finite_number(entry, "peak_db");
        if (!level) continue;  // a reading without a level says nothing of the input
        std::vector<float> channels;
        if (auto it = entry.find("channel_peaks"); it != entry.end() && it->is_array())
            for (const auto& channel : *it)
                if (auto db = finite_number(channel, "db")) channels.push_back(*db);
        // A balance needs two readable channels; with fewer, the old one is dropped so that it
        // can't be shown beside a newer level.
        if (channels.size() < 2) {
            reports.input_balance.erase(name);
        } else if (*level <= silent_db) {
            reports.input_balance[name] = {0.0f, 0.0f};
        } else {
            // Peak −20 with channels −20 and −26 gives 0 and −6.
            reports.input_balance[name] = {std::clamp(channels[0] - *level, -100.0f, 0.0f),
                                           std::clamp(channels[1] - *level, -100.0f, 0.0f)};
        }
        if (*level > loud_db) reports.last_loud[name] = {*level, now};
        reports.input_levels[name] = *level;
        reports.input_level_at[name] = now;
    }
    return recovered;
}

void take_input_levels(LevelReports& reports, const std::vector<std::pair<std::string, float>>& levels,
                       Clock::time_point now) {
    for (const auto& [name, level] : levels) {
        reports.input_levels[name] = level;
        reports.input_level_at[name] = now;
    }
}

}  // namespace app

namespace app {

bool levels_went_stale(LevelReports& reports, bool sound_staged, Clock::time_point now) {
    if (!reports.companion_answered || !sound_staged || reports.levels_lost) return false;
    // A gap of exactly 3 s already counts as stopped.
    if (reports.last_levels_at && now - *reports.last_levels_at < std::chrono::seconds(3)) return false;
    reports.levels_lost = true;
    return true;
}

}  // namespace app
