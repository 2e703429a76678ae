// What Quick Status's "Recording" row says OBS records with: the first rule that applies.
#include "recording_settings/recording_summary.h"

#include <gtest/gtest.h>

// Cases run in the order the rules are tried. The advanced case also brings start values that
// differ from the file, a scaled-down picture and Stream quality, each of which has a warning of
// its own, yet only the advanced text comes out and warning stays false. Start values equal to the
// file's say nothing either, which lets the plain "what OBS records with" sentence through.
TEST(RecordingSummary, TheFirstRuleThatAppliesSpeaks) {
    using recording_settings::RecordingProfile;
    using recording_settings::StartedWith;
    using recording_settings::VideoSizes;
    // Shared by three cases, so between them only the start values and the sizes decide which
    // sentence is chosen.
    const RecordingProfile simple{"Simple", "nvenc", "HQ", std::nullopt, std::nullopt};
    struct Case {
        const char* what;
        RecordingProfile profile;
        std::optional<StartedWith> started;
        // Without sizes the plain sentence leaves the resolution out: "x264 (low CPU), Smaller
        // files —" against "Indistinguishable, 1920×1080 —".
        std::optional<VideoSizes> video;
        bool warning;
        // Compared whole, so a change of wording in the summary has to be made here too.
        std::string text;
    } cases[] = {
        {"advanced mode", {"Advanced", "nvenc", "Stream", {}, {}}, StartedWith{"x264", "Stream"}, VideoSizes{1920, 1080, 1280, 720},
         false, "Set in OBS — OBS is in Advanced output mode, where Korvane doesn't set the recording."},
        {"OBS still records with what it started with", simple, StartedWith{"x264", "Stream"}, std::nullopt, true,
         "NVIDIA H.264, Indistinguishable from OBS's next start — OBS reads what it records with when it starts; until "
         "then it records with x264 (CPU), Same as stream."},
        {"started with the file's values", simple, StartedWith{"nvenc", "HQ"}, VideoSizes{1920, 1080, 1920, 1080}, false,
         "NVIDIA H.264, Indistinguishable, 1920×1080 — what OBS records with, from its profile."},
        {"scaled down", simple, std::nullopt, VideoSizes{1920, 1080, 1280, 720}, true,
         "1280×720, below the 1920×1080 canvas — OBS scales the picture down before it records and streams. Preflight "
         "› Video sets what OBS sends out."},
        {"same as stream", {std::nullopt, "x264", "Stream", {}, {}}, std::nullopt, std::nullopt, true,
         "Same as stream — the recording is no better than the stream (6000 kbps unless changed). Preflight › "
         "Recording sets it."},
        {"a key Korvane doesn't know, no sizes", {"simple", "x264_lowcpu", "Small", {}, {}}, std::nullopt, std::nullopt,
         false, "x264 (low CPU), Smaller files — what OBS records with, from its profile."},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and c.what names the
    // one that failed.
    for (const auto& c : cases) {
        auto summary = recording_settings::recording_summary(c.profile, c.started, c.video);
        EXPECT_EQ(summary.warning, c.warning) << c.what;
        EXPECT_EQ(summary.text, c.text) << c.what;
    }
    // A key with a known label is translated; one without comes back unchanged, so a value set in
    // OBS itself can still be shown.
    EXPECT_EQ(recording_settings::encoder_label("apple_hevc"), "Apple HEVC");
    EXPECT_EQ(recording_settings::encoder_label("obs_x264"), "obs_x264");
    EXPECT_EQ(recording_settings::quality_label("Lossless"), "Lossless");
}

TEST(RecordingSummary, TheRecordingRowsHoverTexts) {
    using recording_settings::quality_explanation;
    // Only the beginning or the end of the longer hover texts is pinned, which leaves their middle
    // free to be reworded.
    EXPECT_TRUE(quality_explanation("HQ").starts_with("OBS's \"Indistinguishable Quality, Large File Size\": a quality"));
    EXPECT_TRUE(quality_explanation("Small").ends_with("softer than recording as the stream."));
    EXPECT_EQ(quality_explanation("Stream"), "The stream's encoder and bitrate, OBS's default: one encode for both, but "
                                             "a recording no better than the stream (6000 kbps unless changed).");
    // An unknown quality is explained with an empty string, unlike quality_label, which returns
    // the key itself.
    EXPECT_EQ(quality_explanation("obs_x264"), "");
    EXPECT_TRUE(recording_settings::encoder_choice_hover.starts_with("Only the encoders this OBS has."));
    EXPECT_TRUE(recording_settings::large_size_hover.ends_with("Test it before a show."));
}

// Simple output mode in any case and an empty mode have the pickers; the encoder list offers
// x264 and each hardware key whose encoder OBS has, once, and keeps a key set in OBS itself.
TEST(RecordingSummary, TheRecordingPickersOfferWhatThisOBSHas) {
    for (const char* mode : {"", "Simple", "simple", "SIMPLE"}) EXPECT_TRUE(recording_settings::is_simple_output_mode(mode)) << mode;
    // "Simple2" shows that the whole word is compared, not just its beginning.
    for (const char* mode : {"Advanced", "advanced", "Simple2"}) EXPECT_FALSE(recording_settings::is_simple_output_mode(mode)) << mode;

    struct Case {
        std::vector<std::string> offered;
        // The key the profile holds now, which must stay selectable even when nothing offered
        // stands for it.
        std::string current;
        std::vector<std::string> keys;
    } cases[] = {
        {{"obs_x264", "ffmpeg_aac"}, "x264", {"x264"}},
        {{"obs_x264", "jim_nvenc", "ffmpeg_nvenc", "jim_hevc_nvenc"}, "x264", {"x264", "nvenc", "nvenc_hevc"}},
        {{"obs_x264", "obs_qsv11"}, "qsv", {"x264", "qsv"}},
        {{"obs_x264"}, "amd_hevc", {"x264", "amd_hevc"}},
        {{}, "", {"x264"}},
    };
    // Vector equality checks order and repeats too. In the second case jim_nvenc and ffmpeg_nvenc
    // both become the single key nvenc, and jim_hevc_nvenc adds nvenc_hevc; in the first,
    // ffmpeg_aac adds nothing. amd_hevc is kept after x264 although no offered encoder matches it,
    // and an empty current key adds no blank entry.
    for (const auto& c : cases) EXPECT_EQ(recording_settings::recording_encoder_choices(c.offered, c.current), c.keys);
    // HQ is already among the fixed three and is not repeated, while Lossless is appended after
    // them.
    EXPECT_EQ(recording_settings::recording_quality_choices("HQ"), (std::vector<std::string>{"HQ", "Small", "Stream"}));
    EXPECT_EQ(recording_settings::recording_quality_choices("Lossless"),
              (std::vector<std::string>{"HQ", "Small", "Stream", "Lossless"}));
}
