// Pointing browser sources at pages against a scripted obs-websocket server: what reaches OBS, what
// is refused and how the guest pages go through the same road.
#include "obs/browser_url.h"
#include "obs/guest_sources.h"
#include "obs/shots/input_settings.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

using namespace test_support;
using Json = nlohmann::json;
namespace ue = obs::ui_event;

namespace {

// The server outlives the connection: connected is declared after it and so goes first. Tests call
// the handle, then read the server's log for what was sent and the handle's messages for what was
// refused.
struct BrowserUrl : ::testing::Test {
    FakeObsServer obs;
    ConnectedHandle connected;

    // The answer is scripted before connecting, so no settings request can meet a server that
    // doesn't know it.
    void SetUp() override {
        obs.on("SetInputSettings", [](const Json&) { return FakeReply::ok(); });
        connected = connect_scripted_handle(obs);
    }
    // The "url" of each SetInputSettings so far, after waiting for `n` of them.
    std::vector<std::string> urls_sent(std::size_t n) {
        // The outcome of the wait is not checked here; if requests are missing after 5 s, the list
        // is short and the caller's size check fails.
        obs.wait_for_requests(n, std::chrono::seconds(5), "SetInputSettings");
        std::vector<std::string> urls;
        for (const auto& r : obs.requests_of("SetInputSettings")) {
            // The fallback is false, so a request without overlay fails as well. Without overlay,
            // OBS would reset the source's other settings to their defaults.
            EXPECT_EQ(r.data.value("overlay", false), true) << "the other settings stay";
            urls.push_back(r.data["inputSettings"].value("url", ""));
        }
        return urls;
    }
};

}  // namespace

// An address without a scheme is trimmed and gets https; other schemes than http and https are
// refused, with about:blank as the exception.
TEST_F(BrowserUrl, OnlyWebAndKorvanesOwnPagesReachOBS) {
    struct Case {
        std::string address;
        std::optional<std::string> sent;  // none: refused
    };
    const std::vector<Case> cases = {
        {"https://guests.example/view?room=r&solo", "https://guests.example/view?room=r&solo"},
        {"http://127.0.0.1:8080/page", "http://127.0.0.1:8080/page"},
        {"  guests.example/view  ", "https://guests.example/view"},
        {"about:blank", "about:blank"},
        {"file:///etc/passwd", std::nullopt},
        {"ftp://files.example/a", std::nullopt},
        {"chrome://settings", std::nullopt},
    };
    // The server's log grows over all cases, so this counts the addresses accepted so far and not
    // those of one case.
    std::size_t expected_requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        connected.handle->set_browser_url("Guest page", c.address);
        if (c.sent) {
            ++expected_requests;
            auto urls = urls_sent(expected_requests);
            ASSERT_EQ(urls.size(), expected_requests);
            EXPECT_EQ(urls.back(), *c.sent);
            EXPECT_EQ(obs.requests_of("SetInputSettings").back().data["inputName"], "Guest page");
        } else {
            // Waiting for the error first gives the refusal time to finish; only then does the
            // unchanged request count below show that nothing was sent.
            auto seen = connected.collect_until([](const auto& events) { return !events_of<ue::Error>(events).empty(); },
                                                std::chrono::seconds(5));
            auto errors = events_of<ue::Error>(seen);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].text.starts_with("\"Guest page\": web address \"")) << errors[0].text;
            EXPECT_NE(errors[0].text.find("only http and https pages are shown"), std::string::npos) << errors[0].text;
            EXPECT_EQ(obs.requests_of("SetInputSettings").size(), expected_requests) << "nothing sent";
        }
    }
}

TEST_F(BrowserUrl, AGuestPageParksOnTheBlankPageAndComesBackToItsLink) {
    const obs::ShotId shot{7};
    // No link means the page is parked: about:blank goes to OBS and the shot is marked as blanked.
    obs::set_guest_page(*connected.handle, shot, "shot-guest", std::nullopt);
    EXPECT_TRUE(obs::page_blanked(shot));
    // The link has no scheme and comes out with https in front, so guest links get the same
    // treatment as addresses typed by hand.
    obs::set_guest_page(*connected.handle, shot, "shot-guest", "guests.example/view?view=abc&solo");
    // A real link has to clear the mark again, or the shot would go on counting as parked.
    EXPECT_FALSE(obs::page_blanked(shot));
    EXPECT_EQ(urls_sent(2), (std::vector<std::string>{"about:blank", "https://guests.example/view?view=abc&solo"}));

    // A link that isn't a web page is refused by name and never sent.
    obs::set_guest_page(*connected.handle, shot, "shot-guest", "file:///home/someone/secret.html");
    auto seen = connected.collect_until([](const auto& events) { return !events_of<ue::Error>(events).empty(); },
                                        std::chrono::seconds(5));
    ASSERT_EQ(events_of<ue::Error>(seen).size(), 1u);
    EXPECT_TRUE(events_of<ue::Error>(seen)[0].text.starts_with("\"shot-guest\": ")) << events_of<ue::Error>(seen)[0].text;
    // Still the two requests from before: the refused link didn't even park the page again.
    EXPECT_EQ(obs.requests_of("SetInputSettings").size(), 2u);
}

TEST(BrowserUrlUnconnected, SendsNothingAndSaysNothing) {
    // A handle that was never connected. Pointing a source at a page is then dropped without an
    // error message, even for a good address.
    auto [handle, events] = obs::ObsHandle::create();
    handle->set_browser_url("Guest page", "https://guests.example/");
    EXPECT_TRUE(events->drain().empty());
}
