/*
 * Blanks the secrets in the private OBS's service files and narrows the files that may hold one to
 * mode 0600. secure_profile_secrets walks the folder of basic.ini and hands each service file to
 * blank_secrets, or to make_owner_only when the live file must keep its contents. The check for
 * secrets and the blanking share one list of optional fields, so a field added there is covered by
 * both.
 */
#include "private_obs/profile_secrets.h"

#include "platform/files.h"
#include "private_obs/folders.h"
#include "private_obs/ini.h"
#include "private_obs/obs_log.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <cerrno>

namespace private_obs {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view service_file = "service.json";

// A missing file counts as success. symlink_status doesn't follow links, so a symbolic link is
// left alone, where chmod would change its target.
korvane::Result<void> make_owner_only(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
    if (::chmod(file.c_str(), 0600) != 0) return korvane::fail("Couldn't protect " + file.string() + ": " + error_text(errno));
    return {};
}

constexpr std::string_view optional_secret_fields[] = {"password", "bearer_token"};

// The service file with its secrets blanked; a file that isn't the JSON of a service goes whole.
korvane::Result<void> blank_secrets(const fs::path& file) {
    auto text = files::read(file);
    if (!text) return {};
    // With exceptions off, bad JSON gives a discarded value, which is not an object either, so
    // find is never called on it.
    auto service = nlohmann::json::parse(*text, nullptr, false);
    auto settings = service.is_object() ? service.find("settings") : service.end();
    if (service.is_discarded() || !service.is_object()) {
        std::error_code ec;
        fs::remove(file, ec);
        if (ec) return korvane::fail("Couldn't remove " + file.string() + ": " + ec.message());
        return {};
    }
    // Without a secret the contents stay untouched and only the mode changes.
    if (settings == service.end() || !settings_hold_secrets(*settings)) return make_owner_only(file);
    *settings = settings_without_secrets(std::move(*settings));
    return write_atomic(file, service.dump(4));
}

// Anything but a missing field, null or "" counts as held, so a number such as 5 does too.
bool non_empty_text(const nlohmann::json& settings, std::string_view field) {
    auto it = settings.find(field);
    return it != settings.end() && !(it->is_string() && it->get_ref<const std::string&>().empty()) && !it->is_null();
}

}  // namespace

nlohmann::json settings_without_secrets(nlohmann::json settings) {
    if (!settings.is_object()) return settings;
    settings["key"] = "";
    for (auto field : optional_secret_fields)
        if (settings.contains(field)) settings[field] = "";
    return settings;
}

bool settings_hold_secrets(const nlohmann::json& settings) {
    if (!settings.is_object()) return false;
    if (non_empty_text(settings, "key")) return true;
    for (auto field : optional_secret_fields)
        if (non_empty_text(settings, field)) return true;
    return false;
}

korvane::Result<void> secure_profile_secrets(bool live_too) {
    auto profile = profile_ini_path();
    auto config = config_dir();
    if (!profile || !config) return {};
    // Keeps the first failure only; the remaining files are still handled after it.
    korvane::Result<void> outcome;
    auto keep_first_failure = [&](korvane::Result<void> step) {
        if (!step && outcome) outcome = std::move(step);
    };
    std::error_code ec;
    for (fs::directory_iterator it(profile->parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A prefix match, so "service.json.bak" is taken along with "service.json".
        if (!name.starts_with(service_file)) continue;
        if (name == service_file && !live_too) keep_first_failure(make_owner_only(it->path()));
        else keep_first_failure(blank_secrets(it->path()));
    }
    keep_first_failure(make_owner_only(*config / "global.ini"));
    if (auto websocket = websocket_config_path()) keep_first_failure(make_owner_only(*websocket));
    return outcome;
}

}  // namespace private_obs
