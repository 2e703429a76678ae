// Korvane's own OBS stopped for 20 s (SIGSTOP) with a TAKE on its way (Debian's OBS 29 under
// Xvfb, in a home of the test's own): the connection stays up, yet within a few seconds the
// operator is told that OBS isn't answering, a TAKE pressed then isn't sent, and once OBS runs
// again and the TAKE that ran out of time is behind it, Korvane's Program and Preview are what
// OBS shows.
#include "app_on_private_obs.h"

#include <gtest/gtest.h>
#include <signal.h>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;

namespace {


bool drawn_starting(const app::ui::Recorder& drawn, std::string_view start) {
    for (const auto& label : drawn.labels())
        if (label.starts_with(start)) return true;
    return false;
}

}  // namespace

TEST(FrozenObs, TheOperatorIsToldTakeWaitsAndTheStagingsFollowOBSAfterwards) {
    PrivateObsHome home;
    Korvane korvane;
    auto& app = *korvane.app;
    ASSERT_TRUE(korvane.connect()) << "never connected";
    auto& show = app.show();
    const auto shots = red_on_air_green_in_preview(korvane);
    ASSERT_TRUE(shots);
    const auto red = shots->red, green = shots->green;
    auto obs = behind_korvanes_back();

    const auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    ::kill(*obs_pid, SIGSTOP);
    const auto stopped_at = std::chrono::steady_clock::now();
    // Pressed before anything could tell: it waits in OBS's queue and runs out of time there.
    app.staging().take_pressed();
    const auto takes = app.staging().take_state().take_count;

    ASSERT_TRUE(korvane.frames_until([&] { return !app.obs_connection_desk().obs_view().answering(); }, 12s))
        << "OBS's silence went unnoticed";
    EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, 9s);
    EXPECT_TRUE(said(app, "⚠ OBS isn't answering"));
    korvane.ui.frame(app);
    EXPECT_TRUE(drawn_starting(korvane.ui.drawn, "⚠ OBS NOT ANSWERING")) << "the banner doesn't say it";
    EXPECT_FALSE(korvane.ui.drawn.has("● OBS Connected"));
    EXPECT_TRUE(drawn_starting(korvane.ui.drawn, "● OBS not answering"));
    app.staging().take_pressed();
    EXPECT_EQ(app.staging().take_state().take_count, takes) << "a TAKE went to an OBS that doesn't answer";
    EXPECT_TRUE(said(app, "⚠ OBS isn't answering: the TAKE wasn't sent."));

    korvane.frames_until([&] { return std::chrono::steady_clock::now() - stopped_at >= 20s; }, 25s);
    ::kill(*obs_pid, SIGCONT);
    ASSERT_TRUE(korvane.frames_until([&] { return app.obs_connection_desk().obs_view().answering(); }, 30s)) << "OBS never answered again";
    EXPECT_TRUE(said(app, "OBS is answering again"));
    EXPECT_TRUE(said(app, "OBS didn't answer a scene change in time")) << "the TAKE didn't run out of time";

    // Whatever OBS carried out of the TAKE, Korvane's Program and Preview are OBS's.
    ObsRows shown;
    EXPECT_TRUE(korvane.frames_until(
        [&] {
            shown = obs_rows(obs, show);
            return rows_of(show.program(), show) == shown.program &&
                   rows_of(show.preview(), show) == shown.preview;
        },
        30s))
        << "OBS shows " << (shown.program[0] == red ? "Red" : shown.program[0] == green ? "Green" : "nothing")
        << " on Program, Korvane " << (show.program().rows[0] == red ? "Red" : show.program().rows[0] == green ? "Green" : "nothing");
    korvane.frames_until([] { return false; }, 3s);
    shown = obs_rows(obs, show);
    EXPECT_EQ(rows_of(show.program(), show), shown.program) << "Program drifted again";
    EXPECT_EQ(rows_of(show.preview(), show), shown.preview) << "Preview drifted again";
}
