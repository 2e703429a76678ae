/*
 * Answers each question on demand and keeps no state of its own: by running the program, reading a
 * file, probing folders or looking in a fixed table. Version text flows from obs_app_version
 * through version_from_output to a caller, who can hand it to version_compat; that turns it and
 * the bounds into number triples with parse_version and picks one verdict. Lookups that come to
 * nothing give none instead of throwing. Showing a path in the file manager runs on a detached
 * thread, so the caller never waits for the programs it starts.
 */
#include "base/text_lines.h"
#include "private_obs/discovery.h"

#include "platform/files.h"
#include "private_obs/folders.h"
#include "private_obs/installed.h"
#include "process/child_process.h"

#include <charconv>
#include <thread>
#include <sys/wait.h>
#include <limits>

namespace private_obs {
namespace {

// The error_code overload makes a path that can't be examined, such as one in a forbidden folder,
// count as absent instead of throwing.
bool path_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Two parent_path steps drop the program's name and its bin folder: /opt/k/bin/korvane gives
// /opt/k/share/korvane.
std::optional<fs::path> own_share_dir() {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return self.parent_path().parent_path() / "share" / "korvane";
}

int compare(const ObsVersion& a, const ObsVersion& b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::optional<fs::path> locate_obs_app(const fs::path& system_obs) {
    auto record = ensure_installed_record(system_obs);
    if (!record) return std::nullopt;
    auto program = executable_for(*record);
    // The record may name a program that has since been removed, so the file itself is looked for
    // too.
    if (!program || !path_exists(*program)) return std::nullopt;
    return program;
}

// The token ends at white space or a parenthesis, so a package suffix such as "-1+b1" stays in it;
// without such an end it runs to the end of the output.
std::optional<std::string> version_from_output(std::string_view output) {
    size_t start = output.find_first_of("0123456789");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = output.find_first_of(" \t\r\n()", start);
    std::string_view token = output.substr(start, end == std::string_view::npos ? output.npos : end - start);
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

std::optional<std::string> obs_app_version(const fs::path& program) {
    auto output = process::capture_output({program.string(), "--version"}, std::chrono::seconds(10));
    if (!output) return std::nullopt;
    return version_from_output(*output);
}

ObsVersion parse_version(std::string_view text) {
    size_t run = 0;
    while (run < text.size() && (std::isdigit(static_cast<unsigned char>(text[run])) || text[run] == '.')) ++run;
    text = text.substr(0, run);
    ObsVersion out{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        size_t dot = text.find('.');
        std::string_view piece = text.substr(0, dot);
        std::uint32_t number = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // The number counts only when the whole piece was consumed without overflow; otherwise
        // this place keeps its 0 and the later pieces are still read.
        if (!piece.empty() && ec == std::errc{} && end == piece.data() + piece.size()) out[i] = number;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return out;
}

const VersionBounds& this_platform_bounds() { return linux_bounds; }

// The order of the checks decides between verdicts that both fit. With macos_bounds on major 12,
// version 34.0 is above both 32.1.2 and 33.0.3 and is told NeedsNewerOs, not Untested. With
// linux_bounds, old_os_below is none, so NeedsNewerOs can't arise.
ObsVersionVerdict version_compat(const VersionBounds& bounds, std::optional<std::uint32_t> os_major,
                                 const std::optional<std::string>& version) {
    // An unknown OS major counts as not old. When this is true os_major holds a value, which the
    // NeedsNewerOs branch relies on.
    bool old_os = bounds.old_os_below && os_major && *os_major < *bounds.old_os_below;
    if (!version) return verdict::NoVersion{old_os ? bounds.newest_on_old_os : "the latest version"};
    ObsVersion found = parse_version(*version);
    if (compare(found, parse_version(bounds.oldest_supported)) < 0)
        return verdict::TooOld{*version, bounds.oldest_supported};
    if (old_os && compare(found, parse_version(bounds.newest_on_old_os)) > 0)
        return verdict::NeedsNewerOs{*version, std::string(bounds.os_name) + " " + std::to_string(*os_major),
                                     bounds.newest_on_old_os};
    if (compare(found, parse_version(bounds.newest_tested)) > 0)
        return verdict::Untested{*version, bounds.newest_tested};
    return verdict::Fine{};
}

std::optional<fs::path> obs_config_dir() { return config_dir(); }

// Section headings are not looked at: the first line with a value wins, whatever section it is in.
// An empty "Renderer=" is passed over and the search goes on.
std::optional<std::string> renderer_from_ini(std::string_view text) {
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text_lines::trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.starts_with('#') || line.starts_with(';')) continue;
        if (!line.starts_with("Renderer=")) continue;
        auto value = text_lines::trim(line.substr(9));
        if (!value.empty()) return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> obs_renderer() {
    auto dir = obs_config_dir();
    if (!dir) return std::nullopt;
    auto text = files::read(*dir / "global.ini");
    if (!text) return std::nullopt;
    return renderer_from_ini(*text);
}

std::string device_key_of_kind(std::string_view kind) {
    if (kind == "ndi_source") return "ndi_source_name";
    if (kind == "dshow_input") return "video_device_id";
    static constexpr std::string_view device_id_kinds[] = {
        "v4l2_input", "pipewire-camera-source", "coreaudio_input_capture", "coreaudio_output_capture",
        "wasapi_input_capture", "wasapi_output_capture", "pulse_input_capture", "pulse_output_capture",
        "alsa_input_capture"};
    // A kind that is neither listed here nor handled above falls back to "device".
    for (auto k : device_id_kinds)
        if (kind == k) return "device_id";
    return "device";
}

// The folders are tried in order, so a runtime carried beside the program wins over one installed
// on the system. is_regular_file follows links, so a libndi.so.6 that links to the real library
// counts.
std::optional<fs::path> ndi_runtime_dir() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    if (auto self = fs::read_symlink("/proc/self/exe", ec); !ec)
        candidates.push_back(self.parent_path().parent_path() / "lib" / "korvane");
    for (const char* folder : {"/usr/local/lib", "/usr/lib/x86_64-linux-gnu", "/usr/lib"}) candidates.emplace_back(folder);
    for (const auto& folder : candidates) {
        std::error_code file_error;
        if (fs::is_regular_file(folder / "libndi.so.6", file_error)) return folder;
    }
    return std::nullopt;
}

std::optional<fs::path> sample_show_path() {
    auto share = own_share_dir();
    if (!share) return std::nullopt;
    auto file = *share / "sample" / "Sunday Service.zip";
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? std::optional(file) : std::nullopt;
}


namespace {

// A "file://" address with every byte but the unreserved ones and "/" escaped: it holds no quote,
// so it sits safely in the text of the file manager's call.
std::string escaped_file_uri(const fs::path& absolute) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The byte must be unsigned: a negative char would index outside the hex table. A space (0x20)
    // becomes %20, and the two bytes of a UTF-8 "é" become %C3%A9.
    for (unsigned char c : absolute.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// The file manager's own ShowItems, which opens the folder with the file selected; true when it
// answered within its time.
bool file_manager_shows(const fs::path& file) {
    // gdbus is told to give up after 5 seconds, inside the 10 allowed below, so the kill is for a
    // gdbus that hangs in spite of that.
    auto pid = process::spawn({.argv = {"gdbus", "call", "--session", "--timeout", "5", "--dest",
                                        "org.freedesktop.FileManager1", "--object-path", "/org/freedesktop/FileManager1",
                                        "--method", "org.freedesktop.FileManager1.ShowItems",
                                        "['" + escaped_file_uri(file) + "']", ""},
                               .quiet = true,
                               .stdin_null = true});
    if (!pid) return false;
    auto status = process::wait_for(*pid, std::chrono::seconds(10));
    if (!status) {
        process::stop(*pid, SIGKILL, std::chrono::seconds(1));
        return false;
    }
    // An answer with an error exits non-zero and a signal fails WIFEXITED; both give false, which
    // sends the caller on to xdg-open.
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace

void reveal_in_finder(const fs::path& path) {
    std::error_code ec;
    // Made absolute before the thread starts, so a later change of working directory can't alter
    // it; the file address needs an absolute path as well.
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return;
    const bool folder_given = fs::is_directory(absolute, ec);
    // The captures are copies because the thread outlives this call and the caller's path.
    std::thread([absolute, folder_given] {
        if (!folder_given && file_manager_shows(absolute)) return;
        fs::path folder = folder_given ? absolute : absolute.parent_path();
        auto pid = process::spawn({.argv = {"xdg-open", folder.string()}, .quiet = true, .stdin_null = true});
        // xdg-open may stay in the foreground, hence the long limit; only this detached thread is
        // held up.
        if (pid) process::wait_for(*pid, std::chrono::hours(1));
    }).detach();
}

}  // namespace private_obs
