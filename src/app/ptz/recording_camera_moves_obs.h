#pragma once
// A stand-in for OBS behind the camera moves, for tests and the developer tool's scenarios: each
// call becomes one line of `calls` (the staging stand-in's list when given), and the program
// side and connection are the staging stand-in's.
#include "app/ptz/camera_moves.h"
#include "app/desk_hooks/recording_staging_obs.h"

#include <fmt/format.h>

namespace app {

class RecordingCameraMovesObs final : public CameraMovesObs {
public:
    explicit RecordingCameraMovesObs(RecordingStagingObs& staging) : staging_(staging) {}
    // Public and not const, so that a test can try another canvas before the code under test asks
    // for the size.
    std::pair<double, double> canvas = {1920, 1080};

    bool is_connected() const override { return staging_.connected; }
    bool program_is_b() const override { return staging_.program_b; }
    std::pair<double, double> canvas_size() const override { return canvas; }
    void place_ptz_placeholder(ShotId shot, std::uint64_t generation, ObsItemId camera_item,
                               std::shared_ptr<const std::vector<std::uint8_t>> still, std::string caption) override {
        // The picture's bytes stay out of the line: a non-null pointer adds " with its still",
        // even when the vector behind it is empty.
        note(fmt::format("place_ptz_placeholder {} #{} over item {}{}: {}", shot.to_string(), generation, camera_item,
                         still ? " with its still" : "", caption));
    }
    void remove_ptz_placeholders(ShotId shot) override { note("remove_ptz_placeholders " + shot.to_string()); }
    void load_light_sweep(std::string page) override {
        // Only the file name is recorded, so the line is the same whatever folder the page lies
        // in: "/tmp/run/page.html" gives "page.html".
        note("load_light_sweep " + std::filesystem::path(page).filename().string());
    }
    void stinger(bool in) override { note(fmt::format("stinger {}", in ? "in" : "out")); }
    void queue_transition_duration(std::uint64_t milliseconds) override {
        note(fmt::format("transition duration {} ms", milliseconds));
    }
    void settle_still(std::string input) override { note("settle still " + input); }
    void aim_stand_in(std::vector<std::string> inputs, float pan, float tilt) override {
        note(fmt::format("aim stand-in {} at {},{}", fmt::join(inputs, ", "), pan, tilt));
    }
    void camera_to_4k(std::string input, std::vector<Shot> shots) override {
        note(fmt::format("camera to 4K {} ({} shots)", input, shots.size()));
    }
    void live_move(std::string input, SceneSide side, ObsItemId item) override {
        note(fmt::format("live move filters {} on item {} of {}", input, item, side ? "B" : "A"));
    }
    void slot_still(std::string input, ShotId shot, std::uint8_t slot) override {
        note(fmt::format("slot still {} for {} slot {}", input, shot.to_string(), slot));
    }
    void focus_still(std::string input) override { note("focus still " + input); }
    void end_live_move(std::string input, SceneSide side, ObsItemId item,
                       std::optional<std::array<float, 4>> window) override {
        // A window gives its four numbers to three decimals, so {0, 0, 0.5, 1} ends the line with
        // "to 0.000,0.000,0.500,1.000"; without one the line ends in "ended".
        if (window)
            note(fmt::format("live move {} on item {} of {} to {:.3f}", input, item, side ? "B" : "A", fmt::join(*window, ",")));
        else
            note(fmt::format("live move {} on item {} of {} ended", input, item, side ? "B" : "A"));
    }

private:
    void note(std::string line) { staging_.calls.push_back(std::move(line)); }
    RecordingStagingObs& staging_;
};

}  // namespace app
