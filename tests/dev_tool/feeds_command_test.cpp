// korvane-dev feeds refuses what it can't run: usage with exit 2 (and the help), a bad script with
// exit 1.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace test_support;

// Writes small scripts into a temporary folder, runs the real program's feeds command on each and
// compares the exit code and standard error with a table. Rows with exit 2 fail on the arguments
// themselves, so s.json is named without ever being written. Rows with exit 1 get as far as
// reading a file.
TEST(DevToolFeeds, BadArgumentsAndScriptsAreRefusedWithAReason) {
    TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the child program opens the file.
    const auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name) << text;
        return (dir.path() / name).string();
    };
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string err;
    };
    // The last row pairs a valid empty script with a missing --show file, so the message can only
    // come from the --show file.
    const std::vector<Case> cases{
        {{}, 2, "usage: korvane-dev feeds SCRIPT.json [--show FILE] [--rows SCENARIO] [--connect] [--png FILE]\n"},
        {{"s.json", "--loud"}, 2, "feeds: unknown argument '--loud'\n"},
        {{script("bad.json", "[{\"tab\": \"library\"}]")}, 1, "feeds: step 1: \"tab\" has a value of the wrong kind\n"},
        {{script("pad.json", "[{\"pad_drag\": [1.5, 0]}]")}, 1, "feeds: step 1: \"pad_drag\" has a value of the wrong kind\n"},
        {{script("odd.json", "[{\"fly\": 1}]")}, 1, "feeds: step 1: unknown step \"fly\"\n"},
        {{script("text.json", "not json")}, 1, "feeds: " + (dir.path() / "text.json").string() + " is not JSON\n"},
        {{script("ok.json", "[]"), "--show", (dir.path() / "none.json").string()},
         1,
         "feeds: can't read " + (dir.path() / "none.json").string() + "\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{built_program("korvane-dev"), "feeds"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto run = run_program(argv, {{"KORVANE_LOG_DIR", dir.path().string()}});
        EXPECT_EQ(run.exit_code, c.exit_code) << c.err;
        // A usage error is followed by the command's help.
        EXPECT_TRUE(c.exit_code == 2 ? run.err.starts_with(c.err) : run.err == c.err) << run.err;
    }
}
