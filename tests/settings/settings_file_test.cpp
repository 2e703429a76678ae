// settings.json on disk: reading once, writing whole, keeping an unusable file aside, and the
// start-up changes. The keyring here answers nothing (dead_keyring.cpp).
#include "diagnostics/log.h"
#include "platform/credentials.h"
#include "settings/settings_file.h"
#include "settings/startup_changes.h"
#include "support/temp_dir.h"
#include "vdo_ninja/service_switch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace settings;
using namespace test_support;
namespace fs = std::filesystem;

namespace {

// One SettingsFile serves a whole test, so its notices pile up over several loads and saves until
// the test takes them. A test that wants to know what a later call reports has to empty the list
// first.
class SettingsFileTest : public ::testing::Test {
protected:
    // Must stay the first member: members are built in the order they are declared, and the folder
    // needs `home`, the file needs the folder, and the store needs the file.
    IsolatedHome home;
    fs::path folder = home.path() / ".local/share/korvane";
    fs::path file = folder / "settings.json";
    SettingsFile settings_file{file, credentials::system_store()};

    std::vector<fs::path> aside_files() const {
        std::vector<fs::path> found;
        std::error_code ec;
        // With `ec`, a folder that doesn't exist gives an empty loop instead of an exception. The
        // order of the entries is unspecified, so a test with more than one result can't rely on
        // positions.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().starts_with("settings.json.unreadable-")) found.push_back(entry.path());
        return found;
    }
    std::string app_log() const { return read_file(folder / "logs/app.log"); }
    // The notices about the file, without the one saying that this test's keyring is silent.
    std::vector<Notice> file_notices() {
        // Taking empties the list, so the keyring notice filtered out below is gone as well, and a
        // later `take_notices` in the same test won't see it.
        auto notices = settings_file.take_notices();
        std::erase_if(notices, [](const Notice& n) { return n.text.find("Saved passwords couldn't be read") != std::string::npos; });
        return notices;
    }
    static unsigned mode_of(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
};

}  // namespace

TEST_F(SettingsFileTest, NoFileGivesTheRecordDefaultAndTheFirstSaveCreatesItPrivately) {
    EXPECT_EQ(AppSettings::path(), file);
    AppSettings settings = settings_file.load();
    EXPECT_EQ(settings, AppSettings::record_default());
    EXPECT_FALSE(fs::exists(file)) << "loading creates no file";
    EXPECT_TRUE(file_notices().empty());

    settings.obs_host = "studio.local";
    settings_file.save(settings);
    EXPECT_EQ(read_file(file), write_app_settings(settings));
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(file), 0600u);
    // The unfiltered list can be empty because `file_notices` above already took whatever the load
    // had to say about the keyring.
    EXPECT_TRUE(settings_file.take_notices().empty());
    EXPECT_EQ(settings_file.load(), settings);
}

TEST_F(SettingsFileTest, WithoutADataFolderNothingIsStored) {
    // Without a path even the silent keyring goes unmentioned: the list below is checked
    // unfiltered.
    SettingsFile nowhere(std::nullopt, credentials::system_store());
    EXPECT_EQ(nowhere.load(), AppSettings::record_default());
    nowhere.save(AppSettings{});
    EXPECT_TRUE(nowhere.take_notices().empty());
}

// A missing file and an empty object take different routes: the first gives `record_default()`,
// the second a plain `AppSettings{}` whose keys each fall back to their own default.
TEST_F(SettingsFileTest, AnEmptyObjectReadsAsThePerKeyDefaults) {
    write_file(file, "{}");
    EXPECT_EQ(settings_file.load(), AppSettings{});
    EXPECT_TRUE(aside_files().empty());
}

// Editors on other systems start a UTF-8 file with a byte-order mark: the file is read as it is.
TEST_F(SettingsFileTest, AFileWithAByteOrderMarkIsRead) {
    write_file(file, "\xEF\xBB\xBF{\"obs_port\": 4460}\n");
    EXPECT_EQ(settings_file.load().obs_port, 4460u);
    EXPECT_TRUE(aside_files().empty());
    EXPECT_TRUE(file_notices().empty());
}

