#pragma once
// The sound and media steps of a shot's input: audio monitoring (read first, written only when it
// differs, under the monitor lock), the "Korvane level" gain filter, mono through the companion
// plugin, and the media playhead put back to the in-point.
#include "obs/shots/look_filters.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>

namespace obs {

// OBS's monitoring type name for the shot's setting.
std::string_view monitor_type_name(show::AudioMonitor monitor);

// What set_audio_monitor_if_needed did: nothing when OBS already had the type, else a change from
// the type OBS reported before (OBS's name; none when it could not be read).
struct MonitorChange {
    bool changed = false;
    std::optional<std::string> before;
};

// Reads the input's monitoring type and writes the wanted one only when it differs, holding the
// monitor lock from the read until the write's answer. The error is the write's.
boost::asio::awaitable<obsws::Reply<MonitorChange>> set_audio_monitor_if_needed(obsws::Client& client,
                                                                                std::string input,
                                                                                show::AudioMonitor monitor);
// With a gain: "Korvane level" ("gain_filter", {"db"}) kept first in the input's filters, its
// gain changed only when it differs by 0.01 dB or more. Without: the filter removed.
// `listed`: the input's filter list read before, else it is read.
boost::asio::awaitable<Outcome> sync_level_filter(obsws::Client& client, std::string input, std::optional<float> gain_db,
                                                  const FilterList* listed = nullptr);
// The level gain that applies to the shot: its level measured for what it plays now.
std::optional<float> shot_level_gain(const ObsShot& shot);
// The plugin's "mono" request; the failure text when it did not say the input is mono.
boost::asio::awaitable<std::optional<std::string>> request_mono(obsws::Client& client, std::string input);
// A video, or a sound shot that plays a file: the shots with a media playhead.
bool plays_media_file(const ObsShot& shot);
// Restarts a video (or a sound file) and puts it at its in-point; other shots need nothing.
boost::asio::awaitable<Outcome> reset_playhead(obsws::Client& client, const ObsShot& shot);
// The in-point in whole milliseconds, none when there is none (0, negative, not a number, too large).
std::optional<std::int64_t> in_point_ms(float seconds);

}  // namespace obs
