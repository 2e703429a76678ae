#pragma once
// What the show model asks of OBS, as one narrow interface: the OBS command layer's shot
// operations and the few facts it keeps (connection, which scene is Program, the canvas). The
// real ObsHandle is adapted to it; tests record the calls. Every call only queues work and
// returns at once; failures come back through the OBS command layer, and the model is never
// rolled back because of them.
#include "show_records/live/layers.h"
#include "show_records/geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// A show scene: false "Korvane A", true "Korvane B".
using SceneSide = bool;
inline constexpr SceneSide scene_a = false;
inline constexpr SceneSide scene_b = true;

// What a committed draft asks of the creation (left to the OBS command layer to read).
struct CreateOption {
    std::optional<ObsItemId> existing_item_a;  // a drafted capture's item already made in "Korvane A"
    bool operator==(const CreateOption&) const = default;
};

struct Canvas {
    float width = 1920.0f;
    float height = 1080.0f;
};

class ShotObsPort {
public:
    virtual ~ShotObsPort() = default;

    virtual bool is_connected() const = 0;
    virtual bool program_is_b() const = 0;
    virtual Canvas canvas_size() const = 0;

    // `shot` is always the OBS-ready form (ShowModel::shot_for_obs).
    virtual void create_shot(const Shot& shot, std::optional<CreateOption> option) = 0;
    // Many new shots at once (a show opened); the OBS command layer batches them.
    virtual void create_shots(const std::vector<Shot>& shots) {
        for (const auto& shot : shots) create_shot(shot, std::nullopt);
    }
    virtual void update_shot_sources(const Shot& shot, std::vector<SceneSide> sides) = 0;
    virtual void apply_shot_look(const Shot& shot, std::vector<SceneSide> sides,
                                 std::optional<show::Placement> placement, bool flag) = 0;
    virtual void remove_shot(std::string input, std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                             std::optional<SecondInput> second) = 0;
    virtual void remove_scene_item(std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                                   std::optional<SecondInput> second) = 0;
    virtual void remove_input(std::string input, std::optional<SecondInput> second) = 0;
    // Around many removals asked at once (a show emptied), so the command layer sends them as one.
    virtual void begin_removal_run() {}
    virtual void end_removal_run() {}
    virtual void hide_scene_item(SceneSide side, ObsItemId item) = 0;
    virtual void set_item_transforms(const ShotId& shot, ObsItemId item_a) = 0;
    // The shot's mask pictures (`mask_image`, `mask_line_images`) onto the sources that show it
    // in the sides; nothing else of the shot is sent.
    virtual void apply_masks(const Shot& shot, std::vector<SceneSide> sides) = 0;
    // `kind`: device_list_cameras or device_list_audio_inputs; the list comes back as a report.
    virtual void refresh_device_lists(std::string kind) = 0;
};

inline constexpr const char* device_list_cameras = "cameras";
inline constexpr const char* device_list_audio_inputs = "audio_inputs";

// "shot-{} view A" / "shot-{} view B": the view source of a shot shown through the companion
// plugin's shared view, on one side.
std::string shot_side_input_name(const ShotId& id, SceneSide side);

}  // namespace app
