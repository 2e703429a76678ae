// The name a guest sees for the room: the show's own name, else the room base name.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/show_file_port.h"

#include "base/unicode_text.h"

std::optional<std::string> app::GuestDesk::room_display_name() const {
    const bool named = show_files_.show_name() && *show_files_.show_name() != "Untitled";
    const auto& name = named ? show_files_.show_name() : settings().vdo_ninja_room_base;
    if (!name || unicode_text::is_blank(*name)) return std::nullopt;
    return name;
}
