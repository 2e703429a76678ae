#pragma once
// The obs-websocket vendor "korvane": every request name with its handler, in the order
// post-load registers them.
#include <obs.h>

#include <span>

namespace vendor {

struct Request {
    const char* name;
    void (*handler)(obs_data_t* request, obs_data_t* reply, void* priv);
};

// All 40 requests.
std::span<const Request> requests();

// Registers every request on the vendor, logging each outcome; a refused one is not retried.
void register_requests(void* vendor_handle);

}  // namespace vendor
