// What a shot's Level section says: the check line at its time edges and per device, the
// warnings in their order, the levelling line of files and devices, and when there is nothing.
#include "app/audio/level_section.h"
#include "app/audio/shot_audio_status.h"
#include "app/show/mic_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;
using K = show::SourceType;
using Mode = show::AudioCaptureMode;
using Tone = app::MicTone;
using Line = std::pair<std::string, Tone>;

// A fixed time that all tests count from. No real clock is read, so limits can be tested to the
// millisecond.
const auto t0 = std::chrono::steady_clock::time_point{} + 1h;

// The capture mode makes this a live input. The "Song" shot further down is of the same kind
// without that mode and is treated as a file.
app::Shot mic_shot() {
    auto shot = app::Shot::make("Mic", K::Audio, "alsa.mic");
    shot.audio_capture_mode = Mode::MicInput;
    return shot;
}

// Id 1 is the one the test has accepted for its check. The input name is only a placeholder: a
// result meant for a shot must take over that shot's `input_name`.
obs::InputProbeResult heard(std::vector<obs::ProbeChannel> channels) {
    obs::InputProbeResult r;
    r.probe_id = 1;
    r.input_name = "Mic";
    r.frames = 48000;
    r.channels = std::move(channels);
    return r;
}

// Holds all that the status is worked out from. A test changes one of these members, asks for the
// facts at a chosen time and reads the status.
struct Rig {
    app::MicChecks checks;
    app::SetLevelRuns runs;
    std::map<std::string, std::pair<float, std::chrono::steady_clock::time_point>> last_loud;
    std::map<std::string, float> file_heard;
    std::map<std::string, std::string> file_failures;
    std::set<std::string> file_asked, file_silent;
    // The facts point into this Rig and copy nothing but the time and the two output levels of 0
    // dB. The Rig must therefore outlive them, and a later change to a map shows in facts already
    // handed out.
    app::ShotAudioFacts facts(std::chrono::steady_clock::time_point now) {
        return {&checks, &runs, &last_loud, 0, 0, &file_heard, &file_failures, &file_asked, &file_silent, now};
    }
};

TEST(ShotAudioStatus, CheckLineFollowsTheCheckAndItsDevice) {
    auto shot = mic_shot();
    Rig rig;
    auto status = app::shot_audio_status(shot, rig.facts(t0));
    ASSERT_TRUE(status) << "a live input always has a status";
    EXPECT_EQ(status->check_headline, "Not checked yet");
    EXPECT_TRUE(status->is_live_input);
    EXPECT_TRUE(status->can_set_level);

    rig.checks.start(shot.id, shot.input_name, "alsa.mic", t0);
    struct Case {
        std::chrono::milliseconds after;
        const char* headline;
        Tone tone;
    };
    // The limit is inclusive: at 14000 ms the check still counts as running, one millisecond later
    // it is given up. Nothing ends the check in between; the line follows from its start time and
    // `now`.
    for (const auto& c : {Case{0ms, "Checking…", Tone::Plain}, Case{14000ms, "Checking…", Tone::Plain},
                          Case{14001ms, "No answer from the mic check", Tone::Warn}}) {
        status = app::shot_audio_status(shot, rig.facts(t0 + c.after));
        EXPECT_EQ(status->check_headline, c.headline) << c.after.count();
        EXPECT_EQ(status->check_tone, c.tone) << c.after.count();
    }

    // The acceptance gives the check id 1, and the result below has to carry the same id and the
    // shot's input name to complete it.
    rig.checks.accepted(shot.input_name, 1, std::nullopt);
    auto result = heard({{-100, -100, 1.0f}, {-12, -30, 0.0f}});
    result.input_name = shot.input_name;
    rig.checks.finished(result, t0 + 1s);
    // The age counts from the result, not from the start: 91 s less 1 s is 90 s, rounded down to
    // "1min".
    status = app::shot_audio_status(shot, rig.facts(t0 + 91s));
    EXPECT_EQ(status->check_headline, "Right channel only: one ear · tick Mono");
    EXPECT_TRUE(status->check_detail.ends_with(" Checked 1min ago.")) << status->check_detail;
    // Mono is kept per input name, outside the check. Setting it changes the verdict on the result
    // already stored, with no new check.
    rig.checks.input_mono[shot.input_name] = true;
    EXPECT_EQ(app::shot_audio_status(shot, rig.facts(t0 + 2s))->check_headline, "Live: -30 dB, made mono");

    // The check was started for "alsa.mic". As the shot now names another device, the stored
    // result is passed over even though it is still there.
    shot.source_ref = "alsa.other";
    EXPECT_EQ(app::shot_audio_status(shot, rig.facts(t0 + 2s))->check_headline, "Not checked yet")
        << "a check of another device no longer counts";
}

