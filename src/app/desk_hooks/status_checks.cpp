/*
 * Turns a set of facts about OBS, the disks, the stream and the recording set-up into status rows,
 * each a title with a state and usually a detail text. quick_status_rows drives it: it calls one
 * helper per topic, and a helper can return no row when its facts are empty. Within a helper the
 * tests run from the most pressing case down, so the first match decides the message. Finished
 * rows are then read by count_lights, check_icon and row_texts. The details and row_texts depend
 * on each other: most longer details are written as a short head, a spaced long dash and an
 * explanation, and row_texts splits at the first such dash. No state is kept between calls.
 */
#include "app/desk_hooks/status_checks.h"

#include "app/desk_hooks/platform_wording.h"

#include "base/saturating.h"
#include "base/unicode_text.h"
#include "platform/disk_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace app {

namespace cs = check_state;

namespace {

// The byte figure is what disk_row compares with and the GB figure below is only printed, so the
// two have to describe the same amount.
constexpr std::uint64_t low_disk_bytes = disk_space::recording_room;
constexpr std::uint64_t low_disk_gb = disk_space::recording_room_gb;
// row_texts cuts a detail at the first of these, so whatever a detail puts before its first spaced
// dash becomes the short text the row shows. A new detail with an earlier dash would move that
// cut.
constexpr std::string_view separator = " — ";

// Counts characters rather than bytes by skipping UTF-8 continuation bytes (those of the form
// 10xxxxxx). "▭" takes three bytes but counts as 1, so the length limits in row_texts aren't used
// up by symbols and dashes.
std::size_t scalar_count(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Stops at the largest 64-bit value instead of wrapping round. Above about 5.1 million GB the
// product no longer fits, and a wrapped result would make a huge disk look nearly full.
std::uint64_t times_3600(std::uint64_t bytes) {
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    return bytes > most / 3600 ? most : bytes * 3600;
}

// Decimal gigabytes, rounded down: 1,999,999,999 bytes reads as 1 GB.
std::uint64_t whole_gb(std::uint64_t bytes) { return bytes / 1'000'000'000; }

std::string lower_case(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Without a detail the row is a bare pass: row_texts then leaves every text empty.
StatusCheck ok(std::string title, std::optional<std::string> detail = std::nullopt) {
    return {std::move(title), cs::Ok{std::move(detail)}};
}
StatusCheck warning(std::string title, std::string detail) { return {std::move(title), cs::Warning{std::move(detail)}}; }

// Gathers every problem first and shows only the earliest one plus a count, so the order of the
// three loops is the order of importance: missing set-up, then additions to the key, then bit
// rates.
std::optional<StatusCheck> destinations_row(const std::vector<DestinationFact>& destinations, std::uint32_t landscape_kbps,
                                            std::uint32_t portrait_kbps) {
    // With no destinations there is nothing to judge, and the row is left out rather than shown as
    // passed.
    if (destinations.empty()) return std::nullopt;
    std::vector<std::string> problems;
    for (const auto& d : destinations) {
        // A destination that sends neither format is reported for that alone: the else skips the
        // server test, and both key tests below need a format that is switched on.
        if (!d.landscape && !d.portrait) problems.push_back(fmt::format("{} sends neither ▭ nor ▯", d.name));
        else if (unicode_text::is_blank(d.server)) problems.push_back(fmt::format("{} has no server", d.name));
        if (d.landscape && !d.landscape_key) problems.push_back(fmt::format("{} ▭ has no key", d.name));
        if (d.portrait && !d.portrait_key) problems.push_back(fmt::format("{} ▯ has no key", d.name));
    }
    for (const auto& d : destinations) {
        if (!d.stream_extra) continue;
        // Trimmed first, so an addition made of blanks alone counts as none.
        auto extra = unicode_text::trim(*d.stream_extra);
        // Only this exact text is called a private test. The same option combined with others is
        // reported as an ordinary addition to the key.
        if (extra == "?bandwidthtest=true") problems.push_back(fmt::format("{} is a private test: viewers won't see it", d.name));
        else if (!extra.empty()) problems.push_back(fmt::format("{} adds \"{}\" to its key", d.name, extra));
    }
    for (const auto& d : destinations) {
        if (!d.max_kbps) continue;
        // A rate equal to the limit passes: with a limit of 6000, 6000 kbps is fine and 6001 is
        // reported. Each format is compared only if the destination sends it, so one destination
        // can add two problems here.
        if (d.landscape && landscape_kbps > *d.max_kbps)
            problems.push_back(fmt::format("{} takes at most {} kbps; ▭ is {}", d.name, *d.max_kbps, landscape_kbps));
        if (d.portrait && portrait_kbps > *d.max_kbps)
            problems.push_back(fmt::format("{} takes at most {} kbps; ▯ is {}", d.name, *d.max_kbps, portrait_kbps));
    }
    const std::string title = "Stream destinations";
    if (problems.size() == 1) return warning(title, problems.front());
    // Three problems read as the first one followed by "(and 2 more)".
    if (problems.size() > 1) return warning(title, fmt::format("{} (and {} more)", problems.front(), problems.size() - 1));
    std::vector<std::string> listed;
    for (const auto& d : destinations)
        listed.push_back(fmt::format("{} {}{}", d.name, d.landscape ? "▭" : "", d.portrait ? "▯" : ""));
    return ok(title, fmt::format("{}", fmt::join(listed, ", ")));
}

// Each entry starts with its own comma, so the result can be put straight after a disk's label and
// is empty when there is no other disk.
std::string other_disks(const std::vector<DiskFact>& disks, std::size_t except) {
    std::string text;
    for (std::size_t i = 0; i < disks.size(); ++i)
        if (i != except) text += fmt::format(", {} GB on {}", whole_gb(disks[i].free), disks[i].label);
    return text;
}

// The order of the list carries meaning: the first disk is worded as the startup disk, and the
// last is the one whose free space the recording time is worked out from. With a single disk both
// are the same entry.
std::optional<StatusCheck> disk_row(const std::vector<DiskFact>& disks, bool separate_files,
                                    const std::optional<RecordingRateFact>& rate) {
    if (disks.empty()) return std::nullopt;
    const std::string title = "Disk space";
    std::optional<std::size_t> lowest;
    // Finds the fullest of the disks that are under the limit. The strict comparison keeps the
    // earlier disk on a tie, and a disk with exactly the limit free is not low.
    for (std::size_t i = 0; i < disks.size(); ++i)
        if (disks[i].free < low_disk_bytes && (!lowest || disks[i].free < disks[*lowest].free)) lowest = i;
    if (lowest) {
        const auto& d = disks[*lowest];
        const char* reason =
            *lowest == 0 ? platform_wording::startup_disk_reason : "a recording can stop when its disk fills";
        return warning(title, fmt::format("{} GB free on {} — {}. Free up space: at least {} GB.", whole_gb(d.free), d.label,
                                          reason, low_disk_gb));
    }
    // From here on every disk has at least the limit free, so what is left to judge is how long a
    // recording would last.
    const std::string plain = fmt::format("{} GB free — on the startup disk{}; under {} GB, Preflight warns",
                                          whole_gb(disks[0].free), other_disks(disks, 0), low_disk_gb);
    if (!separate_files) return ok(title, plain);
    // A rate of zero is treated like no rate at all, which also keeps the division below from
    // dividing by zero.
    if (!rate || rate->bytes_per_hour == 0)
        return ok(title, plain + ". Separate files add to each recording: how long the disk lasts is known after the first.");
    const std::size_t last = disks.size() - 1;
    const auto& d = disks[last];
    // Multiplying before dividing keeps the part hours: 50 GB free at 20 GB an hour gives 9000
    // seconds, shown as "2 h 30 min". Dividing first would give 2 whole hours.
    const std::uint64_t seconds = times_3600(d.free) / rate->bytes_per_hour;
    // A rate under 1 GB an hour would round down to 0, so at least 1 is printed. The estimate
    // itself still uses the exact bytes.
    const std::string rate_text = fmt::format("the last recording wrote {} GB an hour in {} file{}",
                                              std::max<std::uint64_t>(whole_gb(rate->bytes_per_hour), 1), rate->files,
                                              rate->files == 1 ? "" : "s");
    // Two hours exactly still passes. The "2 h" in the text is written out by hand, so it has to
    // change together with this number.
    if (seconds >= 7200)
        return ok(title, fmt::format("{} GB free · about {} of recording — {}; on {}{}; under {} of recording or {} GB, "
                                     "Preflight warns",
                                     whole_gb(d.free), recording_duration(seconds), rate_text, d.label,
                                     other_disks(disks, last), "2 h", low_disk_gb));
    return warning(title, fmt::format("{} GB free · about {} of recording — {}, with Separate file for each camera on. Free "
                                      "up space on {}, or turn it off in Preflight › Recording.",
                                      whole_gb(d.free), recording_duration(seconds), rate_text, d.label));
}

// A verdict takes precedence over everything else. Only without one do the output size and earlier
// streams decide the wording, and the row then passes in each case.
StatusCheck stream_settings_row(const StreamSettingsFact& s) {
    const std::string title = "Stream settings vs. this machine";
    if (s.verdict) {
        const char* heading = "Check before going live";
        // The number picks the heading only. Any number not listed keeps the general heading, and
        // the row is a warning either way.
        switch (s.verdict->first) {
        case 2: heading = "This computer may fall behind"; break;
        case 3: heading = "Encoder may fall behind"; break;
        case 4: heading = "Upload may not keep up"; break;
        case 5: heading = "The disk may fall behind"; break;
        default: break;
        }
        return warning(title, fmt::format("{} — {}", heading, s.verdict->second));
    }
    // A width of 0 means there is no output size to print, so the row passes without a detail.
    if (s.output_width == 0) return ok(title);
    // The rate is a fraction: 30000 over 1001 is 29.97 and prints as 30. A zero denominator prints
    // 0 fps instead of dividing by zero.
    const double fps = s.fps_denominator == 0 ? 0.0 : static_cast<double>(s.fps_numerator) / s.fps_denominator;
    return ok(title, fmt::format("{}x{} at {:.0f} fps — {}", s.output_width, s.output_height, fps,
                                 s.comparable_count != 0 ? "nothing fell behind at these settings before"
                                                         : "no earlier stream at these settings yet"));
}

// Outdated is tested first, so an old plugin gets the update advice even while it is reporting
// levels.
StatusCheck plugin_row(const PluginFact& p) {
    const std::string title = "Korvane Companion Plugin";
    if (p.outdated) {
        // The versions are named only when both are known; otherwise the sentence runs on without
        // them.
        std::string versions = p.installed_version && p.expected_version
                                   ? fmt::format("installed {}, this build expects {}; ", *p.installed_version,
                                                 *p.expected_version)
                                   : std::string();
        return warning(title, fmt::format("Outdated · update in Settings — {}features newer than the installed plugin stay "
                                          "switched off. Quit OBS, then Settings → \"Update plugin now\".",
                                          versions));
    }
    if (!p.reported)
        return warning(title, "Not detected yet — optional. Stage or take a camera/mic/media shot to confirm it (it only "
                              "reports once there's audio to meter); everything else works without it.");
    const std::string version = p.installed_version.value_or("Installed");
    // Levels less than 3 seconds old count as live. Older or absent levels still pass, because the
    // plugin has reported before, and the row calls it idle.
    if (p.seconds_since_levels && *p.seconds_since_levels < 3)
        return ok(title, fmt::format("{} — detected and reporting; Preview-only audio levels are real, not estimated.", version));
    return ok(title, fmt::format("{} — confirmed working this session, currently idle (no audio-capable source is live right "
                                 "now).",
                                 version));
}

// A plain static_cast of a float outside the target's range is undefined behaviour, so the
// conversion goes through the helper.
std::uint32_t to_u32(float value) {
    return saturating::cast<std::uint32_t>(value);
}

StatusCheck canvas_row(const std::optional<std::pair<float, float>>& canvas) {
    const std::string title = "Canvas resolution";
    // Written as "not greater than zero" so that a NaN size is turned away along with zero and
    // negative ones.
    if (!canvas || !(canvas->first > 0) || !(canvas->second > 0))
        return warning(title, "Couldn't confirm — reconnect to refresh.");
    // One factor is widened to 64 bits before multiplying, since two 32-bit sizes can have a
    // product that doesn't fit in 32 bits.
    const std::uint64_t pixels = std::uint64_t{to_u32(canvas->first)} * to_u32(canvas->second);
    // One pixel more than 1920×1080, which is 2,073,600. Full HD itself, upright or lying, gets
    // the plain text below, while 2560×1440 (3,686,400) gets the advice. Both pass.
    if (pixels >= 2'073'601)
        return ok(title, fmt::format("{:.0f}×{:.0f} — above the 1080p standard: streams well only if this computer and its "
                                     "upload keep up (User Manual, chapter 9, Resolution).",
                                     canvas->first, canvas->second));
    return ok(title, fmt::format("{:.0f}×{:.0f} — shot placement adapts automatically (percentage-of-canvas bounds, not raw "
                                 "scale).",
                                 canvas->first, canvas->second));
}

// For information only: every branch passes. Lower case is used just for comparing, and the text
// shows the name as it was given.
StatusCheck renderer_row(const std::optional<std::string>& renderer) {
    const std::string title = "OBS graphics renderer";
    if (!renderer) return ok(title, "Unknown — couldn't read OBS's renderer setting, and nothing depends on it.");
    const std::string lower = lower_case(*renderer);
    if (lower == "opengl") return ok(title, *renderer);
    if (lower == "metal")
        return ok(title, fmt::format("{} — OBS's Metal renderer crashed OBS when a projector was enlarged; Korvane starts its "
                                     "own OBS on OpenGL.",
                                     *renderer));
    return ok(title, fmt::format("{} — Korvane starts its own OBS on OpenGL; nothing else in Korvane depends on it.", *renderer));
}

StatusCheck separate_files_row(const RecordingSetupFact& setup) {
    const std::string title = "Separate files";
    // An empty output mode is handled as Simple, so the encoder is then judged by name below.
    const std::string mode = lower_case(setup.output_mode);
    if (!mode.empty() && mode != "simple")
        return ok(title, "OBS's own encoder — OBS is set to Advanced output, so the files use whatever encoder its "
                         "recording does");
    // Simple output names it "x264", the encoder itself is "obs_x264": either runs on the processor.
    if (setup.encoder.starts_with("x264") || setup.encoder == "obs_x264")
        return warning(title, platform_wording::separate_files_on_processor);
    return ok(title, fmt::format("{} — in hardware, almost no processor", encoder_label(setup.encoder)));
}

StatusCheck render_test_row(const RenderTestFact& test) {
    const std::string title = "Browser sources render";
    // Tested before the result, so a repeated test shows as checking and not with the outcome of
    // the previous run.
    if (test.running) return {title, cs::Checking{}};
    if (!test.result)
        return {title, cs::Neutral{"Runs on connect — runs automatically as soon as Korvane connects to OBS, and again "
                                   "whenever this window is reopened. It is the only check that proves a vdo guest or "
                                   "screen share will actually appear, rather than that a setting looks right."}};
    // In both branches below, verdict 0 is a pass, 1 a failure and any other number means it
    // couldn't be told.
    const auto& [verdict, message] = *test.result;
    // No browser source, and Korvane's own windows show the pages (or fail to: the message says why).
    if (test.shown_by == obs::PagesShownBy::PageHost) {
        if (verdict == 0) return ok(title, fmt::format("In Korvane's windows — {}", message));
        if (verdict == 1) return {title, cs::Failed{message}};
        return warning(title, fmt::format("Couldn't tell — {}", message));
    }
    if (verdict == 0) return ok(title, message);
    // Not a page that failed to paint: nothing is there to paint it. Shows without guests,
    // screen shares or web overlays go on without it.
    if (test.shown_by == obs::PagesShownBy::Nobody) return warning(title, fmt::format("Not installed — {}", message));
    if (verdict == 1) return {title, cs::Failed{fmt::format("Not painting — {}", message)}};
    return warning(title, fmt::format("Couldn't tell — {}", message));
}

StatusCheck scene_sync_row(const SceneSyncFact& sync) {
    // A switched scene collection is tested first, because the scene names compared further down
    // only mean something in the collection Korvane set up.
    const std::string title = "Program/Preview sync";
    if (sync.other_collection)
        return {title, cs::Failed{fmt::format("Scene collection changed · reconnect — OBS switched to '{}', where "
                                              "Korvane's scenes aren't set up. Reconnect to continue; Fix Scenes can't "
                                              "help here.",
                                              *sync.other_collection)}};
    if (!sync.reported) return {title, cs::Checking{}};
    if (sync.as_expected) return ok(title, fmt::format("Program: {} · Preview: {}", sync.program, sync.preview));
    // Reached only when the scenes aren't as expected. The same scene on both sides has a known
    // harmless cause, so it warns, while any other mismatch fails.
    if (sync.program == sync.preview)
        return warning(title, fmt::format("Preview = Program · click a shot or TAKE — '{}' is selected in OBS's Scenes "
                                          "list, so OBS shows it as both Program and Preview. Korvane's own staging is "
                                          "unaffected. Left alone so you can edit sources in OBS; clicking a shot or "
                                          "TAKE clears it.",
                                          sync.program));
    return {title, cs::Failed{fmt::format("Out of step · Fix Scenes if it stays — OBS reports Program: {}, Preview: {}, "
                                          "not what Korvane expects. It corrects itself within about 3 seconds; if it "
                                          "doesn't, use Fix Scenes.",
                                          sync.program, sync.preview)}};
}

// How far OBS's frame rate falls short of what its video settings ask for, and how badly it drops
// frames: 0 fine, 1 warn, 2 fail. The row takes the worse of the two.
int frame_rate_shortfall(double fps, double target_fps) {
    if (target_fps <= 0) return 0;  // before the video settings are known
    // With a target of 60, below 30 fails, from 30 to just under 54 warns, and 54 or more is fine.
    if (fps < target_fps * 0.5) return 2;
    return fps < target_fps * 0.9 ? 1 : 0;
}

// A tenth of the frames or more fails and anything above 1% warns; exactly 1% is still fine.
int dropping_severity(double worse) { return worse >= 0.10 ? 2 : worse > 0.01 ? 1 : 0; }

// `target_fps`: the frame rate OBS's video settings ask for, 0 while unknown.
StatusCheck performance_row(const ObsStatsFact& s, double target_fps) {
    const std::string title = "OBS render performance";
    auto ratio = [](std::uint64_t skipped, std::uint64_t total) {
        // Under 1000 frames the share counts as zero, since a few early drops would weigh too
        // much: 5 skipped of the first 40 would already be 12.5%.
        return total >= 1000 ? static_cast<double>(skipped) / static_cast<double>(total) : 0.0;
    };
    // Render and output losses are judged separately and the worse share counts. The two skipped
    // counts are added up only for the printed total.
    const double worse = std::max(ratio(s.render_skipped, s.render_total), ratio(s.output_skipped, s.output_total));
    const std::uint64_t dropped = s.render_skipped + s.output_skipped;
    auto judged = [&](int severity, std::string detail) {
        if (severity >= 2) return StatusCheck{title, cs::Failed{std::move(detail)}};
        return warning(title, std::move(detail));
    };
    const int dropping = dropping_severity(worse);
    // Judges the lowest recent rate when there is one, so a dip still shows after OBS has
    // recovered: 60 now with a recent low of 28 and a target of 60 is judged as 28 and fails.
    const double judged_fps = std::min(s.fps, s.lowest_recent_fps.value_or(s.fps));
    const int rate = frame_rate_shortfall(judged_fps, target_fps);
    // On equal severity the dropped frames are reported. The frame rate message appears only when
    // it is strictly worse, for example a failing rate beside drops that merely warn.
    if (dropping > 0 && dropping >= rate)
        return judged(dropping, fmt::format("{:.1f}% of frames dropped — {:.0f}% CPU · {:.0f} FPS · {} dropped ({} render of {}, "
                                            "{} output of {}). Sustained dropping is OBS's encoder or render loop struggling; "
                                            "check OBS's own Stats window.",
                                            worse * 100, s.cpu, s.fps, dropped, s.render_skipped, s.render_total,
                                            s.output_skipped, s.output_total));
    if (rate > 0) {
        // The low is mentioned only when it lies more than half a frame under the current rate;
        // otherwise the text would repeat nearly the same number.
        const std::string low = judged_fps < s.fps - 0.5
                                    ? fmt::format(" (as low as {:.0f} in the last 30 seconds)", judged_fps)
                                    : std::string();
        return judged(rate, fmt::format("{:.0f} of {:.0f} FPS{} — {:.0f}% CPU · {} dropped. OBS renders fewer frames than "
                                        "its video settings ask for: close other programs, or lower the output size or "
                                        "frame rate in Preflight › Video.",
                                        s.fps, target_fps, low, s.cpu, dropped));
    }
    // Drops that get this far were too few, or came too early, to be judged, so they are named in
    // a passing row.
    if (dropped != 0)
        return ok(title, fmt::format("{:.0f}% CPU · {:.0f} FPS · {} dropped — within normal range", s.cpu, s.fps, dropped));
    return ok(title, fmt::format("{:.0f}% CPU · {:.0f} FPS · 0 dropped", s.cpu, s.fps));
}

}  // namespace

// Matches the whole id, case included. An id that isn't in the table comes back unchanged, so a
// new encoder still shows under its raw name.
std::string encoder_label(std::string_view encoder) {
    static constexpr std::pair<std::string_view, std::string_view> known[] = {
        {"jim_nvenc", "NVIDIA NVENC H.264"},
        {"obs_nvenc_h264_tex", "NVIDIA NVENC H.264"},
        {"nvenc", "NVIDIA NVENC H.264"},
        {"jim_hevc_nvenc", "NVIDIA NVENC HEVC"},
        {"jim_av1_nvenc", "NVIDIA NVENC AV1"},
        {"ffmpeg_nvenc", "NVIDIA NVENC H.264"},
        {"ffmpeg_vaapi", "VA-API H.264"},
        {"ffmpeg_vaapi_tex", "VA-API H.264"},
        {"hevc_ffmpeg_vaapi_tex", "VA-API HEVC"},
        {"av1_ffmpeg_vaapi_tex", "VA-API AV1"},
        {"obs_qsv11", "Intel QuickSync H.264"},
        {"obs_qsv11_v2", "Intel QuickSync H.264"},
        {"amd_amf_h264", "AMD AMF H.264"},
        {"h264_texture_amf", "AMD AMF H.264"},
        {"com.apple.videotoolbox.videoencoder.ave.avc", "Apple VT H.264 Hardware"},
        {"apple_h264", "Apple VT H.264 Hardware"},
    };
    for (const auto& [id, label] : known)
        if (id == encoder) return std::string(label);
    return std::string(encoder);
}

// Rounds down to whole minutes: 59 seconds gives "0 min" and 5400 gives "1 h 30 min".
std::string recording_duration(std::uint64_t seconds) {
    if (seconds < 3600) return fmt::format("{} min", seconds / 60);
    const std::uint64_t hours = seconds / 3600, rest = seconds % 3600;
    // Less than a full minute left over is dropped, so 3659 seconds reads "1 h" and not "1 h 0
    // min"; 3660 reads "1 h 1 min".
    if (rest <= 59) return fmt::format("{} h", hours);
    return fmt::format("{} h {} min", hours, rest / 60);
}

// Rows still checking and neutral rows are in none of the counts, so the three can add up to fewer
// than the number of rows.
LightCounts count_lights(const std::vector<StatusCheck>& rows) {
    LightCounts counts;
    for (const auto& row : rows) {
        if (std::holds_alternative<cs::Ok>(row.state)) ++counts.passed;
        else if (std::holds_alternative<cs::Warning>(row.state)) ++counts.warnings;
        else if (std::holds_alternative<cs::Failed>(row.state)) ++counts.failed;
    }
    return counts;
}

std::string_view check_icon(const CheckState& state) {
    // Looked up by the variant's index, so the icons must stay in the order in which CheckState
    // lists its alternatives, and an alternative added there needs an icon here.
    static constexpr std::string_view icons[] = {"…", "✓", "⚠", "✗", "–"};
    return icons[state.index()];
}

std::string check_detail(const CheckState& state) {
    return std::visit(
        [](const auto& s) -> std::string {
            using T = std::decay_t<decltype(s)>;
            // Has to be decided at compile time: the other branches read a detail member, in one
            // case an optional one, and would otherwise be compiled for every alternative.
            if constexpr (std::is_same_v<T, cs::Checking>) return {};
            else if constexpr (std::is_same_v<T, cs::Ok>) return s.detail.value_or("");
            else return s.detail;
        },
        state);
}

// Spreads a detail over the places a row can show text. Warnings, failures and neutral rows get a
// head and a tooltip; passed rows are quieter and use the note, their own line or the tooltip,
// depending on length and on `ok_head_with_tip`.
RowTexts row_texts(const CheckState& state, bool ok_head_with_tip) {
    RowTexts texts;
    if (std::holds_alternative<cs::Checking>(state)) return texts;
    const std::string detail = check_detail(state);
    // Only the first separator cuts; later ones stay inside the second part. Without any, both
    // parts are the whole detail, so a warning shows the same text as head and as tooltip.
    const auto cut = detail.find(separator);
    const std::string before(unicode_text::trim(cut == std::string::npos ? std::string_view(detail)
                                                                         : std::string_view(detail).substr(0, cut)));
    const std::string after(unicode_text::trim(cut == std::string::npos ? std::string_view(detail)
                                                                        : std::string_view(detail).substr(cut + separator.size())));
    if (auto* ok = std::get_if<cs::Ok>(&state)) {
        if (!ok->detail) return texts;
        if (!ok_head_with_tip) {
            // Short enough to sit beside the title: "5% CPU · 60 FPS · 0 dropped" is 27 characters
            // and becomes the note. With "12 dropped — within normal range" it is 50 and gets its
            // own line.
            if (scalar_count(detail) <= 34) texts.note = detail;
            else texts.own_line = detail;
        } else if (scalar_count(before) <= 60) {
            texts.note = before;
            // Without a separator the note already holds the whole detail, so the tooltip stays
            // empty rather than repeating it.
            if (cut != std::string::npos) texts.tooltip = after;
        } else {
            // The head alone is too long for a note, so the detail moves to the tooltip uncut.
            texts.tooltip = detail;
        }
        return texts;
    }
    texts.head = before;
    texts.tooltip = after;
    return texts;
}

// The rows come out in the order they are shown in. Facts held as optionals mostly leave their row
// out when unset, while canvas, renderer and performance always add a row and word the unknown
// case themselves.
std::vector<StatusCheck> quick_status_rows(const QuickStatusFacts& f) {
    // While disconnected this is the only row, since the others largely describe a running OBS.
    if (!f.connected) return {{"Connected to OBS", cs::Failed{"Not connected — connect before reviewing."}}};
    std::vector<StatusCheck> rows;
    rows.push_back(ok("Connected to OBS"));
    rows.insert(rows.end(), f.permission_rows.begin(), f.permission_rows.end());
    // Two ways to get no row: the facts weren't gathered, or the list is empty and the helper
    // returns none. The disks below work the same way.
    if (f.destinations)
        if (auto row = destinations_row(*f.destinations, f.landscape_kbps, f.portrait_kbps)) rows.push_back(std::move(*row));
    if (f.disks)
        if (auto row = disk_row(*f.disks, f.separate_files, f.last_recording_rate)) rows.push_back(std::move(*row));
    rows.push_back(stream_settings_row(f.stream_settings));
    if (f.plugin) rows.push_back(plugin_row(*f.plugin));
    rows.push_back(canvas_row(f.canvas));
    if (f.recording_summary) {
        const std::string title = "Recording";
        rows.push_back(f.recording_summary->warning ? warning(title, f.recording_summary->text)
                                                    : ok(title, f.recording_summary->text));
    }
    // Shown only while separate files are switched on, because the encoder matters to this row for
    // that feature alone.
    if (f.recording_setup && f.separate_files) rows.push_back(separate_files_row(*f.recording_setup));
    rows.push_back(renderer_row(f.renderer));
    rows.push_back(render_test_row(f.render_test));
    rows.push_back(scene_sync_row(f.scene_sync));
    // The frame rate is judged once OBS has reported it, against what its video settings ask for.
    const auto& video = f.stream_settings;
    // Without stats the target stays 0, which frame_rate_shortfall takes as nothing to judge. The
    // default stats passed below therefore can't be marked down for their frame rate.
    const double target_fps = f.stats && video.fps_denominator != 0
                                  ? static_cast<double>(video.fps_numerator) / video.fps_denominator
                                  : 0.0;
    rows.push_back(performance_row(f.stats.value_or(ObsStatsFact{}), target_fps));
    // Only a search known to have failed turns this row red; while the answer is unset it doesn't.
    if (f.tools_found && !*f.tools_found)
        rows.push_back({"ffmpeg / ffprobe available", cs::Failed{"Not found — set a path in Settings, or let Korvane "
                                                                 "auto-download it."}});
    else rows.push_back(ok("ffmpeg / ffprobe available"));
    return rows;
}

}  // namespace app
