// korvane-dev's "preshow checks" from the real program: a show file's own checks, with and
// without OBS's audio inputs, and its answers to a bad list or a missing file.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace test_support;

namespace {

// Builds a small show on disk, runs the checks on it through the real program and compares the
// printed rows. One helper starts the command and another fills in a shot, and the test reuses a
// single show file for each run. Between runs it changes the audio input list or the media beside
// the show, so the order of the steps matters. The closing runs cover the refusals.
ProgramRun preshow_dev(const std::vector<std::string>& args) {
    std::vector<std::string> argv{built_program("korvane-dev"), "preshow", "checks"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, {});
}

// Fields not set here keep their defaults, so a caller adds what else its shot needs, as Desk does
// with its capture mode.
show::ShotSpec preshow_spec(std::string name, show::SourceType kind, std::string ref) {
    show::ShotSpec spec;
    spec.name = std::move(name);
    spec.source_type = kind;
    spec.source_ref = std::move(ref);
    return spec;
}

}  // namespace

TEST(PreshowCommand, PrintsTheShowsOwnChecks) {
    TempDir folder;
    // Four bytes of text are enough for Intro to count as found. gone.png is never written, which
    // makes Gone the one missing file.
    write_file(folder / "intro.mov", "clip");
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    auto desk = preshow_spec("Desk", show::SourceType::Audio, "mic-a");
    // This mode makes Desk a microphone, which the later runs look up by its mic-a id.
    desk.audio_capture_mode = show::AudioCaptureMode::MicInput;
    document.layers[0].shots = {desk, preshow_spec("Intro", show::SourceType::Video, "intro.mov"),
                                preshow_spec("Gone", show::SourceType::Image, "gone.png")};
    show_format::ShowFormat record;
    record.name = "Gig";
    record.layout = "2-Guest Side-by-Side";
    record.content = document.to_value();
    // The show is saved beside its media because the sources are bare file names, and the checks
    // look for them in the show's own folder.
    ASSERT_TRUE(show_format::save(record, folder / "Gig.json"));
    const std::string file = (folder / "Gig.json").string();

    auto run = preshow_dev({file});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The whole output is compared, so an extra row, a missing row or a change of order fails
    // here.
    EXPECT_EQ(run.out,
              "✗ Media files resolve: 1 missing · gone.png — 1 shot points at a file that isn't here: Gone (" +
                  (folder / "gone.png").string() + "). Put the file back, or pick it again in the shot.\n" +
              "⚠ Sound levels: 1 not levelled · Desk — Tools › Level the show's sound, one at a time, while each plays "
              "or someone speaks. Until then it plays at whatever its device sends.\n"
              "✓ On-air audio reaches the stream\n"
              "✓ Staged audio will reach the stream\n"
              "✓ Program Out and Preview Out are up: Program 0 dB · Preview 0 dB\n"
              "✓ Layers match the show: 2 guests\n")
        << "nothing staged; no device list, so no microphones row";

    // The list holds only mic-b, so Desk's mic-a counts as not connected.
    run = preshow_dev({file, "--audio-inputs", R"([{"id": "mic-b", "name": "Other"}])"});
    EXPECT_NE(run.out.find("⚠ Microphones connected: 1 not connected · Desk — OBS doesn't list this microphone now"),
              std::string::npos)
        << run.out;
    // An id alone is enough for a match; the name may be left out.
    run = preshow_dev({file, "--audio-inputs", R"([{"id": "mic-a"}])"});
    EXPECT_NE(run.out.find("✓ Microphones connected: 1 mic\n"), std::string::npos) << run.out;

    // The intro renamed away: the checks name it beside the file that was never there.
    std::filesystem::rename(folder / "intro.mov", folder / "intro-old.mov");
    run = preshow_dev({file});
    // Only the first row is compared. The names come in the order of the shots, intro.mov before
    // gone.png, and the wording changes to the plural at 2.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "✗ Media files resolve: 2 missing · intro.mov, gone.png — 2 shots point at files that aren't here: Intro (" +
                  (folder / "intro.mov").string() + "); Gone (" + (folder / "gone.png").string() +
                  "). Put the files back, or pick them again in their shots.");

    // The list is valid JSON but its entry has a name and no id, and the name Desk doesn't stand
    // in for it.
    run = preshow_dev({file, "--audio-inputs", R"([{"name": "Desk"}])"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "preshow: each of --audio-inputs needs an \"id\" text\n");
    run = preshow_dev({(folder / "nothere.json").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("nothere.json"), std::string::npos) << run.err;
    // Leaving out the show file is a usage error with exit code 2, while a bad list or an absent
    // file gives 1.
    run = preshow_dev({});
    EXPECT_EQ(run.exit_code, 2);
}
