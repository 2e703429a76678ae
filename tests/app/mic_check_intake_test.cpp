// The microphone check's answers through the App's event intake: a result for the pending
// check says its verdict on the status line; a stale one, or one for no check, says nothing. The
// check asks the plugin for its long window.
#include "intake_rig.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include "app/audio/audio_desk.h"

#include "app/show/row_queries.h"
#include "support/media_fixtures.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

using namespace app_test;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// Shared by the microphone tests, which copy it before changing a field. Its numbers reappear in
// the expected texts: loudness_lufs -20 is said as "-20.0 LUFS", loud_ms 5000 as "5.0 s", and the
// first channel's peak_db as "peak -12 dB".
const Json heard = Json::parse(R"({"probe_id": 3, "input_name": "Mic", "frames": 240000,
    "channels": [{"peak_db": -12, "rms_db": -26, "zero_fraction": 0.0},
                 {"peak_db": -12.5, "rms_db": -27, "zero_fraction": 0.0}],
    "loudness_lufs": -20, "loud_ms": 5000})");

// Gives an empty string when nothing has been said yet, so a comparison fails with a readable
// mismatch instead of calling back() on an empty history.
std::string last_said(const App& app) {
    const auto& history = app.status().history;
    return history.empty() ? std::string() : history.back().text;
}

TEST(MicCheckIntake, TheVerdictOfThePendingCheckIsSaidAndAStaleResultChangesNothing) {
    IntakeRig rig;
    auto shot = app::Shot::make("Mic", show::SourceType::Audio, "alsa_input.usb");
    shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    rig.app->show().add_shot(0, shot);

    // The return value is an error text when the feed is refused, as the unknown shot at the end
    // of this test shows, so false here means the result was taken.
    EXPECT_FALSE(rig.app->audio_desk().feed_probe("Mic", heard));
    rig.ui.frame(*rig.app);
    EXPECT_EQ(last_said(*rig.app),
              "Mic check on \"Mic\": ✓ Live: hearing sound, peak -12 dB. Loudness -20.0 LUFS over 5.0 s of sound.");
    const auto& check = rig.app->audio_desk().mic_checks().checks.at(shot.id);
    EXPECT_EQ(check.state, app::MicCheck::State::Done);

    // A new check is pending under a new id; the plugin's answer to an older one is dropped.
    rig.app->audio_desk().check_shot_microphone(shot.id);
    // Counted after the new check has been asked for, so a line said by the request itself can't
    // be mistaken for one caused by the stale result.
    const auto said = rig.app->status().history.size();
    Json stale = heard;
    // The result must carry the input name of the shot as the show holds it. With the name
    // matching, the probe id is the one thing left that can make it stale.
    stale["input_name"] = app::rows::sound_input(rig.app->show().layers[0].shots.back());
    // This ties the pending check to probe id 9, while the copied result still carries 3.
    rig.report(obs::ui_event::MicCheckStarted{stale["input_name"], 9, std::nullopt});
    rig.report(obs::ui_event::MicCheckResult{stale});
    EXPECT_EQ(rig.app->status().history.size(), said);
    // Silence alone would not prove the result was dropped; the check must also still be waiting
    // for its own answer.
    EXPECT_EQ(rig.app->audio_desk().mic_checks().checks.at(shot.id).state, app::MicCheck::State::Pending);

    EXPECT_EQ(rig.app->audio_desk().feed_probe("Nobody", heard), "no shot \"Nobody\" in the show");
}

