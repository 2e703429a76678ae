// korvane-dev's editor panels from the real program: the Trim tab's rows over a real clip, the
// box editor's tool bar, the slideshow editor over a scenario's slideshow, a Library file picked
// in the cue Build panel, and the monitors' size asks in a scenario.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace test_support;

namespace {

// Starts korvane-dev once per case with a clip, script or scenario written into the test's own
// folder, then searches the printed panel for rows, buttons, requests and status lines. Presses
// and settings go in as arguments, and what a panel would ask of the program comes back as a
// printed request. Several tests rewrite or delete their input between runs, so the order of the
// runs matters.
class EditorPeriphery : public DevToolFixture<> {};

// The trim bar's handles from a script: "out" within 0.1 s of the end reads none, a number again
// when dragged back, and "in" stops 0.05 s before "out"; a step of another shape is refused.
TEST_F(EditorPeriphery, TheTrimBarsScriptedDragsSnapTheOutPointToTheEnd) {
    const auto script = dir / "drag_out_end.json";
    write_file(script, R"([{"drag": "out", "dx": -80}, {"drag": "out", "dx": 80}, {"drag": "out", "dx": -40},
                           {"drag": "in", "dx": 1000}])");
    const auto dragged = run({"ui", "trim", "--duration", "60", "--script", script.string(), "--dump"});
    ASSERT_EQ(dragged.exit_code, 0) << dragged.err;
    // The 480 px track stands for 60 s, so 8 px are one second. From the end, -80 gives 50 s, +80
    // returns to 60 s and reads none, and -40 gives 55 s. Dragging in by +1000 would be 125 s, so
    // it stops at 55 - 0.05 = 54.95 s.
    EXPECT_TRUE(has(dragged.out, "track 480x120\nin=0.000 out=none\n")) << dragged.out;
    EXPECT_TRUE(has(dragged.out, "drag out -80: in=0.000 out=50.000")) << dragged.out;
    EXPECT_TRUE(has(dragged.out, "drag out +80: in=0.000 out=none")) << dragged.out;
    EXPECT_TRUE(has(dragged.out, "drag out -40: in=0.000 out=55.000")) << dragged.out;
    EXPECT_TRUE(has(dragged.out, "drag in +1000: in=54.950 out=55.000")) << dragged.out;

    write_file(script, R"([{"drag": "middle", "dx": 3}])");
    const auto refused = run({"ui", "trim", "--duration", "60", "--script", script.string()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(has(refused.err, "each step is")) << refused.err;
    // A missing required option exits with 2, unlike the unusable script step above, which exits
    // with 1.
    EXPECT_EQ(run({"ui", "trim", "--in", "3"}).exit_code, 2) << "no --duration";
}

TEST_F(EditorPeriphery, TheTrimRowsReadTheClipsLengthAndRefuseAnEditorForAFileThatIsGone) {
    const auto clip = (dir / "clip.mp4").string();
    // A tiny black clip keeps encoding quick. At 10 frames a second, 65.3 s is exactly 653 frames,
    // which the rows show as 01:05.3.
    const auto made = run_program({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=black:s=32x18:r=10:d=65.3",
                                   "-c:v", "libx264", "-preset", "ultrafast", clip},
                                  {});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const auto cut = run({"ui", "trim-rows", "--file", clip, "--dump"});
    ASSERT_EQ(cut.exit_code, 0) << cut.err;
    EXPECT_TRUE(has(cut.out, "text Trim: 00:00.0 – 01:05.3 (of 01:05.3)")) << cut.out;
    EXPECT_TRUE(has(cut.out, "button Reset Trim")) << cut.out;
    EXPECT_FALSE(has(cut.out, "↺ Restore Original")) << cut.out;
    EXPECT_TRUE(has(cut.out, "button 🎬 Open in Video Editor")) << cut.out;

    // The restore button appears only with --untrimmed in these runs, and pressing it prints a
    // request.
    const auto untrimmed = run({"ui", "trim-rows", "--file", clip, "--untrimmed", "--dump", "--press", "↺ Restore Original"});
    ASSERT_EQ(untrimmed.exit_code, 0) << untrimmed.err;
    EXPECT_TRUE(has(untrimmed.out, "text of 01:05.3")) << untrimmed.out;
    EXPECT_TRUE(has(untrimmed.out, "request: restore ")) << untrimmed.out;

    // The stand-in xdg-open records whether it was started.
    const auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    write_file(bin / "xdg-open", "#!/bin/sh\ntouch '" + (dir / "started").string() + "'\n");
    // The script needs the execute bit to be started through PATH, where its folder is put first
    // so that it is found before a real xdg-open.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::filesystem::remove(clip);
    const auto gone = run({"ui", "trim-rows", "--file", clip, "--press", "🎬 Open in Video Editor"},
                          {{"PATH", bin.string() + ":/usr/bin:/bin"}});
    ASSERT_EQ(gone.exit_code, 0) << gone.err;
    EXPECT_TRUE(has(gone.out, "status: Couldn't open external editor: ")) << gone.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "started"));

