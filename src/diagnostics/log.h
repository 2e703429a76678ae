#pragma once
// The application log ("app.log", rotated once to "app.log.1") and the status history.
// Logging never fails toward its caller: a folder or file that cannot be written loses the line.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::uintmax_t log_rotate_bytes = 524'288;

// KORVANE_LOG_DIR when set and not blank, else "logs" in the data folder.
std::optional<std::filesystem::path> log_dir();

// Appends "[stamp] message" (secrets redacted) to app.log; callable from any thread.
void log(std::string_view message);

// Adds a status-line message to status_history.log, dropping lines older than an hour.
void append_status_history(std::string_view message);

// The last `lines` lines of app.log, redacted for sharing; empty when there is none.
std::string recent_log(std::size_t lines);

// A file's whole text redacted for sharing, or "<unreadable>".
std::string read_redacted(const std::filesystem::path& file);

}  // namespace diagnostics
