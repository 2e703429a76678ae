// The name a guest sees for the room: the show's own name, else the room base name.
#include "app/app.h"

#include "base/unicode_text.h"

std::optional<std::string> App::room_display_name() const {
    const bool named = show_name_ && *show_name_ != "Untitled";
    const auto& name = named ? show_name_ : settings_.vdo_ninja_room_base;
    if (!name || unicode_text::is_blank(*name)) return std::nullopt;
    return name;
}
