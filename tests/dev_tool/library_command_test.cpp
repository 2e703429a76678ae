// korvane-dev library from the real program: a media folder opened in the App as the show's
// media folder, listed and measured with ffprobe (once per file), its files renamed and moved to
// the Trash through the App's item actions, the rows printed in table order.
#include "support/build_paths.h"
#include "support/media_fixtures.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

namespace fs = std::filesystem;

// Builds a small media folder with one file of each sort, runs the real library command on it and
// checks the printed rows, tiles and status lines along with the files on disk. Each test gets its
// own folder, data directory and home. Within a test those stay the same from run to run, so a
// second run sees what the first one stored. The trim and picture tests further down build their
// own folders, start other commands of the same program and check that the source file is
// unchanged.
class LibraryCommand : public testing::Test {
protected:
    // dir must be declared before folder, since members are initialised in this order and folder
    // is made from it.
    TempDir dir, data;
    IsolatedHome home;
    fs::path folder = dir / "Gig";

    // The files are chosen to differ in what can be measured: a clip has a shape and a length,
    // pictures only a shape, a sound only a length, and the text file neither. intro.mp4 lies in a
    // subfolder, so the listing has to go below the top level.
    void SetUp() override {
        fs::create_directories(folder / "clips");
        library_test::make_clip(folder / "clips/intro.mp4", 1920, 1080, 2);
        library_test::make_picture(folder / "full.png", 1920, 1080);
        library_test::make_picture(folder / "wide.png", 4000, 1000);
        library_test::make_sound(folder / "tone.wav", 3);
        write_file(folder / "notes.txt", "words");
    }

    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {built_program("korvane-dev"), "library"});
        // Data goes to its own directory, so the Trash and other stored files can be checked
        // without touching the user's.
        return run_program(args, {{"KORVANE_LOG_DIR", (dir / "logs").string()},
                                  {"XDG_DATA_HOME", data.path().string()},
                                  {"DISPLAY", std::nullopt}});
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// The same folder is listed twice. The second run must find the stored measurements, so it reports
// 0 files measured while still showing lengths it can sort by.
TEST_F(LibraryCommand, RowsShowShapeFitAndLengthAndASecondRunProbesNothingUnchanged) {
    const auto first = run({folder.string(), "--canvas", "1920x1080"});
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    EXPECT_TRUE(has(first.out, "measured: 5 files")) << first.out;
    // A dash marks a cell with nothing to show. The 4000x1000 picture is 4:1, which is listed as a
    // banner both for its shape and for its fit on the 16:9 canvas.
    const char* rows[] = {
        "row: full | 16:9 | ✓ Fills | — | —\n",
        "row: intro | 16:9 | ✓ Fills | 0:02 | —\n",
        "row: notes | Text | — | — | —\n",
        "row: tone | — | — | 0:03 | —\n",
        "row: wide | Banner | Banner | — | —\n",
    };
    std::size_t at = 0;
    for (const char* row : rows) {
        const auto found = first.out.find(row, at);
        EXPECT_NE(found, std::string::npos) << "in name order: " << row << first.out;
        // Each search starts where the last row was found, so a row that is present but out of
        // order fails. A row that isn't found leaves the position alone, and the rows after it are
        // still checked.
        if (found != std::string::npos) at = found;
    }
    EXPECT_FALSE(fs::exists(dir / "Untitled")) << "opening the App leaves no unnamed show's folder beside it";

    const auto second = run({folder.string(), "--canvas", "1920x1080", "--sort", "length", "--desc"});
    ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
    EXPECT_TRUE(has(second.out, "measured: 0 files")) << "unchanged files are not probed again\n" << second.out;
    // Descending by length puts the sound of 3 seconds before the clip of 2.
    EXPECT_LT(second.out.find("row: tone"), second.out.find("row: intro")) << second.out;
}

// A rename and a trashing in one run, then the folder and the Trash are checked on disk.
TEST_F(LibraryCommand, ARenameIsKeptInTheIndexAndATrashedFileGoesToTheTrashWithItsInfo) {
    const auto ran = run({folder.string(), "--rename", "clips/intro.mp4", "Intro clip", "--trash", "wide.png"});
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    // The whole file is compared, so the indentation and the missing final newline are part of the
    // check. The key is the path relative to the media folder, with its subfolder.
    EXPECT_EQ(read_file(folder / ".korvane-media-index.json"), "{\n  \"clips/intro.mp4\": \"Intro clip\"\n}");
    EXPECT_TRUE(has(ran.out, "status: Moved 1 file to the Trash.\n")) << ran.out;
    EXPECT_TRUE(has(ran.out, "row: Intro clip |")) << ran.out;
    EXPECT_FALSE(has(ran.out, "row: wide")) << ran.out;
    EXPECT_FALSE(fs::exists(folder / "wide.png"));
    // This is the layout of the desktop Trash: the file goes under files, and its original path
    // into a .trashinfo file of the same name under info.
    EXPECT_TRUE(fs::exists(data / "Trash/files/wide.png"));
    const auto info = read_file(data / "Trash/info/wide.png.trashinfo");
    EXPECT_TRUE(has(info, "Path=" + (folder / "wide.png").string())) << info;
}

