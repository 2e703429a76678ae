// A limiting-cause row of the Stream Health Report: the word for each cause byte (never empty,
// "OK" for anything but the three causes), drawn before the finding on one row.
#include "app/going_live/limit_cause_row.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

TEST(LimitCauseRow, EachCauseHasItsWordAndTheRowReadsWordThenText) {
    const struct {
        std::uint8_t cause;
        const char* word;
    } cases[] = {{0, "OK"}, {1, "OK"}, {2, "GPU"}, {3, "Encoder"}, {4, "Network"}, {5, "OK"}, {255, "OK"}};
    for (const auto& c : cases) EXPECT_STREQ(app::limit_cause_word(c.cause), c.word) << int(c.cause);

    app_test::Headless shared;
    PanelRunner runner(600, 200, std::nullopt, false);
    app::ui::Recorder drawn;
    runner.frame([] { app::limit_cause_row("Lost 4.0% of frames rendering", ImVec4(0.86f, 0.24f, 0.24f, 1), 2); }, drawn);
    EXPECT_EQ(drawn.labels("text"), (std::vector<std::string>{"GPU", "Lost 4.0% of frames rendering"}));
}
