/*
 * Judges how a stream is likely to go from the records of earlier ones, and words the result for
 * the user. split picks the records that say something about the given settings, assess draws an
 * outcome from them, and expected_load and verdict_lines build on that outcome. history_rows,
 * dip_summary, advice and report_lines make their own checks and don't depend on the verdict.
 * Nothing is kept between calls. In the lines built here, stage 2 is the GPU, 3 the encoder and 4
 * the upload, and a higher severity is worse.
 */
#include "stream_health/assessment.h"

#include "base/time_stamp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <ctime>
#include <limits>

namespace stream_health {

namespace {

// Passed as `after` to lift the time limit in clean_counterpart.
constexpr std::int64_t any_time = std::numeric_limits<std::int64_t>::min();

// Frame rates match within half a frame, so 59.94 counts as 60. Records set aside never match.
bool same_settings_size(const SessionRecord& r, const StreamSetup& setup) {
    return !r.set_aside && r.width == setup.width && r.height == setup.height && std::fabs(r.fps - setup.fps) < 0.5;
}

// Stream `c` ran as hard as the troubled stream `t`.
bool ran_as_hard(const SessionRecord& c, const SessionRecord& t) {
    // A stream with both kinds of trouble must be matched on both counts, CPU load here and
    // bitrate below.
    if (t.fell_behind()) {
        const auto tc = t.cpu_figure();
        const auto cc = c.cpu_figure();
        // The clean stream may have used up to 5 points less CPU: trouble at 70% is matched from
        // 65% up. A missing figure on either side proves nothing, so it is no match.
        if (!tc || !cc || !(*tc <= *cc + 5)) return false;
    }
    if (t.upload_trouble()) {
        // Only a clean stream at the same bitrate or a higher one speaks against an upload
        // problem.
        if (!t.video_kbps || !c.video_kbps || *c.video_kbps < *t.video_kbps) return false;
    }
    return true;
}

// Needs at least one stream, as front() is taken unchecked. On equal severity the later list entry
// wins, and strong_order keeps the comparison total for floating-point values.
const SessionRecord& most_troubled(const std::vector<SessionRecord>& streams) {
    const SessionRecord* best = &streams.front();
    for (const auto& s : streams)
        if (std::strong_order(s.severity(), best->severity()) >= 0) best = &s;
    return *best;
}

// The clean stream with the latest end that ran as hard as `t`, counting only those that ended
// strictly after `after`; none when there is no such stream.
std::optional<SessionRecord> clean_counterpart(const std::vector<SessionRecord>& clean, const SessionRecord& t,
                                               std::int64_t after) {
    const SessionRecord* found = nullptr;
    for (const auto& c : clean)
        if (c.ended > after && ran_as_hard(c, t) && (!found || c.ended >= found->ended)) found = &c;
    if (!found) return std::nullopt;
    return *found;
}

// Holds copies, so it doesn't depend on the history's lifetime. Each comparable record is also in
// exactly one of the other two lists.
struct Split {
    std::vector<SessionRecord> comparable, troubled, clean;
};
Split split(const SessionHistory& history, const StreamSetup& setup) {
    Split s;
    for (const auto& r : history.sessions)
        if (comparable(r, setup)) {
            s.comparable.push_back(r);
            (r.troubled() ? s.troubled : s.clean).push_back(r);
        }
    return s;
}

std::tm local_day(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = 12;  // noon: a day's step never crosses midnight on a clock change
    tm.tm_min = tm.tm_sec = 0;
    return tm;
}

// Compares the calendar date only; hours are ignored.
bool same_day(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// The limit itself is already serious: 5.0 against a limit of 5 gives 2, 4.9 gives 1.
std::uint8_t severity_from(double figure, double serious_from) { return figure >= serious_from ? 2 : 1; }

}  // namespace

SessionRecord finished_stream(std::int64_t ended, const StreamStats& stats, const StreamSetup& setup,
                              std::optional<MachineBaseline> load_now, std::optional<float> sustained_cpu,
                              std::vector<DipRecord> dips) {
    SessionRecord record;
    // A negative time becomes 0, which date_label words as an undated earlier stream.
    record.ended = std::max<std::int64_t>(ended, 0);
    record.worst_render_pct = stats.worst_render_pct;
    record.worst_encode_pct = stats.worst_encode_pct;
    record.worst_congestion = stats.worst_congestion;
    record.net_lost_pct = stats.worst_net_drop_pct;
    record.peak_cpu = stats.peak_cpu;
    // A bitrate of 0 means not known and leaves the field empty, so that comparable doesn't take
    // it for a real, very low bitrate.
    if (setup.video_kbps != 0) record.video_kbps = setup.video_kbps;
    record.width = setup.width;
    record.height = setup.height;
    record.fps = setup.fps;
    record.baseline = load_now;
    record.sustained_cpu = sustained_cpu;
    // The history's session limit also bounds the dips of one stream; the entries at the front are
    // kept.
    if (dips.size() > kept_sessions) dips.resize(kept_sessions);
    record.dips = std::move(dips);
    return record;
}

// Decides whether a past stream says anything about these settings. Size and frame rate must
// match; what the bitrate must be depends on how that stream went.
bool comparable(const SessionRecord& r, const StreamSetup& setup) {
    if (!same_settings_size(r, setup)) return false;
    // An unknown bitrate on either side can't rule the record out.
    if (setup.video_kbps == 0 || !r.video_kbps) return true;
    // Rendering and encoding trouble counts at whatever bitrate it happened.
    if (r.fell_behind()) return true;
    // With 6000 kbps set, upload trouble at 4000 counts, since more would be no easier; trouble at
    // 8000 says nothing about 6000.
    if (r.upload_trouble()) return *r.video_kbps <= setup.video_kbps;
    // The reverse for a clean stream: one at 8000 kbps vouches for 6000, one at 4000 doesn't.
    return *r.video_kbps >= setup.video_kbps;
}

std::size_t comparable_count(const SessionHistory& history, const StreamSetup& setup) {
    return static_cast<std::size_t>(std::count_if(history.sessions.begin(), history.sessions.end(),
                                                  [&](const SessionRecord& r) { return comparable(r, setup); }));
}

// Tests for intermittent trouble first, then drops trouble that a later clean stream has answered,
// and judges the worst of what is left. Every outcome set here comes with `worst` filled, which
// verdict_lines relies on.
StreamAssessment assess(const SessionHistory& history, const StreamSetup& setup) {
    const auto s = split(history, setup);
    StreamAssessment a;
    // One bad stream is no pattern: it takes two troubled ones, and a clean stream from any time
    // that ran as hard as one of them.
    if (s.troubled.size() >= 2) {
        for (const auto& t : s.troubled)
            if (clean_counterpart(s.clean, t, any_time)) {
                a.outcome = Outcome::Intermittent;
                a.worst = most_troubled(s.troubled);
                a.troubled_count = s.troubled.size();
                a.comparable_count = s.comparable.size();
                return a;
            }
    }
    std::vector<SessionRecord> kept;
    // A clean stream that ended later and ran as hard clears the trouble before it.
    for (const auto& t : s.troubled)
        if (!clean_counterpart(s.clean, t, t.ended)) kept.push_back(t);
    // Returns the assessment as constructed, which callers handle as no trouble.
    if (kept.empty()) return a;
    a.worst = most_troubled(kept);
    // Reached with a match only when there is a single troubled stream, as two or more would have
    // returned as intermittent. The match did not end later than the trouble, or the trouble would
    // have been cleared above.
    if (auto c = clean_counterpart(s.clean, *a.worst, any_time)) {
        a.outcome = Outcome::FailedDespiteClean;
        a.counterpart = std::move(c);
    } else {
        a.outcome = Outcome::Failed;
    }
    return a;
}

// After a failure the load to expect is that of the worst failed stream; otherwise it is the
// highest CPU figure among the clean ones.
std::optional<ExpectedLoad> expected_load(const SessionHistory& history, const StreamSetup& setup) {
    const auto a = assess(history, setup);
    if (a.outcome == Outcome::Failed || a.outcome == Outcome::FailedDespiteClean) {
        auto cpu = a.worst->cpu_figure();
        // Without a CPU figure for the failed stream there is no answer; the clean streams are not
        // used in its place.
        if (!cpu) return std::nullopt;
        return ExpectedLoad{*cpu, LoadSource::FromFailedStream};
    }
    std::optional<float> best;
    for (const auto& c : split(history, setup).clean)
        if (auto cpu = c.cpu_figure(); cpu && (!best || *cpu > *best)) best = cpu;
    if (!best) return std::nullopt;
    return ExpectedLoad{*best, LoadSource::FromCleanStreams};
}

std::string date_label(std::int64_t ended, std::int64_t now) {
    // Beyond year 9999 is no date anyone streamed on.
    if (ended <= 0 || ended > 253402300799) return "On an earlier stream";
    const auto then = local_day(static_cast<std::time_t>(ended));
    auto today = local_day(static_cast<std::time_t>(now));
    if (same_day(then, today)) return "Earlier today";
    auto yesterday = today;
    yesterday.tm_mday -= 1;
    // Lets mktime work out daylight saving for the new day instead of reusing today's setting.
    yesterday.tm_isdst = -1;
    // mktime normalises the date, so day 0 of March becomes the last day of February.
    const auto y = std::mktime(&yesterday);
    // -1 is mktime's failure value; the label then falls through to the plain date.
    if (y != -1 && same_day(then, local_day(y))) return "Yesterday";
    char month[16];
    std::strftime(month, sizeof month, "%b", &then);
    return fmt::format("On {} {}", month, then.tm_mday);
}

std::string date_label(std::int64_t ended) { return date_label(ended, time_stamp::unix_now()); }

// Words the outcome of assess as one line. Without trouble there is a line only when the computer
// is busier now and both loads are known. Intermittent trouble returns early, so the load
// comparison shows only for the two failed outcomes.
std::optional<HealthLine> verdict_lines(const SessionHistory& history, const StreamSetup& setup,
                                        std::optional<MachineBaseline> load_now, LoadComparison comparison) {
    const auto a = assess(history, setup);
    const auto expected = expected_load(history, setup);
    const double expected_cpu = expected ? expected->cpu_pct : 0;
    const double now_cpu = load_now ? load_now->cpu_pct : 0;
    if (a.outcome == Outcome::NoTrouble) {
        if (comparison == LoadComparison::BusierNow && load_now && expected)
            return HealthLine{fmt::format("This computer is busier than on any earlier clean stream at these settings — "
                                          "{:.0f}% CPU against {:.0f}%. Close what you are not using before going live.",
                                          now_cpu, expected_cpu),
                              2, 1};
        return std::nullopt;
    }
    const auto& w = *a.worst;
    // Less than 1% lost in both rendering and encoding is treated as an upload problem.
    const bool fell_behind = std::max(w.worst_render_pct, w.worst_encode_pct) >= 1;
    // The larger loss names the cause, and a tie goes to the GPU: 3.2% rendering against 1.5%
    // encoding gives the GPU and stage 2.
    const bool gpu = w.worst_render_pct >= w.worst_encode_pct;
    const std::string cause = gpu ? "the GPU fell behind" : "the encoder fell behind";
    const double figure = gpu ? w.worst_render_pct : w.worst_encode_pct;
    const std::uint8_t stage = fell_behind ? (gpu ? 2 : 3) : 4;
    if (a.outcome == Outcome::Intermittent) {
        if (fell_behind)
            return HealthLine{fmt::format("{} of {} streams at these settings lost frames — {} — while others under the "
                                          "same load ran clean. That looks intermittent, not a limit of these settings "
                                          "— look for something else running on this computer before changing them.",
                                          a.troubled_count, a.comparable_count, cause),
                              stage, 1};
        return HealthLine{fmt::format("{} of {} streams at these settings dropped frames at the upload, while others at "
                                      "the same bitrate ran clean. That looks intermittent, not a limit of these "
                                      "settings — check the network before lowering the bitrate.",
                                      a.troubled_count, a.comparable_count),
                          stage, 1};
    }
    // Each note starts with a space because it is appended right after a finished sentence.
    std::string note;
    switch (comparison) {
        case LoadComparison::NotCompared:
            note = " Machine load could not be compared, so conditions may have differed.";
            break;
        case LoadComparison::Similar: break;
        case LoadComparison::BusierThen:
            note = fmt::format(" The machine was much busier then ({:.0f}% CPU against {:.0f}% now), so this may not "
                               "repeat.",
                               expected_cpu, now_cpu);
            break;
        case LoadComparison::BusierNow:
            note = fmt::format(" And this computer is busier now than it was then ({:.0f}% CPU against {:.0f}%), so "
                               "expect worse.",
                               now_cpu, expected_cpu);
            break;
    }
    // `counterpart` is set exactly when the outcome is FailedDespiteClean, so it is read only in
    // that branch.
    const std::string tail =
        a.outcome == Outcome::FailedDespiteClean
            ? fmt::format("{} {}, a clean stream ran as hard, so this may not be a limit of these settings.", note,
                          date_label(a.counterpart->ended))
            : note;
    if (fell_behind)
        return HealthLine{fmt::format("{} at these settings, {}, losing {:.1f}% of frames. Same {}x{} at {:.0f} fps "
                                      "tonight.{}",
                                      date_label(w.ended), cause, figure, w.width, w.height, w.fps, tail),
                          stage, severity_from(figure, 5)};
    // Without a measured loss the congestion stands in, a fraction shown as a percentage: 0.45
    // reads as 45%.
    const auto reason = w.net_lost_pct ? fmt::format("the upload dropped {:.1f}% of frames", *w.net_lost_pct)
                                       : fmt::format("the upload congested to {:.0f}% and dropped frames",
                                                     w.worst_congestion * 100.0);
    return HealthLine{fmt::format("{} at these settings, {}. Same {}x{} at {:.0f} fps tonight — consider a lower "
                                  "bitrate before you go live.{}",
                                  date_label(w.ended), reason, w.width, w.height, w.fps, tail),
                      4, 1};
}

// Reports the worst near miss: an upload congested to 30% or more that caused no upload trouble.
// Equal congestion goes to the later entry.
std::optional<std::string> history_rows(const SessionHistory& history, const StreamSetup& setup) {
    const SessionRecord* found = nullptr;
    for (const auto& r : history.sessions)
        if (comparable(r, setup) && r.worst_congestion >= 0.3f && !r.upload_trouble() &&
            (!found || r.worst_congestion >= found->worst_congestion))
            found = &r;
    if (!found) return std::nullopt;
    return fmt::format("{} the upload congested to {:.0f}%, but no frames were dropped.", date_label(found->ended),
                       found->worst_congestion * 100.0);
}

std::optional<std::string> dip_summary(const std::vector<SessionRecord>& sessions, const StreamSetup& setup) {
    std::vector<const SessionRecord*> here;
    for (const auto& r : sessions) {
        if (!same_settings_size(r, setup)) continue;
        // Stricter than comparable: the bitrate must be equal, and an unset one matches only
        // records without one.
        if (setup.video_kbps == 0 ? r.video_kbps.has_value() : r.video_kbps != setup.video_kbps) continue;
        here.push_back(&r);
    }
    // A single stream shows no habit worth summing up.
    if (here.size() < 2) return std::nullopt;
    // With no part given, a dip at any stage counts; dips that lost no frames never do.
    const auto lost_to = [](const SessionRecord& r, std::optional<Bottleneck> part) {
        return std::any_of(r.dips.begin(), r.dips.end(),
                           [&](const DipRecord& d) { return d.frames_lost > 0 && (!part || d.part == *part); });
    };
    std::size_t lost = 0;
    // Indexed by the Bottleneck value, so the order must agree with `names` below.
    std::size_t per_stage[3] = {0, 0, 0};
    for (auto* r : here) {
        if (!lost_to(*r, std::nullopt)) continue;
        ++lost;
        // A stream counts once per stage however many dips it had there, but may count for several
        // stages.
        for (int i = 0; i < 3; ++i) per_stage[i] += lost_to(*r, static_cast<Bottleneck>(i)) ? 1 : 0;
    }
    if (lost == 0) return fmt::format("Last {} streams at these settings: no dropped frames.", here.size());
    int stage = 0;
    // The strict comparison leaves ties with the earlier stage: counts of 2, 2 and 1 pick
    // rendering.
    for (int i = 1; i < 3; ++i)
        if (per_stage[i] > per_stage[stage]) stage = i;
    std::vector<double> starts;
    for (auto* r : here)
        for (const auto& d : r->dips)
            if (d.frames_lost > 0 && d.part == static_cast<Bottleneck>(stage)) starts.push_back(d.at_secs);
    std::sort(starts.begin(), starts.end());
    // For an even count this is the upper of the two middle values: starts at 60, 120, 600 and 900
    // seconds give 600, shown as 10 minutes.
    const double median = starts.empty() ? 0 : starts[starts.size() / 2];
    constexpr const char* names[3] = {"rendering", "encoder", "upload"};
    // Anything under a minute is shown as 1, never as 0 minutes.
    return fmt::format("Last {} streams at these settings: {} lost frames to the {}, typically {:.0f} minutes in.",
                       here.size(), lost, names[stage], std::max(median / 60, 1.0));
}

std::vector<Advice> advice(const StreamSetup& setup, const SessionRecord& record) {
    std::vector<Advice> out;
    // Both suggestions ease the GPU and the encoder, so a stream with only upload trouble gets
    // none.
    if (!(record.worst_encode_pct >= 1 || record.worst_render_pct >= 1)) return out;
    if (setup.fps >= 50) {
        const double half = setup.fps / 2;
        // The clamp keeps the conversion inside the range of uint32_t, outside which it would be
        // undefined. 60 fps gives 30 over 1.
        const auto numerator = static_cast<std::uint32_t>(std::clamp(std::trunc(half), 0.0, 4294967295.0));
        out.push_back({fmt::format("Drop to {:.0f} fps", half),
                       "Roughly halves the encoder's work, and on talking heads it is the change an audience is least "
                       "likely to notice.",
                       FrameRateChange{numerator, 1}});
    }
    // 1280x720 has about 44% of the pixels of 1920x1080.
    if (setup.height >= 1080)
        out.push_back({"Send 720p instead of 1080p",
                       "Less than half the pixels, so both the GPU and the encoder do markedly less. Viewers will see the "
                       "difference on detail.",
                       SizeChange{1280, 720}});
    return out;
}

// Reports on one stream from its settings and measured figures. The checks are independent, so
// several lines may come back, in the order of the code below.
std::vector<HealthLine> report_lines(const StreamSetup& setup, const StreamStats& stats,
                                     std::optional<double> sustained_kbps) {
    std::vector<HealthLine> lines;
    // Adds 20% for overhead: 6000 video and 160 audio need 7392 kbps. If only 5000 was sustained,
    // the sum run backwards suggests about 4007 for video, and the severity is 2 because 5000 is
    // under 80% of the need.
    const double need = (static_cast<double>(setup.video_kbps) + setup.audio_kbps) * 1.2;
    if (sustained_kbps && *sustained_kbps > 0 && *sustained_kbps < need)
        lines.push_back({fmt::format("This show asks for {:.0f} kbps including audio and overhead, but the stream only "
                                     "sustained {:.0f} kbps. Either lower the video bitrate to about {:.0f}, or the "
                                     "upload has to improve.",
                                     need, *sustained_kbps, *sustained_kbps / 1.2 - setup.audio_kbps),
                         4, static_cast<std::uint8_t>(need * 0.8 > *sustained_kbps ? 2 : 1)});
    const double pixels_per_second = static_cast<double>(setup.width) * setup.height * setup.fps;
    // Bits per pixel: 6000 kbps at 1920x1080 and 60 fps gives about 0.048, just under the limit of
    // 0.05. A zero size, frame rate or bitrate gives 0, which skips the check.
    const double bpp = pixels_per_second > 0 ? setup.video_kbps * 1000.0 / pixels_per_second : 0;
    if (bpp > 0 && bpp < 0.05)
        lines.push_back({fmt::format("{}x{} at {:.0f} fps needs more than {} kbps to hold together — motion will smear. "
                                     "Either raise the bitrate or drop to a smaller size or frame rate.",
                                     setup.width, setup.height, setup.fps, setup.video_kbps),
                         3, 1});
    if (stats.worst_render_pct >= 1)
        lines.push_back({fmt::format("The GPU fell behind, losing up to {:.1f}% of frames. Fewer live sources, lighter "
                                     "filters, or a smaller canvas — this one degrades the recording too, so bitrate "
                                     "will not help it.",
                                     stats.worst_render_pct),
                         2, severity_from(stats.worst_render_pct, 5)});
    if (stats.worst_encode_pct >= 1)
        lines.push_back({fmt::format("The encoder fell behind, dropping up to {:.1f}% of frames, with CPU peaking at "
                                     "{:.0f}%. A faster preset, a hardware encoder, or a lower frame rate.",
                                     stats.worst_encode_pct, stats.peak_cpu),
                         3, severity_from(stats.worst_encode_pct, 5)});
    // Congestion is a fraction here, so the serious limit is 0.6 rather than a percentage.
    if (stats.worst_congestion >= 0.3f)
        lines.push_back({fmt::format("The upload congested, peaking at {:.0f}%. Lower the bitrate, prefer wired "
                                     "ethernet, or try a closer ingest server.",
                                     stats.worst_congestion * 100.0),
                         4, severity_from(stats.worst_congestion, 0.6)});
    // The list is never empty: when no check spoke up, one line of severity 0 says so.
    if (lines.empty())
        lines.push_back({fmt::format("These settings fit this machine and connection: {}x{} at {:.0f} fps, {} kbps, "
                                     "nothing fell behind.",
                                     setup.width, setup.height, setup.fps, setup.video_kbps),
                         1, 0});
    return lines;
}

}  // namespace stream_health
