// The private OBS's folders, pinned builds, installed record, INI files, obs-websocket settings,
// profile preparation and saved-scenes tidy, on real files in a home of the test's own.
#include "fake_obs.h"
#include "private_obs/discovery.h"
#include "private_obs/first_scenes.h"
#include "private_obs/folders.h"
#include "private_obs/ini.h"
#include "private_obs/installed.h"
#include "private_obs/pins.h"
#include "private_obs/profile.h"
#include "private_obs/saved_scenes.h"
#include "private_obs/websocket_config.h"
#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace private_obs;
using test_support::read_file;
using test_support::write_file;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Keeps the permission bits and drops the file type. If stat fails, the zeroed struct gives 0,
// which equals none of the modes expected here, so a missing file fails the test.
unsigned mode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Tells a file that was replaced from one left alone: a new file renamed into place has another
// inode even when the text is the same.
ino_t inode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// Reads the log below the current data folder, so the test needs its IsolatedHome in place before
// it calls this.
std::string log_text() { return read_file(*data_dir() / "logs" / "app.log"); }

}  // namespace

// ---- folders ----------------------------------------------------------------------------------

TEST(PrivateObsFolders, LiveBelowTheDataFolder) {
    test_support::IsolatedHome home;
    fs::path d = home.path() / ".local/share/korvane";
    EXPECT_EQ(*data_dir(), d);
    // The pinned program and the settings live in separate trees, obs.noindex and obs-home, so
    // replacing the one does not touch the other.
    EXPECT_EQ(*pinned_executable_path(), d / "obs.noindex/bin/64bit/obs");
    EXPECT_EQ(*config_home(), d / "obs-home/config");
    EXPECT_EQ(*config_dir(), d / "obs-home/config/obs-studio");
    EXPECT_EQ(*scene_collection_path(), d / "obs-home/config/obs-studio/basic/scenes/Korvane.json");
    EXPECT_EQ(*websocket_config_path(), d / "obs-home/config/obs-studio/plugin_config/obs-websocket/config.json");
    // Downloads go to the cache folder and not to the data folder, since they can be fetched
    // again.
    EXPECT_EQ(*download_dir(), home.path() / ".cache/korvane/obs-download");
    EXPECT_FALSE(fs::exists(d)) << "path functions create nothing";
}

TEST(PrivateObsFolders, NoDataFolderMeansNoPathsNotATemporaryFolder) {
    test_support::ScopedEnv env;
    // Both variables have to go, as either of them is enough to derive a data folder.
    env.set("HOME", std::nullopt);
    env.set("XDG_DATA_HOME", std::nullopt);
    // getpwuid still names root's home in a container, so only the seam proves the rule when
    // HOME is gone; the rule itself is that every path comes from the data folder.
    if (!data_dir()) {
        EXPECT_FALSE(config_dir());
        EXPECT_FALSE(pinned_executable_path());
    }
}

TEST(PrivateObsFolders, PortableConfigDirIsBesideTheThirdAncestor) {
    // From MacOS the way up is Contents, OBS.app and then /Volumes/X, the third ancestor. For the
    // Linux path it is 64bit, bin and /opt/obs. /a/b has only /a and / above it, so there is no
    // answer.
    EXPECT_EQ(portable_config_dir("/Volumes/X/OBS.app/Contents/MacOS"), fs::path("/Volumes/X/config/obs-studio"));
    EXPECT_EQ(portable_config_dir("/opt/obs/bin/64bit/obs"), fs::path("/opt/obs/config/obs-studio"));
    EXPECT_FALSE(portable_config_dir("/a/b"));
}

// ---- pinned builds --------------------------------------------------------------------------

TEST(PinnedBuilds, VersionTriple) {
    // Missing parts are filled with 0, so "13.0" and "13.0.0" compare as equal, and an empty text
    // gives three zeros.
    EXPECT_EQ(version_triple("13.0"), (std::array<std::uint32_t, 3>{13, 0, 0}));
    EXPECT_EQ(version_triple("33.0.3"), (std::array<std::uint32_t, 3>{33, 0, 3}));
    EXPECT_EQ(version_triple(""), (std::array<std::uint32_t, 3>{0, 0, 0}));
    // A part that is no number becomes 0 without shifting the next one, and blanks around a part
    // are ignored, as the line below shows.
    EXPECT_EQ(version_triple("1.x.2"), (std::array<std::uint32_t, 3>{1, 0, 2}));
    EXPECT_EQ(version_triple(" 29 . 1 .7"), (std::array<std::uint32_t, 3>{29, 1, 7}));
}

