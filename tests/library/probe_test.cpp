// Measuring files: ffprobe's answers read by the rules, and real files made by ffmpeg measured
// by the real ffprobe.
#include "library/probe.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace {

using library::FileInfo;
using library::parse_ffprobe;
using media::MediaKind;
using test_support::TempDir;

// The second argument of the parse_ffprobe tests. None of them reads these three values back, so a
// failure there is about the JSON alone.
FileInfo base() {
    FileInfo info;
    info.size = 10;
    info.modified = 20;
    info.measured_by = 3;
    return info;
}

// The extra text lands inside the stream object, straight after the height, so it must be empty or
// begin with a comma. Everything else is a plain 1920 × 1080 H.264 stream of two seconds.
std::string video_stream(const std::string& extra) {
    return R"({"streams": [{"codec_type": "video", "codec_name": "h264", "width": 1920, "height": 1080)" + extra +
           R"(}], "format": {"duration": "2.000000", "format_name": "mov,mp4,m4a,3gp,3g2,mj2"}})";
}

TEST(ParseFfprobe, RotationTurnsThePicture) {
    struct Case {
        std::string extra;
        bool swapped;
    };
    // A quarter turn either way swaps width and height, while a half turn keeps them. The angle
    // counts to the nearest degree: 89.6 is taken as 90 and swaps, 89.4 as 89 and doesn't. A side
    // data entry without a rotation is passed over in favour of a later one, and a tag that isn't
    // a number means no turn.
    const Case cases[] = {
        {R"(, "side_data_list": [{"rotation": -90}])", true},
        {R"(, "side_data_list": [{"rotation": 270}])", true},
        {R"(, "tags": {"rotate": "90"})", true},
        {R"(, "side_data_list": [{"rotation": 180}])", false},
        {R"(, "side_data_list": [{"other": 1}, {"rotation": 89.6}])", true},
        {R"(, "side_data_list": [{"rotation": 89.4}])", false},
        {R"(, "tags": {"rotate": "ninety"})", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto info = parse_ffprobe(video_stream(c.extra), base());
        ASSERT_TRUE(info) << c.extra;
        EXPECT_EQ(info->width, c.swapped ? 1080u : 1920u) << c.extra;
        EXPECT_EQ(info->height, c.swapped ? 1920u : 1080u) << c.extra;
    }
}

TEST(ParseFfprobe, RatesLengthsAndFormats) {
    struct Case {
        const char* rate;
        std::optional<double> fps;
    };
    // A rate is only taken as a fraction of two numbers: a bare 25 gives none, as does 0/0, which
    // has no value. The comparison is exact, so 30000/1001 has to be divided as doubles, not
    // rounded to 29.97.
    for (const auto& c : {Case{"30000/1001", 30000.0 / 1001}, Case{"25/1", 25.0}, Case{"0/0", std::nullopt},
                          Case{"25", std::nullopt}, Case{"x/2", std::nullopt}}) {
        auto info = parse_ffprobe(video_stream(std::string(R"(, "avg_frame_rate": ")") + c.rate + "\""), base());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->fps, c.fps) << c.rate;
    }
    // The duration goes in as raw JSON, so each call decides whether it is a quoted string, as
    // ffprobe writes it, or a bare number. A lone sound stream is enough for the parse to succeed.
    auto with_duration = [](const std::string& duration) {
        return parse_ffprobe(R"({"streams": [{"codec_type": "audio"}], "format": {"duration": )" + duration + "}}", base());
    };
    // A length of zero counts as unknown, the same as N/A, so callers see an empty optional and
    // never 0.
    EXPECT_EQ(with_duration("\"0.000000\"")->duration, std::nullopt);
    EXPECT_EQ(with_duration("\"N/A\"")->duration, std::nullopt);
    EXPECT_EQ(with_duration("12")->duration, 12.0);
    // The parser gets no file name here, only ffprobe's list of related formats, and MOV is that
    // list's first entry in capitals.
    EXPECT_EQ(parse_ffprobe(video_stream(""), base())->format, "MOV");
    EXPECT_EQ(parse_ffprobe(video_stream(""), base())->video_codec, "H.264");
}

TEST(ParseFfprobe, SoundStreamsAndCoverArt) {
    // An MP3 with cover art: the attached picture is no video stream.
    auto mp3 = parse_ffprobe(R"({"streams": [
        {"codec_type": "video", "codec_name": "mjpeg", "width": 500, "height": 500, "disposition": {"attached_pic": 1}},
        {"codec_type": "audio", "codec_name": "mp3", "channels": 2, "sample_rate": "+48000"}]})",
                             base());
    ASSERT_TRUE(mp3);
    // The cover's 500 × 500 must not leak into the result: with the picture stream skipped, the
    // width stays 0. The sample rate is text with a plus sign and still reads as 48000.
    EXPECT_EQ(mp3->width, 0u);
    EXPECT_FALSE(mp3->video_codec);
    EXPECT_EQ(mp3->audio, (library::AudioInfo{2, "MP3", 48000}));

    // The rate must be a number to its end: 48k gives 0, not 48. Missing channels and codec become
    // 0 and an empty name, but the sound itself is still reported.
    auto odd = parse_ffprobe(R"({"streams": [{"codec_type": "audio", "sample_rate": "48k"}]})", base());
    EXPECT_EQ(odd->audio, (library::AudioInfo{0, "", 0}));

    auto cover_only = parse_ffprobe(
        R"({"streams": [{"codec_type": "video", "disposition": {"attached_pic": 1}}]})", base());
    // Once the cover is set aside no stream is left, and that is an error rather than an empty
    // success.
    ASSERT_FALSE(cover_only);
    EXPECT_EQ(cover_only.error(), "no picture or sound in it");
    auto not_json = parse_ffprobe("garbage", base());
    ASSERT_FALSE(not_json);
    EXPECT_TRUE(not_json.error().starts_with("ffprobe gave unreadable output: ")) << not_json.error();
}

