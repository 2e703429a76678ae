/*
 * Supplies the objects behind the App's interfaces for OBS control, devices, the private OBS
 * process and OBS readiness, and hangs up guests at exit. Callers get them from the factory
 * functions at the end, as pointers to the interface. The process and readiness classes pass the
 * work to private_obs and companion_install and turn the results into the App's own types.
 * Readiness questions are largely answered from a background watch's latest look; preparing the
 * profile or installing the plugin acts directly and then asks the watch to look again, so later
 * answers follow the change.
 */
#include "app/controllers.h"

#include "diagnostics/log.h"
#include "obs/guest_sources.h"
#include "obs/main_window_request.h"
#include "obs/output_states.h"
#include "private_obs/discovery.h"
#include "private_obs/exit_watch.h"
#include "private_obs/installed.h"
#include "private_obs/plugin_install.h"
#include "private_obs/presence.h"
#include "private_obs/process.h"
#include "private_obs/setup_files.h"
#include "private_obs/profile.h"
#include "private_obs/watchdog.h"
#include "private_obs/websocket_config.h"

#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <thread>
#include <utility>

namespace app {

// Does nothing when handle() is null. The obs:: prefix is needed: without it the name would find
// this member instead of the free function.
void ObsControl::set_guest_page(const ShotId& shot, const std::string& input, const std::optional<std::string>& link) {
    if (auto* obs = handle()) obs::set_guest_page(*obs, shot.bytes, input, link);
}

namespace {

namespace fs = std::filesystem;

// Reports itself as unconnected throughout. A connect attempt answers through the news queue, so
// whoever polls take_news hears of the failure there.
class ObsControlNotAvailable final : public ObsControl {
public:
    bool is_connected() const override { return false; }
    void connect(const ConnectForm&) override {
        diagnostics::log("connect: the OBS connection isn't available in this build yet");
        news_.push_back(obs_news::ConnectFailed{"Connecting to OBS isn't available in this build yet."});
    }
    // The exchange hands over the queue and leaves an empty one, so each piece of news is
    // delivered once.
    std::vector<ObsNews> take_news() override { return std::exchange(news_, {}); }
    void show_obs_window(bool show) override {
        diagnostics::log(fmt::format("show_obs_window({}): no OBS connection in this build yet", show));
    }
    // Nothing is connected, so there is nothing to clean up in OBS.
    void release_live_guest_sources(milliseconds) override {}
    void remove_inputs_blocking(const std::vector<std::string>&, const std::vector<std::string>&, milliseconds) override {}
    void stop_media_inputs_blocking(const std::vector<std::string>&, milliseconds) override {}

private:
    std::vector<ObsNews> news_;
};

class ControllerNotAvailable final : public DeviceController {
public:
    // Only the pointer is kept, so the text must outlive the controller, as a string literal does.
    explicit ControllerNotAvailable(const char* name) : name_(name) {
        diagnostics::log(fmt::format("{}: not available in this build yet", name));
    }
    const char* name() const override { return name_; }
    bool running() const override { return false; }

private:
    const char* name_;
};

class PrivateObsProcess final : public PrivateObs {
public:
    void quit() override { private_obs::quit_and_wait(); }
    // Bounded, as every wait of the exit step is: an OBS that doesn't answer keeps running.
    void quit_unless_live() override {
        // Connecting and answering have limits of their own, 2000 ms each.
        obs::OneOffLimits limits{.connect = milliseconds(2000), .answer = milliseconds(2000)};
        private_obs::quit_unless_live(obs::one_off_live_outputs_question(limits));
    }
    void quit_for_restart(std::shared_ptr<private_obs::RestartQuit> quit) override {
        // The old watch must be over before the new one starts. Assigning to the jthread alone
        // would join it too, but only after the new thread had been made, so both could run for a
        // moment.
        if (exit_watch_.joinable()) {
            exit_watch_.request_stop();
            exit_watch_.join();
        }
        // The watch starts before OBS is asked to quit. The lambda holds its own shared_ptr, so
        // the RestartQuit lives as long as the thread needs it.
        exit_watch_ = std::jthread([quit](std::stop_token stop) { private_obs::watch_for_exit(stop, *quit); });
        private_obs::quit();
    }
    std::optional<pid_t> running_pid() override { return private_obs::running_pid(); }
    void open_obs_app() override { private_obs::open_obs_app(); }
    void show_obs_not_connected() override {
        private_obs::show_obs_not_connected(obs::one_off_main_window_request());
    }

private:
    // Destroying a jthread requests a stop and joins, so the end of this object waits for the
    // watch to finish.
    std::jthread exit_watch_;
};

class ObsReadinessProbe final : public ObsReadiness {
public:
    // Asked every probe of the frame: the look through the machine's processes runs on a thread.
    bool obs_running() override { return presence_.running().has_value(); }

