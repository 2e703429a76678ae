/*
 * Checks that a path names a regular file, then starts the desktop's opener on it without waiting
 * for the editor's outcome.
 */
#include "app/library/external_editor.h"

#include "process/child_process.h"

#include <fmt/format.h>

#include <system_error>

namespace app {

korvane::Result<void> open_in_external_editor(const std::filesystem::path& file) {
    std::error_code ec;
    // Absolute, so that a name starting with "-" can't be read as one of xdg-open's options.
    const auto absolute = std::filesystem::absolute(file, ec);
    if (ec || file.empty()) return korvane::fail(fmt::format("{} is no file path", file.string()));
    // With an error code given, a file that can't be examined also yields false here, so it gets
    // the same refusal as a missing one.
    if (!std::filesystem::is_regular_file(absolute, ec))
        return korvane::fail(fmt::format("{} is not there (or is no file)", absolute.string()));
    auto started = process::spawn({.argv = {"xdg-open", absolute.string()}, .quiet = true, .stdin_null = true});
    if (!started) return korvane::fail(started.error());
    return {};
}

std::string external_editor_failure(const std::string& why) { return fmt::format("Couldn't open external editor: {}", why); }

}  // namespace app
