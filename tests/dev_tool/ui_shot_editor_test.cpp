// korvane-dev ui shot-editor from the real program: Browse answered by a file names the draft and
// sets its file, keeps a name it has, and refuses a file that is not there.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include <fstream>
#include <sstream>

using namespace test_support;

namespace {

// Drives the shot editor and the properties Source tab through command line actions, and looks for
// the lines they print: drafts, widgets, requests, statuses and commits. Shots come from JSON
// fixtures written just before each run, and a file dialog is answered by a path on the command
// line. The Browse and refusal tests share the fixture class, while the tab and commit tests run
// the program directly with a home of their own and no display. Widget lines are separated by
// tabs, beginning with the widget's kind.
class UiShotEditor : public DevToolFixture<> {
protected:
    // Hides the base class's run to put the two panel words in front of the arguments. The
    // qualified call below is needed, since a plain run would call this method again without end.
    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"ui", "shot-editor"});
        return DevToolFixture::run(args);
    }
};

TEST_F(UiShotEditor, BrowseSetsTheFileAndNamesOnlyAnUnnamedDraft) {
    const auto clip = dir / "clip.mp4";
    // Its content doesn't matter to the test, but the file must exist, because Browse refuses a
    // path that isn't there. The temporary stream closes at the end of the statement, so the byte
    // is written before the program starts.
    std::ofstream(clip) << "x";
    auto unnamed = run({"--file-dialog", clip.string(), "--press", "📂 Browse…", "--dump"});
    ASSERT_EQ(unnamed.exit_code, 0) << unnamed.err;
    // The unnamed draft takes its name from the file without its ending, clip.mp4 giving clip.
    EXPECT_NE(unnamed.out.find("draft Video clip " + clip.string() + "\n"), std::string::npos) << unnamed.out;
    EXPECT_NE(unnamed.out.find("button\t📂 Browse…\tenabled"), std::string::npos) << unnamed.out;

    const auto fixture = dir / "named.json";
    std::ofstream(fixture) << R"({"kind":"Video","name":"Opening","source_ref":"/old.mp4"})";
    // A draft with a file opens on Look: Browse is on Source.
    auto named = run({"--fixture", fixture.string(), "--file-dialog", clip.string(), "--press", "📂 Source", "--press",
                      "📂 Browse…"});
    ASSERT_EQ(named.exit_code, 0) << named.err;
    // Opening stays as the name although the source changes from /old.mp4 to the clip.
    EXPECT_NE(named.out.find("draft Video Opening " + clip.string() + "\n"), std::string::npos) << named.out;

    // A name typed in the same run counts like one from a fixture. The actions must stay in this
    // order, so that Intro is there before Browse is pressed.
    auto typed = run({"--type", "Shot Name:=Intro", "--file-dialog", clip.string(), "--press", "📂 Browse…"});
    ASSERT_EQ(typed.exit_code, 0) << typed.err;
    EXPECT_TRUE(typed.out.ends_with("draft Video Intro " + clip.string() + "\n")) << typed.out;
}

TEST_F(UiShotEditor, AMissingFileLeavesTheSourceAndSaysWhy) {
    const auto fixture = dir / "draft.json";
    std::ofstream(fixture) << R"({"kind":"Video","name":"Opening","source_ref":"/old.mp4"})";
    const auto missing = (dir / "missing.mp4").string();
    auto r = run({"--fixture", fixture.string(), "--file-dialog", missing, "--press", "📂 Source", "--press", "📂 Browse…"});
    // A missing file is a message inside the panel and not a failed run, so the exit code is still
    // 0.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("status (error): " + missing + " is not there"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("draft Video Opening /old.mp4\n"), std::string::npos) << r.out;
    // Makes sure that no draft line held the missing path at any point of the output, which
    // finding the old path alone would not prove.
    EXPECT_EQ(r.out.find("draft Video Opening " + missing), std::string::npos) << r.out;
}

TEST_F(UiShotEditor, BadFixturesAndArgumentsAreRefused) {
    const auto fixture = dir / "bad.json";
    std::ofstream(fixture) << R"({"kind":"Hologram"})";
    auto bad_kind = run({"--fixture", fixture.string()});
    EXPECT_EQ(bad_kind.exit_code, 1);
    EXPECT_NE(bad_kind.err.find("\"Hologram\" is no kind of shot"), std::string::npos) << bad_kind.err;
    EXPECT_EQ(run({"--fixture", (dir / "none.json").string()}).exit_code, 1);
    EXPECT_EQ(run({"--type", "no-equals"}).exit_code, 2);
    // The option is well formed but names no button, so the code is 1; the --type above lacks its
    // equals sign and gives 2.
    EXPECT_EQ(run({"--press", "No such button"}).exit_code, 1);
}

}  // namespace

