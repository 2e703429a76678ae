// The banner's shared editors: the backing choice and what it hands back, the picture strip's
// thumbnail heights and pick, the font rows over a title style, and the Library's pictures.
#include "app/harness/panel_runner.h"
#include "app/library/banner_pictures.h"
#include "app/ui/banner_editors.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

TEST(BannerEditors, TheBackingChoiceHandsBackANewBackingAndChangesAnOldOneInPlace) {
    app_test::Headless context;
    PanelRunner runner(800, 400, std::nullopt, false);
    app::ui::Recorder drawn;
    std::optional<show::BannerLook> look;
    app::BackingChoice choice{};
    // The answer is overwritten in every frame, while look is reached by reference, so a change
    // made in place shows in look and not in the answer.
    auto body = [&] { choice = app::backing_choice_row(look, ""); };
    runner.frame(body, drawn);
    ASSERT_NE(drawn.find("None"), nullptr);
    EXPECT_TRUE(drawn.find("None")->selected) << "no backing: None";
    drawn.press.insert("Colour");
    runner.frame(body, drawn);
    // Without a backing there is nothing to change in place, so the row only answers NewColour and
    // leaves look empty.
    EXPECT_EQ(choice, app::BackingChoice::NewColour);
    EXPECT_FALSE(look) << "nothing else changes";

    look = show::BannerLook{};
    look->bg = show::BannerBg::Graphic;
    runner.frame(body, drawn);
    EXPECT_NE(drawn.find("pick one below"), nullptr) << "a picture backing without its picture";
    drawn.press.insert("Colour");
    runner.frame(body, drawn);
    // An existing backing turns to a colour directly and the answer is Unchanged. The answer
    // matters only when a backing has to be made or removed.
    EXPECT_EQ(choice, app::BackingChoice::Unchanged);
    EXPECT_EQ(look->bg, show::BannerBg::Color);
    drawn.press.insert("None");
    runner.frame(body, drawn);
    EXPECT_EQ(choice, app::BackingChoice::RemoveBacking);
}

// The middle case fits a thumbnail 120 wide: 1200 by 240 is five to one, giving 24. The same width
// gives 4000 by 200 a height of 6, raised to 12, and 100 by 400 a height of 480, cut to 34. A
// picture of no size gets the lower limit.
TEST(BannerEditors, ThumbnailsAreHeldBetweenTwelveAndThirtyFourAndTheSelectedPictureIsNotPickedAgain) {
    EXPECT_FLOAT_EQ(app::banner_thumbnail_height(4000, 200), 12);
    EXPECT_FLOAT_EQ(app::banner_thumbnail_height(100, 400), 34);
    EXPECT_FLOAT_EQ(app::banner_thumbnail_height(0, 0), 12);
    EXPECT_FLOAT_EQ(app::banner_thumbnail_height(1200, 240), 24);

    app_test::Headless context;
    PanelRunner runner(800, 400, std::nullopt, false);
    app::ui::Recorder drawn;
    const std::vector<app::BannerPictureEntry> pictures{{std::nullopt, "/m/a.png", "Gold band"},
                                                        {std::nullopt, "/m/b.png", "Blue band"}};
    std::optional<std::string> pick;
    // The strip marks the selected picture by its path and labels the tiles by name. A pick hands
    // back the path.
    auto body = [&] { app::banner_picture_strip(pictures, std::string("/m/a.png"), pick); };
    drawn.press.insert("Gold band");
    runner.frame(body, drawn);
    EXPECT_FALSE(pick) << "the selected one";
    EXPECT_TRUE(drawn.find("Gold band")->selected);
    drawn.press.insert("Blue band");
    runner.frame(body, drawn);
    EXPECT_EQ(pick, "/m/b.png");

    const std::vector<app::BannerPictureEntry> none;
    runner.frame([&] { app::banner_picture_strip(none, std::nullopt, pick); }, drawn);
    EXPECT_NE(drawn.find("No banner-shaped picture in this show's Library: drop one on Korvane."), nullptr);
}

TEST(BannerEditors, ABlankFaceShowsNoneAndItsNameFieldAndTheNoteFollowsAFaceOutsideTheMenu) {
    app_test::Headless context;
    PanelRunner runner(800, 400, std::nullopt, false);
    app::ui::Recorder drawn;
    show::TitleStyle style;
    // Three spaces count as no face at all, so the menu reads "(none)" and the free name field is
    // offered.
    style.face = "   ";
    runner.frame([&] { app::font_picker(style, std::string("Centred")); }, drawn);
    ASSERT_NE(drawn.find("title_font_face"), nullptr);
    EXPECT_EQ(drawn.find("title_font_face")->value, "(none)");
    EXPECT_NE(drawn.find("font name"), nullptr) << "blanks are no menu font";
    EXPECT_NE(drawn.find("Centred"), nullptr);
    style.face = "Georgia";
    runner.frame([&] { app::font_picker(style, std::nullopt); }, drawn);
    EXPECT_EQ(drawn.find("font name"), nullptr);
    EXPECT_EQ(drawn.find("Centred"), nullptr);
    EXPECT_NE(drawn.find("Bold"), nullptr);
}

TEST(BannerEditors, OtherLibraryPicturesLeaveOutTheCurrentOneAndEverythingButPictures) {
    std::vector<library::MediaEntry> listing(3);
    listing[0].path = "/m/a.png", listing[0].name = "a", listing[0].kind = media::MediaKind::Picture;
    listing[1].path = "/m/clip.mp4", listing[1].name = "clip", listing[1].kind = media::MediaKind::Video;
    listing[2].path = "/m/b.png", listing[2].name = "b", listing[2].kind = media::MediaKind::Picture;
    // The current picture is matched by its path and the clip drops out by its kind, which leaves
    // only b. With no current picture both pictures stay.
    const auto others = app::other_library_pictures(listing, std::string("/m/a.png"));
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].second, "b");
    EXPECT_EQ(app::other_library_pictures(listing, std::nullopt).size(), 2u);
    // Four to one is the limit and still counts: 1200 by 300 is exactly 4, 1199 by 300 just under
    // it. A height of 0 answers false.
    EXPECT_TRUE(app::banner_shaped(1200, 300));
    EXPECT_FALSE(app::banner_shaped(1199, 300));
    EXPECT_FALSE(app::banner_shaped(100, 0));
}

}  // namespace
