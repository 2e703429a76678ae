/*
 * Turns a shot and a set of borrowed facts into the texts of its Level section. shot_audio_status
 * first drops shots that carry no sound, then fills the check line, the warnings, the last heard
 * line and the level line, and finally decides whether there is enough to show. The helpers write
 * into one shared status and leave a field alone when they have nothing to say. Nothing is
 * remembered between calls: countdowns and ages come from `facts.now`, so they move on when the
 * caller asks again.
 */
#include "app/audio/shot_audio_status.h"

#include "app/show/row_queries.h"
#include "show_records/level.h"
#include "show_records/sound_kinds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using K = show::SourceType;
using CaptureMode = show::AudioCaptureMode;
using StatusSeconds = std::chrono::duration<double>;

constexpr double listen_s = set_level_listen_ms / 1000.0;
// Counted from the click, not from the end of the listen, so an 8 s listen leaves about 6 s for
// the answer.
constexpr double set_level_patience_s = 14.0;
// The mic check listens as long as Set level does, and is waited for as long.
constexpr double pending_patience_s = set_level_patience_s;
// A tenth above −60, so a level that rounding puts slightly off −60 dB still counts as the bottom.
constexpr float bottom_db = -59.9f;

// An empty device name counts as no mic, so such a camera is not treated as a sound source of its
// own.
bool paired_mic(const Shot& shot) {
    return shot.source_type == K::Camera && shot.mic_device && !shot.mic_device->empty();
}

// The capture device a live input listens to: its own for a sound shot, the paired one for a camera.
std::string capture_device_of(const Shot& shot) {
    if (shot.source_type == K::Camera) return shot.mic_device.value_or("");
    return shot.source_ref;
}

// What the checks know about the input wins; the shot's own flag is the fallback when there is no
// entry for it.
bool mono_of(const Shot& shot, const MicChecks* checks) {
    if (checks)
        if (auto known = checks->input_mono.find(rows::sound_input(shot)); known != checks->input_mono.end())
            return known->second;
    return shot.mono;
}

void fill_check_line(ShotAudioStatus& status, const Shot& shot, bool live, const ShotAudioFacts& facts) {
    const MicCheck* check = nullptr;
    if (facts.checks) {
        auto found = facts.checks->checks.find(shot.id);
        auto device = facts.checks->devices.find(shot.id);
        // For a live input the recorded device must equal the current one: a check made on mic A
        // stops counting once the shot uses mic B, and the line returns to "Not checked yet". For
        // any other shot a recorded device rules the check out, so a mic's verdict doesn't linger
        // on a shot that is no longer live.
        const bool has_device = device != facts.checks->devices.end();
        // A check counts only while it belongs to the shot's current device.
        const bool counts = live ? has_device && device->second == capture_device_of(shot) : !has_device;
        if (found != facts.checks->checks.end() && counts) check = &found->second;
    }
    if (!check) {
        if (live) {
            status.check_headline = "Not checked yet";
            status.check_detail = "Staging this shot runs the mic check.";
        }
        return;
    }
    switch (check->state) {
        case MicCheck::State::Pending:
            // A pending check is never changed here; just its text turns after 14 s, and a check
            // that finishes later is shown as usual.
            if (StatusSeconds(facts.now - check->started).count() > pending_patience_s) {
                status.check_headline = "No answer from the mic check";
                status.check_detail =
                    "The Companion Plugin didn't report back. Check again, or check the connection to OBS.";
                status.check_tone = MicTone::Warn;
            } else {
                status.check_headline = "Checking…";
            }
            return;
        case MicCheck::State::Failed:
            status.check_headline = "Mic check unavailable";
            status.check_detail = check->failure;
            return;
        case MicCheck::State::Done: {
            if (!check->result) return;
            const auto stats = mic_check_stats(*check->result);
            const bool mono = mono_of(shot, facts.checks);
            auto verdict = mic_check_verdict(stats, mono);
            // The hint appears when one channel carries the sound and mono is off. Once mono is
            // on, the headline stands alone.
            status.check_headline = stats.kind == MicCheckStats::Kind::OneChannel && !mono
                                        ? fmt::format("{} · tick Mono", verdict.headline)
                                        : verdict.headline;
            // Cut to whole seconds, then held at zero below in case the arrival is stamped later
            // than `now`.
            const auto age = static_cast<long long>(StatusSeconds(facts.now - check->arrived).count());
            status.check_detail = fmt::format("{} Checked {} ago.", verdict.detail, age_text(std::max(0LL, age)));
            status.check_tone = verdict.tone;
            return;
        }
    }
}

