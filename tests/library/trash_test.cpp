// Moving media to the freedesktop.org Trash: the file and its .trashinfo, never a deletion.
#include "library/trash.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>


namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

TEST(Trash, FileAndInfoGoToTheHomeTrash) {
    TempDir home, media;
    const auto data = home / "not/made/yet";  // the data folder is made when missing
    test_support::ScopedEnv env("XDG_DATA_HOME", data.string());
    write_file(media / "My clip #1.mp4", "one");
    auto moved = library::move_to_trash(media / "My clip #1.mp4");
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_FALSE(fs::exists(media / "My clip #1.mp4"));
    EXPECT_EQ(*moved, data / "Trash/files/My clip #1.mp4");
    EXPECT_EQ(read_file(*moved), "one");
    const auto info = read_file(data / "Trash/info/My clip #1.mp4.trashinfo");
    const std::string path_line = "Path=" + library::trash_path_text((media / "My clip #1.mp4").string()) + "\n";
    EXPECT_TRUE(info.starts_with("[Trash Info]\n" + path_line + "DeletionDate=")) << info;
    EXPECT_NE(path_line.find("My%20clip%20%231.mp4"), std::string::npos) << path_line;

    // The same name again gets a name of its own.
    write_file(media / "My clip #1.mp4", "two");
    auto again = library::move_to_trash(media / "My clip #1.mp4");
    ASSERT_TRUE(again);
    EXPECT_EQ(read_file(*again), "two");
    EXPECT_TRUE(fs::exists(data / "Trash/info" / (again->filename().string() + ".trashinfo")));
}

TEST(Trash, FailureLeavesTheFileWhereItWas) {
    TempDir data, media;
    test_support::ScopedEnv env("XDG_DATA_HOME", data.path().string());
    auto missing = library::move_to_trash(media / "gone.mp4");
    EXPECT_FALSE(missing);

    // A Trash that can't take files (its "files" is no folder): the file stays, no info is left.
    fs::create_directories(data / "Trash/info");
    write_file(data / "Trash/files", "");
    write_file(media / "kept.mp4", "k");
    auto refused = library::move_to_trash(media / "kept.mp4");
    ASSERT_FALSE(refused);
    EXPECT_EQ(read_file(media / "kept.mp4"), "k");
    EXPECT_TRUE(fs::is_empty(data / "Trash/info"));
}

}  // namespace
