#pragma once
// obs-websocket's challenge-response authentication: the password itself never crosses the wire.
#include <string>

namespace obsws {

// base64(sha256(base64(sha256(password + salt)) + challenge))
std::string auth_string(const std::string& password, const std::string& salt, const std::string& challenge);

}  // namespace obsws
