/*
 * Reads and writes the port and password of OBS's WebSocket server in either of two formats, an
 * ini section or a JSON object. current_websocket_store picks the format and store_file turns it
 * into a path; the overloads that take a store and a file do the work, and those without arguments
 * only resolve both and delegate. The writers load the existing content, set the server's keys in
 * it and hand the whole text to write_atomic. The two readers differ in tolerance:
 * read_websocket_config falls back to defaults for odd values, while strict_connection_settings
 * turns a missing port or password into a failure.
 */
#include "private_obs/websocket_config.h"

#include "base/time_stamp.h"
#include "platform/files.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/ini.h"
#include "private_obs/installed.h"
#include "private_obs/obs_log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <random>

namespace private_obs {
namespace {

using nlohmann::json;

// Reported by read_websocket_config when the file names no port or an unusable one. It lies
// outside first_port to last_port, so free_port never hands it out.
constexpr std::uint16_t default_port = 4455;
constexpr const char* ini_section = "OBSWebSocket";

// Bind a listener to the port and close it again; errno tells why a bind failed.
bool bind_ok(int family, std::uint16_t port, int& error) {
    // Close-on-exec matters even for this short probe: a child started meanwhile by another thread
    // would otherwise inherit the socket and keep the port bound after the close below.
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A family the machine lacks fails here rather than at bind. The reason goes out through error
    // all the same, so port_is_free can tell it from a port in use.
    if (fd < 0) {
        error = errno;
        return false;
    }
    // As OBS's server binds: a port whose last connections linger in TIME_WAIT is free to it.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int rc;
    if (family == AF_INET) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        addr.sin_port = htons(port);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } else {
        sockaddr_in6 addr{};
        addr.sin6_family = AF_INET6;
        addr.sin6_addr = in6addr_any;
        addr.sin6_port = htons(port);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    // Taken before close, which may overwrite errno.
    error = rc == 0 ? 0 : errno;
    ::close(fd);
    return rc == 0;
}

// libobs's reading of a boolean: "true" or "on" in any case, or a number other than 0.
bool ini_bool(const std::string& value) {
    std::string lower;
    // tolower is undefined for negative values, which a plain char above 127 can be; hence the
    // detour through unsigned char.
    for (char c : value) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true" || lower == "on") return true;
    unsigned long long number = 0;
    // The end check wants the whole value to be digits: "25" is true, while "0", "yes", "1x" and
    // an empty value are false.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    return ec == std::errc{} && end == value.data() + value.size() && number != 0;
}

// Takes digits only, as from_chars skips no blanks and accepts no plus sign: "4475" gives 4475,
// while "+4475", "4475 " and "" give none. 70000 fits the 32-bit number and is refused by the
// comparison; a number too long even for that sets ec. Port 0 passes.
std::optional<std::uint16_t> port_text(const std::string& text) {
    std::uint32_t number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || number > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

// Counterpart of port_text for a parsed JSON value.
std::optional<std::uint16_t> port_json(const json& value) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 65535)
        return static_cast<std::uint16_t>(value.get<std::uint64_t>());
    // is_number_integer holds for unsigned numbers too, so one refused above is looked at again
    // here: 70000 fails the upper limit, and a value of 2^63 or more turns negative and fails the
    // lower one.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 65535)
        return static_cast<std::uint16_t>(value.get<std::int64_t>());
    // Fractions such as 4475.0 and quoted numbers such as "4475" end here.
    return std::nullopt;
}

// None when the path can't be resolved; both callers turn that into a failure.
std::optional<fs::path> store_file(WebsocketStore store) {
    return store == WebsocketStore::GlobalIni ? global_ini_path() : websocket_config_path();
}

// Loads what is there, repairs it to an object if need be, then overwrites the six server keys.
// Without text to read, the object simply stays empty and the file is made from those keys alone.
korvane::Result<std::string> write_json(const fs::path& file, std::uint16_t port) {
    json object = json::object();
    if (auto text = files::read(file)) {
        try {
            object = json::parse(*text);
        } catch (const json::exception&) {
            // Null is not an object, so unparsable text and valid JSON of another kind, such as a
            // list, both reach the one check below.
            object = nullptr;
        }
        if (!object.is_object()) {
            // Kept beside for whoever wants to see what was in it; a fresh file takes its place.
            fs::path kept = file;
            kept += ".damaged-" + time_stamp::compact(time_stamp::Clock::now());
            std::error_code ec;
            // The error code form doesn't throw: a failed rename is logged, and the write goes on
            // regardless.
            fs::rename(file, kept, ec);
            log(ec ? "couldn't keep the damaged " + file.string() + " aside: " + ec.message()
                   : "kept the damaged " + file.string() + " as " + kept.filename().string());
            object = json::object();
        }
    }
    std::string password;
    // A usable password is kept, so writing again returns the same one and clients that hold it
    // can still connect. A missing, empty or non-text one is replaced. The find relies on object
    // being a JSON object by now.
    if (auto it = object.find("server_password"); it != object.end() && it->is_string() &&
                                                  !it->get<std::string>().empty())
        password = it->get<std::string>();
    else
        password = new_password();
    // Assigning by key leaves every other key loaded from the file in place.
    object["server_enabled"] = true;
    object["server_port"] = port;
    object["auth_required"] = true;
    object["server_password"] = password;
    object["first_load"] = false;
    object["alerts_enabled"] = false;
    std::string text;
    // dump throws on text that isn't valid UTF-8; caught here, that becomes a failure before
    // write_atomic runs.
    try {
        text = object.dump(2);
    } catch (const json::exception& e) {
        return korvane::fail(e.what());
    }
    if (auto written = write_atomic(file, text); !written) return korvane::fail(written.error());
    return password;
}

korvane::Result<std::string> write_ini(const fs::path& file, std::uint16_t port) {
    auto existing = read_or_empty(file);
    // Stops before any write, so settings that couldn't be read are not replaced by the six keys
    // alone.
    if (!existing) return korvane::fail(existing.error());
    const std::string& text = *existing;
    // A missing key and an empty value are treated alike: both lead to a new password.
    std::string password = ini_get(text, ini_section, "ServerPassword").value_or("");
    if (password.empty()) password = new_password();
    // The same six settings as write_json, as ini text; "true" and "false" are spellings ini_bool
    // reads back.
    std::vector<IniEntry> entries = {
        {ini_section, "ServerEnabled", "true"},   {ini_section, "ServerPort", std::to_string(port)},
        {ini_section, "AuthRequired", "true"},    {ini_section, "ServerPassword", password},
        {ini_section, "FirstLoad", "false"},      {ini_section, "AlertsEnabled", "false"}};
    if (auto written = write_atomic(file, ini_apply(text, entries)); !written) return korvane::fail(written.error());
    return password;
}

// The file's text: none when missing; a failure text for anything else.
korvane::Result<std::optional<std::string>> read_settings_file(const fs::path& file) {
    std::error_code ec;
    // exists also answers false when the lookup itself fails, for instance on a folder we may not
    // enter. Only a false without an error counts as missing; the rest goes on to the read, which
    // reports the trouble.
    if (!fs::exists(file, ec) && !ec) return std::optional<std::string>();
    auto text = files::read(file);
    // EIO stands in when the failed read left errno at 0, so the text never describes an error as
    // success.
    if (!text) return korvane::fail("couldn't read OBS's WebSocket settings: " + error_text(errno ? errno : EIO));
    return text;
}

}  // namespace

