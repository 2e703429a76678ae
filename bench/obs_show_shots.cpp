// A show's shots made in the real OBS with the companion plugin: the OBS command layer's
// create_shots (what opening a show calls, through the show model's OBS port; the App's own
// work around it is left out, obs_app_show_open times that) against a bare
// client that sends the same inputs and scene items ("Korvane A" hidden, "Korvane B" hidden) in
// request batches of the same size, in the same run; goal: within 2x. The shots are colour boxes
// with a placement and, every other one, an opacity (the settings pass a real show makes), and
// the bare client sends those too (both items' transforms, the "Opacity" filter), so both sides
// leave OBS with the same show ("ratio"). "ratio_items_only" is against a bare client that makes
// only the inputs and items.
// The counters also give the resident memory of OBS with the show made, and per shot.
//
// Each side starts from a scene collection with no shot in it: everything is removed between
// the sides (untimed), and their order is drawn anew for each repetition.
#include "own_home.h"
#include "bare_shot_batches.h"
#include "resident_memory.h"

#include "obs/obs_handle.h"
#include "obs/shots/names.h"
#include "obs/shots/shot_batch.h"
#include "obsws/protocol.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>

using test_support::ObsInstance;
using test_support::ObsTestClient;
using clock_type = std::chrono::steady_clock;

namespace {

struct Stage {
    std::unique_ptr<ObsTestClient> bare;
    std::unique_ptr<test_support::ConnectedHandle> connected;
    std::mt19937 random{std::random_device{}()};

    Stage() {
        auto& instance = ObsInstance::shared_with_companion();
        bare = std::make_unique<ObsTestClient>(instance.port(), instance.password());
        // Input events reach the handle's connection, as they do in the App.
        connected = std::make_unique<test_support::ConnectedHandle>(
            test_support::connect_handle(instance, *bare, obsws::subscription::inputs));
    }
    static Stage& shared() {
        static Stage stage;
        return stage;
    }

    static std::vector<obs::ObsShot> show_of(std::size_t count) {
        std::vector<obs::ObsShot> shots;
        for (std::size_t i = 0; i < count; ++i) {
            obs::ObsShot shot;
            shot.id[0] = static_cast<std::uint8_t>(i);
            shot.id[1] = static_cast<std::uint8_t>(i >> 8);
            shot.id[2] = 0xbe;
            shot.name = "Box " + std::to_string(i);
            shot.source_type = show::SourceType::Image;
            shot.image_mode = show::ImageMode::SolidColor;
            shot.solid_color = {0, static_cast<std::uint8_t>(i), 255};
            shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
            shot.opacity = i % 2 ? 0.5f : 1.0f;
            shot.input_name = obs::shot_input_name(shot.id, shot.name);
            shot.second_input_name = obs::shot_background_input_name(shot.id, shot.name);
            shots.push_back(std::move(shot));
        }
        return shots;
    }

    void clear() {
        test_support::remove_shot_inputs(*bare);
        connected->events->drain();
    }

    double app_side(const std::vector<obs::ObsShot>& shots) {
        auto start = clock_type::now();
        obs::create_shots(*connected->handle, shots);
        std::size_t done = 0;
        connected->collect_until(
            [&](const std::vector<obs::UiEvent>& seen) {
                done = 0;
                for (const auto& event : seen) {
                    if (std::holds_alternative<obs::ui_event::ShotCreated>(event)) ++done;
                    if (auto* refused = std::get_if<obs::ui_event::ShotRefused>(&event))
                        throw std::runtime_error("refused: " + refused->reason);
                }
                return done == shots.size();
            },
            std::chrono::seconds(3600));
        if (done != shots.size()) throw std::runtime_error("the shots were not all made");
        return std::chrono::duration<double>(clock_type::now() - start).count();
    }

    double bare_side(const std::vector<obs::ObsShot>& shots, bool settings) {
        return bench_support::make_shots_bare(*bare, shots, connected->handle->canvas_size(), settings);
    }
};

void BM_ShowShotsOverBareBatches(benchmark::State& state) {
    auto& stage = Stage::shared();
    const auto count = static_cast<std::size_t>(state.range(0));
    auto shots = Stage::show_of(count);
    stage.clear();
    double app_s = 0, bare_s = 0, items_only_s = 0, empty_mb = 0, made_mb = 0;
    for (auto _ : state) {
        // The three sides in an order drawn anew.
        int order[] = {0, 1, 2};
        std::shuffle(std::begin(order), std::end(order), stage.random);
        for (int side : order) {
            if (side == 0) {
                empty_mb = bench::resident_mb(ObsInstance::shared_with_companion().pid());
                app_s += stage.app_side(shots);
                made_mb = bench::resident_mb(ObsInstance::shared_with_companion().pid());
            } else if (side == 1) {
                bare_s += stage.bare_side(shots, true);
            } else {
                items_only_s += stage.bare_side(shots, false);
            }
            stage.clear();
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["app_s"] = app_s / runs;
    state.counters["bare_s"] = bare_s / runs;
    state.counters["bare_items_only_s"] = items_only_s / runs;
    state.counters["ratio"] = bare_s > 0 ? app_s / bare_s : 0;
    state.counters["ratio_items_only"] = items_only_s > 0 ? app_s / items_only_s : 0;
    state.counters["obs_rss_mb"] = made_mb;
    state.counters["obs_rss_mb_per_shot"] = (made_mb - empty_mb) / static_cast<double>(count);
}
BENCHMARK(BM_ShowShotsOverBareBatches)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