    std::optional<std::string> locate_obs_app(const std::optional<std::string>& setting) override {
        auto found = private_obs::locate_obs_app(private_obs::system_obs_path(setting));
        return found ? std::optional(found->string()) : std::nullopt;
    }
    std::optional<std::string> obs_app_version(const std::string& app) override {
        return private_obs::obs_app_version(app);
    }

    // The error_code form answers false where the path can't be examined, instead of throwing.
    bool app_exists(const std::string& app) override {
        std::error_code ec;
        return fs::exists(app, ec);
    }

    // Asked every probe of the card: read on the watch's worker.
    WebsocketFacts read_websocket_config() override { return facts_of(files_.latest().websocket); }

    void settings_rewritten() override { files_.look_now(); }

    std::optional<std::uint16_t> launch_port() override { return files_.latest().free_port; }

    // On success gives the new port and password, and whether the server was in any state but
    // Ready beforehand; an unreadable configuration counts as that too.
    korvane::Result<std::pair<WebsocketFacts, bool>> prepare_profile() override {
        // Read afresh and before prepare_profile, which may change the answer; the watch's latest
        // look could be older.
        bool was_off = facts_of(private_obs::read_websocket_config()).reading != WebsocketReading::Ready;
        auto access = private_obs::prepare_profile(private_obs::system_obs_path());
        // Comes before the error test, so the files are looked at again after a failed attempt as
        // well.
        files_.look_now();
        if (!access) return korvane::fail(access.error());
        return std::pair{WebsocketFacts{WebsocketReading::Ready, access->port, access->password, ""}, was_off};
    }

    // An empty string means the configuration folder isn't known; install_companion_plugin turns
    // that into an error.
    std::string plugins_folder() override {
        auto config = private_obs::obs_config_dir();
        return config ? (*config / "plugins").string() : std::string();
    }
    // Whether Korvane carries its plugin doesn't change while it runs; the set-up gate asks every frame.
    bool carries_plugin() override {
        // An empty optional means not asked yet, so a "no" is remembered just as a "yes" is.
        if (!carries_plugin_) carries_plugin_ = companion_install::carried_bundle_path().has_value();
        return *carries_plugin_;
    }
    std::optional<std::string> installed_plugin_version() override { return files_.latest().plugin_version; }
    bool installed_plugin_present() override { return files_.latest().plugin_present; }
    // The plugin Korvane carries doesn't change while it runs; the Quick Status rows ask every frame.
    std::string carried_plugin_version() override {
        if (!carried_version_) carried_version_ = companion_install::carried_version();
        return *carried_version_;
    }
    korvane::Result<void> install_companion_plugin() override {
        std::string folder = plugins_folder();
        if (folder.empty()) return korvane::fail("OBS's plugins folder isn't known");
        auto installed = companion_install::install(folder);
        // Asked whether or not the install worked, so the version and presence answers follow what
        // is now in the folder.
        files_.look_now();
        return installed;
    }

private:
    // Two layers are tested: !read is a failed read and keeps its error, !*read is a good read
    // that found no usable server. With port 4455 the result is Ready, 4455, the password and an
    // empty reason.
    static WebsocketFacts facts_of(const korvane::Result<std::optional<private_obs::WebsocketAccess>>& read) {
        if (!read) return {WebsocketReading::Unreadable, 0, "", read.error()};
        if (!*read) return {WebsocketReading::NotUsable, 0, "", "OBS's WebSocket server is off"};
        return {WebsocketReading::Ready, (*read)->port, (*read)->password, ""};
    }

    std::optional<bool> carries_plugin_;
    std::optional<std::string> carried_version_;
    private_obs::Presence presence_;
    // plugins_folder() runs here during construction, which works because it reads no member. The
    // folder is settled once, for the life of the probe.
    private_obs::SetupFilesWatch files_{plugins_folder()};
};

}  // namespace

// With either list empty it returns without a request or a log line. The first number logged is
// the streams asked for, not those confirmed: three streams and two replies of "ok" give "hung up
// 3 guest(s): 2 answered; ok; ok".
void hang_up_guests_at_exit(const std::vector<std::string>& api_ids, const std::vector<std::string>& stream_ids,
                            milliseconds limit) {
    if (api_ids.empty() || stream_ids.empty()) return;
    const auto replies = vdo_ninja::hang_up_rooms(api_ids, stream_ids, limit);
    std::string answers;
    for (const auto& reply : replies) answers += fmt::format("; {}", fmt::join(reply.texts, ", "));
    diagnostics::log(fmt::format("[quit] hung up {} guest(s): {} answered{}", stream_ids.size(), replies.size(), answers));
}

std::unique_ptr<ObsControl> obs_control_not_available() { return std::make_unique<ObsControlNotAvailable>(); }
std::unique_ptr<DeviceController> controller_not_available(const char* name) {
    return std::make_unique<ControllerNotAvailable>(name);
}
std::unique_ptr<PrivateObs> private_obs_process() { return std::make_unique<PrivateObsProcess>(); }
std::unique_ptr<ObsReadiness> obs_readiness_probe() { return std::make_unique<ObsReadinessProbe>(); }

}  // namespace app
