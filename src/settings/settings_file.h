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
#include "base/serial_worker.h"
#include "platform/credentials.h"
#include "settings/app_settings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace settings {

struct Notice {
    std::string text;
    bool is_error = true;
};

// What the store answered for each credential the settings file didn't hold.
struct CredentialRead {
    std::string account;
    korvane::Result<std::optional<std::string>> found;
};
using CredentialReads = std::vector<CredentialRead>;

class SettingsFile {
public:
    SettingsFile(std::optional<std::filesystem::path> file, credentials::CredentialStore& store);

    // Where the file is; none when the data folder cannot be determined (then nothing is stored).
    const std::optional<std::filesystem::path>& path() const { return file_; }

    AppSettings load();
    void save(const AppSettings& settings);

    // load in two halves, for a caller that must not wait for the keyring (the App's start): the
    // file alone, then the credentials it doesn't hold, read by `credential_reader` on any thread
    // (it may wait for a locked keyring) and taken back by `take_credentials` on the caller's.
    AppSettings load_without_credentials();
    std::function<CredentialReads()> credential_reader() const;
    // Fills each credential the settings still lack with what the store held (a value set meanwhile
    // stands); what couldn't be read becomes a notice. Returns the fields it filled.
    std::vector<OptionalText AppSettings::*> take_credentials(const CredentialReads& reads, AppSettings& settings);
    // False between load_without_credentials and take_credentials: a credential the settings lack
    // may still be in the store, so nothing may be made in its place yet.
    bool credentials_read() const { return credentials_read_; }
    // Whether the last save could not write the file.
    bool last_save_failed() const { return save_failing_; }

    // Where the run's credentials live (the settings' own and the guest rooms' passwords).
    credentials::CredentialStore& credential_store() { return store_; }

    // From now on save hands the credentials to a worker of their own: a keyring that waits for
    // its password never holds the caller (the App's frame). What goes wrong comes back as notices.
    void write_credentials_in_background();
    // Returns once the credentials handed over so far are written, or at the deadline (false).
    bool settle_credentials(std::chrono::steady_clock::time_point deadline);

    // The notices queued since the last call, oldest first.
    std::vector<Notice> take_notices();

private:
    // What this run believes the store holds for one credential.
    struct StoredCredential {
        bool known = false;                  // false: the store could not be read at load
        std::optional<std::string> value;    // the value the store holds (or was asked to hold)
    };

    void take_credential(const CredentialRead& read, std::optional<std::string>& field);
    void save_credential(const char* account, const std::optional<std::string>& field);
    AppSettings read_file();
    bool set_aside(std::string reason);
    void notice(std::string text, bool is_error = true);

    // Notices come from the credential worker too.
    struct Notices {
        std::mutex mutex;
        std::vector<Notice> list;
        void add(std::string text, bool is_error = true);
    };

    std::optional<std::filesystem::path> file_;
    credentials::CredentialStore& store_;
    std::map<std::string, StoredCredential> credentials_;
    bool keep_unreadable_ = false;   // an unusable file still sits at the path: never overwrite it
    std::string unreadable_reason_;
    bool save_failing_ = false;      // the last save failed (logged once until one succeeds)
    bool keyring_reported_ = false;  // the keyring's silence was reported to the operator
    std::vector<std::string> unread_credentials_;  // accounts the file didn't hold, still to read
    bool credentials_read_ = true;
    std::shared_ptr<Notices> notices_ = std::make_shared<Notices>();
    std::unique_ptr<SerialWorker> credential_writes_;  // none: written by save itself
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
