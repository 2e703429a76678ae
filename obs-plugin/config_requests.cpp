/*
 * Answers requests about OBS's own settings in two halves. A handle_ function puts the request's
 * wishes in a small struct on its stack and has metering::run_on_ui_thread run the matching
 * _on_ui_thread function with a pointer to it. That half reads or changes the configuration, or
 * makes a browser source, and leaves its findings in the struct, from which the handler builds the
 * reply. The configuration halves leave `ran` false when they stop early, and the handler turns
 * that into an error. OBS functions are tested for null before use, since the running OBS may lack
 * them.
 */
#include "config_requests.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <util/config-file.h>

#include <atomic>
#include <optional>
#include <string>

namespace config_requests {
namespace {

namespace config_host {
KORVANE_HOST_FN(obs_frontend_get_global_config);
// OBS 31 moved the user's settings out of the global configuration; OBS 29 has neither name.
inline ::platform::HostFn<config_t*()> obs_frontend_get_user_config{"obs_frontend_get_user_config"};
inline ::platform::HostFn<config_t*()> obs_frontend_get_app_config{"obs_frontend_get_app_config"};
KORVANE_HOST_FN(config_get_bool);
KORVANE_HOST_FN(config_set_bool);
KORVANE_HOST_FN(config_get_string);
KORVANE_HOST_FN(config_set_string);
KORVANE_HOST_FN(config_save_safe);
KORVANE_HOST_FN(obs_source_create_private);
KORVANE_HOST_FN(obs_source_get_display_name);
}  // namespace config_host

// Set once a warm-up browser source was really made: OBS's browser engine then runs for the
// rest of the process. A failed warm-up leaves it clear so that the next request tries again.
// Touched only on the UI thread.
bool ALREADY_WARMED = false;

// OBS's user configuration, or on OBS before 31 the global one that held the same sections.
config_t* user_config() {
    // The order matters: an OBS that has both functions keeps these sections in the user
    // configuration, so asking for the global one first would read and write the wrong place.
    if (auto get = config_host::obs_frontend_get_user_config.get()) return get();
    if (auto get = config_host::obs_frontend_get_global_config.get()) return get();
    return nullptr;
}

// OBS's application configuration ("Video"/"Renderer"), with the same fallback.
config_t* app_config() {
    if (auto get = config_host::obs_frontend_get_app_config.get()) return get();
    if (auto get = config_host::obs_frontend_get_global_config.get()) return get();
    return nullptr;
}

// The config_set_ calls change the configuration in memory, and this puts it on disk.
// config_save_safe writes a "tmp" file first and keeps the former file as "bak", so a write that
// breaks off doesn't cost the user the old settings. Without that function the change stays in
// memory.
void save(config_t* config) {
    if (auto save_safe = config_host::config_save_safe.get()) save_safe(config, "tmp", "bak");
}

// Copies at once, because the pointer belongs to the configuration and a later set of the same key
// can free it. A null pointer, which stands for a key with neither value nor default, becomes an
// empty string.
std::string text_of(const char* text) { return text ? std::string(text) : std::string(); }

constexpr const char* USER_CONFIG_UNAVAILABLE = "user config unavailable";
constexpr const char* APP_CONFIG_UNAVAILABLE = "app config unavailable";

// `wanted` is empty for a plain read. `enabled` means something only once `ran` is true.
struct ProjectorOnTop {
    bool ran = false;
    bool enabled = false;
    std::optional<bool> wanted;
};

// The two wishes are independent: a request with just "main" leaves the preview setting alone, yet
// both values are reported.
struct NdiOutputs {
    bool ran = false;
    bool main = false;
    bool preview = false;
    std::optional<bool> main_wanted;
    std::optional<bool> preview_wanted;
};

// `current` is the name read back at the end. `changed` tells whether this request wrote one, so
// asking for the name already stored leaves it false.
struct Renderer {
    std::string current;
    std::optional<std::string> wanted;
    bool ran = false;
    bool changed = false;
};

// Has no `ran` flag: a finished run has set either `error`, `already_warm` or `created`.
struct WarmBrowserEngine {
    std::optional<std::string> error;
    bool already_warm = false;
    bool created = false;
};

}  // namespace

void projector_on_top_on_ui_thread(void* param) {
    metering::ffi_guard("projector_on_top_on_ui_thread", [&] {
        auto* state = static_cast<ProjectorOnTop*>(param);
        if (!state) return;
        auto get_bool = config_host::config_get_bool.get();
        if (!get_bool) return;
        config_t* config = user_config();
        if (!config) return;
        // A change needs the setter. Without it the function stops with `ran` still false, so the
        // request fails and doesn't pass off the old value as a success.
        if (state->wanted) {
            auto set_bool = config_host::config_set_bool.get();
            if (!set_bool) return;
            set_bool(config, "BasicWindow", "ProjectorAlwaysOnTop", *state->wanted);
            save(config);
        }
        // Read after the write, so the reply tells what the configuration holds now and not merely
        // what was asked for.
        state->enabled = get_bool(config, "BasicWindow", "ProjectorAlwaysOnTop");
        state->ran = true;
    });
}

void handle_projector_on_top(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_projector_on_top", [&] {
        ProjectorOnTop state{.wanted = obsdata::get_optional_bool(request, "enabled")};
        // The task works through a pointer into this stack frame, so it must not run after this
        // call has returned. A false result means the UI thread didn't do the work; a true one
        // still needs the check of `ran`.
        if (!metering::run_on_ui_thread(projector_on_top_on_ui_thread, &state))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (!state.ran) return obsdata::reply_error(reply, USER_CONFIG_UNAVAILABLE);
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "enabled", state.enabled);
    });
}

