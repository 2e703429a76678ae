// Shot source names and the choice of OBS input kind: pure rules, no OBS.
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"

#include <gtest/gtest.h>

namespace {

// Value-initialising the id zeroes every byte first, so bytes the list leaves out are 0: {9} gives
// an id that starts 09 00 00 00. The index isn't checked, so the list must not be longer than a
// ShotId.
obs::ShotId id_with(std::initializer_list<std::uint8_t> head) {
    obs::ShotId id{};
    std::size_t i = 0;
    for (auto b : head) id[i++] = b;
    return id;
}

}  // namespace

TEST(ShotNames, ShortIdKeepsLeadingZerosAndNamesAreTrimmed) {
    auto id = id_with({0x00, 0x0a, 0xbc, 0xde, 0xff});
    // The short id is the first four bytes as two lowercase hex digits each: 00 0a bc de becomes
    // 000abcde. The fifth byte, 0xff, leaves no trace, and dropping a leading zero would change
    // the length of the name.
    EXPECT_EQ(obs::short_id(id), "000abcde");
    // A name of nothing but blanks is trimmed to empty, and then the dash separator is left out
    // too.
    EXPECT_EQ(obs::shot_input_name(id, "  \t "), "shot-000abcde");
    // E2 80 94 is the em dash in UTF-8. The string literal is split nowhere, because the space
    // after the escape already ends it.
    EXPECT_EQ(obs::shot_input_name(id, " Pulpit "), "shot-000abcde \xE2\x80\x94 Pulpit");
    // The -bg mark sits directly behind the short id, ahead of the separator, so it is there with
    // or without a shot name.
    EXPECT_EQ(obs::shot_background_input_name(id, ""), "shot-000abcde-bg");
    EXPECT_EQ(obs::shot_background_input_name(id, "Band"), "shot-000abcde-bg \xE2\x80\x94 Band");
    EXPECT_EQ(obs::shot_portrait_input_name(id), "shot-000abcde \xC2\xB7 9:16");
    EXPECT_EQ(obs::shot_side_input_name(id, 0), "shot-000abcde view A");
    EXPECT_EQ(obs::shot_side_input_name(id, 1), "shot-000abcde view B");
    // Side 0 is view A; 1 gives view B, and so does the out-of-range 2, rather than a third letter
    // or a failure.
    EXPECT_EQ(obs::shot_side_input_name(id, 2), "shot-000abcde view B");
}

TEST(ShotNames, CollidingShortIdsAreFound) {
    auto a = id_with({1, 2, 3, 4, 5});
    // Differs from a only in the fifth byte, which the short id doesn't hold, so both read
    // 01020304. The next id differs in the fourth byte and reads 01020305.
    auto b = id_with({1, 2, 3, 4, 9});
    auto c = id_with({1, 2, 3, 5});
    std::vector<obs::ShotId> existing{a, c};
    EXPECT_TRUE(obs::short_id_collides(b, existing));
    EXPECT_FALSE(obs::short_id_collides(a, existing));  // itself does not count
    EXPECT_FALSE(obs::short_id_collides(id_with({9}), existing));
}

TEST(ShotNames, SourceNamesAreTheStoredInputUnlessShownThroughViews) {
    obs::ObsShot shot;
    shot.id = id_with({0xab, 0xcd, 0xef, 0x01});
    shot.source_type = show::SourceType::Camera;
    shot.source_ref = "/dev/video0";
    shot.input_name = "shot-abcdef01 \xE2\x80\x94 Cam";
    // The sides are given in reverse on purpose of the check below: the names must come back in
    // the order asked for, B before A, not sorted.
    std::uint8_t b_then_a[] = {1, 0};
    // This switch is kept outside the shot and outlives the call, so the test sets it before each
    // expectation and turns it off again at its end. Left on, it would change the names later
    // tests in the same process get.
    obs::set_view_kind_available(false);
    EXPECT_EQ(obs::shot_source_names(shot, b_then_a), std::vector<std::string>{shot.input_name});
    obs::set_view_kind_available(true);
    EXPECT_EQ(obs::shot_source_names(shot, b_then_a),
              (std::vector<std::string>{"shot-abcdef01 view B", "shot-abcdef01 view A"}));
    // With views still available, a video keeps its stored input name, and gives it once although
    // two sides are asked for. Being available is not enough; the source type has to be one shown
    // through views.
    shot.source_type = show::SourceType::Video;
    EXPECT_EQ(obs::shot_source_names(shot, b_then_a), std::vector<std::string>{shot.input_name});
    obs::set_view_kind_available(false);
}