namespace {

TEST(UiPropertiesTabs, TheSourceTabOfAMissingOrWaitingCamera) {
    TempDir dir;
    IsolatedHome home;
    // Each call overwrites the same shot.json and starts a new process, so no state passes from
    // one case to the next except through the returned output. Arguments in more follow --dump.
    // The nullopt takes DISPLAY out of the program's environment.
    auto run = [&](const std::string& fixture, std::vector<std::string> more = {}) {
        const auto file = dir / "shot.json";
        std::ofstream(file) << fixture;
        std::vector<std::string> args{built_program("korvane-dev"), "ui", "properties_source", "--fixture", file.string(),
                                      "--dump"};
        args.insert(args.end(), more.begin(), more.end());
        return run_program(args, {{"KORVANE_LOG_DIR", dir.path().string()}, {"DISPLAY", std::nullopt}});
    };
    // The shot's camera, /dev/video7, is not among the listed ones, so the feed's combo has to say
    // so.
    auto missing = run(R"({"kind":"Camera","source_ref":"/dev/video7","cameras":[["Desk cam","/dev/video0"]]})");
    ASSERT_EQ(missing.exit_code, 0) << missing.err;
    EXPECT_NE(missing.out.find("combo\tshot_camera_feed\tenabled\t⚠ Not found"), std::string::npos) << missing.out;

    // With box_wants and no source the shot is a placeholder, which has a camera combo of its own.
    auto waiting = run(R"({"kind":"Camera","box_wants":"Camera","cameras":[["Desk cam","/dev/video0"]]})");
    ASSERT_EQ(waiting.exit_code, 0) << waiting.err;
    for (const char* shown : {"text\tFeed:", "text\t⬚ Placeholder", "combo\tplaceholder_camera\tenabled\tNot chosen yet"})
        EXPECT_NE(waiting.out.find(shown), std::string::npos) << shown << "\n" << waiting.out;
    EXPECT_EQ(waiting.out.find("📂 Change File…"), std::string::npos) << waiting.out;

    auto bad = run(R"({"kind":"Hologram"})");
    EXPECT_EQ(bad.exit_code, 1);

    // A lower third's banner editor: its backing, the Library's banner pictures and its font.
    auto band = run(R"({"kind":"LowerThird","source_ref":"/m/gold.png","words":"Ann","banner_editor":true,
                        "banner_pictures":[["/m/gold.png","Gold"],["/m/blue.png","Blue"]],"face":"Comic Sans"})");
    ASSERT_EQ(band.exit_code, 0) << band.err;
    for (const char* shown : {"text\tBacking:", "choice\tPicture", "picture\tGold", "picture\tBlue",
                              "combo\ttitle_font_face\tenabled\tComic Sans", "field\tfont name", "checkbox\tCentred"})
        EXPECT_NE(band.out.find(shown), std::string::npos) << shown << "\n" << band.out;
    // The source is the Gold picture's path, so the strip has its choice and must not ask for one.
    EXPECT_EQ(band.out.find("pick one below"), std::string::npos) << "its picture is named: " << band.out;