void ndi_outputs_on_ui_thread(void* param) {
    metering::ffi_guard("ndi_outputs_on_ui_thread", [&] {
        auto* state = static_cast<NdiOutputs*>(param);
        if (!state) return;
        auto get_bool = config_host::config_get_bool.get();
        if (!get_bool) return;
        config_t* config = user_config();
        if (!config) return;
        // Without config_set_bool the request only reads.
        if (auto set_bool = config_host::config_set_bool.get()) {
            // Both wishes share one save, and a request that sets neither leaves the file
            // untouched.
            bool written = false;
            if (state->main_wanted) {
                set_bool(config, "NDIPlugin", "MainOutputEnabled", *state->main_wanted);
                written = true;
            }
            if (state->preview_wanted) {
                set_bool(config, "NDIPlugin", "PreviewOutputEnabled", *state->preview_wanted);
                written = true;
            }
            if (written) save(config);
        }
        state->main = get_bool(config, "NDIPlugin", "MainOutputEnabled");
        state->preview = get_bool(config, "NDIPlugin", "PreviewOutputEnabled");
        state->ran = true;
    });
}

void handle_ndi_outputs(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_ndi_outputs", [&] {
        NdiOutputs state{.main_wanted = obsdata::get_optional_bool(request, "main"),
                         .preview_wanted = obsdata::get_optional_bool(request, "preview")};
        if (!metering::run_on_ui_thread(ndi_outputs_on_ui_thread, &state))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (!state.ran) return obsdata::reply_error(reply, USER_CONFIG_UNAVAILABLE);
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "main", state.main);
        obsdata::set_bool(reply, "preview", state.preview);
    });
}

void renderer_on_ui_thread(void* param) {
    metering::ffi_guard("renderer_on_ui_thread", [&] {
        auto* state = static_cast<Renderer*>(param);
        if (!state) return;
        auto get_string = config_host::config_get_string.get();
        if (!get_string) return;
        config_t* config = app_config();
        if (!config) return;
        const std::string before = text_of(get_string(config, "Video", "Renderer"));
        // Writes only on a real difference. With "OpenGL" stored and "OpenGL" wanted, nothing is
        // saved and `changed` stays false, so the handler logs no restart notice; with another
        // name wanted, it is stored, saved and read back below.
        if (state->wanted && *state->wanted != before) {
            auto set_string = config_host::config_set_string.get();
            // A NUL byte would store a cut renderer name: refused before anything is written.
            if (!set_string || state->wanted->find('\0') != std::string::npos) return;
            set_string(config, "Video", "Renderer", state->wanted->c_str());
            save(config);
            state->changed = true;
        }
        state->current = text_of(get_string(config, "Video", "Renderer"));
        state->ran = true;
    });
}

