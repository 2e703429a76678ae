#pragma once
// What staging and TAKE ask of OBS, as one narrow interface. The real OBS command layer is
// adapted to it; a recording stand-in plays OBS in tests and in the developer tool. Every call
// queues work and returns at once; failures come back as events, and the stagings are never
// rolled back because of them.
#include "show_records/live/layers.h"
#include "app/show/obs_port.h"
#include "show_records/source_kinds.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The three lists of one show scene: the staged items, the whole list (bottom first) and the
// items the scene hides.
struct SceneLists {
    std::vector<ObsItemId> staged;
    std::vector<ObsItemId> scene;
    std::vector<ObsItemId> unstaged;
    bool operator==(const SceneLists&) const = default;
};

// A media input restarted from its start time when its shot is staged.
struct MediaRestart {
    std::string input;
    float start_secs = 0.0f;
    bool operator==(const MediaRestart&) const = default;
};

// One shot shown in the Preview scene in place of the row's previous one.
struct StagePreviewRequest {
    ObsItemId main_item = 0;
    std::optional<ObsItemId> background_item;
    std::optional<ObsItemId> old_main_item;
    std::optional<ObsItemId> old_background_item;
    std::vector<ObsItemId> preview_list;
    std::optional<MediaRestart> restart;
    bool operator==(const StagePreviewRequest&) const = default;
};

class StagingObsPort {
public:
    virtual ~StagingObsPort() = default;

    virtual bool is_connected() const = 0;
    virtual bool program_is_b() const = 0;
    // The Sources divider item of a show scene, once the set-up after connecting placed it.
    virtual std::optional<ObsItemId> divider_item(SceneSide side) const = 0;
    // How many scene jobs have been queued so far (a read of the scenes older than that is stale).
    virtual std::uint64_t scene_jobs_queued() const { return 0; }

    // One job restacking the Program scene, then the Preview scene.
    virtual void restack_scene(SceneSide program_side, std::vector<ObsItemId> program_list, SceneSide preview_side,
                               std::vector<ObsItemId> preview_list) = 0;
    virtual void stage_preview(StagePreviewRequest request) = 0;
    virtual void hide_scene_item(SceneSide side, ObsItemId item) = 0;
    virtual void show_scene_item(SceneSide side, ObsItemId item) = 0;
    // The TAKE job: the scene going on air, the other scene, the rows of a row TAKE (none for a
    // whole TAKE) and, for a row TAKE, the Preview that remains.
    virtual void take(SceneLists going_on_air, SceneLists other, std::optional<std::vector<std::size_t>> rows,
                      std::optional<SceneLists> remaining_preview) = 0;
    // The Preview scene shows exactly its staged items, hides the rest and is restacked.
    virtual void resync_preview(SceneLists preview) = 0;
    virtual void remove_input(std::string input) = 0;
    virtual void emit_browser_event(std::string id, std::string command, std::optional<nlohmann::json> value) = 0;
    virtual void set_lower_third_opacity(std::string input, std::optional<std::string> background_input,
                                         float opacity) = 0;
    virtual void set_audio_monitor(std::string input, show::AudioMonitor monitor) = 0;
    // Asks the companion plugin to attach its scene audio taps now (a hint; nothing comes back).
    virtual void rescan_audio_taps() = 0;
    // Plays a media input again from its start time (from the top when that is 0 s).
    virtual void restart_media(MediaRestart restart) = 0;
    // Removes a camera's PTZ placeholder items and inputs from both show scenes.
    virtual void remove_ptz_placeholders(ShotId camera) = 0;
    // An input's volume as a linear gain, at once (outside the scene-job order).
    virtual void set_volume(std::string input, float gain) = 0;
    // A sound file played again from the top at the given level; stopped at once. Both keep the
    // scene-job order.
    virtual void play_sound(std::string input, float level) = 0;
    virtual void stop_sound(std::string input) = 0;
    // A still of a show scene once the expected shots' items show a picture; it comes back as
    // one SceneFrame event carrying `request`.
    virtual void capture_scene_frame(std::uint64_t request, SceneSide side,
                                     std::vector<std::pair<ShotId, ObsItemId>> expected) = 0;
};

}  // namespace app
