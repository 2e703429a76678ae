#include "private_obs/profile.h"

#include "platform/files.h"
#include "private_obs/discovery.h"
#include "private_obs/first_scenes.h"
#include "private_obs/folders.h"
#include "private_obs/ini.h"
#include "private_obs/installed.h"
#include "private_obs/obs_log.h"
#include "private_obs/profile_secrets.h"
#include "recording_settings/profile_entries.h"

#include <cerrno>

namespace private_obs {

std::uint32_t last_version_number(std::string_view obs_version) {
    auto v = version_triple(obs_version);
    return (v[0] << 24) | (v[1] << 16) | v[2];
}

korvane::Result<WebsocketAccess> prepare_profile(const std::filesystem::path& system_obs) {
    auto record = ensure_installed_record(system_obs);
    if (!record) return korvane::fail("Korvane's OBS isn't installed.");
    auto home = obs_home();
    auto config = config_dir();
    if (!home || !config) return korvane::fail(no_data_folder_text());
    // The private OBS's home holds the obs-websocket password: it is the user's alone.
    if (!files::make_private_dirs(*config))
        return korvane::fail("Couldn't make " + config->string() + ": " + error_text(errno));
    std::error_code ec;
    fs::permissions(*home, fs::perms::owner_all, fs::perm_options::replace, ec);

    // OBS before 31 keeps the user settings of user.ini in global.ini, so they go there too.
    const std::string version = std::to_string(last_version_number(record->obs));
    // No spacing helpers: OBS draws them on its graphics thread from the selection of its sources
    // list while its UI thread changes that list as Korvane adds and restacks items, and the two
    // threads now and then damage OBS's memory (OBS then crashes). Korvane never shows that preview.
    std::vector<IniEntry> user_entries = {
        {"General", "FirstRun", "true"},
        {"BasicWindow", "SysTrayEnabled", "false"},
        {"BasicWindow", "SceneDuplicationMode", "true"},
        {"BasicWindow", "SpacingHelpersEnabled", "false"}};
    std::vector<IniEntry> global_entries = {
        {"General", "LastVersion", version},
        {"General", "EnableAutoUpdates", "false"},
        {"General", "MacOSPermissionsDialogLastShown", "1"},
        {"Video", "Renderer", "OpenGL"}};
    if (parse_version(record->obs)[0] < 31)
        global_entries.insert(global_entries.end(), user_entries.begin(), user_entries.end());
    if (auto done = ini_set(*config / "global.ini", global_entries); !done) return korvane::fail(done.error());
    if (auto done = ini_set(*config / "user.ini", user_entries); !done) return korvane::fail(done.error());

    fs::path profile = *profile_ini_path();
    if (fs::symlink_status(profile, ec).type() == fs::file_type::not_found) {
        std::string first = std::string("[General]\nName=") + profile_name + "\n";
        if (auto done = write_atomic(profile, first); !done) return korvane::fail(done.error());
    }
    auto text = files::read(profile).value_or("");
    recording_settings::RecordingProfile values{
        .output_mode = ini_get(text, "Output", "Mode"),
        .rec_encoder = ini_get(text, "SimpleOutput", "RecEncoder"),
        .rec_quality = ini_get(text, "SimpleOutput", "RecQuality"),
        .stream_encoder = ini_get(text, "SimpleOutput", "StreamEncoder"),
        .rec_rb = ini_get(text, "SimpleOutput", "RecRB")};
    auto entries = recording_settings::profile_entries(values, std::nullopt);
    if (!entries.empty()) {
        std::vector<IniEntry> simple;
        for (const auto& [key, value] : entries) simple.push_back({"SimpleOutput", key, value});
        if (auto done = ini_set(profile, simple); !done) return korvane::fail(done.error());
        log(recording_settings::hardware_encoder_name(entries));
    }

    // OBS never answers on its WebSocket without a program scene.
    if (auto done = ensure_first_scenes(*scene_collection_path()); !done) return korvane::fail(done.error());
    // OBS isn't running: no stream key stays in its files.
    if (auto secured = secure_profile_secrets(true); !secured) log(secured.error());

    auto port = free_port();
    if (!port)
        return korvane::fail("No free port for Korvane's OBS (" + std::to_string(first_port) + "–" +
                             std::to_string(last_port) + ").");
    auto store = websocket_store_for(record->obs);
    fs::path ws_file = store == WebsocketStore::GlobalIni ? *config / "global.ini" : *websocket_config_path();
    auto password = write_websocket_config(store, ws_file, *port);
    if (!password) return korvane::fail(password.error());
    log("settings ready in " + config->string() + ", port " + std::to_string(*port));
    return WebsocketAccess{*port, *password};
}

}  // namespace private_obs