TEST(PinnedBuilds, ChoosesTheNewestFittingRowAndTheLaterOfEqualOnes) {
    // The key _note is unknown to the reader and must not make it refuse the list. Rows without
    // macos_min fit any OS version.
    auto pins = parse_pins(R"({"mirror":"http://m","_note":"x","builds":[
        {"obs":"33.0.3","platform":"macos-aarch64","macos_min":"13.0","file":"a.dmg","size":1,"sha256":"a"},
        {"obs":"32.1.2","platform":"macos-aarch64","macos_min":"12.0","file":"b.dmg","size":2,"sha256":"b"},
        {"obs":"30.0.0","platform":"linux-x86_64","file":"l1.zip","size":3,"sha256":"l1"},
        {"obs":"30.0.0","platform":"linux-x86_64","file":"l2.zip","size":4,"sha256":"l2"},
        {"obs":"29.1.0","platform":"linux-x86_64","file":"l0.zip","size":5,"sha256":"l0"}]})");
    ASSERT_TRUE(pins) << pins.error();
    // On macOS 14 both rows fit and the higher version wins. On 12 the minimum of 13.0 rules out
    // the first row, which leaves 32.1.2, and on 11 neither fits.
    EXPECT_EQ(pinned_build(*pins, "macos-aarch64", 14)->obs, "33.0.3");
    EXPECT_EQ(pinned_build(*pins, "macos-aarch64", 12)->obs, "32.1.2");
    EXPECT_FALSE(pinned_build(*pins, "macos-aarch64", 11));
    EXPECT_FALSE(pinned_build(*pins, "macos-aarch64", std::nullopt)) << "unknown OS: only rows without a minimum";
    // The version is compared before the position: 29.1.0 stands last and still loses. Between the
    // two rows of 30.0.0 the later one wins, so a row added below replaces its elder.
    EXPECT_EQ(pinned_build(*pins, "linux-x86_64", std::nullopt)->file, "l2.zip");
    EXPECT_FALSE(pinned_build(*pins, "linux-aarch64", 12));
}

TEST(PinnedBuilds, RefusesAMalformedList) {
    // The cases are a missing builds list, a missing mirror, a key given twice at the top and
    // inside a row, a negative size, a missing digest and a mirror that is no string. One bad row
    // refuses the whole list.
    for (const char* text : {
             R"({"mirror":"m"})",
             R"({"builds":[]})",
             R"({"mirror":"m","mirror":"n","builds":[]})",
             R"({"mirror":"m","builds":[{"obs":"1","platform":"p","file":"f","size":-1,"sha256":"s"}]})",
             R"({"mirror":"m","builds":[{"obs":"1","platform":"p","file":"f","size":1,"sha256":"s","obs":"2"}]})",
             R"({"mirror":"m","builds":[{"obs":"1","platform":"p","file":"f","size":1}]})",
             R"({"mirror":3,"builds":[]})"}) {
        EXPECT_FALSE(parse_pins(text)) << text;
    }
    EXPECT_TRUE(load_pins()) << "the compiled-in list reads";
}

TEST(PinnedBuilds, RecordIsWrittenInFieldOrderWithoutATrailingLineBreak) {
    Build build{.obs = "33.0.3", .platform = "macos-aarch64", .macos_min = "13.0", .file = "f.dmg",
                .size = 209590030, .sha256 = "ab"};
    // The text is compared byte for byte, so a change of field order, indentation or final line
    // break shows up here.
    EXPECT_EQ(build_to_json(build),
              "{\n  \"obs\": \"33.0.3\",\n  \"platform\": \"macos-aarch64\",\n  \"macos_min\": \"13.0\",\n"
              "  \"file\": \"f.dmg\",\n  \"size\": 209590030,\n  \"sha256\": \"ab\"\n}");
    // An absent minimum leaves its key out instead of writing null, and the record without it must
    // read back as the same build.
    build.macos_min.reset();
    EXPECT_THAT(build_to_json(build), testing::Not(HasSubstr("macos_min")));
    EXPECT_EQ(*build_from_json(build_to_json(build)), build);
}

// ---- installed record -----------------------------------------------------------------------

TEST(InstalledRecord, SystemObsIsRecordedOnFirstUseAndRefreshedWhenItChanges) {
    test_support::IsolatedHome home;
    auto obs = private_obs_test::write_fake_obs(home.path());
    EXPECT_FALSE(read_installed());
    auto record = ensure_installed_record(obs);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->obs, "29.0.2");
    EXPECT_EQ(record->platform, "system");
    EXPECT_EQ(record->file, obs.string());
    // A SHA-256 digest written in hex has 64 characters.
    EXPECT_EQ(record->sha256.size(), 64u);
    EXPECT_EQ(read_installed(), record);
    EXPECT_EQ(mode_of(*installed_record_path()), 0600u);

    private_obs_test::write_fake_obs(home.path(), "30.1.2");
    EXPECT_EQ(ensure_installed_record(obs)->obs, "30.1.2");
    // Written over with a program of the same size: its digest is read again.
    private_obs_test::write_fake_obs(home.path(), "31.1.2");
    // "30.1.2" and "31.1.2" are equally long, so both scripts have the same size. A check of the
    // size alone would go on reporting 30.1.2.
    EXPECT_EQ(ensure_installed_record(obs)->obs, "31.1.2");
    fs::remove(obs);
    EXPECT_FALSE(read_installed()) << "a record whose program has gone does not count";
}

