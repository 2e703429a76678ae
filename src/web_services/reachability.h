#pragma once
// Whether this machine reaches the internet: a TCP connection opened to the first target, or
// when that fails to the second, each within 3 seconds. No name is looked up and nothing is sent.
#include "base/channel.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reachability {

struct Target {
    std::string address;  // an IPv4 literal
    std::uint16_t port = 0;
    bool operator==(const Target&) const = default;
};

// Two public resolvers of different operators, both taking TCP on 443: the shipped targets.
inline constexpr std::string_view default_targets[] = {"1.1.1.1:443", "9.9.9.9:443"};

// "A.B.C.D:PORT"; none for anything else.
std::optional<Target> parse_target(std::string_view text);
// Targets from "H:P,H:P" (or one per list entry); the message names the first bad one.
std::optional<std::vector<Target>> parse_targets(const std::vector<std::string>& texts, std::string* bad = nullptr);

bool can_connect(const Target& target, std::chrono::milliseconds timeout);
// One check: the first target, and the second only when the first failed; never more than two.
bool check(const std::vector<Target>& targets, std::chrono::milliseconds timeout = std::chrono::seconds(3));

// A thread of its own that checks every `every` and sends each answer; it ends at the first
// send nobody receives any more.
void spawn_probe(std::vector<Target> targets, Sender<bool> sender, std::chrono::milliseconds every = std::chrono::seconds(15));

}  // namespace reachability
