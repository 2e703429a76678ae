// korvane-dev ptz focus-sweep: the autofocus sweep on a synthetic camera ends within a step of
// the sharpest focus, widens once when that is the top of the range, never sends a lens value
// outside it, and refuses bad arguments.
#include "support/build_paths.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// Runs the autofocus sweep on a synthetic camera whose sharpest focus is given as an argument, so
// the right answer is known beforehand. One helper starts the command and another collects the
// lens values it printed. The tests compare the final message with the known peak, hold the lens
// values to the given range, and go through a table of refused arguments.
ProgramRun sweep(std::vector<std::string> args) {
    std::vector<std::string> argv{built_program("korvane-dev"), "ptz", "focus-sweep"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {});
}

// Takes the number after the five characters of "lens ", so "lens 512" gives 512. Other lines are
// skipped, and output without such lines gives an empty list.
std::vector<int> lens_values(const std::string& out) {
    std::vector<int> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("lens ")) values.push_back(std::stoi(line.substr(5)));
    return values;
}

}  // namespace

TEST(DevToolPtzSweep, EndsAtTheSharpestFocusAndWidensOnceAtTheTop) {
    auto run = sweep({"--synthetic", "300", "--range", "0-1023", "--view", "2"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::smatch m;
    // The pattern ends in a newline and $, so this message must be the last thing printed. The
    // match points into run.out, so m has to be read before run is assigned again.
    ASSERT_TRUE(std::regex_search(run.out, m,
                                  std::regex(R"(Auto focus for preset 2: (\d+) \(of 0-1023\), \d+ frames in [0-9.]+ s\. Save keeps it\.\n$)")))
        << run.out;
    // Anything from 296 to 304 is accepted.
    EXPECT_LE(std::abs(std::stoi(m[1]) - 300), 4);

    // With the peak at the very top of the range the sweep has to widen, and without --view the
    // message speaks of Home.
    run = sweep({"--synthetic", "1023", "--range", "0-1023"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("(widened to the whole range)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Auto focus for Home: 1023 (of 0-1023), "), std::string::npos) << run.out;
    for (int value : lens_values(run.out)) EXPECT_TRUE(value >= 0 && value <= 1023) << value;

    // The narrow range shows that the limits come from --range: no lens value may leave 40 to 90.
    run = sweep({"--synthetic", "60", "--range", "40-90", "--box", "0.25,0.25,0.5,0.5", "--oval"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (int value : lens_values(run.out)) EXPECT_TRUE(value >= 40 && value <= 90) << value;
}

TEST(DevToolPtzSweep, BadArgumentsAreRefused) {
    // A missing or unknown option gives 2. An option whose value can't be used gives 1, such as a
    // word for a number, a range running backwards or a box with a zero side.
    struct Case {
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {{{}, 2},
                 {{"--synthetic"}, 2},
                 {{"--synthetic", "300", "--loud"}, 2},
                 {{"--synthetic", "near"}, 1},
                 {{"--synthetic", "300", "--range", "900-100"}, 1},
                 {{"--synthetic", "300", "--view", "5"}, 1},
                 {{"--synthetic", "300", "--box", "0.5,0.5,0,1"}, 1}};
    for (const auto& c : cases) {
        auto run = sweep(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}
