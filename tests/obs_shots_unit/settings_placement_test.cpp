// Input settings and placement arithmetic of shot sources: pure rules, no OBS.
#include "obs/shots/input_settings.h"
#include "obs/shots/look.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/placement.h"
#include "obs/shots/sound.h"

#include <gtest/gtest.h>

using Json = nlohmann::json;

TEST(ShotInputSettings, MediaColourAndTitles) {
    obs::ObsShot video;
    video.source_type = show::SourceType::Video;
    video.source_ref = "/m/clip.mp4";
    video.looping = true;
    video.hold_last_frame = true;
    // clear_on_media_end is the opposite of hold_last_frame: to hold the last picture, OBS must
    // not clear it at the end.
    EXPECT_EQ(*obs::shot_input_settings(video, "ffmpeg_source", {}),
              (Json{{"local_file", "/m/clip.mp4"}, {"looping", true}, {"clear_on_media_end", false}}));

    obs::ObsShot colour;
    colour.source_type = show::SourceType::Image;
    colour.image_mode = show::ImageMode::SolidColor;
    colour.solid_color = {255, 128, 0};
    // Fractions of the canvas size are cut off, not rounded: 1920.7 gives 1920.
    auto settings = *obs::shot_input_settings(colour, "color_source_v3", {1920.7f, 1080.2f});
    // The colour is packed as alpha, blue, green, red from the highest byte down. Red 255, green
    // 128 and blue 0 with full alpha give FF 00 80 FF; swapping red and blue would give another
    // colour.
    EXPECT_EQ(settings["color"].get<std::uint32_t>(), 0xFF0080FFu);
    EXPECT_EQ(settings["width"], 1920);
    EXPECT_EQ(settings["height"], 1080);

    obs::ObsShot title;
    title.source_type = show::SourceType::Title;
    title.source_ref = "Welcome";
    title.title_style.bold = true;
    auto text = *obs::shot_input_settings(title, "text_ft2_source_v2", {});
    EXPECT_EQ(text["text"], "Welcome");
    EXPECT_EQ(text["font"]["style"], "Bold");
    // The style is sent twice, as a word and as a flag, and both must agree: bold sets flag 1, and
    // neither bold nor italic leaves 0.
    EXPECT_EQ(text["font"]["flags"], 1);
    EXPECT_EQ(text["color1"], 0xFFFFFFFFu);
    title.title_style.bold = false;
    title.title_style.italic = true;
    EXPECT_EQ(obs::title_text_settings(title, "x", "text_gdiplus_v2")["font"]["style"], "Italic");
    EXPECT_EQ(obs::title_text_settings(title, "x", "text_gdiplus_v2")["outline_size"], 4);
    title.title_style.italic = false;
    EXPECT_EQ(obs::title_text_settings(title, "x", "text_ft2_source_v2")["font"]["flags"], 0);

    obs::ObsShot lower;
    lower.source_type = show::SourceType::LowerThird;
    // A lower third gets no settings from this function even when a text kind is passed.
    EXPECT_FALSE(obs::shot_input_settings(lower, "text_ft2_source_v2", {}));
}

TEST(ShotInputSettings, CapturesCamerasAndDevicesUseTheKindsOwnKeys) {
    obs::ObsShot camera;
    camera.source_type = show::SourceType::Camera;
    camera.source_ref = "/dev/video0";
    // The camera's own sound is switched off in the same settings that choose the device.
    EXPECT_EQ(*obs::shot_input_settings(camera, "v4l2_input", {}),
              (Json{{"device_id", "/dev/video0"}, {"enable_audio", false}}));
    EXPECT_EQ((*obs::shot_input_settings(camera, "av_capture_input_v2", {}))["device"], "/dev/video0");

    obs::ObsShot screen;
    screen.source_type = show::SourceType::ScreenCapture;
    screen.capture_mode = show::CaptureMode::Window;
    // Window capture without a chosen window gives no settings at all, which differs from the
    // empty object that the PipeWire kinds get below.
    EXPECT_FALSE(obs::shot_input_settings(screen, "xcomposite_input", {}));
    // The window text has three parts with line breaks between them and must reach OBS unchanged.
    screen.capture_window = "12\r\nEditor\r\nedit";
    EXPECT_EQ(*obs::shot_input_settings(screen, "xcomposite_input", {}), (Json{{"capture_window", "12\r\nEditor\r\nedit"}}));
    // This kind serves both displays and windows, so its settings need a type beside the target; 1
    // goes with a window.
    EXPECT_EQ(*obs::shot_input_settings(screen, "screen_capture", {}), (Json{{"type", 1}, {"window", "12\r\nEditor\r\nedit"}}));
    screen.capture_mode = show::CaptureMode::Display;  // no display chosen: the window settings
    EXPECT_EQ(*obs::shot_input_settings(screen, "screen_capture", {}), (Json{{"type", 1}, {"window", "12\r\nEditor\r\nedit"}}));
    screen.capture_display = 1;
    // The window chosen earlier is still in the shot, but a display capture with a display number
    // sends only that number.
    EXPECT_EQ(*obs::shot_input_settings(screen, "xshm_input", {}), (Json{{"screen", 1}}));
    // PipeWire's captures are pointed by the desktop's own dialog: nothing of ours to send.
    EXPECT_EQ(*obs::shot_input_settings(screen, "pipewire-desktop-capture-source", {}), Json::object());
    // Even with neither window nor mode to go by, the PipeWire window kind answers with an empty
    // object instead of refusing.
    screen.capture_window.reset();
    screen.capture_mode = show::CaptureMode::Window;
    EXPECT_EQ(*obs::shot_input_settings(screen, "pipewire-window-capture-source", {}), Json::object());

    obs::ObsShot mic;
    mic.source_type = show::SourceType::Audio;
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    mic.source_ref = "alsa_input.usb";
    EXPECT_EQ(*obs::shot_input_settings(mic, "pulse_input_capture", {}), (Json{{"device_id", "alsa_input.usb"}}));

    obs::ObsShot scroll;
    scroll.source_type = show::SourceType::ScrollText;
    EXPECT_FALSE(obs::shot_input_settings(scroll, "browser_source", {}));
}

