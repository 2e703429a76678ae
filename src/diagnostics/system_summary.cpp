/*
 * Builds a multi-line text about the running program, its disk, browsers and OBS setup.
 * system_summary collects the lines in a fixed order and joins them, leaving each fact to a helper
 * that answers with a fallback text when its source can't be read. The helpers that parse (ini
 * values, mount table, OBS log) take plain text, so reading files stays apart from interpreting
 * them. For the log, the newest file is chosen, its head read, and obs_log_lines draws the
 * findings from it.
 */
#include "diagnostics/system_summary.h"

#include "base/text_lines.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/platform.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>

namespace diagnostics {
namespace fs = std::filesystem;
using text_lines::trim;

namespace {

// 8 MiB (8 × 1,048,576 bytes). Whatever a longer log holds past this point isn't searched or
// counted.
constexpr std::uintmax_t obs_log_read_bytes = 8 << 20;
// Decimal bytes, the same unit format_disk_line prints in.
constexpr double low_disk_bytes = 5e9;

struct LogSign {
    std::string_view phrase;
    std::string_view label;
};
// Signs are reported in table order. Phrases are matched with case and independently of each
// other, so one log line can count for several signs.
constexpr LogSign log_signs[] = {
    {"milliseconds of audio buffering", "audio buffering added"},
    {"Max audio buffering reached", "max audio buffering reached"},
    {"skipped frames due to encoding lag", "encoding lag reported"},
    {"lagged frames due to rendering lag", "rendering lag reported"},
    {"dropped frames due to insufficient bandwidth", "network drops reported"},
    {"Failed to create staging surface", "staging surface failures"},
    {"DecodeDeviceId failed", "device id decode failures"},
    {"Unhandled exception", "unhandled exceptions"},
    {"Failed to load", "failed to load"},
};


// The separator depends on the output so far being non-empty, so empty parts at the start leave no
// separator behind: {"", "a"} gives "a".
std::string join_parts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// Changes A to Z only, whatever the locale, and leaves the bytes of multi-byte characters alone.
std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// std::from_chars takes no leading "+", so one is removed first. The whole word must be a number
// that fits: "+21" gives 21, while "21ms", "-5" and "4294967296" give none.
std::optional<std::uint32_t> read_u32_word(std::string_view word) {
    if (word.starts_with('+')) word.remove_prefix(1);
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

std::string studio_mode_line(const std::optional<fs::path>& obs_config_dir) {
    std::optional<std::string> text;
    if (obs_config_dir) text = files::read_text(*obs_config_dir / "user.ini");
    if (!text) return "not read (no user.ini where OBS keeps it)";
    return fmt::format("studio mode {}, duplicate scene {}, duplicate sources {}, swap scenes {}",
                       ini_value(*text, "PreviewProgramMode"), ini_value(*text, "SceneDuplicationMode"),
                       ini_value(*text, "EditPropertiesMode"), ini_value(*text, "SwapScenesMode"));
}

// Newest means the greatest path, not the latest modification time. That relies on file names that
// sort by date, such as "2024-05-01 10-00-00.txt".
std::optional<fs::path> newest_obs_log(const fs::path& logs) {
    std::error_code ec;
    std::vector<fs::path> found;
    // A missing folder sets ec and the loop never runs; an error midway ends it and keeps the
    // files found so far.
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt") found.push_back(it->path());
    if (found.empty()) return std::nullopt;
    return *std::max_element(found.begin(), found.end());
}

// The buffer is allocated at the full limit and then cut to what was read. A file shorter than the
// limit sets eofbit and failbit but not badbit, so it still counts as read.
std::optional<std::string> read_head(const fs::path& file, std::uintmax_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// A CMake build folder holds CMakeCache.txt at its top, above every program it builds.
bool in_build_folder(std::string_view exe_path) {
    if (exe_path.empty()) return false;
    std::error_code ec;
    // The root has no relative part, which ends the climb; its parent is itself, so the loop would
    // otherwise never finish. A folder that can't be examined counts as having no cache file.
    for (fs::path at = fs::path(exe_path).parent_path(); at.has_relative_path(); at = at.parent_path())
        if (fs::is_regular_file(at / "CMakeCache.txt", ec)) return true;
    return false;
}

std::string running_exe_path() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : text_lines::lossy_utf8(exe.string());
}

}  // namespace

// The translocation test comes first because such a path also contains ".app/Contents/MacOS" and
// would otherwise be reported as an ordinary app.
std::string install_location(std::string_view exe_path) {
    if (exe_path.find("/AppTranslocation/") != std::string_view::npos)
        return "app, TRANSLOCATED by macOS (opened where it was downloaded: move it to Applications)";
    if (exe_path.find(".app/Contents/MacOS") != std::string_view::npos)
        return exe_path.starts_with("/Applications/") ? "app in /Applications" : "app outside /Applications";
    if (in_build_folder(exe_path)) return std::string(build_folder_location);
    return "installed program";
}

// The whole name must match apart from case: "Korvane" counts, "korvane-helper" doesn't.
std::size_t count_instances(const std::vector<std::string>& process_names) {
    return static_cast<std::size_t>(std::count_if(process_names.begin(), process_names.end(), [](const auto& name) {
        auto lower = ascii_lower(name);
        return lower == "korvane" || lower == "korvane.exe";
    }));
}

// The first matching line wins, and "=" must follow the key directly. "SwapScenesMode=" gives an
// empty text, which is distinct from "not set"; the size check also keeps the index after the key
// within the line.
std::string ini_value(std::string_view text, std::string_view key) {
    for (auto raw : text_lines::split(text)) {
        auto line = trim(raw);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return std::string(trim(line.substr(key.size() + 1)));
    }
    return "not set";
}

std::string strip_obs_time_prefix(std::string_view line) {
    size_t sep = line.find(": ");
    // "12:34:56.789" is 12 characters, so a separator far into the line belongs to the message.
    // The character test then keeps short headings too: "Adapter 0: x" stays whole because its
    // prefix has letters.
    if (sep == std::string_view::npos || sep > 14) return std::string(line);
    auto prefix = line.substr(0, sep);
    bool time_of_day = std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '.';
    });
    return std::string(time_of_day ? line.substr(sep + 2) : line);
}

