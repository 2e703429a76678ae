#pragma once
// Runs a program to its end and keeps how it ended and what it printed on each stream.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exit_code = -1;  // -1 when it did not exit by itself (a signal, or the time ran out)
    std::string out;
    std::string err;
};

// `env` sets (a value) or removes (none) variables of the program's environment.
ProgramRun run_program(const std::vector<std::string>& argv,
                       const std::map<std::string, std::optional<std::string>>& env = {},
                       std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace test_support
