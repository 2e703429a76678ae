// The resident memory of Korvane's window and of its own OBS with a 1000-shot show fully made:
// Korvane itself in a real window under Xvfb connects to its OBS and opens the show from the
// Pre-show window, as an operator does; once OBS holds an input for every shot and the window has
// drawn the show for a while, the counters give both processes' VmRSS, beside the same figures
// with no show open, and what a shot adds to each.
//
// Korvane keeps OBS's password in the keyring, so the program runs itself inside a keyring
// session of its own, as the road tests do (run it from the build folder it was built in).
#include "own_home.h"
#include "keyring_session.h"
#include "resident_memory.h"

#include "road/road_fixture.h"
#include "road/road_steps.h"

#include "settings/app_settings.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "support/build_paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::size_t rows = 40;
constexpr std::size_t shots_per_row = 25;
const std::string show_name = "Thousand shots";

// Solid-colour pictures: each shot is an input of its own in OBS, with nothing to decode.
void write_show(const fs::path& file) {
    show::ProjectFile content;
    content.version = show::ProjectFile::current_version;
    for (std::size_t r = 0; r < rows; ++r) {
        show::LayerSpec row;
        row.name = "Row " + std::to_string(r + 1);
        for (std::size_t i = 0; i < shots_per_row; ++i) {
            show::ShotSpec shot;
            shot.name = "Shot " + std::to_string(r * shots_per_row + i + 1);
            shot.source_type = show::SourceType::Image;
            shot.image_mode = show::ImageMode::SolidColor;
            shot.solid_color = {static_cast<std::uint8_t>(r * 6), static_cast<std::uint8_t>(i * 10), 128};
            row.shots.push_back(std::move(shot));
        }
        content.layers.push_back(std::move(row));
    }
    show_format::ShowFormat record;
    record.name = show_name;
    record.content = content.to_value();
    fs::create_directories(file.parent_path());
    if (auto saved = show_format::save(record, file); !saved) throw std::runtime_error(saved.error());
    if (auto read = show_format::load(file); !read) throw std::runtime_error("the show written reads back as: " + read.error());
}

std::string obs_refusal;  // why the last look at OBS's inputs failed

// OBS's count of inputs: call answers the reply's responseData, where the list is.
std::size_t obs_inputs(road::Road& road) {
    try {
        const auto listed = road.obs().call("GetInputList");
        return listed.value("inputs", nlohmann::json::array()).size();
    } catch (const std::exception& e) {
        obs_refusal = e.what();
        road.forget_obs();
        return 0;
    }
}

void BM_WindowWithShowMade(benchmark::State& state) {
    road::Road road;
    // The show in the Bulk Media folder's Shows, where the first start's settings point.
    auto first = settings::AppSettings::record_default();
    first.bulk_media_folder = (road.home() / "Media").string();
    fs::create_directories(road.home() / ".local/share/korvane");
    std::ofstream(road.home() / ".local/share/korvane/settings.json") << settings::write_app_settings(first);
    write_show(road.home() / "Media" / "Shows" / (show_name + ".json"));
    road.start();
    auto& w = road.window();
    road::connect(road);
    if (::testing::Test::HasFatalFailure() || !road.running()) {
        state.SkipWithError("Korvane did not connect to its OBS");
        return;
    }
    const auto obs_pid = private_obs::running_pid();
    if (!obs_pid) {
        state.SkipWithError("Korvane's OBS is not running");
        return;
    }
    // The window and OBS before the show, once the first frames have settled.
    std::this_thread::sleep_for(5s);
    const double window_empty_mb = bench::resident_mb(*road.korvane_pid());
    const double obs_empty_mb = bench::resident_mb(*obs_pid);
    const std::size_t inputs_before = obs_inputs(road);
    // Without this count, fewer shots than the show's could pass for all of them.
    if (!obs_refusal.empty()) {
        state.SkipWithError(("OBS did not list its inputs before the show: " + obs_refusal).c_str());
        return;
    }

    const bool opened = w.click(road::item("Open a show", "Start")) &&
                        w.click(road::of_kind(show_name, "show", "Pre-show")) &&
                        w.click(road::item("Open " + show_name, "Pre-show"));
    if (!opened) {
        state.SkipWithError(("the show did not open: " + w.last_error()).c_str());
        return;
    }
    road::put_away_preflight(road);
    const std::size_t shots = rows * shots_per_row;
    std::size_t inputs_after = 0;
    if (!test_support::eventually([&] { return (inputs_after = obs_inputs(road)) >= inputs_before + shots; }, 600s)) {
        const auto made = inputs_after - std::min(inputs_after, inputs_before);
        state.SkipWithError(("OBS made inputs for " + std::to_string(made) + " of the " + std::to_string(shots) +
                             " shots within 10 minutes" +
                             (inputs_after == 0 ? " (OBS: " + obs_refusal + ")" : std::string()))
                                .c_str());
        return;
    }
    // The window draws the made show for a while: its pictures and stills come in.
    std::this_thread::sleep_for(10s);
    double window_mb = 0, obs_mb = 0;
    for (auto _ : state) {
        window_mb = bench::resident_mb(*road.korvane_pid());
        obs_mb = bench::resident_mb(*obs_pid);
    }
    state.counters["obs_inputs_made"] = static_cast<double>(inputs_after - inputs_before);
    state.counters["window_rss_mb"] = window_mb;
    state.counters["window_rss_mb_no_show"] = window_empty_mb;
    state.counters["window_rss_mb_per_shot"] = (window_mb - window_empty_mb) / static_cast<double>(shots);
    state.counters["obs_rss_mb"] = obs_mb;
    state.counters["obs_rss_mb_no_show"] = obs_empty_mb;
    state.counters["obs_rss_mb_per_shot"] = (obs_mb - obs_empty_mb) / static_cast<double>(shots);
}
BENCHMARK(BM_WindowWithShowMade)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
