#pragma once
// A recording stand-in for the OBS command layer's shot operations (app::ShotObsPort), for unit
// tests of the show model and of staging. It behaves like OBS where the model relies on it:
// - every operation is queued and runs strictly in order when the test calls run_queue();
// - a look job remembers which scene was Program when it was queued and is dropped, as OBS's
//   queue drops it, when a TAKE swapped the scenes first;
// - creating a shot gives it fresh scene-item ids in both scenes (reported in `created`);
// - an input's settings are one for both scenes (as in OBS: updating an input changes it
//   wherever it shows), while each scene keeps its own placement of the input's item; so a test
//   can ask what Program and Preview show.
#include "app/show/obs_port.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class RecordingShotObs : public app::ShotObsPort {
public:
    struct Call {
        std::string op;  // "create_shot", "update_shot_sources", "apply_shot_look", ...
        std::optional<app::Shot> shot;
        std::vector<app::SceneSide> sides;
        std::string input;
        std::optional<app::ObsItemId> item_a;
        std::optional<app::ObsItemId> item_b;
        std::optional<app::SecondInput> second;
        bool program_is_b_when_queued = false;
    };
    struct Created {
        app::ShotId id;
        app::ObsItemId item_a = 0;
        app::ObsItemId item_b = 0;
    };

    bool connected = true;
    bool program_b = false;
    app::Canvas canvas{};

    std::vector<Call> calls;    // every call, in the order made
    std::vector<Call> pending;  // queued, not yet run
    std::vector<Created> created;
    std::vector<std::string> dropped;  // texts of jobs dropped by the TAKE rule
    // Each input's settings as last pushed (input name -> the shot form sent).
    std::map<std::string, app::Shot> inputs;
    // Each scene's placement of an input's item ([0] "Korvane A", [1] "Korvane B").
    std::map<std::string, show::Placement> scene_looks[2];

    bool is_connected() const override { return connected; }
    bool program_is_b() const override { return program_b; }
    app::Canvas canvas_size() const override { return canvas; }

    void create_shot(const app::Shot& shot, std::optional<app::CreateOption>) override {
        queue({"create_shot", shot, {app::scene_a, app::scene_b}});
    }
    void update_shot_sources(const app::Shot& shot, std::vector<app::SceneSide> sides) override {
        queue({"update_shot_sources", shot, std::move(sides)});
    }
    void apply_shot_look(const app::Shot& shot, std::vector<app::SceneSide> sides, std::optional<show::Placement>,
                         bool) override {
        // One job per side, as OBS's command layer queues them.
        for (auto side : sides) queue({"apply_shot_look", shot, {side}});
    }
    void remove_shot(std::string input, std::optional<app::ObsItemId> a, std::optional<app::ObsItemId> b,
                     std::optional<app::SecondInput> second) override {
        queue({"remove_shot", std::nullopt, {}, std::move(input), a, b, std::move(second)});
    }
    void remove_scene_item(std::optional<app::ObsItemId> a, std::optional<app::ObsItemId> b,
                           std::optional<app::SecondInput> second) override {
        queue({"remove_scene_item", std::nullopt, {}, "", a, b, std::move(second)});
    }
    void remove_input(std::string input, std::optional<app::SecondInput> second) override {
        queue({"remove_input", std::nullopt, {}, std::move(input), std::nullopt, std::nullopt, std::move(second)});
    }
    void hide_scene_item(app::SceneSide side, app::ObsItemId item) override {
        queue({"hide_scene_item", std::nullopt, {side}, "", item});
    }
    void set_item_transforms(const app::ShotId&, app::ObsItemId item) override {
        queue({"set_item_transforms", std::nullopt, {}, "", item});
    }
    void apply_masks(const app::Shot& shot, std::vector<app::SceneSide> sides) override {
        queue({"apply_masks", shot, std::move(sides)});
    }
    void refresh_device_lists(std::string kind) override { queue({"refresh_device_lists", std::nullopt, {}, kind}); }

    // A TAKE: the scenes swap roles. Jobs queued before it that follow the drop rule are dropped.
    void take() { program_b = !program_b; }

    // Runs every queued job in order.
    void run_queue() {
        auto jobs = std::move(pending);
        pending.clear();
        for (auto& job : jobs) run(job);
    }

    std::vector<const Call*> calls_of(const std::string& op) const {
        std::vector<const Call*> found;
        for (const auto& call : calls)
            if (call.op == op) found.push_back(&call);
        return found;
    }
    std::optional<show::Placement> program_look(const std::string& input) const { return look(program_b, input); }
    const app::Shot* input_settings(const std::string& input) const {
        auto it = inputs.find(input);
        return it == inputs.end() ? nullptr : &it->second;
    }
    std::optional<show::Placement> preview_look(const std::string& input) const { return look(!program_b, input); }

private:
    std::optional<show::Placement> look(bool side, const std::string& input) const {
        auto it = scene_looks[side ? 1 : 0].find(input);
        if (it == scene_looks[side ? 1 : 0].end()) return std::nullopt;
        return it->second;
    }

    void queue(Call call) {
        call.program_is_b_when_queued = program_b;
        calls.push_back(call);
        pending.push_back(std::move(call));
    }

    void run(const Call& job) {
        if (job.op == "apply_shot_look" && job.program_is_b_when_queued != program_b) {
            dropped.push_back("A scene change sent during a TAKE was dropped: the TAKE came first.");
            return;
        }
        if (job.op == "create_shot") {
            created.push_back({job.shot->id, next_item_++, next_item_++});
            for (auto& looks : scene_looks) looks[job.shot->input_name] = job.shot->placement;
            inputs[job.shot->input_name] = *job.shot;
        } else if (job.op == "update_shot_sources") {
            inputs[job.shot->input_name] = *job.shot;
        } else if (job.op == "apply_shot_look") {
            for (auto side : job.sides) scene_looks[side ? 1 : 0][job.shot->input_name] = job.shot->placement;
        } else if (job.op == "remove_shot" || job.op == "remove_input") {
            inputs.erase(job.input);
            for (auto& looks : scene_looks) looks.erase(job.input);
        }
    }

    app::ObsItemId next_item_ = 1;
};

}  // namespace testing_support
