#pragma once
// The show model's OBS port on the real OBS command layer: every call turns the OBS-ready shot
// into the OBS layer's copy and queues the matching shot operation on the handle.
//
//     app::ObsShotPort port(*obs_handle);
//     app::ShowModel model(port, services);
#include "app/show/obs_port.h"

#include <memory>

namespace obs {
class ObsHandle;
class ShotRemovals;
}

namespace app {

class ObsShotPort final : public ShotObsPort {
public:
    explicit ObsShotPort(obs::ObsHandle& handle);

    bool is_connected() const override;
    bool program_is_b() const override;
    Canvas canvas_size() const override;

    void create_shot(const Shot& shot, std::optional<CreateOption> option) override;
    void create_shots(const std::vector<Shot>& shots) override;
    void update_shot_sources(const Shot& shot, std::vector<SceneSide> sides) override;
    void apply_shot_look(const Shot& shot, std::vector<SceneSide> sides, std::optional<show::Placement> placement,
                         bool flag) override;
    void remove_shot(std::string input, std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                     std::optional<SecondInput> second) override;
    void remove_scene_item(std::optional<ObsItemId> item_a, std::optional<ObsItemId> item_b,
                           std::optional<SecondInput> second) override;
    void remove_input(std::string input, std::optional<SecondInput> second) override;
    void begin_removal_run() override;
    void end_removal_run() override;
    void hide_scene_item(SceneSide side, ObsItemId item) override;
    void set_item_transforms(const ShotId& shot, ObsItemId item_a) override;
    void apply_masks(const Shot& shot, std::vector<SceneSide> sides) override;
    void refresh_device_lists(std::string kind) override;

private:
    obs::ObsHandle* handle_;
    // Shots removed one after another share their jobs (a show emptied goes in a few).
    std::shared_ptr<obs::ShotRemovals> removals_;
};

}  // namespace app
