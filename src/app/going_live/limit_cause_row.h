#pragma once
// One row of the Stream Health Report's "What to change before the next show": a short coloured
// word for what limited the stream, then the finding.
#include <imgui.h>

#include <cstdint>
#include <string>

namespace app {

// The cause word: 2 "GPU", 3 "Encoder", 4 "Network", anything else "OK".
const char* limit_cause_word(std::uint8_t cause);

// The word in `colour`, then the text in the default colour, on one row.
void limit_cause_row(std::string text, ImVec4 colour, std::uint8_t cause);

}  // namespace app
