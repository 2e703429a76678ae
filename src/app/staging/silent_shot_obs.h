#pragma once
// A shot port that carries nothing out: for running the staging code where the shots' own OBS
// work does not matter (the developer tool's scenarios, benchmarks). Always connected; the
// program side is whatever `program_b` says.
#include "app/show/obs_port.h"

namespace app {

class SilentShotObs : public ShotObsPort {
public:
    bool program_b = false;
    Canvas canvas{};  // 1920 × 1080 unless a caller sets another
    bool is_connected() const override { return true; }
    bool program_is_b() const override { return program_b; }
    Canvas canvas_size() const override { return canvas; }
    void create_shot(const Shot&, std::optional<CreateOption>) override {}
    void update_shot_sources(const Shot&, std::vector<SceneSide>) override {}
    void apply_shot_look(const Shot&, std::vector<SceneSide>, std::optional<show::Placement>, bool) override {}
    void remove_shot(std::string, std::optional<ObsItemId>, std::optional<ObsItemId>, std::optional<SecondInput>) override {}
    void remove_scene_item(std::optional<ObsItemId>, std::optional<ObsItemId>, std::optional<SecondInput>) override {}
    void remove_input(std::string, std::optional<SecondInput>) override {}
    void hide_scene_item(SceneSide, ObsItemId) override {}
    void set_item_transforms(const ShotId&, ObsItemId) override {}
    void apply_masks(const Shot&, std::vector<SceneSide>) override {}
    void refresh_device_lists(std::string) override {}
};

}  // namespace app
