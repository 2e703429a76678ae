// The microphone check's verdicts at their edges, the status line that announces a result, and
// which pending check a plugin answer completes.
#include "app/audio/mic_check.h"

#include <gtest/gtest.h>

namespace {

using Kind = app::MicCheckStats::Kind;
using obs::InputProbeResult;
using obs::ProbeChannel;

// The name "Mic" and id 7 match the check that the MicChecks test starts and has accepted, so an
// unedited result belongs to that check. A test that wants a stranger's result changes one of the
// two.
InputProbeResult probe(std::vector<ProbeChannel> channels, std::uint64_t frames = 48000) {
    InputProbeResult r;
    r.input_name = "Mic";
    r.probe_id = 7;
    r.frames = frames;
    r.channels = std::move(channels);
    return r;
}

// Each limit is tried on both sides, so a change from "below" to "at or below" in the code breaks
// a case here. The names in the table are printed when a case fails.
TEST(MicCheckStats, ThresholdsAtTheirExactEdges) {
    struct Case {
        const char* what;
        InputProbeResult result;
        Kind kind;
        bool loud = false;
    };
    // The three numbers are the peak in dB, the RMS in dB and the fraction of zero samples. The
    // cases below move one of them at a time: the RMS decides whether a channel is live or barely
    // heard, the peak whether it is loud.
    const ProbeChannel live{-12, -30, 0.0f};
    const std::vector<Case> cases{
        {"no frames, numbers present", probe({live, live}, 0), Kind::NoFrames},
        {"zero fraction 0.999 is not live", probe({{-12, -30, 0.999f}}), Kind::Silence},
        {"zero fraction just below is live", probe({{-12, -30, 0.998f}}), Kind::Live, true},
        {"-99 dB RMS is not live", probe({{-80, -99, 0.0f}}), Kind::Silence},
        {"-98.9 dB RMS is live and barely", probe({{-80, -98.9f, 0.0f}}), Kind::Barely},
        {"-75 dB is not barely", probe({{-60, -75, 0.0f}}), Kind::Live},
        {"-75.1 dB is barely", probe({{-60, -75.1f, 0.0f}}), Kind::Barely},
        {"peak -24 dB is not loud", probe({{-24, -40, 0.0f}}), Kind::Live, false},
        {"peak -23.9 dB is loud", probe({{-23.9f, -40, 0.0f}}), Kind::Live, true},
        {"a mono source is never one ear", probe({live}), Kind::Live, true},
        {"stereo, right only", probe({{-100, -100, 1.0f}, live}), Kind::OneChannel},
        {"three channels: the first two decide", probe({live, live, {-100, -100, 1.0f}}), Kind::Live, true},
        {"three channels, third alone live: one ear", probe({live, {-100, -100, 1.0f}, live}), Kind::OneChannel},
    };
    // Loudness is compared for Live results only. The other rows leave `loud` at its default,
    // which says nothing about what the stats hold for them.
    for (const auto& c : cases) {
        const auto stats = app::mic_check_stats(c.result);
        EXPECT_EQ(stats.kind, c.kind) << c.what;
        if (c.kind == Kind::Live) EXPECT_EQ(stats.loud, c.loud) << c.what;
    }
}

TEST(MicCheckVerdict, OneEarUntilMonoAndTheAnnouncedLine) {
    // The left channel is all zeros and the right one is live. The same stats warn while the input
    // is stereo and turn Ok once the second argument says it is mono, so the verdict depends on
    // the setting and not on a new measurement.
    const auto right_only = app::mic_check_stats(probe({{-100, -100, 1.0f}, {-12, -30, 0.0f}}));
    EXPECT_EQ(app::mic_check_verdict(right_only, false).headline, "Right channel only: one ear");
    EXPECT_EQ(app::mic_check_verdict(right_only, false).tone, app::MicTone::Warn);
    EXPECT_EQ(app::mic_check_verdict(right_only, true).headline, "Live: -30 dB, made mono");
    EXPECT_EQ(app::mic_check_verdict(right_only, true).tone, app::MicTone::Ok);

    // The announcement quotes the peak, -12 dB, where the mono verdict above quotes the RMS, -30
    // dB. The pair in `loudness` is the level in LUFS and the seconds of sound it was taken over.
    auto heard = probe({{-12, -30, 0.0f}, {-12, -30, 0.0f}});
    heard.loudness = std::pair{-20.0f, 5.0f};
    EXPECT_EQ(app::mic_check_announcement("Mic", heard, false),
              "Mic check on \"Mic\": ✓ Live: hearing sound, peak -12 dB. Loudness -20.0 LUFS over 5.0 s of sound.");
    // The range is set only after the first announcement was compared, because it adds the "Floor
    // …, top …" sentence to the end of the line.
    heard.range = std::pair{-40.0f, -10.0f};
    EXPECT_EQ(app::mic_check_announcement("Mic", probe({}, 0), false),
              "Mic check on \"Mic\": ⚠ Nothing arriving from this device.");
    EXPECT_TRUE(app::mic_check_announcement("Mic", heard, false).ends_with(" Floor -40.0, top -10.0 LUFS."));
}

// Two checks are pending at once, one with an id and one without, so each result below has to be
// matched by its input name and, where one is known, by its id.
TEST(MicChecks, AResultCompletesOnlyThePendingCheckItBelongsTo) {
    const auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    const app::ShotId mic = app::ShotId::new_v4(), cam = app::ShotId::new_v4();
    app::MicChecks checks;
    checks.start(mic, "Mic", "alsa.mic", now);
    checks.start(cam, "Cam mic", "alsa.cam", now);
    // The plugin's acceptance names the input, and the check on that input takes id 7. From here
    // on only a result with that id can complete it.
    EXPECT_EQ(checks.accepted("Mic", 7, std::nullopt), mic);

    auto stale = probe({{-12, -30, 0.0f}});
    stale.probe_id = 6;
    EXPECT_FALSE(checks.finished(stale, now)) << "a stale id changes nothing";
    EXPECT_EQ(checks.checks.at(mic).state, app::MicCheck::State::Pending);
    auto elsewhere = probe({{-12, -30, 0.0f}});
    elsewhere.input_name = "Gone";
    EXPECT_FALSE(checks.finished(elsewhere, now)) << "an input no check listens to";

    // The same result is handed in twice: the first completes the check and returns its shot, the
    // second finds nothing pending and returns nothing.
    EXPECT_EQ(checks.finished(probe({{-12, -30, 0.0f}}), now), mic);
    EXPECT_EQ(checks.checks.at(mic).state, app::MicCheck::State::Done);
    EXPECT_FALSE(checks.finished(probe({{-12, -30, 0.0f}}), now)) << "done already";

    // The camera's check has no id yet: a result on its input completes it.
    auto on_cam = probe({{-12, -30, 0.0f}});
    on_cam.input_name = "Cam mic";
    on_cam.probe_id = 99;
    EXPECT_EQ(checks.finished(on_cam, now), cam);

    // A refusal fails the waiting check with the plugin's reason.
    checks.start(mic, "Mic", "alsa.mic", now);
    // No id together with a reason is a refusal. The call still returns the shot, so the caller
    // can tell whose check has failed.
    EXPECT_EQ(checks.accepted("Mic", std::nullopt, std::string("busy")), mic);
    EXPECT_EQ(checks.checks.at(mic).state, app::MicCheck::State::Failed);
    EXPECT_EQ(checks.checks.at(mic).failure, "busy");
}

}  // namespace
