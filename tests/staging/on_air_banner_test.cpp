// The on-air banner: clocks of the stream and the recording, and when a replay save is free of
// the shot before.
#include "app/ui/on_air_banner.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> texts(const app::BannerFacts& facts) {
    std::vector<std::string> out;
    for (const auto& piece : app::on_air_banner(facts)) out.push_back(piece.text);
    return out;
}

TEST(OnAirBanner, ClocksAndTheReplayBuffersArming) {
    app::BannerFacts live;
    live.streaming = true;
    live.stream_secs = 100 * 3600;
    EXPECT_EQ(texts(live), std::vector<std::string>{"🔴 LIVE 100:00:00"});
    live.stream_reconnecting = true;
    live.recording = true;
    live.recording_secs = 61;
    EXPECT_EQ(texts(live), (std::vector<std::string>{"🟡 RECONNECTING 100:00:00", "⏺ REC 00:01:01"}));
    live.recording_paused = true;
    EXPECT_EQ(texts(live)[1], "⏸ REC (paused)");

    struct Case {
        std::optional<std::uint64_t> since_take, since_start, length;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {std::nullopt, 5, 30, {"🎬 ARMED", "Nothing taken to Program yet"}},
        {45, 20, 30, {"🎬 ARMED", "🔴 Live 0:45"}},
        {61 * 60, 4000, 30, {"🎬 ARMED", "🟢 Live 61:00 — safe to save"}},
        {61 * 60, 4000, std::nullopt, {"🎬 ARMED", "🔴 Live 61:00"}},
        {29, 4000, 30, {"🎬 ARMED", "🔴 Live 0:29"}},
    };
    for (const auto& c : cases) {
        app::BannerFacts armed;
        armed.replay_buffer_active = true;
        armed.since_take_secs = c.since_take;
        armed.since_replay_started_secs = c.since_start;
        armed.replay_buffer_secs = c.length;
        EXPECT_EQ(texts(armed), c.shown);
    }
}

TEST(OnAirBanner, TheRecordingClockSaysWhereOBSRecords) {
    app::BannerFacts recording;
    recording.recording = true;
    recording.recording_secs = 5;
    recording.record_folder = "~/Videos";
    const auto pieces = app::on_air_banner(recording);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "⏺ REC 00:00:05");
    EXPECT_EQ(pieces[0].hover, "Recording to ~/Videos");
    EXPECT_EQ(pieces[1].text, "› ~/Videos");
    recording.record_folder.reset();
    EXPECT_EQ(texts(recording), std::vector<std::string>{"⏺ REC 00:00:05"}) << "no folder known, no folder label";
}

TEST(StatusMessage, ErrorsAndLeftoverShotsAreRedAndAnEmptyLineHintsAtTheMode) {
    const auto red = std::optional(app::MessageColour{220, 90, 90});
    EXPECT_EQ(app::status_message_colour(true, false), red);
    EXPECT_EQ(app::status_message_colour(false, true), red) << "leftover shots colour every line";
    EXPECT_EQ(app::status_message_colour(false, false), std::nullopt);
    EXPECT_EQ(app::mode_hint(false, true),
              "Click a cue to put it in Preview, TAKE to put it on air. A cue with ⚠ to connect opens what it needs.");
    EXPECT_EQ(app::mode_hint(true, true), "● On air. What you change here goes to Preview: back in Show, TAKE puts it up.");
    EXPECT_EQ(app::mode_hint(true, false),
              "Build each cue on Preview: pick a layout, fill its boxes, + ADD more. Save to show, then play it in Show.");
}

}  // namespace
