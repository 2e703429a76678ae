/*
 * Finds an NDI library among the candidate paths, binds its functions and makes senders through
 * them. The first call to runtime() does the search under a lock and keeps the outcome, found or
 * not, so later calls just read it. Sender creation and destruction both go through runtime(), and
 * a missing library or a refused name comes back as an error text in the std::expected.
 */
#include "ndi_ffi.h"

#include "core.h"
#include "platform.h"

#include <cstdlib>
#include <mutex>

namespace ndi_ffi {
namespace {

struct Loaded {
    bool searched = false;
    std::optional<Table> table;
};

std::mutex NDI_LOCK;
Loaded NDI;

std::optional<Table> load_ndi() {
    auto candidates = candidate_paths(std::getenv("NDI_RUNTIME_DIR_V6"));
    for (const auto& path : candidates) {
        void* library = platform::load_library(path);
        if (!library) continue;
        core::log_line("NDI runtime loaded from " + path);
        using Initialize = bool();
        auto initialize = reinterpret_cast<Initialize*>(platform::imp::resolve_in(library, "NDIlib_initialize"));
        Table table{
            reinterpret_cast<decltype(Table::send_create)>(platform::imp::resolve_in(library, "NDIlib_send_create")),
            reinterpret_cast<decltype(Table::send_destroy)>(platform::imp::resolve_in(library, "NDIlib_send_destroy")),
            reinterpret_cast<decltype(Table::send_audio)>(platform::imp::resolve_in(library, "NDIlib_send_send_audio_v2")),
            reinterpret_cast<decltype(Table::send_video)>(platform::imp::resolve_in(library, "NDIlib_send_send_video_v2")),
        };
        // A library lacking a required function ends the search: no later candidate is tried.
        if (!initialize || !table.send_create || !table.send_destroy || !table.send_audio) return std::nullopt;
        // Runs before the table is handed out, so no sender can be made on a runtime that declined
        // to initialise.
        if (!initialize()) return std::nullopt;
        return table;
    }
    std::string tried;
    for (const auto& path : candidates) tried += (tried.empty() ? "" : "; ") + path;
    core::log_line("NDI runtime not found - Preview monitor audio will be silent (VU meters are unaffected). Tried: " + tried);
    return std::nullopt;
}

}  // namespace

const Table* runtime() {
    // Held across the whole load, so threads that arrive during the first search wait for its
    // result and don't start a second one.
    std::lock_guard hold(NDI_LOCK);
    if (!NDI.searched) {
        NDI.table = load_ndi();
        // Set after a failed search too, so the paths aren't probed and the not-found line isn't
        // logged again.
        NDI.searched = true;
    }
    return NDI.table ? &*NDI.table : nullptr;
}

std::expected<Sender, std::string> Sender::create(std::string_view name, bool clock_audio) {
    const Table* table = runtime();
    if (!table) return std::unexpected(std::string("NDI runtime not loaded/initialized"));
    std::string c_name(name);
    // A C string ends at its first NUL, so "a\0b" would otherwise reach the runtime as "a".
    if (c_name.find('\0') != std::string::npos)
        return std::unexpected("sender name '" + c_name + "' contains an embedded NUL");
    SendCreate settings{c_name.c_str(), nullptr, false, clock_audio};
    void* handle = table->send_create(&settings);
    if (!handle)
        return std::unexpected("NDIlib_send_create('" + c_name +
                               "') returned null (runtime loaded fine — this is a real creation failure, e.g. a "
                               "same-named sender not fully torn down yet)");
    return Sender(handle);
}

std::expected<Sender, std::string> Sender::audio(std::string_view name) { return create(name, true); }

std::expected<Sender, std::string> Sender::video(std::string_view name) {
    const Table* table = runtime();
    if (!table) return std::unexpected(std::string("NDI runtime not loaded/initialized"));
    // send_video is the one entry load_ndi lets through as null, so it is checked before a sender
    // is made.
    if (!table->send_video) return std::unexpected(std::string("NDI runtime has no NDIlib_send_send_video_v2"));
    return create(name, false);
}

Sender::~Sender() {
    // A moved-from Sender holds null and has nothing to destroy.
    if (!handle_) return;
    if (const Table* table = runtime()) table->send_destroy(handle_);
}

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests() {
    std::lock_guard hold(NDI_LOCK);
    NDI = Loaded{};
}
#endif

}  // namespace ndi_ffi
