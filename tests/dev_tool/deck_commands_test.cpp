// korvane-dev's deck commands from the real program: the standard pages as the key pages table
// gives them, and the controller on a fake deck that a script presses and unplugs.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace test_support;

// Splits the printed output into lines so the tests can check it by position. One test compares
// the standard pages for 6 and 15 keys; the other feeds a JSON script to a fake deck and reads the
// connection, the key faces, the action and the disconnection in the order they are printed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DeckCommands, LayoutPrintsThePagesOfSixAndFifteenKeys) {
    auto six = run_program({built_program("korvane-dev"), "deck", "layout", "6"});
    EXPECT_EQ(six.exit_code, 0) << six.err;
    EXPECT_EQ(six.out, "page 1: Cue, Cue, Cue / CuesOn, Page, Take\npage 2: Ctx 0, Ctx 1, Ctx 2 / Nothing, Page, Take\n");
    auto fifteen = run_program({built_program("korvane-dev"), "deck", "layout", "15"});
    ASSERT_EQ(fifteen.exit_code, 0) << fifteen.err;
    EXPECT_EQ(lines_of(fifteen.out).front(),
              "page 1: Cue, Cue, Cue, Cue, Cue / Ctx 0, Ctx 1, Ctx 2, CuesBack, CuesOn / Stream, Record, Replay, Page, "
              "Take");
    auto bad = run_program({built_program("korvane-dev"), "deck", "layout", "many"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("not a key count"), std::string::npos);
}

TEST(DeckCommands, RunPressesTakeThenTheUnpluggedDeckIsNotOpenedAgain) {
    TempDir folder;
    const auto script = folder.path() / "s.json";
    // Key 14 is the last of 15 counted from 0, where the standard page has Take. The wait after
    // the unplug leaves time for a reopen to show. The temporary stream closes at the end of the
    // statement, so the file is complete before the program reads it.
    std::ofstream(script) << R"([{"press": 14}, {"unplug": true}, {"wait_ms": 3000}])";
    auto run = run_program({built_program("korvane-dev"), "deck", "run", "--fake-hid", "15", script.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto lines = lines_of(run.out);
    // One connect line, 15 faces, then action, disconnect and open count make 19; the indexes
    // below need this to hold.
    ASSERT_EQ(lines.size(), 1u + 15u + 3u) << run.out;
    EXPECT_EQ(lines[0], "deck: connected 15");
    for (int k = 0; k < 15; ++k) EXPECT_EQ(lines[1 + k].rfind("face " + std::to_string(k) + ": ", 0), 0u) << lines[1 + k];
    EXPECT_EQ(lines[15], "face 14: TAKE | 140,30,30");
    // Face k is on line k + 1. The label's line break is printed as a backslash and an n, which
    // keeps a face on one line.
    EXPECT_EQ(lines[13], "face 12: REPLAY\\nstart | 80,80,80");
    EXPECT_EQ(lines[16], "action: Take");
    EXPECT_EQ(lines[17], "deck: disconnected");
    EXPECT_EQ(lines[18], "deck: 1 open attempt(s)") << "no reconnect while the deck is away";

    const auto broken = folder.path() / "broken.json";
    std::ofstream(broken) << R"([{"jump": 1}])";
    auto refused = run_program({built_program("korvane-dev"), "deck", "run", "--fake-hid", "15", broken.string()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("unknown step"), std::string::npos);
    // The script is the one that worked above, so the refusal comes from the key count of 7.
    auto no_model = run_program({built_program("korvane-dev"), "deck", "run", "--fake-hid", "7", script.string()});
    EXPECT_EQ(no_model.exit_code, 1);
}

}  // namespace
