// korvane-dev's "scroll-page" and "chordpro" from the real program: the page written for a band
// of three lines at the foot of a 1080 canvas, its words escaped and its file kept through a
// change of speed alone; a song sheet printed with its chords' columns; bad input refused.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace test_support;

namespace {

// Runs the scroll-page and chordpro commands on text files in the test's folder, then checks the
// printed result and, for scroll-page, the HTML left on disk. One helper supplies a full set of
// page options, so that tests vary just the words file and what they append. The page test runs
// the command three times on one output folder, and each run builds on what the last one left
// there.
class WordsCommands : public DevToolFixture<> {
protected:
    ProgramRun scroll_page(const std::string& words, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"scroll-page", "--words",     words, "--font-size", "60",  "--band-lines", "3",
                                      "--band-at",   "1",           "--start", "foot",    "--canvas", "1920x1080",
                                      "--dir",       (dir / "D").string(),     "--id",    "shot-1"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
    // A file that can't be opened reads as an empty string, so a check that some text is absent
    // needs one beside it that other text is present.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(WordsCommands, ScrollPageWritesTheBandPageAndKeepsItsNameThroughASpeedChange) {
    write_file(dir / "w.txt", "<b>how</b> now\nbrown cow\n");
    const auto ran = scroll_page((dir / "w.txt").string());
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    // The first line printed is the page's path, which the later checks use to find the file.
    const std::filesystem::path page(ran.out.substr(0, ran.out.find('\n')));
    EXPECT_EQ(page.parent_path(), dir / "D");
    EXPECT_TRUE(page.filename().string().starts_with("scroll_shot-1_"));
    // The name has a fixed length whatever the words are: 14 characters of prefix, then 16, then 5
    // for the ending, 35 in all.
    EXPECT_EQ(page.filename().string().size(), std::string("scroll_shot-1_").size() + 16 + 5);
    const auto html = read(page);
    // The band ends at 760 + 277 = 1037, which is 43 pixels above the foot of the 1080 canvas.
    EXPECT_NE(html.find("#stage{position:absolute;left:0;right:0;top:760px;height:277px;"), std::string::npos);
    EXPECT_NE(html.find("\"from\":-150"), std::string::npos);
    EXPECT_EQ(html.find("<b>how"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;how&lt;/b&gt; now"), std::string::npos);

    const auto faster = scroll_page((dir / "w.txt").string(), {"--speed", "45", "--loop"});
    ASSERT_EQ(faster.exit_code, 0) << faster.err;
    EXPECT_EQ(faster.out, ran.out) << "speed and looping rewrite the same file";
    // The path is the same but the content isn't: the loop setting must have reached the file.
    EXPECT_NE(read(page).find("\"loop\":true"), std::string::npos);

    write_file(dir / "w.txt", "other words\n");
    const auto changed = scroll_page((dir / "w.txt").string());
    ASSERT_EQ(changed.exit_code, 0) << changed.err;
    EXPECT_NE(changed.out, ran.out);
    EXPECT_FALSE(std::filesystem::exists(page)) << "the older page of the shot is removed";
    // One entry means that the new page is there and that nothing else stayed behind after three
    // runs.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "D"), {}), 1);
}

// The same sheet whichever line ends the editor that wrote it used.
TEST_F(WordsCommands, ChordproPrintsTheSheetWithItsChordsColumns) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        // The sheet has no capo, a blank line and a section heading, to show what becomes of each.
        const std::string lines[] = {"{title: Grace}", "{key: G}", "Hal[G]le[C]lujah", "", "[Chorus]", "  [D]Amazing grace"};
        std::string sheet;
        for (const auto& line : lines) sheet += line + end;
        write_file(dir / "s.txt", sheet);
        const auto ran = run({"chordpro", (dir / "s.txt").string()});
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        // A chord's number counts the characters before it once the chords are taken out: Hal
        // gives G@3, Halle gives C@5, and two leading spaces give D@2. The missing capo prints as
        // (none), while the blank line and [Chorus] print nothing.
        EXPECT_EQ(ran.out, "title: Grace\nkey: G\ncapo: (none)\nHallelujah [G@3] [C@5]\n  Amazing grace [D@2]\n")
            << testing::PrintToString(end);
    }
}

TEST_F(WordsCommands, BadInputIsAMessageAndExitCode) {
    EXPECT_EQ(run({"chordpro", (dir / "missing.txt").string()}).exit_code, 1);
    EXPECT_EQ(run({"chordpro"}).exit_code, 2);
    EXPECT_EQ(scroll_page((dir / "missing.txt").string()).exit_code, 1);
    write_file(dir / "w.txt", "la\n");
    EXPECT_EQ(scroll_page((dir / "w.txt").string(), {"--speed", "fast"}).exit_code, 2);
    // Spelled out in full because the helper already passes --start foot.
    const auto sideways = run({"scroll-page", "--words", (dir / "w.txt").string(), "--font-size", "60", "--band-lines",
                               "3", "--band-at", "1", "--start", "sideways", "--canvas", "1920x1080", "--dir",
                               (dir / "D").string()});
    EXPECT_EQ(sideways.exit_code, 2);
    EXPECT_NE(sideways.err.find("--start takes top, middle or foot"), std::string::npos);
    write_file(dir / "blocker", "x");
    // The output folder's path is an ordinary file here, so the options are accepted and it is the
    // writing that fails, with 1 instead of 2.
    const auto blocked = run({"scroll-page", "--words", (dir / "w.txt").string(), "--font-size", "60", "--band-lines",
                              "0", "--band-at", "1", "--start", "top", "--canvas", "1920x1080", "--dir",
                              (dir / "blocker").string()});
    EXPECT_EQ(blocked.exit_code, 1);
    EXPECT_NE(blocked.err.find("couldn't write the page"), std::string::npos);
}

}  // namespace
