/*
 * Parses IPv4 targets and tests, with bare TCP connects, whether one of them answers. spawn_probe
 * runs check on a detached thread, check tries the targets in order through can_connect, and each
 * yes or no goes out on the channel.
 */
#include "web_services/reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <thread>

namespace reachability {

std::optional<Target> parse_target(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Target t{std::string(text.substr(0, colon)), 0};
    in_addr address{};
    if (inet_pton(AF_INET, t.address.c_str(), &address) != 1) return std::nullopt;
    const auto port = text.substr(colon + 1);
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), t.port);
    // The whole rest must be a number from 1 to 65535: 70000 overflows the 16-bit port, 443x
    // leaves a tail, and an empty port gives an error.
    if (error != std::errc() || end != port.data() + port.size() || t.port == 0) return std::nullopt;
    return t;
}

std::optional<std::vector<Target>> parse_targets(const std::vector<std::string>& texts, std::string* bad) {
    std::vector<Target> targets;
    for (const auto& text : texts) {
        std::string_view rest = text;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const auto piece = rest.substr(0, comma);
            auto target = parse_target(piece);
            if (!target) {
                if (bad) *bad = std::string(piece);
                return std::nullopt;
            }
            targets.push_back(std::move(*target));
            // Nothing after a comma ends the loop, so a trailing comma is accepted, while a
            // leading or doubled one gives an empty piece that is refused.
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return targets;
}

bool can_connect(const Target& target, std::chrono::milliseconds timeout) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(target.port);
    if (inet_pton(AF_INET, target.address.c_str(), &to.sin_addr) != 1) return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool open = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        open = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // The socket turns writable on a refused connection too, so SO_ERROR decides. A timeout
        // gives 0 and an interrupted wait -1, and both count as not reachable.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return open;
}

bool check(const std::vector<Target>& targets, std::chrono::milliseconds timeout) {
    for (std::size_t i = 0; i < targets.size() && i < 2; ++i)
        if (can_connect(targets[i], timeout)) return true;
    return false;
}

// The pause follows the check, so with the default times and two silent targets the answers come
// about 21 seconds apart: 3 + 3 + 15.
void spawn_probe(std::vector<Target> targets, Sender<bool> sender, std::chrono::milliseconds every) {
    std::thread([targets = std::move(targets), sender = std::move(sender), every] {
        while (sender.send(check(targets))) std::this_thread::sleep_for(every);
    }).detach();
}

}  // namespace reachability
