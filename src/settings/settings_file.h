#pragma once
// "settings.json" in the data folder, and the credentials kept apart from it.
//
// The file is only ever a copy of the one AppSettings value of the run: read once at start,
// rewritten whole (atomically, mode 0600) after every change. Load never fails: a missing or
// unusable file gives the whole-record default. An existing file that cannot be used is never
// overwritten: load moves it aside as "settings.json.unreadable-<UTC time>" first. Credentials
// (`credential_fields`: the OBS password, the image services' token and credential, the guest
// rooms' director keys) live in the credential store and the file holds null for them; a value still found in an
// older file is used and moves to the store at the next save.
//
// Problems the operator must hear of (a file kept aside, a failed save, a keyring that doesn't
// answer) are logged and queued as notices for the status line; the App drains them each frame.
#include "platform/credentials.h"
#include "settings/app_settings.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace settings {

struct Notice {
    std::string text;
    bool is_error = true;
};

class SettingsFile {
public:
    SettingsFile(std::optional<std::filesystem::path> file, credentials::CredentialStore& store);

    // Where the file is; none when the data folder cannot be determined (then nothing is stored).
    const std::optional<std::filesystem::path>& path() const { return file_; }

    AppSettings load();
    void save(const AppSettings& settings);
    // Whether the last save could not write the file.
    bool last_save_failed() const { return save_failing_; }

    // Where the run's credentials live (the settings' own and the guest rooms' passwords).
    credentials::CredentialStore& credential_store() { return store_; }

    // The notices queued since the last call, oldest first.
    std::vector<Notice> take_notices();

private:
    // What this run believes the store holds for one credential.
    struct StoredCredential {
        bool known = false;                  // false: the store could not be read at load
        std::optional<std::string> value;    // the value the store holds (or was asked to hold)
    };

    void load_credential(const char* account, std::optional<std::string>& field);
    void save_credential(const char* account, const std::optional<std::string>& field);
    AppSettings read_file();
    bool set_aside(std::string reason);
    void notice(std::string text, bool is_error = true);

    std::optional<std::filesystem::path> file_;
    credentials::CredentialStore& store_;
    std::map<std::string, StoredCredential> credentials_;
    bool keep_unreadable_ = false;   // an unusable file still sits at the path: never overwrite it
    std::string unreadable_reason_;
    bool save_failing_ = false;      // the last save failed (logged once until one succeeds)
    bool keyring_reported_ = false;  // the keyring's silence was reported to the operator
    std::vector<Notice> notices_;
};

// The file of the run: "settings.json" in the data folder, credentials in the user's keyring.
SettingsFile& user_settings_file();

// The credentials among the settings: the account each is stored under (its JSON key), what the
// operator reads it as, and its field.
struct CredentialField {
    const char* account;
    const char* label;
    OptionalText AppSettings::*field;
};
inline constexpr CredentialField credential_fields[] = {
    {"obs_password", "OBS password", &AppSettings::obs_password},
    {"hf_api_token", "image service token", &AppSettings::hf_api_token},
    {"image_service_credential", "hosted image service's credential", &AppSettings::image_service_credential},
    {"vdo_ninja_api_id", "guest room's director key", &AppSettings::vdo_ninja_api_id},
    {"vdo_ninja_waiting_api_id", "waiting room's director key", &AppSettings::vdo_ninja_waiting_api_id},
};

}  // namespace settings