TEST(InstalledRecord, APinnedInstallWinsOverTheSystemObs) {
    test_support::IsolatedHome home;
    auto obs = private_obs_test::write_fake_obs(home.path());
    Build pinned{.obs = "30.0.0", .platform = "linux-x86_64", .file = "obs.zip", .size = 1, .sha256 = "aa"};
    // The record alone is not enough: it counts only once the program it speaks of is in place.
    ASSERT_TRUE(write_installed(pinned));
    EXPECT_FALSE(read_installed()) << "no program in obs.noindex yet";
    // One byte of text will do, because the presence of the file is what counts. Its contents are
    // neither run nor compared with the recorded digest "aa".
    write_file(*pinned_executable_path(), "x");
    // The system's OBS is handed in and could be recorded, but the pinned install is returned
    // unchanged.
    EXPECT_EQ(ensure_installed_record(obs), pinned);
    EXPECT_EQ(*executable_for(pinned), *pinned_executable_path());
}

TEST(InstalledRecord, DamagedRecordCountsAsNone) {
    test_support::IsolatedHome home;
    write_file(*installed_record_path(), "{not json");
    EXPECT_FALSE(read_installed());
    // This is valid JSON and /bin/sh exists, so the missing sha256 is the one reason left to
    // refuse the record.
    write_file(*installed_record_path(), R"({"obs":"1","platform":"system","file":"/bin/sh","size":1})");
    EXPECT_FALSE(read_installed());
}

TEST(InstalledRecord, StateComparesDigestsOnly) {
    Build pinned{.obs = "30.0.0", .platform = "linux-x86_64", .file = "a.zip", .size = 1, .sha256 = "d1"};
    Build same = pinned;
    // Version and file name now differ from the pin while the digest is the same, and the state is
    // still UpToDate. A renamed download therefore asks for no update.
    same.obs = "9.9.9";
    same.file = "other.zip";
    Build other = pinned;
    other.sha256 = "d2";
    Build system{.obs = "29.0.2", .platform = "system", .file = "/usr/bin/obs", .size = 1, .sha256 = "s"};
    // With no pinned build the record decides: none gives NoBuild, while a system OBS counts as
    // UpToDate because there is nothing to replace it with.
    EXPECT_TRUE(std::holds_alternative<NoBuild>(installed_state(std::nullopt, std::nullopt)));
    EXPECT_TRUE(std::holds_alternative<UpToDate>(installed_state(std::nullopt, system)));
    EXPECT_TRUE(std::holds_alternative<NotInstalled>(installed_state(pinned, std::nullopt)));
    EXPECT_TRUE(std::holds_alternative<UpToDate>(installed_state(pinned, same)));
    auto differs = installed_state(pinned, other);
    ASSERT_TRUE(std::holds_alternative<Differs>(differs));
    EXPECT_EQ(std::get<Differs>(differs).installed, other);
    // Once a pin exists, a system OBS is compared like any other build, and its different digest
    // makes it Differs.
    EXPECT_TRUE(std::holds_alternative<Differs>(installed_state(pinned, system)));
}

// ---- INI files --------------------------------------------------------------------------------

TEST(IniFiles, GetFindsTheFirstKeyOfTheSection) {
    // Covers the reading rules in one text: blanks around key and value are trimmed, "x=1=2" is
    // split at its first equals sign, and the second [General] does not override the first.
    std::string text = "top=1\n[General]\n a = b \nx=1=2\n[Video]\nRenderer=OpenGL\n[General]\na=second\n";
    EXPECT_EQ(ini_get(text, "General", "a"), "b");
    EXPECT_EQ(ini_get(text, "General", "x"), "1=2");
    EXPECT_EQ(ini_get(text, "Video", "Renderer"), "OpenGL");
    // A key above the first header belongs to no section, so it is not found under [General].
    EXPECT_FALSE(ini_get(text, "General", "top"));
    EXPECT_FALSE(ini_get(text, "general", "a")) << "case counts";
}

