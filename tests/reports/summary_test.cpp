/*
 * Checks the parsers behind the system summary on literal text, then the whole summary built from
 * them. The small functions each turn one source, such as an ini file, an OBS log, an executable
 * path or a mount table, into a value or a line of text. system_summary puts those lines in a
 * fixed order, so the last two tests address them by index after asserting the count. A source
 * that is missing is told in words, while an OBS log that was found adds lines at the end.
 */
#include "support/build_paths.h"
#include "diagnostics/system_summary.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace test_support;
using namespace diagnostics;
namespace fs = std::filesystem;

namespace {
const fs::path fixtures = fs::path(test_support::test_data_dir()) / "crash_records" / "fixtures";

// Keeps empty pieces, including the one after a final newline: "a\n" gives "a" and "", and an
// empty text gives one empty line. A stray newline at the end of the summary would therefore show
// up in the line counts asserted below.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // On the last piece nl is npos, and npos - start is still a huge count, which substr cuts
        // off at the end of the text.
        out.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}
}  // namespace

TEST(IniValue, KeyEqualsValueWithAnyIndentation) {
    // The key must be followed directly by "=", so "Swap = yes" does not set Swap, and "Preview"
    // does not match the longer PreviewProgramMode. The first of two equal keys wins, the value
    // runs past a second "=", and a trailing blank or carriage return is dropped. An empty value
    // stays distinct from "not set".
    std::string text = "[General]\r\n   PreviewProgramMode=true\r\nSwap = yes\nEmpty=\nSceneDuplicationMode=a=b \n"
                       "PreviewProgramMode=false\n";
    EXPECT_EQ(ini_value(text, "PreviewProgramMode"), "true");
    EXPECT_EQ(ini_value(text, "Swap"), "not set");
    EXPECT_EQ(ini_value(text, "Empty"), "");
    EXPECT_EQ(ini_value(text, "SceneDuplicationMode"), "a=b");
    EXPECT_EQ(ini_value(text, "Preview"), "not set");
}

TEST(StripObsTimePrefix, OnlyALeadingTimeOfDay) {
    // The characters before ": " need not form a time: fourteen digits are cut off and fifteen are
    // kept. "info" is shorter still and stays, so a short lead is not enough by itself. One blank
    // goes with the colon, which leaves a module line's indentation intact.
    struct Case { std::string in, out; } cases[] = {
        {"12:34:56.789: Loaded", "Loaded"},
        {"12:34:56.789:     linux-capture.so", "    linux-capture.so"},
        {"info: something", "info: something"},
        {"123456789012345: late separator", "123456789012345: late separator"},
        {"12345678901234: at fourteen", "at fourteen"},
        {"no separator", "no separator"},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_obs_time_prefix(c.in), c.out) << c.in;
}

TEST(ObsLogLines, AQuietLogGivesOnlyTheSignsLine) {
    // The signs line appears even with nothing to count, whereas the graphics, buffering and
    // module lines are left out when the log has nothing for them.
    EXPECT_EQ(obs_log_lines("10:00:00.000: hello\n10:00:01.000: bye\n"),
              std::vector<std::string>{"obs log signs: none of the known ones"});
}

TEST(ObsLogLines, SignsBufferingGraphicsAndModules) {
    std::string log =
        "10:00:00.000: Adapter 0: fallback\n"
        "10:00:00.001: Loading up OpenGL on adapter  Mesa llvmpipe \n"
        "10:00:00.002: Failed to load 'en-US' text for module: 'a.so'\n"
        "10:00:00.003: Failed to load 'en-US' text for module: 'b.so'\n"
        "10:00:00.004: Failed to load module 'c.so'\n"
        "10:00:00.005: adding 21 milliseconds of audio buffering, total audio buffering is now 42 milliseconds\n"
        "10:00:00.006: adding 2 milliseconds of audio buffering, total audio buffering is now +128 milliseconds\n"
        "10:00:00.007: total audio buffering is now lots\n"
        "10:00:00.008: Max audio buffering reached!\n"
        "10:00:00.009: Loaded Modules:\n"
        "10:00:00.010:     obs-ffmpeg.so\n"
        "10:00:00.011:     frontend-tools.so\n"
        "10:00:00.012:     my-plugin.so\n"
        "10:00:00.013:     noext\n"
        "10:00:00.014: ---------------------------------\n"
        "10:00:00.015:     after-the-list.so\n";
    // The OpenGL line is chosen over the earlier "Adapter 0" line and loses its trailing blank but
    // not its inner double one. Failures add up over texts and modules, 2 + 1 = 3. Buffering takes
    // the largest total, 128 over 42, and passes over "lots", which is no number. The dashed line
    // closes the module list, so after-the-list.so is not among the 4.
    EXPECT_EQ(obs_log_lines(log),
              (std::vector<std::string>{
                  "obs graphics: Loading up OpenGL on adapter  Mesa llvmpipe",
                  "obs log signs: audio buffering added x2, max audio buffering reached x1, failed to load x3",
                  "obs audio buffering, most: 128 ms",
                  "obs modules loaded: 4; not OBS's own: my-plugin, noext",
              }));
}

