// korvane-dev rows with stagings: which staged shots sound, and the inputs the App's mute and
// media checks ask OBS about, from the real program.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace test_support;

namespace {

// A silent clip, and a camera without a microphone beside a song.
const char* show_document = R"({"version": 1, "layers": [
  {"name": "Clips", "shots": [{"name": "Clip", "source_type": "Video", "source_ref": "a.mov", "volume": 0,
                               "placement": "Fullscreen", "looping": false}]},
  {"name": "Cams", "shots": [{"name": "Cam", "source_type": "Camera", "source_ref": "v0", "volume": 1,
                              "placement": "Fullscreen", "looping": false},
                             {"name": "Song", "source_type": "Audio", "source_ref": "s.wav", "volume": 1,
                              "placement": "Fullscreen", "looping": false}]}]})";

// Runs the rows command over small shows written to a temporary folder and searches its output for
// the expected lines. The first test stages shots by position and compares which are audible,
// which actually sound, and which inputs are asked about. The second uses the picks form, first
// with nothing staged and then with shots on each side, to show which results depend on staging.
// Both end with a shot that doesn't exist.
TEST(RowsCommand, StagedSoundsAndTheInputsAskedAbout) {
    TempDir dir;
    IsolatedHome home;
    write_file(dir / "show.json", show_document);
    const auto show = (dir / "show.json").string();
    const auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };

    // Positions are layer:shot, counted from 0. Preview gets Clip and Song, Program gets Clip and
    // Cam.
    auto ran = run_program({built_program("korvane-dev"), "rows", show, "--preview", "0:0,1:1", "--program", "0:0,1:0"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // Audible goes by whether a shot can carry sound, so Clip is listed here even at volume 0.
    // Sounding also needs the volume to be up, which leaves only Song.
    EXPECT_TRUE(has(ran.out, "audible in preview: 0:0 1:1\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "sounding in preview: 1:1\n")) << "the silent clip is left out\n" << ran.out;
    EXPECT_TRUE(has(ran.out, "audible on program: 0:0\n")) << "a camera without a microphone is not heard\n" << ran.out;
    // Program holds the silent clip and a camera without a microphone, so the list is empty and
    // the line ends right after the colon.
    EXPECT_TRUE(has(ran.out, "sounding on program:\n")) << ran.out;
    // The clip is in both scenes: the mute check names it twice.
    EXPECT_TRUE(has(ran.out, "staged names: \"shot-")) << ran.out;
    // Cut to start at this line, so that quotes printed earlier aren't counted.
    const auto names = ran.out.substr(ran.out.find("staged names:"));
    // Six quote marks make three quoted names: Clip once for each side, and Song. The count stops
    // at the end of the line.
    EXPECT_EQ(std::count(names.begin(), names.begin() + names.find('\n'), '"'), 6) << names;

    // Layer 1 holds shots 0 and 1, so 1:2 is one past its end.
    auto far = run_program({built_program("korvane-dev"), "rows", show, "--program", "1:2"});
    EXPECT_EQ(far.exit_code, 1);
    EXPECT_TRUE(has(far.err, "rows: the show has no shot 1:2")) << far.err;
    // Exit code 1 alone wouldn't tell a refusal from a failure, so the error text is searched too.
    EXPECT_FALSE(has(far.err, "crash")) << far.err;
}


// The shot picks over a show: a guest's page, a live microphone taken once, a room link only
// while staged, the cameras a PTZ cover could take (none here: no PTZ camera) and a staged
// full-screen title.
TEST(RowsCommand, PicksPrintEachResultOnALine) {
    TempDir dir;
    IsolatedHome home;
    // The guest's address carries room r1 and view ann1, the two values the picks print below. Mic
    // has a capture mode and Song has none, though both are Audio shots.
    write_file(dir / "show.json", R"({"version": 1, "layers": [
      {"name": "Guests", "shots": [{"name": "Ann", "source_type": "BrowserSource",
                                    "source_ref": "https://vdo.ninja/?room=r1&view=ann1&solo",
                                    "volume": 1, "placement": "Fullscreen", "looping": false}]},
      {"name": "Sound", "shots": [{"name": "Mic", "source_type": "Audio", "source_ref": "alsa:mic", "volume": 1,
                                   "audio_capture_mode": "MicInput", "placement": "Fullscreen", "looping": false},
                                  {"name": "Song", "source_type": "Audio", "source_ref": "s.wav", "volume": 1,
                                   "placement": "Fullscreen", "looping": false}]},
      {"name": "Titles", "shots": [{"name": "Hello", "source_type": "Title", "source_ref": "Hello", "volume": 1,
                                    "placement": "Fullscreen", "looping": false}]}]})");
    const auto show = (dir / "show.json").string();
    const auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };

    auto unstaged = run_program({built_program("korvane-dev"), "rows", "picks", show});
    ASSERT_EQ(unstaged.exit_code, 0) << unstaged.err;
    EXPECT_TRUE(has(unstaged.out, "guest-input shot-")) << unstaged.out;
    // The guest is named by the view part of the page address, not by the shot's name Ann.
    EXPECT_TRUE(has(unstaged.out, " ann1\n")) << unstaged.out;
    EXPECT_TRUE(has(unstaged.out, "sound-input Mic shot-")) << unstaged.out;
    EXPECT_FALSE(has(unstaged.out, "sound-input Song")) << "a file is no live input\n" << unstaged.out;
    // A guest's input is listed even when unstaged, but room links and text pictures need the shot
    // on one of the sides.
    EXPECT_FALSE(has(unstaged.out, "room-link")) << unstaged.out;
    EXPECT_FALSE(has(unstaged.out, "text-picture")) << unstaged.out;

    // Picks take layer=shot, where the shot may be a name or an index: 0=Ann is the guest page,
    // and 2=0 is the first shot of Titles.
    auto staged = run_program({built_program("korvane-dev"), "rows", "picks", show, "--program", "0=Ann", "--preview", "2=0"});
    ASSERT_EQ(staged.exit_code, 0) << staged.err;
    // The link gives the shot's name, then the room and the view from its address.
    EXPECT_TRUE(has(staged.out, "room-link Ann r1 ann1\n")) << staged.out;
    EXPECT_TRUE(has(staged.out, "text-picture Hello\n")) << staged.out;
    // Ann is on Program as before, but the guest list holds only bo2, so her ann1 gets no link.
    EXPECT_FALSE(has(run_program({built_program("korvane-dev"), "rows", "picks", show, "--program", "0=Ann", "--guests", "bo2"}).out,
                     "room-link")) << "not a guest of the room";

    // Layer 1 exists but has no shot called Nobody, and the refusal quotes the argument as it was
    // given.
    auto wrong = run_program({built_program("korvane-dev"), "rows", "picks", show, "--preview", "1=Nobody"});
    EXPECT_EQ(wrong.exit_code, 1);
    EXPECT_TRUE(has(wrong.err, "rows picks: no shot '1=Nobody'")) << wrong.err;
}

}  // namespace
