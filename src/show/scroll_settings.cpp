/*
 * Finds a settings field's index from its key, with none for an unknown key, and gives the
 * record's text through json::describe.
 */
#include "show/scroll_settings.h"

namespace show {

std::optional<std::size_t> ScrollSettings::identify_field(std::string_view key) {
    // The index returned is the key's place in this list, so reordering it changes what callers
    // get.
    static constexpr std::array<std::string_view, 9> keys{"speed",   "looping", "backdrop",
                                                          "backdrop_opacity", "band_lines", "band_at",
                                                          "start",   "show_chords", "chord_color"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return i;
    }
    return std::nullopt;
}

std::string ScrollSettings::description() const { return json::describe("ScrollSettings", *this); }

}  // namespace show