std::vector<std::string> obs_log_lines(std::string_view log_text) {
    auto lines = text_lines::split(log_text);
    std::vector<std::string> out;

    // The "Adapter 0:" form is tried only when no line in the whole log has " on adapter ".
    auto graphics = std::find_if(lines.begin(), lines.end(), [](auto l) { return l.find(" on adapter ") != l.npos; });
    if (graphics == lines.end())
        graphics = std::find_if(lines.begin(), lines.end(), [](auto l) { return l.find("Adapter 0:") != l.npos; });
    if (graphics != lines.end()) out.push_back("obs graphics: " + std::string(trim(strip_obs_time_prefix(*graphics))));

    std::vector<std::string> signs;
    for (const auto& sign : log_signs) {
        // Counts lines, not occurrences: a phrase that stands twice in one line adds 1.
        auto count = std::count_if(lines.begin(), lines.end(), [&](auto l) { return l.find(sign.phrase) != l.npos; });
        if (count > 0) signs.push_back(fmt::format("{} x{}", sign.label, count));
    }
    // Added even when no sign was found, so a log without known signs still gets its line.
    out.push_back("obs log signs: " + (signs.empty() ? std::string("none of the known ones") : join_parts(signs, ", ")));

    // The log states a running total, so the largest one is kept: totals of 21, 64 and 42 report
    // 64. A line whose number can't be read is passed over.
    std::optional<std::uint32_t> most_buffering;
    constexpr std::string_view buffering = "total audio buffering is now ";
    for (auto line : lines) {
        size_t at = line.find(buffering);
        if (at == std::string_view::npos) continue;
        auto rest = trim(line.substr(at + buffering.size()));
        auto word = rest.substr(0, rest.find_first_of(" \t\r\n\v\f"));
        if (auto ms = read_u32_word(word)) most_buffering = std::max(most_buffering.value_or(0), *ms);
    }
    if (most_buffering) out.push_back(fmt::format("obs audio buffering, most: {} ms", *most_buffering));

    auto heading = std::find_if(lines.begin(), lines.end(), [](auto l) { return l.find("Loaded Modules:") != l.npos; });
    if (heading != lines.end()) {
        std::vector<std::string> names;
        for (auto it = heading + 1; it != lines.end(); ++it) {
            std::string stripped = strip_obs_time_prefix(*it);
            auto module = trim(stripped);
            // The module list has no fixed length; it ends at the first blank line, dashed rule or
            // text with a space inside.
            if (module.empty() || module.starts_with("---") || module.find(' ') != std::string_view::npos) break;
            // Cuts the extension, "obs-ffmpeg.so" to "obs-ffmpeg". Without a dot, rfind gives npos
            // and the name is kept whole.
            names.emplace_back(module.substr(0, module.rfind('.')));
        }
        if (!names.empty()) {
            std::vector<std::string> foreign;
            for (const auto& name : names)
                if (is_added_module(name)) foreign.push_back(name);
            out.push_back(fmt::format("obs modules loaded: {}; not OBS's own: {}", names.size(),
                                      foreign.empty() ? std::string("none") : join_parts(foreign, ", ")));
        }
    }
    return out;
}

