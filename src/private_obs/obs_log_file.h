#pragma once
// OBS's log files: their head and tail, and whether a run reached OBS's orderly shutdown.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace private_obs {

// OBS's log of a run that ended in order has this within its last lines.
inline constexpr std::string_view clean_exit_marker = "Number of memory leaks:";
inline constexpr std::size_t clean_exit_lines = 6;
// Only the head and the tail of a long log are read: the head for the version, OS and adapter
// lines, the tail for the last lines.
inline constexpr std::uintmax_t log_head_bytes = 1 << 20;
inline constexpr std::uintmax_t log_tail_bytes = 256 << 10;

// The head and the tail of a log, each cut to whole lines; the same text twice when the log is
// short enough to read whole.
struct LogText {
    std::string head;
    std::string tail;
};
// None when the log cannot be read or is not UTF-8 text; a character its last line was cut
// through (a run that died while it wrote) is left out.
std::optional<LogText> read_log_ends(const std::filesystem::path& file);

// Whether a log's tail has the orderly shutdown's marker within its last lines.
bool tail_ended_in_order(std::string_view tail);
// Whether OBS's log `log_file` reached the orderly shutdown: false too when it can't be read.
bool log_ended_in_order(const std::filesystem::path& log_file);

}  // namespace private_obs