void handle_renderer(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_renderer", [&] {
        Renderer state;
        // An empty string counts as no wish, so it can't blank out the stored renderer.
        if (auto wanted = obsdata::get_string(request, "renderer"); wanted && !wanted->empty()) state.wanted = *wanted;
        if (!metering::run_on_ui_thread(renderer_on_ui_thread, &state))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (!state.ran) return obsdata::reply_error(reply, APP_CONFIG_UNAVAILABLE);
        if (state.changed) core::log_line("renderer set to '" + state.current + "' (needs an OBS restart)");
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_string(reply, "renderer", state.current);
        obsdata::set_bool(reply, "changed", state.changed);
    });
}

void warm_browser_engine_on_ui_thread(void* param) {
    metering::ffi_guard("warm_browser_engine_on_ui_thread", [&] {
        auto* state = static_cast<WarmBrowserEngine*>(param);
        if (!state) return;
        if (ALREADY_WARMED) {
            state->already_warm = true;
            return;
        }
        auto create_private = config_host::obs_source_create_private.get();
        if (!create_private) {
            state->error = "obs_source_create_private unavailable";
            return;
        }
        auto data_create = host::obs_data_create.get();
        if (!data_create) {
            state->error = "obs_data_create unavailable";
            return;
        }
        obs_data_t* settings = data_create();
        if (!settings) {
            state->error = "could not allocate settings";
            return;
        }
        // A blank page of 16 by 16 pixels keeps the source cheap, as making it is what matters and
        // nobody looks at it.
        obsdata::set_string(settings, "url", "about:blank");
        obsdata::set_int(settings, "width", 16);
        obsdata::set_int(settings, "height", 16);
        obsdata::set_bool(settings, "shutdown", false);
        obsdata::set_bool(settings, "restart_when_active", false);
        obsdata::set_bool(settings, "reroute_audio", false);
        obs_source_t* source = create_private("browser_source", "Korvane browser engine warm-up", settings);
        // The new source holds its own reference to the settings, so ours is dropped before the
        // result is examined. That way the failing paths below need no cleanup of it.
        obsdata::release(settings);
        // An OBS without the browser plugin hands back a placeholder of the missing kind, which
        // starts no browser engine: that counts as no source.
        auto display_name = config_host::obs_source_get_display_name.get();
        // A null display name means that the kind isn't registered. Clearing `source` after its
        // release sends this case into the error branch below and keeps the later release from
        // running on it a second time.
        if (source && display_name && !display_name("browser_source")) {
            if (auto release = host::obs_source_release.get()) release(source);
            source = nullptr;
        }
        if (!source) {
            state->error = "obs_source_create_private returned null";
            return;
        }
        // The source has done its job once it exists, so it isn't kept. ALREADY_WARMED is what
        // remembers the start, and it is set after the last step that can fail.
        if (auto release = host::obs_source_release.get()) release(source);
        ALREADY_WARMED = true;
        state->created = true;
    });
}

// Takes no options. On success one of the two flags is true: the first request gets `created`, a
// repeat gets `already_warm`.
void handle_warm_browser_engine(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_warm_browser_engine", [&] {
        WarmBrowserEngine state;
        if (!metering::run_on_ui_thread(warm_browser_engine_on_ui_thread, &state))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (state.error) return obsdata::reply_error(reply, *state.error);
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "created", state.created);
        obsdata::set_bool(reply, "already_warm", state.already_warm);
    });
}

}  // namespace config_requests
