// checks quick [--state FILE]: the Quick Status rows as "ICON TITLE: DETAIL" (✓ ⚠ ✗ … – for Ok,
// Warning, Failed, Checking and Neutral), from the facts in FILE (a JSON object; a fact left out
// is not known yet). The permission rows are this computer's own, with the local network not
// allowed yet, as in a first run.
#include "command.h"
#include "input_file.h"

#include "app/onboarding/permissions.h"
#include "app/desk_hooks/status_checks.h"
#include "recording_settings/recording_summary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// A fact of the wrong type is refused with its name.
struct BadFact : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks a key up and gives a pointer into `object`, or null when the key is missing or holds JSON
// null, so `"disks": null` reads the same as no `disks` at all. The pointer lasts only as long as
// `object` stays alive and unchanged. On a value that isn't an object, find() simply finds
// nothing, which is why callers run as_object first: without it a list would pass for an object
// with no facts in it.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The as_* readers check the JSON type before they convert, so nothing is coerced: 1 or "true" is
// refused here. `name` is the path shown to the user and plays no part in the check.
bool as_bool(const nlohmann::json& value, const std::string& name) {
    if (!value.is_boolean()) throw BadFact("`" + name + "` must be true or false");
    return value.get<bool>();
}
// The parser keeps 5 as an unsigned number, but -1 as a signed one and 2.0 as a float, so the last
// two are refused even though 2.0 is whole.
std::uint64_t as_count(const nlohmann::json& value, const std::string& name) {
    if (!value.is_number_unsigned()) throw BadFact("`" + name + "` must be a whole number of at least 0");
    return value.get<std::uint64_t>();
}
// Takes whole numbers as well as fractions, so both 60 and 59.94 are read as a double.
double as_number(const nlohmann::json& value, const std::string& name) {
    if (!value.is_number()) throw BadFact("`" + name + "` must be a number");
    return value.get<double>();
}
std::string as_text(const nlohmann::json& value, const std::string& name) {
    if (!value.is_string()) throw BadFact("`" + name + "` must be a text");
    return value.get<std::string>();
}
// Hands back the reference it was given, so a caller can use it as a bare check and ignore the
// result.
const nlohmann::json& as_object(const nlohmann::json& value, const std::string& name) {
    if (!value.is_object()) throw BadFact("`" + name + "` must be an object");
    return value;
}
// The result refers to the caller's JSON, not to a copy, so a range-for can loop straight over it.
const nlohmann::json& as_array(const nlohmann::json& value, const std::string& name) {
    if (!value.is_array()) throw BadFact("`" + name + "` must be a list");
    return value;
}

// Keeps three cases apart: a missing or null fact gives nullopt, a value of the right type is
// returned, and a wrong type throws BadFact from `read`. The message carries the full path: prefix
// "stats." with key "cpu" complains about `stats.cpu`. T can't be deduced from the arguments, so
// each call names it.
template <class T, class Read>
std::optional<T> optional_fact(const nlohmann::json& object, const char* key, const std::string& prefix, Read read) {
    const nlohmann::json* value = member(object, key);
    if (!value) return std::nullopt;
    return read(*value, prefix + key);
}

// All four sizes or none: a `video` with only base_width 1920 throws, because the three sizes left
// out count as 0.
recording_settings::VideoSizes video_sizes(const nlohmann::json& video) {
    as_object(video, "video");
    // A missing size becomes 0 here, so the single test for zero below covers both a size left out
    // and one written as 0.
    auto size = [&](const char* key) {
        return static_cast<std::uint32_t>(optional_fact<std::uint64_t>(video, key, "video.", as_count).value_or(0));
    };
    // Filled by position, and the four values have the same type, so this order has to follow the
    // fields of VideoSizes; a swapped pair would still compile.
    recording_settings::VideoSizes sizes{size("base_width"), size("base_height"), size("output_width"), size("output_height")};
    if (!sizes.base_width || !sizes.base_height || !sizes.output_width || !sizes.output_height)
        throw BadFact("`video` needs base_width, base_height, output_width and output_height, none of them 0");
    return sizes;
}