// A settings file from another hand with a destination's name of megabytes and a server address
// longer than any text Korvane keeps: read with both cut, and a notice says so.
TEST_F(SettingsFileTest, OverLongTextsAreCutAndTheFileIsRead) {
    // `3 << 20` is 3,145,728 bytes, well past both limits: 256 for the name and `1 << 20`, which
    // is 1,048,576, for the server.
    const std::string name = std::string(3 << 20, 'n'), server = std::string(3 << 20, 's');
    write_file(file, R"({"destinations": [{"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "name": ")" + name +
                         R"(", "platform": "Custom", "server": ")" + server + R"("}], "obs_port": 4460})");
    const auto settings = settings_file.load();
    ASSERT_EQ(settings.destinations.size(), 1u);
    EXPECT_EQ(settings.destinations[0].name, std::string(256, 'n'));
    EXPECT_EQ(settings.destinations[0].server, std::string(1 << 20, 's'));
    EXPECT_EQ(settings.obs_port, 4460u);
    EXPECT_TRUE(aside_files().empty());
    auto notices = file_notices();
    // Two texts were cut in one load, but they share one notice, and it is no error since the file
    // stays in use.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].is_error);
    EXPECT_EQ(notices[0].text, "Texts in the settings that were too long were cut: names to 256 bytes, other texts to 1 MB.");
}

TEST_F(SettingsFileTest, AnUnusableFileIsKeptAsideNeverOverwritten) {
    // The expected positions are part of the check. In the first case the brace is column 1
    // although three mark bytes precede it, so the mark isn't counted; in `{} {}` the second
    // opening brace is the fourth character. The case with two bad values reports the UUID, which
    // stands first in the text.
    struct Case {
        std::string content, reason;
    } cases[] = {
        {"\xEF\xBB\xBF{", "EOF while parsing an object at line 1 column 1"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"null", "invalid type: null, expected struct AppSettings at line 1 column 4"},
        {"{} {}", "trailing characters at line 1 column 4"},
        {R"({"destinations": [{"id": "x"}], "meter_decay_rate": "Quick"})", "UUID parsing failed"},
        {R"({"meter_decay_rate": "Quick"})", "unknown variant `Quick`"},
        {"{\"obs_host\": \"\xFF\"}", "it isn't UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Clears the last round's aside file and log, so the count of one and the logged reason
        // below can only come from this round.
        fs::remove_all(folder);
        write_file(file, c.content);
        AppSettings settings = settings_file.load();
        EXPECT_EQ(settings, AppSettings::record_default());

        auto aside = aside_files();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_file(aside[0]), c.content) << "kept byte for byte";
        EXPECT_FALSE(fs::exists(file));
        auto notices = file_notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices[0].is_error);
        EXPECT_NE(notices[0].text.find(c.reason), std::string::npos) << notices[0].text;
        EXPECT_NE(notices[0].text.find(aside[0].filename().string()), std::string::npos);
        EXPECT_NE(app_log().find(c.reason), std::string::npos) << "the reader's message is logged";

        settings_file.save(settings);
        EXPECT_EQ(read_file(aside[0]), c.content);
        EXPECT_EQ(read_file(file), write_app_settings(settings));
    }
}

TEST_F(SettingsFileTest, ASecondUnusableFileGetsItsOwnAsideName) {
    write_file(file, "[");
    settings_file.load();
    write_file(file, "]");
    // If both loads chose the same aside name, this second move would replace the `[` kept by the
    // first.
    settings_file.load();
    auto aside = aside_files();
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set because the folder lists its entries in no fixed order.
    std::set<std::string> contents{read_file(aside[0]), read_file(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"[", "]"}));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsMovedAsideToo) {
    fs::create_directories(file / "inside");  // settings.json is a folder: it can't be read as a file
    settings_file.load();
    ASSERT_EQ(aside_files().size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside_files()[0] / "inside"));
    settings_file.save(AppSettings{});
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SettingsFileTest, AFailedSaveIsLoggedAndReportedOnceAndTheNextSaveTriesAgain) {
    // A regular file where the folder belongs makes the save fail whoever runs the test; taking
    // away permissions would not stop root.
    fs::create_directories(folder.parent_path());
    write_file(folder, "a file where the data folder should be");
    AppSettings settings;
    settings.obs_host = "kept";
    settings_file.save(settings);
    settings_file.save(settings);
    auto notices = file_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("couldn't be saved"), std::string::npos);
    EXPECT_EQ(settings.obs_host, "kept");

    fs::remove(folder);
    // Same object, same settings: the earlier failure must neither block this save nor make it
    // skip the write as already done.
    settings_file.save(settings);
    EXPECT_TRUE(settings_file.take_notices().empty());
    EXPECT_EQ(settings_file.load().obs_host, "kept");
}