void fill_warnings(ShotAudioStatus& status, const Shot& shot, const ShotAudioFacts& facts) {
    // `!(volume > 0)` catches zero, negative and NaN before the logarithm. A volume of 0.001 is
    // −60 dB and counts as the bottom; 0.01 is −40 dB and doesn't.
    const bool bottom = !(shot.volume > 0) || 20 * std::log10(shot.volume) <= bottom_db;
    // The tests are independent, so a muted shot with its fader down gets both warnings, in this
    // order.
    if (shot.muted) status.warnings.emplace_back("Muted", "Nothing from this shot reaches the stream.");
    if (bottom)
        status.warnings.emplace_back("Fader at −60 dB",
                                     "This shot's fader is at the bottom: nearly silent on the stream.");
    if (facts.program_out_db <= bottom_db)
        status.warnings.emplace_back("Program Out at −60 dB",
                                     "Taken live now, the stream hears almost nothing. Raise Program Out before TAKE.");
    if (facts.preview_out_db <= bottom_db)
        status.warnings.emplace_back("Preview Out at −60 dB", "You won't hear this in Preview. Raise Preview Out to listen.");
    if (shot.audio_monitor == show::AudioMonitor::MonitorOnly)
        status.warnings.emplace_back("Monitor Only: not on the stream", "You hear it; the stream and the recording don't.");
}

void levelled_file_line(ShotAudioStatus& status, const show::Level& level) {
    status.level_headline = fmt::format("Levelled {:+.1f} dB", level.trim_db);
    status.level_tone = MicTone::Ok;
    status.level_detail = fmt::format(
        "The file measures {:.1f} LUFS (ffmpeg's EBU R128 meter, the whole file), so Korvane sets it {:+.1f} dB "
        "to the show's standard {:.0f} LUFS. Its fader then works from there.",
        level.heard_lufs, level.trim_db, show::standard_lufs);
}

void file_level_line(ShotAudioStatus& status, const Shot& shot, const ShotAudioFacts& facts) {
    const std::string& path = shot.source_ref;
    // The first source that knows the file decides: a stored level, a failure, a measurement,
    // silence, then a pending request. Comparing the path keeps a level measured for a previous
    // file from being shown for the new one.
    if (shot.level && shot.level->measured_for == path) {
        levelled_file_line(status, *shot.level);
        return;
    }
    if (facts.file_failures)
        if (auto failed = facts.file_failures->find(path); failed != facts.file_failures->end()) {
            status.level_headline = "Couldn't measure its loudness";
            status.level_tone = MicTone::Warn;
            status.level_detail = fmt::format("ffmpeg: {}. It plays as it is.", failed->second);
            return;
        }
    if (facts.file_heard)
        if (auto heard = facts.file_heard->find(path); heard != facts.file_heard->end()) {
            // Gives either the level to apply or an error holding the gain that would have been
            // needed.
            const auto fix = show::level_fix_for(path, heard->second);
            if (fix) {
                // The frame levels a measured file at once: its line says what it takes.
                levelled_file_line(status, *fix);
                return;
            }
            {
                // The sign picks the words: +30 reads "Too quiet to level: +30 dB", −30 "Too loud
                // to level: -30 dB".
                const float gain = fix.error().gain_db;
                status.level_headline = fmt::format("{} to level: {:+.0f} dB", gain > 0 ? "Too quiet" : "Too loud", gain);
                status.level_tone = MicTone::Warn;
                status.level_detail = fmt::format(
                    "The file measures {:.1f} LUFS; bringing it to {:.0f} LUFS would take {:+.1f} dB, more than the "
                    "±{:.0f} dB Korvane allows. It plays as it is: a better copy of the file is the fix.",
                    heard->second, show::standard_lufs, gain, show::largest_level_gain_db);
                return;
            }
        }
    if (facts.file_silent && facts.file_silent->contains(path)) {
        status.level_headline = "No sound in this file";
        status.level_detail = "Nothing to level: the file has no audible sound.";
        return;
    }
    // Nothing is said of a file nobody asked ffmpeg to measure.
    if (!facts.file_asked || !facts.file_asked->contains(path)) return;
    // Reached by elimination: the file was asked for and has no failure, measurement or silence
    // recorded yet.
    status.level_headline = "Measuring its loudness…";
    status.level_detail = "Korvane measures the whole file once.";
}

