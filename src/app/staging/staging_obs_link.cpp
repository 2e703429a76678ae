// Staging and TAKE on the App's OBS control handle: each call becomes the handle's scene job or
// task of the same name, so staging, restacks and TAKEs keep the one queue order.
#include "app/staging/staging_obs_link.h"

#include "obs/companion_vendor.h"
#include "obs/look_commands.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/plugin_commands.h"
#include "obs/ptz_in_obs.h"
#include "obs/scene_plan.h"
#include "obs/scene_stills.h"
#include "obsws/client.h"



namespace app {

namespace {

// Takes the lists by value and moves each vector into the plan, so a caller that passes a moved
// SceneLists copies nothing. Staged items are the ones to show, unstaged the ones to hide, and
// scene is the stacking order.
obs::ScenePlan plan_of(SceneLists lists) {
    obs::ScenePlan plan;
    plan.show = std::move(lists.staged);
    plan.hide = std::move(lists.unstaged);
    plan.order = std::move(lists.scene);
    return plan;
}

// Adapter that owns nothing: it holds a reference to the handle and keeps no state of its own.
// Most methods forward at once; the rest first turn the app's types into the obs types that the
// handle or the free functions in obs take.
class ObsHandleStaging final : public StagingObsPort {
public:
    explicit ObsHandleStaging(obs::ObsHandle& handle) : handle_(handle) {}

    bool is_connected() const override { return handle_.is_connected(); }
    bool program_is_b() const override { return handle_.program_is_b(); }
    std::optional<ObsItemId> divider_item(SceneSide side) const override { return handle_.divider_item(side); }
    // A momentary reading of the handle's counter; a job queued just afterwards is not in it.
    std::uint64_t scene_jobs_queued() const override { return handle_.scene_job_count()->queued.load(); }

    void restack_scene(SceneSide program_side, std::vector<ObsItemId> program_list, SceneSide preview_side,
                       std::vector<ObsItemId> preview_list) override {
        handle_.restack_scene(program_side, std::move(program_list), preview_side, std::move(preview_list));
    }
    void stage_preview(StagePreviewRequest request) override {
        // The restart is rebuilt field by field as the obs type. A request without one passes an
        // empty optional on, so no restart is made up here.
        std::optional<obs::MediaRestart> restart;
        if (request.restart) restart = obs::MediaRestart{request.restart->input, request.restart->start_secs};
        handle_.stage_preview(request.main_item, request.background_item, request.old_main_item,
                              request.old_background_item, std::move(request.preview_list), std::move(restart));
    }
    void hide_scene_item(SceneSide side, ObsItemId item) override { handle_.hide_scene_item(side, item); }
    void show_scene_item(SceneSide side, ObsItemId item) override { handle_.show_scene_item(side, item); }
    void take(SceneLists going_on_air, SceneLists other, std::optional<std::vector<std::size_t>> rows,
              std::optional<SceneLists> remaining_preview) override {
        // An absent remaining_preview stays absent and does not turn into an empty plan, so the
        // handle can tell "no next Preview given" from "a Preview with nothing in it".
        std::optional<obs::ScenePlan> next_preview;
        if (remaining_preview) next_preview = plan_of(std::move(*remaining_preview));
        handle_.take(plan_of(std::move(going_on_air)), plan_of(std::move(other)), std::move(rows),
                     std::move(next_preview));
    }
    void resync_preview(SceneLists preview) override { handle_.resync_preview(plan_of(std::move(preview))); }
    void remove_input(std::string input) override { handle_.remove_input(std::move(input)); }

    void emit_browser_event(std::string id, std::string command, std::optional<nlohmann::json> value) override {
        obs::emit_browser_event(handle_, std::move(id), std::move(command), std::move(value));
    }

    void set_lower_third_opacity(std::string input, std::optional<std::string> background_input,
                                 float opacity) override {
        obs::set_lower_third_opacity(handle_, std::move(input), std::move(background_input), opacity);
    }

    void set_audio_monitor(std::string input, show::AudioMonitor monitor) override {
        handle_.set_audio_monitor(std::move(input), monitor);
    }

    void rescan_audio_taps() override {
        // Without a client there is nobody to ask, so the rescan is dropped silently and not kept
        // for later.
        auto client = handle_.client();
        if (!client) return;
        // The task captures its own copy of client and neither this object nor handle_, so it does
        // not depend on the port still existing when it runs.
        handle_.runtime().spawn("rescan_now", [client]() -> boost::asio::awaitable<void> {
            // Both strings are locals of the coroutine and live in its frame, so they last across
            // the co_await below. The reply is discarded: a failed rescan is not reported from
            // here.
            std::string vendor(obs::plugin_vendor);
            std::string type = "rescan_now";
            (void)co_await client->call_vendor(vendor, type);
        });
    }

    void restart_media(MediaRestart restart) override {
        // A start above zero needs a seek to that position, while zero or less is a plain restart.
        // With start_secs 12.5 the input goes to seek_media at 12.5; with 0 it goes to
        // restart_media and the number is not used.
        if (restart.start_secs > 0.0f)
            handle_.seek_media({obs::MediaSeek{std::move(restart.input), restart.start_secs, true}});
        else
            handle_.restart_media(std::move(restart.input));
    }

    void remove_ptz_placeholders(ShotId camera) override { obs::remove_ptz_placeholders(handle_, camera.bytes); }
    void set_volume(std::string input, float gain) override { handle_.set_volume(std::move(input), gain); }
    void play_sound(std::string input, float level) override { handle_.play_sound(std::move(input), level); }
    void stop_sound(std::string input) override { handle_.stop_sound(std::move(input)); }
    void capture_scene_frame(std::uint64_t request, SceneSide side,
                             std::vector<std::pair<ShotId, ObsItemId>> expected) override {
        // Each pair becomes an ExpectedShot carrying the raw bytes of the shot's id, in the order
        // given. The request number is passed on unchanged with them.
        std::vector<obs::ExpectedShot> shots;
        for (const auto& [shot, item] : expected) shots.push_back({shot.bytes, item});
        obs::capture_scene_frame(handle_, request, side, std::move(shots));
    }

private:
    // Not owned. The handle has to outlive this object, as every call goes through the reference.
    obs::ObsHandle& handle_;
};

}  // namespace

// The caller owns the returned port but not what it points at: the handle must stay alive until
// the port is destroyed.
std::unique_ptr<StagingObsPort> staging_obs_on_handle(obs::ObsHandle& handle) {
    return std::make_unique<ObsHandleStaging>(handle);
}

}  // namespace app