TEST(MicCheckIntake, TheMonoFlagThePluginReportsDecidesTheOneEarVerdict) {
    IntakeRig rig;
    auto shot = app::Shot::make("Mic", show::SourceType::Audio, "alsa_input.usb");
    shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    rig.app->show().add_shot(0, shot);
    const std::string input = app::rows::sound_input(shot);
    Json right_only = heard;
    // Just the first channel is silenced. The second keeps its rms of -27 and the loudness fields
    // stay as they were, so the verdict changes but the loudness sentence does not.
    right_only["channels"][0] = Json::parse(R"({"peak_db": -100, "rms_db": -100, "zero_fraction": 1.0})");

    EXPECT_FALSE(rig.app->audio_desk().feed_probe("Mic", right_only));
    rig.ui.frame(*rig.app);
    EXPECT_EQ(last_said(*rig.app),
              "Mic check on \"Mic\": ⚠ Right channel only: one ear. Loudness -20.0 LUFS over 5.0 s of sound.");
    // The plugin says the input is made mono; a failed read keeps what was known.
    rig.report(obs::ui_event::MonoResult{input, true, std::nullopt});
    // The failed read has to come after the successful one: if it cleared the flag, the next feed
    // would give the one-ear verdict again.
    rig.report(obs::ui_event::MonoResult{input, std::nullopt, "no answer"});
    EXPECT_EQ(last_said(*rig.app), "Couldn't read or set Mono on \"" + input + "\": no answer.");
    // The same numbers as before, so the mono flag alone accounts for the new verdict. The -27 dB
    // it names is the right channel's rms_db, not its peak of -12.5.
    EXPECT_FALSE(rig.app->audio_desk().feed_probe("Mic", right_only));
    rig.ui.frame(*rig.app);
    EXPECT_EQ(last_said(*rig.app),
              "Mic check on \"Mic\": ✓ Live: -27 dB, made mono. Loudness -20.0 LUFS over 5.0 s of sound.");
}

}  // namespace

namespace {

TEST(MicCheckIntake, SetLevelReplaysTheCheckAndTheLevelRowSaysWhatItDid) {
    IntakeRig rig;
    auto shot = app::Shot::make("Mic", show::SourceType::Audio, "alsa_input.usb");
    shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    rig.app->show().add_shot(0, shot);

    auto status = rig.app->audio_desk().shot_audio_status(0, rig.app->show().layers[0].shots.size() - 1);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->check_headline, "Not checked yet");
    EXPECT_EQ(status->level_headline, "Not levelled yet");

    EXPECT_FALSE(rig.app->audio_desk().feed_probe("Mic", heard));
    // Levelling works from the probe fed just before it, so the order matters. The trim is the
    // distance from the heard loudness to -16 LUFS: -16 - (-20) = +4.0 dB.
    EXPECT_FALSE(rig.app->audio_desk().feed_set_level("Mic"));
    rig.ui.frame(*rig.app);
    EXPECT_EQ(last_said(*rig.app), "Levelled \"Mic\" +4.0 dB: heard -20.0 LUFS over 5.0 s.");
    status = rig.app->audio_desk().shot_audio_status(0, rig.app->show().layers[0].shots.size() - 1);
    EXPECT_EQ(status->check_headline, "Live: hearing sound, peak -12 dB");
    EXPECT_EQ(status->check_tone, app::MicTone::Ok);
    EXPECT_EQ(status->level_headline, "Levelled +4.0 dB");
    EXPECT_EQ(status->level_tone, app::MicTone::Ok);

    // Too quiet to level: the run keeps its refusal and the shot its old level.
    Json quiet = heard;
    // From -46 LUFS the same sum gives -16 - (-46) = +30 dB. The headline names that refused gain,
    // while the stored trim stays at the 4.0 of the earlier run.
    quiet["loudness_lufs"] = -46;
    EXPECT_FALSE(rig.app->audio_desk().feed_probe("Mic", quiet));
    EXPECT_FALSE(rig.app->audio_desk().feed_set_level("Mic"));
    status = rig.app->audio_desk().shot_audio_status(0, rig.app->show().layers[0].shots.size() - 1);
    EXPECT_EQ(status->level_headline, "Too quiet to level: +30 dB");
    EXPECT_EQ(status->level_tone, app::MicTone::Warn);
    EXPECT_FLOAT_EQ(rig.app->show().layers[0].shots.back().level->trim_db, 4.0f);

    EXPECT_EQ(rig.app->audio_desk().feed_set_level("Nobody"), "no shot \"Nobody\" in the show");
}

}  // namespace

