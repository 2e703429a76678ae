/*
 * Builds the progress text for one row: the staged shot is looked up in the model, then its input
 * name finds OBS's report, and both times are formatted. Whatever is missing on the way gives no
 * text rather than a partial one.
 */
#include "app/monitors/row_media_progress.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// Part seconds are dropped, not rounded: 754,900 ms gives 12:34, and 3,725,000 ms gives 1:02:05.
std::string media_time_text(std::uint64_t ms) {
    const std::uint64_t s = ms / 1000;
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

std::optional<std::string> row_media_progress(const Staging& staging, const ShowModel& model,
                                              const std::map<std::string, MediaPlayStatus>& status, std::size_t row) {
    if (status.empty() || row >= staging.rows.size() || !staging.rows[row]) return std::nullopt;
    const Shot* found = model.shot_in_row(row, *staging.rows[row]);
    if (!found || found->input_name.empty()) return std::nullopt;
    const bool plays = found->source_type == show::SourceType::Video ||
                       (found->source_type == show::SourceType::Audio &&
                        found->audio_capture_mode == show::AudioCaptureMode::File);
    if (!plays) return std::nullopt;
    const auto reported = status.find(found->input_name);
    // Both times must be reported; a cursor of 0 still counts, as only their presence is tested.
    if (reported == status.end() || !reported->second.cursor_ms || !reported->second.duration_ms) return std::nullopt;
    return fmt::format("{}  {} / {}", found->name, media_time_text(*reported->second.cursor_ms),
                       media_time_text(*reported->second.duration_ms));
}

}  // namespace app
