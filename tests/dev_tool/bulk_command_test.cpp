// korvane-dev bulk from the real program: a drop folder imported into Bulk Media and a show's
// folder, imported again, a second file of a taken name, the window's rows and facet counts with
// a facet chosen and a length sort, and ticked rows copied into the show.
#include "support/build_paths.h"
#include "support/media_fixtures.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Runs the import, list and copy commands as separate processes and judges them by exit code,
// printed text and the files left on disk. SetUp gives a test an empty bulk folder, a show that
// already holds old.png, and a drop folder of four media files and one other. The long test
// depends on its order: the imports fill the bulk folder, and the later row numbers and counts
// rest on exactly those files. The second test starts from the empty bulk folder and checks
// refusals.
class BulkCommand : public testing::Test {
protected:
    TempDir dir;
    IsolatedHome home;
    // These initialisers read dir, and members are built in the order they are declared, so dir
    // has to stay above them.
    fs::path bulk = dir / "Bulk", show = dir / "Show", drop = dir / "Drop";

    void SetUp() override {
        fs::create_directories(bulk);
        fs::create_directories(show);
        fs::create_directories(drop);
        library_test::make_clip(drop / "a.mp4", 1920, 1080, 2);
        library_test::make_picture(drop / "b.png", 1280, 720);
        library_test::make_sound(drop / "c.wav", 1);
        library_test::make_picture(drop / "old.png", 1080, 1920);
        fs::copy_file(drop / "old.png", show / "old.png");
        write_file(drop / "notes.xyz", "not media");
    }

    // Takes args by value so the program and command can go in front; nullopt removes DISPLAY, so
    // the result doesn't depend on a desktop session.
    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {built_program("korvane-dev"), "bulk"});
        return run_program(args, {{"KORVANE_LOG_DIR", (dir / "logs").string()}, {"DISPLAY", std::nullopt}});
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Gives an empty string when start is absent. On a last line without a newline the count comes
    // from npos and substr stops at the end of the text. Comparing a whole line also catches extra
    // values after the expected ones.
    static std::string line_of(const std::string& text, const std::string& start) {
        const auto at = text.find(start);
        if (at == std::string::npos) return {};
        return text.substr(at, text.find('\n', at) - at);
    }
};