TEST_F(SettingsFileTest, CredentialsNeverReachTheFileEvenWhenNoKeyringAnswers) {
    write_file(file, R"({"obs_password": "old-pw", "hf_api_token": "hf_x", "vdo_ninja_room_password": "r",
                         "vdo_ninja_api_id": "k0123456789a", "vdo_ninja_waiting_api_id": "w0123456789a",
                         "image_service_credential": "ic_secret"})");
    AppSettings settings = settings_file.load();
    EXPECT_EQ(settings.obs_password, "old-pw") << "a value from an older file is used";
    EXPECT_EQ(settings.hf_api_token, "hf_x");
    EXPECT_EQ(settings.vdo_ninja_room_password, "r");
    // The file supplies its own passwords, so unlike the `{}` file in the next test it brings no
    // notice about unread ones.
    EXPECT_TRUE(settings_file.take_notices().empty());

    settings_file.save(settings);
    std::string text = read_file(file);
    EXPECT_NE(text.find(R"("obs_password": null)"), std::string::npos);
    EXPECT_NE(text.find(R"("hf_api_token": null)"), std::string::npos);
    EXPECT_NE(text.find(R"("vdo_ninja_room_password": null)"), std::string::npos);
    EXPECT_NE(text.find(R"("vdo_ninja_api_id": null)"), std::string::npos);
    EXPECT_EQ(text.find("old-pw"), std::string::npos);
    EXPECT_EQ(text.find("ic_secret"), std::string::npos);
    // Both director keys end in `0123456789a` and differ only in the first letter, so one search
    // covers the two.
    EXPECT_EQ(text.find("0123456789a"), std::string::npos) << "director keys stay out of the file";
    EXPECT_EQ(settings.obs_password, "old-pw") << "kept in memory for the session";
    EXPECT_EQ(settings.vdo_ninja_api_id, "k0123456789a");

    auto notices = settings_file.take_notices();
    // Six credentials were in the file but five notices come: each check below matches one value,
    // and the room password, also written as null, has none of its own.
    ASSERT_EQ(notices.size(), 5u);
    EXPECT_NE(notices[0].text.find("The keyring (Secret Service) didn't answer"), std::string::npos);
    EXPECT_NE(notices[0].text.find("OBS password is kept for this session only"), std::string::npos);
    EXPECT_NE(notices[1].text.find("image service token"), std::string::npos);
    EXPECT_NE(notices[2].text.find("hosted image service's credential"), std::string::npos);
    EXPECT_NE(notices[3].text.find("guest room's director key"), std::string::npos);
    EXPECT_NE(notices[4].text.find("waiting room's director key"), std::string::npos);

    settings_file.save(settings);
    EXPECT_TRUE(settings_file.take_notices().empty()) << "unchanged values are not tried again on every save";
    EXPECT_EQ(app_log().find("old-pw"), std::string::npos);
}

TEST_F(SettingsFileTest, ASilentKeyringAtLoadIsReportedOnceAndNoItemIsDeleted) {
    write_file(file, "{}");
    AppSettings settings = settings_file.load();
    EXPECT_EQ(settings.obs_password, std::nullopt);
    auto notices = settings_file.take_notices();
    ASSERT_EQ(notices.size(), 1u) << "one notice for both credentials";
    EXPECT_NE(notices[0].text.find("Saved passwords couldn't be read"), std::string::npos);
    // An attempt on the silent keyring would add a notice, as the test before shows, so an empty
    // list means the missing password wasn't taken for one the user cleared.
    settings_file.save(settings);
    EXPECT_TRUE(settings_file.take_notices().empty()) << "nothing was asked of the keyring";
}

