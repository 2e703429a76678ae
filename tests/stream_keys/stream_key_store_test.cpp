// Stream keys on a real Secret Service keyring (this program runs in its own D-Bus session with
// an unlocked keyring), the older key file beside it, korvane-dev's destinations commands and the
// destinations panel over them.
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using test_support::run_program;

std::string keyring_lookup(const std::string& account) {
    auto out = process::capture_output({"secret-tool", "lookup", "service", "Korvane stream key", "account", account});
    return out ? *out : "<none>";
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under the folder holding the text.
std::vector<std::filesystem::path> files_holding(const std::filesystem::path& folder, const std::string& text) {
    // Uses the error-code forms of the filesystem calls, so a folder that vanishes or can't be
    // read during the walk doesn't throw out of the test.
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Regular files only: opening a named pipe to read it could block the test for good.
        if (it->is_regular_file(ec) && read_all(it->path()).find(text) != std::string::npos) found.push_back(it->path());
    }
    return found;
}

// The permission bits without the file type, so a private file compares equal to 0600. A file that
// can't be examined gives 0, which no expected mode equals.
unsigned mode_of(const std::filesystem::path& file) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// The order of the members matters: they are built from top to bottom, and `store` needs `keyring`
// and `key_file` to exist already. The temporary folder separates the key files of the tests,
// while the keyring is shared, so each test takes a new id to keep its entries apart.
struct StreamKeyStore : ::testing::Test {
    test_support::TempDir folder;
    std::filesystem::path key_file = folder.path() / "korvane" / "stream-keys.json";
    std::unique_ptr<credentials::CredentialStore> keyring =
        credentials::secret_service_store(std::string(destinations::key_service));
    destinations::KeyStore store{*keyring, key_file};
    korvane::Uuid id = korvane::Uuid::new_v4();
};

}  // namespace

TEST_F(StreamKeyStore, KeysLiveOnTheKeyringUnderTheirKeyNames) {
    // The spaces and the newline around the key are trimmed before it is stored, as the lookup
    // below shows.
    ASSERT_TRUE(store.save_key(id, show::StreamShape::Landscape, "  live-key \n"));
    ASSERT_TRUE(store.save_key(id, show::StreamShape::Portrait, "tall-key"));
    EXPECT_EQ(keyring_lookup(id.to_string()), "live-key");
    // The landscape key is filed under the bare id, the portrait key under the id with ":portrait"
    // added.
    EXPECT_EQ(keyring_lookup(id.to_string() + ":portrait"), "tall-key");
    EXPECT_EQ(store.read_key(true, destinations::key_name(id, false)).value(), "live-key");
    EXPECT_FALSE(std::filesystem::exists(key_file)) << "no key is ever written to the key file";

    // Nothing is left after trimming, so the save is refused before the keyring is touched: the
    // earlier key must survive.
    auto blank = store.save_key(id, show::StreamShape::Landscape, " \t ");
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error(), "The key is empty.");
    EXPECT_EQ(keyring_lookup(id.to_string()), "live-key");

    // One call removes the keys of both shapes.
    ASSERT_TRUE(store.forget_keys(id));
    // A key that isn't there is a successful read with no value, not an error; callers can tell it
    // from a keyring that failed.
    EXPECT_EQ(store.read_key(true, destinations::key_name(id, false)).value(), std::nullopt);
    EXPECT_EQ(store.read_key(true, destinations::key_name(id, true)).value(), std::nullopt);
}