// Turns the JSON into the facts that the rows are made from. Facts whose absence matters stay
// nullopt; the others fall back to a fixed value. A key that isn't looked up here is ignored
// without a message, so a misspelt fact looks like one left out. Throws BadFact on the first value
// of the wrong type.
app::QuickStatusFacts facts_from(const nlohmann::json& state) {
    as_object(state, "the state");
    app::QuickStatusFacts f;
    f.connected = optional_fact<bool>(state, "connected", "", as_bool).value_or(false);
    // Without a connection nothing else is read, not even checked: {"connected": false, "disks":
    // 5} passes without an error. The empty state used when no --state is given also ends here,
    // because `connected` defaults to false.
    if (!f.connected) return f;
    // These come from the machine and not from `state`, so one FILE can print different permission
    // rows on two computers.
    f.permission_rows = {
        app::media_permission_row(app::AccessKind::Camera, app::media_access::status(app::AccessKind::Camera)),
        app::media_permission_row(app::AccessKind::Microphone, app::media_access::status(app::AccessKind::Microphone)),
        app::local_network_row(app::LocalNetworkState::Unasked)};
    if (const nlohmann::json* disks = member(state, "disks")) {
        // Engaged before the loop so that an empty list stays different from a missing one:
        // `"disks": []` gives a known list of no disks, while no `disks` leaves nullopt.
        f.disks.emplace();
        for (const auto& disk : as_array(*disks, "disks")) {
            as_object(disk, "disks[]");
            const nlohmann::json* label = member(disk, "label");
            const nlohmann::json* free = member(disk, "free");
            // Both are required, since no default would make sense for a disk. The message doesn't
            // say which entry of the list is at fault.
            if (!label || !free) throw BadFact("each of `disks` needs \"label\" and \"free\"");
            f.disks->push_back({as_text(*label, "disks[].label"), as_count(*free, "disks[].free")});
        }
    }
    f.separate_files = optional_fact<bool>(state, "separate_files", "", as_bool).value_or(false);
    if (const nlohmann::json* rate = member(state, "last_recording_rate")) {
        as_object(*rate, "last_recording_rate");
        // The object's presence makes the fact known: `"last_recording_rate": {}` gives a rate of
        // 0 bytes per hour and 0 files, not a missing rate.
        f.last_recording_rate = app::RecordingRateFact{
            optional_fact<std::uint64_t>(*rate, "bytes_per_hour", "last_recording_rate.", as_count).value_or(0),
            static_cast<std::uint32_t>(optional_fact<std::uint64_t>(*rate, "files", "last_recording_rate.", as_count).value_or(0))};
    }
    if (const nlohmann::json* canvas = member(state, "canvas")) {
        // The list form needs exactly two entries, so [1920] falls through to the error below. The
        // object form is looser: {"width": 1920} is taken as 1920 by 0.
        if (canvas->is_array() && canvas->size() == 2)
            f.canvas = std::pair{static_cast<float>(as_number((*canvas)[0], "canvas[0]")),
                                 static_cast<float>(as_number((*canvas)[1], "canvas[1]"))};
        else if (canvas->is_object())
            f.canvas = std::pair{static_cast<float>(optional_fact<double>(*canvas, "width", "canvas.", as_number).value_or(0)),
                                 static_cast<float>(optional_fact<double>(*canvas, "height", "canvas.", as_number).value_or(0))};
        else throw BadFact("`canvas` must be [width, height] or {\"width\", \"height\"}");
    }
    if (const nlohmann::json* plugin = member(state, "plugin")) {
        as_object(*plugin, "plugin");
        // The versions and the age of the levels stay nullopt when left out, so they remain
        // unknown; `outdated` and `reported` can't be unknown and become false. `levels_age` is
        // the fact's name in the file for seconds_since_levels.
        f.plugin = app::PluginFact{
            .outdated = optional_fact<bool>(*plugin, "outdated", "plugin.", as_bool).value_or(false),
            .installed_version = optional_fact<std::string>(*plugin, "installed", "plugin.", as_text),
            .expected_version = optional_fact<std::string>(*plugin, "expected", "plugin.", as_text),
            .reported = optional_fact<bool>(*plugin, "reported", "plugin.", as_bool).value_or(false),
            .seconds_since_levels = optional_fact<double>(*plugin, "levels_age", "plugin.", as_number)};
    }
    if (const nlohmann::json* stats = member(state, "stats")) {
        as_object(*stats, "stats");
        // Reads one of the frame counters, with 0 for one left out, so a partly filled `stats`
        // still makes a complete ObsStatsFact.
        auto count = [&](const char* key) { return optional_fact<std::uint64_t>(*stats, key, "stats.", as_count).value_or(0); };
        // Filled by position: cpu and fps, then skipped before total for rendering, then the same
        // for output. The compiler wouldn't notice two counters changing places.
        f.stats = app::ObsStatsFact{optional_fact<double>(*stats, "cpu", "stats.", as_number).value_or(0),
                                    optional_fact<double>(*stats, "fps", "stats.", as_number).value_or(0),
                                    count("render_skipped"), count("render_total"), count("output_skipped"),
                                    count("output_total")};
    }
    f.renderer = optional_fact<std::string>(state, "renderer", "", as_text);
    // Kept optional to hold three answers: found, not found, and not known yet when the fact is
    // left out.
    f.tools_found = optional_fact<bool>(state, "tools_found", "", as_bool);
    if (const nlohmann::json* destinations = member(state, "destinations")) {
        // As with `disks`, an empty list means that there are known to be no destinations, and a
        // missing one leaves nullopt.
        f.destinations.emplace();
        for (const auto& d : as_array(*destinations, "destinations")) {
            as_object(d, "destinations[]");
            const std::string p = "destinations[].";
            // An entry of {} is a destination with an empty name and server, landscape on,
            // portrait off and neither key present. Only stream_extra and max_kbps can stay
            // unknown.
            f.destinations->push_back(app::DestinationFact{
                .name = optional_fact<std::string>(d, "name", p, as_text).value_or(""),
                .landscape = optional_fact<bool>(d, "landscape", p, as_bool).value_or(true),
                .portrait = optional_fact<bool>(d, "portrait", p, as_bool).value_or(false),
                .server = optional_fact<std::string>(d, "server", p, as_text).value_or(""),
                .landscape_key = optional_fact<bool>(d, "landscape_key", p, as_bool).value_or(false),
                .portrait_key = optional_fact<bool>(d, "portrait_key", p, as_bool).value_or(false),
                .stream_extra = optional_fact<std::string>(d, "stream_extra", p, as_text),
                .max_kbps = optional_fact<std::uint64_t>(d, "max_kbps", p, as_count)});
        }
    }
    if (const nlohmann::json* recording = member(state, "recording")) {
        as_object(*recording, "recording");
        const std::string p = "recording.";
        // The last two fields have no counterpart in the JSON and stay nullopt, so
        // recording_summary sees them as not given.
        recording_settings::RecordingProfile profile{optional_fact<std::string>(*recording, "output_mode", p, as_text),
                                                     optional_fact<std::string>(*recording, "rec_encoder", p, as_text),
                                                     optional_fact<std::string>(*recording, "rec_quality", p, as_text),
                                                     std::nullopt, std::nullopt};
        // The x264 fallback goes only into recording_setup. `profile` itself keeps rec_encoder as
        // nullopt, so the summary below still sees an encoder that wasn't given.
        f.recording_setup = app::RecordingSetupFact{profile.output_mode.value_or(""), profile.rec_encoder.value_or("x264")};
        std::optional<recording_settings::VideoSizes> sizes;
        // `video` is looked at only when there is a `recording`, as the summary is its one use.
        // Without `recording`, even a malformed `video` goes unnoticed.
        if (const nlohmann::json* video = member(state, "video")) sizes = video_sizes(*video);
        auto summary = recording_settings::recording_summary(profile, std::nullopt, sizes);
        f.recording_summary = app::RecordingSummaryFact{summary.warning, summary.text};
    }
    if (const nlohmann::json* stream = member(state, "stream_settings")) {
        as_object(*stream, "stream_settings");
        const std::string p = "stream_settings.";
        // Counts left out of `stream_settings` become 0. The lambda carries the prefix, so errors
        // read `stream_settings.width`.
        auto count = [&](const char* key) {
            return static_cast<std::uint32_t>(optional_fact<std::uint64_t>(*stream, key, p, as_count).value_or(0));
        };
        // `bottleneck` counts only together with a verdict: without one it is neither stored nor
        // checked for its type. With a verdict but no `bottleneck`, the number is 0.
        if (auto verdict = optional_fact<std::string>(*stream, "verdict", p, as_text))
            f.stream_settings.verdict = std::pair{static_cast<std::uint8_t>(count("bottleneck")), *verdict};
        f.stream_settings.output_width = count("width");
        f.stream_settings.output_height = count("height");
        f.stream_settings.fps_numerator = count("fps_numerator");
        f.stream_settings.fps_denominator = count("fps_denominator");
        f.stream_settings.comparable_count = count("comparable");
    }
    if (const nlohmann::json* test = member(state, "render_test")) {
        as_object(*test, "render_test");
        const std::string p = "render_test.";
        f.render_test.running = optional_fact<bool>(*test, "running", p, as_bool).value_or(false);
        // Verdicts above 2 are taken as 2, and the limit is applied before the narrowing cast: 256
        // becomes 2, where a bare cast to 8 bits would give 0. `message` is read only along with a
        // verdict; without one the result is left unset.
        if (auto verdict = optional_fact<std::uint64_t>(*test, "verdict", p, as_count))
            f.render_test.result = std::pair{static_cast<std::uint8_t>(std::min<std::uint64_t>(*verdict, 2)),
                                             optional_fact<std::string>(*test, "message", p, as_text).value_or("")};
        // No browser source: Korvane's page host shows the pages, or nobody does.
        if (!optional_fact<bool>(*test, "browser_source", p, as_bool).value_or(true))
            f.render_test.shown_by = optional_fact<bool>(*test, "page_host", p, as_bool).value_or(false)
                                         ? obs::PagesShownBy::PageHost
                                         : obs::PagesShownBy::Nobody;
    }
    f.landscape_kbps = static_cast<std::uint32_t>(optional_fact<std::uint64_t>(state, "landscape_kbps", "", as_count).value_or(0));
    // The two rates differ in their defaults: left out, portrait is 6000 and landscape 0. An
    // explicit 0 for portrait stays 0, since the default applies only to a missing or null value.
    f.portrait_kbps = static_cast<std::uint32_t>(optional_fact<std::uint64_t>(state, "portrait_kbps", "", as_count).value_or(6000));
    return f;
}

