// ui stream-monitor | stream-health-report | stream-health-list | machine-load: the going-live
// windows and sections over figures from a file.
//   stream-monitor --stats FILE: {"render": N, "encoder": N, "upload": N}, stage figures 0-100, a
//     missing key not measured; --press "Stream Health Report…" opens the report beside it.
//   stream-health-report --stats FILE: OBS statistics samples as health-replay reads them.
//   stream-health-list --stats FILE [--upload-mbps N]: {"video_kbps", "audio_kbps", "streaming",
//     "bytes", "duration_secs", "skipped", "total", "congestion"}, over the user's destinations
//     selected for the show.
//   machine-load --history FILE --cpu N: the load row under "Stream settings vs. this machine"
//     with the machine at N % against a stream-health.json history, at the newest stream's settings.
#include "stats_replay.h"
#include "ui_panels.h"

#include "app/desk_hooks/destination_views.h"
#include "app/onboarding/stream_health_list.h"
#include "app/going_live/stream_monitor.h"
#include "app/harness/panel_runner.h"
#include "app/onboarding/machine_load_row.h"
#include "app/onboarding/machine_menu.h"
#include "destinations/key_store.h"
#include "geometry_args.h"
#include "input_file.h"
#include "json/json.h"
#include "panel_show.h"
#include "settings/settings_file.h"
#include "stream_health/session_history.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>

