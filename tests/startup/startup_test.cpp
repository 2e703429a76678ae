/*
 * Checks how startup reads its surroundings: the window size from a variable, the user's folders,
 * process names and machine facts. Most cases hand text or made-up entries straight to a function.
 * The folder test needs its temporary home in place before the first path is asked for, and the
 * last test also reads the machine it runs on.
 */
#include "platform/paths.h"
#include "platform/platform.h"
#include "support/temp_dir.h"
#include "window/window_options.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace test_support;
using window_options::Size;

// Both sides have to read as numbers in range, or the whole default comes back: "1280x" doesn't
// keep its 1280. Widths 16384 and 16385 stand on either side of the upper limit.
TEST(WindowSize, ReadsTheVariableOrFallsBackToTheDefault) {
    const Size fallback = window_options::default_size;
    struct Case {
        std::optional<std::string_view> value;
        Size expected;
    } cases[] = {
        {"1280x720", {1280, 720}},   {" 1280 X 720 ", {1280, 720}}, {"1920.5x1080", {1920.5f, 1080}},
        {std::nullopt, fallback},    {"1280", fallback},            {"1280x", fallback},
        {"x720", fallback},          {"wide x tall", fallback},     {"1280x720x2", fallback},
        {"-5x0", fallback},          {"0x720", fallback},           {"nanx720", fallback},
        {"infxinf", fallback},       {"+1280x+720", {1280, 720}},
        // Beyond what a window can be, and beyond what an int holds.
        {"3e9x720", fallback},       {"1e30x720", fallback},        {"1280x1e30", fallback},
        {"16385x720", fallback},     {"16384x720", {16384, 720}},
        // No-break and ideographic spaces are white space too.
        {"\u00a01280\u00a0x\u00a0720\u00a0", {1280, 720}}, {"\u30001280x720\u3000", {1280, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_options::initial_size(c.value), c.expected) << (c.value ? *c.value : "<unset>");
    EXPECT_EQ(window_options::title, "Korvane 1.1.17");
}

TEST(Paths, FollowTheXdgFolders) {
    IsolatedHome home;
    EXPECT_EQ(paths::data_dir(), home.path() / ".local/share/korvane");
    EXPECT_EQ(paths::cache_dir(), home.path() / ".cache");
    EXPECT_EQ(paths::documents_dir(), home.path() / "Documents");
    // The same call gave Documents above, so the new answer below shows that the file is read
    // afresh and not remembered. $HOME is filled in, while the absolute /srv/desk is taken as it
    // stands.
    write_file(home.path() / ".config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"/srv/desk\"\n");
    EXPECT_EQ(paths::documents_dir(), home.path() / "Dokumente");
    EXPECT_EQ(paths::desktop_dir(), std::filesystem::path("/srv/desk"));
    EXPECT_FALSE(paths::root_join({"Documents"}));
}

TEST(Platform, ObsProcessNamesAndApplicationNames) {
    EXPECT_TRUE(platform::is_obs_process_name("OBS Studio"));
    EXPECT_TRUE(platform::is_obs_process_name("obs"));
    // Beginning with "obs" isn't enough: a prefix test would let this one through.
    EXPECT_FALSE(platform::is_obs_process_name("obs-ffmpeg-mux"));
    using platform::ProcessEntry;
    EXPECT_EQ(platform::process_app_name({"run", "/Applications/Tools/My App.app/Contents/MacOS/run", 1}), "My App");
    EXPECT_EQ(platform::process_app_name({"obs", "/System/Library/obs", 1}), std::nullopt);
    EXPECT_EQ(platform::process_app_name({"x", std::nullopt, 1}), std::nullopt);
    EXPECT_EQ(platform::process_app_name({"obs", "/usr/bin/obs", 1}), "obs");

    std::vector<ProcessEntry> listed = {{"Korvane", "/usr/bin/Korvane", 10}, {"obs", "/usr/bin/obs", 11},
                                        {"obs-ffmpeg-mux", "/usr/bin/obs-ffmpeg-mux", 12}, {"bash", "/bin/bash", 13}};
    // Names are gathered by process id before the call, which then adds to `ids`. Of the four
    // entries only 10, the id passed in, and obs come out.
    std::map<std::uint32_t, std::optional<std::string>> names;
    for (const auto& p : listed) names[p.pid] = platform::process_app_name(p);
    std::set<std::uint32_t> ids;
    platform::show_process_ids(listed, 10, names, ids);
    EXPECT_EQ(ids, (std::set<std::uint32_t>{10, 11}));
}

TEST(Platform, MachineFactsFromProcAndOsRelease) {
    // Used memory is total less available, in MiB: (16384000 - 8192000) / 1024 = 8000. Counting
    // from MemFree would give 15999.
    auto memory = platform::memory_use_from("MemTotal:       16384000 kB\nMemFree: 1 kB\nMemAvailable:    8192000 kB\n");
    EXPECT_EQ(memory.total_mib, 16000u);
    EXPECT_EQ(memory.used_mib, 8000u);
    EXPECT_EQ(platform::os_major_version_from("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"), 12u);
    // The value is read without quotes too, and only its first number is kept.
    EXPECT_EQ(platform::os_major_version_from("VERSION_ID=11.7.10\n"), 11u);
    EXPECT_EQ(platform::os_major_version_from("NAME=Arch\n"), std::nullopt);
    EXPECT_GT(platform::memory_use().total_mib, 0u);
    bool found_self = false;
    for (const auto& p : platform::list_processes()) found_self |= p.pid == static_cast<std::uint32_t>(::getpid());
    EXPECT_TRUE(found_self);
}
