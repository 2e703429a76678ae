// An older show file's guest-room password moves to the keyring, and the file keeps null.
#include "app/show_files/room_password.h"
#include "app/show_files/show_backup.h"
#include "support/memory_keyring.h"
#include "support/temp_dir.h"

#include "platform/files.h"
#include "process/child_process.h"
#include "show_format/show_format.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RefusingKeyring : test_support::MemoryKeyring {
    korvane::Result<void> set(std::string_view, std::string_view) override {
        return korvane::fail("no Secret Service");
    }
};

const char* older_file = R"({"name": "Demo", "room": "studio", "room_password": "s3cret", "content": {"version": 1}})";

// Whether another local user (nobody, 65534) reads the file.
bool another_user_reads(const fs::path& file) {
    auto pid = process::spawn({.argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "cat",
                                        file.string()},
                               .quiet = true,
                               .stdin_null = true});
    if (!pid) return false;
    auto status = process::wait_for(*pid, std::chrono::seconds(20));
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(RoomPassword, AnOlderFilesPasswordMovesToTheKeyringOnce) {
    test_support::TempDir dir;
    const auto file = dir.path() / "Demo.json";
    ASSERT_TRUE(files::write_private(file, older_file));
    // A show file others may read, in a folder they may enter, as a copied-in show may be.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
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
            // The show as it was, but for the password now in the keyring, and private.
            auto as_it_was = nlohmann::json::parse(older_file);
            as_it_was["room_password"] = nullptr;
            const auto kept = files::read(entry.path()).value();
            EXPECT_EQ(kept.find("s3cret"), std::string::npos) << "the copy keeps the password";
            EXPECT_EQ(nlohmann::json::parse(kept), as_it_was);
            EXPECT_EQ(fs::status(entry.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
            if (::geteuid() == 0) {
                const auto open_file = dir.path() / "open.txt";
                ASSERT_TRUE(files::write_private(open_file, "open"));
                fs::permissions(open_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                EXPECT_TRUE(another_user_reads(open_file)) << "the folder keeps the other user out";
                EXPECT_FALSE(another_user_reads(entry.path())) << "another user reads the copy";
            }
        }
    EXPECT_EQ(backups, 1u) << "the file as it was, beside it";
    // A second run finds nothing left to move and writes nothing.
    const auto written = fs::last_write_time(file);
    ASSERT_TRUE(app::move_room_password_out_of(file, keyring));
    EXPECT_EQ(fs::last_write_time(file), written);
}

// A clean-up's copy (made while the password may not have moved yet) is the show byte for byte,
// but for a password it holds, and private whatever the show's own mode.
TEST(RoomPassword, ACopyBeforeACleanUpIsTheShowButForItsPassword) {
    const std::string cleaned = "{\n  \"name\": \"Demo\",\n  \"room_password\": null,\n  \"content\": {\"version\": 1}\n}";
    for (const std::string& show : {cleaned, std::string(older_file)}) {
        test_support::TempDir dir;
        const auto file = dir.path() / "Demo.json";
        ASSERT_TRUE(files::write_private(file, show));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        ASSERT_TRUE(app::copy_before(file, "before-cleanup"));
        ASSERT_TRUE(app::copy_before(file, "before-cleanup")) << "a second copy in the same second";
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path() != file) copies.push_back(entry.path());
        ASSERT_EQ(copies.size(), 2u);
        for (const auto& copy : copies) {
            EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
            const auto kept = files::read(copy).value();
            if (show == cleaned) {
                EXPECT_EQ(kept, show);
            } else {
                auto as_it_was = nlohmann::json::parse(show);
                as_it_was["room_password"] = nullptr;
                EXPECT_EQ(nlohmann::json::parse(kept), as_it_was);
            }
        }
        EXPECT_EQ(files::read(file).value(), show) << "the copy changed the show";
    }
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
