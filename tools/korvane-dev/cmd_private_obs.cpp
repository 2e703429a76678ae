// private-obs: Korvane's own OBS — prepare its configuration, launch, find, show and quit it,
// and what Korvane knows about it.
#include "command.h"

#include "input_file.h"

#include "obs/output_states.h"
#include "platform/platform.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"
#include "private_obs/process.h"
#include "private_obs/profile.h"
#include "private_obs/saved_scenes.h"
#include "private_obs/watchdog.h"
#include "private_obs/websocket_config.h"

#include <cstdio>
#include <thread>

namespace {

using namespace private_obs;

// Runs one action on Korvane's own OBS per call: the first word picks the action, and
// parse_options turns the remaining words into the Options handed to it. Prepare and launch take
// the same launch lock and look for a running OBS before they touch its profile. Quit and install
// can wait for an outcome, and launch can stay for a while after starting OBS. The actions return
// the exit status themselves, mostly 0 for done and 1 for failed or not running.
struct Options {
    std::optional<std::string> obs;  // --obs PATH: the system OBS to use
    std::optional<std::string> pins;    // --pins FILE: a list of builds in place of the compiled-in one
    std::optional<std::string> mirror;  // --mirror URL: the download host
    bool show_password = false;
    bool unless_live = false;  // --unless-live: asked first, as the exit of a run with no connection does
    // At launch this bounds the polling of the port; at quit it is the time OBS gets to close by
    // itself. Zero means not waiting in both.
    int wait_seconds = 0;
    // Launch hands these words to tidy_saved_scenes.
    std::vector<std::string> rest;
};

// An option that needs a value counts only when a word follows it; as the last word it lands in
// rest. Repeating an option keeps the last value.
Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--obs" && i + 1 < args.size()) o.obs = args[++i];
        else if (args[i] == "--pins" && i + 1 < args.size()) o.pins = args[++i];
        else if (args[i] == "--mirror" && i + 1 < args.size()) o.mirror = args[++i];
        else if (args[i] == "--show-password") o.show_password = true;
        else if (args[i] == "--unless-live") o.unless_live = true;
        else if (args[i] == "--wait" && i + 1 < args.size()) o.wait_seconds = std::stoi(args[++i]);
        else o.rest.push_back(args[i]);
    }
    return o;
}

// Without the flag the password stays hidden, but the line still tells an empty one from one that
// is set.
void print_access(const WebsocketAccess& access, bool show_password) {
    std::printf("port=%u password=%s\n", access.port,
                show_password ? access.password.c_str() : (access.password.empty() ? "(none)" : "(set; --show-password)"));
}

// The visitor has an overload for each state, so a state added to the variant won't compile until
// it gets its text here.
std::string state_text(const InstalledState& state) {
    struct Visitor {
        std::string operator()(const NoBuild&) const { return "no OBS for this computer"; }
        std::string operator()(const NotInstalled& s) const { return "OBS " + s.pinned.obs + " not installed"; }
        std::string operator()(const Differs& s) const {
            return "OBS " + s.installed.obs + " installed, " + s.pinned.obs + " wanted";
        }
        std::string operator()(const UpToDate& s) const { return "OBS " + s.installed.obs + " installed (" + s.installed.file + ")"; }
    };
    return std::visit(Visitor{}, state);
}

std::string verdict_text(const ObsVersionVerdict& verdict) {
    struct Visitor {
        std::string operator()(const verdict::Fine&) const { return "fine"; }
        std::string operator()(const verdict::NoVersion& v) const { return "no version; suggest " + v.suggest; }
        std::string operator()(const verdict::TooOld& v) const { return v.found + " is older than " + v.minimum; }
        std::string operator()(const verdict::NeedsNewerOs& v) const { return v.found + " needs newer than " + v.os; }
        std::string operator()(const verdict::Untested& v) const { return v.found + " is newer than " + v.newest_tested; }
    };
    return std::visit(Visitor{}, verdict);
}

