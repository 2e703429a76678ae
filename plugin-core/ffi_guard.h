#pragma once
// The guard around every function OBS, its frontend or obs-websocket calls: a failure inside
// is logged as "PANIC caught at FFI boundary in <name> — <message>" and turned into the entry
// point's neutral value, so nothing unexpected crosses into OBS.
#include "core.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace metering {

inline void log_caught_panic(const char* name, const char* message) noexcept {
    try {
        core::log_line(std::string("PANIC caught at FFI boundary in ") + name + " — " + message);
    } catch (...) {
        // Nothing more can be done when even the log line cannot be built.
    }
}

// Runs `body`; answers its result, or `neutral` when it failed.
template <class R, class Body>
R ffi_guard(const char* name, R neutral, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& failure) {
        log_caught_panic(name, failure.what());
    } catch (...) {
        log_caught_panic(name, "non-string panic payload");
    }
    return neutral;
}

// For entry points that answer nothing.
template <class Body>
void ffi_guard(const char* name, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& failure) {
        log_caught_panic(name, failure.what());
    } catch (...) {
        log_caught_panic(name, "non-string panic payload");
    }
}

}  // namespace metering
