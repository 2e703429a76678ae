#pragma once
// The test builds' own update signing key: korvane-dev and the test programs accept releases it
// signs (and loopback http downloads); the application never does.
#include "self_update/signature.h"

#include <string>

namespace test_support {

// The developer's key, the test key, and http from 127.0.0.1.
self_update::Trust update_test_trust();
// Base64 signatures of a digest (64 hexadecimal digits): by the test key, and by a key of its
// own that nobody trusts.
std::string update_test_signature(const std::string& sha256_hex);
std::string update_foreign_signature(const std::string& sha256_hex);

}  // namespace test_support
