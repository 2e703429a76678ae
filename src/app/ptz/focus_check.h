#pragma once
// The focus check: when a camera arrives at a slot whose focus was saved, seven values around
// the saved focus are tried, a still is measured at each, and the camera keeps the sharpest.
// A still that never comes back is asked again; after three lost stills the check gives up and
// the camera gets its saved focus back.
//
//     app::FocusChecks checks(send_lens, status);
//     checks.start(app::FocusCheckStart{...}, now);
//     if (auto source = checks.still_due(now)) ask_jpeg_still(*source);   // every frame
//     checks.take_still(source, picture, now);                           // when it arrives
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

// What a check starts from: the slot's saved focus and focus box, the camera's focus range.
struct FocusCheckStart {
    std::string source;  // the shot's OBS input, whose stills are measured
    ShotId shot;
    ptz::UsbCameraId camera;
    std::uint8_t slot = 0;
    std::uint16_t saved_focus = 0;
    std::uint16_t focus_min = 0;
    std::uint16_t focus_max = 0;
    std::array<float, 4> box{};
    bool oval = false;
};

struct FocusCheck {
    using Time = std::chrono::steady_clock::time_point;
    FocusCheckStart start;
    std::vector<std::uint16_t> values;                     // of the current pass
    std::vector<std::pair<std::uint16_t, float>> results;  // (focus, sharpness) of the pass so far
    Time next_still_at;
    Time asked_at;
    Time started;
    std::size_t index = 0;
    unsigned frames = 0;
    bool waiting = false;
    std::uint8_t recentres = 0;
    std::uint8_t lost_stills = 0;
};

inline constexpr std::uint8_t focus_stills_lost_at_most = 3;

class FocusChecks {
public:
    using Time = FocusCheck::Time;
    using SendLens = std::function<void(const ptz::UsbCameraId&, std::optional<std::uint16_t>)>;
    using Status = std::function<void(const std::string&)>;

    FocusChecks(SendLens send_lens, Status status) : send_lens_(std::move(send_lens)), status_(std::move(status)) {}

    // Replaces a check in progress without sending anything back; the first value goes out.
    void start(FocusCheckStart start, Time now);
    const std::optional<FocusCheck>& check() const { return check_; }

    // The source whose still is due now; the check waits for it from here on.
    std::optional<std::string> still_due(Time now);
    // The still in flight never came back.
    void still_lost(Time now);
    void take_still(const std::string& source, const obs::StillPicture& still, Time now);
    // The camera went on air: it keeps the sharpest value of the pass (the saved focus when
    // nothing was measured yet), silently.
    void end_on_air();
    // The editor closed or a focus map starts: the saved focus goes back.
    void end_restoring();

private:
    void send(std::uint16_t focus) { send_lens_(check_->start.camera, focus); }
    std::uint16_t sharpest_so_far() const;

    SendLens send_lens_;
    Status status_;
    std::optional<FocusCheck> check_;
};

// "Home" for slot 0, "preset {}" for the others.
std::string focus_slot_label(std::uint8_t slot);

}  // namespace app