TEST(ShotInputSettings, WebPagesLoadOnlyWebAddressesInTheirFrame) {
    // Sizes are held within limits on each axis by itself: 500 is raised to 640 and 5000 lowered
    // to 3840, while the other value of each pair stays. The shape of the frame may change by
    // this.
    EXPECT_EQ(obs::web_page_frame_size({1280, 500}), (std::pair<std::uint32_t, std::uint32_t>{1280, 640}));
    EXPECT_EQ(obs::web_page_frame_size({5000, 2000}), (std::pair<std::uint32_t, std::uint32_t>{3840, 2000}));
    EXPECT_EQ(obs::normalise_url("  example.com/page "), "https://example.com/page");
    EXPECT_EQ(obs::normalise_url(" http://example.com "), "http://example.com");
    // Nothing entered stays empty, so it can be told apart from a refused address, which becomes
    // about:blank.
    EXPECT_EQ(obs::normalise_url("   "), "");
    // Show files may come from anywhere: other schemes never reach OBS's browser.
    EXPECT_EQ(obs::normalise_url("file:///etc/passwd"), "about:blank");
    EXPECT_EQ(obs::normalise_url("javascript://alert(1)"), "about:blank");
    EXPECT_TRUE(obs::web_address_refusal("file:///etc/passwd"));
    // File addresses pass only below the folders set here. The list is kept between calls, so the
    // test empties it again afterwards.
    obs::set_generated_page_folders({"/data/korvane/scroll_pages"});
    EXPECT_EQ(obs::normalise_url("file:///data/korvane/scroll_pages/a.html"), "file:///data/korvane/scroll_pages/a.html");
    // This address begins with the permitted folder but climbs out of it through the two .. parts.
    // Comparing the beginnings alone would let it through.
    EXPECT_EQ(obs::normalise_url("file:///data/korvane/scroll_pages/../../x.html"), "about:blank");
    obs::set_generated_page_folders({});

    obs::ObsShot page;
    page.id[0] = 7;
    page.source_type = show::SourceType::BrowserSource;
    page.source_ref = "https://guests.example/?room=r1&view=abc&solo";
    auto settings = *obs::shot_input_settings(page, "browser_source", {1920, 1080});
    EXPECT_EQ(settings["url"], page.source_ref);
    EXPECT_EQ(settings["width"], 1920);
    // The guest is found by the view value in the address, here abc. Marking it portrait swaps the
    // frame from 1920 × 1080 to 1080 × 1920 without any change to the shot.
    obs::set_guest_portrait("abc", true);
    settings = *obs::shot_input_settings(page, "browser_source", {1920, 1080});
    EXPECT_EQ(settings["width"], 1080);
    EXPECT_EQ(settings["height"], 1920);
    obs::set_guest_portrait("abc", false);
    // Blanking goes by shot id and leaves source_ref alone, so the page's own address returns once
    // it is lifted. Like the portrait mark it outlives the call and must be undone.
    obs::set_page_blanked(page.id, true);
    EXPECT_EQ((*obs::shot_input_settings(page, "browser_source", {}))["url"], "about:blank");
    obs::set_page_blanked(page.id, false);
}