// Only the first part of the version counts: "29.1.3" gives GlobalIni, "30.0.0" gives ConfigJson.
WebsocketStore websocket_store_for(std::string_view obs_version) {
    return parse_version(obs_version)[0] < 30 ? WebsocketStore::GlobalIni : WebsocketStore::ConfigJson;
}

// The record wins over whatever files lie about, so a leftover config.json doesn't mislead while a
// record can be read. Without one, an existing config.json decides; if it is absent or can't be
// looked up, the answer is GlobalIni, whether or not that file exists.
WebsocketStore current_websocket_store() {
    if (auto record = read_installed()) return websocket_store_for(record->obs);
    auto json_file = websocket_config_path();
    std::error_code ec;
    if (json_file && fs::exists(*json_file, ec)) return WebsocketStore::ConfigJson;
    return WebsocketStore::GlobalIni;
}

// The answer holds only for the moment of the probe, as another process may take the port right
// after it.
bool port_is_free(std::uint16_t port) {
    int error = 0;
    // For IPv4 any failure means not free, whatever the reason.
    if (!bind_ok(AF_INET, port, error)) return false;
    // For IPv6 only "address in use" counts, so a machine without IPv6 still finds free ports.
    if (!bind_ok(AF_INET6, port, error) && error == EADDRINUSE) return false;
    return true;
}

std::optional<std::uint16_t> free_port() {
    // The counter is wider than a port, so the loop would end even with last_port at 65535, where
    // a 16-bit counter would wrap to 0.
    for (std::uint32_t port = first_port; port <= last_port; ++port)
        if (port_is_free(static_cast<std::uint16_t>(port))) return static_cast<std::uint16_t>(port);
    return std::nullopt;
}

std::string new_password() {
    unsigned char bytes[16];
    // RAND_bytes vouches for the bytes only when it answers 1. Otherwise each one is the low eight
    // bits of a random_device number.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device device;
        for (auto& b : bytes) b = static_cast<unsigned char>(device());
    }
    // Six of the 128 bits become fixed, which leaves 122 random ones. A byte of 0xFF turns into
    // 0x4F here and into 0xBF on the next line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first, so 0x4F becomes "4f", and 16 bytes give 32 digits without dashes.
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

