#pragma once
// Small file helpers shared by every module that writes per-user files. Folders the program
// creates are private to the user (0700) and so are the files it writes (0600).
#include "base/result.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace files {

namespace fs = std::filesystem;

// Creates the folder and its missing parents with mode 0700; true when it exists afterwards.
bool make_private_dirs(const fs::path& folder);
// Writes the whole file in one go, creating it with mode 0600 (truncating or appending).
bool write_private(const fs::path& file, std::string_view content, bool append = false);
// Writes a file that must not exist yet, with mode 0600, flushed; a file cut short is removed.
// Answers the system's error (file_exists when one is there), none when written.
std::error_code write_new_private(const fs::path& file, std::string_view content);
// Writes to a temporary file beside the target, flushes it and renames it over the target.
bool write_atomic(const fs::path& file, std::string_view content);
// Like write_atomic, but the temporary file gets a unique name (two writers never share one)
// and a failure carries the system's error text. Temporaries that killed saves of the file left
// behind go first, and the folder is synced after the rename.
korvane::Result<void> replace(const fs::path& file, std::string_view content);

// The temporaries of `replace` are named after their file: "{name}.korvane-tmp-" and six
// characters. One untouched for this long belongs to a save that was killed.
inline constexpr std::string_view temporary_infix = ".korvane-tmp-";
inline constexpr std::chrono::seconds stale_temporary_age{60};
// Removes the stale temporaries of `file` (also at start, for files saved rarely).
void remove_stale_temporaries(const fs::path& file);
// The whole file as bytes; none when it cannot be read.
std::optional<std::string> read(const fs::path& file);
// The whole file as text; none when it cannot be read or is not UTF-8.
std::optional<std::string> read_text(const fs::path& file);

bool is_utf8(std::string_view text);
// The bytes as text, each invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_text(std::string_view bytes);

}  // namespace files
