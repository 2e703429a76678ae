// The idle frame of Korvane's own window, as the operator has it: the real program in a real
// window under Xvfb, its renderer (Mesa's software GL), connected to its own OBS, which sends its
// news (meters, stats, the monitors' pictures), with a show open. Each case reports the frame
// thread's processor time per drawn frame in Show mode as the show comes up ("show_frame_ms") and
// in Build mode, where the rows are drawn ("build_frame_ms"), beside the frames drawn a second and
// the whole process's processor time per frame (every thread: the renderer's, OBS's news, the
// monitors, the background upkeep). Ratios against the 10 rows of 10 shots of the same run:
// "x_100_shots" for 200 rows of 25 (5000 shots), "x_10x10" for 200 rows of 50 (10,000 shots);
// goal: at most 1.2. The 100-shot baseline is 10 rows of 10 for both, measured first and again
// last; the last case gives each ratio against the mean of the two ("x_100_shots_ab", …).
//
// Timed from outside, with nothing added to the program: the frames are its frame thread's calls
// of glfwSwapBuffers, one per frame, counted by a uprobe in the kernel; the time is that thread's
// schedstat. A frame's cost is the processor time over a settled window of seconds divided by
// the frames drawn in it (the window's frame rate is not fixed: it waits 33 ms after a frame, less
// when something asks for a repaint). Windows of 5 s are taken until two in a row agree within
// 10%.
//
// A show of thousands of shots can't be made through the App in minutes (every shot is an input,
// and the App's making slows with what is made), nor over OBS's WebSocket (OBS saves its whole
// scene collection after every change), so each show comes up as Korvane brings back an
// interrupted session: a first Korvane connects to its OBS, where a bare client of the bench makes
// the first batch of shots (input, both items, their transforms and opacity); that Korvane quits
// as the operator's close does, so its OBS saves them; a second start learns where the set-up
// screen's Connect button is and quits; the bench copies what OBS saved of those shots into its
// saved collection for every other shot (saved_shot_inputs.h), and recovery.json holds the show
// with the input names OBS then has; the measured Korvane starts without the drawn-items export
// the road tests read (its cost grows with the widgets drawn), is connected with a press at that
// button, takes the inputs back at the connection's resync and is measured. Its OBS is running by
// then, started by the bench as Korvane starts it (as after a Korvane that ended without quitting
// its OBS), and it has loaded every input: an OBS Korvane starts itself has each shot's items
// hidden again at the resync, one request a shot, and OBS saves its whole collection after each,
// in a time that grows with the square of the items (its hotkeys), which at thousands of shots
// takes longer than the bench can wait. Build mode is entered with a press where the first
// Korvane drew its Build switch. OBS growing past 8 GB ends a case.
// Left out: the App's own making of shots (obs_app_show_open, obs_window_memory time it), a
// window manager and a GPU (Mesa's llvmpipe draws on its own threads: in the process's time, not
// the frame thread's), and the pointer's and keys' work (the pointer rests at the window's corner).
// Run it from the build folder it was built in: it runs itself inside a keyring session.
#include "own_home.h"
#include "keyring_session.h"
#include "bare_shot_batches.h"
#include "saved_shot_inputs.h"
#include "library_calls.h"
#include "private_obs_turns.h"
#include "resident_memory.h"
#include "task_cpu.h"
#include "window_show.h"

#include "road/road_fixture.h"
#include "road/road_steps.h"

#include "app/show/recovery_snapshot.h"
#include "obs/shots/names.h"
#include "obs/still_decoding.h"
#include "private_obs/folders.h"
#include "private_obs/process.h"
#include "private_obs/scene_names.h"
#include "private_obs/websocket_config.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "support/build_paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

const std::string show_name = "Frame bench";

std::string shot_name(std::size_t i) { return "Box " + std::to_string(i + 1); }

// Colour boxes placed in a corner, as the shot benches make them, all opaque: a filter's texture
// the size of the picture is kept for each filtered box once OBS renders it, as the App's stills
// of every input do every few seconds, and thousands of those would fill the machine's memory.
show::ProjectFile show_content(std::size_t rows, std::size_t per_row) {
    return bench_support::solid_show_content(rows, per_row, shot_name, [](show::ShotSpec& shot) {
        shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
    });
}