// The store must fit the file: given an ini file, the JSON writer would find it unparsable and
// move it aside as damaged.
korvane::Result<std::string> write_websocket_config(WebsocketStore store, const fs::path& file,
                                                    std::uint16_t port) {
    return store == WebsocketStore::GlobalIni ? write_ini(file, port) : write_json(file, port);
}

korvane::Result<std::optional<WebsocketAccess>> read_websocket_config(WebsocketStore store, const fs::path& file) {
    auto text = read_settings_file(file);
    if (!text) return korvane::fail(text.error());
    // An empty inner optional means there is no file, which is an answer and not a failure.
    if (!*text) return std::optional<WebsocketAccess>();
    // What holds when the file is silent: the server counts as off until the file says on, and
    // authentication as on until it says off.
    bool enabled = false, auth = true;
    WebsocketAccess access{.port = default_port};
    if (store == WebsocketStore::GlobalIni) {
        const std::string& ini = **text;
        enabled = ini_bool(ini_get(ini, ini_section, "ServerEnabled").value_or("false"));
        if (auto port = ini_get(ini, ini_section, "ServerPort")) access.port = port_text(*port).value_or(default_port);
        if (auto value = ini_get(ini, ini_section, "AuthRequired")) auth = ini_bool(*value);
        access.password = ini_get(ini, ini_section, "ServerPassword").value_or("");
    } else {
        json object;
        try {
            object = json::parse(**text);
        } catch (const json::exception& e) {
            return korvane::fail(std::string("obs-websocket config isn't valid JSON: ") + e.what());
        }
        if (!object.is_object()) return korvane::fail("obs-websocket config isn't a JSON object");
        // The null default never equals true, so a missing key, 1 or "true" in quotes all read as
        // off. Only a JSON true switches the server on.
        enabled = object.value("server_enabled", json()) == json(true);
        if (auto it = object.find("server_port"); it != object.end()) access.port = port_json(*it).value_or(default_port);
        if (auto it = object.find("auth_required"); it != object.end() && it->is_boolean()) auth = it->get<bool>();
        if (auto it = object.find("server_password"); it != object.end() && it->is_string())
            access.password = it->get<std::string>();
    }
    if (!enabled) return std::optional<WebsocketAccess>();
    // A password may stay in the file while authentication is off. It is dropped because an empty
    // one tells the caller that none is asked for.
    if (!auth) access.password.clear();
    return std::optional<WebsocketAccess>(access);
}

korvane::Result<std::optional<WebsocketAccess>> read_websocket_config() {
    auto store = current_websocket_store();
    auto file = store_file(store);
    if (!file) return korvane::fail("couldn't resolve OBS's config directory");
    return read_websocket_config(store, *file);
}

// Looks at neither the enabled nor the authentication setting, and a missing file is a failure
// here.
korvane::Result<WebsocketAccess> strict_connection_settings(WebsocketStore store, const fs::path& file) {
    auto text = files::read(file);
    if (!text) return korvane::fail(file.string() + ": " + error_text(errno ? errno : EIO));
    WebsocketAccess access;
    if (store == WebsocketStore::GlobalIni) {
        // A missing port becomes an empty text, which port_text refuses, so missing and malformed
        // ports share one message.
        auto port = port_text(ini_get(*text, ini_section, "ServerPort").value_or(""));
        if (!port) return korvane::fail("no port in obs-websocket's settings");
        auto password = ini_get(*text, ini_section, "ServerPassword").value_or("");
        if (password.empty()) return korvane::fail("no password in obs-websocket's settings");
        return WebsocketAccess{*port, password};
    }
    json object;
    try {
        object = json::parse(*text);
    } catch (const json::exception& e) {
        return korvane::fail(e.what());
    }
    auto port_it = object.is_object() ? object.find("server_port") : object.end();
    std::optional<std::uint16_t> port;
    if (object.is_object() && port_it != object.end()) port = port_json(*port_it);
    // Anything but an object has no port and leaves here, so the password lookup below only meets
    // objects.
    if (!port) return korvane::fail("no port in obs-websocket's settings");
    auto pw = object.find("server_password");
    if (pw == object.end() || !pw->is_string() || pw->get<std::string>().empty())
        return korvane::fail("no password in obs-websocket's settings");
    return WebsocketAccess{*port, pw->get<std::string>()};
}

korvane::Result<WebsocketAccess> strict_connection_settings() {
    auto store = current_websocket_store();
    auto file = store_file(store);
    if (!file) return korvane::fail(no_data_folder_text());
    return strict_connection_settings(store, *file);
}

}  // namespace private_obs
