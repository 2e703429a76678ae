#pragma once
// What the korvane-dev tests share: a folder and a home of the test's own, and korvane-dev run
// with its log in that folder and without a display (it draws headless unless a picture is asked).
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

template <class Base = testing::Test>
class DevToolFixture : public Base {
protected:
    TempDir dir;
    IsolatedHome home;

    // korvane-dev with `args`; `env` adds to its environment (none removes a variable).
    ProgramRun run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env = {}) const {
        args.insert(args.begin(), built_program("korvane-dev"));
        env["KORVANE_LOG_DIR"] = dir.path().string();
        env["DISPLAY"] = std::nullopt;
        return run_program(args, env);
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

}  // namespace test_support