// The mount point is the second space-separated field. The table writes a space inside a path as
// "\040", so splitting comes before decoding.
std::vector<fs::path> mount_points_from(std::string_view mounts_text) {
    std::vector<fs::path> points;
    for (auto line : text_lines::split(mounts_text)) {
        size_t first = line.find(' ');
        if (first == std::string_view::npos) continue;
        auto field = line.substr(first + 1);
        field = field.substr(0, field.find(' '));
        std::string decoded;
        for (size_t i = 0; i < field.size(); ++i) {
            if (field[i] == '\\' && field.size() - i >= 4 &&
                std::all_of(field.begin() + i + 1, field.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
                // For "\040" this is 0 × 64 + 4 × 8 + 0 = 32, a space. A backslash without three
                // octal digits after it is kept as it stands.
                decoded.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
                i += 3;
            } else {
                decoded.push_back(field[i]);
            }
        }
        if (!decoded.empty()) points.emplace_back(decoded);
    }
    return points;
}

std::optional<std::size_t> disk_holding(const fs::path& path, const std::vector<fs::path>& mount_points) {
    std::optional<std::size_t> best;
    std::size_t best_depth = 0;
    for (std::size_t i = 0; i < mount_points.size(); ++i) {
        // Compares whole components rather than characters, so "/home" holds "/home/kim" but not
        // "/homes/kim".
        auto [mount_end, path_it] = std::mismatch(mount_points[i].begin(), mount_points[i].end(), path.begin(), path.end());
        // A trailing empty component ("/mnt/") does not keep a mount point from matching.
        if (mount_end != mount_points[i].end() && !(std::next(mount_end) == mount_points[i].end() && mount_end->empty()))
            continue;
        std::size_t depth = static_cast<std::size_t>(std::distance(mount_points[i].begin(), mount_end));
        // For "/home/kim", "/" has depth 1 and "/home" depth 2, so "/home" wins. On equal depth
        // the later entry is taken, since a later mount on the same point covers the earlier one.
        if (!best || depth >= best_depth) best = i, best_depth = depth;
    }
    return best;
}

std::string format_disk_line(std::uint64_t available_bytes, std::uint64_t total_bytes) {
    double free_bytes = static_cast<double>(available_bytes);
    // The mark is judged on the unrounded figure, so 4.9e9 free bytes print as "5 GB" and still
    // get " (LOW)".
    return fmt::format("{:.0f} GB of {:.0f} GB{}", free_bytes / 1e9, static_cast<double>(total_bytes) / 1e9,
                       free_bytes < low_disk_bytes ? " (LOW)" : "");
}

std::string disk_line(const std::optional<fs::path>& path) {
    if (!path) return "not known";
    auto mounts = files::read("/proc/self/mounts");
    if (!mounts) return "not known";
    auto points = mount_points_from(*mounts);
    auto index = disk_holding(*path, points);
    if (!index) return "not known";
    struct statvfs figures{};
    // Asks about the mount point rather than the path, so the path itself needn't exist yet.
    if (::statvfs(points[*index].c_str(), &figures) != 0) return "not known";
    // f_bavail is the space open to ordinary users, without the blocks reserved for root. Both
    // counts are in units of f_frsize and are widened before multiplying.
    return format_disk_line(static_cast<std::uint64_t>(figures.f_bavail) * figures.f_frsize,
                            static_cast<std::uint64_t>(figures.f_blocks) * figures.f_frsize);
}

// Decided by the start of the name alone, with case: "obs-ffmpeg" is OBS's own,
// "advanced-scene-switcher" is added.
bool is_added_module(std::string_view module) {
    static constexpr std::string_view own[] = {
        "obs-", "win-", "mac-", "linux-", "decklink", "aja", "rtmp-", "text-", "image-source",
        "vlc-video", "coreaudio-encoder", "frontend-tools", "nv-filters", "enc-amf"};
    for (auto prefix : own)
        if (module.starts_with(prefix)) return false;
    return true;
}

std::string system_summary(const SummaryInputs& inputs) {
    std::vector<std::string> lines;
    lines.push_back("exe: " + install_location(running_exe_path()));

    // Only this user's copies: another user's Korvane shares nothing with this one.
    std::vector<std::string> names;
    for (const auto& process : platform::list_processes()) {
        struct stat owner {};
        const auto proc = "/proc/" + std::to_string(process.pid);
        // A process that ended after the listing has no /proc entry any more; stat fails and it is
        // left out.
        if (::stat(proc.c_str(), &owner) == 0 && owner.st_uid == ::getuid()) names.push_back(process.name);
    }
    lines.push_back(fmt::format("korvane instances running: {}", count_instances(names)));

    lines.push_back("desktop session: at the computer");
    lines.push_back("free disk (settings folder): " + disk_line(paths::app_support_dir()));
    lines.push_back("browsers for room windows: " +
                    (inputs.browser_names.empty() ? std::string("none found (a room page opens as a tab in the default browser)")
                                                  : join_parts(inputs.browser_names, ", ")));
    lines.push_back("obs studio mode settings: " + studio_mode_line(inputs.obs_config_dir));
    lines.push_back("obs renderer (configured): " + inputs.obs_renderer.value_or("not set"));

    std::optional<fs::path> log;
    std::optional<std::string> bytes;
    // Each step runs only if the one before gave something, so no config folder, no log file and
    // an unreadable log all end in "none found".
    if (inputs.obs_config_dir) log = newest_obs_log(*inputs.obs_config_dir / "logs");
    if (log) bytes = read_head(*log, obs_log_read_bytes);
    if (!bytes) {
        lines.push_back("obs log read: none found");
    } else {
        lines.push_back("obs log read: " + text_lines::lossy_utf8(log->filename().string()));
        // The read limit can cut a multi-byte character in half, so the bytes are made valid UTF-8
        // before they are searched. The returned lines are strings of their own and don't depend
        // on that temporary text.
        for (auto& line : obs_log_lines(text_lines::lossy_utf8(*bytes))) lines.push_back(std::move(line));
    }
    return join_parts(lines, "\n");
}

}  // namespace diagnostics