TEST(CodecDisplayName, KnownNamesAndTheRest) {
    // Known names are matched with their case, so H264 isn't turned into H.264. Anything beginning
    // with pcm_ is PCM, even with nothing after it, and an unknown name is shown in capitals, as
    // dnxhd becomes DNXHD.
    const std::pair<const char*, const char*> cases[] = {
        {"h264", "H.264"}, {"hevc", "HEVC"},    {"prores", "ProRes"}, {"pcm_s16le", "PCM"}, {"pcm_", "PCM"},
        {"", ""},          {"dnxhd", "DNXHD"}, {"H264", "H264"},     {"opus", "Opus"}};
    for (const auto& [name, shown] : cases) EXPECT_EQ(library::codec_display_name(name), shown) << name;
}

TEST(ProbeFiles, RealFilesMeasuredByTheRealTools) {
    TempDir dir;
    library_test::make_clip(dir / "intro.Mov", 320, 180, 2);
    library_test::make_picture(dir / "photo.JPG", 64, 48);
    library_test::make_picture(dir / "wide.bmp", 40, 10);
    library_test::make_sound(dir / "tone.wav", 1.5);

    // The 1 and 2 are the size and modification time the caller already has. They come back
    // unchanged below, although the real clip is far larger than one byte, so probing doesn't look
    // them up again.
    auto clip = library::probe_media_file(dir / "intro.Mov", MediaKind::Video, 1, 2, std::nullopt);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip->width, 320u);
    EXPECT_EQ(clip->height, 180u);
    // Encoders work in whole frames, so the length of a real file is compared with some slack.
    EXPECT_NEAR(*clip->duration, 2.0, 0.1);
    EXPECT_NEAR(*clip->fps, 10.0, 0.01);
    EXPECT_EQ(clip->video_codec, "H.264");
    EXPECT_EQ(clip->format, "MOV");  // from the extension
    EXPECT_EQ(clip->audio->codec, "AAC");
    EXPECT_EQ(clip->size, 1u);
    EXPECT_EQ(clip->modified, 2u);

    // A JPEG read from its header; ffprobe is never asked (an override that can't run proves it).
    auto photo = library::probe_media_file(dir / "photo.JPG", MediaKind::Picture, 1, 2, "/nonexistent/ffmpeg");
    ASSERT_TRUE(photo) << photo.error();
    EXPECT_EQ(photo->format, "JPEG");
    EXPECT_EQ(photo->width, 64u);

    auto bmp = library::probe_media_file(dir / "wide.bmp", MediaKind::Picture, 1, 2, std::nullopt);
    ASSERT_TRUE(bmp) << bmp.error();
    EXPECT_EQ(bmp->format, "BMP");
    EXPECT_EQ(bmp->width, 40u);
    // A still has no length: the optional stays empty rather than holding 0.
    EXPECT_FALSE(bmp->duration);

    auto tone = library::probe_media_file(dir / "tone.wav", MediaKind::Audio, 1, 2, std::nullopt);
    ASSERT_TRUE(tone) << tone.error();
    EXPECT_NEAR(*tone->duration, 1.5, 0.05);
    EXPECT_EQ(tone->audio, (library::AudioInfo{2, "PCM", 48000}));

    // This file is never created, and the call still succeeds: a text file is answered from its
    // extension alone, without being opened.
    auto text = library::probe_media_file(dir / "never-read.txt", MediaKind::Text, 5, 6, std::nullopt);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->format, "TXT");
}

TEST(ProbeFiles, FailuresSayWhy) {
    TempDir dir;
    test_support::write_file(dir / "broken.mp4", "not a video at all");
    auto broken = library::probe_media_file(dir / "broken.mp4", MediaKind::Video, 1, 2, std::nullopt);
    ASSERT_FALSE(broken);
    // The wording comes from the real tool and may differ between installs, so it only has to say
    // something.
    EXPECT_FALSE(broken.error().empty());

    // The override names ffmpeg, yet the message speaks of ffprobe: the prefix tells a tool that
    // couldn't be started from a file it couldn't read.
    auto missing_tool = library::probe_media_file(dir / "broken.mp4", MediaKind::Video, 1, 2, "/nonexistent/ffmpeg");
    ASSERT_FALSE(missing_tool);
    EXPECT_TRUE(missing_tool.error().starts_with("ffprobe didn't run: ")) << missing_tool.error();

    // A name that looks like a protocol stays a local file.
    library_test::make_sound(dir / "http:tone.wav", 0.5);
    auto local = library::probe_media_file(dir / "http:tone.wav", MediaKind::Audio, 1, 2, std::nullopt);
    EXPECT_TRUE(local) << local.error();
}

}  // namespace
