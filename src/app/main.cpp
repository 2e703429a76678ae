// Korvane's entry point: crash handling first, the session's first log line, then the window.
#include "app/app.h"
#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "platform/window_options.h"
#include "platform/window_shell.h"
#include "self_update/install.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    diagnostics::install_panic_hook();
    diagnostics::log("--- session start: korvane v" KORVANE_VERSION " ---");

    window_shell::Options options;
    options.inner_size = window_options::initial_size_from_env();
    options.icon = window_shell::decode_app_icon();

    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = window_shell::run(options, [&] { return std::make_unique<App>(args); });
    // An update put in place at exit starts in this process's stead.
    self_update::restart_if_asked();
    return status;
}
