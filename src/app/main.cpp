// Korvane's entry point: crash handling first, one Korvane per user, the session's first log line,
// then the window.
#include "app/app.h"
#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "self_update/update_install.h"
#include "window/window_options.h"
#include "window/window_shell.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
    diagnostics::install_panic_hook();
    std::vector<std::string> args(argv + 1, argv + argc);
    // A second Korvane for this user would drive the same OBS and show: it hands over to the
    // first and ends before it writes anything. A start after a crash waits for the crashed one.
    const bool after_crash = std::find(args.begin(), args.end(), diagnostics::recovered_flag) != args.end();
    const auto lock_file = paths::data_dir();
    const auto claim = lock_file ? instance_lock::claim(*lock_file / "korvane.lock", after_crash ? 2s * diagnostics::hook_time_limit_seconds : 0s)
                                 : instance_lock::Claim{.why = "no data folder"};
    if (claim.outcome == instance_lock::Claim::Outcome::AnotherRuns) {
        const bool forward = claim.holder && instance_lock::ask_to_come_forward(*claim.holder);
        const std::string process = claim.holder ? fmt::format(" (process {})", *claim.holder) : "";
        std::fprintf(stderr, "Korvane is running already for this user%s%s\n", process.c_str(),
                     forward ? ": its window was brought to the front." : ".");
        return 0;
    }
    diagnostics::log("--- session start: korvane v" KORVANE_VERSION " ---");
    if (claim.outcome == instance_lock::Claim::Outcome::Unavailable)
        diagnostics::log("couldn't make sure no other Korvane runs for this user (" + claim.why + "); starting anyway");

    window_shell::Options options;
    options.inner_size = window_options::initial_size_from_env();
    options.icon = window_shell::decode_app_icon();

    const int status = window_shell::run(options, [&] { return std::make_unique<App>(args); });
    // An update put in place at exit starts in this process's stead, and takes the lock anew.
    instance_lock::release();
    self_update::restart_if_asked();
    return status;
}
