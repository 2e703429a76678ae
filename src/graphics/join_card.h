#pragma once
// The join card: a room link's QR code with "Join" and the show's name under it, for the audience
// to scan from the screen or a printout.
#include "graphics/banner.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace join_card {

// The name written on every join card: the picture shots and the Library know it by it.
inline constexpr const char* file_name = "Join card.png";

// The card for `link`, as wide as its QR code at 12 pixels per module; none when the link can't be
// a QR code or no face can be drawn.
std::optional<banner::RgbaPicture> render(std::string_view link, const std::optional<std::string>& show_name);

// The split of `words` into two lines whose wider line is narrowest at `pixel_size` (the first
// such split); `face` gives the face the lines are measured in. Needs at least two words.
std::pair<std::string, std::string> best_two_lines(const std::vector<std::string>& words, float pixel_size,
                                                   const banner::Words& face);

}  // namespace join_card