    EXPECT_EQ(run({"ui", "trim-rows"}).exit_code, 2);
    EXPECT_EQ(run({"ui", "trim-rows", "--file", clip, "--length", "long"}).exit_code, 2);
    EXPECT_EQ(run({"ui", "trim-rows", "--file", clip, "--press", "Nothing"}).exit_code, 1);
}

TEST_F(EditorPeriphery, TheBoxEditorsToolBarTellsWhyABoxThatFillsTheFrameCantBePlacedOrCropped) {
    const auto fixture = dir / "boxes.json";
    // The box covers the whole canvas and is flagged fills_frame, so Place / Size and Crop are
    // both disabled, each with its own reason. No item here is a band, and no Banner tool is
    // listed.
    write_file(fixture, R"({"canvas": [1920, 1080], "selected": 0, "items": [
        {"name": "Wide", "rect": [0, 0, 1, 1], "fills_frame": true, "source_size": [1920, 1080], "can_mask": true}]})");
    const auto ran = run({"ui", "box-editor", fixture.string(), "--dump"});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_TRUE(has(ran.out, "tool ⬌ Place / Size (current) disabled: It fills the frame. To make it smaller, choose Corner "
                             "PiP in Properties.\n"))
        << ran.out;
    EXPECT_TRUE(has(ran.out, "tool ✂ Crop disabled: It fills the frame: there is nothing to crop it to. Make it smaller "
                             "first.\n"))
        << ran.out;
    EXPECT_FALSE(has(ran.out, "🏷 Banner")) << ran.out;
    EXPECT_TRUE(has(ran.out, "option Keep frame shape (16:9) unticked")) << ran.out;

    const auto band = dir / "band.json";
    // band_of 0 ties the second item to Host by its index in items, and its at value [3, 1] comes
    // back in the banner request as row 3, place 1.
    write_file(band, R"({"selected": 0, "items": [
        {"name": "Host", "rect": [0.1, 0.1, 0.4, 0.4], "source_size": [1920, 1080], "can_mask": true},
        {"name": "Host name", "rect": [0.1, 0.4, 0.4, 0.1], "band_of": 0, "at": [3, 1]}]})");
    // Presses run in the order given. Banner only sends a request, so Mask, pressed before it, is
    // still the current tool in the dump.
    const auto banner = run({"ui", "box-editor", band.string(), "--press", "◐ Mask", "--press", "🏷 Banner", "--dump"});
    ASSERT_EQ(banner.exit_code, 0) << banner.err;
    EXPECT_TRUE(has(banner.out, "banner request: row 3, place 1")) << banner.out;
    EXPECT_TRUE(has(banner.out, "tool ◐ Mask (current) enabled")) << banner.out;
    EXPECT_TRUE(has(banner.out, "option Move together ticked")) << banner.out;
    EXPECT_EQ(run({"ui", "box-editor", fixture.string(), "--press", "⟲ Reset place"}).exit_code, 1)
        << "nothing to reset: the button is off";
}

TEST_F(EditorPeriphery, TheSlideshowEditorPrintsThePassAndTheFadeThatRuns) {
    const auto file = dir / "slides.json";
    write_file(file, R"({"rows": [{"name": "Slides", "shots": [
        {"name": "Sponsors", "kind": "SlideShow", "slides": ["/pics/a.png", "/pics/b.png"]}]}], "steps": []})");
    // The header adds the slide times, 2 + 8 = 10 s. The fade is set to 1500 ms, but the line
    // shows the one that runs, 1.00 s.
    const auto capped = run({"ui", "slideshow-editor", "--scenario", file.string(), "--shot", "0,0", "--set", "secs=2,8",
                             "--set", "transition=Crossfade", "--set", "transition_ms=1500"});
    ASSERT_EQ(capped.exit_code, 0) << capped.err;
    EXPECT_TRUE(has(capped.out, "header: ⏱ 10s  ·  2 slides\n")) << capped.out;
    EXPECT_TRUE(has(capped.out, "fade: → 1.00s\n")) << capped.out;

    // 60 + 65 = 125 s, which the header writes as 2:05 once it passes a minute. The move request
    // counts slides from 1, while --shot counts row and shot from 0.
    const auto long_pass = run({"ui", "slideshow-editor", "--scenario", file.string(), "--shot", "0,0", "--set",
                                "secs=60,65", "--press", "⬇", "--press", "✔ Done"});
    ASSERT_EQ(long_pass.exit_code, 0) << long_pass.err;
    EXPECT_TRUE(has(long_pass.out, "header: ⏱ 2:05  ·  2 slides\n")) << long_pass.out;
    EXPECT_TRUE(has(long_pass.out, "request: move slide 1 to 2")) << long_pass.out;
    EXPECT_TRUE(has(long_pass.out, "request: done")) << long_pass.out;

    // No --shot is a usage error, 2. A row that the scenario lacks and a setting that doesn't
    // exist exit with 1.
    EXPECT_EQ(run({"ui", "slideshow-editor", "--scenario", file.string()}).exit_code, 2);
    EXPECT_EQ(run({"ui", "slideshow-editor", "--scenario", file.string(), "--shot", "4,0"}).exit_code, 1);
    EXPECT_EQ(run({"ui", "slideshow-editor", "--scenario", file.string(), "--shot", "0,0", "--set", "colour=red"}).exit_code, 1);
}

