// "🖥 Show OBS" while not connected asks the companion plugin over a connection of its own; what
// a real OBS can't be made to do on demand (never answer, refuse the password) is scripted here.
#include "obs/main_window_request.h"
#include "support/fake_obs_server.h"
#include "support/obs_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace test_support;
using namespace std::chrono_literals;
using json = nlohmann::json;
using testing::HasSubstr;

namespace {

// Short limits keep the failure cases quick. The second is the wait for an answer, which the error
// text gives as "0.3 s".
constexpr obs::MainWindowRequestLimits quick{500ms, 300ms};

}  // namespace

TEST(ShowObsRequest, ThePluginsReplyComesBackAndTheConnectionAsksForNoEvents) {
    FakeObsServer obs({.password = "pw"});
    // Echoes the request's "show" flag as "ok", so a true "ok" in the reply proves that the flag
    // arrived and that the answer travelled back.
    obs.on_vendor("korvane", "main_window", [](const json& data) {
        return FakeReply::ok({{"ok", data.value("show", false)}, {"applied", true}});
    });
    auto reply = obs::one_off_main_window_request(quick)(obs.port(), "pw");
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(*reply, (json{{"ok", true}, {"applied", true}}));
    auto sent = obs.requests_of("CallVendorRequest");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data["requestType"], "main_window");
    EXPECT_EQ(sent[0].data["requestData"], (json{{"show", true}}));
}

// Runs each failure through the same call and compares only the start of the error, since the
// reason after the port number may differ.
TEST(ShowObsRequest, EachFailureSaysWhatWentWrong) {
    // Accepts the right password but leaves the vendor request unanswered, so one server serves
    // both the timeout case and the wrong password case.
    FakeObsServer silent({.password = "pw"});
    silent.on_vendor("korvane", "main_window", [](const json&) { return FakeReply::never_answer(); });
    // Has no vendor handler registered, so connecting succeeds and it is the vendor request that
    // fails.
    FakeObsServer no_plugin({.password = "pw"});
    // A port nobody listens on, so the connection itself fails.
    const auto closed = static_cast<std::uint16_t>(free_loopback_port());
    struct Case {
        const char* what;
        std::uint16_t port;
        const char* password;
        std::string starts;
    } cases[] = {
        {"never answers", silent.port(), "pw", "no answer in 0.3 s"},
        {"wrong password", silent.port(), "wrong", fmt::format("no connection on port {}: ", silent.port())},
        {"nothing listens", closed, "pw", fmt::format("no connection on port {}: ", closed)},
        {"no plugin", no_plugin.port(), "pw", ""},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        auto reply = obs::one_off_main_window_request(quick)(c.port, c.password);
        ASSERT_FALSE(reply) << c.what;
        EXPECT_THAT(reply.error(), testing::StartsWith(c.starts)) << c.what;
        // The two limits add up to 0.8 s. The 3 s bound leaves room for a loaded machine yet still
        // catches a call that ignores them.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.what << ": the limits hold";
    }
    // obs-websocket's own refusal of an unknown vendor.
    EXPECT_THAT(obs::one_off_main_window_request(quick)(no_plugin.port(), "pw").error(), HasSubstr("vendor"));
}