namespace {

// Anything but an object is refused here because ui_stream_health_list later calls value() on the
// result, which throws on other kinds of JSON.
korvane::Result<nlohmann::json> read_object(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return korvane::fail(text.error());
    auto value = json::parse(*text);
    if (!value) return korvane::fail(fmt::format("{}: {}", path, value.error()));
    if (!value->is_object()) return korvane::fail(fmt::format("{}: not a JSON object", path));
    return *value;
}

// A missing key, a null and a string all give nullopt, which keeps "not measured" apart from a
// measured 0. Callers that want 0 instead ask for it with value_or.
std::optional<double> number_member(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

// Builds the runner at --size, or at the size given when there is none. A null result means the
// failure has already been printed, so callers just return 1.
std::unique_ptr<PanelRunner> runner_of(const geometry_args::Options& opts, std::pair<float, float> size) {
    std::optional<std::filesystem::path> png;
    if (auto file = opts.value("--png")) png = *file;
    const auto [w, h] = panel_size(opts, size);
    auto runner = std::make_unique<PanelRunner>(w, h, png);
    if (runner->failure()) {
        std::fprintf(stderr, "ui: %s\n", runner->failure()->c_str());
        return nullptr;
    }
    return runner;
}

// The shared ending: the dump is printed before the PNG is tried, so it is there even when writing
// the picture fails. The result is the command's exit code.
int finish(const geometry_args::Options& opts, PanelRunner& runner, const app::ui::Recorder& drawn) {
    if (opts.flag("--dump")) print_drawn_items(drawn, {.hover = true, .shown = {}});
    if (opts.value("--png") && !runner.write_png()) return 1;
    return 0;
}

}  // namespace

int ui_stream_monitor(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--stats", "--press", "--png"}, {"--dump"});
    if (!opts || !opts->value("--stats")) return 2;
    auto stats = read_object(*opts->value("--stats"));
    if (!stats) return std::fprintf(stderr, "ui: %s\n", stats.error().c_str()), 1;
    app::StreamMonitorModel model;
    // Filled by position, so the order render, encoder, upload has to match the model's figures.
    model.figures = {number_member(*stats, "render"), number_member(*stats, "encoder"), number_member(*stats, "upload")};
    // The monitor's file holds no samples, so the report opened beside it is drawn over empty
    // statistics. The report model only points at them, hence their place outside the body.
    stream_health::StreamStats empty;
    bool report_open = false;
    auto runner = runner_of(*opts, {560, 700});
    if (!runner) return 1;
    app::ui::Recorder drawn;
    auto body = [&] {
        // The content returns true in the frame its button is pressed. The flag is never cleared,
        // so the report is drawn below in that same frame and stays in the later ones.
        if (app::stream_monitor_content(model)) report_open = true;
        if (report_open) {
            ImGui::Separator();
            app::ui::note_window("Stream Health Report");
            app::StreamHealthReportModel report;
            report.stats = &empty;
            app::stream_health_report_content(report);
        }
    };
    runner->frame(body, drawn);
    for (const auto& label : opts->all("--press")) {
        // Replaces the whole press set with one label. Drawing the matching button takes it out,
        // so a set that isn't empty after the frame means there was no such button.
        drawn.press = {label};
        runner->frame(body, drawn);
        if (!drawn.press.empty()) return std::fprintf(stderr, "ui: no button \"%s\"\n", label.c_str()), 1;
        fmt::print("pressed {}\n", label);
    }
    // Runs even without --press and leaves the dump and picture showing the state after the last
    // press.
    runner->frame(body, drawn);
    if (report_open) fmt::print("opened Stream Health Report\n");
    return finish(*opts, *runner, drawn);
}

int ui_stream_health_report(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--stats", "--png"}, {"--dump"});
    if (!opts || !opts->value("--stats")) return 2;
    auto text = read_input_text(*opts->value("--stats"));
    if (!text) return std::fprintf(stderr, "ui: %s\n", text.error().c_str()), 1;
    auto replay = replay_stats(*text, 0);
    if (!replay) return std::fprintf(stderr, "ui: %s: %s\n", opts->value("--stats")->c_str(), replay.error().c_str()), 1;
    app::StreamHealthReportModel model;
    // Points into the replay, which therefore has to live until the last frame is drawn.
    model.stats = &replay->stats;
    auto runner = runner_of(*opts, {600, 600});
    if (!runner) return 1;
    app::ui::Recorder drawn;
    runner->frame([&] { app::stream_health_report_content(model); }, drawn);
    runner->frame([&] { app::stream_health_report_content(model); }, drawn);
    return finish(*opts, *runner, drawn);
}

// Combines figures from the file with the destinations and portrait rate in the user's own
// settings, so the same file can give different rows on another machine. The settings are only
// loaded here, not saved.
int ui_stream_health_list(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--stats", "--upload-mbps", "--png"}, {"--dump"});
    if (!opts || !opts->value("--stats")) return 2;
    auto stats = read_object(*opts->value("--stats"));
    if (!stats) return std::fprintf(stderr, "ui: %s\n", stats.error().c_str()), 1;
    app::UploadTest test;
    if (auto mbps = opts->value("--upload-mbps")) {
        const double value = geometry_args::number(*mbps);
        // Written as a negated test so that a value that is not a number is refused along with
        // zero and negatives.
        if (!(value > 0)) return std::fprintf(stderr, "ui: --upload-mbps must be above 0\n"), 1;
        test.measurement = std::pair(value, std::string("now"));
    }
    auto settings = settings::user_settings_file().load();
    const auto selected = app::selected_destinations(settings.destinations, settings.last_destinations);
    // Reads a count from the file. Missing, negative or non-numeric members become 0, which also
    // avoids the undefined conversion of a negative double to unsigned. Fractions are cut off, so
    // 4500.7 gives 4500.
    auto whole = [&](const char* key) {
        const auto value = number_member(*stats, key).value_or(0);
        return value > 0 ? static_cast<std::uint64_t>(value) : std::uint64_t{0};
    };
    app::StreamHealthFacts facts;
    facts.selected = selected;
    // Goes through all destinations, not just the selected ones, and looks up both the landscape
    // and the portrait key name of each.
    for (const auto& d : settings.destinations)
        for (bool portrait : {false, true}) {
            const auto name = destinations::key_name(d.id, portrait);
            // A failed read and an absent key both leave the name out of the cache. For a key that
            // is found, a fixed mask is stored in place of its text, so the facts tell only that
            // it exists.
            if (auto key = destinations::system_key_store().read_key(settings.stream_keys_in_keychain, name); key && *key)
                facts.cache[name] = "••••••••";
        }
    facts.streaming = stats->value("streaming", false);
    facts.bytes = whole("bytes");
    facts.duration_secs = whole("duration_secs");
    facts.skipped_frames = whole("skipped");
    facts.total_frames = whole("total");
    // Kept as a double, unlike the counts above, because whole() would cut a congestion such as
    // 0.4 down to 0.
    facts.congestion = number_member(*stats, "congestion").value_or(0);
    facts.video_kbps = static_cast<std::uint32_t>(whole("video_kbps"));
    facts.portrait_kbps = settings.portrait_kbps;
    app::StreamHealthListView view;
    // The audio rate goes only into the needs; the rows built below from the facts do not get it.
    view.needs = app::stream_needs(selected, facts.video_kbps, static_cast<std::uint32_t>(whole("audio_kbps")),
                                   settings.portrait_kbps);
    view.rows = app::stream_health_rows(facts);
    view.video_kbps = facts.video_kbps;
    view.streaming = facts.streaming;
    view.portrait_kbps = settings.portrait_kbps;
    auto runner = runner_of(*opts, {560, 400});
    if (!runner) return 1;
    app::ui::Recorder drawn;
    auto body = [&] { app::stream_health_list(view, test, "speed.cloudflare.com"); };
    runner->frame(body, drawn);
    runner->frame(body, drawn);
    return finish(*opts, *runner, drawn);
}

// Judges one processor figure against a history file and draws the resulting row, with the machine
// menu under it when asked. Returns 2 for missing arguments and 1 for a bad file, figure or
// runner.
int ui_machine_load(const std::vector<std::string>& args) {
    const auto opts =
        geometry_args::options(args, 1, {"--size", "--history", "--cpu", "--png"}, {"--dump", "--menu", "--armed"});
    if (!opts || !opts->value("--history") || !opts->value("--cpu")) return 2;
    auto text = read_input_text(*opts->value("--history"));
    if (!text) return std::fprintf(stderr, "ui: %s\n", text.error().c_str()), 1;
    auto history = stream_health::history_from_text(*text);
    if (!history) return std::fprintf(stderr, "ui: %s: %s\n", opts->value("--history")->c_str(), history.error().c_str()), 1;
    const double cpu = geometry_args::number(*opts->value("--cpu"));
    // Both ends are allowed. The negated form also refuses a value that is not a number, for which
    // every comparison is false.
    if (!(cpu >= 0 && cpu <= 100)) return std::fprintf(stderr, "ui: --cpu must be a percentage from 0 to 100\n"), 1;
    stream_health::StreamSetup setup;
    // The newest session is taken from the end of the list. With an empty history the setup keeps
    // its defaults, and a session without a video rate counts as 0 kbps.
    if (!history->sessions.empty()) {
        const auto& newest = history->sessions.back();
        setup = {newest.fps, newest.video_kbps.value_or(0), 0, newest.width, newest.height};
    }
    stream_health::SampleWindow window;
    // Pushes the same figure as many times as the window keeps samples, so --cpu 85 stands for a
    // load that has held at 85 % for the whole window and not for a short spike.
    for (std::size_t i = 0; i < stream_health::kept_load_samples; ++i)
        window.push({static_cast<float>(cpu), 0, 0});
    stream_health::LoadJudge judge;
    const auto expected = stream_health::expected_load(*history, setup);
    // When the history gives no expected load for this setup, the judge is told so with nullopt
    // and not with a 0 that would look like a real expectation.
    judge.judge(window, expected ? std::optional(expected->cpu_pct) : std::nullopt);
    // Filled by position, so the order has to follow the extras' input type. The fps test passes
    // on whether a setup with a frame rate was found.
    const auto extras = app::machine_load_extras(
        {*history, setup, setup.fps > 0, window, judge.comparison, judge.samples_over, judge.sustained});
    auto runner = runner_of(*opts, {520, 160});
    if (!runner) return 1;
    app::ui::Recorder drawn;
    // --menu: the "Machine ▾" menu's body under the row (--armed: its forget waiting to be confirmed).
    app::MachineMenuModel menu;
    // An empty result is set in place of a look at the running programs, so the menu does not
    // depend on what else the machine is doing.
    menu.busy = platform::BusyApps{};
    menu.history = history->sessions.size();
    menu.left_out = history->set_aside_count();
    menu.armed = opts->flag("--armed");
    auto body = [&] {
        app::ui::text("Stream settings vs. this machine");
        app::stream_settings_row_extras("Stream settings vs. this machine", extras);
        if (opts->flag("--menu") || opts->flag("--armed")) {
            ImGui::Separator();
            app::machine_menu(menu);
            // The menu gets the model by reference, so the flag is put back after it is drawn and
            // the second frame starts from the option again. --armed alone is enough to show the
            // menu.
            menu.armed = opts->flag("--armed");
        }
    };
    runner->frame(body, drawn);
    runner->frame(body, drawn);
    // The text is printed only when the judgement produced a bar; without one the command says
    // nothing here and still draws the row.
    if (extras.load_bar) {
        fmt::print("{}{}\n", app::load_row_text(*extras.load_bar), app::spike_text(*extras.load_bar));
    }
    return finish(*opts, *runner, drawn);
}
