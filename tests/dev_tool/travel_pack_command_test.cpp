// korvane-dev pack and unpack on the Demo show of the fixtures, in a fresh home: the pack's
// entries, unpacking it twice, a changed file of the same size, and a bad argument.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/travel_packs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

struct FreshHome {
    TempDir home;
    TempDir logs;
    // This machine's disk may hold less than the room a show keeps free for recordings.
    FreshHome() {
        fs::create_directories(home.path() / ".local" / "share" / "korvane");
        write_file(home.path() / ".local" / "share" / "korvane" / "settings.json", R"({"recording_room_gb": 0})");
    }
    ProgramRun run(std::vector<std::string> args) {
        args.insert(args.begin(), built_program("korvane-dev"));
        return run_program(args, {{"HOME", home.path().string()},
                                  {"XDG_CACHE_HOME", std::nullopt},
                                  {"XDG_CONFIG_HOME", std::nullopt},
                                  {"XDG_DATA_HOME", std::nullopt},
                                  {"KORVANE_LOG_DIR", logs.path().string()}});
    }
};

std::vector<fs::path> everything_under(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(DevToolTravelPack, TheDemoShowPacksAndUnpacksTwiceAndAChangedFileGetsANumberedName) {
    FreshHome h;
    const fs::path fixtures = fs::path(test_data_dir()) / "fixtures" / "shows";
    const fs::path pack = h.home.path() / "Demo.zip";
    const fs::path cache = h.home.path() / ".cache" / "korvane";
    auto packed = h.run({"pack", (fixtures / "Demo.json").string(), pack.string(), "--cache", (fixtures / "cache").string()});
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    EXPECT_EQ(packed.out, "entry media/welcome.png 278\n"
                          "entry cache/trims/walk-in cut.mp4 2612\n"
                          "entry media/clips/walk-in.mp4 2812\n"
                          "entry media/slides/verse-1.png 278\n"
                          "entry media/slides/verse-2.png 278\n"
                          "entry media/music/bed.wav 8078\n"
                          "packed 6 files\n");

    // Without a Media Library folder in the settings the media go where the App's first run puts its Media Library folder.
    const fs::path media = h.home.path() / "Videos" / "Korvane Media";
    const fs::path shows = h.home.path() / "Documents" / "Korvane Shows";
    auto first = h.run({"unpack", pack.string()});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, "show Demo " + (shows / "Demo.json").string() + "\ncopied 6\nalready here 0\n");
    auto second = h.run({"unpack", pack.string()});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, "show Demo (2) " + (shows / "Demo (2).json").string() + "\ncopied 5\nalready here 1\n")
        << "the cache's trim is already here; the show's media go into a folder of its own";
    EXPECT_TRUE(fs::is_regular_file(media / "Demo" / "clips" / "walk-in.mp4"));
    EXPECT_TRUE(fs::is_regular_file(media / "Demo (2)" / "clips" / "walk-in.mp4"));
    EXPECT_FALSE(fs::exists(h.home.path() / "Documents" / "Korvane Media"));

    // One byte of the unpacked trim changed, its size kept: the next unpack keeps it and adds its own.
    const fs::path trim = cache / "trims" / "walk-in cut.mp4";
    std::string bytes = read_file(trim);
    bytes[100] = static_cast<char>(bytes[100] ^ 0x55);
    write_file(trim, bytes);
    auto third = h.run({"unpack", pack.string()});
    ASSERT_EQ(third.exit_code, 0) << third.err;
    EXPECT_NE(third.out.find("renamed trims/walk-in cut.mp4 -> trims/walk-in cut (2).mp4\n"), std::string::npos)
        << third.out;
    EXPECT_NE(read_file(shows / "Demo (3).json").find("cache:trims/walk-in cut (2).mp4"), std::string::npos);
    EXPECT_EQ(read_file(trim), bytes) << "nothing already here is overwritten";

    auto bad = h.run({"unpack", (h.home.path() / "nothing.zip").string()});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("Couldn't open "), std::string::npos) << bad.err;
    EXPECT_EQ(h.run({"pack", "only-one-argument"}).exit_code, 2);
    EXPECT_EQ(h.run({"unpack", pack.string(), "--nope", "x"}).exit_code, 2);
}

// A refused pack writes nothing at all into a fresh home, not even the Shows folder.
TEST(DevToolTravelPack, ARefusedPackLeavesAFreshHomeAsItWas) {
    const std::string manifest = R"({"format":1,"show":"Demo","created_by":"Korvane 1.1.17"})";
    const std::string show = R"({"name":"Demo"})";
    for (const std::string bad : {"media/../x", "/etc/x"}) {
        FreshHome h;
        const auto before = everything_under(h.home.path());
        TempDir packs;
        const auto pack = make_pack(packs.path() / "evil.zip",
                                    {{"pack.json", manifest}, {"show.json", show}, {"media/a.png", "a"}, {bad, "x"}});
        auto run = h.run({"unpack", pack.string()});
        EXPECT_EQ(run.exit_code, 1) << bad;
        EXPECT_EQ(run.err, "This pack has a file outside its own folders (" + bad + "), so nothing was unpacked.\n");
        EXPECT_EQ(everything_under(h.home.path()), before) << bad;
    }
}
