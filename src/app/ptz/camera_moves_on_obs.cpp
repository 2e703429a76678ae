// The camera moves' OBS work on the App's OBS control handle.
#include "app/ptz/camera_moves_on_obs.h"

#include "app/show/obs_shot_form.h"
#include "obs/guest_sources.h"
#include "obs/live_move_end.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/ptz_in_obs.h"
#include "obs/shots/stand_in_input.h"
#include "obs/stills.h"
#include "obsws/client.h"

namespace app {

namespace {

// The arguments are taken by value so they live in the coroutine's own frame: the client that is
// dereferenced and the input names stay valid while the glide is suspended.
boost::asio::awaitable<void> glide_stand_in(obs::ClientRef client, std::vector<std::string> inputs, float pan, float tilt,
                                            std::uint64_t aim) {
    co_await obs::glide_stand_in_aim(*client, std::move(inputs), pan, tilt, aim);
}

// Adapter that turns the camera moves' own types into the calls of the OBS side. It keeps a
// reference to the handle and owns nothing, so the handle must outlive the object.
class CameraMovesOnHandle final : public CameraMovesObs {
public:
    explicit CameraMovesOnHandle(obs::ObsHandle& handle) : handle_(handle) {}

    bool is_connected() const override { return handle_.is_connected(); }
    bool program_is_b() const override { return handle_.program_is_b(); }
    std::pair<double, double> canvas_size() const override {
        auto canvas = handle_.canvas_size();
        return {canvas.width, canvas.height};
    }
    void place_ptz_placeholder(ShotId shot, std::uint64_t generation, ObsItemId camera_item,
                               std::shared_ptr<const std::vector<std::uint8_t>> still, std::string caption) override {
        obs::place_ptz_placeholder(handle_, shot.bytes, generation, camera_item, std::move(still), std::move(caption));
    }
    void remove_ptz_placeholders(ShotId shot) override { obs::remove_ptz_placeholders(handle_, shot.bytes); }
    void load_light_sweep(std::string page) override { obs::place_move_cover(handle_, std::move(page)); }
    void stinger(bool in) override { obs::emit_stinger_event(handle_, in); }
    void queue_transition_duration(std::uint64_t milliseconds) override {
        handle_.queue_transition_duration(static_cast<std::int64_t>(milliseconds));
    }
    void settle_still(std::string input) override { obs::ptz_snapshot_png(handle_, std::move(input)); }
    // Without a client or without inputs nothing is spawned and no aim value is drawn. The aim
    // value is taken here rather than inside the task, so it belongs to this call and not to the
    // moment the task first runs.
    void aim_stand_in(std::vector<std::string> inputs, float pan, float tilt) override {
        auto client = handle_.client();
        if (!client || inputs.empty()) return;
        const auto aim = obs::next_stand_in_aim();
        // The lambda captures copies because this method returns without waiting for the task.
        handle_.runtime().spawn("stand-in aim",
                                [client, inputs, pan, tilt, aim] { return glide_stand_in(client, inputs, pan, tilt, aim); });
    }

    void camera_to_4k(std::string input, std::vector<Shot> shots) override {
        std::vector<obs::ObsShot> ready;
        for (const auto& shot : shots) ready.push_back(to_obs_shot(shot));
        obs::ptz_camera_to_4k(handle_, std::move(input), std::move(ready));
    }
    // The side becomes a scene index: false gives 0 and true gives 1.
    // CameraMoves::prepare_camera_inputs passes false together with item_a, so the side and the
    // item must be chosen as a pair.
    void live_move(std::string input, SceneSide side, ObsItemId item) override {
        obs::live_move(handle_, std::move(input), side ? 1 : 0, item);
    }
    // The shot travels as the two-word key of slot_still_key and the slot as a small number beside
    // it; CameraMoves::keep_slot_still turns such a key back into the shot.
    void slot_still(std::string input, ShotId shot, std::uint8_t slot) override {
        obs::ptz_snapshot(handle_, std::move(input), slot_still_key(shot), slot);
    }
    void focus_still(std::string input) override { obs::ptz_snapshot_jpg(handle_, std::move(input)); }
    void end_live_move(std::string input, SceneSide side, ObsItemId item,
                       std::optional<std::array<float, 4>> window) override {
        obs::end_live_move(handle_, std::move(input), side ? 1 : 0, item, window);
    }

private:
    obs::ObsHandle& handle_;
};

}  // namespace

std::unique_ptr<CameraMovesObs> camera_moves_on_handle(obs::ObsHandle& handle) {
    return std::make_unique<CameraMovesOnHandle>(handle);
}

}  // namespace app
