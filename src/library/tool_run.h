#pragma once
// One run of ffmpeg or ffprobe: an argv (never a shell), standard input closed, both outputs
// captured together so a chatty error output cannot stall the child, and a time limit after
// which the child is killed.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace library {

struct ToolRun {
    std::optional<std::string> start_failure;  // the system's message when it didn't start
    bool timed_out = false;
    bool exited_ok = false;  // a normal exit with code 0
    std::string out;
    std::string err;
};

ToolRun run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit);

// "file:" and the absolute path: the tools then read only that local file, whatever its name says.
std::string tool_input(const std::string& path);

}  // namespace library