// The interrupted session Korvane brings back at its first connection: the show, its file, and
// each shot's input as OBS holds it.
void write_recovery(const fs::path& home, const fs::path& show_file, const show::ProjectFile& content,
                    const std::vector<obs::ObsShot>& shots) {
    show_format::ShowFormat record;
    record.name = show_name;
    record.content = content.to_value();
    fs::create_directories(show_file.parent_path());
    if (auto saved = show_format::save(record, show_file); !saved) throw std::runtime_error(saved.error());
    app::RecoverySnapshot snapshot;
    snapshot.show_path = show_file.string();
    snapshot.content = content;
    std::size_t i = 0;
    for (std::size_t r = 0; r < content.layers.size(); ++r)
        for (std::size_t k = 0; k < content.layers[r].shots.size(); ++k, ++i)
            snapshot.obs_inputs.push_back({static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(k),
                                           shots[i].name, shots[i].input_name, {}});
    const auto file = home / ".local/share/korvane/recovery.json";
    if (auto written = app::RecoverySnapshot::write_to(file, snapshot.to_pretty_json()); !written)
        throw std::runtime_error("recovery.json: " + written.error());
}

// The shot inputs once OBS answers: a busy OBS (still loading, or at a resync of thousands of
// shots) may let one request go unanswered past the test client's wait.
std::optional<std::size_t> obs_inputs_when_answered(road::Road& road, std::chrono::seconds limit) {
    std::optional<std::size_t> counted;
    test_support::eventually(
        [&] {
            try {
                road.forget_obs();
                counted = bench_support::shot_inputs(road);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        limit);
    return counted;
}

// OBS's resident memory past this ends the case: the machine is shared.
constexpr double obs_memory_limit_mb = 8000;
bool obs_too_big() {
    const auto pid = private_obs::running_pid();
    return pid && bench::resident_mb(*pid) > obs_memory_limit_mb;
}

struct Point {
    float x = 0, y = 0;
};
Point centre(const test_support::DrawnWidget& w) { return {(w.min_x + w.max_x) / 2, (w.min_y + w.max_y) / 2}; }

std::string xdotool(const test_support::RealWindow& w, std::vector<std::string> args) {
    args.insert(args.begin(), {"env", "DISPLAY=" + w.display(), "xdotool"});
    return process::capture_output(args).value_or("");
}

// A press where a widget was drawn, with no drawn items to say when a frame saw the pointer:
// held over several frames, as a hand's is; then the pointer rests at the corner.
void press_at(const test_support::RealWindow& w, Point at) {
    xdotool(w, {"mousemove", "--sync", std::to_string(static_cast<int>(at.x)), std::to_string(static_cast<int>(at.y))});
    std::this_thread::sleep_for(500ms);
    xdotool(w, {"mousedown", "1"});
    std::this_thread::sleep_for(300ms);
    xdotool(w, {"mouseup", "1"});
    std::this_thread::sleep_for(300ms);
    xdotool(w, {"mousemove", "--sync", "1", "1"});
}

// The mode switch as a screenshot of the window shows it, seen without the drawn-items export:
// the top bar's width before it varies with its texts, so the switch moves from run to run.
// Show mode fills the switch's Show half (its right one) grey; the Build half is the 98 px left
// of it, and is filled violet once on.
std::optional<obs::StillPicture> screenshot_of(const test_support::RealWindow& w, const fs::path& file) {
    if (!w.screenshot(file)) return std::nullopt;
    const auto text = test_support::read_file(file);
    return obs::decode_still_rgba(std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::uint8_t* pixel(const obs::StillPicture& picture, std::uint32_t x, std::uint32_t y) {
    return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

// The Build half's centre, from the grey Show half in the rows about `y`; none when no such run.
std::optional<Point> build_half(const obs::StillPicture& picture, float y) {
    std::uint32_t best = 0, best_start = 0;
    for (float row = y - 8; row <= y + 8; row += 2) {
        const auto at = static_cast<std::uint32_t>(std::max(0.0f, row));
        if (at >= picture.height) continue;
        std::uint32_t run = 0;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const auto* px = pixel(picture, x, at);
            run = px[0] == 0x58 && px[1] == 0x5b && px[2] == 0x70 ? run + 1 : 0;
            if (run > best) {
                best = run;
                best_start = x + 1 - run;
            }
        }
    }
    if (best < 80 || best_start < 60) return std::nullopt;
    return Point{static_cast<float>(best_start) - 50, y};
}

// Whether the Build half about `at` is on: more than a third of it violet.
bool build_half_on(const obs::StillPicture& picture, Point at) {
    std::size_t lit = 0, all = 0;
    for (auto y = static_cast<std::uint32_t>(std::max(0.0f, at.y - 8)); y < at.y + 8 && y < picture.height; ++y)
        for (auto x = static_cast<std::uint32_t>(std::max(0.0f, at.x - 40)); x < at.x + 40 && x < picture.width; ++x) {
            const auto* px = pixel(picture, x, y);
            ++all;
            if (px[0] > 150 && px[2] > 200) ++lit;
        }
    return all > 0 && lit * 3 > all;
}

// Korvane started as the road starts it, without the drawn-items export; ended with the bench.
class UnwatchedKorvane {
public:
    explicit UnwatchedKorvane(road::Road& road) {
        std::map<std::string, std::optional<std::string>> env{
            {"DISPLAY", road.window().display()},
            {"KORVANE_DRAWN_ITEMS", std::nullopt},
            {"KORVANE_LOG_DIR", (road.home() / "logs").string()},
            {"KORVANE_WINDOW_SIZE", "1280x800"},
            {"KORVANE_UPDATE_MANIFEST", ""},
            {"KORVANE_REACH_TARGETS", ""},
            {"KORVANE_SPEED_TEST_URL", ""},
            {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        auto pid = process::spawn({.argv = {test_support::built_program("Korvane")},
                                   .env = env,
                                   .parent_death_signal = SIGKILL,
                                   .quiet = true});
        if (!pid) throw std::runtime_error("Korvane did not start: " + pid.error());
        pid_ = *pid;
    }
    ~UnwatchedKorvane() { process::stop(pid_, SIGKILL, 5s); }
    UnwatchedKorvane(const UnwatchedKorvane&) = delete;
    UnwatchedKorvane& operator=(const UnwatchedKorvane&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

struct FrameCost {
    double frames = 0, seconds = 0, thread_ms = 0, process_ms = 0;
    double per_frame_ms() const { return frames > 0 ? thread_ms / frames : 0; }
    double process_per_frame_ms() const { return frames > 0 ? process_ms / frames : 0; }
    double fps() const { return seconds > 0 ? frames / seconds : 0; }
};

FrameCost frames_over(pid_t pid, const bench::LibraryCalls& swaps, std::chrono::seconds length) {
    const auto start = clock_type::now();
    const auto frames0 = swaps.count();
    const double thread0 = bench::thread_cpu_ms(pid, pid), process0 = bench::process_cpu_ms(pid);
    std::this_thread::sleep_for(length);
    FrameCost cost;
    cost.frames = static_cast<double>(swaps.count() - frames0);
    cost.thread_ms = bench::thread_cpu_ms(pid, pid) - thread0;
    cost.process_ms = bench::process_cpu_ms(pid) - process0;
    cost.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    return cost;
}

// Windows of 5 s until two in a row agree within 10% (at most six); the last, and how many were taken.
std::pair<FrameCost, int> settled_frames(pid_t pid, const bench::LibraryCalls& swaps) {
    FrameCost last = frames_over(pid, swaps, 5s);
    int windows = 1;
    while (windows < 6) {
        const FrameCost next = frames_over(pid, swaps, 5s);
        ++windows;
        const bool agree = std::abs(next.per_frame_ms() - last.per_frame_ms()) <= 0.1 * last.per_frame_ms();
        last = next;
        if (agree) break;
    }
    return {last, windows};
}

// The 10 rows of 10 shots, run first and again last: the baselines of both modes. The first
// run's ratios are against the first baseline; the last run prints them again against the mean
// of both ("…_ab"), so a machine whose speed drifts over the run's minutes moves both sides alike.
const std::string again = "again";
double base_show_ms = 0, base_build_ms = 0;
struct Measured {
    double show_ms = 0, build_ms = 0;
};
std::vector<std::pair<std::string, Measured>> measured;  // by ratio name, in running order

void window_frames(benchmark::State& state, std::size_t rows, std::size_t per_row, const std::string& ratio) {
    road::Road road;
    auto& w = road.window();
    const auto content = show_content(rows, per_row);
    const auto shots = bench_support::obs_shots_of(content);
    auto fail = [&](const std::string& why) {
        state.SkipWithError((why + "\n  the App's log ends:\n" + test_support::last_lines(road.log(), 30)).c_str());
    };

    // 1. The first Korvane connects; where it draws its Build switch is noted; the bench's client
    // makes the first batch of shots in its OBS; it closes, and its OBS saves them.
    road.start();
    if (::testing::Test::HasFatalFailure()) return fail("Korvane drew no window");
    road::connect(road);
    if (::testing::Test::HasFatalFailure() || !road.running()) return fail("Korvane did not connect to its OBS");
    const auto build_switch = w.wait_for(road::of_kind("Build", "button", "top_panel"), 20s);
    if (!build_switch) return fail("no Build switch in the top bar");
    const auto video = road.obs().call("GetVideoSettings");
    const obs::CanvasSize canvas{video.value("baseWidth", 1920.0f), video.value("baseHeight", 1080.0f)};
    const std::size_t inputs_before = bench_support::shot_inputs(road);
    const std::vector<obs::ObsShot> first_batch(shots.begin(),
                                                shots.begin() + std::min(shots.size(), bench_support::shot_batch_size));
    const double make_s = bench_support::make_shots_bare(road.obs(), first_batch, canvas, true);
    if (const std::size_t made = bench_support::shot_inputs(road); made != inputs_before + first_batch.size())
        return fail("OBS lists " + std::to_string(made - inputs_before) + " new shot inputs for " +
                    std::to_string(first_batch.size()) + " shots");
    road.forget_obs();
    if (!bench_support::close_korvane(road)) return fail("the first Korvane or its OBS did not quit");

    // 2. A second start shows the set-up screen as the measured one will: where its Connect is.
    road.start();
    if (::testing::Test::HasFatalFailure()) return fail("the second Korvane drew no window");
    const auto connect_button = w.wait_for(road::item("Connect to OBS"), 60s);
    if (!connect_button) return fail("no Connect to OBS on the set-up screen");
    if (!bench_support::close_korvane(road)) return fail("the second Korvane did not quit");

    // 3. Every other shot in OBS's saved collection, the interrupted session, then the measured
    // Korvane, connected with a press.
    const auto collection = private_obs::scene_collection_path();
    if (!collection) return fail("no place for OBS's scene collection");
    const auto write_start = clock_type::now();
    bench_support::add_saved_shot_inputs(*collection, shots, first_batch.size(), canvas);
    const double write_s = std::chrono::duration<double>(clock_type::now() - write_start).count();
    const std::size_t inputs_made = inputs_before + shots.size();
    write_recovery(road.home(), road.shows_folder() / (show_name + ".json"), content, shots);
    const auto load_s = bench_support::start_obs_with(road, inputs_made, shots.size());
    if (!load_s) return fail("Korvane's OBS did not start with every shot's input within 10 minutes");
    const std::size_t log_before = road.log().size();
    UnwatchedKorvane korvane(road);
    const pid_t pid = korvane.pid();
    const bool shown = test_support::eventually(
        [&] { return !xdotool(w, {"search", "--onlyvisible", "--pid", std::to_string(pid)}).empty(); }, 60s);
    if (!shown) return fail("the measured Korvane showed no window");
    std::this_thread::sleep_for(3s);  // the set-up screen's first probes
    auto logged = [&](const std::string& line) { return road.log().find(line, log_before) != std::string::npos; };
    // (A Korvane that connects by itself needs no press.)
    bool connecting = logged("Connected to OBS");
    for (int press = 0; press < 4 && !connecting; ++press) {
        press_at(w, centre(*connect_button));
        connecting = test_support::eventually([&] { return logged("Connected to OBS"); }, 60s);
    }
    if (!connecting) return fail("the press at Connect to OBS connected to no OBS");
    const auto adopt_start = clock_type::now();
    if (!test_support::eventually([&] { return logged("recovered the interrupted session's show"); }, 300s))
        return fail("the measured Korvane brought no show back");
    if (!test_support::eventually([&] { return logged("[perf] resync took") || obs_too_big(); }, 600s))
        return fail("the connection's resync did not end within 10 minutes");
    if (obs_too_big()) return fail("OBS grew past " + std::to_string(obs_memory_limit_mb) + " MB");
    const double adopt_s = std::chrono::duration<double>(clock_type::now() - adopt_start).count();
    // Every shot took its input back: none was made again ("recovered N shots" in the resync's line).
    const auto inputs_now = obs_inputs_when_answered(road, 300s);
    if (!inputs_now) return fail("OBS did not list its inputs within 5 minutes of the resync");
    if (*inputs_now != inputs_made)
        return fail("OBS lists " + std::to_string(*inputs_now) + " shot inputs after the resync, " +
                    std::to_string(inputs_made) + " made");
    const auto statuses = test_support::read_file(road.home() / "logs/status_history.log");
    const auto resync_line = statuses.rfind("after reconnecting to OBS.");
    if (resync_line != std::string::npos) {
        const auto line_start = statuses.rfind('\n', resync_line);
        const auto said = statuses.substr(line_start == std::string::npos ? 0 : line_start + 1,
                                          resync_line - (line_start == std::string::npos ? 0 : line_start + 1));
        if (said.find("recovered ") != std::string::npos) return fail("the resync made shots again: " + said);
    }
    road.forget_obs();

    // 4. Show mode as the show came up, then Build mode.
    std::optional<bench::LibraryCalls> swaps;
    try {
        swaps.emplace(pid, pid, "libglfw", "glfwSwapBuffers");
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    xdotool(w, {"mousemove", "--sync", "1", "1"});
    std::this_thread::sleep_for(10s);  // the stills and the first snapshot after the resync
    FrameCost show_mode, build_mode;
    int show_windows = 0, build_windows = 0;
    for (auto _ : state) {
        std::tie(show_mode, show_windows) = settled_frames(pid, *swaps);
        // A press the window did not take (a busy machine) is made again.
        // In the bench's own home: the build folder is shared with whatever else runs from it.
        const auto shot = bench_support::own_home.path() /
                          ("window-frame-" + std::to_string(rows) + "x" + std::to_string(per_row) + "-build.png");
        Point at = centre(*build_switch);
        if (const auto before = screenshot_of(w, shot))
            if (const auto found = build_half(*before, at.y)) at = *found;
        bool in_build = false;
        for (int press = 0; press < 3 && !in_build; ++press) {
            press_at(w, at);
            std::this_thread::sleep_for(5s);
            const auto after = screenshot_of(w, shot);
            in_build = after && build_half_on(*after, at);
        }
        if (!in_build) return fail("three presses at the Build switch did not turn it on");
        std::tie(build_mode, build_windows) = settled_frames(pid, *swaps);
    }
    if (obs_too_big()) return fail("OBS grew past " + std::to_string(obs_memory_limit_mb) + " MB");
    state.counters["shots"] = static_cast<double>(shots.size());
    state.counters["make_bare_s"] = make_s;
    state.counters["write_saved_s"] = write_s;
    state.counters["obs_load_s"] = *load_s;
    if (const auto obs_pid = private_obs::running_pid()) state.counters["obs_rss_mb"] = bench::resident_mb(*obs_pid);
    state.counters["adopt_s"] = adopt_s;
    state.counters["show_frame_ms"] = show_mode.per_frame_ms();
    state.counters["show_process_ms"] = show_mode.process_per_frame_ms();
    state.counters["show_fps"] = show_mode.fps();
    state.counters["show_windows"] = show_windows;
    state.counters["build_frame_ms"] = build_mode.per_frame_ms();
    state.counters["build_process_ms"] = build_mode.process_per_frame_ms();
    state.counters["build_fps"] = build_mode.fps();
    state.counters["build_windows"] = build_windows;
    if (ratio.empty()) {
        base_show_ms = show_mode.per_frame_ms();
        base_build_ms = build_mode.per_frame_ms();
    } else if (ratio == again) {
        if (base_show_ms <= 0 || base_build_ms <= 0) return;
        const double show_base = (base_show_ms + show_mode.per_frame_ms()) / 2;
        const double build_base = (base_build_ms + build_mode.per_frame_ms()) / 2;
        state.counters["x_first_baseline"] = show_mode.per_frame_ms() / base_show_ms;
        for (const auto& [name, m] : measured) {
            state.counters[name + "_ab"] = m.show_ms / show_base;
            state.counters[name + "_build_ab"] = m.build_ms / build_base;
        }
    } else if (base_show_ms > 0 && base_build_ms > 0) {
        state.counters[ratio] = show_mode.per_frame_ms() / base_show_ms;
        state.counters[ratio + "_build"] = build_mode.per_frame_ms() / base_build_ms;
        measured.emplace_back(ratio, Measured{show_mode.per_frame_ms(), build_mode.per_frame_ms()});
    }
}

// A step that throws (a refused batch, a file unwritten) ends the case with its reason.
void run_case(benchmark::State& state, std::size_t rows, std::size_t per_row, const std::string& ratio) {
    try {
        window_frames(state, rows, per_row, ratio);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_WindowFrame10RowsOf10Shots(benchmark::State& state) { run_case(state, 10, 10, ""); }
BENCHMARK(BM_WindowFrame10RowsOf10Shots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowFrame200RowsOf25Shots(benchmark::State& state) { run_case(state, 200, 25, "x_100_shots"); }
BENCHMARK(BM_WindowFrame200RowsOf25Shots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowFrame200RowsOf50Shots(benchmark::State& state) { run_case(state, 200, 50, "x_10x10"); }
BENCHMARK(BM_WindowFrame200RowsOf50Shots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_WindowFrame10RowsOf10ShotsAgain(benchmark::State& state) { run_case(state, 10, 10, again); }
BENCHMARK(BM_WindowFrame10RowsOf10ShotsAgain)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::run_in_keyring_session(argc, argv); }
