// korvane-dev: runs the real library code from the command line, for trying work by hand.
#include "command.h"

#include "diagnostics/log.h"
#include "diagnostics/panic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::vector<DevCommandEntry>& dev_commands() {
    static std::vector<DevCommandEntry> commands;
    return commands;
}

DevCommand::DevCommand(std::string name, std::string usage, Body body) {
    dev_commands().push_back({std::move(name), std::move(usage), std::move(body)});
}

// The command list: on standard output when asked for (--help), else on standard error.
static void print_usage(std::FILE* to) {
    auto commands = dev_commands();
    std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.name < b.name; });
    std::fprintf(to, "usage: korvane-dev COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& c : commands) std::fprintf(to, "  %s\n", c.usage.c_str());
}

// Runs one command. Whatever its input makes it throw ends here as a message: bad input is no
// crash, and the panic hook (with its crash report in the user's log folder) never sees it.
static int run_command(const DevCommandEntry& command, const std::vector<std::string>& args) {
    try {
        const int code = command.body(args);
        // A command refuses arguments it cannot use with 2; its usage line says what it takes.
        if (code == 2) std::fprintf(stderr, "usage: korvane-dev %s\n", command.usage.c_str());
        return code;
    } catch (const std::invalid_argument&) {
        // What the std::sto* conversions throw for a word where a number belongs.
        std::fprintf(stderr, "korvane-dev %s: a number was expected\nusage: korvane-dev %s\n", command.name.c_str(),
                     command.usage.c_str());
        return 2;
    } catch (const std::out_of_range&) {
        std::fprintf(stderr, "korvane-dev %s: a number is out of range\nusage: korvane-dev %s\n", command.name.c_str(),
                     command.usage.c_str());
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "korvane-dev: %s\n", failure.what());
        return 1;
    }
}

int main(int argc, char** argv) {
    diagnostics::install_panic_hook();
    // The tool's App runs make no update check unless one is pointed at a manifest.
    ::setenv("KORVANE_UPDATE_MANIFEST", "", 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == diagnostics::recovered_flag) {
        // The panic hook started us again after a crash.
        diagnostics::log("korvane-dev: started again after a crash");
        std::puts("korvane-dev: started again after a crash");
        // Tests make the restarted instance fault for real, once: the hook's restart passes the
        // environment on, so the variable goes before the fault.
        if (std::getenv("KORVANE_DEV_FAULT_WHEN_RECOVERED")) {
            ::unsetenv("KORVANE_DEV_FAULT_WHEN_RECOVERED");
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
        return 0;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "help")) {
        print_usage(stdout);
        return 0;
    }
    if (args.empty()) {
        print_usage(stderr);
        return 2;
    }
    for (const auto& command : dev_commands())
        if (command.name == args[0]) return run_command(command, std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "korvane-dev: unknown command '%s'\n", args[0].c_str());
    print_usage(stderr);
    return 2;
}
