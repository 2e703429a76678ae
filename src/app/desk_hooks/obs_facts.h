#pragma once
// What the App keeps of the connected OBS's own facts: its video settings, a change of them that
// is under way, and its audio monitoring devices. The event pump keeps them current; panels and
// checks only read them.
#include "app/show/capture_counts.h"
#include "app/show/kept_for_revision.h"
#include "app/status_line.h"
#include "obs/ui_event.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

using VideoSettings = obs::ui_event::VideoSettings;
using MonitoringDevice = obs::ui_event::MonitoringDevice;

// "{}×{}, {} fps" with the base size and the frame rate: whole frames without decimals (within
// 0.005 of a whole number), otherwise two decimals. A denominator of 0 counts as 1.
std::string describe_video(const VideoSettings& video);

// A change of OBS's video asked for and not yet answered: the show to open once OBS took it
// (none: the operator's own choice), when it was asked for, what was asked for, and whether the
// monitors were shown before the change hid them.
struct PendingVideoSwitch {
    std::optional<std::filesystem::path> show_path;
    Clock::time_point asked_at{};
    VideoSettings target;
    bool monitors_were_shown = true;
};

// The operator's choice of OBS's video in the "🎞 OBS video" window: an output size or a frame
// rate; the other values stay as OBS has them.
struct OutputSizeChoice {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct FrameRateChoice {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
};
using VideoChoice = std::variant<OutputSizeChoice, FrameRateChoice>;

// OBS has this long to answer a video change before it counts as failed.
inline constexpr std::chrono::seconds video_switch_answer_limit{10};
inline constexpr const char* video_switch_no_answer = "no answer from OBS";

struct ObsFacts {
    // OBS's video as last reported; `reported_video_settings` is the copy the pre-show checks
    // compare against. Every report sets both.
    std::optional<VideoSettings> video_settings;
    std::optional<VideoSettings> reported_video_settings;
    std::optional<PendingVideoSwitch> pending_video_switch;
    // The reason OBS gave for not taking a requested video change.
    std::optional<std::string> video_switch_error;
    // The Preflight Video tab's six values being edited, set afresh by each report of OBS's video
    // (none before the first), and the error of its last Apply.
    std::optional<VideoSettings> video_edit;
    std::optional<std::string> video_apply_error;
    // OBS's running video outputs as the output poller last listed them (NDI outputs among them).
    std::vector<obs::ui_event::VideoOutput> polled_outputs;

    // OBS's audio monitoring devices in OBS's order, the one in use, and when the frame asks OBS
    // again for the chosen one (none: it has what was chosen, or nothing was chosen).
    std::vector<MonitoringDevice> monitoring_devices;
    std::optional<MonitoringDevice> monitoring_device_current;
    std::optional<Clock::time_point> monitoring_device_retry_at;
    // When a monitor output choice was last sent to OBS.
    std::optional<Clock::time_point> monitor_output_applied_at;

    // The windows and displays OBS can capture, as last listed (none before the first list), and
    // when each show scene's portrait copy was last built ("Korvane A" at 0).
    std::optional<std::vector<obs::DeviceEntry>> capture_windows;
    std::optional<std::vector<obs::DeviceEntry>> capture_displays;
    std::array<std::optional<Clock::time_point>, 2> portrait_scenes_built_at;
    // The screen captures waiting on those lists when last counted, and a mark that asks for a
    // count now (an opened show).
    CaptureCounts capture_counts;
    bool recount_captures = false;
    // The count as the show's revision, the connection and the display list last made it.
    KeptForRevision<CaptureCounts, std::pair<bool, bool>> counted_captures;

    // The camera inputs an earlier run left live on Program, by device: a camera shot of that
    // device uses the input OBS already has rather than a second one.
    std::vector<obs::ui_event::CameraInput> camera_inputs;
};

}  // namespace app
