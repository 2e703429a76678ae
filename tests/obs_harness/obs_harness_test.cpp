// The real-OBS harness itself: OBS under Xvfb answers the obs-websocket handshake.
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

using namespace test_support;

TEST(ObsHarness, IdentifiesWithThePasswordAndGetsTheVersion) {
    auto& obs = ObsInstance::shared();
    ObsTestClient client(obs.port(), obs.password());
    EXPECT_EQ(client.negotiated_rpc_version(), 1);
    auto version = client.call("GetVersion");
    EXPECT_TRUE(version["obsVersion"].get<std::string>().starts_with("29.")) << version.dump();
    EXPECT_TRUE(version["obsWebSocketVersion"].get<std::string>().starts_with("5.")) << version.dump();
}

TEST(ObsHarness, RefusesAWrongPassword) {
    auto& obs = ObsInstance::shared();
    EXPECT_THROW(ObsTestClient(obs.port(), "wrong password"), std::exception);
}