TEST(IniFiles, ApplyFollowsTheInsertRules) {
    // The name is printed when a case fails; before and after are whole files, compared byte for
    // byte.
    struct Case {
        const char* name;
        std::string before;
        std::vector<IniEntry> entries;
        std::string after;
    };
    // A key that exists is replaced where it stands and loses the blanks around its equals sign. A
    // new one goes below the section's last line with text, in the order of the entries, and a new
    // section follows after one blank line. In the second case LastVersion therefore lands below
    // EnableAutoUpdates, although it is listed first.
    std::vector<Case> cases = {
        {"missing file",
         "",
         {{"General", "LastVersion", "553648131"}, {"General", "EnableAutoUpdates", "false"},
          {"General", "MacOSPermissionsDialogLastShown", "1"}, {"Video", "Renderer", "OpenGL"}},
         "[General]\nLastVersion=553648131\nEnableAutoUpdates=false\nMacOSPermissionsDialogLastShown=1\n\n"
         "[Video]\nRenderer=OpenGL\n"},
        {"replace in place, insert before trailing blank lines",
         "[General]\nEnableAutoUpdates = true\n\n\n[Video]\nRenderer=Metal\n",
         {{"General", "LastVersion", "1"}, {"General", "EnableAutoUpdates", "false"},
          {"General", "MacOSPermissionsDialogLastShown", "1"}, {"Video", "Renderer", "OpenGL"}},
         "[General]\nEnableAutoUpdates=false\nLastVersion=1\nMacOSPermissionsDialogLastShown=1\n\n\n"
         "[Video]\nRenderer=OpenGL\n"},
        {"CRLF kept on every line",
         "[General]\r\nName=x\r\n",
         {{"General", "FirstRun", "true"}, {"BasicWindow", "SysTrayEnabled", "false"}},
         "[General]\r\nName=x\r\nFirstRun=true\r\n\r\n[BasicWindow]\r\nSysTrayEnabled=false\r\n"},
        {"blanks inside brackets are another section",
         "[ General ]\nFirstRun=false",
         {{"General", "FirstRun", "true"}},
         "[ General ]\nFirstRun=false\n\n[General]\nFirstRun=true\n"},
        {"empty section gets the key right after its header",
         "[General]\n\n[Video]\n",
         {{"General", "A", "1"}},
         "[General]\nA=1\n\n[Video]\n"},
        {"bytes that are not UTF-8 survive",
         "[Other]\nName=\xff\xfe caf\xe9\n; comment \x80\n",
         {{"Other", "X", "1"}},
         "[Other]\nName=\xff\xfe caf\xe9\n; comment \x80\nX=1\n"},
    };
    // Lines that no entry names must come out unchanged, whatever their bytes. A parser that
    // rebuilt the file would lose comments, spacing or text that is not UTF-8.
    for (const auto& c : cases) EXPECT_EQ(ini_apply(c.before, c.entries), c.after) << c.name;
}

TEST(IniFiles, WritesAtomicallyAndPrivately) {
    test_support::TempDir dir;
    // Neither folder exists yet: the write has to create both, and the 0700 checked below keeps
    // other users out of the one that holds the file.
    fs::path file = dir.path() / "deep" / "er" / "global.ini";
    ASSERT_TRUE(ini_set(file, {{"General", "A", "1"}}));
    EXPECT_EQ(read_file(file), "[General]\nA=1\n");
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(mode_of(file.parent_path()), 0700u);
    // An atomic write goes through a second file that is renamed into place. A leftover one would
    // be found here.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "global.ini") << "no temporary file stays";
    // An existing file counts as success, and its text stays; "other" is dropped.
    ASSERT_TRUE(write_if_missing(file, "other"));
    EXPECT_EQ(read_file(file), "[General]\nA=1\n");
    // A file cannot be renamed over a folder, which gives a failure that also happens to root,
    // whom a read-only folder would not stop.
    fs::create_directory(dir.path() / "blocker");
    auto failed = write_atomic(dir.path() / "blocker", "x");
    ASSERT_FALSE(failed);
    EXPECT_THAT(failed.error(), HasSubstr("Couldn't write " + (dir.path() / "blocker").string() + ": "));
}

