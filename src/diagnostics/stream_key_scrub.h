#pragma once
// Stream keys out of every text the program writes or shows: each key this run has lent to a
// stream is masked where it appears (an error text of OBS or the companion plugin may quote it),
// and so is whatever follows the application of an RTMP address ("rtmp://host/live/…").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::string_view scrubbed_key = "••••••••";
// A key this long is masked wherever it occurs, glued to other text or not; a shorter one only
// where it stands as a word of its own, so a key "k" leaves "stream key" and "/home/kim" alone.
inline constexpr std::size_t key_masked_inside_words = 8;

// Whether the byte can belong to a word: ASCII letters, digits and "_", and every byte of a
// multi-byte character.
bool word_byte(char c);

// Notes a key as secret for the rest of the run; blank texts are ignored. Any thread.
void note_stream_key(std::string_view key);

// The text with every noted key and every RTMP path after its application masked.
std::string scrub_stream_keys(std::string_view text);
// The same, or none when nothing in the text needs a mark (no copy is made then).
std::optional<std::string> scrubbed_stream_keys(std::string_view text);

}  // namespace diagnostics
