#pragma once
// One run of ffmpeg or ffprobe: an argv (never a shell), standard input closed, both outputs
// captured together so a chatty error output cannot stall the child, and a time limit after
// which the child is killed.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace library {

struct ToolRun {
    std::optional<std::string> start_failure;  // the system's message when it didn't start
    bool timed_out = false;
    bool exited_ok = false;  // a normal exit with code 0
    std::optional<int> exit_code;  // none when a signal (or the time limit) ended it
    bool over_cap = false;   // the output passed the cap; the child was killed
    std::string out;
    std::string err;
};

// The standard output is read up to `max_out` bytes: a child that writes more is killed.
inline constexpr std::size_t tool_output_cap = std::size_t{256} << 20;
ToolRun run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                 std::size_t max_out = tool_output_cap);

// "file:" and the absolute path: the tools then read only that local file, whatever its name says.
std::string tool_input(const std::string& path);

}  // namespace library
