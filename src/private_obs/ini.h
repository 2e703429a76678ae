#pragma once
// OBS's INI files, read and changed as bytes: only "[", "]", "=", line breaks and ASCII blanks
// mean anything, so nothing of a file that is not UTF-8 (or that holds lines this reader does
// not understand) is lost by a rewrite. Line endings (LF or CRLF) are kept.
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace private_obs {

namespace fs = std::filesystem;

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
};

// The value of the first key line `key` inside a section named `section`.
std::optional<std::string> ini_get(std::string_view text, std::string_view section, std::string_view key);

// The text with every entry applied in order (a key replaced in place, or added at the end of
// its section, or a new section appended).
std::string ini_apply(std::string_view text, const std::vector<IniEntry>& entries);

// The file's bytes; an empty text when nothing is there; "Couldn't read {}: {}" otherwise.
korvane::Result<std::string> read_or_empty(const fs::path& file);

// Reads the file (missing = empty), applies the entries and writes it back atomically, 0600.
korvane::Result<void> ini_set(const fs::path& file, const std::vector<IniEntry>& entries);

// Writes through a temporary file beside the target, then renames it into place; parent
// folders are made private (0700) and the file is 0600. Texts: "Couldn't make {}: {}",
// "Couldn't write {}: {}". A private file that holds the bytes already is left as it is.
korvane::Result<void> write_atomic(const fs::path& file, std::string_view bytes);
// write_atomic unless something already exists at the path.
korvane::Result<void> write_if_missing(const fs::path& file, std::string_view bytes);

}  // namespace private_obs