TEST(ShotNames, OnlyExactShotPrefixCounts) {
    // The bare prefix is enough: nothing checks that a short id follows it. Case and the hyphen do
    // count, as the refusals below show.
    EXPECT_TRUE(obs::is_shot_input_name("shot-"));
    EXPECT_TRUE(obs::is_shot_input_name("shot-1234abcd"));
    EXPECT_FALSE(obs::is_shot_input_name("Shot-1234abcd"));
    EXPECT_FALSE(obs::is_shot_input_name("shot_1234abcd"));
    EXPECT_FALSE(obs::is_shot_input_name("shot"));
}

TEST(InputKinds, TheOneTablePicksLinuxKindsFirstAndMacKindsElsewhere) {
    // The ALSA kind stands before the PulseAudio one here, yet the microphone gets
    // pulse_input_capture. The order of preference comes from the table, not from the order in
    // which OBS lists its kinds.
    std::vector<std::string> debian{"image_source", "color_source_v3", "slideshow", "alsa_input_capture", "xshm_input",
                                    "pulse_input_capture", "pulse_output_capture", "v4l2_input", "ffmpeg_source",
                                    "text_ft2_source_v2", "vlc_source"};
    auto kinds = obs::discover_input_kinds(debian);
    EXPECT_EQ(kinds.at(obs::InputRole::Camera), "v4l2_input");
    EXPECT_EQ(kinds.at(obs::InputRole::DisplayCapture), "xshm_input");
    // A role for which OBS offers no kind has no entry at all, so callers must look before using
    // at(), which throws for a missing key.
    EXPECT_FALSE(kinds.count(obs::InputRole::WindowCapture));
    EXPECT_FALSE(kinds.count(obs::InputRole::NdiSource));
    EXPECT_EQ(kinds.at(obs::InputRole::Title), "text_ft2_source_v2");
    EXPECT_EQ(kinds.at(obs::InputRole::Microphone), "pulse_input_capture");
    EXPECT_EQ(kinds.at(obs::InputRole::SystemAudio), "pulse_output_capture");
    EXPECT_EQ(kinds.at(obs::InputRole::SolidColour), "color_source_v3");

    // The older camera kind is listed first and the v2 one must still win. One offered kind may
    // also fill two roles, as screen_capture does for displays and windows.
    auto mac = obs::discover_input_kinds({"av_capture_input", "av_capture_input_v2", "screen_capture", "color_source_v2",
                                      "coreaudio_input_capture"});
    EXPECT_EQ(mac.at(obs::InputRole::Camera), "av_capture_input_v2");
    EXPECT_EQ(mac.at(obs::InputRole::DisplayCapture), "screen_capture");
    EXPECT_EQ(mac.at(obs::InputRole::WindowCapture), "screen_capture");
    EXPECT_EQ(mac.at(obs::InputRole::SolidColour), "color_source_v2");
    EXPECT_EQ(mac.at(obs::InputRole::Microphone), "coreaudio_input_capture");
}

