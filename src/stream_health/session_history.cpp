/*
 * Stores finished streams as JSON and judges from one record's figures whether that stream had
 * trouble and how badly. The json specialisations describe the stored types for both directions,
 * so history_text and history_from_text depend on the same field lists. load fills the session
 * list; the methods that change it edit memory first and then call save, which writes the whole
 * list again. Both load and save try to rename a file they can't read or parse, so that its
 * contents outlive the next write.
 */
#include "stream_health/session_history.h"

#include "base/time_stamp.h"
#include "json/json.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <compare>
#include <cmath>
#include <cstdlib>
#include <system_error>

template <>
struct json::Enum<stream_health::Bottleneck> {
    // Listed in the order of Bottleneck's enumerators; keep the two in step when a stage is added.
    static constexpr std::array<std::string_view, 3> names{"Render", "Encode", "Upload"};
};

template <>
struct json::Record<stream_health::MachineBaseline> {
    static constexpr std::string_view name = "MachineBaseline";
    static auto fields() {
        using T = stream_health::MachineBaseline;
        return json::fields(json::field("cpu_pct", &T::cpu_pct), json::field("mem_pct", &T::mem_pct),
                            json::field("processes", &T::processes));
    }
};

template <>
struct json::Record<stream_health::DipRecord> {
    static constexpr std::string_view name = "DipRecord";
    static auto fields() {
        using T = stream_health::DipRecord;
        return json::fields(json::field("part", &T::part), json::field("low", &T::low), json::field("secs", &T::secs),
                            json::field("frames_lost", &T::frames_lost), json::field("at_secs", &T::at_secs));
    }
};

template <>
struct json::Record<stream_health::SessionRecord> {
    static constexpr std::string_view name = "SessionRecord";
    static auto fields() {
        using T = stream_health::SessionRecord;
        // dips and set_aside carry defaults for text that lacks them. set_aside is written only
        // when true, so an ordinary record doesn't mention it.
        return json::fields(
            json::field("ended", &T::ended), json::field("worst_render_pct", &T::worst_render_pct),
            json::field("worst_encode_pct", &T::worst_encode_pct), json::field("worst_congestion", &T::worst_congestion),
            json::field("net_lost_pct", &T::net_lost_pct), json::field("peak_cpu", &T::peak_cpu),
            json::field("video_kbps", &T::video_kbps), json::field("width", &T::width),
            json::field("height", &T::height), json::field("fps", &T::fps), json::field("baseline", &T::baseline),
            json::field("sustained_cpu", &T::sustained_cpu),
            json::field("dips", &T::dips, std::vector<stream_health::DipRecord>{}),
            json::field("set_aside", &T::set_aside, false).skip_if(json::is_false));
    }
};

template <>
struct json::Record<stream_health::SessionHistory> {
    static constexpr std::string_view name = "SessionHistory";
    static auto fields() {
        using T = stream_health::SessionHistory;
        return json::fields(json::field("sessions", &T::sessions, std::vector<stream_health::SessionRecord>{}));
    }
};

