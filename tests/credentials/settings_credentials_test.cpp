// The credentials among the settings against a real keyring: kept there, never in the file.
#include "support/build_paths.h"
#include "platform/credentials.h"
#include "process/child_process.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace settings;
using namespace test_support;
namespace fs = std::filesystem;

namespace {

// Reads the keyring through a separate program, so what the store wrote is checked by a reader
// that shares no code with it. A lookup that fails gives a marker text equal to no expected
// credential, so the comparison fails and prints the marker.
std::string keyring_item(const std::string& account) {
    auto out = process::capture_output({"secret-tool", "lookup", "service", "korvane", "account", account});
    return out ? *out : "<secret-tool failed>";
}

class SettingsCredentials : public ::testing::Test {
protected:
    // The keyring outlives a test, unlike the temporary folder, so each listed account is emptied
    // first. A failed removal ends SetUp with a fatal failure, and GoogleTest then skips the test
    // body, which would otherwise run against leftovers.
    void SetUp() override {
        for (const auto& credential : credential_fields)
            ASSERT_TRUE(credentials::system_store().remove(credential.account));
    }
    // GoogleTest calls this after a failed body too, so test values do not stay behind in the
    // keyring.
    void TearDown() override { SetUp(); }

    TempDir dir;
    // Declared after dir because members are initialized in order of declaration and the path is
    // built from dir.
    fs::path file = dir / "settings.json";
};

}  // namespace

TEST_F(SettingsCredentials, ASavedPasswordIsInTheKeyringAndNotInTheFile) {
    SettingsFile settings_file(file, credentials::system_store());
    AppSettings settings = settings_file.load();
    // The five values differ, so a credential stored under another one's account shows up as a
    // wrong value below.
    settings.obs_password = "p@ss word";
    settings.hf_api_token = "hf_token";
    settings.vdo_ninja_api_id = "d1rect0rkey1";
    settings.vdo_ninja_waiting_api_id = "wa1tingkey22";
    settings.image_service_credential = "acct-cred-77";
    settings_file.save(settings);

    EXPECT_EQ(keyring_item("obs_password"), "p@ss word");
    EXPECT_EQ(keyring_item("hf_api_token"), "hf_token");
    EXPECT_EQ(keyring_item("vdo_ninja_api_id"), "d1rect0rkey1");
    EXPECT_EQ(keyring_item("vdo_ninja_waiting_api_id"), "wa1tingkey22");
    EXPECT_EQ(keyring_item("image_service_credential"), "acct-cred-77");
    std::string text = read_file(file);
    EXPECT_EQ(text.find("acct-cred"), std::string::npos);
    // The field stays in the file as null. This also proves that the text searched is a written
    // settings file, so the searches for absent values do not pass on an empty text.
    EXPECT_NE(text.find(R"("obs_password": null)"), std::string::npos);
    EXPECT_EQ(text.find("p@ss"), std::string::npos);
    EXPECT_EQ(text.find("hf_token"), std::string::npos);
    EXPECT_EQ(text.find("key1"), std::string::npos) << "director keys stay out of the file";
    EXPECT_EQ(text.find("key22"), std::string::npos);
    EXPECT_TRUE(settings_file.take_notices().empty());

    // A second object on the same path holds nothing of the first one's memory, so the values it
    // loads can only come from the file and the keyring.
    SettingsFile next_run(file, credentials::system_store());
    AppSettings loaded = next_run.load();
    EXPECT_EQ(loaded.obs_password, "p@ss word");
    EXPECT_EQ(loaded.hf_api_token, "hf_token");
    EXPECT_EQ(loaded, settings);
    EXPECT_TRUE(next_run.take_notices().empty());
}

TEST_F(SettingsCredentials, AnOlderFilesPasswordMovesIntoTheKeyring) {
    write_file(file, R"({"obs_password": "from-old-file", "obs_port": 4460})");
    SettingsFile settings_file(file, credentials::system_store());
    AppSettings settings = settings_file.load();
    EXPECT_EQ(settings.obs_password, "from-old-file");
    // The load hands over the file's password, and the save then puts it in the keyring and
    // rewrites the file without it.
    settings_file.save(settings);
    EXPECT_EQ(keyring_item("obs_password"), "from-old-file");
    EXPECT_EQ(read_file(file).find("from-old-file"), std::string::npos);
    EXPECT_EQ(SettingsFile(file, credentials::system_store()).load().obs_password, "from-old-file");
}

