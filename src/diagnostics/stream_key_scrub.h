#pragma once
// Stream keys out of every text the program writes or shows: each key this run has lent to a
// stream is masked wherever it appears (an error text of OBS or the companion plugin may quote
// it), and so is whatever follows the application of an RTMP address ("rtmp://host/live/…").
#include <optional>
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::string_view scrubbed_key = "••••••••";

// Notes a key as secret for the rest of the run; blank texts are ignored. Any thread.
void note_stream_key(std::string_view key);

// The text with every noted key and every RTMP path after its application masked.
std::string scrub_stream_keys(std::string_view text);
// The same, or none when nothing in the text needs a mark (no copy is made then).
std::optional<std::string> scrubbed_stream_keys(std::string_view text);

}  // namespace diagnostics
