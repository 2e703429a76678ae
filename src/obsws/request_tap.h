#pragma once
// An observer of every request this process sends to OBS (its type and its data), for the
// developer tool to print what a scripted run asked of OBS. None by default. It is called on
// the connection's thread, before the request leaves, and must not block.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace obsws {

using RequestTap = std::function<void(const std::string& type, const nlohmann::json& data)>;
void set_request_tap(RequestTap tap);
// Hands one request to the observer, when there is one.
void tap_request(const std::string& type, const nlohmann::json& data);
// Whether an observer is set: a request whose data would have to be built for it asks first.
bool requests_tapped();

}  // namespace obsws
