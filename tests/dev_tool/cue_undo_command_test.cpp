// `korvane-dev scenario` with Build's open cue: two picks taken out of Preview in one frame make
// one undo step, and {"undo": true} puts the cue's three picks back.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace test_support;

TEST(DevToolCueUndo, TheUndoStepPutsTheOpenCueBack) {
    TempDir dir;
    auto run = run_program({built_program("korvane-dev"), "scenario", test_data_dir() + "/scenarios/undo.json"},
                           {{"KORVANE_LOG_DIR", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> in_order = {
        "  build cue \"Talk\": Host close · Guest 1 · Logo",
        "step 3: {\"unstage\":[1,2]}",
        "  status: Edit › Undo puts \"Talk\" back: 2 of its picks taken out with Preview.",
        "  build cue \"Talk\": Host close",
        "step 4: {\"undo\":true}",
        "  status: \"Talk\" is as it was: undone, 2 of its picks taken out with Preview.",
        "  cues: preview=- program=- build=Talk next=-",
        "  build cue \"Talk\": Host close · Guest 1 · Logo",
    };
    std::size_t at = 0;
    for (const auto& line : in_order) {
        at = run.out.find("\n" + line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.out;
    }
}
