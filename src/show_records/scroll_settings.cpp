/*
 * Answers key lookup and text description for scroll settings through the json module's generic
 * helpers.
 */
#include "show_records/scroll_settings.h"

namespace show {

std::optional<std::size_t> ScrollSettings::identify_field(std::string_view key) { return json::field_position<ScrollSettings>(key); }

std::string ScrollSettings::description() const { return json::describe("ScrollSettings", *this); }

}  // namespace show