// The lock is taken before the check for a running OBS and held to the end, so another prepare or
// launch can't come between the check and the writing of the profile.
int prepare(const Options& o) {
    auto lock = LaunchLock::acquire();
    if (!lock) return std::fprintf(stderr, "%s\n", lock.error().c_str()), 1;
    if (auto pid = running_pid()) {
        std::fprintf(stderr, "Korvane's OBS is running (process %d); not preparing under it.\n", *pid);
        return 1;
    }
    clear_sentinels();
    auto access = prepare_profile(system_obs_path(o.obs));
    if (!access) return std::fprintf(stderr, "%s\n", access.error().c_str()), 1;
    print_access(*access, o.show_password);
    std::printf("config=%s\n", config_dir()->c_str());
    return 0;
}

int launch_obs(const Options& o) {
    auto lock = LaunchLock::acquire();
    if (!lock) return std::fprintf(stderr, "%s\n", lock.error().c_str()), 1;
    // OBS already running counts as success, and its profile and saved scenes are left as they
    // are.
    if (auto pid = running_pid()) {
        std::printf("running already: process %d\n", *pid);
        return 0;
    }
    clear_sentinels();
    auto access = prepare_profile(system_obs_path(o.obs));
    if (!access) return std::fprintf(stderr, "%s\n", access.error().c_str()), 1;
    // Tidying comes before the start and isn't essential: a failure is printed and OBS is launched
    // anyway.
    if (auto tidied = tidy_saved_scenes(o.rest); !tidied) std::fprintf(stderr, "tidy: %s\n", tidied.error().c_str());
    auto pid = launch(access->port);
    if (!pid) return std::fprintf(stderr, "%s\n", pid.error().c_str()), 1;
    std::printf("started: process %d\n", *pid);
    print_access(*access, o.show_password);
    // The watchdog runs on a thread of this process: stay until it has done its work (or the
    // wait asked for is over), so OBS is hidden while it starts.
    for (int i = 0; i < o.wait_seconds * 10; ++i) {
        if (port_answers(access->port, std::chrono::milliseconds(100))) {
            std::printf("obs-websocket answers on port %u\n", access->port);
            // An answering port doesn't end the stay at once; these further seconds keep this
            // process, and the watchdog thread in it, alive a little longer.
            std::this_thread::sleep_for(std::chrono::seconds(6));
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

// Exits with 1 when OBS isn't running, so a script can use it as a test.
int running(const Options& o) {
    auto [is_running, pid] = obs_running_info();
    if (!is_running) return std::puts("not running"), 1;
    std::printf("running: process %d\n", pid);
    auto access = read_websocket_config();
    // Two things can be absent, a readable configuration and access details inside it; either way
    // the process line stands alone and the status stays 0.
    if (access && *access) print_access(**access, o.show_password);
    return 0;
}

int quit_obs(const Options& o) {
    // Nothing to quit counts as success, unlike in running.
    auto pid = running_pid();
    if (!pid) return std::puts("not running"), 0;
    // Checked before the wait, so --unless-live wins when both are given and the seconds are
    // ignored.
    if (o.unless_live) {
        // What it answered (or why it kept running) is in the log.
        bool ended = quit_unless_live(obs::one_off_live_outputs_question());
        std::puts(ended ? "ended" : "still running (see the log for why)");
        return ended ? 0 : 1;
    }
    // Here 0 means that OBS was asked to quit, not that it has ended.
    if (o.wait_seconds <= 0) {
        quit();
        std::printf("asked process %d to quit\n", *pid);
        return 0;
    }
    // With a wait: OBS gets that long to quit by itself, then it is made to.
    std::printf("asking process %d to quit\n", *pid);
    // Output to a pipe or file is buffered, so without the flush this line would show only after
    // the wait below.
    std::fflush(stdout);
    QuitWaits waits;
    // Only the time to close is replaced; whatever else QuitWaits holds keeps its default.
    waits.close = std::chrono::seconds(o.wait_seconds);
    bool ended = quit_and_wait(waits);
    std::puts(ended ? "ended" : "still running");
    return ended ? 0 : 1;
}

int state(const Options& o) {
    std::printf("%s\n", state_text(installed_state(system_obs_path(o.obs))).c_str());
    return 0;
}

int discover(const Options& o) {
    auto program = locate_obs_app(system_obs_path(o.obs));
    std::printf("program: %s\n", program ? program->c_str() : "(none)");
    // With no program found the version stays empty and still goes to version_compat, so a verdict
    // line is printed in that case too.
    auto version = program ? obs_app_version(*program) : std::nullopt;
    std::printf("version: %s\n", version ? version->c_str() : "(unknown)");
    std::printf("verdict: %s\n",
                verdict_text(version_compat(this_platform_bounds(), platform::os_major_version(), version)).c_str());
    auto renderer = obs_renderer();
    std::printf("renderer: %s\n", renderer ? renderer->c_str() : "(not set)");
    std::printf("config: %s\n", obs_config_dir() ? obs_config_dir()->c_str() : "(none)");
    auto ndi = ndi_runtime_dir();
    std::printf("NDI runtime: %s\n", ndi ? ndi->c_str() : "(none)");
    return 0;
}

int show(const Options&) {
    show_obs();
    // The process is looked up after the call to choose the word; the exit status is 0 either way.
    std::puts(running_pid() ? "shown" : "not running");
    return 0;
}

int install(const Options& o) {
    auto read_pins = [&]() -> korvane::Result<Pins> {
        if (!o.pins) return load_pins();
        auto text = read_input_file(*o.pins);
        if (!text) return korvane::fail(text.error());
        return parse_pins(*text);
    };
    auto pins = read_pins();
    if (!pins) return std::fprintf(stderr, "Korvane's list of OBS builds is unreadable: %s\n", pins.error().c_str()), 1;
    // Set after the list is read, so the mirror replaces the host of the compiled-in list and of a
    // --pins file alike.
    if (o.mirror) pins->mirror = *o.mirror;
    auto channel = std::make_shared<Channel<ObsInstallMsg>>();
    spawn_obs_install(*pins, Sender<ObsInstallMsg>(channel));
    std::string last;
    // The installer reports through the shared channel and this loop empties it every 100 ms. It
    // ends only on Installed or Failed, so each install must finish with one of them.
    while (true) {
        for (auto& message : channel->drain()) {
            if (auto* done = std::get_if<install_msg::Installed>(&message)) {
                std::printf("installed OBS %s at %s\n", done->build.obs.c_str(), install_dir()->c_str());
                return 0;
            }
            if (auto* failed = std::get_if<install_msg::Failed>(&message)) {
                std::fprintf(stderr, "%s\n", failed->text.c_str());
                return 1;
            }
            auto text = download_progress_text(message);
            // Progress that reads the same as the line before is dropped: three messages giving
            // "10%", "10%" and "11%" would print two lines.
            if (text != last) std::printf("%s\n", (last = text).c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

DevCommand private_obs_command(
    "private-obs",
    "private-obs prepare|launch [--wait S] [KEEP…]|running|quit [--wait S | --unless-live]|show|state|discover|\n"
    "                      install [--pins FILE] [--mirror URL] [--obs PATH] [--show-password]   Korvane's own OBS",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return std::fprintf(stderr, "private-obs: say what to do\n"), 2;
        // The action word is cut off first so that it doesn't end up in rest, where launch would
        // take it for a scene argument. Options an action has no use for are accepted and ignored.
        Options o = parse_options(std::vector<std::string>(args.begin() + 1, args.end()));
        const std::string& what = args[0];
        if (what == "prepare") return prepare(o);
        if (what == "launch") return launch_obs(o);
        if (what == "running") return running(o);
        if (what == "quit") return quit_obs(o);
        if (what == "show") return show(o);
        if (what == "state") return state(o);
        if (what == "discover") return discover(o);
        if (what == "install") return install(o);
        std::fprintf(stderr, "private-obs: unknown action '%s'\n", what.c_str());
        return 2;
    });

}  // namespace
