/*
 * Turns a probe result into a verdict text and tracks which shot's check the result belongs to. On
 * the text side, the channel figures become a kind, the kind becomes a headline, detail and tone,
 * and the announcement joins headline and tone with the loudness figures. On the tracking side, a
 * check starts pending without an id, gets one when the probe is accepted, and ends as failed or
 * done. Only pending checks are matched, so an ended one stays as it is until a new start replaces
 * it.
 */
#include "app/audio/mic_check.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

bool channel_live(const obs::ProbeChannel& channel) { return channel.zero_fraction < 0.999f && channel.rms_db > -99.0f; }

}  // namespace

MicCheckStats mic_check_stats(const obs::InputProbeResult& result) {
    MicCheckStats stats;
    // The default kind is NoFrames, which keeps "no audio came in" apart from frames that arrived
    // silent.
    if (result.frames == 0) return stats;
    bool any = false;
    for (const auto& channel : result.channels) {
        if (!channel_live(channel)) continue;
        any = true;
        stats.level = std::max(stats.level, channel.rms_db);
        stats.peak = std::max(stats.peak, channel.peak_db);
    }
    if (!any) {
        stats.kind = MicCheckStats::Kind::Silence;
        return stats;
    }
    // Compares the first two channels only, and before the level test: one live channel at −80 dB
    // is OneChannel, not Barely. With both dead and a third live, the level decides.
    if (result.channels.size() >= 2) {
        const bool first = channel_live(result.channels[0]);
        const bool second = channel_live(result.channels[1]);
        if (first != second) {
            stats.kind = MicCheckStats::Kind::OneChannel;
            stats.left = first;
            return stats;
        }
    }
    if (stats.level < -75.0f) {
        stats.kind = MicCheckStats::Kind::Barely;
        return stats;
    }
    stats.kind = MicCheckStats::Kind::Live;
    stats.loud = stats.peak > -24.0f;
    return stats;
}

// The mono flag is looked at only for OneChannel, where it turns the warning into an Ok; the other
// kinds read the same either way.
MicVerdict mic_check_verdict(const MicCheckStats& stats, bool mono) {
    using Kind = MicCheckStats::Kind;
    switch (stats.kind) {
        case Kind::NoFrames:
            return {"Nothing arriving from this device",
                    "No audio came in at all. Check that it is plugged in, that it is the right device, and that no "
                    "other app is holding it.",
                    MicTone::Warn};
        case Kind::Silence:
            return {"Sending pure silence",
                    "Audio arrives, but every sample is zero. A mixer output with nothing routed to it, or a muted "
                    "interface, looks like this.",
                    MicTone::Warn};
        case Kind::Barely:
            return {fmt::format("Barely anything arriving ({:.0f} dB)", stats.level),
                    "Far quieter than any mic in a room. Some webcams and speakerphones silence their own mic between "
                    "words: speak while it checks. Otherwise check the gain, or what the mixer sends to this input.",
                    MicTone::Warn};
        case Kind::OneChannel:
            if (!mono)
                return {fmt::format("{} channel only: one ear", stats.left ? "Left" : "Right"),
                        "Viewers hear it in one ear. Common with a mic on one input of an audio interface. Tick Mono to "
                        "put it in both ears.",
                        MicTone::Warn};
            return {fmt::format("Live: {:.0f} dB, made mono", stats.level),
                    fmt::format("The device sends on the {} channel only; Mono puts it in both ears.",
                                stats.left ? "left" : "right"),
                    MicTone::Ok};
        case Kind::Live:
            if (stats.loud)
                return {fmt::format("Live: hearing sound, peak {:.0f} dB", stats.peak),
                        "It is live and something is being said or played.", MicTone::Ok};
            return {fmt::format("Live: quiet, {:.0f} dB", stats.level),
                    "It is live. Nothing loud came in during the check: a room's noise for a microphone, a quiet "
                    "moment for a console or a player. Play something loud and click Check again to see it heard. The "
                    "level is read before this shot's filters.",
                    MicTone::Ok};
    }
    // Reached only by a value outside the enum: every kind returns above.
    return {};
}

std::string mic_check_announcement(const std::string& shot_name, const obs::InputProbeResult& result, bool mono) {
    const auto verdict = mic_check_verdict(mic_check_stats(result), mono);
    // Loudness and range are optional and each adds its own sentence, so a result without them
    // ends after the headline's full stop.
    std::string extras;
    if (result.loudness)
        extras += fmt::format(" Loudness {:.1f} LUFS over {:.1f} s of sound.", result.loudness->first,
                              result.loudness->second);
    if (result.range) extras += fmt::format(" Floor {:.1f}, top {:.1f} LUFS.", result.range->first, result.range->second);
    return fmt::format("Mic check on \"{}\": {} {}.{}", shot_name, verdict.tone == MicTone::Ok ? "✓" : "⚠",
                       verdict.headline, extras);
}

// The fresh MicCheck carries no id, result or failure over from the shot's earlier check.
void MicChecks::start(const ShotId& shot, std::string input, std::string device,
                      std::chrono::steady_clock::time_point now) {
    devices[shot] = std::move(device);
    MicCheck check;
    check.input = std::move(input);
    check.started = now;
    checks[shot] = std::move(check);
}

// Takes the first waiting check on the input in ShotId order, so with two shots waiting on one
// input, two answers in turn serve one each.
std::optional<ShotId> MicChecks::accepted(const std::string& input, std::optional<std::uint64_t> probe_id,
                                          const std::optional<std::string>& error) {
    for (auto& [shot, check] : checks) {
        if (check.state != MicCheck::State::Pending || check.probe_id || check.input != input) continue;
        if (error) {
            // Leaving Pending keeps a refused check from matching a later answer or result.
            check.state = MicCheck::State::Failed;
            check.failure = *error;
        } else {
            check.probe_id = probe_id;
        }
        return shot;
    }
    return std::nullopt;
}

// The same test as in accepted: while it is true, accepted will find a shot for this input.
bool MicChecks::waits_for_id(const std::string& input) const {
    return std::ranges::any_of(checks, [&](const auto& entry) {
        const auto& check = entry.second;
        return check.state == MicCheck::State::Pending && !check.probe_id && check.input == input;
    });
}

std::optional<ShotId> MicChecks::finished(const obs::InputProbeResult& result,
                                          std::chrono::steady_clock::time_point now) {
    auto match = std::find_if(checks.begin(), checks.end(), [&](const auto& entry) {
        const auto& check = entry.second;
        return check.state == MicCheck::State::Pending && check.probe_id == result.probe_id &&
               check.input == result.input_name;
    });
    // Covers a result that comes before the acceptance carrying its id: then the input alone picks
    // the check. The search by id goes first, so that a check already holding this id wins over
    // another one waiting on the same input.
    if (match == checks.end())
        match = std::find_if(checks.begin(), checks.end(), [&](const auto& entry) {
            const auto& check = entry.second;
            return check.state == MicCheck::State::Pending && !check.probe_id && check.input == result.input_name;
        });
    if (match == checks.end()) return std::nullopt;
    // Once Done, this check can't be matched by a second delivery of the same result.
    match->second.state = MicCheck::State::Done;
    match->second.result = result;
    match->second.arrived = now;
    return match->first;
}

}  // namespace app
