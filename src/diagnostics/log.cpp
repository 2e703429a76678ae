/*
 * Writes the application log and the status history into the log folder and reads log text back
 * redacted. Both writers find the folder anew on each call, make it if needed and redact secrets
 * before anything reaches the disk. The log is bounded by size, through one rotation, and the
 * history by age, through rewriting. Text read back passes the redaction for sharing as well.
 */
#include "diagnostics/log.h"

#include "base/time_stamp.h"
#include "base/unicode_text.h"
#include "diagnostics/redact.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace diagnostics {
namespace fs = std::filesystem;

std::optional<fs::path> log_dir() {
    // Blank in the Unicode sense (a no-break space too) names no folder; any other value is
    // used as it stands.
    if (const char* value = std::getenv("KORVANE_LOG_DIR"); value && files::is_utf8(value)) {
        std::string_view text(value);
        if (!unicode_text::is_blank(text)) return fs::path(text);
    }
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "logs";
}

void log(std::string_view message) {
    auto folder = log_dir();
    if (!folder) return;
    files::make_private_dirs(*folder);
    fs::path file = *folder / "app.log";
    std::error_code ec;
    // The size is judged before the line is added, so the file may end up past the limit by one
    // line, and the next call rotates it. A file that doesn't exist yet sets `ec` and skips this.
    if (auto size = fs::file_size(file, ec); !ec && size > log_rotate_bytes) {
        fs::remove(*folder / "app.log.1", ec);
        fs::rename(file, *folder / "app.log.1", ec);
    }
    std::string line = "[" + time_stamp::utc_now() + "] " + redact_secrets(message) + "\n";
    files::write_private(file, line, /*append=*/true);
}

namespace {

// The file's lines younger than an hour, and the time of the oldest of them.
struct KeptHistory {
    std::string text;
    std::optional<time_stamp::Clock::time_point> oldest;
};

// Also drops lines that don't begin with a readable "[stamp]", since their age can't be told. An
// unreadable file counts as an empty history.
KeptHistory history_within_hour(const fs::path& file, time_stamp::Clock::time_point now) {
    KeptHistory kept;
    auto text = files::read(file);
    if (!text) return kept;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        std::string_view line(text->data() + start, (end == std::string::npos ? text->size() : end) - start);
        start = end == std::string::npos ? text->size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() != '[') continue;
        size_t close = line.find(']');
        if (close == std::string_view::npos) continue;
        auto stamp = time_stamp::parse_utc(line.substr(1, close - 1));
        if (!stamp) continue;
        if (std::chrono::duration_cast<std::chrono::seconds>(now - *stamp).count() >= 3600) continue;
        // The smallest stamp is sought, not the first, as a clock set back can leave lines out of
        // time order.
        if (!kept.oldest || *stamp < *kept.oldest) kept.oldest = *stamp;
        kept.text.append(line).push_back('\n');
    }
    return kept;
}

}  // namespace

void append_status_history(std::string_view message) {
    auto folder = log_dir();
    if (!folder) return;
    files::make_private_dirs(*folder);
    fs::path file = *folder / "status_history.log";
    auto now = time_stamp::Clock::now();
    const std::string line = "[" + time_stamp::utc(now) + "] " + redact_secrets(message) + "\n";

    // The file is read and written again only when a line in it may have turned an hour old;
    // otherwise the new line is appended.
    static std::mutex lock;
    // Both are guarded by `lock` and describe the file as last rewritten. `known_file` starts
    // empty, so the first call in a process reads the file, as does a call after the folder
    // changed.
    static fs::path known_file;
    static std::optional<time_stamp::Clock::time_point> oldest;
    std::lock_guard hold(lock);
    std::error_code ec;
    // With the oldest line from 10:00:00, a message at 10:59:59 is appended, while one at 11:00:00
    // goes on to the rewrite. A deleted file or a failed append ends up there too.
    if (known_file == file && fs::exists(file, ec) &&
        (!oldest || std::chrono::duration_cast<std::chrono::seconds>(now - *oldest).count() < 3600)) {
        if (files::write_private(file, line, /*append=*/true)) {
            if (!oldest) oldest = now;
            return;
        }
    }
    auto kept = history_within_hour(file, now);
    kept.text += line;
    if (!kept.oldest) kept.oldest = now;
    files::write_private(file, kept.text);
    known_file = file;
    oldest = kept.oldest;
}

std::string recent_log(std::size_t lines) {
    auto folder = log_dir();
    if (!folder || lines == 0) return {};
    // Only the current file is read, so soon after a rotation there may be fewer lines than asked
    // for.
    auto text = files::read(*folder / "app.log");
    if (!text) return {};
    // These views point into `text`, which has to outlive them. A final newline adds no empty
    // line: "a\nb\n" gives two.
    std::vector<std::string_view> all;
    std::string_view rest(*text);
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        all.push_back(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    std::string tail;
    // Of 500 lines with 120 asked for, copying starts at index 380.
    size_t first = all.size() > lines ? all.size() - lines : 0;
    for (size_t i = first; i < all.size(); ++i) {
        if (i != first) tail.push_back('\n');
        tail.append(all[i]);
    }
    return redact(tail);
}

std::string read_redacted(const fs::path& file) {
    auto text = files::read_text(file);
    if (!text) return "<unreadable>";
    return redact(*text);
}

}  // namespace diagnostics
