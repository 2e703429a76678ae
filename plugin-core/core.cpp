/*
 * Keeps one identity for the whole plugin and puts its prefix before each log line; until one is
 * set, the default serves.
 */
#include "core.h"

#include "host_fns.h"

#include <atomic>
#include <string>

namespace core {
namespace {

constexpr Identity default_identity{"obs-plugin", "[obs-plugin]"};
std::atomic<const Identity*> g_identity{nullptr};

}  // namespace

void set_identity(Identity identity) {
    static Identity stored;
    static std::atomic_flag taken = ATOMIC_FLAG_INIT;
    // Only the first caller gets past this, so `stored` is written once and never changes under a
    // reader.
    if (taken.test_and_set()) return;
    stored = identity;
    // Published after the copy is complete; the acquire load in identity() then sees both fields
    // filled.
    g_identity.store(&stored, std::memory_order_release);
}

Identity identity() {
    const Identity* stored = g_identity.load(std::memory_order_acquire);
    return stored ? *stored : default_identity;
}

void log_line(std::string_view message) {
    auto blog = host::blog.get();
    if (!blog) return;
    std::string format = std::string(identity().log_prefix) + " %s";
    if (format.find('\0') != std::string::npos) return;
    std::string text = message.find('\0') == std::string_view::npos ? std::string(message)
                                                                      : std::string("[unprintable log line]");
    blog(LOG_INFO, format.c_str(), text.c_str());
}

}  // namespace core
