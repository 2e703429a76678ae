/*
 * Hides OBS's main window once OBS has loaded, and shows or hides it on request afterwards. Until
 * then a wish is only kept in WANT_HIDDEN, and init can make the window see-through; the
 * finished-loading event spawns a thread that posts deferred_hide_on_ui_thread, which acts on what
 * the atomics hold when it runs. After loading, a request does its change on the UI thread and
 * reports the result. The exit event marks the UI thread as closing, ends held work and removes
 * the callback.
 */
#include "main_window.h"

#include "core.h"
#include "ffi_guard.h"
#include "input_probe.h"
#include "metering.h"
#include "obs_data.h"
#include "save_hold.h"
#include "host_fns.h"
#include "x11_window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

namespace main_window {

// True from init until the exit event. While it is false no finished-loading event arrives here,
// so a hide asked for during loading could not be carried out.
std::atomic<bool> CALLBACK_REGISTERED{false};
// The latest wish, from the environment variable or a request; a later request replaces an earlier
// one.
std::atomic<bool> WANT_HIDDEN{false};
// True while the window's opacity is 0 by init's doing. Whoever exchanges it to false takes on
// making the window opaque again, so that is done once.
std::atomic<bool> SEE_THROUGH{false};
std::atomic<bool> LOADED{false};

namespace {

namespace window_host {
KORVANE_HOST_FN(obs_frontend_get_main_window_handle);
KORVANE_HOST_FN(obs_frontend_add_event_callback);
KORVANE_HOST_FN(obs_frontend_remove_event_callback);
KORVANE_HOST_FN(obs_queue_task);
}  // namespace window_host

// Carries one request to the UI thread and back; an empty result means the change worked.
struct Apply {
    std::optional<std::string> result;
    bool show = false;
};

// OBS's main window as an X window id, or why it can't be reached. Looked up for every use.
std::variant<std::uintptr_t, std::string> main_window_id() {
    auto handle = window_host::obs_frontend_get_main_window_handle.get();
    if (!handle) return std::string("obs_frontend_get_main_window_handle unavailable");
    void* window = handle();
    if (!window) return std::string("OBS has no main window");
    return reinterpret_cast<std::uintptr_t>(window);
}

// One change of the window; the failure text when the window or the change failed.
template <class Change>
std::optional<std::string> change_window(Change&& change) {
    auto window = main_window_id();
    if (auto* failure = std::get_if<std::string>(&window)) return *failure;
    return change(std::get<std::uintptr_t>(window));
}

void apply_window_on_ui_thread(void* param) {
    metering::ffi_guard("main_window::apply_on_ui_thread", [&] {
        auto* apply = static_cast<Apply*>(param);
        if (!apply) return;
        // A request can arrive after loading but before the deferred hide has run. The opacity has
        // to come back first, or the window would be shown and still not be seen.
        if (apply->show && SEE_THROUGH.exchange(false)) {
            if (auto failure = change_window([](std::uintptr_t id) { return x11_window::set_opacity(id, 1.0); })) {
                apply->result = failure;
                return;
            }
        }
        apply->result = change_window([&](std::uintptr_t id) {
            return apply->show ? x11_window::show(id) : x11_window::hide(id);
        });
    });
}

void handle_main_window_impl(obs_data_t* request, obs_data_t* reply) {
    auto show = obsdata::get_optional_bool(request, "show");
    if (!show) return obsdata::reply_error(reply, "show is required");
    // Stored before LOADED is read, while the event stores LOADED before it reads WANT_HIDDEN.
    // With this order at least one side sees the other's value, so a wish made just as loading
    // ends isn't lost.
    WANT_HIDDEN.store(!*show);
    if (LOADED.load()) {
        Apply apply{.show = *show};
        if (!metering::run_on_ui_thread(apply_window_on_ui_thread, &apply))
            return obsdata::reply_error(reply, metering::ui_thread_failure());
        if (apply.result) return obsdata::reply_error(reply, *apply.result);
        obsdata::set_bool(reply, "ok", true);
        obsdata::set_bool(reply, "applied", true);
        return;
    }
    // Only a hide needs the later event; a show asks for nothing more to be done, so it is
    // accepted without the callback.
    if (!*show && !CALLBACK_REGISTERED.load())
        return obsdata::reply_error(reply, "OBS is still loading and its events can't be followed");
    obsdata::set_bool(reply, "ok", true);
    // The wish is recorded but the window hasn't been changed yet.
    obsdata::set_bool(reply, "applied", false);
}

void queue_deferred_hide() {
    // The task is posted without waiting for it, and not at all once the plugin is shutting down.
    if (metering::SHUTTING_DOWN.load()) return;
    if (auto queue = window_host::obs_queue_task.get()) queue(OBS_TASK_UI, deferred_hide_on_ui_thread, nullptr, false);
}

}  // namespace

void init() {
    if (CALLBACK_REGISTERED.exchange(true)) return;
    auto add = window_host::obs_frontend_add_event_callback.get();
    if (!add) {
        // Taken back so that a hide request during loading is refused instead of being promised.
        CALLBACK_REGISTERED.store(false);
        core::log_line("obs_frontend_add_event_callback unavailable: main_window can't hide OBS before it finishes loading");
        return;
    }
    // Registered before the window is made see-through: the finished-loading event is what leads
    // to its becoming opaque again, so without a callback init returns before touching it.
    add(on_frontend_event, nullptr);
    const char* wish = std::getenv("KORVANE_HIDE_MAIN_WINDOW");
    if (!wish || std::strcmp(wish, "1") != 0) return;
    // Set before the opacity is tried, so the window is still hidden after loading when
    // see-through fails.
    WANT_HIDDEN.store(true);
    if (auto failure = change_window([](std::uintptr_t id) { return x11_window::set_opacity(id, 0.0); })) {
        core::log_line("main window not made see-through: " + *failure);
        return;
    }
    SEE_THROUGH.store(true);
    // Without a compositing window manager the hint does nothing and the window shows until
    // the deferred hide.
    core::log_line("main window see-through until OBS finishes loading (started out of sight)");
}

void on_frontend_event(obs_frontend_event event, void*) {
    metering::ffi_guard("main_window::on_frontend_event", [&] {
        if (event == OBS_FRONTEND_EVENT_SCRIPTING_SHUTDOWN) {
            // OBS removes its scenes and sources next, running posted tasks in between: ours
            // read the frontend, so none runs from here on.
            metering::UI_THREAD_CLOSING.store(true);
        } else if (event == OBS_FRONTEND_EVENT_EXIT) {
            // OBS's UI thread takes no more tasks from here on: a request still waiting for it
            // gives up instead of holding OBS's exit.
            metering::UI_THREAD_CLOSING.store(true);
            save_hold::end_at_exit();
            metering::release_kept_probes();
            input_probe::end_all_at_exit();
            // The exchange makes a second exit event skip the removal.
            if (CALLBACK_REGISTERED.exchange(false)) {
                if (auto remove = window_host::obs_frontend_remove_event_callback.get()) remove(on_frontend_event, nullptr);
            }
        } else if (event == OBS_FRONTEND_EVENT_FINISHED_LOADING) {
            LOADED.store(true);
            // Either flag is reason enough. If OBS started out of sight and a request asked for
            // the window during loading, WANT_HIDDEN is false but SEE_THROUGH still true, and the
            // task only makes the window opaque.
            if (WANT_HIDDEN.load() || SEE_THROUGH.load()) metering::spawn_thread("korvane-window", queue_deferred_hide);
        }
    });
}

void deferred_hide_on_ui_thread(void*) {
    metering::ffi_guard("main_window::deferred_hide_on_ui_thread", [] {
        // Read again here, since a show request may have come in after the task was posted.
        if (WANT_HIDDEN.load()) {
            if (auto failure = change_window([](std::uintptr_t id) { return x11_window::hide(id); }))
                core::log_line("main window not hidden after loading: " + *failure);
            else
                core::log_line("main window hidden once OBS finished loading");
        }
        // Comes after the hide: the other way round the window would flash up before it vanished.
        // It runs even when the hide failed, so the window isn't left on screen but invisible.
        if (SEE_THROUGH.exchange(false)) {
            if (auto failure = change_window([](std::uintptr_t id) { return x11_window::set_opacity(id, 1.0); }))
                core::log_line("main window not made opaque again: " + *failure);
            else
                core::log_line("main window opaque again");
        }
    });
}

void handle_main_window(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_main_window", [&] { handle_main_window_impl(request, reply); });
}

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests() {
    CALLBACK_REGISTERED.store(false);
    WANT_HIDDEN.store(false);
    SEE_THROUGH.store(false);
    LOADED.store(false);
}
#endif

}  // namespace main_window