TEST_F(SettingsFileTest, StartupChangesApplyInOrderAndSaveAtOnce) {
    write_file(file, R"({"private_obs": false, "vdo_ninja_room_password": "secret", "vdo_ninja_service": "VdoNinja",
                         "media_folder": "/"})");
    AppSettings settings = settings_file.load();
    settings_file.take_notices();
    // The test itself never calls `save`, so reading the changes back from the file below shows
    // that this call wrote them.
    auto changes = apply_startup_changes(settings, settings_file, false);
    EXPECT_TRUE(changes.room_password_dropped && changes.guest_service_moved && changes.media_folder_dropped);
    EXPECT_TRUE(settings.private_obs);
    EXPECT_EQ(settings.vdo_ninja_room_password, std::nullopt);
    EXPECT_EQ(settings.vdo_ninja_service, GuestService::Korvane);
    EXPECT_EQ(settings.media_folder, std::nullopt);
    AppSettings stored = settings_file.load();
    EXPECT_EQ(stored, settings);
    EXPECT_EQ(read_file(file).find("secret"), std::string::npos);

    log_startup_changes(changes);
    EXPECT_NE(app_log().find(std::string(room_password_cleared_line)), std::string::npos);
}

TEST_F(SettingsFileTest, StartupChangesLeaveWhatTheirRulesDoNotReach) {
    // `service` is the value expected afterwards and `saved` tells whether the file was rewritten.
    // A room without a service becomes Korvane and is saved, unless plain VDO.Ninja is requested;
    // then the service stays unset. A file with neither key keeps its service unset too.
    struct Case {
        std::string file;
        bool plain_requested;
        std::optional<GuestService> service;
        bool saved;
    } cases[] = {
        {R"({"vdo_ninja_service": "VdoNinja"})", true, GuestService::VdoNinja, false},
        {R"({"vdo_ninja_room": "r1"})", false, GuestService::Korvane, true},
        {R"({"vdo_ninja_room": "r1"})", true, std::nullopt, false},
        {R"({})", false, std::nullopt, false},
        {R"({"media_folder": "relative"})", false, std::nullopt, false},
        {R"({"private_obs": false})", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(file, c.file);
        AppSettings settings = settings_file.load();
        settings_file.take_notices();
        auto changes = apply_startup_changes(settings, settings_file, c.plain_requested);
        EXPECT_EQ(settings.vdo_ninja_service, c.service);
        EXPECT_TRUE(settings.private_obs);
        EXPECT_FALSE(changes.room_password_dropped || changes.media_folder_dropped);
        // A save writes the whole record, so its text can't equal one of these short inputs, and
        // comparing texts is enough to detect one.
        EXPECT_EQ(read_file(file) != c.file, c.saved) << "private_obs alone does not save";
    }
    EXPECT_TRUE(has_no_parent_folder(""));
    EXPECT_TRUE(has_no_parent_folder("/"));
    EXPECT_FALSE(has_no_parent_folder("/media"));
    // A bare name counts as having a parent; of these four inputs only the empty path and the root
    // have none.
    EXPECT_FALSE(has_no_parent_folder("media"));
}

TEST(GuestServiceSwitch, ReadsTheEnvironmentTrimmedInAnyCase) {
    using vdo_ninja::plain_vdo_ninja_requested_by;
    EXPECT_TRUE(plain_vdo_ninja_requested_by(" VDONinja "));
    EXPECT_TRUE(plain_vdo_ninja_requested_by("VDO.Ninja"));
    EXPECT_FALSE(plain_vdo_ninja_requested_by("korvane"));
    EXPECT_FALSE(plain_vdo_ninja_requested_by(""));
    EXPECT_FALSE(plain_vdo_ninja_requested_by(std::nullopt));
    ScopedEnv env("KORVANE_GUEST_SERVICE", "vdoninja");
    // The version without an argument reads the variable itself and applies the same rule to it.
    EXPECT_TRUE(vdo_ninja::plain_vdo_ninja_requested());
}
