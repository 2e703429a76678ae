// Moving a show's media folder: a rename when it can, a copy across volumes, and a failed copy
// that takes back only what it made.
#include "platform/folder_moves.h"
#include "support/temp_dir.h"

#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void put_folder_file(const fs::path& file, const std::string& text = "media") {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(files::write_private(file, text));
}

TEST(MovingFolders, ARenameLeavesNoCopyBehind) {
    test_support::TempDir dir;
    put_folder_file(dir.path() / "Old" / "clips" / "a.mov");
    auto moved = paths::move_dir(dir.path() / "Old", dir.path() / "New");
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_FALSE(*moved) << "no note after a rename";
    EXPECT_FALSE(fs::exists(dir.path() / "Old"));
    EXPECT_EQ(files::read(dir.path() / "New" / "clips" / "a.mov"), "media");
}

TEST(MovingFolders, AcrossVolumesTheFolderIsCopiedAndTheSourceStays) {
    test_support::TempDir dir;
    put_folder_file(dir.path() / "Old" / "clips" / "a.mov");
    put_folder_file(dir.path() / "Old" / "b.png", "b");
    // /dev/shm is its own volume: the rename fails as it does between disks.
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second volume";
    const fs::path target = fs::path("/dev/shm") / ("korvane-move-" + dir.path().filename().string());
    struct Gone { fs::path p; ~Gone() { std::error_code ec; fs::remove_all(p, ec); } } gone{target};
    auto moved = paths::move_dir(dir.path() / "Old", target);
    ASSERT_TRUE(moved) << moved.error();
    ASSERT_TRUE(*moved) << "the rename's error comes back as a note";
    EXPECT_NE(moved->value().find("cross-device"), std::string::npos) << moved->value();
    EXPECT_TRUE(fs::exists(dir.path() / "Old" / "b.png"));
    EXPECT_EQ(files::read(target / "clips" / "a.mov"), "media");
    EXPECT_EQ(files::read(target / "b.png"), "b");
}

TEST(MovingFolders, AFailedCopyRemovesOnlyWhatItMade) {
    test_support::TempDir dir;
    const auto source = dir.path() / "Old";
    put_folder_file(source / "a" / "one.mov");
    // A pipe can't be copied as a file: the copy stops there.
    fs::create_directories(source / "z");
    ASSERT_EQ(::mkfifo((source / "z" / "pipe").c_str(), 0600), 0);
    const auto refuse = [](const fs::path&, const fs::path&, std::error_code& ec) {
        ec = std::make_error_code(std::errc::cross_device_link);
    };

    // Into a folder that was there: what it held before stays, the folder stays.
    const auto existing = dir.path() / "Existing";
    put_folder_file(existing / "kept.txt", "mine");
    auto moved = paths::move_dir(source, existing, refuse);
    ASSERT_FALSE(moved);
    EXPECT_TRUE(moved.error().starts_with("renaming it failed (Invalid cross-device link), and so did copying it ("))
        << moved.error();
    EXPECT_EQ(files::read(existing / "kept.txt"), "mine");
    EXPECT_FALSE(fs::exists(existing / "a"));
    EXPECT_FALSE(fs::exists(existing / "z"));
    EXPECT_TRUE(fs::exists(source / "a" / "one.mov")) << "the source is untouched";

    // Into a folder that wasn't there: it goes with everything it got.
    const auto fresh = dir.path() / "deeper" / "Fresh";
    EXPECT_FALSE(paths::move_dir(source, fresh, refuse));
    EXPECT_FALSE(fs::exists(dir.path() / "deeper"));
}

TEST(MovingFolders, AFolderHasEntriesOnlyWhenItListsOne) {
    test_support::TempDir dir;
    EXPECT_FALSE(paths::dir_has_entries(dir.path()));
    EXPECT_FALSE(paths::dir_has_entries(dir.path() / "missing"));
    fs::create_directories(dir.path() / "sub");
    EXPECT_TRUE(paths::dir_has_entries(dir.path()));
}

}  // namespace