TEST_F(StreamKeyStore, TheOlderKeyFileIsReadUntilItsKeysMoveToTheKeyring) {
    const auto name = destinations::key_name(id, false);
    // Two entries: one belonging to `id`, and one that no destination in this test owns.
    ASSERT_TRUE(destinations::save_key_file(key_file, {{name, "old-key"}, {"zz-other", "x"}}));
    // The first argument says whether the keys have all moved to the keyring. With false, a key
    // missing there is looked for in the file.
    EXPECT_EQ(store.read_key(false, name).value(), "old-key");
    EXPECT_EQ(store.read_key(true, name).value(), std::nullopt) << "once every key is on the keyring, the file is not read";

    // Moves the keys of the listed ids and returns how many it moved. `id` has a landscape key
    // alone, hence 1; "zz-other" belongs to no listed id and must stay in the file.
    auto moved = store.move_keys({id}, true);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, 1u);
    EXPECT_EQ(keyring_lookup(name), "old-key");
    auto left = destinations::load_key_file(key_file);
    EXPECT_EQ(left, (destinations::KeyFile{{"zz-other", "x"}}));
    // Moving again is harmless: nothing of this id is left in the file, so the count is 0.
    EXPECT_EQ(store.move_keys({id}, false).value(), 0u);
    // Deleting with false must also succeed when the file no longer has the key.
    ASSERT_TRUE(store.delete_key(false, name));
}

