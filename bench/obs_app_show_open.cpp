// Opening a show through the App against a real OBS with the companion plugin: the show file
// opened as the Pre-show menu's Open opens it, the App's frames run meanwhile (at most 60 a
// second, as a window's would), until every shot has both its items from OBS and OBS lists every
// input; against a bare client making the same inputs, items, transforms and opacity filters in
// request batches of the same size, each holding OBS's saves as the App's jobs do through the
// companion plugin, in the same run ("ratio"; goal: within 2x). "ms_per_shot" is
// the App's cost per shot (goal: flat from 100 to 1000 and 5000 shots); "first_chunk_ms" and
// "last_chunk_ms" are the times between the first and the last 25 shots coming back, where a cost
// that grows with what is already made shows. "app_settle_s" is the time from then until the App's
// scene jobs are all done (the restacks its staging asks for as the shots come back): a TAKE
// pressed then waits that long. "app_clear_s" is the App emptying the show it opened
// (the show cleared as opening another clears it) until OBS lists none of its inputs, against
// "bare_clear_s", the bare client removing the items and inputs it made in request batches
// ("clear_ratio"); "app_clear_left" counts the shot inputs the App's clear left in OBS; "obs_gb" is
// OBS's resident memory once the App's open has settled, the most of any turn.
// Left out: drawing (the frames run headless, with no renderer), the App's own connection set-up
// (the App's OBS control is a handle connected here, with the App's event subscriptions), the
// stills the App asks for once its scene jobs are done, and OBS's one save of its collection once
// either side lets go of the saves it held (OBS answers the release first and saves after).
// Each side starts from a scene collection with no shot in it; the sides take turns.
#include "own_home.h"
#include "bare_shot_batches.h"
#include "quiet_app.h"

#include "app/show/obs_shot_form.h"
#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "app/show_files/show_file_desk.h"
#include "obs/post_connect.h"
#include "obs/scene_job_count.h"
#include "obs/shots/names.h"
#include "show_format/show_format.h"
#include "support/connected_obs_control.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "ui/headless.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using test_support::ObsInstance;
using test_support::ObsTestClient;

// Colour boxes in rows of 25, placed in a corner, every tenth one half opaque. Once the App's
// stills have drawn a box, OBS keeps a canvas-sized texture for its opacity filter (8 MB at
// 1080p): half the boxes filtered would need 20 GB at 5000 shots, more than a machine here has.
std::vector<app::Layer> box_rows(std::size_t count) {
    std::vector<app::Layer> layers((count + 24) / 25);
    for (std::size_t i = 0; i < count; ++i) {
        auto& layer = layers[i / 25];
        layer.name = "Row " + std::to_string(i / 25 + 1);
        auto shot = app::Shot::make("Box " + std::to_string(i + 1), show::SourceType::Image, "");
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = {0, static_cast<std::uint8_t>(i), 255};
        shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
        shot.opacity = i % 10 == 9 ? 0.5f : 1.0f;
        layer.shots.push_back(std::move(shot));
    }
    return layers;
}

struct Rig {
    ObsInstance& instance = ObsInstance::shared_with_companion();
    ObsTestClient bare{instance.port(), instance.password()};
    fs::path root = bench_support::own_home.path() / "show-open-bench";
    bench_support::NoKeyring keyring;
    settings::SettingsFile settings_file{root / "settings.json", keyring};
    test_support::ConnectedObs* obs = nullptr;
    std::unique_ptr<App> app;

