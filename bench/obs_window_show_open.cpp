// Opening a show in the real window against a bare client making the same shots in the same OBS:
// Korvane itself in a real window under Xvfb, connected to its own OBS, with no show open; first
// the bench's bare client makes the show's inputs and items in that OBS (its own names, batches
// of the App's chunk size, each holding OBS's saves as the App's jobs do) and removes them again;
// then the operator's press on the show's Open in the Pre-show window, until OBS lists every
// shot's input and its items in both of the show's scenes ("app_s", against "bare_s": "ratio",
// goal at most 1.2). "app_q1_s" … "app_q4_s" (and "bare_q…") are the times each quarter of the
// shots took, read from OBS's lists twice a second: a cost that grows with what is made already
// shows there. "ms_per_shot" and "bare_ms_per_shot" set the 1000-shot show against the 100-shot
// one: Korvane's should grow less than OBS's own does under the bare client.
// Left out: the stills Korvane asks for once its jobs are done (obs_window_memory waits for them),
// and what the window draws meanwhile beyond its own frames.
// Run it from the build folder it was built in: it runs itself inside a keyring session.
#include "own_home.h"
#include "keyring_session.h"
#include "bare_shot_batches.h"
#include "private_obs_turns.h"
#include "window_show.h"

#include "private_obs/scene_names.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
constexpr std::size_t shots_per_row = 25;
const std::string show_name = "Open bench";

// What OBS lists of the shots: their inputs and their items in each show scene.
struct Listed {
    std::size_t inputs = 0, items_a = 0, items_b = 0;
    std::size_t whole() const { return std::min({inputs, items_a, items_b}); }
};

Listed listed(road::Road& road) {
    try {
        return {bench_support::shot_inputs(road), bench_support::shot_items(road, obs::scene_a),
                bench_support::shot_items(road, obs::scene_b)};
    } catch (const std::exception&) {
        road.forget_obs();  // a busy OBS left a look unanswered: the next one asks again
        return {};
    }
}

struct Made {
    double seconds = 0;
    std::array<double, 4> quarters{};
};

// From `start` until OBS lists `from + count` whole shots (at most `limit`); none when it never does.
std::optional<Made> watch_made(road::Road& road, clock_type::time_point start, std::size_t from, std::size_t count,
                               std::chrono::seconds limit) {
    Made made;
    std::size_t quarter = 0;
    auto last = start;
    while (quarter < 4) {
        if (clock_type::now() - start > limit) return std::nullopt;
        const auto whole = listed(road).whole();
        const auto now = clock_type::now();
        while (quarter < 4 && whole >= from + count * (quarter + 1) / 4) {
            made.quarters[quarter++] = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (quarter < 4) std::this_thread::sleep_for(500ms);
    }
    made.seconds = std::chrono::duration<double>(last - start).count();
    return made;
}

void put(benchmark::State& state, const std::string& side, const Made& made, std::size_t shots) {
    state.counters[side + "_s"] = made.seconds;
    for (std::size_t q = 0; q < 4; ++q) state.counters[side + "_q" + std::to_string(q + 1) + "_s"] = made.quarters[q];
    state.counters[side == "app" ? "ms_per_shot" : "bare_ms_per_shot"] = made.seconds * 1000 / static_cast<double>(shots);
}

void open_show(benchmark::State& state, std::size_t rows) {
    const std::size_t shots = rows * shots_per_row;
    road::Road road;
    if (!bench_support::start_connected_with_show(road, show_name, rows, shots_per_row))
        return state.SkipWithError("Korvane did not connect to its OBS");
    // What Korvane asks on connecting is over before either side starts.
    std::this_thread::sleep_for(5s);
    const auto before = listed(road);
    if (before.whole() != 0) return state.SkipWithError("OBS holds shots before the show");
    for (auto _ : state) {
        {
            auto access = private_obs::strict_connection_settings();
            if (!access) return state.SkipWithError(("no WebSocket settings: " + access.error()).c_str());
            test_support::ObsTestClient bare(access->port, access->password);
            const auto bare_shots = bench_support::obs_shots_of(bench_support::plain_solid_show(rows, shots_per_row));
            const auto video = bare.call("GetVideoSettings");
            const obs::CanvasSize canvas{video.value("baseWidth", 1920.0f), video.value("baseHeight", 1080.0f)};
            const auto start = clock_type::now();
            std::thread maker([&] {
                bench_support::make_shots_bare(bare, bare_shots, canvas, true);
            });
            const auto made = watch_made(road, start, 0, shots, 600s);
            maker.join();
            if (!made) return state.SkipWithError("the bare client's shots were not all listed within 10 minutes");
            put(state, "bare", *made, shots);
            bench_support::remove_inputs_bare(bare, [](const std::string& name) { return obs::is_shot_input_name(name); });
            if (!test_support::eventually([&] { return listed(road).inputs == 0; }, 300s))
                return state.SkipWithError("OBS kept the bare client's inputs after their removal");
        }
        clock_type::time_point pressed;
        if (const auto refused = bench_support::open_show_as_operator(road, show_name, &pressed); !refused.empty())
            return state.SkipWithError(refused.c_str());
        const auto made = watch_made(road, pressed, 0, shots, 600s);
        if (!made) return state.SkipWithError("Korvane's shots were not all listed within 10 minutes");
        road::put_away_preflight(road);
        put(state, "app", *made, shots);
        state.counters["ratio"] = made->seconds / state.counters["bare_s"];
    }
}

void BM_WindowOpens100Shots(benchmark::State& state) { open_show(state, 4); }
BENCHMARK(BM_WindowOpens100Shots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowOpens1000Shots(benchmark::State& state) { open_show(state, 40); }
BENCHMARK(BM_WindowOpens1000Shots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