    // While a cue is built the lower third's own rows edit the shot at once: Background, the
    // picture strip with a picture backing, Opacity and Corners (only with a backing), Words, font.
    auto inline_band = run(R"({"kind":"LowerThird","source_ref":"","words":"Ann","cue_parts_build":true,
                               "banner_bg":"Graphic","banner_pictures":[["/m/gold.png","Gold"]]})",
                           {"--press", "Gold"});
    ASSERT_EQ(inline_band.exit_code, 0) << inline_band.err;
    // Here the source is empty, so the strip does ask. Pressing Gold must print a request that
    // carries the picture's path and not its label.
    for (const char* shown : {"text\tBackground:", "choice\tColour", "choice\tGraphic", "choice\tNone", "text\tpick one below",
                              "picture\tGold", "text\tOpacity:", "text\tCorners:", "text\tWords:", "checkbox\tCentred",
                              "request: banner picture /m/gold.png"})
        EXPECT_NE(inline_band.out.find(shown), std::string::npos) << shown << "\n" << inline_band.out;
    EXPECT_EQ(inline_band.out.find("Banner editor"), std::string::npos) << inline_band.out;
    auto unbacked = run(R"({"kind":"LowerThird","words":"Ann","cue_parts_build":true,"banner_bg":"None"})");
    ASSERT_EQ(unbacked.exit_code, 0) << unbacked.err;
    EXPECT_NE(unbacked.out.find("slider\tlower_third_opacity"), std::string::npos) << "shown, greyed: " << unbacked.out;
    // The tab after picture makes this match a picture's widget line of whatever name.
    EXPECT_EQ(unbacked.out.find("picture\t"), std::string::npos) << "no strip without a picture backing";

    // A title's word too wide for its line, and a title with no words, are said under its words.
    auto wide = run(R"({"kind":"Title","source_ref":"Hi Pneumonoultramicroscopicsilicovolcanoconiosis-and-its-friends"})");
    ASSERT_EQ(wide.exit_code, 0) << wide.err;
    // Words are measured one by one: Hi shares the title with the long word, but the message
    // quotes only the word that doesn't fit.
    EXPECT_NE(wide.out.find("\"Pneumonoultramicroscopicsilicovolcanoconiosis-and-its-friends\" is wider than the line"),
              std::string::npos) << wide.out;
    auto fits = run(R"({"kind":"Title","source_ref":"Hello there"})");
    EXPECT_EQ(fits.out.find("wider than the line"), std::string::npos) << fits.out;
    // Two spaces count as no text, so a title needn't be empty to get this message.
    auto blank = run(R"({"kind":"Title","source_ref":"  "})");
    EXPECT_NE(blank.out.find("No text yet — this shot will render nothing."), std::string::npos) << blank.out;

    // While a cue is built a title can be backed: a colour asked for one without, none for one with.
    auto plain = run(R"({"kind":"Title","source_ref":"Hello","cue_parts_build":true})", {"--press", "Colour"});
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_NE(plain.out.find("choice\tNone"), std::string::npos) << plain.out;
    // The button reads Colour while the request carries Color, so the label and the stored value
    // must be kept apart.
    EXPECT_NE(plain.out.find("request: title backing \"Color\""), std::string::npos) << plain.out;
    // Looks back at the earlier Hello there run, whose fixture lacks cue_parts_build, to show that
    // the backing row depends on it.
    EXPECT_EQ(fits.out.find("Backing:"), std::string::npos) << "outside a cue's building: " << fits.out;
    auto backed = run(R"({"kind":"Title","source_ref":"Hello","cue_parts_build":true,"title_backing":"Color"})",
                      {"--press", "None"});
    ASSERT_EQ(backed.exit_code, 0) << backed.err;
    EXPECT_NE(backed.out.find("text\tOpacity:"), std::string::npos) << backed.out;
    EXPECT_NE(backed.out.find("request: title backing \"None\""), std::string::npos) << backed.out;
}

}  // namespace

namespace {

TEST(UiShotEditorCommits, TypedWordsCommitAtMostEvery150msAndTheLastKeyAfter160ms) {
    TempDir dir;
    IsolatedHome home;
    const auto file = dir / "band.json";
    // The shot is marked as existing and starts with no words, so the typed text has to reach it
    // through commits.
    std::ofstream(file) << R"({"existing":true,"kind":"LowerThird","name":"Band","words":""})";
    // A step of 10 ms per key puts the times under the test's control, which lets the last commit
    // be compared exactly.
    auto run = run_program({built_program("korvane-dev"), "ui", "shot-editor", "--fixture", file.string(), "--type",
                            "Words:=Hello there, world", "--clock-step", "10"},
                           {{"KORVANE_LOG_DIR", dir.path().string()}, {"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<long> times;
    std::string last;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("commit at=")) continue;
        // The prefix "commit at=" is 10 characters long, so the number starts at index 10, and
        // stol stops at the first character after its digits.
        times.push_back(std::stol(line.substr(10)));
        last = line;
    }
    // Fewer than two commits would leave the loop below with no gap to check, and an empty list
    // would make times.back() invalid.
    ASSERT_GE(times.size(), 2u) << run.out;
    // The last commit comes at 340 ms, so the one before it may come no later than 190 ms.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 150) << run.out;
    // 18 keys, 10 ms apart: the last at 180 ms, committed by the repaint 160 ms after the held frame.
    EXPECT_NE(last.find("words=Hello there, world"), std::string::npos) << run.out;
    EXPECT_EQ(times.back(), 180 + 160) << run.out;
}

}  // namespace
