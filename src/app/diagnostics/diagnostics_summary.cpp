/*
 * Turns gathered facts into the text of the diagnostics summary. diagnostics_lines only formats
 * what DiagnosticsFacts holds, while foreign_plugin_entries and ffmpeg_state look at the disk and
 * answer with short texts that fit machine_part and the ffmpeg field of the facts. The functions
 * share no state, so their order matters in one respect: paths and names go into the text as they
 * are, and only masked_summary hides the home folder and secrets, so it has to run on the finished
 * text.
 */
#include "app/diagnostics/diagnostics_summary.h"

#include "app/status_line.h"
#include "base/text_lines.h"
#include "diagnostics/redact.h"
#include "diagnostics/stream_key_scrub.h"
#include "private_obs/summary_inputs.h"
#include "vdo_ninja/app_browser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

namespace app {

namespace {

const char* yes_no(bool value) { return value ? "yes" : "no"; }

// An empty list gives an empty text, so callers test for that first and supply their own word,
// such as "none".
std::string join_texts(const std::vector<std::string>& names, std::string_view separator) {
    return fmt::format("{}", fmt::join(names, separator));
}

std::string video_line(const std::optional<DiagnosticsFacts::Video>& video) {
    // A rate with a denominator of 0 is not known, and is never divided by.
    if (!video || video->fps_denominator == 0) return "not captured (open Preflight > Video once to record it)";
    // The casts come before the division, so 30000 over 1001 prints as 29.97; dividing the
    // integers would give 29.
    return fmt::format("{}x{} base, {}x{} output, {:.2f} fps", video->base_width, video->base_height,
                       video->output_width, video->output_height,
                       static_cast<double>(video->fps_numerator) / static_cast<double>(video->fps_denominator));
}

// Counts equal names, so Camera, Image, Camera reads "Camera x2, Image x1" whatever order the
// shots are in.
std::string shots_by_kind(const std::vector<std::string>& kinds) {
    if (kinds.empty()) return "none";
    std::map<std::string, std::size_t> counts;  // sorted by name
    for (const auto& kind : kinds) ++counts[kind];
    std::vector<std::string> parts;
    for (const auto& [kind, count] : counts) parts.push_back(fmt::format("{} x{}", kind, count));
    return join_texts(parts, ", ");
}

// Keeps one number per rundown instead of a total: counts of 3, 0 and 5 read "3+0+5". With no
// rundowns the "0" keeps the sentence around it whole.
std::string cue_counts(const std::vector<std::size_t>& counts) {
    if (counts.empty()) return "0";
    std::vector<std::string> parts;
    for (const auto count : counts) parts.push_back(std::to_string(count));
    return join_texts(parts, "+");
}

}  // namespace

// The order of the push_back calls is the order of the lines on screen. A missing optional prints
// its fallback words, but one that holds an empty text prints as a blank, since value_or looks
// only at whether there is a value.
std::vector<std::string> diagnostics_lines(const DiagnosticsFacts& f) {
    std::vector<std::string> lines;
    lines.push_back(fmt::format("OBS connected: {}", f.obs_connected ? "true" : "false"));
    lines.push_back(fmt::format("OBS Studio version: {}", f.obs_version.value_or("not detected")));
    lines.push_back(fmt::format("Companion Plugin installed: {}", f.companion_version.value_or("not installed")));
    lines.push_back(fmt::format("Companion Plugin expected: {}", f.companion_expected));
    lines.push_back(fmt::format("video: {}", video_line(f.video)));
    lines.push_back(
        fmt::format("layers: {} ({} shot(s): {})", f.layer_count, f.shot_kinds.size(), shots_by_kind(f.shot_kinds)));
    lines.push_back(fmt::format("residual shots: {}",
                                f.residual_shots.empty() ? std::string("none")
                                                         : fmt::format("{} left live on Program: {}",
                                                                       f.residual_shots.size(),
                                                                       join_texts(f.residual_shots, ", "))));
    // An error outranks playing: with both set, the line shows the error text and not "live".
    const std::string speaker = f.monitor_error     ? fmt::format("monitor speaker: {}", *f.monitor_error)
                                : f.monitor_playing ? std::string("monitor speaker live")
                                                    : std::string("monitor speaker idle");
    lines.push_back(fmt::format("ndi: {}; {}", f.ndi_runtime ? "app runtime OK" : "app runtime MISSING", speaker));
    lines.push_back(fmt::format("ffmpeg: {} ({})", f.ffmpeg_path, f.ffmpeg_state));
    // The enabled flag is tested first, so a device still named in the facts is not shown while
    // MIDI is disabled.
    lines.push_back(fmt::format("midi: {}", !f.midi_enabled ? std::string("disabled")
                                            : f.midi_device ? fmt::format("enabled, connected: {}", *f.midi_device)
                                                            : std::string("enabled, no device connected")));
    lines.push_back(fmt::format("user's own profile saved: {}", f.user_profile.value_or("none")));
    lines.push_back(fmt::format("user's own scene collection saved: {}", f.user_scene_collection.value_or("none")));
    lines.push_back(fmt::format("session: {} mode, {} TAKE(s), show {}, recovered a crash at launch: {}",
                                f.build_mode ? "Build" : "Show", f.takes, f.unsaved ? "has unsaved changes" : "saved",
                                yes_no(f.recovered_at_launch)));
    lines.push_back(fmt::format(
        "obs state: program scene {}, streaming {}, recording {}, replay buffer {}, transition {} {} ms",
        f.program_is_b ? "B" : "A", yes_no(f.streaming), yes_no(f.recording), yes_no(f.replay_buffer),
        f.transition_name, f.transition_ms));
    lines.push_back(fmt::format("companion plugin: answering {}, sending meters {}, vendor requests missing {}",
                                yes_no(f.plugin_answering), yes_no(f.plugin_meters),
                                yes_no(f.plugin_requests_missing)));
    // Three outcomes: never read, read and still listed by OBS, or read but no longer listed,
    // which keeps the name and adds the note.
    const std::string device =
        !f.monitoring_device ? std::string("not read")
                             : f.monitoring_device->name +
                                   (f.monitoring_device->among_devices ? "" : " (NOT among OBS's devices now)");
    lines.push_back(fmt::format("obs monitoring device: {}; mixer listens to {}", device,
                                f.mixer_listens_to_program ? "Program" : "Preview"));
    lines.push_back(fmt::format(
        "show shape: {} rundown(s) with {} cue(s), {} group(s), {} empty place(s), {} song run(s), 9:16 view {}",
        f.rundown_cue_counts.size(), cue_counts(f.rundown_cue_counts), f.layout_groups, f.empty_places, f.song_runs,
        f.portrait_view_open ? "open" : "closed"));
    lines.push_back(fmt::format(
        "guests: service {}, room {}, director {}, waiting room {}, windows open {}, seats held by another copy {}",
        f.guest_service, f.guest_room_on ? "on" : "off", f.director_state, f.waiting_room_state, f.room_windows,
        f.seats_held_elsewhere));
    lines.push_back(fmt::format(
        "guests in room {}, waiting {}, kicked {}, picture pages held off {}, guest pass {}, room browser {}",
        f.guests_in_room, f.guests_waiting, f.guests_kicked, f.picture_pages_held_off, f.guest_pass,
        f.room_browser.value_or("not chosen yet")));
    return lines;
}

std::string machine_part(const std::string& media_disk, const std::string& recordings_disk,
                         const std::string& other_plugins, const std::string& system_summary) {
    return fmt::format("free disk (media folder): {}; (recordings): {}\nother plugins in OBS's plugin folder: {}\n{}",
                       media_disk, recordings_disk, other_plugins, system_summary);
}

diagnostics::SummaryInputs summary_inputs() {
    std::vector<std::string> browsers;
    // Only the names go on to the summary; the install paths are dropped here.
    for (const auto& [name, path] : vdo_ninja::installed_app_browsers()) browsers.push_back(name);
    return private_obs::summary_inputs(std::move(browsers));
}

std::string foreign_plugin_entries(std::string_view folder_text) {
    const std::string folder = std::string(text_lines::trim(folder_text));
    if (folder.empty()) return "folder not known";
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep an unreadable folder from throwing. A failed open skips the
    // loop and ends in "none"; a failure part way through ends it with the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        // The lowered copy serves the comparison only, so the list shows names with their own
        // capitals. The lambda takes unsigned char because tolower is undefined for negative
        // values, which bytes outside ASCII can be where char is signed.
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("korvane") != std::string::npos) continue;
        names.push_back(std::move(name));
    }
    if (names.empty()) return "none";
    // Directory order is unspecified, so sorting keeps the line the same between runs. The
    // comparison is by byte: "Zoom" comes before "audio".
    std::sort(names.begin(), names.end());
    return join_texts(names, ", ");
}

