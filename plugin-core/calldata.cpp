/*
 * Talks to obs-websocket by filling a call-data record, calling a named procedure with it and
 * reading the answers out of the same record. The handler that runs these procedures is found
 * through libobs's global one. register_vendor comes first, since its handle is needed to register
 * requests and emit events.
 */
#include "calldata.h"

#include "host_fns.h"

#include <atomic>

namespace vendor_api {
namespace {

// Holds only a handler that was found, never a failed search. Two threads may both search at
// first; each then stores its result.
std::atomic<proc_handler_t*> PH{nullptr};

// The two-field callback record of obs-websocket's plugin API; obs-websocket copies it
// during registration, so it may live on the registering stack.
struct RequestCallback {
    // obs-websocket reads this record through a raw pointer, so the order and types of the fields
    // must stay as they are.
    RequestHandler callback;
    void* priv_data;
};

}  // namespace

CallData::~CallData() {
    // A record never written to has no buffer, and a fixed one uses memory that libobs didn't
    // allocate; neither may go to bfree.
    if (data.stack != nullptr && !data.fixed) {
        if (auto bfree = host::bfree.get()) bfree(data.stack);
    }
}

// Without a NUL, find gives npos and substr keeps the whole text.
std::string cstr(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void calldata_set_string(CallData& cd, std::string_view key, std::string_view text) {
    auto set = host::calldata_set_data.get();
    if (!set) return;
    std::string c_key = cstr(key);
    // The ending NUL is stored too: "abc" takes 4 bytes.
    std::string c_text = cstr(text);
    set(&cd.data, c_key.c_str(), c_text.c_str(), c_text.size() + 1);
}

void calldata_set_ptr(CallData& cd, std::string_view key, void* pointer) {
    auto set = host::calldata_set_data.get();
    if (!set) return;
    // The record stores the address itself, not what it points to, so the object must live until
    // the procedure has run.
    std::string c_key = cstr(key);
    set(&cd.data, c_key.c_str(), &pointer, sizeof pointer);
}

void* calldata_get_ptr(const CallData& cd, std::string_view key) {
    auto get = host::calldata_get_data.get();
    if (!get) return nullptr;
    void* pointer = nullptr;
    std::string c_key = cstr(key);
    if (!get(&cd.data, c_key.c_str(), &pointer, sizeof pointer)) return nullptr;
    return pointer;
}

bool calldata_get_bool(const CallData& cd, std::string_view key) {
    auto get = host::calldata_get_data.get();
    if (!get) return false;
    bool flag = false;
    std::string c_key = cstr(key);
    if (!get(&cd.data, c_key.c_str(), &flag, sizeof flag)) return false;
    return flag;
}

proc_handler_t* obs_websocket_ensure_ph() {
    if (proc_handler_t* cached = PH.load()) return cached;
    auto get_handler = host::obs_get_proc_handler.get();
    auto call = host::proc_handler_call.get();
    if (!get_handler || !call) return nullptr;
    proc_handler_t* global = get_handler();
    if (!global) return nullptr;
    CallData cd;
    call(global, "obs_websocket_api_get_ph", &cd.data);
    // When obs-websocket isn't there to answer, "ph" stays unset and reads as null.
    auto* ph = static_cast<proc_handler_t*>(calldata_get_ptr(cd, "ph"));
    if (ph) PH.store(ph);
    return ph;
}

void* register_vendor(std::string_view name) {
    proc_handler_t* ph = obs_websocket_ensure_ph();
    auto call = host::proc_handler_call.get();
    if (!ph || !call) return nullptr;
    CallData cd;
    calldata_set_string(cd, "name", name);
    call(ph, "vendor_register", &cd.data);
    return calldata_get_ptr(cd, "vendor");
}

bool register_request(void* vendor, std::string_view type, RequestHandler handler) {
    CallData cd;
    calldata_set_string(cd, "type", type);
    // Handlers are registered with a null private pointer.
    RequestCallback record{handler, nullptr};
    calldata_set_ptr(cd, "callback", &record);
    return vendor_run_simple_proc(vendor, "vendor_request_register", cd);
}

bool vendor_emit_event(void* vendor, std::string_view type, obs_data_t* data) {
    CallData cd;
    calldata_set_string(cd, "type", type);
    calldata_set_ptr(cd, "data", data);
    return vendor_run_simple_proc(vendor, "vendor_event_emit", cd);
}

// The shared end of the vendor calls: the caller sets the procedure's own values, and this adds
// the vendor. A procedure that doesn't set "success" counts as failed.
bool vendor_run_simple_proc(void* vendor, const char* procedure, CallData& cd) {
    proc_handler_t* ph = obs_websocket_ensure_ph();
    auto call = host::proc_handler_call.get();
    if (!call || vendor == nullptr || ph == nullptr) return false;
    calldata_set_ptr(cd, "vendor", vendor);
    call(ph, procedure, &cd.data);
    return calldata_get_bool(cd, "success");
}

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests() { PH.store(nullptr); }
#endif

}  // namespace vendor_api
