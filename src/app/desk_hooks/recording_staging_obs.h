#pragma once
// A stand-in for OBS behind the staging port, for tests and for the developer tool's scenarios.
// It behaves like OBS's command layer where staging relies on it:
// - every call is a job in one ordered queue, run when run_queue() is called (or at once with
//   `run_at_once`);
// - each job remembers the program side when queued and is dropped ("A scene change sent
//   during a TAKE was dropped: the TAKE came first.") when a TAKE flipped it first;
// - each show scene keeps its items in order with their visibility; a restack moves only the
//   items out of order, as OBS's command layer does, and records each "SetSceneItemIndex";
// - the TAKE job flips the program side and reports TakeDone on the event channel.
#include "app/desk_hooks/staging_obs_port.h"
#include "obs/ui_event.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class ShowModel;

class RecordingStagingObs : public StagingObsPort {
public:
    struct SceneItem {
        ObsItemId id = 0;
        bool enabled = false;
        std::string name;
    };

    explicit RecordingStagingObs(obs::UiEventSender events) : events_(std::move(events)) {}

    bool connected = true;
    bool program_b = false;
    std::uint64_t jobs_queued = 0;  // what scene_jobs_queued answers
    bool run_at_once = false;
    std::array<std::optional<ObsItemId>, 2> dividers{};
    std::vector<SceneItem> scenes[2];  // bottom first: [0] "Korvane A", [1] "Korvane B"
    std::vector<std::string> calls;     // the port calls, one line each
    std::vector<std::string> requests;  // what OBS was asked, one line each
    std::vector<std::string> log;       // app-log lines of the jobs

    // Gives every shot of the rows items in both scenes (hidden, from `first` on) and each scene
    // a Sources divider, as OBS holds them after connecting; answers the next free id.
    ObsItemId hold_items_of(std::vector<Layer>& layers, ObsItemId first = 1);
    ObsItemId hold_items_of(ShowModel& show, ObsItemId first = 1);
    // Adds an item at the top of a scene (hidden, as a new shot's items are outside Preview).
    void add_item(SceneSide side, ObsItemId id, std::string name, bool enabled = false);
    // Runs every queued job in order.
    void run_queue();
    std::size_t queued() const { return jobs_.size(); }
    // The items of a scene that are shown, bottom first.
    std::vector<ObsItemId> shown(SceneSide side) const;
    std::vector<ObsItemId> order(SceneSide side) const;

    bool is_connected() const override { return connected; }
    bool program_is_b() const override { return program_b; }
    std::optional<ObsItemId> divider_item(SceneSide side) const override { return dividers[side ? 1 : 0]; }
    std::uint64_t scene_jobs_queued() const override { return jobs_queued; }
    void restack_scene(SceneSide program_side, std::vector<ObsItemId> program_list, SceneSide preview_side,
                       std::vector<ObsItemId> preview_list) override;
    void stage_preview(StagePreviewRequest request) override;
    void hide_scene_item(SceneSide side, ObsItemId item) override;
    void show_scene_item(SceneSide side, ObsItemId item) override;
    void take(SceneLists going_on_air, SceneLists other, std::optional<std::vector<std::size_t>> rows,
              std::optional<SceneLists> remaining_preview) override;
    void resync_preview(SceneLists preview) override;
    void remove_input(std::string input) override;
    void emit_browser_event(std::string id, std::string command, std::optional<nlohmann::json> value) override;
    void set_lower_third_opacity(std::string input, std::optional<std::string> background_input, float opacity) override;
    void set_audio_monitor(std::string input, show::AudioMonitor monitor) override;
    void rescan_audio_taps() override;
    void restart_media(MediaRestart restart) override;
    void remove_ptz_placeholders(ShotId camera) override;
    void set_volume(std::string input, float gain) override;
    void play_sound(std::string input, float level) override;
    void stop_sound(std::string input) override;
    void capture_scene_frame(std::uint64_t request, SceneSide side,
                             std::vector<std::pair<ShotId, ObsItemId>> expected) override;

    // The scene's name as OBS knows it.
    static const char* scene_name(SceneSide side) { return side ? "Korvane B" : "Korvane A"; }

private:
    struct Job {
        bool stamp = false;
        bool follows_take_rule = true;
        std::function<void()> run;
    };
    void queue(std::string call, std::function<void()> run, bool follows_take_rule = true);
    void restack(SceneSide side, const std::vector<ObsItemId>& list);
    void set_enabled(SceneSide side, ObsItemId item, bool enabled);
    void apply(SceneSide side, const SceneLists& lists);

    obs::UiEventSender events_;
    std::vector<Job> jobs_;
};

}  // namespace app
