#pragma once
// Stream keys: one keyring item per key (service "Korvane stream key", account = the key name).
// The older key file "stream-keys.json" in the data folder is still read, and cleaned as keys
// leave it, while the settings say keys may lie there (`in_keychain` false); no key is ever
// added to it. There is no clear-text fallback: a key the keyring refuses is the caller's to
// keep for the session.
#include "base/result.h"
#include "platform/credentials.h"
#include "show_records/destination.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace destinations {

inline constexpr std::string_view key_service = "Korvane stream key";
inline constexpr std::string_view key_file_name = "stream-keys.json";

using KeyFile = std::map<std::string, std::string>;

// "stream-keys.json" in the data folder; "no settings folder on this machine" without one.
korvane::Result<std::filesystem::path> key_file_path();
// Name → key; a missing, unreadable or malformed file reads as empty.
KeyFile load_key_file(const std::filesystem::path& file);
// Pretty JSON with two-space indents, written through a temporary file (mode 0600 from its
// creation) renamed over the file; the folder is made first.
korvane::Result<void> save_key_file(const std::filesystem::path& file, const KeyFile& keys);

class KeyStore {
public:
    KeyStore(credentials::CredentialStore& keyring, korvane::Result<std::filesystem::path> key_file);

    // The key; none when neither store has it.
    korvane::Result<std::optional<std::string>> read_key(bool in_keychain, std::string_view name);
    // Each name read in turn, as read_key does.
    std::map<std::string, korvane::Result<std::optional<std::string>>> read_keys(bool in_keychain,
                                                                               const std::vector<std::string>& names);
    korvane::Result<void> write_key(std::string_view name, std::string_view key);
    // A key that isn't there counts as deleted.
    korvane::Result<void> delete_key(bool in_keychain, std::string_view name);
    // The typed text trimmed; "The key is empty." for a blank one.
    korvane::Result<void> save_key(const korvane::Uuid& id, show::StreamShape shape, std::string_view text);
    // Both keys of a destination out of both stores.
    korvane::Result<void> forget_keys(const korvane::Uuid& id);
    korvane::Result<void> move_key(bool in_keychain, std::string_view from, std::string_view to);
    // Keys of the ids from the key file into the keyring; the number moved. Keys never move
    // into the key file: `to_keychain` false moves nothing.
    korvane::Result<std::size_t> move_keys(const std::vector<korvane::Uuid>& ids, bool to_keychain);

private:
    korvane::Result<void> remove_from_file(std::string_view name);

    credentials::CredentialStore& keyring_;
    korvane::Result<std::filesystem::path> key_file_;
};

// The run's store: the user's keyring and the data folder's key file.
KeyStore& system_key_store();

}  // namespace destinations