void device_level_line(ShotAudioStatus& status, const Shot& shot, const std::string& device,
                       const ShotAudioFacts& facts) {
    // A run still in the map speaks before the stored level, so after a refused attempt its reason
    // shows even if the shot has an older level that still applies.
    if (facts.runs)
        if (auto run = facts.runs->runs.find(shot.id); run != facts.runs->runs.end()) {
            const auto& r = run->second;
            if (!r.listening()) {
                status.level_headline = r.outcome->headline;
                status.level_tone = MicTone::Warn;
                status.level_detail = r.outcome->detail;
                return;
            }
            // Held at zero so that a start stamped after `now` reads as just begun.
            const double t = std::max(0.0, StatusSeconds(facts.now - r.started).count());
            // At t = 0 the sum is floor(8) + 1 = 9, which the min cuts to 8; at 0.4 it is 7 + 1 =
            // 8, at 7.5 it is 0 + 1 = 1, and at exactly 8 still 1.
            if (t <= listen_s) {
                // 8 right after the click, 1 in the last second.
                const int left = std::min(static_cast<int>(listen_s), static_cast<int>(std::floor(listen_s - t)) + 1);
                status.level_headline = fmt::format("Listening {} s… speak or play normally", left);
                status.level_detail = "Set level listens 8 s, then sets the trim to the show's standard.";
            } else if (t <= set_level_patience_s) {
                status.level_headline = "Measuring…";
            } else {
                // Just the text gives up: the run stays listening, so a result that arrives later
                // can still finish it.
                status.level_headline = "No answer from Set level";
                status.level_tone = MicTone::Warn;
                status.level_detail =
                    "The Companion Plugin didn't report back. Set level again, or check the connection to OBS.";
            }
            return;
        }
    // No run for this shot, so the stored level speaks: none yet, one for this device, or one for
    // another device.
    if (!shot.level) {
        status.level_headline = "Not levelled yet";
        status.level_detail =
            "Speak or play normally and click Set level: Korvane listens 8 s and sets it to the show's standard.";
    } else if (shot.level->measured_for == device) {
        status.level_headline = fmt::format("Levelled {:+.1f} dB", shot.level->trim_db);
        status.level_tone = MicTone::Ok;
        status.level_detail = fmt::format(
            "Set level heard {:.1f} LUFS, so Korvane sets it {:+.1f} dB to the show's standard {:.0f} LUFS. Its fader "
            "then works from there. Set level again if the device or its volume changes.",
            shot.level->heard_lufs, shot.level->trim_db, show::standard_lufs);
    } else {
        status.level_headline = "Not levelled for this device";
        status.level_tone = MicTone::Warn;
        status.level_detail = "Its level was set for another device. Speak or play normally and click Set level.";
    }
}

void fill_level_line(ShotAudioStatus& status, const Shot& shot, const ShotAudioFacts& facts) {
    // A video is levelled as a file, like a sound shot in File mode. With no path chosen the line
    // stays empty.
    const bool file = shot.source_type == K::Video || (shot.source_type == K::Audio && shot.audio_capture_mode == CaptureMode::File);
    if (file) {
        if (!shot.source_ref.empty()) file_level_line(status, shot, facts);
        return;
    }
    // Sound shots in File mode have already returned, so K::Audio here means sound captured live
    // from a device or another source. A camera without a paired mic stops at the next line.
    const bool device_sound = (shot.source_type == K::Audio) || paired_mic(shot);
    if (!device_sound) return;
    const std::string device = capture_device_of(shot);
    if (!device.empty()) device_level_line(status, shot, device, facts);
}

}  // namespace

// Units are cut, not rounded: 59 gives "59s", 60 "1min", 3599 "59min" and 7199 "1h". Callers here
// clamp negative ages first.
std::string age_text(long long seconds) {
    if (seconds < 60) return fmt::format("{}s", seconds);
    if (seconds < 3600) return fmt::format("{}min", seconds / 60);
    return fmt::format("{}h", seconds / 3600);
}

// Narrower than `can_set_level`: a sound shot whose capture mode is neither MicInput nor File can
// be levelled, yet is no live input and gets no "Not checked yet".
bool is_live_input(const Shot& shot) {
    return (shot.source_type == K::Audio && shot.audio_capture_mode == CaptureMode::MicInput) || paired_mic(shot);
}

std::optional<ShotAudioStatus> shot_audio_status(const Shot& shot, const ShotAudioFacts& facts) {
    // None here means the shot has no sound at all; the later one means it has sound but nothing
    // to report.
    if (!show::carries_sound(shot.source_type, paired_mic(shot))) return std::nullopt;
    ShotAudioStatus status;
    status.shot_id = shot.id;
    status.is_live_input = is_live_input(shot);
    // A sound shot needs a chosen source to be levelled; for a camera, paired_mic has already
    // required a device name.
    status.can_set_level = (shot.source_type == K::Audio && shot.audio_capture_mode != CaptureMode::File &&
                            !shot.source_ref.empty()) ||
                           paired_mic(shot);
    fill_check_line(status, shot, status.is_live_input, facts);
    fill_warnings(status, shot, facts);
    // Looked up by the shot's sound input, not its id; the entry pairs the level in dB with the
    // time it was heard.
    if (facts.last_loud)
        if (auto heard = facts.last_loud->find(rows::sound_input(shot)); heard != facts.last_loud->end()) {
            const auto age = static_cast<long long>(StatusSeconds(facts.now - heard->second.second).count());
            status.last_heard = fmt::format("Last heard {:.0f} dB · {} ago", heard->second.first,
                                            age_text(std::max(0LL, age)));
        }
    fill_level_line(status, shot, facts);
    // Has to follow every fill, since it reads what they wrote. A live input is kept even with no
    // warnings or level, because its mic check belongs in the section.
    if (!status.is_live_input && !status.level_headline && !status.last_heard && status.warnings.empty())
        return std::nullopt;
    return status;
}

}  // namespace app