std::string ffmpeg_state(const std::string& path, const std::optional<std::string>& path_variable) {
    const std::filesystem::path location(path);
    std::error_code error;
    // Counts path components: "ffmpeg" has one and goes on to the PATH search, while "bin/ffmpeg"
    // and "/ffmpeg" (root plus name) have two and are checked where they point. symlink_status
    // looks at a link itself and does not follow it.
    if (std::distance(location.begin(), location.end()) >= 2)
        return std::filesystem::symlink_status(location, error).type() != std::filesystem::file_type::not_found &&
                       !error
                   ? "exists"
                   : "MISSING";
    if (path_variable) {
        std::string_view rest = *path_variable;
        // Takes one folder per turn. For "/usr/bin::/opt/bin" it tries /usr/bin, skips the empty
        // entry, then tries /opt/bin; the last entry has no colon, so substr takes all that is
        // left and the loop breaks. A folder that cannot be read counts as not holding the file,
        // and the search goes on.
        while (true) {
            const auto colon = rest.find(':');
            const auto folder = rest.substr(0, colon);
            if (!folder.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder) / location, error))
                return "found on PATH";
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return "NOT FOUND on PATH";
}

std::string masked_summary(std::string_view text, const std::optional<std::string>& home) {
    std::string masked;
    std::string_view rest = text;
    // The masked.empty() half lets an empty text make one pass. Line feeds are copied as they
    // come: "a\nb" is handled as two lines, and "a\n" keeps its last line feed without a further
    // empty line being masked.
    while (!rest.empty() || masked.empty()) {
        const auto end = rest.find('\n');
        const std::string line = mask_home_dir(rest.substr(0, end), home);
        masked += diagnostics::redact(diagnostics::scrub_stream_keys(line));
        if (end == std::string_view::npos) break;
        masked += '\n';
        rest.remove_prefix(end + 1);
    }
    return masked;
}

}  // namespace app
