/*
 * Keeps crashes as records found by fingerprint, with bounded lists of crash times, and turns that
 * history into JSON and back. Reading parses the text while looking for repeated keys, then fills
 * the history field by field; the first bad value fails the whole read. Loading turns such a
 * failure into an empty history, while saving passes its errors on. Recording changes the history
 * in memory alone, so a caller loads, records and then saves.
 */
#include "obs_crash/crash_history.h"

#include "base/build_info.h"
#include "obs_crash/obs_crash.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>

namespace obs_crash {
namespace fs = std::filesystem;
using nlohmann::json;
using korvane::fail;
using korvane::Result;

// read_source accepts just these spellings, so changing one here alone would make saved histories
// unreadable.
std::string_view source_name(CrashSource source) {
    return source == CrashSource::Korvane ? "Korvane" : "Obs";
}

// ---- reading ------------------------------------------------------------------------------
namespace {

Result<std::optional<std::string>> read_optional_text(const json& value, std::string_view key) {
    if (value.is_null()) return std::optional<std::string>{};
    if (value.is_string()) return std::optional<std::string>{value.get<std::string>()};
    return fail("\"" + std::string(key) + "\" must be a text or null");
}

Result<std::string> read_text(const json& value, std::string_view key) {
    if (value.is_string()) return value.get<std::string>();
    return fail("\"" + std::string(key) + "\" must be a text");
}

// The parser stores a number without a minus sign as unsigned, so both forms are taken.
// 9223372036854775807 passes; one more is refused instead of turning negative in the cast.
Result<std::int64_t> read_i64(const json& value, std::string_view key) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    return fail("\"" + std::string(key) + "\" must be a whole number of seconds");
}

// A value of -1 is stored as signed, fails the test for zero or more and ends in the error, so the
// cast cannot wrap.
Result<std::uint32_t> read_u32(const json& value, std::string_view key) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= 0 &&
        value.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    return fail("\"" + std::string(key) + "\" must be a count");
}

Result<std::vector<std::string>> read_texts(const json& value, std::string_view key) {
    if (!value.is_array()) return fail("\"" + std::string(key) + "\" must be a list of texts");
    std::vector<std::string> out;
    for (const auto& item : value) {
        if (!item.is_string()) return fail("\"" + std::string(key) + "\" must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

Result<std::vector<std::int64_t>> read_times(const json& value, std::string_view key) {
    if (!value.is_array()) return fail("\"" + std::string(key) + "\" must be a list of times");
    std::vector<std::int64_t> out;
    for (const auto& item : value) {
        auto t = read_i64(item, key);
        if (!t) return fail(t.error());
        out.push_back(*t);
    }
    return out;
}

// "Obs", "Korvane", or the one-key object form {"Obs": null}.
Result<CrashSource> read_source(const json& value) {
    std::string name;
    if (value.is_string()) {
        name = value.get<std::string>();
    } else if (value.is_object() && value.size() == 1 && value.begin().value().is_null()) {
        name = value.begin().key();
    } else {
        return fail("\"source\" must be \"Obs\" or \"Korvane\"");
    }
    if (name == "Obs") return CrashSource::Obs;
    if (name == "Korvane") return CrashSource::Korvane;
    return fail("unknown variant `" + name + "`, expected `Obs` or `Korvane`");
}

// Stores a field that was read, or passes its error on.
template <class T, class Field>
Result<void> take(Result<T> result, Field& field) {
    // On failure the field keeps its old value.
    if (!result) return fail(result.error());
    field = std::move(*result);
    return {};
}

// The fields of a record, by position, as the array form and the object form both give them.
constexpr std::string_view record_keys[] = {"fingerprint", "source",      "first_seen", "last_seen",
                                            "count",       "obs_version", "tail"};

// The index is a position in record_keys, so the cases must follow that array's order. The default
// case stands for index 6, the tail; a new key needs its own case.
Result<void> read_record_field(CrashRecord& record, size_t index, const json& value) {
    auto key = record_keys[index];
    switch (index) {
        case 0: return take(read_text(value, key), record.fingerprint);
        case 1: return take(read_source(value), record.source);
        case 2: return take(read_i64(value, key), record.first_seen);
        case 3: return take(read_i64(value, key), record.last_seen);
        case 4: return take(read_u32(value, key), record.count);
        case 5: return take(read_text(value, key), record.obs_version);
        default: return take(read_texts(value, key), record.tail);
    }
}

Result<CrashRecord> read_record(const json& value) {
    CrashRecord record;
    if (value.is_array()) {
        if (value.size() != std::size(record_keys))
            return fail("a crash record given as a list needs its 7 values");
        for (size_t i = 0; i < value.size(); ++i)
            if (auto ok = read_record_field(record, i, value[i]); !ok) return fail(ok.error());
        return record;
    }
    if (!value.is_object()) return fail("a crash record must be an object");
    // Every key but the source is required, and a source left out keeps the record's default. Keys
    // outside record_keys are never looked up, so extra ones are ignored.
    for (size_t i = 0; i < std::size(record_keys); ++i) {
        auto it = value.find(std::string(record_keys[i]));
        if (it == value.end()) {
            if (record_keys[i] == "source") continue;  // older records: OBS
            return fail("missing field `" + std::string(record_keys[i]) + "`");
        }
        if (auto ok = read_record_field(record, i, *it); !ok) return fail(ok.error());
    }
    return record;
}

constexpr std::string_view history_keys[] = {"last_korvane_crash_file", "last_obs_log", "crashes",
                                             "timeline", "obs_timeline"};

// Positions follow history_keys, with the default case taking index 4. Records are appended to
// history.crashes, so this relies on a fresh history and a single call for that index.
Result<void> read_history_field(CrashHistory& history, size_t index, const json& value) {
    auto key = history_keys[index];
    switch (index) {
        case 0: return take(read_optional_text(value, key), history.last_korvane_crash_file);
        case 1: return take(read_optional_text(value, key), history.last_obs_log);
        case 2: {
            if (!value.is_array()) return fail("\"crashes\" must be a list");
            for (const auto& item : value) {
                auto record = read_record(item);
                if (!record) return fail(record.error());
                history.crashes.push_back(std::move(*record));
            }
            return {};
        }
        case 3: return take(read_times(value, key), history.timeline);
        default: return take(read_times(value, key), history.obs_timeline);
    }
}

// Parses JSON text, refusing an object that names one key twice.
Result<json> parse_without_duplicates(std::string_view text) {
    // One set of keys for each object still open, innermost last, so separate records may use the
    // same keys. In {"crashes": [{"count": 1, "count": 2}]} the second "count" meets the first in
    // the inner set and is kept as the duplicate.
    std::vector<std::set<std::string>> open_objects;
    std::string duplicate;
    // The check has to run during parsing, because the finished object holds each key once and no
    // longer shows a repeat. Returning true keeps every parsed value.
    auto callback = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) open_objects.emplace_back();
        else if (event == json::parse_event_t::object_end && !open_objects.empty()) open_objects.pop_back();
        else if (event == json::parse_event_t::key && !open_objects.empty() &&
                 !open_objects.back().insert(parsed.get<std::string>()).second && duplicate.empty())
            duplicate = parsed.get<std::string>();
        return true;
    };
    json value = json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/false);
    if (value.is_discarded()) return fail("not valid JSON");
    if (!duplicate.empty()) return fail("duplicate field `" + duplicate + "`");
    return value;
}

}  // namespace

