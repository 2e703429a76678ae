/*
 * Finds out whether a given process is the one listening on a TCP port. The kernel is asked for
 * the inodes of the listening sockets, by netlink or else from the tables under /proc, and those
 * inodes are then looked up among the process's open descriptors. A separate check searches OBS's
 * log text for a failed websocket listen.
 */
#include "private_obs/port_owner.h"

#include "base/text_lines.h"
#include "platform/files.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

namespace private_obs {
namespace fs = std::filesystem;

namespace {

// The listening state in its two forms: the tables under /proc print it as hexadecimal text,
// netlink gives the number, and 0A is 10.
constexpr std::string_view listen_state = "0A";
constexpr unsigned tcp_listen = 10;

// One family's listening TCP sockets on `port`, asked of the kernel's socket diagnostics, which
// look through the listening sockets alone: false when they can't be asked.
bool add_diag_listeners(int family, std::uint16_t port, std::vector<ino_t>& inodes) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return false;
    // Limits each wait for an answer to one second. When it runs out recv fails, the function
    // returns false and port_owner turns to the table.
    timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // The kernel expects the request directly behind the header, so both are sent as one block.
    // Fields left at zero set no further filter.
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // A dump answers with a series of messages, possibly over several reads, and closes it with
    // NLMSG_DONE.
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = static_cast<std::uint8_t>(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    // The states are a bit mask: state 10 is bit 10, the value 1024.
    message.request.idiag_states = 1u << tcp_listen;
    // Ports travel in network byte order, here and in the answers, hence ntohs below.
    message.request.id.idiag_sport = htons(port);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool done = false, readable = ::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                                           sizeof kernel) == static_cast<ssize_t>(sizeof message);
    alignas(nlmsghdr) char buffer[8192];
    // Reads until the end mark arrives or something fails. One read can hold several messages,
    // which the inner loop steps through.
    while (readable && !done) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        int left = static_cast<int>(got);
        // Zero or an error ends both loops before `left` is used as a length.
        readable = got > 0;
        for (auto* part = reinterpret_cast<nlmsghdr*>(buffer); readable && !done && NLMSG_OK(part, left);
             part = NLMSG_NEXT(part, left)) {
            done = part->nlmsg_type == NLMSG_DONE;
            readable = part->nlmsg_type != NLMSG_ERROR;
            if (part->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
            const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(part));
            // State and port are compared again on the answer, and inode 0 is left out because it
            // names no socket that a descriptor could show.
            if (socket->idiag_state == tcp_listen && ntohs(socket->id.idiag_sport) == port && socket->idiag_inode != 0)
                inodes.push_back(socket->idiag_inode);
        }
    }
    ::close(fd);
    // A list without its end mark counts as failed. Inodes found until then stay in the vector and
    // may be added again from the table; the lookup isn't disturbed by repeats.
    return readable && done;
}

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
        // The first line holds the column titles; exchange lets it pass once and clears the flag.
        if (std::exchange(header, false)) continue;
        auto f = fields_of(line);
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
        if (f.size() < 10 || f[3] != listen_state) continue;
        // The port follows the last colon in hexadecimal: "0100007F:1167" gives 1167, which is
        // 4455.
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

// Each entry in the process's fd folder is a link, and one for a socket reads like
// "socket:[12345]". If the folder can't be opened the loop doesn't run and the result is false.
bool holds_socket(pid_t pid, const std::vector<ino_t>& inodes) {
    std::error_code ec;
    fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
        auto target = fs::read_symlink(it->path(), ec);
        // A descriptor can be closed between listing and reading it. The error is cleared because
        // the loop's condition tests it and would otherwise end the search.
        if (ec) {
            ec.clear();
            continue;
        }
        std::string text = target.string();
        if (!text.starts_with("socket:[") || !text.ends_with(']')) continue;
        ino_t inode = 0;
        // Cuts 8 characters in front and 1 behind: "socket:[12345]" has 14, which leaves the 5 of
        // 12345.
        auto digits = std::string_view(text).substr(8, text.size() - 9);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), inode).ec != std::errc{}) continue;
        if (std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) return true;
    }
    return false;
}

}  // namespace

PortOwner port_owner(std::uint16_t port, pid_t pid) {
    std::vector<ino_t> inodes;
    // The tables under /proc walk every connection of the machine, which takes milliseconds on a
    // busy one: they are read only where the diagnostics can't be asked.
    bool v4 = add_diag_listeners(AF_INET, port, inodes);
    bool v6 = add_diag_listeners(AF_INET6, port, inodes);
    if (!v4) v4 = add_listeners("/proc/net/tcp", port, inodes);
    if (!v6) v6 = add_listeners("/proc/net/tcp6", port, inodes);
    // One family that could be read is enough for an answer; Unknown is kept for when neither
    // could.
    if (!v4 && !v6) return PortOwner::Unknown;
    if (inodes.empty()) return PortOwner::Nobody;
    // Several sockets can listen on one port at different addresses; one of them held by `pid` is
    // enough for Process.
    return holds_socket(pid, inodes) ? PortOwner::Process : PortOwner::Other;
}

// Both texts have to stand in the same line, so another component's failed listen doesn't count.
bool websocket_listen_failed(std::string_view log_text) {
    for (auto line : text_lines::split(log_text))
        if (line.find("obs-websocket") != std::string_view::npos && line.find("Listen failed") != std::string_view::npos)
            return true;
    return false;
}

}  // namespace private_obs