TEST_F(EditorPeriphery, APickedLibraryFileOffersWhatItsTargetCanTake) {
    const auto scenario = dir / "panel.json";
    // Row 1 holds Logo, which the Panel group uses as its Custom part through shot [1, 0]; row 2
    // is an ordinary camera row. The --select values below pick between these two targets.
    write_file(scenario, R"({"rows": [{"name": "Panel row", "number": 1},
                {"name": "Part 1", "group": "Show Custom", "number": 1, "shots": ["Logo"]},
                {"name": "Camera", "shots": ["Wide"]}],
       "groups": [{"name": "Panel", "row": 0, "parts": [{"part": "Custom", "shot": [1, 0]}]}], "steps": []})");
    const auto notes = (dir / "notes.txt").string();
    const auto logo = (dir / "logo.png").string();
    write_file(notes, "Welcome\n");
    // There is no picture data in this file, so the buttons offered for it can't depend on
    // decoding it.
    write_file(logo, "not decoded here");
    const auto words = run({"ui", "cue-build-panel", "--scenario", scenario.string(), "--select", "2,0", "--pick", notes,
                            "--dump"});
    ASSERT_EQ(words.exit_code, 0) << words.err;
    EXPECT_TRUE(has(words.out, "button\tUse these words\tenabled")) << words.out;
    // The search is for part of a label, so Replace also rules out a button such as Replace Logo.
    for (const char* absent : {"Use as is", "Replace", "+ Add as a new part", "Crop…", "Trim…"})
        EXPECT_FALSE(has(words.out, absent)) << absent << "\n" << words.out;

    const auto part = run({"ui", "cue-build-panel", "--scenario", scenario.string(), "--select", "1,0", "--pick", logo,
                           "--dump"});
    ASSERT_EQ(part.exit_code, 0) << part.err;
    EXPECT_TRUE(has(part.out, "button\tReplace Logo\tenabled")) << part.out;
    EXPECT_TRUE(has(part.out, "button\t+ Add as a new part\tenabled")) << part.out;
    EXPECT_TRUE(has(part.out, "button\tCrop…\tenabled")) << part.out;

    // While the Trash question is open it takes the place of the offers: the same selection and
    // file showed Replace Logo in the run before.
    const auto asked = run({"ui", "cue-build-panel", "--scenario", scenario.string(), "--select", "1,0", "--pick", logo,
                            "--trash", logo, "--dump"});
    ASSERT_EQ(asked.exit_code, 0) << asked.err;
    EXPECT_TRUE(has(asked.out, "to the Trash? It leaves this show; Bulk Media keeps its own copy.")) << asked.out;
    EXPECT_FALSE(has(asked.out, "Replace Logo")) << asked.out;
    EXPECT_FALSE(has(asked.out, "For: ")) << asked.out;
    EXPECT_EQ(run({"ui", "cue-build-panel", "--pick", (dir / "nothing.xyz").string()}).exit_code, 1);
}

TEST_F(EditorPeriphery, TheMonitorsAskForANewlyStagedShotsSizeOnceOverTwoFrames) {
    const auto file = dir / "sizes.json";
    // The first two frames run with nothing staged, so they must ask nothing. Stage [0, 1] puts
    // Close in Preview, the next two frames may ask for its size once between them, and the last
    // frame must not ask again.
    write_file(file, R"({"rows": [{"name": "Camera", "shots": ["Wide", "Close"]}],
        "steps": [{"monitor_frames": 2}, {"stage": [0, 1]}, {"monitor_frames": 2}, {"monitor_frames": 1}]})");
    const auto ran = run({"scenario", file.string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    EXPECT_EQ(count(ran.out, "set_item_transforms"), 1u) << ran.out;
    const auto staged = ran.out.find("stage");
    const auto asked = ran.out.find("set_item_transforms");
    // If no stage step were printed, staged would be npos and this would fail, so the order can't
    // pass by accident.
    EXPECT_LT(staged, asked) << "nothing is asked before the shot is in Preview\n" << ran.out;
    // The same file is rewritten, now with a negative frame count, which must be refused with a
    // message that names the key.
    write_file(file, R"({"rows": [{"name": "Camera", "shots": ["Wide"]}], "steps": [{"monitor_frames": -1}]})");
    const auto bad = run({"scenario", file.string()});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(has(bad.err, "\"monitor_frames\" takes a number of frames")) << bad.err;
}

}  // namespace
