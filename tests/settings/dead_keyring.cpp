// No test of this program may reach the developer's own keyring: the session bus address
// points at nothing before anything asks for it, so the credential store answers that no
// Secret Service is there (the keyring tests run in tests/credentials, in a private session).
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DeadKeyring : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvane-test-bus", 1);
        ::unsetenv("DISPLAY");
    }
};

const auto* const dead_keyring = ::testing::AddGlobalTestEnvironment(new DeadKeyring);

}  // namespace
