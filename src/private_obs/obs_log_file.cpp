/*
 * Reads OBS's log files without loading long ones whole, and looks near the end for the line that
 * marks an orderly shutdown. read_log_ends supplies the text, and tail_ended_in_order judges its
 * last lines.
 */
#include "private_obs/obs_log_file.h"

#include "base/text_lines.h"
#include "platform/files.h"

#include <fstream>

namespace private_obs {

namespace fs = std::filesystem;

namespace {

// A run killed or crashed while it wrote a line can leave the log ending part way through a
// character: the write stops at a page boundary. The log up to that character is still its text.
void drop_cut_character(std::string& text) {
    const std::size_t from = text.size() > 3 ? text.size() - 3 : 0;
    // Looks at the last three bytes, as a cut character has at most three of its four. Text ending
    // in E2 82 steps over 82, finds that E2 starts three bytes with two present, and drops both.
    for (std::size_t at = text.size(); at > from; --at) {
        const auto c = static_cast<unsigned char>(text[at - 1]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (text.size() - (at - 1) < length) text.resize(at - 1);
        return;
    }
}

}  // namespace

std::optional<LogText> read_log_ends(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    // The limit is 1 MiB + 256 KiB = 1310720 bytes. Above it the two parts can't overlap; up to it
    // the whole text serves as both.
    if (size <= log_head_bytes + log_tail_bytes) {
        auto text = files::read(file);
        if (!text) return std::nullopt;
        drop_cut_character(*text);
        if (!files::is_utf8(*text)) return std::nullopt;
        return LogText{*text, *text};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    LogText log;
    log.head.resize(log_head_bytes);
    in.read(log.head.data(), static_cast<std::streamsize>(log.head.size()));
    log.head.resize(static_cast<size_t>(in.gcount()));
    // Ends the head after its last line break, which also removes any character cut at the limit;
    // a head without a break becomes empty.
    log.head.resize(log.head.rfind('\n') == std::string::npos ? 0 : log.head.rfind('\n') + 1);
    // A file that shrank since its size was taken leaves the stream in a failed state, and the
    // seek would then do nothing.
    in.clear();
    in.seekg(-static_cast<std::streamoff>(log_tail_bytes), std::ios::end);
    log.tail.resize(log_tail_bytes);
    in.read(log.tail.data(), static_cast<std::streamsize>(log.tail.size()));
    log.tail.resize(static_cast<size_t>(in.gcount()));
    // The tail most likely starts inside a line, so everything up to the first break goes, even
    // when it happens to be a whole line.
    size_t first_break = log.tail.find('\n');
    log.tail.erase(0, first_break == std::string::npos ? log.tail.size() : first_break + 1);
    drop_cut_character(log.tail);
    if (in.bad() || !files::is_utf8(log.head) || !files::is_utf8(log.tail)) return std::nullopt;
    return log;
}

bool tail_ended_in_order(std::string_view tail) {
    auto last_lines = text_lines::split(tail);
    // With 10 lines the search starts at index 4; with 6 or fewer it starts at 0.
    size_t from = last_lines.size() > clean_exit_lines ? last_lines.size() - clean_exit_lines : 0;
    for (size_t i = from; i < last_lines.size(); ++i)
        if (last_lines[i].find(clean_exit_marker) != std::string_view::npos) return true;
    return false;
}

bool log_ended_in_order(const fs::path& log_file) {
    auto log = read_log_ends(log_file);
    return log && tail_ended_in_order(log->tail);
}

}  // namespace private_obs
