/*
 * Turns a tool name into something a job can start, and tells whether that would work. ffmpeg_path
 * picks the candidate and may return a bare name. locate_on_path then resolves such a string to a
 * real file, and tools_available chains the two for both tools. The file checks use error codes,
 * so an unreadable path counts as absent instead of throwing.
 */
#include "library/ffmpeg_tools.h"

#include "base/unicode_text.h"
#include "platform/paths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace library {

namespace {

namespace fs = std::filesystem;

bool regular_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Reads the link Linux keeps to the running binary, so the folder does not depend on the working
// directory.
std::optional<fs::path> executable_folder() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !self.has_parent_path()) return std::nullopt;
    return self.parent_path();
}

}  // namespace

fs::path ffmpeg_download_dir() {
    if (auto data = paths::data_dir()) return *data / "ffmpeg-downloaded";
    std::error_code ec;
    return fs::temp_directory_path(ec) / "korvane" / "ffmpeg-downloaded";
}

std::string ffmpeg_path(std::string_view tool, const std::optional<std::string>& override_path) {
    if (override_path) {
        const std::string trimmed(unicode_text::trim(*override_path));
        if (!trimmed.empty()) {
            const fs::path given(trimmed);
            // Only the override's folder counts, so one setting serves both tools:
            // "/opt/ff/ffmpeg" asked for "ffprobe" gives "/opt/ff/ffprobe". Whether that file
            // exists is not checked here.
            if (!given.parent_path().empty()) return (given.parent_path() / tool).string();
            return trimmed;
        }
    }
    if (auto folder = executable_folder()) {
        const auto beside = *folder / "ffmpeg" / tool;
        if (regular_file(beside)) return beside.string();
    }
    const auto downloaded = ffmpeg_download_dir() / tool;
    if (regular_file(downloaded)) return downloaded.string();
    return std::string(tool);
}

std::optional<fs::path> locate_on_path(const std::string& program) {
    const fs::path given(program);
    if (given.is_absolute()) return regular_file(given) ? std::optional(given) : std::nullopt;
    const char* search = std::getenv("PATH");
    if (!search) return std::nullopt;
    std::string_view rest(search);
    while (true) {
        const auto colon = rest.find(':');
        // On the last entry `colon` is npos and substr takes all that is left, so that folder is
        // tried before the loop gives up.
        auto candidate = fs::path(std::string(rest.substr(0, colon))) / given;
        if (regular_file(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

bool find_on_path(const std::string& program) { return locate_on_path(program).has_value(); }

bool tools_available(const std::optional<std::string>& override_path) {
    return find_on_path(ffmpeg_path("ffmpeg", override_path)) && find_on_path(ffmpeg_path("ffprobe", override_path));
}

}  // namespace library
