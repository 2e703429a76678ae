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

static int usage() {
    auto commands = dev_commands();
    std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.name < b.name; });
    std::fprintf(stderr, "usage: korvane-dev COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& c : commands) std::fprintf(stderr, "  %s\n", c.usage.c_str());
    return 2;
}

int main(int argc, char** argv) {
    diagnostics::install_panic_hook();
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
    if (args.empty() || args[0] == "--help" || args[0] == "help") return usage();
    for (const auto& command : dev_commands()) {
        if (command.name != args[0]) continue;
        try {
            return command.body(std::vector<std::string>(args.begin() + 1, args.end()));
        } catch (const std::invalid_argument&) {
            // What the std::sto* conversions throw for a word where a number belongs.
            std::fprintf(stderr, "korvane-dev %s: a number was expected (korvane-dev --help)\n", args[0].c_str());
            return 2;
        } catch (const std::out_of_range&) {
            std::fprintf(stderr, "korvane-dev %s: a number is out of range\n", args[0].c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "korvane-dev: unknown command '%s'\n", args[0].c_str());
    return usage();
}
