// Building the application object, in the order its parts depend on each other. Construction
// never connects to OBS: the first frames do that when the set-up is complete.
#include "app/app.h"

#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "diagnostics/report.h"
#include "obs_crash/obs_crash.h"
#include "private_obs/process.h"
#include "time_stamp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace app {

Services default_services() {
    Services s;
    s.obs = obs_control_not_available();
    s.private_obs = private_obs_process();
    s.readiness = obs_readiness_probe();
    s.show_files = show_files_not_available();
    s.guest_room = guest_room_not_available();
    s.stream_deck = controller_not_available("Stream Deck");
    s.midi = controller_not_available("MIDI");
    s.ptz = controller_not_available("PTZ");
    s.ndi_finder = controller_not_available("NDI finder");
    return s;
}

namespace {

std::string utc_date(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool env_set(const char* name) { return std::getenv(name) != nullptr; }

}  // namespace

}  // namespace app

App::App(std::vector<std::string> args) : App(std::move(args), app::default_services()) {}

App::App(std::vector<std::string> args, app::Services services)
    : services_(std::move(services)), args_(std::move(args)) {
    using namespace app;
    if (!services_.now) services_.now = [] { return Clock::now(); };

    // The OBS control handle and the controllers come ready-made in `services_` (the handle
    // first, the Stream Deck stopped); the settings copy is what the settings store loaded.
    settings_ = services_.settings;

    // Korvane always runs its own private OBS.
    settings_.private_obs = true;
    if (services_.start_process_services) private_obs::start_housekeeping();

    if (settings_.first_launch.empty()) settings_.first_launch = utc_date(std::time(nullptr));

    // The connection form.
    obs_.obs_path_text = settings_.obs_path.value_or("");
    obs_.ffmpeg_path_text = settings_.ffmpeg_path.value_or("");
    obs_.obs_host_text = settings_.obs_host.value_or("localhost");
    obs_.obs_port_text = std::to_string(settings_.obs_port.value_or(4455));

    // The companion plugin in OBS's plugins folder.
    std::string plugins = services_.readiness->plugins_folder();
    if (!plugins.empty()) {
        auto installed = services_.readiness->installed_plugin_version();
        obs_.companion_installed = installed.has_value();
        obs_.companion_outdated = installed && *installed != services_.readiness->carried_plugin_version();
    }

    // The previous run: its crash, and the report written because of it.
    recovered_from_crash_ = std::find(args_.begin(), args_.end(), diagnostics::recovered_flag) != args_.end();
    if (services_.start_process_services) {
        if (auto notice = obs_crash::check_app_crash(static_cast<std::int64_t>(std::time(nullptr))))
            crash_notice_ = notice->notice;
        if (crash_notice_ || recovered_from_crash_) {
            started_after_crash_ = true;
            if (auto report = diagnostics::export_report("Auto-recovered after a crash")) crash_report_ = report->string();
            else diagnostics::log(fmt::format("couldn't write the report after a crash: {}", report.error()));
        }
    }

    audio_expanded_ = env_set("KORVANE_AUDIO_EXPANDED");
    if (const char* mock = std::getenv("KORVANE_MOCK_MONITORS")) {
        mock_monitors_ = true;
        mock_monitors_side_by_side_ = std::string_view(mock) != "stacked";
    }

    // OBS discovery: which OBS, its version, and whether it suits this computer.
    readiness_.located_app = services_.readiness->locate_obs_app(settings_.obs_path);
    judge_obs_version();
}