TEST(ShotAudioStatus, WarningsInOrderAndTheLineThatShowsThem) {
    auto shot = mic_shot();
    shot.muted = true;
    shot.volume = 0.001f;  // −60 dB
    shot.audio_monitor = show::AudioMonitor::MonitorOnly;
    Rig rig;
    auto facts = rig.facts(t0);
    // The two outputs sit on either side of the limit: -59.9 dB counts as the bottom and is
    // written as −60, -59.8 dB gives no warning. That is why the list below names Program Out but
    // not Preview Out.
    facts.program_out_db = -59.9f;
    facts.preview_out_db = -59.8f;
    const auto status = app::shot_audio_status(shot, facts);
    std::vector<std::string> titles;
    for (const auto& w : status->warnings) titles.push_back(w.first);
    EXPECT_EQ(titles, (std::vector<std::string>{"Muted", "Fader at −60 dB", "Program Out at −60 dB",
                                                "Monitor Only: not on the stream"}));

    // A fader just above the bottom is no warning; nothing at all is.
    shot = mic_shot();
    // The fresh shot has no other cause for a warning, so the count alone tells whether the
    // fader's warning is there. A volume that is not a number counts as the bottom.
    for (auto [volume, bottom] : {std::pair{0.0f, true}, std::pair{std::pow(10.0f, -59.9f / 20), true},
                                  std::pair{std::pow(10.0f, -59.8f / 20), false},
                                  std::pair{std::numeric_limits<float>::quiet_NaN(), true}}) {
        shot.volume = volume;
        EXPECT_EQ(app::shot_audio_status(shot, rig.facts(t0))->warnings.size(), bottom ? 1u : 0u) << volume;
    }
}

TEST(ShotAudioStatus, NothingToSayMeansNoStatus) {
    Rig rig;
    auto video = app::Shot::make("Clip", K::Video, "");
    // The video has an empty source, so there is no file to measure and no line to show. The
    // result is empty then, not a status with blank texts.
    EXPECT_FALSE(app::shot_audio_status(video, rig.facts(t0))) << "a video with no file, warning or level";
    auto camera = app::Shot::make("Cam", K::Camera, "cam0");
    EXPECT_FALSE(app::shot_audio_status(camera, rig.facts(t0))) << "a camera without a microphone";
    // The microphone alone makes the difference: with it the camera is a sound source and gets a
    // status before anything was checked.
    camera.mic_device = "alsa.cam";
    EXPECT_TRUE(app::shot_audio_status(camera, rig.facts(t0)));
    // One remembered loud moment is enough for a status. It is looked up by input name, -14.4 dB
    // is rounded to -14, and 3700 s reads as "1h".
    rig.last_loud[video.input_name] = {-14.4f, t0 - 3700s};
    EXPECT_EQ(app::shot_audio_status(video, rig.facts(t0))->last_heard, "Last heard -14 dB · 1h ago");
}

TEST(ShotAudioStatus, LevellingLineOfDevicesAndFiles) {
    Rig rig;
    auto shot = mic_shot();
    // Keeps two cases apart that would otherwise look alike: no status at all, and a status
    // without a levelling line, which gives an empty text.
    const auto line = [&](const app::Shot& s, std::chrono::steady_clock::time_point now) {
        const auto status = app::shot_audio_status(s, rig.facts(now));
        if (!status) return Line("(no status)", Tone::Plain);
        return std::pair{status->level_headline.value_or(""), status->level_tone};
    };
    EXPECT_EQ(line(shot, t0), Line("Not levelled yet", Tone::Plain));
    // The fields are the gain in dB, the loudness that was measured and the device it was measured
    // on. The gain counts only while that device is the shot's own, as the next change shows.
    shot.level = show::Level{4.0f, -20.0f, "alsa.mic"};
    EXPECT_EQ(line(shot, t0), Line("Levelled +4.0 dB", Tone::Ok));
    shot.level->measured_for = "alsa.old";
    EXPECT_EQ(line(shot, t0), Line("Not levelled for this device", Tone::Warn));

    // The level measured on the old device is still stored, but a run under way takes the line
    // over from it.
    rig.runs.start(shot.id, shot.input_name, "alsa.mic", t0);
    struct Case {
        std::chrono::milliseconds after;
        const char* headline;
        Tone tone;
    };
    // The seconds left are rounded up: 0.5 s remain at 7500 ms and are shown as 1 s. After 8 s the
    // line waits for the measurement, and past 14 s from the start it gives up.
    for (const auto& c : {Case{0ms, "Listening 8 s… speak or play normally", Tone::Plain},
                          Case{7500ms, "Listening 1 s… speak or play normally", Tone::Plain},
                          Case{8001ms, "Measuring…", Tone::Plain}, Case{14000ms, "Measuring…", Tone::Plain},
                          Case{14001ms, "No answer from Set level", Tone::Warn}})
        EXPECT_EQ(line(shot, t0 + c.after), Line(c.headline, c.tone)) << c.after.count();

    auto file = app::Shot::make("Song", K::Audio, "/m/song.wav");
    EXPECT_EQ(line(file, t0).first, "(no status)") << "nobody asked to measure it: nothing to say";
    // From here on each step adds a fact and removes none, so the order in which they win is
    // tested too: silence beats a pending request, a heard loudness beats silence, a failure beats
    // both, and a level stored on the shot beats them all.
    rig.file_asked.insert("/m/song.wav");
    EXPECT_EQ(line(file, t0).first, "Measuring its loudness…");
    rig.file_silent.insert("/m/song.wav");
    EXPECT_EQ(line(file, t0), Line("No sound in this file", Tone::Plain));
    rig.file_heard["/m/song.wav"] = -20.0f;
    EXPECT_EQ(line(file, t0), Line("Levelled +4.0 dB", Tone::Ok)) << "the frame levels it at once";
    // Both results lead to the same loudness, -16: -20 needs +4.0 dB, which is given, while -45
    // would need +29 dB, which is refused as too much.
    rig.file_heard["/m/song.wav"] = -45.0f;
    EXPECT_EQ(line(file, t0), Line("Too quiet to level: +29 dB", Tone::Warn));
    rig.file_failures["/m/song.wav"] = "no audio stream";
    EXPECT_EQ(line(file, t0), Line("Couldn't measure its loudness", Tone::Warn));
    file.level = show::Level{-2.0f, -14.0f, "/m/song.wav"};
    EXPECT_EQ(line(file, t0), Line("Levelled -2.0 dB", Tone::Ok));
}