TEST_F(BulkCommand, ImportListAndCopyAsTheWindowDoes) {
    const auto first = run({"import", "--bulk", bulk.string(), "--show", show.string(), drop.string()});
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_TRUE(has(first.out, "Added 3 files to this show · 1 already in it · 4 new in Bulk Media · 1 not media\n")) << first.out;
    EXPECT_TRUE(fs::exists(bulk / "Video/a.mp4"));
    EXPECT_TRUE(fs::exists(bulk / "Pictures/b.png"));
    EXPECT_TRUE(fs::exists(bulk / "Audio/c.wav"));
    EXPECT_TRUE(fs::exists(show / "a.mp4"));

    const auto second = run({"import", "--bulk", bulk.string(), drop.string()});
    EXPECT_TRUE(has(second.out, "Added 0 files to Bulk Media · 4 already here · 1 not media\n")) << second.out;

    TempDir other;
    // Same name as the first clip but 3 s instead of 2 s, so it must land as a (2).mp4 and leave
    // the first file's size alone. The length sort below uses the difference.
    library_test::make_clip(other / "a.mp4", 1920, 1080, 3);
    const auto size_before = fs::file_size(bulk / "Video/a.mp4");
    const auto third = run({"import", "--bulk", bulk.string(), (other / "a.mp4").string()});
    EXPECT_TRUE(has(third.out, "Added 1 file to Bulk Media\n")) << third.out;
    EXPECT_TRUE(fs::exists(bulk / "Video/a (2).mp4"));
    EXPECT_EQ(fs::file_size(bulk / "Video/a.mp4"), size_before);
    // Written after the imports so their counts don't change. It becomes the sixth row: a Video by
    // kind, with no shape, size or length.
    write_file(bulk / "Video/broken.mp4", "no video in here");

    const auto all = run({"list", "--bulk", bulk.string(), "--show", show.string()});
    ASSERT_EQ(all.exit_code, 0) << all.out << all.err;
    EXPECT_TRUE(has(all.out, "row: a | Video | 16:9 | 1920×1080 | 0:02 | ✓\n")) << all.out;
    EXPECT_TRUE(has(all.out, "row: old | Picture | 9:16 | 1080×1920 | — | ✓\n")) << all.out;
    EXPECT_TRUE(has(all.out, "row: broken | Video | — | — | — | \n")) << all.out;
    // Of six rows, a, a (2) and b (1280×720) are 16:9 and old is 9:16; the sound and the broken
    // clip have no shape and aren't counted.
    EXPECT_EQ(line_of(all.out, "facet Shape:"), "facet Shape: 16:9 3 · 9:16 1") << all.out;
    EXPECT_EQ(line_of(all.out, "facet Kind:"), "facet Kind: Video 3 · Audio 1 · Picture 2") << all.out;

    const auto shaped = run({"list", "--bulk", bulk.string(), "--show", show.string(), "--facet", "Shape=16:9"});
    ASSERT_EQ(shaped.exit_code, 0) << shaped.err;
    EXPECT_EQ(line_of(shaped.out, "facet Shape:"), "facet Shape: 16:9 3 · 9:16 1") << "its own counts stay";
    // A chosen facet narrows the other facet's counts but not its own: the three 16:9 files are
    // two clips and a picture, and Audio stays listed with 0.
    EXPECT_EQ(line_of(shaped.out, "facet Kind:"), "facet Kind: Video 2 · Audio 0 · Picture 1") << shaped.out;
    EXPECT_TRUE(has(shaped.out, "3 of 6 files\n")) << shaped.out;

    for (const bool desc : {false, true}) {
        std::vector<std::string> args{"list", "--bulk", bulk.string(), "--facet", "Kind=Video", "--sort", "length"};
        if (desc) args.push_back("--desc");
        const auto sorted = run(args);
        ASSERT_EQ(sorted.exit_code, 0) << sorted.err;
        const auto a = sorted.out.find("row: a |"), a2 = sorted.out.find("row: a (2) |"), broken = sorted.out.find("row: broken |");
        ASSERT_NE(broken, std::string::npos) << sorted.out;
        // If either other row were missing, the maximum would be npos and this would fail too.
        EXPECT_GT(broken, std::max(a, a2)) << "the unknown length is last " << (desc ? "descending" : "ascending") << sorted.out;
        EXPECT_EQ(desc, a2 < a) << sorted.out;
    }

    TempDir gig;
    // Ticks are row numbers from 0 in the sorted order, here a, a (2) and b. The copies land
    // directly in the show folder, without the Video and Pictures subfolders.
    const auto copy = run({"copy", "--bulk", bulk.string(), "--show", gig.path().string(), "--sort", "name", "--tick", "0", "1", "2"});
    ASSERT_EQ(copy.exit_code, 0) << copy.out << copy.err;
    EXPECT_TRUE(has(copy.out, "Copied 3 files into the Media Library.\n")) << copy.out;
    EXPECT_TRUE(fs::exists(gig / "a.mp4") && fs::exists(gig / "a (2).mp4") && fs::exists(gig / "b.png"));
    const auto again = run({"copy", "--bulk", bulk.string(), "--show", gig.path().string(), "--sort", "name", "--tick", "0", "1", "2"});
    EXPECT_TRUE(has(again.out, "3 files already in the library — nothing copied.\n")) << again.out;
}

TEST_F(BulkCommand, BadArgumentsSayWhyWithoutACrash) {
    // A missing required option exits with 2; a value that can't be used exits with 1.
    EXPECT_EQ(run({"list"}).exit_code, 2);
    EXPECT_EQ(run({"list", "--bulk", (dir / "none").string()}).exit_code, 1);
    const auto facet = run({"list", "--bulk", bulk.string(), "--facet", "Shape=5:4"});
    EXPECT_EQ(facet.exit_code, 1);
    EXPECT_TRUE(has(facet.err, "names no facet value")) << facet.err;
    EXPECT_EQ(run({"list", "--bulk", bulk.string(), "--sort", "colour"}).exit_code, 1);
    // The bulk folder is empty in this test, so row 7 doesn't exist.
    EXPECT_EQ(run({"copy", "--bulk", bulk.string(), "--show", show.string(), "--tick", "7"}).exit_code, 1);
    EXPECT_EQ(run({"copy", "--bulk", bulk.string(), "--show", show.string(), "--tick", "x"}).exit_code, 1);
    EXPECT_EQ(run({"import", "--bulk", bulk.string(), (dir / "nothing").string()}).exit_code, 1);
}

}  // namespace