// The options are carried out from left to right, and a --pick or --use acts on the shot made or
// selected just before it. With the title Welcome selected, a picked picture goes to its backing
// shot instead. A file that a shot can't take gives a status line and doesn't stop the run, so the
// exit code is still 0.
TEST_F(LibraryCommand, FilesReachShotsAsTheLibraryPutsThemAndAShotThatCantTakeOneSaysWhy) {
    const auto ran = run({folder.string(), "--shot", "lower-third", "Name band", "--pick", "full.png",  //
                          "--shot", "video", "Clip", "--use", "tone.wav", "--use", "clips/intro.mp4",  //
                          "--shot", "title", "Welcome", "--shot", "backing", "Welcome backing",         //
                          "--select", "Welcome", "--pick", "wide.png", "--pick", "clips/intro.mp4"});
    ASSERT_EQ(ran.exit_code, 0) << ran.out << ran.err;
    const char* said[] = {"status: Name band now plays full\n", "status: Only a sound shot can take a sound file.\n",
                          "status: Clip now plays intro\n", "status: Welcome backing now plays wide\n"};
    // As with the rows above, moving the start forward checks the order as well as the presence.
    std::size_t at = 0;
    for (const char* line : said) {
        const auto found = ran.out.find(line, at);
        EXPECT_NE(found, std::string::npos) << "in order: " << line << ran.out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_FALSE(has(ran.out, "Welcome backing now plays intro")) << "a clip is no backing\n" << ran.out;
}

// Options with unusable values exit with 2; a folder, file or shot that can't be found exits with
// 1.
TEST_F(LibraryCommand, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* message;
    };
    // An empty message is found in any text, so for the exit 2 rows only the code is really
    // checked.
    const Case cases[] = {
        {{(dir / "nowhere").string()}, 1, "is not a folder"},
        {{folder.string(), "--trash", "../outside.png"}, 1, "outside.png"},
        {{folder.string(), "--canvas", "wide"}, 2, ""},
        {{folder.string(), "--sort", "colour"}, 2, ""},
        {{folder.string(), "--shot", "dragon", "Puff"}, 2, ""},
        {{folder.string(), "--select", "Nobody"}, 1, "no shot is named \"Nobody\""},
    };
    for (const auto& c : cases) {
        const auto ran = run(c.args);
        EXPECT_EQ(ran.exit_code, c.exit_code) << c.args.back() << "\n" << ran.out << ran.err;
        EXPECT_TRUE(has(ran.err, c.message)) << c.args.back() << ": " << ran.err;
    }
}

}  // namespace

