// The Library filter menu's chips, by kind and by shape: a click adds a value that is off and
// takes out every copy of one that is on; the chips keep the order of their counts.
#include "app/harness/panel_runner.h"
#include "app/library/filter_chips.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterChips, AClickAddsOrTakesOutEveryCopyAndChipsKeepTheirOrder) {
    app_test::Headless context;
    PanelRunner runner{500, 200, std::nullopt, false};
    app::ui::Recorder drawn;
    using media::MediaKind;
    const std::vector<std::pair<MediaKind, std::size_t>> kinds = {{MediaKind::Video, 3}, {MediaKind::Picture, 1}};
    std::vector<MediaKind> chosen = {MediaKind::Picture, MediaKind::Audio, MediaKind::Picture};
    const std::vector<std::pair<std::string, std::size_t>> shapes = {{"16:9", 4}, {"9:16", 2}};
    std::vector<std::string> selection = {"9:16", "4:3", "9:16"};
    auto frame = [&](std::set<std::string> press) {
        drawn.press = std::move(press);
        runner.frame(
            [&] {
                app::ui::media_kind_chips(kinds, chosen);
                app::ui::filter_toggle_list(shapes, selection);
            },
            drawn);
    };
    frame({});
    ASSERT_GE(drawn.items.size(), 4u);
    EXPECT_EQ(drawn.items[0].label, "Video 3") << "the counts' order, not the filter's";
    EXPECT_EQ(drawn.items[1].label, "Picture 1");
    EXPECT_FALSE(drawn.items[0].selected);
    EXPECT_TRUE(drawn.items[1].selected);
    frame({"Picture 1", "9:16 2"});
    EXPECT_EQ(chosen, (std::vector<MediaKind>{MediaKind::Audio})) << "both copies go";
    EXPECT_EQ(selection, (std::vector<std::string>{"4:3"}));
    frame({"Video 3", "16:9 4"});
    frame({"Video 3"});
    EXPECT_EQ(chosen, (std::vector<MediaKind>{MediaKind::Audio})) << "twice leaves it as it was";
    EXPECT_EQ(selection, (std::vector<std::string>{"4:3", "16:9"}));
    drawn.items.clear();
    runner.frame([&] { app::ui::filter_toggle_list({}, selection); }, drawn);
    EXPECT_TRUE(drawn.items.empty()) << "no choices, nothing drawn";
}

}  // namespace
