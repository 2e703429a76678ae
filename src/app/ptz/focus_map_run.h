#pragma once
// The focus map of a camera's slot: three reference stills find the areas of the picture that
// move by themselves, then the focus steps from near to far through 24 values and, for each of
// the 40 areas (8 × 5), the value at which it was sharpest is kept. At the end the camera is
// focused from the new map at the slot's focus point.
//
//     app::FocusMapRuns runs(send_lens, finished);
//     runs.start(app::FocusMapStart{...}, now);
//     if (auto source = runs.still_due(now)) ask_jpeg_still(*source);   // every frame
//     runs.take_still(source, picture, now);                           // when it arrives
#include "show_records/live/shot_id.h"
#include "obs/ui_event.h"
#include "ptz/camera_id.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

inline constexpr std::size_t focus_map_areas = 40;  // 8 columns × 5 rows
inline constexpr std::size_t focus_map_steps = 24;
using AreaFigures = std::array<float, focus_map_areas>;

struct FocusMapStart {
    std::string source;  // the shot's OBS input, whose stills are measured
    ShotId shot;
    ptz::UsbCameraId camera;
    std::uint8_t slot = 0;
    std::uint16_t focus_min = 0;
    std::uint16_t focus_max = 0;
    std::optional<std::uint16_t> focus_before;  // the lens before the run; none: autofocus
    std::pair<float, float> focus_point{0.5f, 0.5f};  // where the camera focuses from the map at the end
};

struct FocusMapRun {
    using Time = std::chrono::steady_clock::time_point;
    FocusMapStart start;
    std::vector<std::uint16_t> steps;
    std::size_t index = 0;
    unsigned references_left = 3;
    std::vector<float> last_grid;
    std::array<std::optional<float>, focus_map_areas> movement{};
    std::vector<std::pair<std::uint16_t, AreaFigures>> samples;
    Time next_still_at;
    Time asked_at;
    Time started;
    bool waiting = false;
};

// A finished run: the map, and the line that says how it went.
struct FocusMapResult {
    ShotId shot;
    std::uint8_t slot = 0;
    std::vector<std::uint16_t> map;
    std::string summary;  // "{} of 40 areas read, {} moving left out, {} frames in {:.1} s"
};

class FocusMapRuns {
public:
    using Time = FocusMapRun::Time;
    using SendLens = std::function<void(const ptz::UsbCameraId&, std::optional<std::uint16_t>)>;
    using Finished = std::function<void(FocusMapResult)>;

    FocusMapRuns(SendLens send_lens, Finished finished) : send_lens_(std::move(send_lens)), finished_(std::move(finished)) {}

    // Replaces a run in progress; the camera goes to the nearest focus first.
    void start(FocusMapStart start, Time now);
    const std::optional<FocusMapRun>& run() const { return run_; }
    // The source whose still is due now; the run waits for it from here on.
    std::optional<std::string> still_due(Time now);
    // The still in flight never came back: it is asked again.
    void still_lost() {
        if (run_) run_->waiting = false;
    }
    void take_still(const std::string& source, const obs::StillPicture& still, Time now);
    // Stopped, or its editor closed: the focus goes back to what it was before the run.
    void stop_restoring();

private:
    void finish(Time now);

    SendLens send_lens_;
    Finished finished_;
    std::optional<FocusMapRun> run_;
};

// The sharpness of each of the 40 areas (the variance of the Laplacian of the luma); zeros for
// a still below 8 × 8 pixels or with too few bytes.
AreaFigures area_sharpness(const obs::StillPicture& still);
// The mean luma of every 8 × 8 block, row by row; empty for a still below 8 × 8 or short.
std::vector<float> block_grid(const obs::StillPicture& still);
// Per area, the mean absolute difference between two block grids of a still of that size;
// zeros when the grids do not match.
AreaFigures area_movement(const std::vector<float>& before, const std::vector<float>& now, std::uint32_t width,
                          std::uint32_t height);
// Per area the focus value at which it was sharpest (0xFFFF when it has no samples), and the
// areas that moved (movement above 6) left out; the second value counts those.
std::pair<std::vector<std::uint16_t>, std::size_t> focus_map_of(const FocusMapRun& run);

}  // namespace app
