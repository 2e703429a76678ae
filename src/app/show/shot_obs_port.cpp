// The show model's way to OBS: the shot operations on the real OBS control handle. Without a
// handle the port says that each request was not carried out instead of pretending it was.
#include "app/controllers.h"
#include "app/services.h"
#include "app/show/obs_port_adapter.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

namespace app {

namespace {

// Every operation override ends in refuse and returns nothing, so a caller can't tell from the
// call that the request was dropped; only the log shows it. begin_removal_run and end_removal_run
// aren't overridden, so the base versions run.
class ShotObsNotAvailable final : public ShotObsPort {
public:
    bool is_connected() const override { return false; }
    // ShowModel::move_shot_to_layer takes Preview as the opposite of this, so without a handle
    // scene A counts as Program and scene B as Preview.
    bool program_is_b() const override { return false; }
    Canvas canvas_size() const override { return {}; }

    void create_shot(const Shot& shot, std::optional<CreateOption>) override { refuse("create_shot", shot.input_name); }
    void update_shot_sources(const Shot& shot, std::vector<SceneSide>) override {
        refuse("update_shot_sources", shot.input_name);
    }
    void apply_shot_look(const Shot& shot, std::vector<SceneSide>, std::optional<show::Placement>, bool) override {
        refuse("apply_shot_look", shot.input_name);
    }
    void remove_shot(std::string input, std::optional<ObsItemId>, std::optional<ObsItemId>,
                     std::optional<SecondInput>) override {
        refuse("remove_shot", input);
    }
    void remove_scene_item(std::optional<ObsItemId>, std::optional<ObsItemId>, std::optional<SecondInput>) override {
        refuse("remove_scene_item", "");
    }
    void remove_input(std::string input, std::optional<SecondInput>) override { refuse("remove_input", input); }
    void hide_scene_item(SceneSide, ObsItemId) override { refuse("hide_scene_item", ""); }
    void set_item_transforms(const ShotId&, ObsItemId) override { refuse("set_item_transforms", ""); }
    void apply_masks(const Shot& shot, std::vector<SceneSide>) override { refuse("apply_masks", shot.input_name); }
    void refresh_device_lists(std::string kind) override { refuse("refresh_device_lists", kind); }

private:
    // An empty about drops the space as well: "remove_input" with "Cam 1" logs "remove_input Cam
    // 1: no OBS control handle, nothing sent", while "hide_scene_item" stands alone before the
    // colon.
    static void refuse(const char* what, const std::string& about) {
        diagnostics::log(fmt::format("{}{}{}: no OBS control handle, nothing sent", what, about.empty() ? "" : " ", about));
    }
};

}  // namespace

std::unique_ptr<ShotObsPort> shot_obs_not_available() { return std::make_unique<ShotObsNotAvailable>(); }

// The handle is looked at once, here. A port made while there was none goes on refusing, so a new
// one must be requested after a handle appears.
std::unique_ptr<ShotObsPort> shot_obs_port(ObsControl& obs) {
    if (auto* handle = obs.handle()) return std::make_unique<ObsShotPort>(*handle);
    return shot_obs_not_available();
}

}  // namespace app
