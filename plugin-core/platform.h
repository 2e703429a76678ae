#pragma once
// Run-time binding of the host's functions. The plugin links no OBS library: every libobs and
// frontend function it calls is looked up by name in the running OBS process on first use and
// kept for the life of the process, found or absent. An absent function never stops the
// plugin; its callers fall back to a neutral result, a log line or a feature switched off.
#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {

// dlsym in the process's default scope; null for a name holding a NUL byte or not found.
void* resolve(std::string_view name);

template <class F>
std::optional<F*> resolve_as(std::string_view name) {
    if (void* found = resolve(name)) return reinterpret_cast<F*>(found);
    return std::nullopt;
}

// dlopen with every symbol bound at once; null for a NUL byte in the path or a failed open.
void* load_library(std::string_view path);

namespace imp {
// dlsym in one opened library; null for a null handle or a name holding a NUL byte.
void* resolve_in(void* handle, std::string_view name);
}  // namespace imp

// The generation of the bindings: cells resolved under an older generation resolve again.
// It only changes in the test build, when a test swaps the resolver.
unsigned binding_generation();

#ifdef KORVANE_PLUGIN_TESTING
// Test build only: every later lookup asks `resolver` (null restores dlsym), and every cell
// resolves afresh on its next use.
using Resolver = void* (*)(const char* name);
void set_resolver_for_tests(Resolver resolver);
#endif

// One binding cell: the host function `name`, typed with its C signature `F`. The first user
// resolves it (concurrent first users wait for that one lookup); later users pay one atomic
// test and an indirect call, so cells may be used on OBS's audio and video threads.
template <class F>
class HostFn {
public:
    explicit constexpr HostFn(const char* name) : name_(name) {}
    HostFn(const HostFn&) = delete;
    HostFn& operator=(const HostFn&) = delete;

    // The function, or null when the running OBS lacks it.
    F* get() {
        unsigned generation = binding_generation();
        if (resolved_.load(std::memory_order_acquire) != generation) {
            std::lock_guard lock(mutex_);
            if (resolved_.load(std::memory_order_relaxed) != generation) {
                fn_.store(reinterpret_cast<F*>(resolve(name_)), std::memory_order_relaxed);
                resolved_.store(generation, std::memory_order_release);
            }
        }
        return fn_.load(std::memory_order_relaxed);
    }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::mutex mutex_;
    std::atomic<unsigned> resolved_{0};  // generation resolved under; 0 = never
    std::atomic<F*> fn_{nullptr};
};

}  // namespace platform
