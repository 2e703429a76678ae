/*
 * Serves the host functions from a name table: the plugin's resolver calls resolve, which counts
 * the lookup and answers a pointer to one of the f_ functions, or null for a name that was taken
 * away. Those functions read and change the one Host behind g_host, which tests set up and inspect
 * through host(). A test starts with reset, which stops the plugin's users of the fake before it
 * swaps in a fresh Host, and ends with detach. Shared lists are mostly guarded by the Host's
 * recursive lock, while raw-video, frontend-event and UI-task callbacks are copied out first and
 * run after the helper has let go of it.
 */
#include "fake_host.h"

#include "plugin-core/calldata.h"
#include "plugin-core/metering.h"
#include "plugin-core/platform.h"
#include "obs-plugin/main_window.h"
#include "obs-plugin/video_tap.h"

#include <callback/calldata.h>
#include <obs-frontend-api.h>

#include <cstdarg>
#include <cstring>

namespace fake {
namespace {
using json = nlohmann::json;

// Exists from static initialisation, so host() works before the first reset. reset replaces and
// deletes it, so a Host reference kept across a reset dangles.
Host* g_host = new Host;

// The lock lasts as long as the caller's variable. The mutex has to be recursive because the fakes
// call one another while holding it, as f_proc_handler_call does with f_calldata_set_data.
std::unique_lock<std::recursive_mutex> hold() { return std::unique_lock(g_host->lock); }

// ---- call data: a fake buffer keyed by name behind calldata_t.stack -------------------------
using CallStore = std::map<std::string, std::vector<std::uint8_t>>;
// Addresses of the live stores, so that f_bfree can tell a store, which needs delete, from malloc
// memory such as the profile name.
std::set<void*> g_call_stores;

// Copies the bytes under the name and replaces an earlier value, so the caller's buffer may go
// away after the call.
void f_calldata_set_data(calldata_t* data, const char* name, const void* in, size_t size) {
    auto h = hold();
    // A null stack means call data with nothing in it yet. The first write makes the store, and
    // freeing the stack through f_bfree ends it.
    if (!data->stack) {
        auto* store = new CallStore;
        data->stack = reinterpret_cast<uint8_t*>(store);
        g_call_stores.insert(store);
    }
    auto* store = reinterpret_cast<CallStore*>(data->stack);
    auto* bytes = static_cast<const std::uint8_t*>(in);
    (*store)[name] = std::vector<std::uint8_t>(bytes, bytes + size);
}

// Answers false and leaves `out` untouched when nothing is stored, the name is unknown or the size
// differs.
bool f_calldata_get_data(const calldata_t* data, const char* name, void* out, size_t size) {
    auto h = hold();
    if (!data->stack) return false;
    auto* store = reinterpret_cast<CallStore*>(data->stack);
    auto found = store->find(name);
    // The size must match exactly: a bool stored as one byte can't be read back as an eight-byte
    // pointer.
    if (found == store->end() || found->second.size() != size) return false;
    std::memcpy(out, found->second.data(), size);
    return true;
}

// Reads up to the first zero byte, so the setter must have stored the terminator too. A missing
// key gives an empty string. It takes no lock itself; f_proc_handler_call already holds it.
std::string cd_string(calldata_t* cd, const char* key) {
    auto* store = reinterpret_cast<CallStore*>(cd->stack);
    if (!store || !store->count(key)) return {};
    return std::string(reinterpret_cast<const char*>((*store)[key].data()));
}

// The pointer stays null when the key is missing or has another size, so callers need only one
// null check.
void* cd_ptr(calldata_t* cd, const char* key) {
    void* p = nullptr;
    f_calldata_get_data(cd, key, &p, sizeof p);
    return p;
}

void cd_set_bool(calldata_t* cd, const char* key, bool value) { f_calldata_set_data(cd, key, &value, sizeof value); }
void cd_set_ptr(calldata_t* cd, const char* key, void* value) { f_calldata_set_data(cd, key, &value, sizeof value); }

void f_bfree(void* ptr) {
    auto h = hold();
    // erase answers 1 only for a registered store and forgets it in the same step, so a later
    // malloc block at the same address goes to std::free.
    if (g_call_stores.erase(ptr)) {
        delete static_cast<CallStore*>(ptr);
        return;
    }
    std::free(ptr);
}

// ---- procedure handlers: libobs's global one and obs-websocket's ---------------------------
int g_global_ph_tag, g_websocket_ph_tag, g_vendor_tag;
// The handlers and the vendor are only identities: the tags' addresses are compared and nothing
// here reads through them.
auto* const GLOBAL_PH = reinterpret_cast<proc_handler_t*>(&g_global_ph_tag);
auto* const WEBSOCKET_PH = reinterpret_cast<proc_handler_t*>(&g_websocket_ph_tag);
void* const VENDOR = &g_vendor_tag;

proc_handler_t* f_obs_get_proc_handler() { return GLOBAL_PH; }

// The return value tells whether the procedure exists, while the outcome of a request or event
// call travels in the "success" field. A wrong vendor therefore answers true with "success" set to
// false.
bool f_proc_handler_call(proc_handler_t* handler, const char* name, calldata_t* cd) {
    auto h = hold();
    std::string procedure = name;
    if (handler == GLOBAL_PH) {
        // With websocket_loaded off the lookup answers false and sets no "ph", as in an OBS
        // without obs-websocket.
        if (procedure == "obs_websocket_api_get_ph" && g_host->websocket_loaded) {
            cd_set_ptr(cd, "ph", WEBSOCKET_PH);
            return true;
        }
        return false;
    }
    if (handler != WEBSOCKET_PH) return false;
    if (procedure == "vendor_register") {
        g_host->vendors.push_back(cd_string(cd, "name"));
        cd_set_ptr(cd, "vendor", VENDOR);
        return true;
    }
    // Comes after vendor_register because that call is what hands out the vendor pointer;
    // everything below needs it.
    if (cd_ptr(cd, "vendor") != VENDOR) {
        cd_set_bool(cd, "success", false);
        return true;
    }
    if (procedure == "vendor_request_register") {
        std::string type = cd_string(cd, "type");
        // Must keep the member order of the record the plugin passes under "callback", since the
        // pointer is cast without a check. Only the function pointer is copied, so the record
        // itself need not outlive this call.
        struct Record {
            RequestCallback callback;
            void* priv;
        };
        auto* record = static_cast<Record*>(cd_ptr(cd, "callback"));
        // Refuses a null record, a type listed in refused_requests and a type that is already
        // taken, so a second registration leaves the first callback in place.
        bool ok = record && !g_host->refused_requests.count(type) && !g_host->requests.count(type);
        if (ok) g_host->requests[type] = record->callback;
        cd_set_bool(cd, "success", ok);
        return true;
    }
    if (procedure == "vendor_event_emit") {
        auto* data = static_cast<obs_data_t*>(cd_ptr(cd, "data"));
        // Converts the object to JSON at once, so the recorded event doesn't change when the
        // plugin later edits or releases its data.
        g_host->events.push_back({cd_string(cd, "type"), data ? to_json(data) : json()});
        cd_set_bool(cd, "success", true);
        return true;
    }
    return false;
}

// ---- logging ----------------------------------------------------------------------------------
void f_blog(int level, const char* format, ...) {
    // vsnprintf cuts a longer line to 4095 characters and a terminator.
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Taken only now, so formatting happens outside the lock and just the append is guarded.
    auto h = hold();
    g_host->log.emplace_back(line);
}

// ---- data objects -----------------------------------------------------------------------------
obs_data_t* f_obs_data_create() { return new obs_data; }
// Declared ahead because the two releases call each other: an object releases its arrays and an
// array releases its items.
void f_obs_data_array_release(obs_data_array_t* array);
void f_obs_data_release(obs_data_t* data) {
    // Null is ignored, and only the drop from 1 to 0 goes on to destroy the object.
    if (!data || --data->refs > 0) return;
    // The object holds one reference on each array, so an array someone else still holds survives
    // this.
    for (auto& [key, array] : data->arrays) f_obs_data_array_release(array);
    delete data;
}
obs_data_array_t* f_obs_data_array_create() { return new obs_data_array; }
void f_obs_data_array_release(obs_data_array_t* array) {
    if (!array || --array->refs > 0) return;
    for (auto* item : array->items) f_obs_data_release(item);
    delete array;
}
// The array takes its own reference and the caller keeps theirs, to be released separately.
// Answers the new item's index, 0 for the first.
size_t f_obs_data_array_push_back(obs_data_array_t* array, obs_data_t* item) {
    ++item->refs;
    array->items.push_back(item);
    return array->items.size() - 1;
}
void f_obs_data_set_array(obs_data_t* data, const char* name, obs_data_array_t* array) {
    if (!data) return;
    // Counts up before the old array is released. Setting the same array again, held only here,
    // goes from 1 to 2 and back to 1; the other order would delete it first.
    ++array->refs;
    if (auto old = data->arrays.find(name); old != data->arrays.end()) f_obs_data_array_release(old->second);
    data->arrays[name] = array;
}
void f_obs_data_set_string(obs_data_t* data, const char* name, const char* value) {
    if (data) data->values[name] = std::string(value);
}
void f_obs_data_set_int(obs_data_t* data, const char* name, long long value) {
    if (data) data->values[name] = value;
}
void f_obs_data_set_bool(obs_data_t* data, const char* name, bool value) {
    if (data) data->values[name] = value;
}
void f_obs_data_set_double(obs_data_t* data, const char* name, double value) {
    if (data) data->values[name] = value;
}
// The pointer refers to text_cache inside the object, so it holds only until the next string read
// from the same object or its release. A missing or non-string value gives "".
const char* f_obs_data_get_string(obs_data_t* data, const char* name) {
    // Runs before the lookup, so a hook that throws leaves the object and its cache unchanged.
    if (g_host->on_get_string) g_host->on_get_string();
    auto found = data->values.find(name);
    if (found == data->values.end() || !found->second.is_string()) return "";
    data->text_cache = found->second.get<std::string>();
    return data->text_cache.c_str();
}
// A missing or non-numeric value reads as 0. A stored floating-point number also counts as numeric
// and loses its fraction, so 2.9 reads as 2.
long long f_obs_data_get_int(obs_data_t* data, const char* name) {
    auto found = data->values.find(name);
    return found != data->values.end() && found->second.is_number() ? found->second.get<long long>() : 0;
}
// True only for a stored JSON true; the number 1 and the text "true" read as false.
bool f_obs_data_get_bool(obs_data_t* data, const char* name) {
    auto found = data->values.find(name);
    return found != data->values.end() && found->second.is_boolean() && found->second.get<bool>();
}
// Both maps are asked because arrays are kept apart from plain values.
bool f_obs_data_has_user_value(obs_data_t* data, const char* name) {
    return data->values.count(name) || data->arrays.count(name);
}

// ---- sources, scenes, outputs ---------------------------------------------------------------
obs_source_t* f_obs_get_source_by_name(const char* name) {
    auto h = hold();
    // Runs under the lock and before the search, so a source the hook adds, renames or removes
    // already counts for this lookup.
    if (g_host->on_get_source_by_name) g_host->on_get_source_by_name();
    obs_source* found = find_source(name);
    // This reference belongs to the caller, who gives it back through f_obs_source_release.
    if (found) ++found->refs;
    return found;
}
// Only counts down and never deletes, so a test can still read refs after the plugin let go. The
// object lives until reset.
void f_obs_source_release(obs_source_t* source) {
    auto h = hold();
    if (source) --source->refs;
}
const char* f_obs_source_get_name(const obs_source_t* source) { return source ? source->name.c_str() : nullptr; }
// Leaves the source's own refs alone. The Host-wide count goes up here and down in
// f_obs_weak_source_release, so a test that expects 0 at the end catches a forgotten release.
obs_weak_source_t* f_obs_source_get_weak_source(obs_source_t* source) {
    auto h = hold();
    if (!source) return nullptr;
    ++g_host->weak_references;
    return new obs_weak_source{source};
}
obs_source_t* f_obs_weak_source_get_source(obs_weak_source_t* weak) {
    auto h = hold();
    // A removed source yields null even though its object still exists; otherwise the caller gets
    // a counted reference to release.
    if (!weak || weak->source->removed) return nullptr;
    ++weak->source->refs;
    return weak->source;
}
void f_obs_weak_source_release(obs_weak_source_t* weak) {
    auto h = hold();
    if (!weak) return;
    --g_host->weak_references;
    delete weak;
}
uint32_t f_obs_source_get_width(obs_source_t* source) { return source ? source->width : 0; }
uint32_t f_obs_source_get_height(obs_source_t* source) { return source ? source->height : 0; }
// Draws nothing: it counts the call for the test to check.
void f_obs_source_video_render(obs_source_t* source) {
    auto h = hold();
    if (source) ++source->renders;
}
bool f_obs_source_removed(const obs_source_t* source) { return source && source->removed; }
void f_obs_source_set_name(obs_source_t* source, const char* name) {
    auto h = hold();
    if (source && name) source->name = name;
}
float f_obs_source_get_volume(const obs_source_t* source) { return source->volume; }
void f_obs_source_inc_showing(obs_source_t* source) { ++source->showing; }
void f_obs_source_dec_showing(obs_source_t* source) { --source->showing; }
// The scene handle is the obs_source itself under another type, which is why f_obs_scene_release
// can cast it back. A new scene has 2 references, so 1 is left after its creator releases it.
obs_scene_t* f_obs_scene_create(const char* name) {
    auto h = hold();
    if (g_host->scene_create_fails) return nullptr;
    obs_source* scene = add_source(name, true);
    ++scene->refs;  // the frontend's scene list keeps one
    return reinterpret_cast<obs_scene_t*>(scene);
}
void f_obs_scene_release(obs_scene_t* scene) { f_obs_source_release(reinterpret_cast<obs_source*>(scene)); }
void f_obs_enum_sources(bool (*proc)(void*, obs_source_t*), void* param) {
    // Inputs are collected under the lock and visited after it is released, so `proc` can wait on
    // a thread that needs the fake. Scenes are left out, and a false from `proc` ends the walk.
    std::vector<obs_source*> inputs;
    {
        auto h = hold();
        for (auto* s : g_host->sources)
            if (!s->is_scene) inputs.push_back(s);
    }
    for (auto* s : inputs)
        if (!proc(param, s)) break;
}
// Visits direct children only; a child's own children are not followed.
void f_obs_source_enum_active_sources(obs_source_t* source, obs_source_enum_proc_t proc, void* param) {
    for (auto* child : source->children) proc(source, child, param);
}
// Keeps a count and not the callback, so this fake delivers no audio through it.
void f_add_capture(obs_source_t* source, obs_source_audio_capture_t, void*) {
    auto h = hold();
    ++source->capture_callbacks;
}
void f_remove_capture(obs_source_t* source, obs_source_audio_capture_t, void*) {
    auto h = hold();
    // Stops at 0, so a removal without a matching add doesn't cancel out a later add.
    if (source->capture_callbacks > 0) --source->capture_callbacks;
}
bool f_obs_get_audio_info(obs_audio_info* info) {
    // On false the caller's struct is left as it was.
    if (!g_host->audio_info_available) return false;
    *info = g_host->audio;
    return true;
}
void f_obs_enum_outputs(bool (*proc)(void*, obs_output_t*), void* param) {
    for (auto* output : g_host->outputs)
        if (!proc(param, output)) break;
}
bool f_obs_output_active(const obs_output_t* output) { return output->active; }
uint32_t f_obs_output_get_flags(const obs_output_t* output) { return output->flags; }
const char* f_obs_output_get_name(const obs_output_t* output) { return output->name.c_str(); }
const char* f_obs_output_get_id(const obs_output_t* output) { return output->id.c_str(); }
void f_obs_queue_task(obs_task_type, obs_task_t task, void* param, bool wait) {
    // An unwaited task is dropped when no UI thread runs, kept when the thread is held busy, and
    // otherwise run before this returns, on the calling thread.
    if (!wait) {
        {
            auto h = hold();
            if (!g_host->ui_task_runs) return;  // no UI thread takes it
            g_host->pending_ui_tasks.emplace_back(task, param);
            if (g_host->hold_unwaited_ui_tasks) return;
        }
        // Stands outside the block above so that the task runs without this function's hold on the
        // lock.
        run_pending_ui_tasks();  // an idle UI thread takes it at once
        return;
    }
    // Tasks queued earlier go first, which keeps the order a single UI thread would give. Then the
    // waited task runs on the calling thread, or not at all when ui_task_runs is off.
    run_pending_ui_tasks();
    if (g_host->ui_task_runs) task(param);
}
void f_obs_register_source_s(const obs_source_info* info, size_t size) {
    auto h = hold();
    // The size is the one the plugin passed for its info record, kept so a test can compare it.
    g_host->registered_kinds.emplace_back(info->id, size);
}
void f_obs_register_output_s(const obs_output_info* info, size_t size) {
    auto h = hold();
    g_host->registered_kinds.emplace_back(info->id, size);
}
void f_obs_source_skip_video_filter(obs_source_t*) {}

// ---- OBS's signals --------------------------------------------------------------------------
signal_handler_t* f_obs_get_signal_handler() { return reinterpret_cast<signal_handler_t*>(g_host); }
// Records the signal's name only; the callback is dropped, so nothing here can fire it.
void f_signal_handler_connect(signal_handler_t*, const char* signal, signal_callback_t, void*) {
    auto h = hold();
    g_host->connected_signals.emplace_back(signal);
}
void f_signal_handler_disconnect(signal_handler_t*, const char* signal, signal_callback_t, void*) {
    auto h = hold();
    std::erase(g_host->connected_signals, std::string(signal));
}

// ---- the frontend -----------------------------------------------------------------------------
void f_add_tools_menu_item(const char* name, obs_frontend_cb, void*) { g_host->menu_items.emplace_back(name); }
// An unset name gives null. A set one goes through the normal lookup, so its hook runs and the
// caller owns the reference.
obs_source_t* scene_ref(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    return f_obs_get_source_by_name(name->c_str());
}
obs_source_t* f_get_current_scene() {
    // Counted before anything else, so a read that ends in null counts too.
    ++g_host->frontend_scene_reads;
    return scene_ref(g_host->program_scene);
}
obs_source_t* f_get_current_preview_scene() {
    ++g_host->frontend_scene_reads;
    // Outside studio mode there is no preview, even if preview_scene is set.
    return g_host->studio_mode ? scene_ref(g_host->preview_scene) : nullptr;
}
bool f_preview_program_mode_active() { return g_host->studio_mode; }
// The caller owns this copy and frees it with bfree, which finds no such store and passes it to
// std::free.
char* f_get_current_profile() { return strdup(g_host->profile.c_str()); }
void f_set_current_profile(const char* name) {
    // An unknown name leaves the current profile as it is.
    if (g_host->profiles.count(name)) g_host->profile = name;
}
// Makes the name known and switches to it at once. For a name that already exists only the switch
// has an effect.
void f_duplicate_profile(const char* name) {
    g_host->profiles.insert(name);
    g_host->profile = name;
}

// ---- video ------------------------------------------------------------------------------------
bool f_obs_get_video_info(obs_video_info* ovi) {
    auto h = hold();
    if (!g_host->video) return false;
    *ovi = *g_host->video;
    return true;
}
void f_add_raw_video(const video_scale_info* conversion, void (*callback)(void*, video_data*), void* param) {
    auto h = hold();
    // The conversion is copied, so the caller's struct may go away, while `param` stays a plain
    // pointer and must outlive the registration.
    g_host->raw_video_callbacks.push_back({*conversion, {callback, param}});
}
void f_remove_raw_video(void (*callback)(void*, video_data*), void* param) {
    auto h = hold();
    // Matches function and param together, so the same function installed with another param
    // stays. The conversion plays no part.
    std::erase_if(g_host->raw_video_callbacks, [&](const auto& c) { return c.second == std::pair{callback, param}; });
}
// The private pointer is not kept, which is why send_frontend_event passes null.
void f_add_event_callback(obs_frontend_event_cb callback, void*) {
    auto h = hold();
    g_host->event_callbacks.push_back(callback);
}
void f_remove_event_callback(obs_frontend_event_cb callback, void*) {
    auto h = hold();
    std::erase(g_host->event_callbacks, callback);
}

// Maps each host name to its fake, built on first use. The casts erase the signatures, so the
// compiler can't notice a fake that differs from the function it replaces; its parameters and
// return type must be kept equal by hand. A host function the plugin newly binds needs an entry
// here, or it resolves to null.
const std::map<std::string, void*>& table() {
    static const std::map<std::string, void*> functions = {
        {"blog", reinterpret_cast<void*>(f_blog)},
        {"bfree", reinterpret_cast<void*>(f_bfree)},
        {"calldata_get_data", reinterpret_cast<void*>(f_calldata_get_data)},
        {"calldata_set_data", reinterpret_cast<void*>(f_calldata_set_data)},
        {"obs_get_proc_handler", reinterpret_cast<void*>(f_obs_get_proc_handler)},
        {"proc_handler_call", reinterpret_cast<void*>(f_proc_handler_call)},
        {"obs_data_array_create", reinterpret_cast<void*>(f_obs_data_array_create)},
        {"obs_data_array_push_back", reinterpret_cast<void*>(f_obs_data_array_push_back)},
        {"obs_data_array_release", reinterpret_cast<void*>(f_obs_data_array_release)},
        {"obs_data_create", reinterpret_cast<void*>(f_obs_data_create)},
        {"obs_data_get_bool", reinterpret_cast<void*>(f_obs_data_get_bool)},
        {"obs_data_get_int", reinterpret_cast<void*>(f_obs_data_get_int)},
        {"obs_data_get_string", reinterpret_cast<void*>(f_obs_data_get_string)},
        {"obs_data_has_user_value", reinterpret_cast<void*>(f_obs_data_has_user_value)},
        {"obs_data_release", reinterpret_cast<void*>(f_obs_data_release)},
        {"obs_data_set_array", reinterpret_cast<void*>(f_obs_data_set_array)},
        {"obs_data_set_bool", reinterpret_cast<void*>(f_obs_data_set_bool)},
        {"obs_data_set_double", reinterpret_cast<void*>(f_obs_data_set_double)},
        {"obs_data_set_int", reinterpret_cast<void*>(f_obs_data_set_int)},
        {"obs_data_set_string", reinterpret_cast<void*>(f_obs_data_set_string)},
        {"obs_enum_outputs", reinterpret_cast<void*>(f_obs_enum_outputs)},
        {"obs_enum_sources", reinterpret_cast<void*>(f_obs_enum_sources)},
        {"obs_get_audio_info", reinterpret_cast<void*>(f_obs_get_audio_info)},
        {"obs_get_source_by_name", reinterpret_cast<void*>(f_obs_get_source_by_name)},
        {"obs_source_get_weak_source", reinterpret_cast<void*>(f_obs_source_get_weak_source)},
        {"obs_weak_source_get_source", reinterpret_cast<void*>(f_obs_weak_source_get_source)},
        {"obs_weak_source_release", reinterpret_cast<void*>(f_obs_weak_source_release)},
        {"obs_source_get_width", reinterpret_cast<void*>(f_obs_source_get_width)},
        {"obs_source_get_height", reinterpret_cast<void*>(f_obs_source_get_height)},
        {"obs_source_video_render", reinterpret_cast<void*>(f_obs_source_video_render)},
        {"obs_source_removed", reinterpret_cast<void*>(f_obs_source_removed)},
        {"obs_source_set_name", reinterpret_cast<void*>(f_obs_source_set_name)},
        {"obs_output_active", reinterpret_cast<void*>(f_obs_output_active)},
        {"obs_output_get_flags", reinterpret_cast<void*>(f_obs_output_get_flags)},
        {"obs_output_get_id", reinterpret_cast<void*>(f_obs_output_get_id)},
        {"obs_output_get_name", reinterpret_cast<void*>(f_obs_output_get_name)},
        {"obs_queue_task", reinterpret_cast<void*>(f_obs_queue_task)},
        {"obs_scene_create", reinterpret_cast<void*>(f_obs_scene_create)},
        {"obs_scene_release", reinterpret_cast<void*>(f_obs_scene_release)},
        {"obs_source_add_audio_capture_callback", reinterpret_cast<void*>(f_add_capture)},
        {"obs_source_dec_showing", reinterpret_cast<void*>(f_obs_source_dec_showing)},
        {"obs_source_enum_active_sources", reinterpret_cast<void*>(f_obs_source_enum_active_sources)},
        {"obs_source_get_name", reinterpret_cast<void*>(f_obs_source_get_name)},
        {"obs_source_get_volume", reinterpret_cast<void*>(f_obs_source_get_volume)},
        {"obs_source_inc_showing", reinterpret_cast<void*>(f_obs_source_inc_showing)},
        {"obs_source_release", reinterpret_cast<void*>(f_obs_source_release)},
        {"obs_source_remove_audio_capture_callback", reinterpret_cast<void*>(f_remove_capture)},
        {"obs_source_skip_video_filter", reinterpret_cast<void*>(f_obs_source_skip_video_filter)},
        {"obs_register_source_s", reinterpret_cast<void*>(f_obs_register_source_s)},
        {"obs_get_signal_handler", reinterpret_cast<void*>(f_obs_get_signal_handler)},
        {"signal_handler_connect", reinterpret_cast<void*>(f_signal_handler_connect)},
        {"signal_handler_disconnect", reinterpret_cast<void*>(f_signal_handler_disconnect)},
        {"obs_register_output_s", reinterpret_cast<void*>(f_obs_register_output_s)},
        {"obs_frontend_add_tools_menu_item", reinterpret_cast<void*>(f_add_tools_menu_item)},
        {"obs_frontend_duplicate_profile", reinterpret_cast<void*>(f_duplicate_profile)},
        {"obs_frontend_get_current_preview_scene", reinterpret_cast<void*>(f_get_current_preview_scene)},
        {"obs_frontend_get_current_profile", reinterpret_cast<void*>(f_get_current_profile)},
        {"obs_frontend_get_current_scene", reinterpret_cast<void*>(f_get_current_scene)},
        {"obs_frontend_preview_program_mode_active", reinterpret_cast<void*>(f_preview_program_mode_active)},
        {"obs_frontend_set_current_profile", reinterpret_cast<void*>(f_set_current_profile)},
        {"obs_get_video_info", reinterpret_cast<void*>(f_obs_get_video_info)},
        {"obs_add_raw_video_callback", reinterpret_cast<void*>(f_add_raw_video)},
        {"obs_remove_raw_video_callback", reinterpret_cast<void*>(f_remove_raw_video)},
        {"obs_frontend_add_event_callback", reinterpret_cast<void*>(f_add_event_callback)},
        {"obs_frontend_remove_event_callback", reinterpret_cast<void*>(f_remove_event_callback)},
    };
    return functions;
}

void* resolve(const char* name) {
    auto h = hold();
    // Counts before the checks below, so lookups that fail are counted as well.
    ++g_host->lookups[name];
    if (g_host->absent.count(name)) return nullptr;
    auto found = table().find(name);
    return found == table().end() ? nullptr : found->second;
}

// Deletes the objects whatever their reference counts, and leaves the pointers in the lists. The
// Host must therefore be dropped right afterwards, as reset does.
void forget_objects() {
    for (auto* s : g_host->sources) delete s;
    for (auto* o : g_host->outputs) delete o;
}

}  // namespace

Host& host() { return *g_host; }

void reset() {
    // Stop the plugin's threads first: they call into the fake.
    metering::reset_for_tests();
    vendor_api::reset_for_tests();
    video_tap::reset_for_tests();
    video_tap::OUTPUT_TYPE_REGISTERED.store(false);
    main_window::reset_for_tests();  // its frontend callback goes with the old host
    {
        // The mutex is a member of the Host, so this hold has to end before the old Host is
        // deleted.
        auto h = hold();
        forget_objects();
    }
    Host* old = g_host;
    // The new Host is in place before the old one goes, so g_host doesn't point at freed memory in
    // between.
    g_host = new Host;
    delete old;
    platform::set_resolver_for_tests(resolve);
}

// Resets the plugin's parts while the fake still answers, and only then switches the resolver. The
// Host and its objects stay readable until the next reset.
void detach() {
    video_tap::reset_for_tests();
    metering::reset_for_tests();
    vendor_api::reset_for_tests();
    platform::set_resolver_for_tests(nullptr);
}

// Names add up over several calls; the fresh Host from reset starts with none absent.
void take_away(const std::set<std::string>& names) {
    {
        auto h = hold();
        g_host->absent.insert(names.begin(), names.end());
    }
    platform::set_resolver_for_tests(resolve);
}

// Works on a copy, so a callback may remove itself or others without disturbing the loop. One
// removed during delivery can still get this frame.
void deliver_raw_frame(video_data* frame) {
    decltype(g_host->raw_video_callbacks) callbacks;
    {
        auto h = hold();
        callbacks = g_host->raw_video_callbacks;
    }
    for (const auto& [conversion, callback] : callbacks) callback.first(callback.second, frame);
}

void send_frontend_event(obs_frontend_event event) {
    std::vector<obs_frontend_event_cb> callbacks;
    {
        auto h = hold();
        callbacks = g_host->event_callbacks;
    }
    for (auto callback : callbacks) callback(event, nullptr);
}

// The swap empties the queue first, so a task that queues another doesn't grow the list being
// walked. With ui_task_runs off the taken tasks are dropped, not kept for later.
void run_pending_ui_tasks() {
    std::vector<std::pair<obs_task_t, void*>> tasks;
    {
        auto h = hold();
        tasks.swap(g_host->pending_ui_tasks);
    }
    if (g_host->ui_task_runs)
        for (auto [task, param] : tasks) task(param);
}

// The Host owns the object until reset, and the returned pointer adds no reference beyond the
// initial 1.
obs_source* add_source(const std::string& name, bool is_scene) {
    auto h = hold();
    auto* source = new obs_source{.name = name, .is_scene = is_scene};
    g_host->sources.push_back(source);
    return source;
}

obs_output* add_output(const std::string& name, const std::string& id, bool active, std::uint32_t flags) {
    auto* output = new obs_output{name, id, active, flags};
    g_host->outputs.push_back(output);
    return output;
}

// Finds the first match in creation order, including a source marked removed, and takes no
// reference.
obs_source* find_source(const std::string& name) {
    auto h = hold();
    for (auto* s : g_host->sources)
        if (s->name == name) return s;
    return nullptr;
}

// Every item goes into `values`, so a JSON array stays a plain value there and doesn't become an
// obs_data_array.
obs_data_t* data_from(const json& value) {
    auto* data = new obs_data;
    for (const auto& [key, item] : value.items()) data->values[key] = item;
    return data;
}

// Arrays are written after plain values, so an array wins when both use one name. Items convert
// recursively; `data` must not be null.
json to_json(obs_data_t* data) {
    json out = json::object();
    for (const auto& [key, value] : data->values) out[key] = value;
    for (const auto& [key, array] : data->arrays) {
        json items = json::array();
        for (auto* item : array->items) items.push_back(to_json(item));
        out[key] = items;
    }
    return out;
}

void release(obs_data_t* data) { f_obs_data_release(data); }

// Plays a client's request from start to end. Throws when the plugin registered nothing under
// `type`.
json call(const std::string& type, const json& request) {
    RequestCallback callback;
    {
        auto h = hold();
        auto found = g_host->requests.find(type);
        if (found == g_host->requests.end()) throw std::runtime_error("no request " + type);
        callback = found->second;
    }
    obs_data_t* in = data_from(request);
    obs_data_t* out = f_obs_data_create();
    // Runs outside the lock, so a handler may wait for another thread that needs the fake. The
    // private pointer is null because registration kept only the function.
    callback(in, out, nullptr);
    // Must come before the releases, since the last one destroys the reply object.
    json reply = to_json(out);
    f_obs_data_release(in);
    f_obs_data_release(out);
    return reply;
}

std::vector<std::string> log_lines_with(const std::string& text) {
    auto h = hold();
    std::vector<std::string> lines;
    for (const auto& line : g_host->log)
        if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
}

}  // namespace fake