TEST(ObsLogLines, AddedModulesAreThoseOBSDoesNotShip) {
    EXPECT_FALSE(is_added_module("aja-output-ui"));
    EXPECT_FALSE(is_added_module("linux-v4l2"));
    // A bare "obs" and an empty name both count as added, so neither is taken for the start of a
    // shipped module's name.
    EXPECT_TRUE(is_added_module("obs"));
    EXPECT_TRUE(is_added_module(""));
    EXPECT_TRUE(is_added_module("korvane-companion"));
}

TEST(ObsLogLines, AModuleLineWithABlankEndsTheList) {
    // The blank inside "two words" closes the list, so late.so is not counted and the total is 1.
    // The lines carry no time here, which shows that the prefix is optional.
    auto lines = obs_log_lines("Loaded Modules:\n  obs-x.so\n  two words\n  late.so\n");
    EXPECT_EQ(lines.back(), "obs modules loaded: 1; not OBS's own: none");
}

TEST(InstallLocation, FromTheExecutablePath) {
    // The answer comes from the path's text, so macOS locations can be checked on Linux without
    // such files existing.
    EXPECT_EQ(install_location("/private/var/folders/x/AppTranslocation/1/Korvane.app/Contents/MacOS/korvane"),
              "app, TRANSLOCATED by macOS (opened where it was downloaded: move it to Applications)");
    EXPECT_EQ(install_location("/Applications/Korvane.app/Contents/MacOS/korvane"), "app in /Applications");
    EXPECT_EQ(install_location("/Users/a/Korvane.app/Contents/MacOS/korvane"), "app outside /Applications");
    EXPECT_EQ(install_location("/usr/bin/Korvane"), "installed program");
    EXPECT_EQ(install_location(""), "installed program");
}

// A program under a CMake build folder (CMakeCache.txt at its top) was not installed.
TEST(InstallLocation, AProgramInItsBuildFolder) {
    TempDir build;
    fs::create_directories(build / "tests" / "reports");
    std::ofstream(build / "CMakeCache.txt") << "CMAKE_BUILD_TYPE:STRING=Debug\n";
    // The programs themselves are not created; the CMakeCache.txt above them decides. It is found
    // in the program's own folder here and two levels up in the next case.
    EXPECT_EQ(install_location((build / "Korvane").string()), "run from its build folder (not installed)");
    EXPECT_EQ(install_location((build / "tests" / "reports" / "test_reports").string()),
              "run from its build folder (not installed)");
    // This bin folder lies beside the build folder, not under it, so the cache file is not on the
    // way up.
    EXPECT_EQ(install_location((build.path().parent_path() / "bin" / "korvane").string()), "installed program");
}

TEST(Instances, CountsTheProgramByNameInAnyCase) {
    // Case and the .EXE ending are ignored, but the rest must match in full: three names count,
    // while korvane-dev does not.
    EXPECT_EQ(count_instances({"Korvane", "korvane", "KORVANE.EXE", "korvane-dev", "obs"}), 3u);
}

