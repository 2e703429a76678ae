/*
 * Reads, saves, moves and deletes stream keys across a keyring and an older JSON file. Lookups ask
 * the keyring first, and new keys are written only there; the class rewrites the file only to take
 * entries out. Moves write the new copy before removing the old one, so a failure between the
 * steps leaves a key in two places rather than in none. The file's content isn't cached: each
 * operation on it loads the whole map, and each removal replaces the whole file.
 */
#include "destinations/key_store.h"

#include "base/text_lines.h"
#include "destinations/rules.h"
#include "json/json.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

namespace destinations {

namespace fs = std::filesystem;

korvane::Result<fs::path> key_file_path() {
    auto folder = paths::data_dir();
    if (!folder) return korvane::fail("no settings folder on this machine");
    return *folder / key_file_name;
}

KeyFile load_key_file(const fs::path& file) {
    KeyFile keys;
    auto text = files::read_text(file);
    if (!text) return keys;
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->is_object()) return keys;
    for (const auto& [name, value] : parsed->items())
        if (value.is_string()) keys[name] = value.get<std::string>();
    return keys;
}

korvane::Result<void> save_key_file(const fs::path& file, const KeyFile& keys) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, key] : keys) object[name] = key;  // the map keeps byte order
    if (!files::make_private_dirs(file.parent_path()))
        return korvane::fail("couldn't make the folder " + paths::display(file.parent_path()));
    return files::replace(file, object.dump(2));
}

// A failed path lookup is accepted and kept; it surfaces only in the methods that need the file.
KeyStore::KeyStore(credentials::CredentialStore& keyring, korvane::Result<fs::path> key_file)
    : keyring_(keyring), key_file_(std::move(key_file)) {}

korvane::Result<std::optional<std::string>> KeyStore::read_key(bool in_keychain, std::string_view name) {
    auto found = keyring_.get(name);
    // A keyring failure is reported as such and not taken for a missing key, so the file isn't
    // searched in its place.
    if (!found) return korvane::fail(found.error());
    if (*found) return found;
    // Without a usable file path the key simply counts as absent here, while remove_from_file
    // reports that as an error.
    if (in_keychain || !key_file_) return std::optional<std::string>();
    auto keys = load_key_file(*key_file_);
    if (auto it = keys.find(std::string(name)); it != keys.end()) return std::optional<std::string>(it->second);
    return std::optional<std::string>();
}

std::map<std::string, korvane::Result<std::optional<std::string>>> KeyStore::read_keys(
    bool in_keychain, const std::vector<std::string>& names) {
    std::map<std::string, korvane::Result<std::optional<std::string>>> read;
    // A failed read is stored under its own name and doesn't stop the others. A repeated name is
    // read again, but emplace keeps the first result.
    for (const auto& name : names) read.emplace(name, read_key(in_keychain, name));
    return read;
}

korvane::Result<void> KeyStore::write_key(std::string_view name, std::string_view key) {
    return keyring_.set(name, key);
}

korvane::Result<void> KeyStore::remove_from_file(std::string_view name) {
    if (!key_file_) return korvane::fail(key_file_.error());
    auto keys = load_key_file(*key_file_);
    // Nothing erased means nothing saved. A missing or malformed file loads as empty, so it ends
    // here and is not overwritten.
    if (keys.erase(std::string(name)) == 0) return {};
    return save_key_file(*key_file_, keys);
}

korvane::Result<void> KeyStore::delete_key(bool in_keychain, std::string_view name) {
    // The keyring goes first: if it refuses, the file is not touched.
    if (auto removed = keyring_.remove(name); !removed) return removed;
    if (in_keychain) return {};
    return remove_from_file(name);
}

korvane::Result<void> KeyStore::save_key(const korvane::Uuid& id, show::StreamShape shape, std::string_view text) {
    auto key = text_lines::trim(text);
    if (key.empty()) return korvane::fail("The key is empty.");
    // The shape picks which of the destination's two key names is written.
    return write_key(key_name(id, shape == show::StreamShape::Portrait), key);
}

korvane::Result<void> KeyStore::forget_keys(const korvane::Uuid& id) {
    // The first failure ends the loop, so keys later in the order stay where they are.
    for (bool portrait : {false, true}) {
        auto name = key_name(id, portrait);
        if (auto removed = remove_from_file(name); !removed) return removed;
        if (auto removed = keyring_.remove(name); !removed) return removed;
    }
    return {};
}

// The two names must differ: with equal ones the final delete would remove the key just written.
korvane::Result<void> KeyStore::move_key(bool in_keychain, std::string_view from, std::string_view to) {
    auto key = read_key(in_keychain, from);
    if (!key) return korvane::fail(key.error());
    // No key to move counts as success, and whatever lies under the target name is left alone.
    if (!*key) return {};
    if (auto written = write_key(to, **key); !written) return written;
    return delete_key(in_keychain, from);
}

korvane::Result<std::size_t> KeyStore::move_keys(const std::vector<korvane::Uuid>& ids, bool to_keychain) {
    if (!to_keychain) return std::size_t{0};
    if (!key_file_) return korvane::fail(key_file_.error());
    std::size_t moved = 0;
    for (const auto& id : ids) {
        for (bool portrait : {false, true}) {
            auto name = key_name(id, portrait);
            // Loaded again for each key because the file is saved after each one. If a later key
            // fails, the earlier ones are already moved and the file no longer lists them.
            auto keys = load_key_file(*key_file_);
            auto it = keys.find(name);
            if (it == keys.end()) continue;
            // The keyring must hold the key before it is erased from the file, or a refusal here
            // would lose it.
            if (auto written = write_key(name, it->second); !written) return korvane::fail(written.error());
            keys.erase(it);
            if (auto saved = save_key_file(*key_file_, keys); !saved) return korvane::fail(saved.error());
            ++moved;
        }
    }
    return moved;
}

KeyStore& system_key_store() {
    // Both statics are built once, on the first call. The store keeps a reference to the keyring,
    // so the keyring must be created first; statics are destroyed in reverse order, so it also
    // outlives the store.
    static auto keyring = credentials::secret_service_store(std::string(key_service));
    static KeyStore store(*keyring, key_file_path());
    return store;
}

}  // namespace destinations