namespace {

TEST(FileLevels, AMeasuredFileLevelsItselfAndOneTooQuietPlaysAsItIs) {
    IntakeRig rig;
    const auto song = rig.folder.path() / "song.wav";
    const auto whisper = rig.folder.path() / "whisper.wav";
    library_test::make_sound(song, 2);
    // A real tone turned down by 40 dB rather than digital silence, so there is a loudness to
    // measure and the refusal is about level.
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-af", "volume=-40dB"},
                                   whisper);
    rig.app->show().add_shot(0, app::Shot::make("Song", show::SourceType::Audio, song.string()));
    rig.app->show().add_shot(0, app::Shot::make("Whisper", show::SourceType::Audio, whisper.string()));
    const auto& shots = rig.app->show().layers[0].shots;
    // Song was added first, so it is second from the end. The ids are kept and each poll looks its
    // shot up again, so no reference to a single shot has to outlive the frames in between.
    const auto song_id = shots[shots.size() - 2].id, whisper_id = shots.back().id;
    const auto& show = rig.app->show();
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return show.shot_by_id(song_id)->level.has_value(); }, 60s));
    const auto level = *show.shot_by_id(song_id)->level;
    EXPECT_EQ(level.measured_for, song.string());
    // Whatever loudness was measured, the trim must make up the difference to -16; a file heard at
    // -20 would get +4.
    EXPECT_NEAR(level.trim_db, -16.0f - level.heard_lufs, 1e-4);
    const auto& history = rig.app->status().history;
    // The whole history is searched because the other file's outcome may have been said after this
    // line.
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [&](const auto& line) {
        return line.text == fmt::format("Levelled \"Song\" {:+.1f} dB to the show's standard.", level.trim_db);
    }));
    // Some 60 dB under the standard: too far to level, so it keeps no trim and says how far.
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] {
        // Both optionals are tested before use, since the polling starts while the file may still
        // be unmeasured.
        const auto status = rig.app->audio_desk().shot_audio_status_of(*show.shot_by_id(whisper_id));
        return status && status->level_headline && status->level_headline->starts_with("Too quiet to level");
    }, 60s));
    // Checked once the refusal is showing, so a missing level means it was turned down and not
    // that measuring is still under way.
    EXPECT_FALSE(show.shot_by_id(whisper_id)->level);
}

}  // namespace

namespace {

// A microphone staged in Preview, once OBS has updated its input, gets the App's own quick check.
TEST(MicCheckIntake, AStagedMicrophoneIsCheckedWhenOBSHasMadeIt) {
    IntakeRig rig;
    auto shot = app::Shot::make("Mic", show::SourceType::Audio, "alsa_input.usb");
    shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    auto& show = rig.app->show();
    show.add_shot(0, shot);
    // The shot is in Preview before the update is reported, so the event finds it already staged.
    show.put_in_preview(0, shot.id);

    obs::ui_event::ShotUpdated updated;
    updated.shot = shot.id.bytes;
    rig.report(updated);
    const auto& checks = rig.app->audio_desk().mic_checks().checks;
    // Stops the test here if there is no entry, because at() below would throw.
    ASSERT_TRUE(checks.contains(shot.id)) << "the staged microphone was not checked";
    EXPECT_EQ(checks.at(shot.id).state, app::MicCheck::State::Pending);
}

TEST(MicCheckOnFakeObs, AShotsCheckAsksThePluginToListenForItsLongWindow) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    using test_support::FakeReply;
    // Both plugin replies are registered before the App starts, so neither request can arrive
    // without an answer waiting.
    server.on_vendor("korvane", "probe_input", [](const Json&) { return FakeReply::ok({{"ok", true}, {"probe_id", 4}}); });
    server.on_vendor("korvane", "mono", [](const Json&) { return FakeReply::ok({{"ok", true}, {"mono", false}}); });
    rig.start(settings::AppSettings{});
    auto& app = rig.a();
    auto shot = app::Shot::make("Mic", show::SourceType::Audio, "alsa_input.usb");
    shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    app.show().add_shot(0, shot);
    // Drops what starting up and adding the shot sent, so the requests counted below come after
    // this point.
    server.clear_requests();

    app.audio_desk().check_shot_microphone(shot.id);
    std::vector<Json> asked;
    EXPECT_TRUE(test_support::eventually([&] {
        // The server's full request list is read on every poll; without clearing, one request seen
        // twice would break the count of one below.
        asked.clear();
        for (const auto& request : server.requests_of("CallVendorRequest"))
            if (request.data.value("requestType", "") == "probe_input") asked.push_back(request.data.value("requestData", Json()));
        return !asked.empty();
    }, 10s));
    ASSERT_EQ(asked.size(), 1u);
    // The whole object is compared, so an extra or missing field fails as surely as a window other
    // than 8000 ms.
    EXPECT_EQ(asked[0], (Json{{"input_name", app::rows::sound_input(app.show().layers[0].shots.back())}, {"window_ms", 8000}}));
}

}  // namespace
