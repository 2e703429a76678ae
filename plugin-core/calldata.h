#pragma once
// obs-websocket's plugin API, reached through libobs's procedure handlers: finding
// obs-websocket's handler, registering the vendor and its requests, emitting vendor events.
#include <obs.h>

#include <string>
#include <string_view>

// (`vendor_api`, since libobs already owns the name `calldata`.)
namespace vendor_api {

// libobs's call-data record, owned: its buffer is freed with libobs's bfree on drop.
struct CallData {
    calldata_t data{};
    CallData() = default;
    ~CallData();
    CallData(const CallData&) = delete;
    CallData& operator=(const CallData&) = delete;
};

// The text cut at its first NUL byte.
std::string cstr(std::string_view text);

// Sets a text value (NUL-terminated, cut at a NUL); nothing when calldata_set_data is absent.
void calldata_set_string(CallData& cd, std::string_view key, std::string_view text);
void calldata_set_ptr(CallData& cd, std::string_view key, void* pointer);
// Reads a pointer value; null when absent or unset.
void* calldata_get_ptr(const CallData& cd, std::string_view key);
// Reads a one-byte flag; false when absent or unset.
bool calldata_get_bool(const CallData& cd, std::string_view key);

// obs-websocket's own procedure handler, or null (not loaded). A found handler is kept; a
// missing one is asked for again next time.
proc_handler_t* obs_websocket_ensure_ph();

// The signature of a vendor request handler: (request data, reply data, private pointer).
using RequestHandler = void (*)(obs_data_t* request, obs_data_t* reply, void* priv);

// The vendor handle, or null when obs-websocket is missing or refused.
void* register_vendor(std::string_view name);
// True when obs-websocket reported success.
bool register_request(void* vendor, std::string_view type, RequestHandler handler);
// Emits a vendor event; the data object stays the caller's. False with a null vendor.
bool vendor_emit_event(void* vendor, std::string_view type, obs_data_t* data);
bool vendor_run_simple_proc(void* vendor, const char* procedure, CallData& cd);

#ifdef KORVANE_PLUGIN_TESTING
// Test build only: forget the cached procedure handler.
void reset_for_tests();
#endif

}  // namespace vendor_api