// Takes an object, or a list in the order of history_keys. Absent fields keep their defaults,
// unlike in a record, so both {} and [] give the empty history. A list of two values sets just the
// two remembered names; six are refused.
Result<CrashHistory> history_from_json(std::string_view text) {
    auto value = parse_without_duplicates(text);
    if (!value) return fail(value.error());
    CrashHistory history;
    if (value->is_array()) {
        if (value->size() > std::size(history_keys)) return fail("too many values for a crash history");
        for (size_t i = 0; i < value->size(); ++i)
            if (auto ok = read_history_field(history, i, (*value)[i]); !ok) return fail(ok.error());
        return history;
    }
    if (!value->is_object()) return fail("a crash history must be an object");
    for (size_t i = 0; i < std::size(history_keys); ++i)
        if (auto it = value->find(std::string(history_keys[i])); it != value->end())
            if (auto ok = read_history_field(history, i, *it); !ok) return fail(ok.error());
    return history;
}

// ---- writing ------------------------------------------------------------------------------

std::string history_to_json(const CrashHistory& history) {
    using ordered = nlohmann::ordered_json;
    auto optional_text = [](const std::optional<std::string>& text) {
        return text ? ordered(*text) : ordered(nullptr);
    };
    ordered crashes = ordered::array();
    for (const auto& r : history.crashes) {
        ordered record = ordered::object();
        record["fingerprint"] = r.fingerprint;
        record["source"] = source_name(r.source);
        record["first_seen"] = r.first_seen;
        record["last_seen"] = r.last_seen;
        record["count"] = r.count;
        record["obs_version"] = r.obs_version;
        record["tail"] = r.tail;
        crashes.push_back(std::move(record));
    }
    ordered doc = ordered::object();
    doc["last_korvane_crash_file"] = optional_text(history.last_korvane_crash_file);
    doc["last_obs_log"] = optional_text(history.last_obs_log);
    doc["crashes"] = std::move(crashes);
    doc["timeline"] = history.timeline;
    doc["obs_timeline"] = history.obs_timeline;
    // The replace handler writes bytes that are not valid UTF-8 as the replacement character. The
    // default handler would throw, so one odd log line in a tail would stop the whole history from
    // being written.
    return doc.dump(2, ' ', false, ordered::error_handler_t::replace);
}

// ---- the file -----------------------------------------------------------------------------

std::optional<fs::path> CrashHistory::path() {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "obs-crashes.json";
}

CrashHistory CrashHistory::load() {
    auto file = path();
    return file ? load_from(*file) : CrashHistory{};
}