// Ages are cut down to the whole unit, never rounded up: 3599 s is still "59min" and 7199 s still
// "1h".
TEST(ShotAudioStatus, AgeText) {
    for (auto [seconds, text] : {std::pair{0LL, "0s"}, {59LL, "59s"}, {60LL, "1min"}, {3599LL, "59min"},
                                 {3600LL, "1h"}, {7199LL, "1h"}})
        EXPECT_EQ(app::age_text(seconds), text);
}

TEST(LevelFader, DecibelsBothWaysAndNoNonFiniteGain) {
    struct Case {
        float volume;
        float db;
    };
    // A volume of 2.0 is held to the fader's top of 1.5, which is 3.52 dB, and a negative one to
    // the bottom. Values that are not finite read as 0 dB here, unlike in the warnings, where one
    // that is not a number counts as the bottom.
    for (const auto& c : {Case{0.0f, -60.0f}, Case{1.0f, 0.0f}, Case{2.0f, 3.521825f}, Case{-1.0f, -60.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          Case{std::numeric_limits<float>::infinity(), 0.0f}})
        EXPECT_NEAR(app::level_fader_db(c.volume), c.db, 1e-4) << c.volume;
    EXPECT_FLOAT_EQ(*app::level_fader_volume(-60.0f), 0.001f) << "the bottom is 0.001, not 0";
    EXPECT_NEAR(*app::level_fader_volume(10.0f), 1.5f, 1e-4) << "held to the top";
    // An entry that is not finite gives no volume at all, so the caller has nothing to write to
    // the shot.
    EXPECT_FALSE(app::level_fader_volume(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(app::level_fader_volume(-std::numeric_limits<float>::infinity()));
}

TEST(MicOrder, TheCamerasOwnMicrophoneFirstThenNamedLikeItThenTheRest) {
    // The camera's own microphone is listed last, and the one with a longer form of its name
    // stands between strangers. An order simply taken over from the list would fail.
    const std::vector<app::NamedDevice> devices{
        {"Desk mic", "d"}, {"Studio Cam Audio 2", "s2"}, {"USB Audio", "u"}, {"Studio Cam", "s"}};
    auto ordered = app::order_mic_devices("Studio Cam", "cam0", devices);
    ASSERT_TRUE(ordered.own);
    EXPECT_EQ(ordered.own->id, "s") << "found even when OBS lists it last";
    std::vector<std::string> rest;
    for (const auto* d : ordered.others) rest.push_back(d->id);
    // The own microphone is left out of the others. Those named like the camera come first, and
    // the rest keep their order in the list: "d" before "u".
    EXPECT_EQ(rest, (std::vector<std::string>{"s2", "d", "u"}));

    // Without a name the second argument decides, and here it equals a device's name, not its id.
    ordered = app::order_mic_devices("", "USB Audio", devices);
    EXPECT_EQ(ordered.own->id, "u") << "by the camera's identifier when its name finds nothing";
    rest.clear();
    for (const auto* d : ordered.others) rest.push_back(d->id);
    // Every name begins with an empty text, so grouping by an empty camera name would count all
    // devices as alike. The others simply keep the order of the list.
    EXPECT_EQ(rest, (std::vector<std::string>{"d", "s2", "s"})) << "an empty name groups nothing";
}

}  // namespace
