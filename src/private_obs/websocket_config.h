#pragma once
// The private OBS's obs-websocket server settings: the only way into OBS. obs-websocket keeps
// them in one of two places depending on its version: before 5.3 (OBS 29, as in Debian 12) in
// global.ini's [OBSWebSocket] section, from 5.3 (OBS 30 on) in
// plugin_config/obs-websocket/config.json. The OBS version of the installed record decides.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace private_obs {

namespace fs = std::filesystem;

struct WebsocketAccess {
    std::uint16_t port = 0;
    std::string password;  // empty: the server asks for none
    bool operator==(const WebsocketAccess&) const = default;
};

enum class WebsocketStore { GlobalIni, ConfigJson };
// GlobalIni for OBS before 30, ConfigJson from 30 on.
WebsocketStore websocket_store_for(std::string_view obs_version);
// The store of the installed record's OBS; without a record, whichever file holds settings.
WebsocketStore current_websocket_store();

inline constexpr std::uint16_t first_port = 4475;
inline constexpr std::uint16_t last_port = 4499;

// Whether nothing listens on the port (IPv4 any-address bind, then IPv6 where there is IPv6).
bool port_is_free(std::uint16_t port);
// The first free port of 4475–4499.
std::optional<std::uint16_t> free_port();

// Turns the server on with `port` and authentication, keeping a non-empty password or making
// a new one (32 lowercase hexadecimal digits); returns the password. For ConfigJson `file` is
// config.json (other keys kept; a damaged file is kept beside as "config.json.damaged-…"); for
// GlobalIni it is global.ini (other sections and keys kept).
korvane::Result<std::string> write_websocket_config(WebsocketStore store, const fs::path& file,
                                                    std::uint16_t port);

// Port and password as OBS will read them; none when the file is missing or the server off.
// Texts: "couldn't read OBS's WebSocket settings: {}", "obs-websocket config isn't valid
// JSON: {}", "obs-websocket config isn't a JSON object".
korvane::Result<std::optional<WebsocketAccess>> read_websocket_config();
korvane::Result<std::optional<WebsocketAccess>> read_websocket_config(WebsocketStore store, const fs::path& file);

// The strict reading the one-off "Show OBS" connection uses: "no port in obs-websocket's
// settings" unless the port is a whole number 0–65535, "no password in obs-websocket's
// settings" unless the password is a non-empty text.
korvane::Result<WebsocketAccess> strict_connection_settings();
korvane::Result<WebsocketAccess> strict_connection_settings(WebsocketStore store, const fs::path& file);

// A new password: a random version 4 UUID as 32 lowercase hexadecimal digits.
std::string new_password();

}  // namespace private_obs
