// health-replay: OBS statistics samples, one JSON object a line ("t" in seconds and OBS's
// GetStats keys, with the stream output's "streamBytes", "streamDroppedFrames",
// "streamTotalFrames", "congestion" and "recording" where wanted), run through the live
// statistics on a fake clock as one stream: the judgements as they change, the report and advice
// lines, and the session recorded in the history file. health show: the history file's streams.
// reach: one reachability check. upload-test: one upload speed test against an endpoint.
#include "command.h"
#include "input_file.h"
#include "stats_replay.h"

#include "app/desk_hooks/stream_health_state.h"
#include "json/json.h"
#include "settings/app_settings.h"
#include "stream_health/assessment.h"
#include "web_services/reachability.h"
#include "web_services/speed_test.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using stream_health::StreamSetup;

// Keys the file leaves out read as zero: a setup holding just "fps" gives 0 kbps and 0x0, not the
// defaults health_replay starts with, because the caller replaces its whole setup with this one.
korvane::Result<StreamSetup> read_setup(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return korvane::fail(text.error());
    auto value = json::parse(*text);
    if (!value) return korvane::fail(fmt::format("{}: {}", path, value.error()));
    StreamSetup setup;
    // value() throws when the top level isn't an object or a key holds the wrong type, such as
    // "fps": "30". Catching it here turns that into a failure that names the path.
    try {
        setup.fps = value->value("fps", 0.0);
        setup.video_kbps = value->value("video_kbps", 0u);
        setup.audio_kbps = value->value("audio_kbps", 0u);
        setup.width = value->value("width", 0u);
        setup.height = value->value("height", 0u);
    } catch (const std::exception& e) {
        return korvane::fail(fmt::format("{}: {}", path, e.what()));
    }
    return setup;
}

void print_session(const stream_health::SessionRecord& s) {
    // Congestion is kept as a fraction and is scaled here, so 0.25 prints as 25%, while the render
    // and encode figures are percentages already. A bitrate or a drop rate that was not recorded
    // prints as "?".
    fmt::print("  {} · {}x{} at {:.2f} fps · {} kbps · worst render {:.1f}%, encode {:.1f}%, congestion {:.0f}%, "
               "dropped {}, CPU peak {:.0f}%{}\n",
               stream_health::date_label(s.ended), s.width, s.height, s.fps,
               s.video_kbps ? fmt::format("{}", *s.video_kbps) : std::string("?"), s.worst_render_pct,
               s.worst_encode_pct, s.worst_congestion * 100.0,
               s.net_lost_pct ? fmt::format("{:.1f}%", *s.net_lost_pct) : std::string("?"), s.peak_cpu,
               s.set_aside ? " · not counted" : "");
    for (const auto& d : s.dips) {
        // The part's enumerator is the index, with no range check, so these names must keep the
        // order of the enum and grow with it.
        constexpr const char* parts[] = {"rendering", "encoder", "upload"};
        fmt::print("    {} at {:.0f}s: {}\n", parts[static_cast<int>(d.part)], d.at_secs,
                   stream_health::stage_dip_text(d.low, d.secs, d.frames_lost));
    }
}

int health_replay(const std::vector<std::string>& args) {
    // Exit code 2 means the arguments were wrong and 1 means the run failed after they were
    // accepted.
    if (args.empty()) return 2;
    // What the samples are judged against without --setup: 30 fps, 6000 kbps video and 160 kbps
    // audio at 1920x1080. It must be settled before the replay below, which takes its frame rate
    // from here.
    StreamSetup setup{30, 6000, 160, 1920, 1080};
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A --setup with no file after it falls through to the usage answer. Given twice, the
        // later file wins.
        if (args[i] == "--setup" && i + 1 < args.size()) {
            auto read = read_setup(args[++i]);
            if (!read) return std::fprintf(stderr, "health-replay: %s\n", read.error().c_str()), 1;
            setup = *read;
        } else {
            return 2;
        }
    }
    auto text = read_input_text(args[0]);
    if (!text) return std::fprintf(stderr, "health-replay: %s\n", text.error().c_str()), 1;

    std::string said;
    // The callback compares each headline with the one before, so the judgements A, A, B, A print
    // three lines, each with the sample time at which it changed.
    auto replay = replay_stats(*text, setup.fps, [&](double t, const StatsReplay& r) {
        const auto headline = stream_health::headline(r.stats.window_rates());
        if (headline != said) fmt::print("{:>6.1f}s  {}\n", t, headline);
        said = headline;
    });
    if (!replay) return std::fprintf(stderr, "health-replay: %s: %s\n", args[0].c_str(), replay.error().c_str()), 1;
    auto& stats = replay->stats;
    auto& dips = replay->dips;

    fmt::print("\nReport:\n");
    const auto rates = stats.window_rates();
    // A rate of zero goes in as "no bitrate", so the report doesn't take it for a measured 0 kbps.
    for (const auto& l : stream_health::report_lines(setup, stats, rates.kbps > 0 ? std::optional(rates.kbps) : std::nullopt))
        fmt::print("  [stage {} · severity {}] {}\n", l.stage, l.severity, l.text);

    std::optional<std::filesystem::path> aside;
    auto history = stream_health::SessionHistory::load(&aside);
    if (aside) fmt::print("\nThe history couldn't be read; it was kept as {}.\n", aside->string());
    // The record takes the wall clock's time, although the samples ran on their own "t" seconds.
    // finish() comes after the replay because the dips are complete only once the last sample is
    // in.
    auto record = stream_health::finished_stream(std::time(nullptr), stats, setup, std::nullopt, std::nullopt, dips.finish());
    // A failed save ends the run here, after the report has been printed but before the record and
    // the advice.
    auto written = history.record(record);
    if (!written) return std::fprintf(stderr, "Couldn't save stream health: %s\n", written.error().c_str()), 1;
    fmt::print("\nStream health recorded for next time ({}).\n", written->string());
    print_session(record);

    fmt::print("\nBefore the next show at these settings:\n");
    // This asks the same history object that record() was just called on, so it has to stay after
    // the save.
    if (auto verdict = stream_health::verdict_lines(history, setup, std::nullopt, stream_health::LoadComparison::NotCompared))
        fmt::print("  [stage {} · severity {}] {}\n", verdict->stage, verdict->severity, verdict->text);
    else
        fmt::print("  nothing argues against these settings\n");
    const auto assessment = stream_health::assess(history, setup);
    // worst is read only for a Failed outcome, and the dereference relies on assess() filling it
    // in that case.
    if (assessment.outcome == stream_health::Outcome::Failed)
        for (const auto& a : stream_health::advice(setup, *assessment.worst))
            fmt::print("  Advice: {} — {}\n", a.title, a.detail);
    return 0;
}

