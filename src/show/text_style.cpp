/*
 * Maps a title style's key to its field index, or to none, and describes the record through
 * json::describe.
 */
#include "show/text_style.h"

namespace show {

std::optional<std::size_t> TitleStyle::identify_field(std::string_view key) {
    // Position is the result here: "preset" gives 0, "italic" gives 7.
    static constexpr std::array<std::string_view, 8> keys{"preset", "wrap",  "face", "font_size",
                                                          "center", "color", "bold", "italic"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return i;
    }
    return std::nullopt;
}

std::string TitleStyle::description() const { return json::describe("TitleStyle", *this); }

}  // namespace show
