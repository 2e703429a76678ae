// The log's "[perf]" line of a slow shot task names the shot as its tile does: a title without a
// name of its own by its words, else by its name.
#include "obs/shots/perf_report.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ShotTaskTimings, ASlowTaskNamesTheShotAsItsTileDoes) {
    struct Case {
        const char* name;
        const char* label;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Good evening", "[perf] create_shot 'Good evening' took "},
        {"Big title", "Big title", "[perf] create_shot 'Big title' took "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto channel = std::make_shared<obs::UiEventChannel>();
        obs::ObsShot shot;
        shot.name = c.name;
        shot.label = c.label;
        obs::report_time(obs::UiEventSender(channel), "create_shot", shot,
                         std::chrono::steady_clock::now() - std::chrono::milliseconds(300));
        const auto events = channel->drain();
        ASSERT_EQ(events.size(), 1u);
        const auto* log = std::get_if<obs::ui_event::Log>(&events[0]);
        ASSERT_TRUE(log);
        EXPECT_TRUE(log->text.starts_with(c.expected)) << log->text;
    }
}

}  // namespace
