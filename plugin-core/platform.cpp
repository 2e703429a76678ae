/*
 * Turns names and paths into dlsym and dlopen calls, refusing texts with a NUL byte, and keeps the
 * generation counter that tells HostFn cells when to resolve again.
 */
#include "platform.h"

#include <dlfcn.h>

#include <string>

namespace platform {
namespace {

bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Starts at 1 because a HostFn cell holds 0 until it has resolved, so its first get() looks the
// name up.
std::atomic<unsigned> g_generation{1};

#ifdef KORVANE_PLUGIN_TESTING
std::atomic<Resolver> g_resolver{nullptr};
#endif

}  // namespace

void* resolve(std::string_view name) {
    if (holds_nul(name)) return nullptr;
    std::string c_name(name);
#ifdef KORVANE_PLUGIN_TESTING
    if (Resolver resolver = g_resolver.load()) return resolver(c_name.c_str());
#endif
    return ::dlsym(RTLD_DEFAULT, c_name.c_str());
}

void* load_library(std::string_view path) {
    if (holds_nul(path)) return nullptr;
    std::string c_path(path);
    return ::dlopen(c_path.c_str(), RTLD_NOW);
}

namespace imp {
void* resolve_in(void* handle, std::string_view name) {
    if (handle == nullptr || holds_nul(name)) return nullptr;
    std::string c_name(name);
    return ::dlsym(handle, c_name.c_str());
}
}  // namespace imp

unsigned binding_generation() { return g_generation.load(std::memory_order_acquire); }

#ifdef KORVANE_PLUGIN_TESTING
void set_resolver_for_tests(Resolver resolver) {
    g_resolver.store(resolver);
    // Raised after the resolver is stored, so a cell that sees the new generation asks the new
    // resolver.
    g_generation.fetch_add(1);
}
#endif

}  // namespace platform
