// The on-air banner: clocks of the stream and the recording, and when a replay save is free of
// the shot before.
#include "app/going_live/on_air_banner.h"
#include "app/desk_hooks/outputs_cut.h"

#include <gtest/gtest.h>

namespace {

// Keeps only the wording, in the order the banner shows it; a test that needs the hover text calls
// on_air_banner itself.
std::vector<std::string> texts(const app::BannerFacts& facts) {
    std::vector<std::string> out;
    for (const auto& piece : app::on_air_banner(facts)) out.push_back(piece.text);
    return out;
}

TEST(OnAirBanner, ClocksAndTheReplayBuffersArming) {
    app::BannerFacts live;
    live.streaming = true;
    // Hours are not cut at two digits or turned into days: 360000 s reads 100:00:00.
    live.stream_secs = 100 * 3600;
    EXPECT_EQ(texts(live), std::vector<std::string>{"🔴 LIVE 100:00:00"});
    live.stream_reconnecting = true;
    live.recording = true;
    live.recording_secs = 61;
    EXPECT_EQ(texts(live), (std::vector<std::string>{"🟡 RECONNECTING 100:00:00", "⏺ REC 00:01:01"}));
    // The facts set above still hold, so the recording stays the second piece; paused, it shows no
    // clock.
    live.recording_paused = true;
    EXPECT_EQ(texts(live)[1], "⏸ REC (paused)");

    struct Case {
        std::optional<std::uint64_t> since_take, since_start, length;
        std::vector<std::string> shown;
    };
    // The green line depends on all three values. A take 45 s old stays red at a length of 30 s
    // because the buffer started only 20 s ago, and a take 29 s old is too recent for the same
    // length. Without a known length the line stays red too. Minutes run past 59, so 3660 s reads
    // 61:00.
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
    // The folder is a piece of its own after the clock, and the clock's hover names it as well;
    // the size is asserted first because both are indexed below.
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
    // The first argument chooses the Build wording and the second, in Build, puts the on-air
    // warning in its place.
    EXPECT_EQ(app::mode_hint(false, true),
              "Click a cue to put it in Preview, TAKE to put it on air. A cue with ⚠ to connect opens what it needs.");
    EXPECT_EQ(app::mode_hint(true, true), "● On air. What you change here goes to Preview: back in Show, TAKE puts it up.");
    EXPECT_EQ(app::mode_hint(true, false),
              "Build each cue on Preview: pick a layout, fill its boxes, + ADD more. Save to show, then play it in Show.");
}

// OBS ended while on air: what is said at once, once OBS is back, and in the banner.
TEST(OnAirBanner, WhatOBSsEndStoppedIsSaidUntilItIsStartedAgain) {
    app::OutputsCut cut{.stream = true, .recording = true, .obs_gone = true};
    EXPECT_EQ(app::outputs_cut_at_loss_text(cut),
              "⚠ OBS stopped while on air: the stream and the recording stopped with it. Korvane is starting OBS "
              "again…");
    ASSERT_TRUE(app::outputs_cut_banner(cut));
    EXPECT_EQ(app::outputs_cut_banner(cut)->text, "⚠ STREAM AND RECORDING STOPPED — OBS quit");
    cut.obs_crashed = true;
    EXPECT_EQ(app::outputs_cut_banner(cut)->text, "⚠ STREAM AND RECORDING STOPPED — OBS crashed");
    EXPECT_EQ(app::outputs_cut_after_reconnect_text(cut),
              "⚠ The stream and the recording stopped when OBS crashed. OBS is back: click Start Stream and Start "
              "Record to go on (the recording goes into a new file; the one cut short is kept).");
    // With only the stream left, the advice drops Start Record and the remark on the new file.
    cut.recording = false;
    EXPECT_EQ(app::outputs_cut_banner(cut)->text, "⚠ STREAM STOPPED — OBS crashed");
    EXPECT_EQ(app::outputs_cut_after_reconnect_text(cut),
              "⚠ The stream stopped when OBS crashed. OBS is back: click Start Stream to go on.");
    // obs_gone and obs_crashed are still set: with neither output left to restart, they alone give
    // no banner.
    cut.stream = false;
    EXPECT_FALSE(app::outputs_cut_banner(cut)) << "started again: nothing to say";
    // A connection lost while OBS still ran: nothing is said until the next connection reads its outputs.
    app::OutputsCut unsure{.stream = true};
    EXPECT_FALSE(app::outputs_cut_banner(unsure));
    // checked is enough without obs_gone, and as obs_crashed is not set the text says quit.
    unsure.checked = true;
    EXPECT_EQ(app::outputs_cut_banner(unsure)->text, "⚠ STREAM STOPPED — OBS quit");
}

TEST(OnAirBanner, AnObsThatDoesntAnswerAndWhatItStoppedComeFirst) {
    app::BannerFacts facts;
    facts.streaming = true;
    facts.stream_secs = 5;
    facts.obs_silent_secs = 7;
    // Text and hover of a piece that is already worded. It is set last but comes second: the
    // silence of OBS goes first, and the stream's clock follows both.
    facts.outputs_cut = std::pair{std::string("⚠ RECORDING STOPPED — OBS crashed"), std::string("hover")};
    EXPECT_EQ(texts(facts), (std::vector<std::string>{"⚠ OBS NOT ANSWERING (7 s)", "⚠ RECORDING STOPPED — OBS crashed",
                                                      "🔴 LIVE 00:00:05"}));
}

}  // namespace