int health_show() {
    const auto path = stream_health::history_path();
    // The path is checked before loading because it is printed below as the heading of the list.
    if (!path) return std::fprintf(stderr, "health show: no config directory on this machine\n"), 1;
    std::optional<std::filesystem::path> aside;
    const auto history = stream_health::SessionHistory::load(&aside);
    if (aside) fmt::print("The history couldn't be read; it was kept as {}.\n", aside->string());
    fmt::print("{}: {} stream{}\n", path->string(), history.sessions.size(), history.sessions.size() == 1 ? "" : "s");
    for (const auto& s : history.sessions) print_session(s);
    return 0;
}

DevCommand health_replay_command("health-replay", "health-replay STATS.jsonl [--setup SETUP.json]", health_replay);

DevCommand health_command("health", "health show", [](const std::vector<std::string>& args) -> int {
    // Exactly one argument is taken, so "health" alone and "health show x" both get the usage
    // answer.
    if (args.size() == 1 && args[0] == "show") return health_show();
    return 2;
});

DevCommand reach_command("reach", "reach [--targets H:P,H:P]", [](const std::vector<std::string>& args) -> int {
    // Without --targets: the settings' targets, else the shipped ones.
    std::vector<std::string> texts = settings::AppSettings::load().reachability_targets.value_or(
        std::vector<std::string>(std::begin(reachability::default_targets), std::end(reachability::default_targets)));
    // The whole "H:P,H:P" list goes in as one text and parse_targets splits it. It replaces the
    // settings' targets and is not added to them.
    if (args.size() == 2 && args[0] == "--targets") texts = {args[1]};
    else if (!args.empty()) return 2;
    std::string bad;
    auto targets = reachability::parse_targets(texts, &bad);
    // An empty list and no list are different answers: the first parsed but holds nothing to
    // check, the second failed on the text left in bad.
    if (targets && targets->empty()) return std::fprintf(stderr, "reach: no targets to check\n"), 1;
    if (!targets)
        return std::fprintf(stderr, "reach: '%s' is not an IPv4 address with a port (A.B.C.D:PORT)\n", bad.c_str()), 1;
    // Both answers exit with 0, since the check itself ran. A script has to read the printed line
    // to tell them apart.
    if (reachability::check(*targets)) fmt::print("● Internet — Reachable as of the last check (every 15s).\n");
    else
        fmt::print("● No Internet — Couldn't reach the internet on the last check — live guests and AI Image "
                   "Generation need this; OBS/streaming to your own server doesn't.\n");
    return 0;
});

DevCommand upload_test_command("upload-test", "upload-test --endpoint URL", [](const std::vector<std::string>& args) -> int {
    if (args.size() != 2 || args[0] != "--endpoint") return 2;
    auto measured = speed_test::measure_upload(args[1]);
    if (!measured) return std::fprintf(stderr, "Upload test failed: %s\n", measured.error().c_str()), 1;
    // The measurement is in Mbps, so 6.25 prints as "6250 kbps (6.25 Mbps)".
    fmt::print("{:.0f} kbps ({:.2f} Mbps)\n", *measured * 1000, *measured);
    return 0;
});

}  // namespace