TEST(DiskLine, LongestWholeComponentMountPointHoldsThePath) {
    // The results are indexes into this list. "/homeless" shares its first letters with "/home"
    // but no whole component, so it falls to "/" at 0. A relative path lies under no mount, not
    // even "/".
    std::vector<fs::path> mounts = {"/", "/home", "/homework", "/home/u/.local", "/home"};
    EXPECT_EQ(disk_holding("/home/u/.local/share", mounts), 3u);
    EXPECT_EQ(disk_holding("/home/u/Documents", mounts), 4u);  // the later of equal mounts
    EXPECT_EQ(disk_holding("/homeless", mounts), 0u);
    EXPECT_EQ(disk_holding("relative/path", mounts), std::nullopt);
    // Sizes are divided by 10^9 here, so 3,200,000,000 prints as 3. The LOW mark follows the free
    // amount and not its share: 3.2 of 500 is 0.64 percent and marked, 5 of 1000 is 0.5 percent
    // and not.
    EXPECT_EQ(format_disk_line(3'200'000'000, 500'000'000'000), "3 GB of 500 GB (LOW)");
    EXPECT_EQ(format_disk_line(5'000'000'000, 1'000'000'000'000), "5 GB of 1000 GB");
    EXPECT_EQ(disk_line(std::nullopt), "not known");
    EXPECT_TRUE(disk_line(fs::path("/tmp")).find(" GB of ") != std::string::npos);
}

TEST(DiskLine, MountTableWithEscapedBlanks) {
    // The text holds a backslash and 040, octal for a blank. Blanks separate the table's fields,
    // so the escape can be decoded only once the mount point has been split off.
    EXPECT_EQ(mount_points_from("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"),
              (std::vector<fs::path>{"/", "/media/My Disk"}));
}

TEST(SystemSummary, WithoutAnOBSFolder) {
    IsolatedHome home;
    auto lines = split_lines(system_summary({}));
    // An assertion, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 8u);
    // The test program runs from the build folder it was built in.
    EXPECT_EQ(lines[0], "exe: run from its build folder (not installed)");
    EXPECT_TRUE(lines[1].starts_with("korvane instances running: "));
    EXPECT_EQ(lines[2], "desktop session: at the computer");
    EXPECT_TRUE(lines[3].starts_with("free disk (settings folder): ")) << lines[3];
    EXPECT_EQ(lines[4], "browsers for room windows: none found (a room page opens as a tab in the default browser)");
    EXPECT_EQ(lines[5], "obs studio mode settings: not read (no user.ini where OBS keeps it)");
    EXPECT_EQ(lines[6], "obs renderer (configured): not set");
    EXPECT_EQ(lines[7], "obs log read: none found");
}

TEST(SystemSummary, WithTheOBSFolderOfARealRun) {
    IsolatedHome home;
    TempDir obs;
    fs::create_directories(obs / "logs");
    // Copying a folder with the default options takes the files directly inside it and does not
    // descend further, so the recorded log lands right in logs.
    fs::copy(fixtures / "debian-obs29-segv", obs / "logs");
    write_file(obs / "user.ini", "[BasicWindow]\n  PreviewProgramMode=true\nSwapScenesMode=false\n");
    auto lines = split_lines(system_summary({.obs_config_dir = obs.path(),
                                             .obs_renderer = "OpenGL",
                                             .browser_names = {"Chromium", "Google Chrome"}}));
    // The eight lines of the case without a folder, plus graphics, signs and modules from the log.
    // There is no buffering line, as this log gives no total for one.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[4], "browsers for room windows: Chromium, Google Chrome");
    // The two duplicate keys are missing from the user.ini written above, so each is reported as
    // not set while the other two show their values.
    EXPECT_EQ(lines[5], "obs studio mode settings: studio mode true, duplicate scene not set, duplicate sources not set, "
                        "swap scenes false");
    EXPECT_EQ(lines[6], "obs renderer (configured): OpenGL");
    EXPECT_EQ(lines[7], "obs log read: 2026-12-16 03-18-24.txt");
    EXPECT_EQ(lines[8], "obs graphics: Loading up OpenGL on adapter Mesa/X.org llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(lines[9], "obs log signs: failed to load x2");
    EXPECT_TRUE(lines[10].starts_with("obs modules loaded: ")) << lines[10];
    EXPECT_TRUE(lines[10].ends_with("; not OBS's own: none")) << lines[10];
}
