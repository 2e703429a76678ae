#pragma once
// The autofocus sweep of a camera's view: the focus steps through nine values, a still is
// measured at each inside the view's focus box, and each pass narrows around the sharpest until
// the steps are at most 4 apart. A first pass whose sharpest value sits at its end looks once
// over the camera's whole range. The camera ends at the sharpest focus; the PTZ editor's Save
// keeps it with the view.
//
//     app::FocusSweeps sweeps(send_lens, status);
//     sweeps.start(app::FocusSweepStart{...}, now);
//     if (auto source = sweeps.still_due(now)) ask_jpeg_still(*source);   // every frame
//     sweeps.take_still(source, picture, now);                           // when it arrives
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
#include <variant>
#include <vector>

namespace app {

struct FocusSweepStart {
    std::string source;  // the shot's OBS input, whose stills are measured
    ShotId shot;
    ptz::UsbCameraId camera;
    std::uint8_t view = 0;  // 0 Home, 1 to 4 the preset
    std::uint16_t focus_low = 0;
    std::uint16_t focus_high = 0;
    std::array<float, 4> box{0, 0, 1, 1};  // x, y, width, height in 0..1 of the picture
    bool oval = false;
    std::optional<std::uint16_t> focus_now;  // where the lens is; the first pass looks around it
    std::optional<std::uint16_t> focus_before;  // the lens to go back to when stopped; none: autofocus
};

struct FocusSweep {
    using Time = std::chrono::steady_clock::time_point;
    FocusSweepStart start;
    std::vector<std::uint16_t> steps;                      // of the current pass
    std::vector<std::pair<std::uint16_t, float>> samples;  // (focus, sharpness) of the pass so far
    std::size_t index = 0;
    std::uint64_t frames = 0;  // over all passes
    unsigned passes = 1;
    Time next_still_at;
    Time accept_from;  // a still that arrives earlier was asked for before this step settled
    Time started;
    bool waiting = false;
    bool widen_allowed = false;
    bool widened = false;
    std::uint8_t lost_stills = 0;
};

// What a finished pass leads to: another pass over these steps, or the end.
struct SweepPass {
    std::vector<std::uint16_t> steps;
    bool widens = false;
    bool operator==(const SweepPass&) const = default;
};
struct SweepDone {
    bool operator==(const SweepDone&) const = default;
};
using SweepDecision = std::variant<SweepPass, SweepDone>;

// The first pass: nine values over a quarter of the range around the lens's focus (all of a
// range too short for that); true when the pass leaves room to widen.
std::pair<std::vector<std::uint16_t>, bool> first_sweep_pass(std::uint16_t low, std::uint16_t high,
                                                             std::optional<std::uint16_t> focus_now);
// After a pass: widen once over [low, high] when its sharpest is at an end of a 9-step pass;
// else narrow to 7 steps around the sharpest while the steps were more than 4 apart; else done.
SweepDecision next_sweep_pass(const std::vector<std::uint16_t>& steps,
                              const std::vector<std::pair<std::uint16_t, float>>& samples, std::uint16_t low,
                              std::uint16_t high, bool widen_allowed, bool widened);

class FocusSweeps {
public:
    using Time = FocusSweep::Time;
    using SendLens = std::function<void(const ptz::UsbCameraId&, std::optional<std::uint16_t>)>;
    using Status = std::function<void(const std::string&)>;

    FocusSweeps(SendLens send_lens, Status status) : send_lens_(std::move(send_lens)), status_(std::move(status)) {}

    // Replaces a sweep in progress without sending anything back; the first value goes out.
    void start(FocusSweepStart start, Time now);
    const std::optional<FocusSweep>& sweep() const { return sweep_; }
    // The source whose still is due now; the sweep waits for it from here on.
    std::optional<std::string> still_due(Time now);
    // The still in flight never came back: asked again, and after three the sweep gives up.
    void still_lost(Time now);
    void take_still(const std::string& source, const obs::StillPicture& still, Time now);
    // Stopped, or its editor closed: the lens goes back to what it was before the sweep.
    void stop_restoring();

private:
    void send(std::uint16_t focus) { send_lens_(sweep_->start.camera, focus); }
    void finish(Time now);

    SendLens send_lens_;
    Status status_;
    std::optional<FocusSweep> sweep_;
};

}  // namespace app