// Each connect sets OBS's files again: one that holds the text already, privately, stays the
// same file; one that anybody else may read is written anew, 0600, even with the same text.
TEST(IniFiles, AFileHoldingTheTextPrivatelyIsNotWrittenAgain) {
    test_support::TempDir dir;
    fs::path file = dir.path() / "global.ini";
    ASSERT_TRUE(ini_set(file, {{"General", "A", "1"}}));
    // Remembered so that the next write can be seen to have left the file itself in place, not
    // merely its text.
    const auto inode = inode_of(file);
    ASSERT_TRUE(ini_set(file, {{"General", "A", "1"}}));
    EXPECT_EQ(inode_of(file), inode) << "the same text went through a new file";
    ASSERT_TRUE(ini_set(file, {{"General", "A", "2"}}));
    EXPECT_EQ(read_file(file), "[General]\nA=2\n");
    // The text is the same as before, so the loosened mode is the one reason to write. Skipping on
    // equal text alone would leave the file readable by others.
    fs::permissions(file, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    ASSERT_TRUE(ini_set(file, {{"General", "A", "2"}}));
    EXPECT_EQ(mode_of(file), 0600u);
}

// ---- obs-websocket settings -----------------------------------------------------------------

TEST(WebsocketConfig, JsonStoreMergesKeepsThePasswordAndReadsBack) {
    test_support::TempDir dir;
    fs::path file = dir.path() / "plugin_config/obs-websocket/config.json";
    // The result has two layers: the outer one tells whether reading failed, the inner one whether
    // there are settings. A missing file is a success without settings.
    auto missing = read_websocket_config(WebsocketStore::ConfigJson, file);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    auto password = write_websocket_config(WebsocketStore::ConfigJson, file, 4480);
    ASSERT_TRUE(password);
    // 32 hex digits hold 16 bytes, or 128 bits.
    EXPECT_THAT(*password, testing::MatchesRegex("[0-9a-f]{32}"));
    auto written = nlohmann::json::parse(read_file(file));
    // Compares the whole object, so a key too many fails as well as one missing.
    EXPECT_EQ(written, (nlohmann::json{{"server_enabled", true}, {"server_port", 4480}, {"auth_required", true},
                                        {"server_password", *password}, {"first_load", false},
                                        {"alerts_enabled", false}}));
    EXPECT_EQ(mode_of(file), 0600u);

    // Plays the part of OBS saving the file in between, with another port and a key that Korvane
    // does not know.
    written["server_port"] = 1;
    written["custom_key_of_obs"] = "kept";
    write_file(file, written.dump());
    // The second write must return the password it found. A new one on each write would lock out
    // whoever still holds the first.
    ASSERT_EQ(*write_websocket_config(WebsocketStore::ConfigJson, file, 4481), *password);
    auto again = nlohmann::json::parse(read_file(file));
    EXPECT_EQ(again["custom_key_of_obs"], "kept");
    EXPECT_EQ(again["server_port"], 4481);
    EXPECT_EQ(**read_websocket_config(WebsocketStore::ConfigJson, file), (WebsocketAccess{4481, *password}));

    // An empty password is treated as none and a new one is made, since the settings written here
    // require authentication.
    again["server_password"] = "";
    write_file(file, again.dump());
    EXPECT_NE(*write_websocket_config(WebsocketStore::ConfigJson, file, 4481), "") << "an empty password is replaced";
}

TEST(WebsocketConfig, JsonReaderDefaults) {
    test_support::TempDir dir;
    fs::path file = dir.path() / "config.json";
    // Writes the given text and reads it back through the lenient reader, so each line below is a
    // complete case.
    auto read = [&](const std::string& text) {
        write_file(file, text);
        return read_websocket_config(WebsocketStore::ConfigJson, file);
    };
    // With authentication off the stored password "p" is not handed on: the access carries an
    // empty one.
    EXPECT_EQ(**read(R"({"server_enabled":true,"auth_required":false,"server_port":4490,"server_password":"p"})"),
              (WebsocketAccess{4490, ""}));
    // None of these is a whole number from 0 to 65535: one is negative, one too large, one a
    // string, and 4.5e3 is a floating-point number in JSON although it equals 4500. Each falls
    // back to 4455.
    for (const char* port : {"-1", "70000", "\"4455\"", "4.5e3"})
        EXPECT_EQ((**read(std::string(R"({"server_enabled":true,"server_password":"p","server_port":)") + port + "}")).port,
                  4455) << port;
    // The string "true" leaves the server off. That is a successful read without an access, unlike
    // the two errors that follow.
    EXPECT_FALSE(*read(R"({"server_enabled":"true","server_port":4490})")) << "only the boolean true enables";
    EXPECT_EQ(read("[]").error(), "obs-websocket config isn't a JSON object");
    EXPECT_THAT(read("{oops").error(), HasSubstr("obs-websocket config isn't valid JSON: "));
}

TEST(WebsocketConfig, DamagedJsonIsKeptBesideNotLost) {
    test_support::IsolatedHome home;
    fs::path file = home.path() / "config.json";
    // Cut off in the middle, so it cannot be parsed or merged into. The write must still succeed
    // with a fresh object.
    write_file(file, "[1, 2");
    ASSERT_TRUE(write_websocket_config(WebsocketStore::ConfigJson, file, 4475));
    EXPECT_TRUE(nlohmann::json::parse(read_file(file)).is_object());
    int kept = 0;
    // The end of the copy's name is not fixed, so it is found by its beginning. Exactly one copy
    // must exist, holding the damaged text unchanged.
    for (const auto& entry : fs::directory_iterator(home.path()))
        if (entry.path().filename().string().starts_with("config.json.damaged-")) {
            ++kept;
            EXPECT_EQ(read_file(entry.path()), "[1, 2");
        }
    EXPECT_EQ(kept, 1);
}

TEST(WebsocketConfig, GlobalIniStoreForObsBefore30) {
    // The store follows the OBS version: 29 keeps these settings in global.ini, and from 30.0.0 on
    // they are in the plugin's own config.json.
    EXPECT_EQ(websocket_store_for("29.0.2"), WebsocketStore::GlobalIni);
    EXPECT_EQ(websocket_store_for("30.0.0"), WebsocketStore::ConfigJson);
    test_support::TempDir dir;
    fs::path file = dir.path() / "global.ini";
    write_file(file, "[General]\nName=x\n\n[OBSWebSocket]\nServerPassword=kept-secret\nServerPort=1\n");
    // The password that is already there is returned, and the port changes from 1 to 4477 in its
    // old line. The four missing keys are added below, so the user's [General] section and the
    // line order survive.
    ASSERT_EQ(*write_websocket_config(WebsocketStore::GlobalIni, file, 4477), "kept-secret");
    EXPECT_EQ(read_file(file),
              "[General]\nName=x\n\n[OBSWebSocket]\nServerPassword=kept-secret\nServerPort=4477\n"
              "ServerEnabled=true\nAuthRequired=true\nFirstLoad=false\nAlertsEnabled=false\n");
    EXPECT_EQ(**read_websocket_config(WebsocketStore::GlobalIni, file), (WebsocketAccess{4477, "kept-secret"}));
    // A server that is switched off means no access, though the read itself succeeds.
    write_file(file, "[OBSWebSocket]\nServerEnabled=false\n");
    EXPECT_FALSE(*read_websocket_config(WebsocketStore::GlobalIni, file));
}

TEST(WebsocketConfig, StrictSettingsForTheOneOffConnection) {
    test_support::TempDir dir;
    fs::path file = dir.path() / "config.json";
    // The same steps as for the lenient reader, but through the strict one, which fails where the
    // other fills in a default.
    auto strict = [&](const std::string& text) {
        write_file(file, text);
        return strict_connection_settings(WebsocketStore::ConfigJson, file);
    };
    // server_enabled is missing and does not matter here; port and password are enough.
    EXPECT_EQ(*strict(R"({"server_port":4476,"server_password":"pw"})"), (WebsocketAccess{4476, "pw"}));
    // 70000 is refused by name. The lenient reader would answer 4455, and the connection would
    // then go to a port that nobody configured.
    EXPECT_EQ(strict(R"({"server_port":70000,"server_password":"pw"})").error(), "no port in obs-websocket's settings");
    // Equal to 4476 in value but written as a floating-point number, so it does not count as a
    // port.
    EXPECT_EQ(strict(R"({"server_port":4476.0,"server_password":"pw"})").error(), "no port in obs-websocket's settings");
    EXPECT_EQ(strict(R"({"server_port":4476})").error(), "no password in obs-websocket's settings");
    EXPECT_EQ(strict(R"({"server_port":4476,"server_password":""})").error(), "no password in obs-websocket's settings");
    fs::remove(file);
    // A missing file is an error here, introduced by its path, where the lenient reader reports
    // success without settings.
    EXPECT_THAT(strict_connection_settings(WebsocketStore::ConfigJson, file).error(), HasSubstr(file.string() + ": "));
}

TEST(WebsocketConfig, FreePortSkipsTakenPorts) {
    std::vector<int> held;
    // Takes a port the way a server would and keeps it by leaving the socket open. A port that
    // cannot be bound is already taken by somebody else, which serves the test as well, so that
    // socket is simply closed.
    auto hold = [&](int port) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // As servers do: a port with connections of an earlier run in TIME_WAIT is taken too.
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Binds on every address of the machine, so the port is taken on loopback too. Address and
        // port have to be in network byte order.
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0) held.push_back(fd);
        else ::close(fd);
    };
    auto first = free_port();
    ASSERT_TRUE(first) << "some port of the range is free on this machine";
    hold(*first);
    EXPECT_FALSE(port_is_free(*first));
    auto next = free_port();
    ASSERT_TRUE(next);
    // The search runs upwards through the range, so with the first port held the next find must be
    // higher.
    EXPECT_GT(*next, *first);
    // Fills the rest of the range. Ports held from before fail to bind again and add nothing to
    // the list, so each socket is closed once at the end.
    for (int port = first_port; port <= last_port; ++port) hold(port);
    // With the range used up the answer is empty, not a port from outside it.
    EXPECT_FALSE(free_port());
    for (int fd : held) ::close(fd);
}

