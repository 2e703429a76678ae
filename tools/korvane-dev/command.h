#pragma once
// korvane-dev subcommands register themselves here: one file per command group, each defining
// a static `DevCommand` that names the command, its usage line and its body.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct DevCommand {
    using Body = std::function<int(const std::vector<std::string>& args)>;
    DevCommand(std::string name, std::string usage, Body body);
};

struct DevCommandEntry {
    std::string name;
    std::string usage;
    DevCommand::Body body;
};

std::vector<DevCommandEntry>& dev_commands();