// Callers cannot tell a missing file from a malformed one; history_from_json gives the reason for
// the latter.
CrashHistory CrashHistory::load_from(const fs::path& file) {
    auto text = files::read(file);
    if (!text) return {};
    auto history = history_from_json(*text);
    return history ? std::move(*history) : CrashHistory{};
}

Result<void> CrashHistory::save() const {
    auto file = path();
    if (!file) return fail("no data folder");
    return save_to(*file);
}

Result<void> CrashHistory::save_to(const fs::path& file) const {
    files::make_private_dirs(file.parent_path());  // a failure shows in the write's own error
    return files::replace(file, history_to_json(*this));
}

// ---- recording ----------------------------------------------------------------------------
namespace {

// Adds first, then drops from the front, so the newest times survive. The 201st entry pushes out
// the oldest, and a list of 250 read from a file shrinks to 200 at its next addition.
void append_bounded(std::vector<std::int64_t>& timeline, std::int64_t now) {
    timeline.push_back(now);
    if (timeline.size() > timeline_kept)
        timeline.erase(timeline.begin(), timeline.end() - static_cast<std::ptrdiff_t>(timeline_kept));
}

}  // namespace

// Matches by fingerprint alone, whatever the source. A match changes the count and last_seen,
// while the version and tail stay as first recorded. The answered count includes this crash: its
// second occurrence gives seen before with count 2.
MatchOutcome CrashHistory::record(const CrashReport& report, CrashSource source, std::int64_t now,
                                  bool while_starting) {
    // Times are noted before matching, because a match returns early and repeats must count
    // towards the loop too.
    append_bounded(timeline, now);
    if (source == CrashSource::Obs && while_starting) append_bounded(obs_timeline, now);
    std::string print = fingerprint(report);
    for (auto& existing : crashes) {
        if (existing.fingerprint != print) continue;
        // The count stops at its maximum instead of wrapping to 0.
        if (existing.count < std::numeric_limits<std::uint32_t>::max()) ++existing.count;
        existing.last_seen = now;
        return {true, existing.count, existing.first_seen};
    }
    crashes.push_back({.fingerprint = print,
                       .source = source,
                       .first_seen = now,
                       .last_seen = now,
                       .count = 1,
                       .obs_version = report.obs_version,
                       .tail = report.tail});
    // A new crash answers not seen before with count 0, although its stored record starts at 1.
    return {};
}

// Changes nothing. A crash recorded once comes back as seen before with count 1, whereas record
// answered not seen for it.
MatchOutcome CrashHistory::lookup(const CrashReport& report) const {
    std::string print = fingerprint(report);
    for (const auto& existing : crashes)
        if (existing.fingerprint == print) return {true, existing.count, existing.first_seen};
    return {};
}

// The order of the times does not matter, and an age of exactly 600 seconds still counts. With now
// at 1000 and crashes at 300, 400, 700 and 990, the ages are 700, 600, 300 and 10: three are
// recent, which reaches the limit.
bool CrashHistory::obs_crash_loop(std::int64_t now) const {
    size_t recent = 0;
    for (auto t : obs_timeline) {
        // now - t with saturation: times in the future count as recent.
        std::int64_t age;
        // Plain signed subtraction would be undefined on overflow. A time far ahead gets the
        // smallest age and counts as recent; one far in the past gets the largest and does not.
        if (__builtin_sub_overflow(now, t, &age)) age = t > now ? std::numeric_limits<std::int64_t>::min()
                                                               : std::numeric_limits<std::int64_t>::max();
        if (age <= crash_loop_window_seconds) ++recent;
    }
    return recent >= crash_loop_crashes;
}

std::optional<CrashReport> CrashHistory::record_app_crash(const std::optional<std::string>& report_file,
                                                          std::optional<std::uint64_t> age_seconds,
                                                          std::string_view panic_message,
                                                          std::string_view panic_location,
                                                          std::int64_t now) {
    if (!report_file) return std::nullopt;
    if (last_korvane_crash_file == *report_file) return std::nullopt;
    // An unknown age is treated as recent, and exactly 43200 seconds is still told. An older
    // report is remembered by name without entering the crashes or the timeline.
    if (age_seconds && *age_seconds > old_app_crash_seconds) {
        last_korvane_crash_file = *report_file;
        return std::nullopt;
    }
    // The OBS version, gpu and frames stay empty, so the fingerprint rests on the system name,
    // message and location. A location like main.cpp:120:5 becomes main.cpp:#:#, so the same crash
    // still matches after its line moves.
    CrashReport report{.log_file = *report_file,
                       .os_version = std::string(build_info::os_name),
                       .tail = {normalise_line(panic_message), normalise_line(panic_location)},
                       .source = CrashSource::Korvane};
    // The source keeps this crash out of obs_timeline even though while_starting defaults to true.
    auto outcome = record(report, CrashSource::Korvane, now);
    last_korvane_crash_file = *report_file;
    report.seen_before = outcome.seen_before;
    report.count = outcome.count;
    report.first_seen = outcome.first_seen;
    report.crash_loop = false;
    return report;
}

}  // namespace obs_crash