TEST_F(SettingsCredentials, ClearingACredentialDeletesItsItem) {
    SettingsFile settings_file(file, credentials::system_store());
    AppSettings settings = settings_file.load();
    settings.obs_password = "pw";
    settings_file.save(settings);
    // Empty text counts as cleared, just like an unset field: the save removes the item, and the
    // next load gives no value rather than an empty one.
    settings.obs_password = "";
    settings_file.save(settings);
    EXPECT_EQ(credentials::system_store().get("obs_password").value(), std::nullopt);
    EXPECT_EQ(SettingsFile(file, credentials::system_store()).load().obs_password, std::nullopt);
}

TEST_F(SettingsCredentials, TheDeveloperToolSavesThroughTheKeyring) {
    IsolatedHome home;
    auto out = process::capture_output(
        {test_support::built_program("korvane-dev"), "settings", "save", "--set", "obs_password=pw", "--set", "obs_port=4460"});
    ASSERT_TRUE(out) << out.error();
    fs::path saved = home.path() / ".local/share/korvane/settings.json";
    std::string text = read_file(saved);
    EXPECT_NE(text.find(R"("obs_password": null)"), std::string::npos) << *out;
    // The port is set in the same call and does reach the file, so the null password is not the
    // result of a save that dropped its values.
    EXPECT_NE(text.find(R"("obs_port": 4460)"), std::string::npos);
    EXPECT_EQ(keyring_item("obs_password"), "pw");
}

// The App's start reads the file first and the keyring later (a locked keyring may take its
// time): a save in between deletes nothing it hasn't read, and a value set meanwhile stands.
TEST_F(SettingsCredentials, TheCredentialsReadLaterFillOnlyWhatIsStillUnset) {
    {
        // The block ends this object's life before the next one starts, leaving the two
        // credentials only in the keyring.
        SettingsFile earlier(file, credentials::system_store());
        AppSettings settings = earlier.load();
        settings.obs_password = "kept-pw";
        settings.hf_api_token = "kept-token";
        earlier.save(settings);
    }
    SettingsFile settings_file(file, credentials::system_store());
    // Until the credentials are read, an unset field means "not known" rather than "cleared", and
    // save has to tell the two apart: here it leaves the stored password alone.
    AppSettings settings = settings_file.load_without_credentials();
    EXPECT_FALSE(settings_file.credentials_read());
    EXPECT_EQ(settings.obs_password, std::nullopt);
    // Saved before the keyring answered, with the token typed anew and the password not known yet.
    settings.hf_api_token = "typed-token";
    settings_file.save(settings);
    EXPECT_EQ(keyring_item("obs_password"), "kept-pw") << "a credential not yet read was deleted";
    EXPECT_EQ(keyring_item("hf_api_token"), "typed-token");

    // The reader is fetched and called at once, and its answer is merged into the settings. The
    // unset password becomes "kept-pw", while "typed-token" stays although the user's earlier
    // token was "kept-token" in the first save.
    const auto filled = settings_file.take_credentials(settings_file.credential_reader()(), settings);
    EXPECT_TRUE(settings_file.credentials_read());
    EXPECT_EQ(settings.obs_password, "kept-pw");
    EXPECT_EQ(settings.hf_api_token, "typed-token");
    // The result names just the fields that were filled, as member pointers, so the token typed
    // meanwhile is not among them.
    EXPECT_EQ(filled, std::vector<OptionalText AppSettings::*>{&AppSettings::obs_password});
    // From now on the store is known: clearing the password deletes it.
    settings.obs_password.reset();
    settings_file.save(settings);
    EXPECT_EQ(credentials::system_store().get("obs_password").value(), std::nullopt);
    EXPECT_TRUE(settings_file.take_notices().empty());
}
