#pragma once
// The status line's history and the home-folder masking of what the window shows.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace app {

using Clock = std::chrono::steady_clock;

// One line of the status history.
struct StatusEntry {
    std::string text;  // as shown (home folder masked when that applies)
    Clock::time_point at;
    bool is_error = false;
    bool dismissed = false;
    bool grouped = false;  // the line that joins several messages of one moment
    bool notice = false;   // what the App noticed on its own (a show tidied as it opened)
};

inline constexpr std::size_t status_history_limit = 30;
// A plain entry leaves the status line this long after it was made; an error stays.
inline constexpr std::chrono::seconds plain_status_lifetime{30};

struct StatusLine {
    std::deque<StatusEntry> history;  // oldest first, at most status_history_limit
    bool reveal_paths = false;        // while set, texts are shown unmasked
};

// The home folder's text, looked up once per process; none without one.
const std::optional<std::string>& home_dir_text();

// The text with each occurrence of the home folder as a path ("/home/op" followed by "/" or
// the end of a path) replaced by "~". Another folder that merely begins with the same letters
// ("/home/opB") is left alone.
std::string mask_home_dir(std::string_view text);
std::string mask_home_dir(std::string_view text, const std::optional<std::string>& home);

// Adds an entry: both logs get `text` unmasked, the history gets `shown`. Keeps the cap.
void push_status(StatusLine& line, std::string text, bool is_error, bool mask, Clock::time_point now);

// OBS's errors come in bursts (one per source a job touched): the newest of them, each made
// within a second of the first, become one error line, their texts joined with spaces and
// `grouped` set (a grouped line takes in the OBS errors of its second that follow it). Each was
// logged on its own. Any other line between them ends the burst.
inline constexpr std::chrono::seconds status_join_window{1};
inline constexpr std::string_view joined_error_prefix = "OBS error: ";
void join_error_burst(StatusLine& line);

// The entry the status line shows now: the newest one, unless it was dismissed or is a plain
// entry older than 30 seconds.
const StatusEntry* shown_status(const StatusLine& line, Clock::time_point now);

}  // namespace app
