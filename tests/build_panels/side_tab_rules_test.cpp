// The side tab a selected shot's kind turns to: a web page's Guests tab only where that tab is
// offered, a title's or scrolling words' stay on Show's Live guest looks, and a shot of the same
// kind as the one before turning the tab only when it doesn't match being a camera.
#include "app/ui/side_tab_for_kind.h"

#include <gtest/gtest.h>

TEST(SideTabRules, EachKindTurnsTheTabItsWayInEachMode) {
    using K = show::SourceType;
    using T = app::SideTab;
    using M = app::AppMode;
    struct Case {
        K kind;
        T current;
        M mode;
        bool guests_tab;
        T turns_to;
    };
    const Case cases[] = {
        {K::Camera, T::Library, M::Build, false, T::Feeds},
        {K::NdiSource, T::Guests, M::Show, true, T::Feeds},
        {K::ScreenCapture, T::Guests, M::Show, true, T::Guests},
        {K::BrowserSource, T::Library, M::Show, true, T::Guests},
        {K::BrowserSource, T::Feeds, M::Build, true, T::Guests},  // a tour's own screens
        {K::BrowserSource, T::Feeds, M::Build, false, T::Library},
        {K::Title, T::Looks, M::Show, true, T::Looks},
        {K::ScrollText, T::Looks, M::Show, true, T::Looks},
        {K::Title, T::Looks, M::Build, false, T::Library},
        {K::Title, T::Feeds, M::Show, true, T::Library},
        {K::Video, T::Looks, M::Show, true, T::Library},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::side_tab_for_kind(c.kind, {c.current, c.mode, c.guests_tab}), c.turns_to)
            << static_cast<int>(c.kind) << " from tab " << static_cast<int>(c.current);

    EXPECT_FALSE(app::same_kind_turns_tab(K::Camera, T::Feeds));
    EXPECT_TRUE(app::same_kind_turns_tab(K::Camera, T::Library));
    EXPECT_FALSE(app::same_kind_turns_tab(K::Video, T::Library));
    EXPECT_TRUE(app::same_kind_turns_tab(K::Video, T::Feeds));
}
