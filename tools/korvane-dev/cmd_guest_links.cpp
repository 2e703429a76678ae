// guest-links: the links of one guest room as Korvane hands them out (KORVANE_GUEST_SERVICE and
// KORVANE_GUESTS_SITE choose the service and site, as they do for the program).
#include "command.h"

#include "vdo_ninja/links.h"
#include "vdo_ninja/service_switch.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Prints the links for one guest room from values on the command line. All options are read first,
// the guest is split into id and label, and the room name and ids are checked before the service
// is chosen and the first link is built, so a refused value prints no links.
int links_refused(const char* what, const std::string& value) {
    std::fprintf(stderr, "guest-links: %s '%s' is not usable: letters, digits, '_' and '-', at most 64\n", what,
                 value.c_str());
    return 1;
}

DevCommand guest_links(
    "guest-links",
    "guest-links --room R [--password P] [--api-id K] [--portrait] --guest ID:LABEL  a guest room's links",
    [](const std::vector<std::string>& args) -> int {
        std::optional<std::string> room, password, api_id, guest;
        bool portrait = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            // A reference into args, so it still names the option after i has moved on to the
            // value.
            const auto& option = args[i];
            if (option == "--portrait") {
                portrait = true;
                continue;
            }
            // Every option but --portrait takes a value, so one at the end of the line is refused.
            // An option given twice keeps its last value.
            if (i + 1 >= args.size()) return 2;
            const auto& value = args[++i];
            if (option == "--room") room = value;
            else if (option == "--password") password = value;
            else if (option == "--api-id") api_id = value;
            else if (option == "--guest") guest = value;
            else return 2;
        }
        if (!room || !guest) return 2;
        // Splits at the first colon, so a label may hold more of them: "ab:Choir: altos" gives the
        // id ab and the label "Choir: altos".
        const auto colon = guest->find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "guest-links: --guest takes ID:LABEL, such as ab:Choir, not '%s'\n", guest->c_str());
            return 1;
        }
        const vdo_ninja::Guest who{guest->substr(0, colon), guest->substr(colon + 1)};
        if (!vdo_ninja::is_safe_id(*room)) return links_refused("the room name", *room);
        if (!vdo_ninja::is_safe_id(who.stream_id)) return links_refused("the stream id", who.stream_id);
        if (api_id && !vdo_ninja::is_safe_id(*api_id)) return links_refused("the API id", *api_id);

        vdo_ninja::set_current_service(vdo_ninja::plain_vdo_ninja_requested() ? vdo_ninja::GuestService::VdoNinja
                                                                               : vdo_ninja::GuestService::Korvane);
        std::printf("invite: %s\n", vdo_ninja::guest_invite_link(*room, who, password, portrait).c_str());
        // The director link needs the API id, so without one the output has no such line.
        if (api_id) std::printf("director: %s\n", vdo_ninja::director_link(*room, password, *api_id).c_str());
        std::printf("room: %s\n", vdo_ninja::room_link(*room, password).c_str());
        std::printf("solo: %s\n", vdo_ninja::solo_link(*room, who, password).c_str());
        return 0;
    });

}  // namespace
