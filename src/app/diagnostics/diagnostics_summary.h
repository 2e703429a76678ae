#pragma once
// The diagnostics summary: one screenful describing Korvane, its OBS, the open show and the
// machine, as Settings › Diagnostics shows it and a bug report carries it. The App gathers the
// facts; the lines are built here so that they can be read and tested apart from the window.
#include "diagnostics/system_summary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct DiagnosticsFacts {
    bool obs_connected = false;
    std::optional<std::string> obs_version;        // reported by OBS, else of the OBS found
    std::optional<std::string> companion_version;  // the installed plugin's VERSION, trimmed
    std::string companion_expected;

    struct Video {
        std::uint32_t base_width = 0, base_height = 0, output_width = 0, output_height = 0;
        std::uint32_t fps_numerator = 0, fps_denominator = 0;
    };
    std::optional<Video> video;

    std::size_t layer_count = 0;
    std::vector<std::string> shot_kinds;  // one entry per shot: its source type's name
    std::vector<std::string> residual_shots;

    bool ndi_runtime = false;
    std::optional<std::string> monitor_error;
    bool monitor_playing = false;

    std::string ffmpeg_path;
    std::string ffmpeg_state;  // "found on PATH", "NOT FOUND on PATH", "exists" or "MISSING"

    bool midi_enabled = false;
    std::optional<std::string> midi_device;
    std::optional<std::string> user_profile;
    std::optional<std::string> user_scene_collection;

    bool build_mode = false;
    std::uint64_t takes = 0;
    bool unsaved = false;
    bool recovered_at_launch = false;

    bool program_is_b = false;
    bool streaming = false, recording = false, replay_buffer = false;
    std::string transition_name;
    std::uint32_t transition_ms = 0;

    bool plugin_answering = false, plugin_meters = false, plugin_requests_missing = false;

    struct MonitoringDevice {
        std::string name;
        bool among_devices = true;
    };
    std::optional<MonitoringDevice> monitoring_device;
    bool mixer_listens_to_program = false;

    std::vector<std::size_t> rundown_cue_counts;
    std::size_t layout_groups = 0, empty_places = 0, song_runs = 0;
    bool portrait_view_open = false;

    std::string guest_service = "Korvane";
    bool guest_room_on = false;
    std::string director_state = "NotConfigured", waiting_room_state = "NotConfigured";
    std::size_t room_windows = 0, seats_held_elsewhere = 0;
    std::size_t guests_in_room = 0, guests_waiting = 0, guests_kicked = 0, picture_pages_held_off = 0;
    std::string guest_pass = "not asked";
    std::optional<std::string> room_browser;
};

// Lines 1 to 19 of the summary, each a text (some hold line feeds), in order.
std::vector<std::string> diagnostics_lines(const DiagnosticsFacts& facts);

// The machine part: free disk, other plugins, the machine's own lines.
std::string machine_part(const std::string& media_disk, const std::string& recordings_disk,
                         const std::string& other_plugins, const std::string& system_summary);

// The names in OBS's plugin folder that are neither hidden nor Korvane's own, sorted and joined;
// "none" for none or an unreadable folder, "folder not known" for an empty folder text.
std::string foreign_plugin_entries(std::string_view folder_text);
// The machine's summary inputs, with the browsers a room window may open in (installed here).
diagnostics::SummaryInputs summary_inputs();

// How ffmpeg's location reads: a bare name is looked for in PATH's folders, a longer path on disk.
std::string ffmpeg_state(const std::string& path, const std::optional<std::string>& path_variable);

// The summary as it may be shown or sent: the home folder as "~", secrets redacted on every line.
std::string masked_summary(std::string_view text, const std::optional<std::string>& home);

}  // namespace app
