// korvane-dev's midi and settings-midi from the real program: the sequencer's ports or why there
// are none, and the MIDI tab's whole controls table with the values given.
#include "support/build_paths.h"
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using namespace test_support;

// Checks the two MIDI commands by running the built program and reading its output. The first test
// accepts whatever ports the machine has, while the second supplies its own ports and controller
// values, so its expected rows are fixed. Each also ends with one bad argument that must give exit
// code 1.
TEST(MidiCommand, PortsListsAddressesOrSaysWhyThereAreNone) {
    auto ports = run_program({built_program("korvane-dev"), "midi", "ports"});
    ASSERT_EQ(ports.exit_code, 0) << ports.err;
    std::istringstream in(ports.out);
    const std::regex port_line(R"(\d+:\d+\t.+:.+)");
    // A machine without a usable sequencer still exits with 0 and prints the reason. A port line
    // has to match as a whole, such as 20:0, a tab, then Synth:Port 1.
    for (std::string line; std::getline(in, line);)
        EXPECT_TRUE(line.starts_with("couldn't initialize MIDI input: ") || std::regex_match(line, port_line)) << line;
    EXPECT_EQ(run_program({built_program("korvane-dev"), "midi", "watch", "--seconds", "soon"}).exit_code, 1);
}

TEST(MidiCommand, TheTabListsTheWholeSurfaceWithTheValuesSeen) {
    auto tab = run_program({built_program("korvane-dev"), "ui", "settings-midi", "--ports",
                            "nanoKONTROL2:nanoKONTROL2 MIDI 1;Other:Other", "--cc", "0=120", "--cc", "67=127", "--dump"});
    ASSERT_EQ(tab.exit_code, 0) << tab.err;
    const auto& out = tab.out;
    EXPECT_NE(out.find("nanoKONTROL2 MIDI 1\tselectable"), std::string::npos) << out;
    EXPECT_NE(out.find("Other (unsupported)\tdisabled"), std::string::npos) << out;
    const auto first = out.find("Fader 1 (Audio 1)");
    const auto last = out.find("Cycle (⇄ Swap)");
    // Both finds are checked before they are compared, since npos is the largest value and a
    // missing last row would pass as later.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, last);
    // The search starts at the Fader 1 row, so a 120 printed above it doesn't count.
    EXPECT_NE(out.find("120 (", first), std::string::npos) << "Fader 1's value";
    EXPECT_NE(out.find("s ago)", first), std::string::npos);
    // MIDI controller numbers end at 127, so 200 is refused.
    EXPECT_EQ(run_program({built_program("korvane-dev"), "ui", "settings-midi", "--cc", "200=1"}).exit_code, 1);
}

}  // namespace
