// The real-OBS harness itself: OBS under Xvfb answers the obs-websocket handshake.
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

using namespace test_support;
using namespace std::chrono_literals;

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

// An OBS that crashes mid-program is explained by the test that saw it end: how it ended, where
// it stopped and what its log says, between the lines the failure summary prints whole.
TEST(ObsHarness, AnOBSThatCrashedIsReportedOnceWithWhereItStopped) {
    ObsInstance obs;
    ASSERT_EQ(::kill(obs.pid(), SIGSEGV), 0);
    const auto pid = std::to_string(obs.pid());
    // Left unreaped for the report to find, once its core is written. The main thread shows as a
    // zombie while OBS's other threads are still ending, which on a loaded machine takes a while:
    // wait until the whole process can be reaped, without reaping it.
    ASSERT_TRUE(eventually([&] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(obs.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == obs.pid();
    }, 60s));

    testing::internal::CaptureStderr();
    ObsInstance::report_those_that_ended();
    ObsInstance::report_those_that_ended();
    const auto said = testing::internal::GetCapturedStderr();

    const auto header = "=== OBS (pid " + pid + ") ended by itself with signal 11";
    EXPECT_EQ(said.find(header), said.rfind(header)) << said;
    ASSERT_NE(said.find(header), std::string::npos) << said;
    EXPECT_NE(said.find("OBS's log ends:"), std::string::npos) << said;
    EXPECT_NE(said.find("=== end of what OBS (pid " + pid + ") left"), std::string::npos) << said;
    if (said.find("Where OBS stopped") != std::string::npos) EXPECT_NE(said.find("#0 "), std::string::npos) << said;
}
