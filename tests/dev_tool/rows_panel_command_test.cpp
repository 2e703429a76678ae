// korvane-dev's layout commands from the real program: the boxes of a built-in layout, the rows
// panel over a scenario's show (group tiles, picking a layout), and the layout scenario steps.
#include "dev_tool/dev_tool_fixture.h"
#include "support/obs_instance.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstddef>
#include <sstream>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace test_support;

namespace {

// Host and two guests, each with a camera, and a whole-layout group of the three.
const std::string host2_rows =
    R"("rows": [{"name": "Host", "role": "Host", "shots": [{"name": "", "kind": "Camera"}]},
                {"name": "Ana", "role": "Guest 1", "shots": ["Ana cam"]},
                {"name": "Ben", "role": "Guest 2", "shots": ["Ben cam"]},
                {"name": "Layer 4"}],
       "groups": [{"name": "Host + 2 Guest PIP", "preset": "Host + 2 Guest PIP", "row": 3,
                   "parts": [{"part": "Host", "shot": [0, 0]}, {"part": "Guest 1", "shot": [1, 0]},
                             {"part": "Guest 2", "shot": [2, 0]}]}])";

class LayoutCommands : public DevToolFixture<> {
protected:
    // Each call writes the same scenario.json in the test's folder, so a later call replaces the
    // contents behind a path returned earlier. A test has to finish its runs on one scenario
    // before it asks for the next.
    std::string scenario_file(const std::string& rows, const std::string& steps) {
        const auto file = dir / "scenario.json";
        // rows is a run of JSON members without the outer braces, steps a whole JSON array. rows
        // can't be empty: the comma before "steps" would then follow the opening brace and the
        // file would not parse.
        write_file(file, "{" + rows + R"(, "steps": )" + steps + "}");
        return file.string();
    }
};

