// korvane-dev's "tour read": a show's tour as the writer writes it, and the answers to a show
// without one, an unreadable one and a bad command line.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace test_support;

// Runs the built korvane-dev as a child process on small JSON files in a temporary folder, and
// compares its exit codes and printed text with what is expected. Exit code 0 goes with an answer,
// 1 with input that is refused and 2 with a command line that can't be used. The runs that read a
// tour don't depend on each other. The first three that start one share the folders they copy
// into, so their order is part of the test.
TEST(TourCommand, PrintsTheStepsAsWrittenFromADocumentOrAShowFile) {
    TempDir folder;
    write_file(folder / "show.json",
               R"({"version":1,"layers":[],"tour":[{"area":"take","until":"take","then":[{"area":"preview","at":2}]},)"
               R"({"id":"b","area":"preflight","until":"no_such_event"}]})");
    write_file(folder / "plain.json", R"({"version":1,"layers":[]})");
    // A show file as Korvane saves it: the record with the document in "content".
    write_file(folder / "file.json",
               R"({"name":"Tour","content":{"version":1,"layers":[],"tour":[{"id":"a","area":"file_menu"}]}})");
    write_file(folder / "broken.json", R"({"version":1,"layers":[],"tour":[{"id":"no area"}]})");
    const auto dev = built_program("korvane-dev");

    auto run = run_program({dev, "tour", "read", (folder / "show.json").string()}, {});
    EXPECT_EQ(run.exit_code, 0);
    // The first step has no id, caption or script in its file, and each prints as an empty string;
    // its 2 comes back as 2.0. An until that isn't known prints as unknown instead of failing the
    // run, and a step without then prints no such key.
    EXPECT_EQ(run.out,
              R"({"id":"","area":"take","caption":"","script":"","until":"take","then":[{"area":"preview","at":2.0}]})"
              "\n"
              R"({"id":"b","area":"preflight","caption":"","script":"","until":"unknown"})"
              "\n");

    run = run_program({dev, "tour", "read", (folder / "file.json").string()}, {});
    EXPECT_EQ(run.exit_code, 0);
    // This step has no until in the file, and it prints as next.
    EXPECT_EQ(run.out, R"({"id":"a","area":"file_menu","caption":"","script":"","until":"next"})"
                       "\n");

    run = run_program({dev, "tour", "read", (folder / "plain.json").string()}, {});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "no tour\n");

    // The id's text is "no area", but the step has no area key, and that is what the error must
    // name.
    run = run_program({dev, "tour", "read", (folder / "broken.json").string()}, {});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("missing field `area`"), std::string::npos) << run.err;

    run = run_program({dev, "tour", "read", (folder / "gone.json").string()}, {});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run_program({dev, "tour"}, {}).exit_code, 2);
}

// "tour start": the tour's media and show copied as a tour's start copies them, twice over: the
// second run keeps the operator's changed file aside; a show of the operator's name is refused.
TEST(TourCommand, StartCopiesTheTourAndSaysWhatItDid) {
    TempDir folder;
    write_file(folder / "tour" / "Korvane Tutorial One.json",
               R"({"name":"Korvane Tutorial One","content":{"version":1,"layers":[],"tour":[{"area":"take"}]}})");
    write_file(folder / "tour" / "media" / "clip.mov", "tour clip");
    write_file(folder / "tour" / "Mine.json", R"({"name":"Mine","content":{"version":1,"layers":[]}})");
    const auto dev = built_program("korvane-dev");
    const auto show = (folder / "tour" / "Korvane Tutorial One.json").string();
    const std::vector<std::string> dirs = {"--shows", (folder / "shows").string(), "--media", (folder / "media").string()};
    auto args = std::vector<std::string>{dev, "tour", "start", show};
    args.insert(args.end(), dirs.begin(), dirs.end());

    auto run = run_program(args, {});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const auto copy = folder / "shows" / "Korvane Tutorial One.json";
    EXPECT_EQ(run.out, "copied clip.mov\nshow " + copy.string() + "\n");
    // The copy sits in a media folder named after the show. With other bytes in it, the second run
    // has to move it aside before the tour's own clip can take the name.
    write_file(folder / "media" / "Korvane Tutorial One" / "clip.mov", "my clip");
    run = run_program(args, {});
    EXPECT_EQ(run.out, "renamed clip.mov -> clip (before update).mov\nshow " + copy.string() + "\n");
    // The clip now in place is the second run's copy, equal to the tour's, so this run reports it
    // as kept and renames nothing.
    run = run_program(args, {});
    EXPECT_EQ(run.out, "kept clip.mov\nshow " + copy.string() + "\n");

    run = run_program({dev, "tour", "start", (folder / "tour" / "Mine.json").string(), "--shows",
                       (folder / "shows").string()},
                      {});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "tour: \"Mine\" isn't a tour's show name\n");
    // The last option has no value after it, which is a command line error (2) and not a refused
    // show (1).
    EXPECT_EQ(run_program({dev, "tour", "start", show, "--shows"}, {}).exit_code, 2);
    EXPECT_EQ(run_program({dev, "tour", "run", show}, {}).exit_code, 2) << "no --tutorial";
}