    Rig() {
        bench_support::save_folders_under(root, settings_file);
        headless::create_context(1500, 900);
        auto connected = test_support::connect_handle(instance, bare, obs::connected_event_subscriptions);
        bare.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        bare.call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        bare.call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        connected.handle->program_is_b_cell()->set(false);
        app::Services s = app::default_services();
        auto control = std::make_unique<test_support::ConnectedObs>(std::move(connected));
        obs = control.get();
        s.obs = std::move(control);
        s.readiness = std::make_unique<bench_support::PluginCurrent>();
        s.settings_file = &settings_file;
        s.start_process_services = false;
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(s));
        // What the App asks of OBS on connecting is over before the first open.
        frames_for(std::chrono::seconds(3));
        settle();
    }
    static Rig& shared() {
        static Rig rig;
        return rig;
    }

    void frame() {
        const auto start = clock_type::now();
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        app->update();
        ImGui::Render();
        std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
    }
    void frames_for(std::chrono::milliseconds span) {
        const auto until = clock_type::now() + span;
        while (clock_type::now() < until) frame();
    }
    // Frames until the App's scene jobs have all run.
    // Seconds of frames until the App's scene jobs are done.
    double settle() {
        const auto& count = *obs->handle()->scene_job_count();
        const auto start = clock_type::now();
        const auto until = start + std::chrono::minutes(10);
        do frame();
        while (!count.idle() && clock_type::now() < until);
        return std::chrono::duration<double>(clock_type::now() - start).count();
    }

    fs::path save_show(std::size_t count) {
        const auto path = root / "bulk" / "Shows" / ("Boxes " + std::to_string(count) + ".json");
        app::ShowContent content;
        content.layers = box_rows(count);
        show_format::ShowFormat record;
        record.name = "Boxes " + std::to_string(count);
        record.content = app::build_project_file(content, std::nullopt).to_value();
        fs::create_directories(path.parent_path());
        if (auto saved = show_format::save(record, path); !saved) throw std::runtime_error(saved.error());
        return path;
    }

    // OBS's resident memory now, in GB: what the shots and their stills hold in it.
    double obs_resident_gb() const {
        std::ifstream status("/proc/" + std::to_string(instance.pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / (1024.0 * 1024.0);
        return 0;
    }

    std::size_t shot_inputs_listed() {
        std::size_t listed = 0;
        const auto list = bare.call("GetInputList");
        for (const auto& input : list["inputs"])
            listed += obs::is_shot_input_name(input["inputName"].get<std::string>());
        return listed;
    }

    void remove_shot_inputs() {
        bench_support::remove_inputs_bare(bare, [](const std::string& name) { return obs::is_shot_input_name(name); });
    }

    // Frames until OBS lists no shot input; false when it still lists some after `limit`.
    bool no_shot_inputs_within(std::chrono::seconds limit) {
        const auto until = clock_type::now() + limit;
        while (shot_inputs_listed() > 0) {
            if (clock_type::now() > until) return false;
            frames_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    struct Cleared {
        double seconds = 0;
        std::size_t left = 0;  // shot inputs the App's clear left, removed by the bare client
    };
    // An empty show in the App and no shot in OBS: the App's clear, then the bare client removes
    // the shot inputs: those the bare client made, or (`app_made`) what the App's clear left.
    Cleared clear(bool app_made) {
        Cleared cleared;
        const auto start = clock_type::now();
        app->show_file_desk().clear_show();
        settle();
        // A removed input stays listed until its last user lets go.
        if (!app_made || !no_shot_inputs_within(std::chrono::seconds(30))) {
            if (app_made) cleared.left = shot_inputs_listed();
            remove_shot_inputs();
            if (!no_shot_inputs_within(std::chrono::minutes(10)))
                throw std::runtime_error("OBS kept shot inputs after they were removed");
        }
        cleared.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
        return cleared;
    }

    struct Opened {
        double seconds = 0, first_chunk = 0, last_chunk = 0;
    };
    Opened open(const fs::path& path, std::size_t count) {
        Opened opened;
        const auto start = clock_type::now();
        app->show_file_desk().open_show_checked(path);
        std::vector<clock_type::time_point> chunk_ends;
        for (;;) {
            std::size_t made = 0, shots = 0;
            for (const auto& layer : app->show().layers)
                for (const auto& shot : layer.shots) {
                    ++shots;
                    if (shot.obs_refusal) throw std::runtime_error("refused: " + *shot.obs_refusal);
                    made += shot.item_a && shot.item_b;
                }
            if (shots != count) throw std::runtime_error("the show opened with another number of shots");
            while (chunk_ends.size() < made / bench_support::shot_batch_size) chunk_ends.push_back(clock_type::now());
            if (made == count) break;
            if (clock_type::now() - start > std::chrono::minutes(30)) throw std::runtime_error("the shots were not all made");
            frame();
        }
        if (auto listed = shot_inputs_listed(); listed != count)
            throw std::runtime_error("OBS lists " + std::to_string(listed) + " shot inputs after the open");
        const auto end = clock_type::now();
        opened.seconds = std::chrono::duration<double>(end - start).count();
        if (chunk_ends.size() >= 2) {
            opened.first_chunk = std::chrono::duration<double>(chunk_ends[1] - chunk_ends[0]).count();
            opened.last_chunk = std::chrono::duration<double>(chunk_ends.back() - chunk_ends[chunk_ends.size() - 2]).count();
        }
        return opened;
    }

    // The shots as the App sends them, for the bare side.
    std::vector<obs::ObsShot> shots_for_obs() {
        std::vector<obs::ObsShot> shots;
        for (const auto& layer : app->show().layers)
            for (std::size_t i = 0; i < layer.shots.size(); ++i)
                shots.push_back(app::to_obs_shot(app->show().shot_for_obs(layer.shots[i], i)));
        return shots;
    }

    double bare_side(const std::vector<obs::ObsShot>& shots) {
        const auto start = clock_type::now();
        bench_support::make_shots_bare(bare, shots, obs->handle()->canvas_size(), true);
        if (auto listed = shot_inputs_listed(); listed != shots.size())
            throw std::runtime_error("OBS lists " + std::to_string(listed) + " shot inputs after the bare batches");
        return std::chrono::duration<double>(clock_type::now() - start).count();
    }
};

void BM_AppOpensShowOverBareBatches(benchmark::State& state) {
    auto& rig = Rig::shared();
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto path = rig.save_show(count);
    std::vector<obs::ObsShot> shots;
    double app_s = 0, bare_s = 0, first_chunk = 0, last_chunk = 0, app_settle = 0, app_clear = 0, bare_clear = 0;
    std::size_t app_clear_left = 0;
    double obs_gb = 0;
    bool app_first = true;
    int app_opens = 0;
    // Named in a failure: at 5000 shots OBS may stop answering, and which side met it matters.
    const char* step = "the first clear";
    try {
        rig.clear(false);
        for (auto _ : state) {
            for (int turn = 0; turn < 2; ++turn) {
                if (app_first == (turn == 0)) {
                    step = "the App's open";
                    auto opened = rig.open(path, count);
                    app_s += opened.seconds;
                    ++app_opens;
                    first_chunk += opened.first_chunk;
                    last_chunk += opened.last_chunk;
                    if (shots.empty()) shots = rig.shots_for_obs();
                    // What the App asks after the open (the stills) is not the clear's.
                    step = "the App's settling";
                    app_settle += rig.settle();
                    obs_gb = std::max(obs_gb, rig.obs_resident_gb());
                    step = "the App's clear";
                    const auto cleared = rig.clear(true);
                    app_clear += cleared.seconds;
                    app_clear_left += cleared.left;
                } else {
                    if (shots.empty()) {
                        // The App's shots are known once it has opened the show.
                        step = "the App's open before the bare side";
                        rig.open(path, count);
                        shots = rig.shots_for_obs();
                        rig.clear(true);
                    }
                    step = "the bare batches";
                    bare_s += rig.bare_side(shots);
                    step = "the bare clear";
                    bare_clear += rig.clear(false).seconds;
                }
            }
            app_first = !app_first;
        }
    } catch (const std::exception& error) {
        // What was measured before the failure still counts (the App's open of a show OBS can
        // hold, where only the clear after it outlasts OBS's answers).
        std::string said = std::string(step) + ": " + error.what();
        if (app_opens > 0) {
            const double seconds = app_s / app_opens;
            said += "; the App's open before it took " + std::to_string(seconds) + " s, " +
                    std::to_string(seconds * 1000 / static_cast<double>(count)) + " ms a shot";
        }
        if (bare_s > 0) said += "; the bare side's took " + std::to_string(bare_s) + " s";
        return state.SkipWithError(said.c_str());
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["app_s"] = app_s / runs;
    state.counters["bare_s"] = bare_s / runs;
    state.counters["ratio"] = bare_s > 0 ? app_s / bare_s : 0;
    state.counters["ms_per_shot"] = app_s / runs * 1000 / static_cast<double>(count);
    state.counters["bare_ms_per_shot"] = bare_s / runs * 1000 / static_cast<double>(count);
    state.counters["first_chunk_ms"] = first_chunk / runs * 1000;
    state.counters["last_chunk_ms"] = last_chunk / runs * 1000;
    state.counters["app_settle_s"] = app_settle / runs;
    state.counters["app_clear_s"] = app_clear / runs;
    state.counters["bare_clear_s"] = bare_clear / runs;
    state.counters["clear_ratio"] = bare_clear > 0 ? app_clear / bare_clear : 0;
    state.counters["app_clear_left"] = static_cast<double>(app_clear_left) / runs;
    state.counters["obs_gb"] = obs_gb;
}
BENCHMARK(BM_AppOpensShowOverBareBatches)->Arg(100)->Arg(1000)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
// 5000 shots once each way: one turn of each side already takes minutes.
BENCHMARK(BM_AppOpensShowOverBareBatches)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