TEST_F(LayoutCommands, LayoutPresetPrintsPipRowsAndColumns) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // The expected texts are looked for anywhere in the output, so one that stops after a comma or
    // tab checks only the start of its line. Along the top the boxes step left by 0.26, their
    // width of 0.24 plus a gap of 0.02: x is 0.73, 0.47, 0.21. Down the right side y steps by the
    // same amount: 0.03, 0.29, 0.55.
    const Case cases[] = {
        {{"Main + 3 PiPs", "--pip-orientation", "top"},
         {"Main\t0,0,1,1\tsquare\tunnamed\n", "PiP 1\t0.73,0.03,0.24,0.24\t", "PiP 2\t0.47,0.03,", "PiP 3\t0.21,0.03,"}},
        {{"Main + 3 PiPs", "--pip-orientation", "right"}, {"PiP 1\t0.73,0.03,", "PiP 2\t0.73,0.29,", "PiP 3\t0.73,0.55,"}},
        {{"Table · 4"}, {"GM\t0.015,0.025,0.225,0.3\trounded\tnamed\n", "Chat\t0.76,0.675,0.225,0.3\tsquare\tunnamed\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"layout-preset"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto ran = run(args);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        for (const auto& line : c.lines) EXPECT_TRUE(has(ran.out, line)) << line << "\n" << ran.out;
    }
    const auto full = run({"layout-preset", "Full screen"});
    // Compared whole, unlike the cases above, so a second box or a stray line fails too.
    EXPECT_EQ(full.out, "Main\t0,0,1,1\tsquare\tunnamed\n");
    EXPECT_EQ(run({"layout-preset", "Nope"}).exit_code, 1);
    // A layout name that isn't known ends with 1, this use of the orientation option with 2, so
    // the two failures stay apart for a calling script.
    EXPECT_EQ(run({"layout-preset", "Full screen", "--pip-orientation", "left"}).exit_code, 2);
}

TEST_F(LayoutCommands, TheRowsPanelShowsAGroupOnAirWithItsFilledParts) {
    const auto file = scenario_file(host2_rows, R"([{"stage_group": "Host + 2 Guest PIP"}, {"take": true}])");
    const auto ran = run({"ui", "rows-panel", "--scenario", file, "--dump"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_TRUE(has(ran.out, "tile\t🔴 Host + 2 Guest PIP\tenabled")) << ran.out;
    // The badge counts the group's filled parts: Host, Guest 1 and Guest 2 each have a shot in
    // host2_rows.
    EXPECT_TRUE(has(ran.out, "badge\t▦ 3\t")) << ran.out;
    // No shot in the scenario is called "Camera 1": the label is the program's own for the Host's
    // camera, and the second run below presses the tile by it, red dot included.
    EXPECT_TRUE(has(ran.out, "tile\t🔴 Camera 1\t")) << ran.out;
    EXPECT_FALSE(has(ran.out, "pill\t")) << "names are Build's own editing\n" << ran.out;

    // Building a cue: the selected part offers its name band.
    const auto building = run({"ui", "rows-panel", "--scenario", file, "--build", "--press", "🔴 Camera 1", "--dump"});
    ASSERT_EQ(building.exit_code, 0) << building.err;
    EXPECT_TRUE(has(building.out, "text\tPICTURE\t")) << building.out;
    // The counterpart of the check that no pill is printed above: the same show offers the name
    // pill once --build is given and a part's tile is pressed.
    EXPECT_TRUE(has(building.out, "pill\t+ Name\tenabled")) << building.out;
}

TEST_F(LayoutCommands, APickedLayoutAsksForGuestsOnlyWhenItHasGuestBoxesAndTheShowGuests) {
    const auto bare = scenario_file(R"("rows": [{"name": "Layer 1", "shots": ["Wide"]}])", "[]");
    // No group of the layout yet: the pop-up has only "EMPTY", already chosen, and Make group applies it.
    const auto asked = run({"ui", "rows-panel", "--scenario", bare, "--press", "📐 Layout ▾", "--press", "Solo", "--dump"});
    ASSERT_EQ(asked.exit_code, 0) << asked.err;
    EXPECT_TRUE(has(asked.out, "text\tNew Solo\t")) << asked.out;
    // The trailing "on" marks the card as chosen. That is why Make group is enabled here without a
    // press on EMPTY, while the show that already has such a group needs one.
    EXPECT_TRUE(has(asked.out, "card\tEMPTY\tenabled\ton")) << asked.out;
    EXPECT_TRUE(has(asked.out, "button\tMake group\tenabled")) << asked.out;
    // The presses are given again from the start, with Make group added, because the run above
    // only printed the panel and left the scenario file as it was.
    const auto solo = run({"ui", "rows-panel", "--scenario", bare, "--press", "📐 Layout ▾", "--press", "Solo",
                           "--press", "Make group", "--dump"});
    ASSERT_EQ(solo.exit_code, 0) << solo.err;
    // This show has no guest rows, so Make group applies the layout at once and the window that
    // asks for guests must not appear.
    EXPECT_FALSE(has(solo.out, "📐 Apply Layout…")) << solo.out;
    EXPECT_TRUE(has(solo.out, "📐 Solo ▾")) << "applied: the picker names it\n" << solo.out;

    // Guest rows and no group of the layout yet: Make group asks for the guests to tick.
    const auto people = scenario_file(host2_rows.substr(0, host2_rows.find(",\n       \"groups\"")), "[]");
    // people is host2_rows cut off before its "groups" member. The cut looks for the exact line
    // break and seven spaces: if host2_rows is indented differently, find returns npos, the whole
    // text is kept, and this run gets a show that already has the group.
    const auto pip = run({"ui", "rows-panel", "--scenario", people, "--press", "📐 Layout ▾", "--press",
                          "Host + 2 Guest PIP", "--press", "Make group", "--dump"});
    ASSERT_EQ(pip.exit_code, 0) << pip.err;
    EXPECT_TRUE(has(pip.out, "window\t📐 Apply Layout…")) << pip.out;
    EXPECT_FALSE(has(pip.out, "New Host + 2 Guest PIP")) << "the pop-up closed\n" << pip.out;

    // A group of it exists: the pop-up first, a copy of it or an empty one.
    const auto grouped = scenario_file(host2_rows, "[]");
    const auto popup = run({"ui", "rows-panel", "--scenario", grouped, "--press", "📐 Layout ▾", "--press",
                            "Host + 2 Guest PIP", "--dump"});
    ASSERT_EQ(popup.exit_code, 0) << popup.err;
    EXPECT_TRUE(has(popup.out, "text\tNew Host + 2 Guest PIP\t")) << popup.out;
    EXPECT_TRUE(has(popup.out, "card\tCOPY Host + 2 Guest PIP\tenabled")) << popup.out;
    // With a copy and an empty group both on offer, neither is chosen beforehand, so Make group
    // waits for a press on one of the cards.
    EXPECT_TRUE(has(popup.out, "button\tMake group\tdisabled")) << popup.out;
    EXPECT_FALSE(has(popup.out, "📐 Apply Layout…")) << popup.out;
    // Choosing EMPTY enables Make group, and its press then leads to the same guest window as in
    // the show without a group.
    const auto empty = run({"ui", "rows-panel", "--scenario", grouped, "--press", "📐 Layout ▾", "--press",
                            "Host + 2 Guest PIP", "--press", "EMPTY", "--press", "Make group", "--dump"});
    ASSERT_EQ(empty.exit_code, 0) << empty.err;
    EXPECT_TRUE(has(empty.out, "window\t📐 Apply Layout…")) << empty.out;
}

TEST_F(LayoutCommands, LayoutStepsSaveChooseAndDeleteLayouts) {
    // Index 4 of the built-in list has to be "Side by side", as the first message names it, so
    // reordering that list breaks this test. The steps also go out of range on purpose: row 9 in a
    // show of one row, and saved layouts 5 and 3 when at most two saves were made.
    const auto file = scenario_file(R"("rows": [{"name": "Layer 1"}])", R"([
        {"layout_choice": {"source": "builtin", "index": 4, "row": 0}},
        {"save_layout": ["Side by side", "Two up"]},
        {"save_layout": ["Side by side", "Two up"]},
        {"layout_choice": {"source": "mine", "index": 0, "row": 9}},
        {"layout_choice": {"source": "mine", "index": 5}},
        {"delete_saved_layout": 3},
        {"delete_saved_layout": 0}])");
    const auto ran = run({"scenario", file});
    // The out-of-range steps must not fail the scenario, so the exit code is 0 even with them in
    // it.
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    // Each message is only looked for somewhere in the output; their order and number are not
    // checked. The second save under the same name has its own wording, "saved again".
    for (const auto* line : {"Side by side: choose what goes in each box, on its tile.",
                             "Layout \"Two up\" saved (2 boxes): CHOOSE A LAYOUT › Mine, in any show.",
                             "Layout \"Two up\" saved again (2 boxes), in CHOOSE A LAYOUT › Mine.",
                             "Two up: choose what goes in each box, on its tile.",
                             "Layout \"Two up\" deleted from Mine. Groups made with it stay."})
        EXPECT_TRUE(has(ran.out, line)) << line << "\n" << ran.out;
}

TEST_F(LayoutCommands, APortraitShowGreysTheLayoutPickerAndAGroupsTemplatesWaitForOne) {
    const auto file = scenario_file(host2_rows, "[]");
    const auto tall = run({"ui", "rows-panel", "--scenario", file, "--canvas", "1080x1920", "--dump"});
    ASSERT_EQ(tall.exit_code, 0) << tall.err;
    EXPECT_TRUE(has(tall.out, "button\t📐 Layout ▾\tdisabled")) << tall.out;
    EXPECT_TRUE(has(tall.out, "button\t▭ Make it 16:9\tenabled")) << tall.out;
    // A canvas that isn't written as width x height, like 1080x1920 above, is a usage error and
    // ends with 2.
    EXPECT_EQ(run({"ui", "rows-panel", "--canvas", "wide"}).exit_code, 2);

    // The tile is found by its full label. Nothing is staged or taken in this scenario, so the
    // group has ▶ in front, not the 🔴 it shows on air.
    const auto menu = run({"ui", "rows-panel", "--scenario", file, "--rclick", "▶ Host + 2 Guest PIP", "--dump"});
    ASSERT_EQ(menu.exit_code, 0) << menu.err;
    EXPECT_TRUE(has(menu.out, "menu\tApply template\tdisabled")) << menu.out;
    EXPECT_TRUE(has(menu.out, "button\tSave arrangement as template\tenabled")) << menu.out;
}

TEST_F(LayoutCommands, ATemplateOfTwentyFiveBoxesMakesTwentyParts) {
    std::string boxes;
    // Fills the frame with a 5 × 5 grid, row by row: the remainder gives the column and the
    // whole-number division the row. Box i = 7 is "B8" in column 2, row 1, so its rect starts at
    // 0.4, 0.2. The doubled braces are fmt's way to write single ones.
    for (int i = 0; i < 25; ++i)
        boxes += fmt::format("{}{{\"label\": \"B{}\", \"job\": \"Any\", \"rect\": [{}, {}, 0.2, 0.2]}}", i ? ", " : "",
                             i + 1, (i % 5) * 0.2, (i / 5) * 0.2);
    const auto file = scenario_file(R"("rows": [{"name": "Layer 1", "shots": ["Wide"]}])",
                                    R"([{"template_group": [{"name": "Grid 25", "boxes": [)" + boxes + R"(]}, 5]}])");
    const auto ran = run({"scenario", file});
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_TRUE(has(ran.out, "status: Grid 25: choose what goes in each box, on its tile.")) << ran.out;
    // The spaces around the number make it match whole, and the pair of checks pins the limit: 20
    // parts are made and boxes 21 to 25 get none.
    EXPECT_TRUE(has(ran.out, " Part 20 ")) << ran.out;
    EXPECT_FALSE(has(ran.out, " Part 21 ")) << ran.out;
    EXPECT_FALSE(has(ran.out, "still being created")) << "the group waits for OBS to make its boxes\n" << ran.out;
}

}  // namespace

TEST_F(LayoutCommands, ThePortraitPlanOfFourGuestsAndAScreen) {
    const auto script = test_data_dir() + "/scenarios/four_guests_share.json";
    const auto ran = run({"scenario", script, "--portrait-plan", "preview"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // The plan starts at its header line; what the scenario printed before that is skipped, so its
    // tabs can't be read as entries.
    const auto at = ran.out.find("plan preview 1080x1920\n");
    ASSERT_NE(at, std::string::npos) << ran.out;
    // One entry a line: input, rectangle, window. The screen band first, then two rows of guests.
    std::vector<std::array<float, 4>> rects;
    std::istringstream lines(ran.out.substr(at));
    std::string line;
    // Drops the header, which has no tab and would otherwise end the loop below at once.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        // The first line without a tab ends the plan, so later output isn't parsed.
        if (tab == std::string::npos) break;
        std::array<float, 4> r{};
        ASSERT_EQ(std::sscanf(line.c_str() + tab + 1, "%f,%f,%f,%f", &r[0], &r[1], &r[2], &r[3]), 4) << line;
        rects.push_back(r);
    }
    // An assert, since the checks below index up to rects[4]: the screen and four guests.
    ASSERT_EQ(rects.size(), 5u) << ran.out;
    // The band is as wide as the canvas and 16:9, so 1080 × 9 / 16 = 607.5 high. It starts at
    // 345.6, which is 18% of 1920, and ends at 953.1.
    EXPECT_NEAR(rects[0][1], 345.6f, 0.2f) << ran.out;
    EXPECT_NEAR(rects[0][1] + rects[0][3], 953.1f, 0.2f) << ran.out;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        EXPECT_GE(rects[i][1], rects[0][1] + rects[0][3] - 0.5f) << "guest " << i << " below the band\n" << ran.out;
        EXPECT_LE(rects[i][0] + rects[i][2], 1080.5f) << ran.out;
    }
    EXPECT_NEAR(rects[1][1], rects[2][1], 0.5f) << "guests 1 and 2 share a row\n" << ran.out;
    EXPECT_NEAR(rects[3][1], rects[4][1], 0.5f) << "guests 3 and 4 share a row\n" << ran.out;
    EXPECT_GT(rects[3][1], rects[1][1]) << ran.out;

    EXPECT_EQ(run({"scenario", script, "--portrait-plan", "sideways"}).exit_code, 2);
}

namespace {

// Other clients that keep connecting to an X display and leaving again, both by its socket file
// and by its abstract name, as a busy desktop's do: its queue of waiting connections fills now and
// then, and a connection asked for then is refused (EAGAIN).
class BusyDisplay {
public:
    // Takes what follows the colon, so ":99" gives /tmp/.X11-unix/X99. The display must end in its
    // plain number: a screen suffix such as ".0" would become part of the path.
    explicit BusyDisplay(const std::string& display)
        : path_("/tmp/.X11-unix/X" + display.substr(display.find(':') + 1)) {
        // Odd threads use the abstract name and even ones the socket file, four of each. The
        // threads hold this, so the object has to stay where it was built.
        for (int i = 0; i < 8; ++i) clients_.emplace_back([this, abstract = i % 2 == 1](std::stop_token stop) {
            while (!stop.stop_requested()) visit(abstract);
        });
    }

private:
    void visit(bool abstract) const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        char* name = address.sun_path + (abstract ? 1 : 0);  // an abstract name starts with a NUL
        // copy adds no terminator; the zeroed address supplies it. The limit leaves two bytes
        // free, for the leading NUL of an abstract name and the closing one of a file name.
        path_.copy(name, sizeof(address.sun_path) - 2);
        // The abstract name is as long as the address says; the file's name ends with a NUL.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path_.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A failed visit is simply dropped, as the thread's loop starts the next one.
        if (fd < 0) return;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            // The X setup request of a little-endian client without authorisation, and its answer.
            const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            // The answer is waited for only after the whole request went out; after a partial one
            // the server would still be waiting for the rest, and the read could block.
            if (::write(fd, setup, sizeof setup) == sizeof setup) {
                char answer[64];
                (void)!::read(fd, answer, sizeof answer);
            }
        }
        ::close(fd);
    }

    std::string path_;
    // Declared after path_, so destroyed first: each jthread asks its loop to stop and joins while
    // path_ can still be read.
    std::vector<std::jthread> clients_;
};

}  // namespace

// The panel's picture is drawn through a hidden window on the X display: a display busy with other
// clients that refuses a connection now and then still gets the picture drawn.
TEST_F(LayoutCommands, APictureIsDrawnOnADisplayBusyWithOtherClients) {
    Xvfb screen;
    const auto file = scenario_file(host2_rows, "[]");
    // Declared after screen, so its clients are stopped and joined before the display is
    // destroyed.
    BusyDisplay busy(screen.display());
    // A refusal comes only now and then, so one run proves little. Each attempt has its own file
    // name, or a picture left by an earlier one would pass for a later one.
    for (int attempt = 1; attempt <= 6; ++attempt) {
        const auto png = dir / ("rows-" + std::to_string(attempt) + ".png");
        const auto ran = run_program({built_program("korvane-dev"), "ui", "rows-panel", "--scenario", file, "--png",
                                      png.string()},
                                     {{"DISPLAY", screen.display()}, {"KORVANE_LOG_DIR", dir.path().string()}});
        EXPECT_EQ(ran.exit_code, 0) << "attempt " << attempt << ": " << ran.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(png)) << "attempt " << attempt;
    }
}