// ---- profile preparation -----------------------------------------------------------------------

TEST(ProfilePreparation, NothingInstalledWritesNothing) {
    test_support::IsolatedHome home;
    auto result = prepare_profile(home.path() / "no-obs-here");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Korvane's OBS isn't installed.");
    // The check for an OBS comes before the first write, so a refusal leaves no half-made settings
    // folder behind.
    EXPECT_FALSE(fs::exists(*obs_home()));
}

TEST(ProfilePreparation, FreshConfigForObs29) {
    test_support::IsolatedHome home;
    // The default version is a 29, which puts the obs-websocket settings into global.ini and
    // decides the long text expected below.
    auto obs = private_obs_test::write_fake_obs(home.path());
    auto access = prepare_profile(obs);
    ASSERT_TRUE(access) << access.error();
    EXPECT_GE(access->port, first_port);
    EXPECT_LE(access->port, last_port);
    EXPECT_THAT(access->password, testing::MatchesRegex("[0-9a-f]{32}"));
    // Major, minor and patch are packed into one number at bits 24, 16 and 0: 33 × 16777216 + 0 ×
    // 65536 + 3 = 553648131. For 29.0.2 the same sum gives 486539266, the LastVersion written
    // below.
    EXPECT_EQ(last_version_number("33.0.3"), 553648131u);
    EXPECT_EQ(last_version_number("32.1.2"), 536936450u);

    fs::path c = *config_dir();
    // Port and password are taken from the returned access, which ties the file to what the caller
    // will use to connect.
    EXPECT_EQ(read_file(c / "global.ini"),
              "[General]\nLastVersion=486539266\nEnableAutoUpdates=false\nMacOSPermissionsDialogLastShown=1\n"
              "FirstRun=true\n\n[Video]\nRenderer=OpenGL\n\n[BasicWindow]\nSysTrayEnabled=false\n"
              "SceneDuplicationMode=true\nSpacingHelpersEnabled=false\n\n[OBSWebSocket]\nServerEnabled=true\nServerPort=" +
                  std::to_string(access->port) + "\nAuthRequired=true\nServerPassword=" + access->password +
                  "\nFirstLoad=false\nAlertsEnabled=false\n");
    // The user's keys stand in user.ini as well as in global.ini, without LastVersion, the
    // renderer or the password.
    EXPECT_EQ(read_file(c / "user.ini"),
              "[General]\nFirstRun=true\n\n[BasicWindow]\nSysTrayEnabled=false\nSceneDuplicationMode=true\n"
              "SpacingHelpersEnabled=false\n");
    EXPECT_EQ(read_file(c / "basic/profiles/Korvane/basic.ini"), "[General]\nName=Korvane\n\n[SimpleOutput]\nRecRB=true\n");
    // OBS starts with Korvane's three scenes, one of them current: it never answers on its
    // WebSocket without a program scene.
    const auto collection = nlohmann::json::parse(read_file(c / "basic/scenes/Korvane.json"));
    EXPECT_EQ(collection["name"], "Korvane");
    EXPECT_EQ(collection["current_program_scene"], "Korvane A");
    EXPECT_EQ(collection["current_scene"], "Korvane A");
    std::vector<std::string> scenes;
    // Sources of other kinds may share this list, so it is narrowed to scenes before the names and
    // their order are compared.
    for (const auto& source : collection["sources"])
        if (source["id"] == "scene") scenes.push_back(source["name"].get<std::string>());
    EXPECT_EQ(scenes, (std::vector<std::string>{"Korvane A", "Korvane B", "Korvane Required"}));
    EXPECT_EQ(mode_of(*obs_home()), 0700u);
    EXPECT_EQ(mode_of(c / "global.ini"), 0600u);
    // Called without arguments, the reader has to find store and file by itself and arrive at the
    // same access that the preparation returned.
    EXPECT_EQ(**read_websocket_config(), *access);
    EXPECT_THAT(log_text(), HasSubstr("Korvane's OBS: settings ready in " + c.string() + ", port "));
    EXPECT_THAT(log_text(), HasSubstr("Korvane's OBS: Replay buffer on"));

    // An earlier Korvane's collection without a scene gets the scenes; one with a scene, or one
    // that isn't a collection, is OBS's own.
    test_support::write_file(c / "basic/scenes/Korvane.json", R"({"name":"Korvane"})");
    ASSERT_TRUE(prepare_profile(obs));
    // Compared with the whole generated collection, so the sceneless one was replaced and not
    // merged.
    EXPECT_EQ(read_file(c / "basic/scenes/Korvane.json"), first_scene_collection());
    const std::string saved_by_obs =
        R"({"name":"Korvane","current_scene":"Mine","sources":[{"id":"scene","name":"Mine","settings":{"items":[]}}]})";
    test_support::write_file(c / "basic/scenes/Korvane.json", saved_by_obs);
    ASSERT_TRUE(prepare_profile(obs));
    // Byte for byte the same: a collection with a scene of its own is not even reformatted.
    EXPECT_EQ(read_file(c / "basic/scenes/Korvane.json"), saved_by_obs);

    // Again: the password stays and the user's own settings stay.
    test_support::write_file(c / "basic/scenes/Korvane.json", "whatever OBS saved");
    // Advanced mode is the user's choice, so the replay buffer stays off here although the simple
    // mode would get it on.
    test_support::write_file(c / "basic/profiles/Korvane/basic.ini", "[Output]\nMode=Advanced\n\n[SimpleOutput]\nRecRB=false\n");
    auto again = prepare_profile(obs);
    ASSERT_TRUE(again);
    // The second run reads the password back from the settings of the first, so a client that
    // knows it can still connect.
    EXPECT_EQ(again->password, access->password);
    EXPECT_EQ(read_file(c / "basic/scenes/Korvane.json"), "whatever OBS saved");
    EXPECT_EQ(read_file(c / "basic/profiles/Korvane/basic.ini"), "[Output]\nMode=Advanced\n\n[SimpleOutput]\nRecRB=false\n");
}