// Reads the file, turns it into facts, then prints the rows. All facts are read before the first
// row goes out, so a bad file gives an error and no partial list. Returns 2 for wrong arguments, 1
// for a file that can't be read, parsed or accepted, and 0 otherwise, whatever the rows say.
DevCommand checks_command(
    "checks",
    "checks quick [--state FILE]  print the Quick Status rows as \"ICON TITLE: DETAIL\" from the facts in FILE (a JSON "
    "object: connected, disks [{label, free}], separate_files, last_recording_rate {bytes_per_hour, files}, canvas "
    "[width, height], plugin {outdated, installed, expected, reported, levels_age}, stats {cpu, fps, render_skipped, "
    "render_total, output_skipped, output_total}, renderer, tools_found, destinations [{name, landscape, portrait, "
    "server, landscape_key, portrait_key, stream_extra, max_kbps}], landscape_kbps, portrait_kbps, recording "
    "{output_mode, rec_encoder, rec_quality}, video {base_width, base_height, output_width, output_height}, "
    "stream_settings {width, height, fps_numerator, fps_denominator, comparable, verdict, bottleneck}, render_test "
    "{running, verdict, message, browser_source, page_host}); a fact left out is not known yet",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty() || args[0] != "quick") return std::fprintf(stderr, "checks: usage: checks quick [--state FILE]\n"), 2;
        std::optional<std::string> file;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // A --state at the very end has no value and falls to the next branch, where it is
            // reported as an unknown argument. Given twice, the last file wins.
            if (args[i] == "--state" && i + 1 < args.size()) file = args[++i];
            else return std::fprintf(stderr, "checks: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        // Has to be an empty object: a default-constructed json is null, and facts_from would
        // refuse that.
        nlohmann::json state = nlohmann::json::object();
        if (file) {
            auto text = read_input_text(*file);
            if (!text) return std::fprintf(stderr, "checks: %s\n", text.error().c_str()), 1;
            try {
                state = nlohmann::json::parse(*text);
            } catch (const nlohmann::json::exception& e) {
                return std::fprintf(stderr, "checks: %s isn't JSON: %s\n", file->c_str(), e.what()), 1;
            }
        }
        app::QuickStatusFacts facts;
        try {
            facts = facts_from(state);
        } catch (const BadFact& e) {
            return std::fprintf(stderr, "checks: %s: %s\n", file ? file->c_str() : "state", e.what()), 1;
        } catch (const nlohmann::json::exception& e) {
            // BadFact isn't a json exception, so errors raised by the library itself need this
            // handler of their own; the message takes the same form.
            return std::fprintf(stderr, "checks: %s: %s\n", file ? file->c_str() : "state", e.what()), 1;
        }
        for (const auto& row : app::quick_status_rows(facts)) {
            std::string detail = app::check_detail(row.state);
            // The temporary string lives until printf returns, so its c_str() stays valid for the
            // call. A row with an empty detail drops the ": " too and ends after its title.
            std::printf("%s %s%s%s\n", std::string(app::check_icon(row.state)).c_str(), row.title.c_str(),
                        detail.empty() ? "" : ": ", detail.c_str());
        }
        return 0;
    });

}  // namespace
