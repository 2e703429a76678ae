// korvane-dev's deck-keys from the real program: a key chosen and stored in a settings file,
// then taken back to standard; bad arguments refused.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace test_support;

// Reads a settings file back whole, so the test can check what deck-keys stored as well as what it
// printed. The choice and the reset run as separate processes that share only that file, so the
// reset has to come after the choice it removes.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DeckKeysCommand, ATakeKeyIsStoredUnderItsCountAndResetRemovesIt) {
    TempDir folder;
    const auto settings = (folder.path() / "settings.json").string();
    const auto dev = built_program("korvane-dev");
    // Keys count from 0, so --press 3 changes the fourth place: Cue, Cue, Cue, Take, Cue.
    auto chosen = run_program({dev, "ui", "deck-keys", "--keys", "15", "--press", "3", "--choose", "TAKE", "--settings",
                               settings});
    ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_NE(chosen.out.find("page 1: Cue, Cue, Cue, Take, Cue /"), std::string::npos) << chosen.out;
    EXPECT_NE(chosen.out.find("settings hold streamdeck_pages.\"15\""), std::string::npos) << chosen.out;
    EXPECT_NE(file_text(settings).find("\"15\""), std::string::npos);

    auto reset = run_program({dev, "ui", "deck-keys", "--keys", "15", "--reset", "--settings", settings});
    ASSERT_EQ(reset.exit_code, 0) << reset.err;
    // Back to the standard row, with the entry for 15 keys gone from the settings and not just
    // overwritten with standard values.
    EXPECT_NE(reset.out.find("page 1: Cue, Cue, Cue, Cue, Cue /"), std::string::npos) << reset.out;
    EXPECT_NE(reset.out.find("settings lack streamdeck_pages.\"15\""), std::string::npos) << reset.out;

    // A count that isn't a number, a key outside 0 to 5 on a deck of six, and a choice that
    // doesn't exist.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--keys", "many"},
                                                std::vector<std::string>{"--keys", "6", "--press", "9"},
                                                std::vector<std::string>{"--keys", "6", "--press", "1", "--choose", "Fly"}}) {
        std::vector<std::string> args{dev, "ui", "deck-keys", "--settings", settings};
        args.insert(args.end(), bad.begin(), bad.end());
        EXPECT_EQ(run_program(args).exit_code, 1) << bad[1];
    }
}

}  // namespace
