#pragma once
// Everything that turns the choice of guest service into text: the service in use, the site and
// API base addresses, the links handed to guests, to the room's director pages and to the OBS
// browser sources that show one guest, the reading of such links back, room names and ids,
// guest display names and the e-mail invite. Apart from three process-wide values (the service
// in use, the own VDO.Ninja site, the guest service's address from the settings, the
// KORVANE_GUESTS_SITE override) this is pure string work.
#include "settings/guest.h"
#include "settings/guest_service.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace vdo_ninja {

using settings::GuestService;
using guests::Guest;

// The service in use, process-wide; written on the main thread, read anywhere.
void set_current_service(GuestService service);
GuestService current_service();
inline bool own_service_in_use() { return current_service() == GuestService::Korvane; }

// KORVANE_GUESTS_SITE as (link base, API base), computed once; none when unset or unusable.
struct SiteOverride {
    std::string link_base;  // "{site}/?"
    std::string api_base;   // "{site}/api"
};
std::optional<SiteOverride> korvane_guest_site();
// The same rule for a given value of the variable, for tests.
std::optional<SiteOverride> guest_site_from(std::optional<std::string_view> value);

// The settings' guest service address (`guest_service_origin`): links and API requests of the
// own service go there, and texts name its host, unless KORVANE_GUESTS_SITE says otherwise for
// this run. None or blank: the built-in service. A text that is no http or https address leaves
// the built-in service in use and gives the reason.
std::optional<std::string> set_guest_service_origin(const std::optional<std::string>& text);
std::optional<SiteOverride> guest_service_origin();

// The settings' own VDO.Ninja site; a text that is no usable site clears it.
void set_own_site(const std::optional<std::string>& text);
std::optional<std::string> own_site();

std::string link_base(bool own);
std::string api_base();
std::string site_host(bool own);

// Escapes space, '#', '%', '&', '+' and '?' only; url_decode_basic undoes exactly that.
std::string url_encode(std::string_view text);
std::string url_decode_basic(std::string_view text);
// Every byte but RFC 3986's unreserved characters percent-encoded: for URL path segments.
std::string path_segment(std::string_view text);
// A stream id, room name or API id that may be sent: [A-Za-z0-9_-]{1,64}.
bool is_safe_id(std::string_view id);

void push_password_param(std::string& link, const std::optional<std::string>& password);

std::string guest_invite_link(const std::string& room, const Guest& guest, const std::optional<std::string>& password,
                              bool portrait);
std::string director_link(const std::string& room, const std::optional<std::string>& password,
                          const std::string& api_id);
std::string room_link(const std::string& room, const std::optional<std::string>& password);
std::string solo_link(const std::string& room, const Guest& guest, const std::optional<std::string>& password);

// (room, stream id) of a solo-view link on one of the known sites; none for anything else.
std::optional<std::pair<std::string, std::string>> parse_solo_link(std::string_view url);

enum class SoloLinkMatch { OtherRoom, Unlisted, Clear };
SoloLinkMatch solo_link_matches(std::string_view url, const std::string& room, const std::set<std::string>& ids);

// The "api=" value of a link, not decoded; none when absent or empty.
std::optional<std::string> api_id_of_link(std::string_view url);

// 12 lower-case hexadecimal digits from the system's random source.
std::string new_id();
std::string room_name_for_show(std::string_view show_name, std::string_view stamp);
std::string guest_display_name(const std::string& stream_id, const std::string& label,
                               const std::map<std::string, std::string>& names);

std::string mailto_invite(std::string_view subject, std::string_view body);
std::string mail_encode(std::string_view text);

}  // namespace vdo_ninja
