/*
 * Leaves key lookup and the one-line description of a title style to the json helpers.
 */
#include "show_records/text_style.h"

namespace show {

std::optional<std::size_t> TitleStyle::identify_field(std::string_view key) { return json::field_position<TitleStyle>(key); }

std::string TitleStyle::description() const { return json::describe("TitleStyle", *this); }

}  // namespace show
