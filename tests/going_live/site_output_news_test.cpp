// The status line's word on site output reports: each change said once, nothing while a fresh
// output may still be connecting.
#include "app/desk_hooks/going_live.h"

#include <gtest/gtest.h>

using app::SiteOutputReport;
using app::SiteOutputState;
using app::StatusText;

namespace {

// One call to site_output_news and what must come of it: `said` is nullopt where the status line
// stays silent, and `after` is the state the call must leave behind.
struct Step {
    bool in_grace;
    SiteOutputReport report;
    std::optional<StatusText> said;
    SiteOutputState after;
};

const SiteOutputReport down{false, false, 0, ""};
const SiteOutputReport refused{false, false, 0, "connection refused"};
// Differs from `sending` in the byte count alone: 0 bytes keeps the state at None and says
// nothing, 4096 bytes gives "connected".
const SiteOutputReport starting{true, false, 0, ""};
const SiteOutputReport sending{true, false, 4096, ""};
const SiteOutputReport retrying{true, true, 4096, ""};

// A single `state` is carried through all the steps and changed by the calls themselves, so a
// step's result depends on the ones before it. Each run begins at None, as a fresh output does.
void run(const char* what, const std::vector<Step>& steps) {
    SiteOutputState state = SiteOutputState::None;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(app::site_output_news(state, steps[i].in_grace, steps[i].report, "▭ Twitch"), steps[i].said)
            << what << ", step " << i;
        EXPECT_EQ(state, steps[i].after) << what << ", step " << i;
    }
}

}  // namespace

TEST(SiteOutputNews, NotSendingIsSaidOnceAndOnlyAfterTheGrace) {
    run("inactive at 5 s, then at 11 s, then again",
        {{true, down, std::nullopt, SiteOutputState::None},
         {false, down, StatusText{"▭ Twitch isn't sending: the site couldn't be reached", true}, SiteOutputState::Failed},
         {false, down, std::nullopt, SiteOutputState::Failed}});
    run("the plugin's reason is given",
        {{false, refused, StatusText{"▭ Twitch isn't sending: connection refused", true}, SiteOutputState::Failed}});
}

// The last step reports `down` with the grace still on, yet the failure is said at once. The grace
// silences an output still at None; this one has been Connected, so being down is news.
TEST(SiteOutputNews, ConnectedLostAndBackAreEachSaidOnce) {
    run("a connection that drops and comes back",
        {{true, starting, std::nullopt, SiteOutputState::None},
         {true, sending, StatusText{"▭ Twitch connected.", false}, SiteOutputState::Connected},
         {false, sending, std::nullopt, SiteOutputState::Connected},
         {false, retrying, StatusText{"▭ Twitch lost its connection: trying again…", true}, SiteOutputState::Reconnecting},
         {false, retrying, std::nullopt, SiteOutputState::Reconnecting},
         {false, sending, StatusText{"▭ Twitch connected again.", false}, SiteOutputState::Connected},
         {true, down, StatusText{"▭ Twitch isn't sending: the site couldn't be reached", true}, SiteOutputState::Failed}});
}
