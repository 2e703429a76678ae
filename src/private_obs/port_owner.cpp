#include "private_obs/port_owner.h"

#include "base/text_lines.h"
#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

namespace private_obs {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view listen_state = "0A";

// The whitespace-separated fields of one table line.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// The listening sockets on `port` of one table (of the form of /proc/net/tcp): false when it can't be read.
bool add_listeners(const fs::path& table, std::uint16_t port, std::vector<ino_t>& inodes) {
    auto text = files::read(table);
    if (!text) return false;
    bool header = true;
    for (auto line : text_lines::split(*text)) {
        if (std::exchange(header, false)) continue;
        auto f = fields_of(line);
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
        if (f.size() < 10 || f[3] != listen_state) continue;
        size_t colon = f[1].rfind(':');
        if (colon == std::string_view::npos) continue;
        unsigned local_port = 0;
        auto hex = f[1].substr(colon + 1);
        if (std::from_chars(hex.data(), hex.data() + hex.size(), local_port, 16).ec != std::errc{}) continue;
        ino_t inode = 0;
        if (std::from_chars(f[9].data(), f[9].data() + f[9].size(), inode).ec != std::errc{}) continue;
        if (local_port == port && inode != 0) inodes.push_back(inode);
    }
    return true;
}

bool holds_socket(pid_t pid, const std::vector<ino_t>& inodes) {
    std::error_code ec;
    fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
        auto target = fs::read_symlink(it->path(), ec);
        if (ec) {
            ec.clear();
            continue;
        }
        std::string text = target.string();
        if (!text.starts_with("socket:[") || !text.ends_with(']')) continue;
        ino_t inode = 0;
        auto digits = std::string_view(text).substr(8, text.size() - 9);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), inode).ec != std::errc{}) continue;
        if (std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) return true;
    }
    return false;
}

}  // namespace

PortOwner port_owner(std::uint16_t port, pid_t pid) {
    std::vector<ino_t> inodes;
    bool v4 = add_listeners("/proc/net/tcp", port, inodes);
    bool v6 = add_listeners("/proc/net/tcp6", port, inodes);
    if (!v4 && !v6) return PortOwner::Unknown;
    if (inodes.empty()) return PortOwner::Nobody;
    return holds_socket(pid, inodes) ? PortOwner::Process : PortOwner::Other;
}

bool websocket_listen_failed(std::string_view log_text) {
    for (auto line : text_lines::split(log_text))
        if (line.find("obs-websocket") != std::string_view::npos && line.find("Listen failed") != std::string_view::npos)
            return true;
    return false;
}

}  // namespace private_obs
