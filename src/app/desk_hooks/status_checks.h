#pragma once
// Quick Status: "is this machine, and the OBS Korvane drives, ready for a show?", answered from
// facts the rest of Korvane already holds. The rows are rebuilt from scratch on every call and
// never wait for anything: a fact not known yet leaves its row out or shows it as Checking.
#include "obs/pages_shown_by.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

namespace check_state {
struct Checking {};
struct Ok { std::optional<std::string> detail; };
struct Warning { std::string detail; };
struct Failed { std::string detail; };
struct Neutral { std::string detail; };
}  // namespace check_state
using CheckState = std::variant<check_state::Checking, check_state::Ok, check_state::Warning, check_state::Failed,
                                check_state::Neutral>;

struct StatusCheck {
    std::string title;
    CheckState state;
};

// What the lights count: Ok, Warning and Failed rows.
struct LightCounts {
    int passed = 0;
    int warnings = 0;
    int failed = 0;
    bool operator==(const LightCounts&) const = default;
};
LightCounts count_lights(const std::vector<StatusCheck>& rows);

// "✓", "⚠", "✗", "…" or "–" for Ok, Warning, Failed, Checking and Neutral.
std::string_view check_icon(const CheckState& state);
// The detail text of a row, empty for none.
std::string check_detail(const CheckState& state);

// How one row shows its detail: the inline note (muted), the inline head (in the light's
// colour), the tooltip, and a long Ok detail on its own line.
struct RowTexts {
    std::optional<std::string> note;
    std::optional<std::string> head;
    std::optional<std::string> tooltip;
    std::optional<std::string> own_line;
};
RowTexts row_texts(const CheckState& state, bool ok_head_with_tip);

// The facts the checks read; a fact left empty is not known yet.
struct DiskFact {
    std::string label;  // "the startup disk", "the disk OBS records to"
    std::uint64_t free = 0;
};
struct RecordingRateFact {
    std::uint64_t bytes_per_hour = 0;
    std::uint32_t files = 0;
};
struct PluginFact {
    bool outdated = false;
    std::optional<std::string> installed_version;
    std::optional<std::string> expected_version;
    bool reported = false;  // has reported since Korvane started
    std::optional<double> seconds_since_levels;
};
struct ObsStatsFact {
    double cpu = 0;
    double fps = 0;
    std::uint64_t render_skipped = 0, render_total = 0;
    std::uint64_t output_skipped = 0, output_total = 0;
    // The lowest rate of the last half minute: the frame-rate verdict is judged on it, so a rate
    // that swings around a limit gives one verdict, not a new one every few seconds.
    std::optional<double> lowest_recent_fps;
};
struct DestinationFact {
    std::string name;
    bool landscape = true;
    bool portrait = false;
    std::string server;
    bool landscape_key = false;
    bool portrait_key = false;
    std::optional<std::string> stream_extra;
    std::optional<std::uint32_t> max_kbps;
};
// The browser-source render test: running, or its verdict (0 painted, 1 did not paint, 2 any
// other outcome) with its own message.
struct RenderTestFact {
    bool running = false;
    std::optional<std::pair<std::uint8_t, std::string>> result;
    obs::PagesShownBy shown_by = obs::PagesShownBy::BrowserSource;  // whose pages the result speaks of
};
// Program and Preview as OBS last reported them, and whether that is what Korvane expects.
struct SceneSyncFact {
    std::optional<std::string> other_collection;  // OBS switched to this scene collection
    bool reported = false;
    std::string program;
    std::string preview;
    bool as_expected = false;
};
// OBS's recording output as its profile says (once read).
struct RecordingSetupFact {
    std::string output_mode;
    std::string encoder;
};
// The coming stream against the stream history: the history's verdict (the bottleneck it names:
// 2 picture rendering, 3 encoder, 4 upload, 5 disk; and its text), else OBS's output size and
// frame rate and how many earlier streams ran at these settings.
struct StreamSettingsFact {
    std::optional<std::pair<std::uint8_t, std::string>> verdict;
    std::uint32_t output_width = 0, output_height = 0;
    std::uint32_t fps_numerator = 0, fps_denominator = 0;
    std::size_t comparable_count = 0;
};
// What OBS records with, in one line (`warning`: worth a look).
struct RecordingSummaryFact {
    bool warning = false;
    std::string text;
};
struct QuickStatusFacts {
    bool connected = false;
    std::vector<StatusCheck> permission_rows;
    std::optional<std::vector<DiskFact>> disks;  // none: no machine snapshot yet
    bool separate_files = false;
    std::optional<RecordingRateFact> last_recording_rate;
    std::optional<std::pair<float, float>> canvas;  // none: OBS hasn't told it (0 × 0)
    std::optional<PluginFact> plugin;
    std::optional<ObsStatsFact> stats;  // none: zeros, before the first report
    std::optional<RecordingSetupFact> recording_setup;  // none: not read yet
    std::optional<RecordingSummaryFact> recording_summary;  // none: not read yet
    StreamSettingsFact stream_settings;
    std::optional<std::string> renderer;
    RenderTestFact render_test;
    SceneSyncFact scene_sync;
    std::optional<bool> tools_found;  // none: no machine snapshot yet
    // The show's destinations, once the stream keys were read; none: no row.
    std::optional<std::vector<DestinationFact>> destinations;
    std::uint32_t landscape_kbps = 0;
    std::uint32_t portrait_kbps = 6000;
};

// The rows in display order.
std::vector<StatusCheck> quick_status_rows(const QuickStatusFacts& facts);

// A recording encoder's name for people ("NVIDIA NVENC H.264"); the identifier itself when it
// isn't one Korvane knows.
std::string encoder_label(std::string_view encoder);

// "{} min", "{} h" or "{} h {} min" for whole seconds.
std::string recording_duration(std::uint64_t seconds);

}  // namespace app