TEST(PlacementMath, CropsForZoomFractionsAndFill) {
    // A 1440 × 1080 source in a full 16:9 frame loses 135 at top and bottom.
    EXPECT_EQ(obs::fill_crop({}, {1440, 1080}, 1920, 1080), (show::Crop{0, 0, 135, 135}));
    EXPECT_EQ(obs::fill_crop({}, {1920, 1080}, 1920, 1080), (show::Crop{}));
    // Crops are ordered left, right, top, bottom. A square box shows 1080 of the 1920 columns, so
    // 840 go, 420 on each side.
    EXPECT_EQ(obs::fill_crop({}, {1920, 1080}, 500, 500), (show::Crop{420, 420, 0, 0}));
    // At zoom 2 half of each side stays visible, 960 × 540. The other half is shared out by the
    // position, evenly at 0.5.
    EXPECT_EQ(obs::zoom_crop({}, {1920, 1080}, 2.0f, 0.5f, 0.5f), (show::Crop{480, 480, 270, 270}));
    // The result is the 960 × 540 window of zoom 2, not the 640 × 360 that a factor of 3 would
    // leave. Position 0, 0 keeps the top left corner, so the whole cut falls on the right and
    // bottom.
    EXPECT_EQ(obs::zoom_crop({}, {1920, 1080}, 3.0f, 0.0f, 0.0f), (show::Crop{0, 960, 0, 540}));
    EXPECT_EQ(obs::fraction_crop({0.1f, 0.1f, 0.1f, 0.1f}, {1000, 500}), (show::Crop{100, 100, 50, 50}));
    // A negative fraction counts as 0 instead of adding to the picture.
    EXPECT_EQ(obs::fraction_crop({0.25f, 0.25f, -1.0f, 0.0f}, {1000, 500}), (show::Crop{250, 250, 0, 0}));
    EXPECT_EQ(obs::nearest_u32(-3.0), 0u);
    EXPECT_EQ(obs::nearest_u32(2.5), 3u);
    // Values past the largest 32-bit number stop at it, and NaN gives 0. Converting either
    // straight to an unsigned integer is undefined in C++.
    EXPECT_EQ(obs::nearest_u32(1e12), 4294967295u);
    EXPECT_EQ(obs::nearest_u32(std::nan("")), 0u);
    // A 5:4 screen in a 16:9 box is letterboxed, not cut.
    EXPECT_FALSE(obs::screen_fills_box(std::pair{1280.0f, 1024.0f}, 1920, 1080));
    EXPECT_TRUE(obs::screen_fills_box(std::pair{1920.0f, 1080.0f}, 1920, 1080));
    // While the screen's size is unknown it is not treated as filling the box, so nothing gets cut
    // on a guess.
    EXPECT_FALSE(obs::screen_fills_box(std::nullopt, 1920, 1080));
    // Zoom 2 hides half the width. A position of 0.25 puts a quarter of that on the left, 0.125,
    // and the remaining 0.375 on the right.
    auto zoomed = *obs::screen_zoom_fractions(2.0f, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(zoomed.left, 0.125f);
    EXPECT_FLOAT_EQ(zoomed.right, 0.375f);
    EXPECT_FLOAT_EQ(zoomed.top, 0.25f);
    EXPECT_FLOAT_EQ(zoomed.bottom, 0.25f);
    // Positions are first held to 0 to 1: 1.5 acts as 1, with all of the cut on the left, and -0.2
    // as 0, with all of it at the bottom.
    auto clamped = *obs::screen_zoom_fractions(2.0f, 1.5f, -0.2f);
    EXPECT_FLOAT_EQ(clamped.left, 0.5f);
    EXPECT_FLOAT_EQ(clamped.right, 0.0f);
    EXPECT_FLOAT_EQ(clamped.top, 0.0f);
    EXPECT_FLOAT_EQ(clamped.bottom, 0.5f);
    EXPECT_FALSE(obs::screen_zoom_fractions(1.0f, 0.5f, 0.5f));
}

TEST(PlacementMath, TransformRequestsForBoxesTextsAndBands) {
    auto box = show::anchored_box(show::Placement::LowerThird{}, 1920, 1080);
    obs::ItemPlacement band{std::nullopt, box.x, box.y, box.w, box.h, box.anchor, box.crop_to_fill, 5, {}, 0, true, false};
    auto request = obs::transform_request(band);
    const auto& t = request["sceneItemTransform"];
    EXPECT_EQ(request["sceneName"], "Korvane A");
    EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 960.0f);
    EXPECT_FLOAT_EQ(t["positionY"].get<float>(), 972.0f);
    // In OBS's alignment bits 1 is left, 4 top and 8 bottom, and 0 is the centre. 8 alone
    // therefore means bottom centre, and positionY 972 is the band's lower edge.
    EXPECT_EQ(t["alignment"], 8);
    EXPECT_EQ(t["boundsType"], "OBS_BOUNDS_SCALE_OUTER");
    EXPECT_EQ(t["boundsAlignment"], 8);
    EXPECT_NEAR(t["boundsHeight"].get<float>(), 194.4f, 0.01f);
    EXPECT_FALSE(t.contains("rotation"));
    // The text is placed by its middle, so half the band's height is taken off its lower edge: 972
    // - 194.4 / 2 = 874.8.
    auto [cx, cy] = obs::band_text_centre(box);
    EXPECT_FLOAT_EQ(cx, 960.0f);
    EXPECT_NEAR(cy, 874.8f, 0.01f);

    // A title in a corner: centred box, scaled, not bounded.
    show::Placement corner = show::Placement::Corner{show::Corner::TopRight, 0.25f, {20.0f, 20.0f}};
    auto centred = obs::centred_box(corner, 1920, 1080);
    EXPECT_EQ(obs::alignment_of(centred.anchor), 0);
    // A quarter of the canvas is 480 × 270. Half of that plus the margin of 20 leads from the
    // corner to the centre, at 1660, 155.
    EXPECT_FLOAT_EQ(centred.x, 1920.0f - 20.0f - 240.0f);
    EXPECT_FLOAT_EQ(centred.y, 20.0f + 135.0f);
    // The leading 0.25 is the scale, which the band above leaves empty because its bounds decide
    // the size. The flag before the last one turns those bounds off.
    obs::ItemPlacement title{0.25f, centred.x, centred.y, centred.w, centred.h, centred.anchor, false, 3, {}, 1, false, false};
    auto title_request = obs::transform_request(title);
    EXPECT_EQ(title_request["sceneName"], "Korvane B");
    EXPECT_EQ(title_request["sceneItemTransform"]["boundsType"], "OBS_BOUNDS_NONE");
    EXPECT_FALSE(title_request["sceneItemTransform"].contains("boundsWidth"));
    EXPECT_FLOAT_EQ(title_request["sceneItemTransform"]["scaleX"].get<float>(), 0.25f);

    // A letterboxed picture on a filled background sits centred in its bounds.
    obs::ItemPlacement filled{std::nullopt, 0, 0, 100, 100, {true, false, true, false}, false, 1, {}, 0, true, true};
    EXPECT_EQ(obs::transform_request(filled)["sceneItemTransform"]["boundsType"], "OBS_BOUNDS_SCALE_INNER");
    // The last flag centres the picture inside its bounds. The item itself keeps its top left
    // anchor, 1 + 4 = 5, so the box doesn't move.
    EXPECT_EQ(obs::transform_request(filled)["sceneItemTransform"]["boundsAlignment"], 0);
    EXPECT_EQ(obs::transform_request(filled)["sceneItemTransform"]["alignment"], 5);
}