namespace stream_health {

namespace {

// The larger of two, a NaN on one side taking the other.
double larger(double a, double b) {
    // std::max alone would give a result that depends on which side the NaN is on. Only when both
    // are NaN does NaN come back.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

bool blank_health_dir(const char* text) {
    // The cast matters: isspace is undefined for negative char values, which non-ASCII bytes can
    // be.
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    return true;
}

// An unreadable history kept beside the new one, so the streams it held aren't lost.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file) {
    const auto base = file.filename().string() + ".unreadable-" + time_stamp::compact(time_stamp::Clock::now());
    auto aside = file.parent_path() / base;
    std::error_code ec;
    // rename can replace an existing file, so a taken name gets -2, then -3 and so on.
    // symlink_status doesn't follow links, so a dangling link also counts as taken.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = file.parent_path() / (base + "-" + std::to_string(n));
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

}  // namespace

// One percent in either stage is enough. If one figure is NaN the other decides; if both are, the
// comparison is false.
bool SessionRecord::fell_behind() const { return larger(worst_render_pct, worst_encode_pct) >= 1; }

bool SessionRecord::upload_trouble() const {
    // The best evidence present decides alone. A measured loss of 0.4 means no trouble even with
    // congestion at 0.9; without a measurement, recorded dips decide, and congestion counts only
    // when there are none.
    if (net_lost_pct) return *net_lost_pct >= 1;
    if (!dips.empty())
        return std::any_of(dips.begin(), dips.end(),
                           [](const DipRecord& d) { return d.part == Bottleneck::Upload && d.frames_lost >= 1; });
    return worst_congestion >= 0.3f;
}

std::optional<float> SessionRecord::cpu_figure() const {
    // The stream's own sustained figure goes before the machine's baseline; with neither there is
    // nothing to compare.
    if (sustained_cpu) return sustained_cpu;
    if (baseline) return baseline->cpu_pct;
    return std::nullopt;
}

double SessionRecord::severity() const {
    double upload = 0;
    // Dividing by 0.3 puts congestion on the scale of the percentages, with its trouble threshold
    // at about 1: congestion 0.6 counts as 2, so a loss of 4 percent would outweigh it. Without
    // upload trouble, neither figure adds to the severity.
    if (upload_trouble()) upload = std::max<double>(net_lost_pct.value_or(0), worst_congestion / 0.3);
    const auto total_less = [](double a, double b) { return std::strong_order(a, b) < 0; };
    return std::max({worst_render_pct, worst_encode_pct, upload}, total_less);
}

std::optional<std::filesystem::path> history_path() {
    // A blank variable counts as unset, so the data folder is used instead of a path made of
    // spaces.
    if (const char* dir = std::getenv("KORVANE_STREAM_HEALTH_DIR"); dir && !blank_health_dir(dir))
        return std::filesystem::path(dir) / history_file_name;
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / history_file_name;
}

std::string history_text(const SessionHistory& history) { return json::to_pretty(history); }

korvane::Result<SessionHistory> history_from_text(std::string_view text) {
    return json::from_text<SessionHistory>(text);
}

SessionHistory SessionHistory::load(std::optional<std::filesystem::path>* moved_aside) {
    auto path = history_path();
    if (!path) return {};
    std::error_code ec;
    // A missing file is a normal first run: empty history, nothing moved. The error_code overload
    // keeps a failed check from throwing, and it too ends here.
    if (!std::filesystem::exists(*path, ec)) return {};
    auto text = files::read(*path);
    if (text) {
        if (auto history = history_from_text(*text)) return std::move(*history);
    }
    // Reached when reading or parsing failed. The caller gets nullopt here if the rename failed as
    // well.
    auto aside = move_aside(*path);
    if (moved_aside) *moved_aside = aside;
    return {};
}

korvane::Result<std::filesystem::path> SessionHistory::save() const {
    auto path = history_path();
    if (!path) return korvane::fail("no config directory on this machine");
    const auto folder = path->parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return korvane::fail(fmt::format("couldn't create {}: {}", paths::display(folder), ec.message()));
    // A file that doesn't read is kept aside, never replaced: it may be the only copy of its streams.
    if (std::filesystem::exists(*path, ec)) {
        // Parsed again at each save, because the file may have changed since load; the result is
        // used only to decide whether to move it.
        auto text = files::read(*path);
        if (!text || !history_from_text(*text)) move_aside(*path);
    }
    if (auto written = files::replace(*path, history_text(*this)); !written)
        return korvane::fail(fmt::format("couldn't write {}: {}", paths::display(*path), written.error()));
    return *path;
}

korvane::Result<std::filesystem::path> SessionHistory::record(SessionRecord session) {
    sessions.push_back(std::move(session));
    // Trims from the front, where the oldest are: a list of 20 plus the new one loses its first. A
    // longer loaded list is cut to the limit in one go.
    if (sessions.size() > kept_sessions)
        sessions.erase(sessions.begin(), sessions.end() - static_cast<std::ptrdiff_t>(kept_sessions));
    return save();
}

korvane::Result<void> SessionHistory::set_aside(std::int64_t ended) {
    // Copied before any flag changes, so a failed save can restore the exact earlier state.
    auto before = sessions;
    bool matched = false;
    for (auto& s : sessions)
        if (s.ended == ended) s.set_aside = matched = true;
    if (!matched) return korvane::fail("that stream is no longer on file");
    if (auto saved = save(); !saved) {
        sessions = std::move(before);
        return korvane::fail(saved.error());
    }
    return {};
}

korvane::Result<std::size_t> SessionHistory::count_all_again() {
    auto before = sessions;
    // Counted before the loop clears the flags; afterwards it would be zero.
    const auto count = set_aside_count();
    for (auto& s : sessions) s.set_aside = false;
    if (auto saved = save(); !saved) {
        sessions = std::move(before);
        return korvane::fail(saved.error());
    }
    return count;
}

korvane::Result<void> SessionHistory::forget_all() {
    // exchange empties the list and keeps the old one for the rollback. The file stays, rewritten
    // with no sessions.
    auto before = std::exchange(sessions, {});
    if (auto saved = save(); !saved) {
        sessions = std::move(before);
        return korvane::fail(saved.error());
    }
    return {};
}

std::size_t SessionHistory::set_aside_count() const {
    return static_cast<std::size_t>(std::count_if(sessions.begin(), sessions.end(), [](auto& s) { return s.set_aside; }));
}

}  // namespace stream_health
