// The name a guest sees for the room: the show's own name, else the room base name.
#include "app/app.h"
#include "app/show_files/show_file_desk.h"

#include "base/unicode_text.h"

std::optional<std::string> App::room_display_name() const {
    const bool named = show_file_desk().show_name() && *show_file_desk().show_name() != "Untitled";
    const auto& name = named ? show_file_desk().show_name() : settings_.vdo_ninja_room_base;
    if (!name || unicode_text::is_blank(*name)) return std::nullopt;
    return name;
}