TEST(LookArithmetic, RoundedCornerMaskAndInPoint) {
    // The heights follow the box's shape at a width of 1024: 1024 × 194.4 / 1728 = 115.2, rounded
    // to 115.
    EXPECT_EQ(obs::rounded_corner_mask_height(1728.0f, 194.4f), 115u);
    EXPECT_EQ(obs::rounded_corner_mask_height(1800.0f, 300.0f), 171u);
    // The same sum gives about 0.2 here; the height is held at 1 or more, since a mask without
    // rows would be no picture.
    EXPECT_EQ(obs::rounded_corner_mask_height(5000.0f, 1.0f), 1u);
    EXPECT_EQ(obs::in_point_ms(2.5f), 2500);
    EXPECT_EQ(obs::in_point_ms(12.5f), 12500);
    // Zero, NaN and infinity all mean no in point, so no such value is ever turned into
    // milliseconds.
    EXPECT_FALSE(obs::in_point_ms(0.0f));
    EXPECT_FALSE(obs::in_point_ms(std::nanf("")));
    EXPECT_FALSE(obs::in_point_ms(std::numeric_limits<float>::infinity()));
}

TEST(LookArithmetic, LevelAppliesOnlyToWhatWasMeasured) {
    obs::ObsShot shot;
    shot.source_type = show::SourceType::Audio;
    shot.source_ref = "/m/song.flac";
    // The level names another file than the shot plays, so it must not be applied. Once
    // measured_for matches, the first number, -6, is the gain returned.
    shot.level = show::Level{-6.0f, -10.0f, "/m/other.flac"};
    EXPECT_FALSE(obs::shot_level_gain(shot));
    shot.level->measured_for = "/m/song.flac";
    EXPECT_EQ(obs::shot_level_gain(shot), -6.0f);
    shot.source_type = show::SourceType::NdiSource;
    // An NDI source gets no gain although its source_ref still matches the measured text, so the
    // type is checked as well.
    EXPECT_FALSE(obs::shot_level_gain(shot));
    shot.source_type = show::SourceType::Camera;
    shot.mic_device = "/m/song.flac";
    EXPECT_EQ(obs::shot_level_gain(shot), -6.0f);
}