namespace {

// A search, a shape filter and the tiles: only matching tiles, each with its poster's size; the
// shot that plays a file shows in its In use cell.
TEST_F(LibraryCommand, SearchFilterTilesAndUsage) {
    // Matches the search for "INTRO" but is upright, so only the shape filter can keep it out of
    // the result.
    library_test::make_clip(folder / "intro-tall.mp4", 1080, 1920, 1);
    const auto tiles = run({folder.string(), "--search", "INTRO", "--filter", "16:9", "--tiles"});
    ASSERT_EQ(tiles.exit_code, 0) << tiles.out << tiles.err;
    // The clip's poster is 120 wide, and 120 * 1080 / 1920 = 67.5 is rounded to 68. The pictures
    // below are scaled to 320 instead: 4000x1000 becomes 320x80.
    EXPECT_TRUE(has(tiles.out, "tile: intro | 120x68\n")) << tiles.out;
    EXPECT_FALSE(has(tiles.out, "intro-tall")) << tiles.out;
    EXPECT_FALSE(has(tiles.out, "tile: full")) << tiles.out;
    EXPECT_FALSE(has(tiles.out, "row: ")) << tiles.out;
    const auto pictures = run({folder.string(), "--filter", "picture", "--tiles"});
    ASSERT_EQ(pictures.exit_code, 0) << pictures.out << pictures.err;
    EXPECT_TRUE(has(pictures.out, "tile: full | 320x180\n")) << "at the media tables' side: " << pictures.out;
    EXPECT_TRUE(has(pictures.out, "tile: wide | 320x80\n")) << pictures.out;

    const auto used = run({folder.string(), "--shot", "video", "Opener", "--use", "clips/intro.mp4"});
    ASSERT_EQ(used.exit_code, 0) << used.out << used.err;
    // The row is cut out up to its newline and its end is checked, because the last cell is a dash
    // when no shot uses the file. The shot's exact wording is left open.
    const auto line = used.out.find("row: intro |");
    ASSERT_NE(line, std::string::npos) << used.out;
    EXPECT_FALSE(used.out.substr(line, used.out.find('\n', line) - line).ends_with("| —")) << used.out;

    // Unlike a bad --sort, an unknown filter exits with 1 and a message that names it.
    const auto bad = run({folder.string(), "--filter", "sideways"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(has(bad.err, "--filter sideways names no kind, shape or fit")) << bad.err;
}

}  // namespace

namespace {

// korvane-dev trim: the Library's Edit opens the clip in the Trim tab, Apply cuts a fresh copy
// from the In point to the end, and the shot plays it; the source stays byte for byte.
TEST(TrimCommand, CutsAFreshCopyAndTheShotPlaysIt) {
    // The clip is 10 seconds long and cut from 2, and the source is read in full beforehand so
    // that any change to it shows.
    TempDir dir, data;
    IsolatedHome home;
    const auto clip = dir / "clip10s.mp4";
    library_test::make_clip(clip, 320, 180, 10);
    const auto before = read_file(clip);
    auto run = run_program({built_program("korvane-dev"), "trim", clip.string(), "--in", "2"},
                           {{"KORVANE_LOG_DIR", (dir / "logs").string()},
                            {"XDG_DATA_HOME", data.path().string()},
                            {"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("opened: 0:10\n"), std::string::npos) << run.out;
    // The later searches start here, so the path and the details must come after the shot's label
    // and not from an earlier line.
    const auto shot = run.out.find("shot: ");
    ASSERT_NE(shot, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/video_trims/", shot), std::string::npos) << run.out;
    // The In point is 0 although the cut was made at 2: the copy already begins there, so the shot
    // plays it from its start. The source's path is kept as the original.
    EXPECT_NE(run.out.find("| in 0 | out — | original " + clip.string(), shot), std::string::npos) << run.out;
    EXPECT_EQ(read_file(clip), before);

    // A time that isn't a number is refused with exit 1.
    auto bad = run_program({built_program("korvane-dev"), "trim", clip.string(), "--in", "soon"}, {});
    EXPECT_EQ(bad.exit_code, 1);
}

}  // namespace

namespace {

// korvane-dev picture: the Library's Edit stages the picture in the Picture tab and its apply
// composes "image_composites/{id}.png", which the shot then shows; a bad crop is refused.
TEST(PictureCommand, ComposesThePreparedPictureTheShotShows) {
    // The same pattern as for the trim: keep the source's bytes, run the command, then look at the
    // shot line and compare the source again.
    TempDir dir;
    IsolatedHome home;
    const auto picture = dir / "wide.png";
    library_test::make_picture(picture, 400, 100);
    const auto before = read_file(picture);
    // The four numbers are left, right, top and bottom, so 50 pixels come off each side and
    // 300x100 of the 400x100 picture is kept.
    auto run = run_program({built_program("korvane-dev"), "picture", picture.string(), "--crop", "50,50,0,0"},
                           {{"KORVANE_LOG_DIR", (dir / "logs").string()}, {"DISPLAY", std::nullopt}});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto shot = run.out.find("shot: ");
    ASSERT_NE(shot, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/image_composites/", shot), std::string::npos) << run.out;
    // The shot shows a composed PNG of its own, with the untouched source recorded as its
    // original.
    EXPECT_NE(run.out.find(".png | original " + picture.string(), shot), std::string::npos) << run.out;
    EXPECT_EQ(read_file(picture), before);

    // Two numbers where four are needed are refused, and the message repeats the value as it was
    // given.
    auto bad = run_program({built_program("korvane-dev"), "picture", picture.string(), "--crop", "1,2"}, {});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("--crop takes L,R,T,B pixels, not 1,2"), std::string::npos) << bad.err;
    auto bad_fill = run_program({built_program("korvane-dev"), "picture", picture.string(), "--fill", "stretch"}, {});
    EXPECT_EQ(bad_fill.exit_code, 1);
    EXPECT_NE(bad_fill.err.find("--fill takes crop, solid or blurred, not stretch"), std::string::npos) << bad_fill.err;
}

}  // namespace
