/*
 * Turns JSON text into build rows and picks the row that fits this computer. Text passes the
 * strict parser first, then its objects pass build_from_json_value, and the first problem found
 * comes back as an error text. One row form serves both the compiled-in list and the record of
 * what is installed, which build_to_json writes and build_from_json reads. Nothing is cached:
 * pinned_build without arguments parses the list on each call.
 */
#include "private_obs/pins.h"

#include "platform/platform.h"

#include <sys/utsname.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <set>
#include <vector>

namespace private_obs {
namespace {

using nlohmann::json;

// The compiled-in list. No OBS build for Linux is published as a portable archive yet, so the
// list holds none and Korvane runs the system's obs; a packager adds rows here (and a mirror
// that serves them) to pin a build.
constexpr std::string_view compiled_in_pins = R"json({
  "_about": "OBS builds Korvane installs for itself, each pinned by size and SHA-256.",
  "_how": "A file is fetched from mirror/obs/file and refused unless size and digest match.",
  "mirror": "https://downloads.korvane.app/obs",
  "builds": []
})json";

// Parses JSON and refuses an object that names a key twice.
korvane::Result<json> parse_strict(std::string_view text) {
    // One set of names for each object that is still open, innermost last. {"a": {"a": 1}} is
    // therefore accepted, while {"a": 1, "a": 2} is refused.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    // The check has to run during parsing, because the finished object holds a name once and no
    // longer shows that it was repeated.
    auto check = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        else if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        else if (event == json::parse_event_t::key && !keys.empty()) {
            auto name = parsed.get<std::string>();
            if (!keys.back().insert(name).second && duplicate.empty()) duplicate = name;
        }
        // Returning true keeps the parsed part; false would drop it from the result.
        return true;
    };
    try {
        json value = json::parse(text.begin(), text.end(), check);
        // Reached only when the syntax is right, so a syntax error is reported ahead of a repeated
        // name. Of several repeated names the first is told.
        if (!duplicate.empty()) return korvane::fail("duplicate field `" + duplicate + "`");
        return value;
    } catch (const json::exception& e) {
        return korvane::fail(e.what());
    }
}

korvane::Result<std::string> text_field(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) return korvane::fail(std::string("missing field `") + name + "`");
    if (!it->is_string()) return korvane::fail(std::string("field `") + name + "` is not a text");
    return it->get<std::string>();
}

}  // namespace

// Fields are checked in a fixed order and the first bad one is named in the error. Names it
// doesn't know are ignored. A repeated name can't be noticed here; only parse_strict sees that.
korvane::Result<Build> build_from_json_value(const json& value) {
    if (!value.is_object()) return korvane::fail("a build is not a JSON object");
    Build build;
    auto obs = text_field(value, "obs");
    if (!obs) return korvane::fail(obs.error());
    auto platform = text_field(value, "platform");
    if (!platform) return korvane::fail(platform.error());
    // A null counts as missing, so both leave macos_min empty.
    if (auto it = value.find("macos_min"); it != value.end() && !it->is_null()) {
        if (!it->is_string()) return korvane::fail("field `macos_min` is not a text");
        build.macos_min = it->get<std::string>();
    }
    auto file = text_field(value, "file");
    if (!file) return korvane::fail(file.error());
    auto size = value.find("size");
    if (size == value.end()) return korvane::fail("missing field `size`");
    // The parser stores only whole numbers from 0 that fit 64 bits as unsigned, so -1, 5.0 and
    // larger values are refused here.
    if (!size->is_number_unsigned()) return korvane::fail("field `size` is not a whole number");
    auto sha = text_field(value, "sha256");
    if (!sha) return korvane::fail(sha.error());
    build.obs = *obs;
    build.platform = *platform;
    build.file = *file;
    build.size = size->get<std::uint64_t>();
    build.sha256 = *sha;
    return build;
}

korvane::Result<Build> build_from_json(std::string_view text) {
    auto value = parse_strict(text);
    if (!value) return korvane::fail(value.error());
    return build_from_json_value(*value);
}

std::string build_to_json(const Build& build) {
    // The ordered type keeps the keys as they are inserted; the plain json type would sort them by
    // name.
    nlohmann::ordered_json out;
    out["obs"] = build.obs;
    out["platform"] = build.platform;
    if (build.macos_min) out["macos_min"] = *build.macos_min;
    out["file"] = build.file;
    out["size"] = build.size;
    out["sha256"] = build.sha256;
    return out.dump(2);
}

korvane::Result<Pins> parse_pins(std::string_view text) {
    auto value = parse_strict(text);
    if (!value) return korvane::fail(value.error());
    if (!value->is_object()) return korvane::fail("the list of builds is not a JSON object");
    auto mirror = text_field(*value, "mirror");
    if (!mirror) return korvane::fail(mirror.error());
    auto builds = value->find("builds");
    if (builds == value->end()) return korvane::fail("missing field `builds`");
    if (!builds->is_array()) return korvane::fail("field `builds` is not an array");
    Pins pins{.mirror = *mirror};
    for (const auto& row : *builds) {
        auto build = build_from_json_value(row);
        // One bad row fails the whole list, so a caller doesn't get a list with rows silently left
        // out.
        if (!build) return korvane::fail(build.error());
        pins.builds.push_back(std::move(*build));
    }
    return pins;
}

korvane::Result<Pins> load_pins() { return parse_pins(compiled_in_pins); }

// "30.2" gives (30, 2, 0), and "32.1.0-rc1" gives (32, 1, 0) because its third piece isn't purely
// a number. A fourth piece is not read.
std::array<std::uint32_t, 3> version_triple(std::string_view text) {
    std::array<std::uint32_t, 3> out{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        size_t dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        std::uint32_t number = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // from_chars stops at the first character that is no digit, so the end must be compared as
        // well. A number too large for 32 bits is an error and leaves 0.
        if (ec == std::errc{} && end == piece.data() + piece.size() && !piece.empty()) out[i] = number;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return out;
}

// Maps the other common names of the two processor types to the ones the rows use, since
// pinned_build compares the texts exactly. If uname fails, x86_64 is assumed.
std::string this_platform() {
    utsname name{};
    std::string machine = ::uname(&name) == 0 ? name.machine : "x86_64";
    if (machine == "amd64") machine = "x86_64";
    if (machine == "arm64") machine = "aarch64";
    return "linux-" + machine;
}

std::optional<Build> pinned_build(const Pins& pins, std::string_view platform,
                                  std::optional<std::uint32_t> os_major) {
    // Points into pins.builds, which stays unchanged during the loop; the caller gets a copy.
    const Build* best = nullptr;
    for (const auto& row : pins.builds) {
        if (row.platform != platform) continue;
        // With macos_min "13.5" only the 13 is compared, so major version 13 fits and 12 doesn't.
        if (row.macos_min && (!os_major || *os_major < version_triple(*row.macos_min)[0])) continue;
        // The numbers are compared from left to right, so 30.0.0 beats 9.1.2, which a comparison
        // of the texts would get wrong.
        if (!best || version_triple(row.obs) >= version_triple(best->obs)) best = &row;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<Build> pinned_build() {
    auto pins = load_pins();
    // A list that can't be parsed looks the same to the caller as a list without a fitting row.
    if (!pins) return std::nullopt;
    return pinned_build(*pins, this_platform(), platform::os_major_version());
}

}  // namespace private_obs
