/*
 * Finds the picture that stands in for a camera and recognises the source reference that asks for
 * it.
 */
#include "obs/shots/stand_in.h"

#include "obs/shots/picture_size.h"

#include <cstdlib>

namespace obs {

const std::optional<StandInPicture>& stand_in_picture() {
    // Initialised at the first call, once even with several threads; a failure is kept too, so
    // setting the variable later changes nothing.
    static const std::optional<StandInPicture> picture = []() -> std::optional<StandInPicture> {
        const char* path = std::getenv("KORVANE_PTZ_STAND_IN");
        if (!path || !*path) return std::nullopt;
        auto size = picture_size(path);
        if (!size) return std::nullopt;
        return StandInPicture{path, size->first, size->second};
    }();
    return picture;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    auto first = text.find_first_not_of(blanks);
    // Blank text gives an empty view; otherwise the result points into the caller's characters and
    // must not outlive them.
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool is_stand_in_ref(std::string_view source_ref) { return trimmed(source_ref) == "korvane-ptz-stand-in"; }

}  // namespace obs
