#pragma once
// A show model with a staging desk and a cue desk on the recording OBS stand-in, a clock the
// test steps, and the status lines the desks report.
#include "app/show/show_model.h"
#include "app/cues/cue_desk.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "app/staging/scenario.h"
#include "app/staging/staging_desk.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace staging_test {

class Hooks : public app::CueAnsweringHooks {
public:
    std::vector<std::string> statuses;
    std::vector<std::string> logs;
    std::vector<std::string> milestones;
    std::vector<app::ShotId> cue_shots;
    int live_moves_ended = 0;
    int next_cue_opened = 0;
    int name_bands_rebuilt = 0;
    int leftovers_reconciled = 0;

    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
    void log(const std::string& text) override { logs.push_back(text); }
    void end_live_moves() override { ++live_moves_ended; }
    void guest_name_banners() override { ++name_bands_rebuilt; }
    void reconcile_leftover_shots() override { ++leftovers_reconciled; }
    void send_setup_milestone(const std::string& stage) override { milestones.push_back(stage); }
    void open_next_cue() override {
        ++next_cue_opened;
        CueAnsweringHooks::open_next_cue();
    }
    bool cue_uses_shot(const app::ShotId& id) const override {
        return std::find(cue_shots.begin(), cue_shots.end(), id) != cue_shots.end() ||
               CueAnsweringHooks::cue_uses_shot(id);
    }
    std::string last() const { return statuses.empty() ? std::string() : statuses.back(); }
};

class StagingFixture : public ::testing::Test {
protected:
    std::shared_ptr<obs::UiEventChannel> channel = std::make_shared<obs::UiEventChannel>();
    testing_support::RecordingShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    Hooks hooks;
    app::StagingClock::time_point clock{std::chrono::hours(1)};
    app::StagingDesk desk{model, obs, hooks, [this] { return clock; }};
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues{model, desk, obs, cue_hooks};

    StagingFixture() { hooks.cues = &cues; }
    app::ObsItemId next_item = 100;

    // Plain rows with descending priority (the first row stacks on top, as new rows go below).
    void plain_rows(std::size_t n) {
        std::vector<app::Layer> rows;
        for (std::size_t i = 0; i < n; ++i) {
            app::Layer layer;
            layer.name = "Layer " + std::to_string(i + 1);
            layer.priority = static_cast<std::int64_t>(n - i);
            rows.push_back(layer);
        }
        model.set_layers(std::move(rows));
    }

    // A shot on a row that OBS has created: items in both scenes, hidden.
    const app::Shot& add(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Image) {
        auto shot = app::Shot::make(name, kind, "");
        shot.item_a = next_item++;
        shot.item_b = next_item++;
        obs.add_item(app::scene_a, *shot.item_a, name);
        obs.add_item(app::scene_b, *shot.item_b, name);
        model.add_shot(row, shot);
        return model.layers.at(row).shots.back();
    }
    void add_dividers() {
        obs.dividers = {1, 2};
        obs.add_item(app::scene_a, 1, "divider");
        obs.add_item(app::scene_b, 2, "divider");
    }
    // A whole-layout group on a row whose parts play the first shot of the given rows, in order.
    const app::LayoutGroup& add_group(std::string preset, std::size_t layer,
                                const std::vector<std::pair<show::LayoutPart, std::size_t>>& parts) {
        app::LayoutGroup group;
        group.name = preset;
        group.preset = std::move(preset);
        group.layer = layer;
        for (const auto& [part, row] : parts) {
            app::GroupPart p;
            p.part = part;
            p.shot = id(row, 0);
            group.parts.push_back(p);
            group.order.push_back(part);
        }
        model.add_group(group);
        return model.layout_groups.back();
    }
    app::ShotId id(std::size_t row, std::size_t index) const { return model.layers.at(row).shots.at(index).id; }
    // Runs the OBS queue and the event pump, as frames do.
    void settle() {
        obs.run_queue();
        desk.pump(*channel);
        obs.run_queue();
    }
    app::SceneSide program_side() const { return obs.program_b; }
};

}  // namespace staging_test