TEST(InputKinds, KindForEachSourceType) {
    using show::SourceType;
    using A = show::AudioCaptureMode;
    using C = show::CaptureMode;
    using I = show::ImageMode;
    obs::InputKinds none;
    auto kinds = obs::discover_input_kinds({"color_source_v3", "xshm_input", "xcomposite_input", "text_ft2_source_v2",
                                        "pulse_input_capture", "v4l2_input"});
    struct Case {
        SourceType type;
        A audio;
        C capture;
        I image;
        const obs::InputKinds* map;
        std::optional<std::string> kind;
    };
    // Files, still pictures and web pages get their kind even from the empty map, while the other
    // kinds must have been discovered. System audio has none because pulse_output_capture isn't in
    // the list above. The camera and slide show rows carry modes meant for other types, which must
    // not sway the choice.
    const Case cases[] = {
        {SourceType::Video, A::File, C::Display, I::File, &none, "ffmpeg_source"},
        {SourceType::Audio, A::File, C::Display, I::File, &none, "ffmpeg_source"},
        {SourceType::Audio, A::MicInput, C::Display, I::File, &kinds, "pulse_input_capture"},
        {SourceType::Audio, A::SystemAudio, C::Display, I::File, &kinds, std::nullopt},
        {SourceType::Image, A::File, C::Display, I::File, &none, "image_source"},
        {SourceType::Image, A::File, C::Display, I::SolidColor, &none, std::nullopt},
        {SourceType::Image, A::File, C::Display, I::SolidColor, &kinds, "color_source_v3"},
        {SourceType::Camera, A::MicInput, C::Window, I::SolidColor, &kinds, "v4l2_input"},
        {SourceType::ScreenCapture, A::File, C::Display, I::File, &kinds, "xshm_input"},
        {SourceType::ScreenCapture, A::File, C::Window, I::File, &kinds, "xcomposite_input"},
        {SourceType::NdiSource, A::File, C::Display, I::File, &kinds, std::nullopt},
        {SourceType::Title, A::File, C::Display, I::File, &kinds, "text_ft2_source_v2"},
        {SourceType::LowerThird, A::File, C::Display, I::File, &none, std::nullopt},
        {SourceType::ScrollText, A::File, C::Display, I::File, &none, "browser_source"},
        {SourceType::BrowserSource, A::File, C::Display, I::File, &none, "browser_source"},
        {SourceType::SlideShow, A::File, C::Display, I::SolidColor, &none, "image_source"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(obs::input_kind_for_source(c.type, *c.map, c.audio, c.capture, c.image), c.kind)
            << obs::source_type_name(c.type);
    EXPECT_EQ(obs::no_kind_text(SourceType::Image),
              "This OBS doesn't offer a Image input kind \xE2\x80\x94 can't create this shot.");
    EXPECT_EQ(obs::no_kind_text(SourceType::ScreenCapture, "Slides"),
              "This OBS doesn't offer a ScreenCapture input kind \xE2\x80\x94 can't create shot 'Slides'.");
}

TEST(InputKinds, DeviceSettingOnlyForTheExpectedKindAndAText) {
    // Which key is read depends on the kind: v4l2_input uses device_id, av_capture_input uses
    // device. The filled device_id must therefore not stand in for the empty device.
    nlohmann::json settings = {{"device_id", "/dev/video2"}, {"device", ""}};
    EXPECT_EQ(obs::device_setting_of_kind("v4l2_input", std::string("v4l2_input"), settings), "/dev/video2");
    // Kinds are compared with their case, so a input of a differently spelled kind yields no
    // device.
    EXPECT_FALSE(obs::device_setting_of_kind("v4l2_input", std::string("V4L2_input"), settings));
    EXPECT_FALSE(obs::device_setting_of_kind("v4l2_input", std::nullopt, settings));
    EXPECT_FALSE(obs::device_setting_of_kind("av_capture_input", std::string("av_capture_input"), settings));  // empty
    // A number under the right key counts as no device instead of raising a JSON type error.
    EXPECT_FALSE(obs::device_setting_of_kind("v4l2_input", std::string("v4l2_input"), nlohmann::json{{"device_id", 3}}));
}

// Words OBS's text source can draw: at most 10,000 characters (not bytes), and a picture of at most
// 16,384 pixels a side. Each limit alone stops words the other lets through.
TEST(DrawnWords, TooManyCharactersOrTooLargeAPictureAreRefused) {
    // Line breaks go between lines only, and they count as characters: 200 lines of 250 make
    // 50,000 + 199 = 50,199.
    auto lines = [](int count, int length, const std::string& character = "w") {
        std::string text;
        for (int line = 0; line < count; ++line) {
            if (line > 0) text += '\n';
            for (int c = 0; c < length; ++c) text += character;
        }
        return text;
    };
    const std::string too_many = "these words are more than OBS can draw (50199 characters; at most 10000). Shorten them.";
    struct Case {
        std::string text;
        std::uint32_t font_size;
        std::optional<std::string> refusal;  // its start
    } cases[] = {
        {lines(1, 10'000), 1, std::nullopt},
        {lines(1, 10'000, "\xC3\xA9"), 1, std::nullopt},  // 20,000 bytes, 10,000 characters
        {lines(1, 10'001), 1, "these words are more than OBS can draw (10001 characters; at most 10000)."},
        // 8,000 × 12,800 pixels: only the characters are too many.
        {lines(200, 250), 64, too_many},
        // 440 characters, and a picture 25,664 pixels tall.
        {lines(401, 0) + "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww", 64,
         "these words would make a picture of about 1280 × 25664 pixels"},
        {lines(1, 513), 64, "these words would make a picture of about 16416 × 64 pixels"},
        {lines(1, 512), 64, std::nullopt},
    };
    // The picture size follows from the font size: half of it per character across and all of it
    // per line down. At 64, 512 characters are 16,384 wide, just allowed, and 513 are 16,416.
    for (const auto& c : cases) {
        const auto refusal = obs::drawn_text_refusal(c.text, c.font_size);
        if (!c.refusal) {
            // The streamed part runs only when the expectation fails, which is when refusal holds
            // a value to dereference.
            EXPECT_FALSE(refusal) << c.text.size() << " bytes: " << *refusal;
            continue;
        }
        // ASSERT leaves the test here, so the next statement never dereferences an empty refusal.
        ASSERT_TRUE(refusal) << c.text.size() << " bytes at " << c.font_size << " px";
        EXPECT_TRUE(refusal->starts_with(*c.refusal)) << *refusal;
    }
}
