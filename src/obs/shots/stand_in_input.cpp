#include "obs/shots/stand_in_input.h"

namespace obs {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool is_stand_in_ref(std::string_view source_ref) { return trimmed(source_ref) == "korvane-ptz-stand-in"; }

}  // namespace obs
