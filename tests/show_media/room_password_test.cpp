// An older show file's guest-room password moves to the keyring, and the file keeps null.
#include "app/show_files/room_password.h"
#include "support/memory_keyring.h"
#include "support/temp_dir.h"

#include "platform/files.h"
#include "show_format/show_format.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct RefusingKeyring : test_support::MemoryKeyring {
    korvane::Result<void> set(std::string_view, std::string_view) override {
        return korvane::fail("no Secret Service");
    }
};

const char* older_file = R"({"name": "Demo", "room": "studio", "room_password": "s3cret", "content": {"version": 1}})";

TEST(RoomPassword, AnOlderFilesPasswordMovesToTheKeyringOnce) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Demo.json";
    ASSERT_TRUE(files::write_private(file, older_file));
    test_support::MemoryKeyring keyring;
    ASSERT_TRUE(app::move_room_password_out_of(file, keyring));
    EXPECT_EQ(app::stored_room_password(keyring, "studio"), "s3cret");
    auto text = files::read(file).value();
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_NE(text.find("\"room_password\": null"), std::string::npos);
    auto record = show_format::load(file);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->content, nlohmann::json::parse(R"({"version": 1})")) << "the rest of the file is kept";
    std::size_t backups = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("Demo.json.before-cleanup-")) {
            ++backups;
            EXPECT_EQ(files::read(entry.path()).value(), older_file);
        }
    EXPECT_EQ(backups, 1u) << "the file as it was, beside it";
    // A second run finds nothing left to move and writes nothing.
    const auto written = fs::last_write_time(file);
    ASSERT_TRUE(app::move_room_password_out_of(file, keyring));
    EXPECT_EQ(fs::last_write_time(file), written);
}

// The password leaves the file only once the keyring has it: never in neither place.
TEST(RoomPassword, AKeyringThatRefusesLeavesTheFileAsItWas) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Demo.json";
    ASSERT_TRUE(files::write_private(file, older_file));
    RefusingKeyring keyring;
    auto moved = app::move_room_password_out_of(file, keyring);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), "the keyring didn't take it (no Secret Service); it stays in the show file");
    EXPECT_EQ(files::read(file).value(), older_file);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no backup either";
}

}  // namespace