TEST(ProfilePreparation, Obs30KeepsWebsocketSettingsInConfigJson) {
    test_support::IsolatedHome home;
    auto obs = private_obs_test::write_fake_obs(home.path(), "30.2.3");
    auto access = prepare_profile(obs);
    ASSERT_TRUE(access) << access.error();
    fs::path c = *config_dir();
    // The password must live in one store alone. A section in global.ini would be a second copy
    // that OBS 30 does not keep up to date.
    EXPECT_THAT(read_file(c / "global.ini"), testing::Not(HasSubstr("OBSWebSocket")));
    EXPECT_THAT(read_file(c / "global.ini"), HasSubstr("FirstRun=true")) << "OBS 30 still reads user keys there";
    EXPECT_EQ(nlohmann::json::parse(read_file(*websocket_config_path()))["server_port"], access->port);
    EXPECT_EQ(**read_websocket_config(), *access);
}

TEST(ProfilePreparation, SimpleModeWithReplayBufferOffGetsItOn) {
    test_support::IsolatedHome home;
    auto obs = private_obs_test::write_fake_obs(home.path());
    // The counterpart to the Advanced profile: the mode is Simple, so RecRB changes from false to
    // true in its own line, and the user's x264 encoder stays.
    write_file(*profile_ini_path(), "[Output]\nMode=Simple\n\n[SimpleOutput]\nRecRB=false\nRecEncoder=x264\n");
    ASSERT_TRUE(prepare_profile(obs));
    EXPECT_EQ(read_file(*profile_ini_path()), "[Output]\nMode=Simple\n\n[SimpleOutput]\nRecRB=true\nRecEncoder=x264\n");
}