TEST_F(StreamKeyStore, TheKeyFileIsWrittenWholeAndPrivateWhateverItsModeWas) {
    test_support::write_file(key_file, "{}");
    ::chmod(key_file.c_str(), 0644);
    // Overwriting the old file in place would leave its mode at 0644, so the 0600 below shows that
    // the save sets the mode itself.
    ASSERT_TRUE(destinations::save_key_file(key_file, {{"b", "2"}, {"a", "1"}}));
    EXPECT_EQ(mode_of(key_file), 0600u);
    std::ifstream in(key_file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Entries come out sorted by name although "b" was given first, so the same keys give the same
    // text.
    EXPECT_EQ(text, "{\n  \"a\": \"1\",\n  \"b\": \"2\"\n}");
    // A file that can't be parsed is read as having no keys, and no error reaches the caller.
    test_support::write_file(key_file, "not json");
    EXPECT_TRUE(destinations::load_key_file(key_file).empty());
}

TEST(DestinationsCommand, AddsADestinationSavesItsKeyOnTheKeyringAndListsIt) {
    const auto dev = test_support::built_program("korvane-dev");
    auto added = run_program({dev, "destinations", "add", "Custom", "--name", "Local", "--server", "rtmp://127.0.0.1:1/live"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    // Checked before the cut below: "added " takes six characters, and the 36 after it are the id
    // in its usual text form.
    ASSERT_TRUE(added.out.starts_with("added "));
    std::string id = added.out.substr(6, 36);

    auto saved = run_program({dev, "destinations", "key", id, "landscape", "cmd-key"});
    EXPECT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_EQ(saved.out, "saved\n");
    // The command runs in its own process, so finding the key here shows that it reached the
    // keyring and not just the program's memory.
    EXPECT_EQ(keyring_lookup(id), "cmd-key");

    auto listed = run_program({dev, "destinations", "list"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_NE(listed.out.find(id + " \"Local\" Custom server=rtmp://127.0.0.1:1/live landscape=1 portrait=0 set-up=yes"),
              std::string::npos)
        << listed.out;
    // The listing may describe the destination but must not give away its key.
    EXPECT_EQ(listed.out.find("cmd-key"), std::string::npos);

    // Exit code 1 is for a well-formed command that can't be carried out, such as an unknown
    // platform or a blank key. Code 2 is for a command line that makes no sense, such as the shape
    // "sideways" or an unknown option.
    struct Bad {
        std::vector<std::string> args;
        int code;
    };
    for (const auto& bad : std::vector<Bad>{{{"destinations", "add", "Nowhere"}, 1},
                                            {{"destinations", "key", "not-an-id", "landscape", "k"}, 1},
                                            {{"destinations", "key", id, "portrait", "  "}, 1},
                                            {{"destinations", "key", id, "sideways", "k"}, 2},
                                            {{"destinations", "add", "Custom", "--bogus"}, 2},
                                            {{"destinations"}, 2}}) {
        std::vector<std::string> argv = {dev};
        argv.insert(argv.end(), bad.args.begin(), bad.args.end());
        auto run = run_program(argv);
        EXPECT_EQ(run.exit_code, bad.code) << bad.args.back() << ": " << run.err;
        // A failure must also say something on the error stream, not just set the exit code.
        EXPECT_FALSE(run.err.empty());
    }
}

// The destinations panel on the real keyring, through korvane-dev ui destinations: a key pasted in
// the Setup view lands on the keyring and nowhere else, the show's selection reaches settings.json
// (except in a tutorial run), and a revealed key is never printed.
TEST(DestinationsPanelOnTheKeyring, AKeyPastedInSetupIsKeptOnlyOnTheKeyring) {
    const auto dev = test_support::built_program("korvane-dev");
    // An unusual text, so that finding it in the output or in a file can't be chance.
    const std::string key = "pasted-key-8c1f";
    auto added = run_program({dev, "destinations", "add", "Custom", "--name", "Panel site", "--server", "rtmp://127.0.0.1:1/live"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    const std::string id = added.out.substr(6, 36);

    // The steps run in the order given: choose the site, open its key field, fill it, save, then
    // print the panel. --set takes the field's label and its new value, parted by "=".
    auto saved = run_program({dev, "ui", "destinations", "--click", "Panel site", "--press", "Add key", "--set",
                              "Paste the key=" + key, "--press", "Save", "--dump"});
    ASSERT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_NE(saved.out.find("status: Stream key saved."), std::string::npos) << saved.out;
    EXPECT_EQ(keyring_lookup(id), key);
    EXPECT_EQ(saved.out.find(key), std::string::npos) << "the key is never printed";

    // Shown in clear in the panel, still never printed.
    auto revealed = run_program({dev, "ui", "destinations", "--click", "Panel site", "--press", "Setup", "--press",
                                 "Show##landscape", "--dump"});
    ASSERT_EQ(revealed.exit_code, 0) << revealed.err;
    EXPECT_EQ(revealed.out.find(key), std::string::npos) << revealed.out;
    // The bullets show that the key's field was printed in masked form; without this check, a dump
    // that left out the field would pass too.
    EXPECT_NE(revealed.out.find("•••"), std::string::npos) << revealed.out;

    // A tutorial run changes the selection for its own run only.
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(home);
    auto tutorial_folder = std::filesystem::path(home) / "tour";
    // Taken before the tutorial run, to be compared with the selection after it.
    auto listed_before = run_program({dev, "destinations", "selected"});
    // The variable is given to this run alone; the commands before and after it see the ordinary
    // settings.
    auto in_tutorial = run_program({dev, "ui", "destinations", "--click", "Panel site", "--press", "Show", "--press",
                                    "Selected for this show"},
                                   {{"KORVANE_TUTORIAL", tutorial_folder.string()}});
    ASSERT_EQ(in_tutorial.exit_code, 0) << in_tutorial.err;
    EXPECT_EQ(run_program({dev, "destinations", "selected"}).out, listed_before.out);
    // The site must start out unselected, or the press further down would not show a change to
    // selected.
    EXPECT_EQ(listed_before.out.find(id), std::string::npos);

    // The same presses without the tutorial setting. That they take effect here shows that the
    // unchanged selection above came from the tutorial run and not from presses that did nothing.
    auto chosen = run_program({dev, "ui", "destinations", "--click", "Panel site", "--press", "Show", "--press",
                               "Selected for this show"});
    ASSERT_EQ(chosen.exit_code, 0) << chosen.err;
    auto listed = run_program({dev, "destinations", "selected"});
    // The whole output is compared, so no other destination may be selected.
    EXPECT_EQ(listed.out, id + " \"Panel site\"\n");

    // Searches the entire home folder, the tutorial's folder included. The message after << is
    // evaluated just when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(files_holding(home, key).empty()) << files_holding(home, key).front();
}
