// Saves that were killed leave their temporaries behind; the next save of the same file
// removes them, and leaves alone a temporary that is still being written and other files'.
#include "platform/files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ReplaceFile, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
    test_support::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    auto temporary = [&](const std::string& name, fs::file_time_type::duration age) {
        fs::path path = dir.path() / name;
        test_support::write_file(path, std::string(4096, 'x'));
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    };
    fs::path killed = temporary("settings.json.korvane-tmp-a1B2c3", 2h);
    fs::path killed_earlier = temporary("settings.json.korvane-tmp-zzzzzz", 30 * 24h);
    fs::path in_progress = temporary("settings.json.korvane-tmp-q9Q9q9", 0s);
    fs::path other_file = temporary("obs-crashes.json.korvane-tmp-a1B2c3", 2h);
    fs::path not_ours = temporary("settings.json.korvane-tmp-seven77", 2h);

    ASSERT_TRUE(files::replace(file, "{}"));
    EXPECT_EQ(test_support::read_file(file), "{}");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killed_earlier));
    EXPECT_TRUE(fs::exists(in_progress));
    EXPECT_TRUE(fs::exists(other_file));
    EXPECT_TRUE(fs::exists(not_ours));
}