// ---- saved scenes and sentinels -------------------------------------------------------------

TEST(SavedScenes, TakesOutLeftoverShotsAndTheirItems) {
    test_support::IsolatedHome home;
    fs::path file = *scene_collection_path();
    // Only shot-b is due to go. shot-a is on the list of those to keep, shot-x is a scene despite
    // its prefix, Shot-c differs in case, and "shot" lacks the hyphen. Items that show shot-b sit
    // in two scenes and a group, one of them renamed and recognisable by nothing but its uuid.
    nlohmann::json collection = {
        {"name", "Korvane"},
        {"sources",
         {{{"name", "shot-a"}, {"id", "color_source_v3"}, {"uuid", "ua"}},
          {{"name", "shot-b"}, {"id", "image_source"}, {"uuid", "ub"}},
          {{"name", "shot-x"}, {"id", "scene"}, {"settings", {{"items", {{{"name", "shot-b"}}, {{"name", "keep"}}}}}}},
          {{"name", "Shot-c"}, {"id", "image_source"}},
          {{"name", "shot"}, {"id", "image_source"}},
          {{"name", "Korvane A"}, {"id", "scene"},
           {"settings", {{"items", {{{"name", "renamed"}, {"source_uuid", "ub"}}, {{"name", "shot-a"}, {"source_uuid", "ua"}}}}}}}}},
        {"groups", {{{"name", "g"}, {"settings", {{"items", {{{"name", "shot-b"}}, {{"name", "other"}}}}}}}}}};
    write_file(file, collection.dump());

    auto removed = tidy_saved_scenes({"shot-a"});
    ASSERT_TRUE(removed) << removed.error();
    // Counts sources, not items: three items go along with shot-b, and the result is still 1.
    EXPECT_EQ(*removed, 1u);
    auto after = nlohmann::json::parse(read_file(file));
    std::vector<std::string> names;
    for (const auto& s : after["sources"]) names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"shot-a", "shot-x", "Shot-c", "shot", "Korvane A"}));
    // The indexes are those after the removal: shot-x moved from 2 to 1 and Korvane A from 5 to 4.
    EXPECT_EQ(after["sources"][1]["settings"]["items"].size(), 1u);
    EXPECT_EQ(after["sources"][4]["settings"]["items"].size(), 1u);
    // The item named "renamed" is gone because its source_uuid is ub. Matching by name alone would
    // have left an item pointing at a source that no longer exists.
    EXPECT_EQ(after["sources"][4]["settings"]["items"][0]["name"], "shot-a");
    // Groups keep their items in a list of their own, which has to be searched as well as the
    // scenes.
    EXPECT_EQ(after["groups"][0]["settings"]["items"], (nlohmann::json{{{"name", "other"}}}));
    EXPECT_THAT(log_text(), HasSubstr("took 1 leftover shot out of its saved scenes before it started: shot-b"));

    std::string now = read_file(file);
    // A second run finds nothing to remove, reports 0 and leaves the file's text as it was.
    auto none = tidy_saved_scenes({"shot-a"});
    EXPECT_EQ(*none, 0u);
    EXPECT_EQ(read_file(file), now);
}

TEST(SavedScenes, MissingOrDamagedCollection) {
    test_support::IsolatedHome home;
    // No collection yet is the normal state before the first start: success with nothing removed.
    EXPECT_EQ(*tidy_saved_scenes({}), 0u);
    write_file(*scene_collection_path(), "{broken");
    auto result = tidy_saved_scenes({});
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error(), HasSubstr(scene_collection_path()->string() + " isn't valid JSON: "));
    // A file that cannot be parsed is reported and left untouched, so nothing that might still be
    // recovered from it is lost.
    EXPECT_EQ(read_file(*scene_collection_path()), "{broken");
}

TEST(SavedScenes, SentinelsGoSubFoldersStay) {
    test_support::IsolatedHome home;
    clear_sentinels();  // no folder: nothing to do, no failure
    // The names do not matter: plain files in the folder are deleted, whatever they are called,
    // while the folder beside them has to stay.
    write_file(*sentinel_dir() / "run_a", "1");
    write_file(*sentinel_dir() / "run_b", "2");
    fs::create_directories(*sentinel_dir() / "sub");
    clear_sentinels();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(*sentinel_dir())) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"sub"});
}
