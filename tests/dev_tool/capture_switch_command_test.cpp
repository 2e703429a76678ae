// `korvane-dev scenario` with a capture-mode switch: a shot only in Preview is taken out of it,
// then its OBS inputs are made again under the same name; on Program the switch is refused and
// OBS is asked nothing.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace test_support;

namespace {

// The lines of the step that starts with `header`, up to the next step.
std::vector<std::string> step_lines(const std::string& out, const std::string& header) {
    std::vector<std::string> lines;
    auto at = out.find("\n" + header);
    if (at == std::string::npos) return lines;
    at = out.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < out.size()) {
        const auto end = out.find('\n', at + 1);
        const auto line = out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (line.starts_with("step ")) break;
        lines.push_back(line);
        at = end;
    }
    return lines;
}

}  // namespace

TEST(DevToolCaptureSwitch, PreviewIsLeftFirstAndProgramRefuses) {
    TempDir dir;
    auto run = run_program({built_program("korvane-dev"), "scenario", test_data_dir() + "/scenarios/capture_switch.json"},
                           {{"KORVANE_LOG_DIR", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The OBS calls of the switch in Preview, in order: unstage, push staging, remove, create.
    std::vector<std::string> calls;
    for (const auto& line : step_lines(run.out, "step 2:"))
        if (line.starts_with("  obs: ") && !line.starts_with("  obs:   ")) calls.push_back(line.substr(7));
    ASSERT_EQ(calls.size(), 4u) << run.out;
    EXPECT_TRUE(calls[0].starts_with("hide_scene_item")) << calls[0];
    EXPECT_TRUE(calls[1].starts_with("restack_scene")) << calls[1];
    ASSERT_TRUE(calls[2].starts_with("remove_shot ")) << calls[2];
    // Made again under the same input name: the shot keeps its identity.
    EXPECT_EQ(calls[3], "create_shot " + calls[2].substr(12));
    // On Program: the refusal, and no OBS call.
    const auto refused = step_lines(run.out, "step 5:");
    for (const auto& line : refused) EXPECT_FALSE(line.starts_with("  obs: ")) << line;
    EXPECT_NE(std::find(refused.begin(), refused.end(),
                        "  status: That shot is on air. Take it off Program first — changing between display and "
                        "window capture rebuilds the source in OBS."),
              refused.end())
        << run.out;
}
