/*
 * Reads and edits INI text line by line and puts files on disk only when their content or
 * protection differs from what is wanted. The text half is pure: ini_get and ini_apply share the
 * same rules for headers, keys and blanks, so a value set by one is found by the other. The file
 * half builds on it: ini_set reads, applies and hands the result to write_atomic, which
 * write_if_missing uses as well.
 */
#include "private_obs/ini.h"

#include "platform/files.h"
#include "private_obs/obs_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace private_obs {
namespace {

// Whether the file is ours alone, 0600, and holds just these bytes: each connect sets OBS's files
// anew, and writing them again took a flush to disk each, on the way to OBS's start.
bool holds_already(const fs::path& file, std::string_view bytes) {
    struct stat status {};
    // lstat doesn't follow a symbolic link, so a link counts as different and write_atomic goes on
    // to replace it. The size is compared first, which spares reading a file that can't match.
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 07777) != 0600 || static_cast<std::size_t>(status.st_size) != bytes.size())
        return false;
    auto text = files::read(file);
    return text && *text == bytes;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim_ini(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// A final line break adds no empty line: "a\r\nb\n" gives "a" and "b". A last line without "\n"
// keeps its "\r".
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::optional<std::string_view> header_name(std::string_view line) {
    auto t = trim_ini(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return t.substr(1, t.size() - 2);
    return std::nullopt;
}

std::optional<std::string_view> key_of(std::string_view line) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trim_ini(line.substr(0, eq));
}

std::string apply_one(std::string_view text, const IniEntry& entry) {
    // One CRLF anywhere makes the whole result CRLF, since the lines are kept without their
    // endings and joined again with this one.
    std::string ending = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    auto lines = split_lines(text);
    std::string new_line = entry.key + "=" + entry.value;
    // The line count stands for "no such section"; only the first header with the exact name is
    // taken.
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = header_name(lines[i]);
        if (name && *name == entry.section) {
            header = i;
            break;
        }
    }
    if (header < lines.size()) {
        size_t end = header + 1;
        while (end < lines.size() && !header_name(lines[end])) ++end;
        // A new key goes below the section's last filled line, so the blank lines before the next
        // header stay where they are. With "[A]", "x=1", "", "[B]" the section ends at 3,
        // last_filled is 1 and the key is inserted at 2.
        size_t last_filled = header;
        bool replaced = false;
        for (size_t i = header + 1; i < end; ++i) {
            if (auto key = key_of(lines[i]); key && *key == entry.key) {
                lines[i] = new_line;
                replaced = true;
                break;
            }
            if (!trim_ini(lines[i]).empty()) last_filled = i;
        }
        if (!replaced) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_filled + 1), new_line);
    } else {
        // A blank line sets the new section apart, unless the text is empty or ends in one
        // already.
        if (!lines.empty() && !trim_ini(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + entry.section + "]");
        lines.push_back(new_line);
    }
    std::string out;
    for (const auto& line : lines) out += line + ending;
    return out;
}

}  // namespace

std::optional<std::string> ini_get(std::string_view text, std::string_view section, std::string_view key) {
    std::optional<std::string_view> current;
    for (const auto& line : split_lines(text)) {
        if (auto name = header_name(line)) {
            current = *name;
            continue;
        }
        // Keys above the first header belong to no section and are skipped. A later section of the
        // same name is searched too, but a key that apply_one added to the first one is met
        // earlier.
        if (!current || *current != section) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (trim_ini(std::string_view(line).substr(0, eq)) == key)
            return std::string(trim_ini(std::string_view(line).substr(eq + 1)));
    }
    return std::nullopt;
}

std::string ini_apply(std::string_view text, const std::vector<IniEntry>& entries) {
    std::string current(text);
    // Each entry works on the result of the one before: two entries for a new section share one
    // header, and of two entries for the same key the later wins.
    for (const auto& entry : entries) current = apply_one(current, entry);
    return current;
}

korvane::Result<std::string> read_or_empty(const fs::path& file) {
    std::error_code ec;
    // The link itself is looked at, so a dangling link is not taken for a missing file but goes on
    // to the read.
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return std::string();
    auto bytes = files::read(file);
    if (!bytes) return korvane::fail("Couldn't read " + file.string() + ": " + error_text(errno ? errno : EIO));
    return std::move(*bytes);
}

korvane::Result<void> ini_set(const fs::path& file, const std::vector<IniEntry>& entries) {
    auto text = read_or_empty(file);
    // Stopping here matters: going on with an empty text would replace an unreadable file by one
    // that holds just the entries.
    if (!text) return korvane::fail(text.error());
    return write_atomic(file, ini_apply(*text, entries));
}

korvane::Result<void> write_atomic(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path() && !files::make_private_dirs(file.parent_path()))
        return korvane::fail("Couldn't make " + file.parent_path().string() + ": " + error_text(errno));
    if (holds_already(file, bytes)) return {};
    auto written = files::replace(file, bytes);
    if (!written) return korvane::fail("Couldn't write " + file.string() + ": " + written.error());
    return {};
}

korvane::Result<void> write_if_missing(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) return {};
    return write_atomic(file, bytes);
}

}  // namespace private_obs
