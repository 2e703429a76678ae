/*
 * Builds the addresses that guests, directors and the guest service's API are reached at, and
 * reads room, guest and API ids back out of such links. Each builder starts from link_base or
 * api_base, which choose between built-in addresses and overrides kept in process-wide state. That
 * state is read anew on each call, so settings must be in place before a link is built, and a link
 * made earlier keeps its old base. Values placed in a query go through url_encode, and
 * parse_solo_link undoes that encoding.
 */
#include "vdo_ninja/links.h"

#include "base/text_lines.h"
#include "base/unicode_text.h"
#include "base/uuid.h"
#include "vdo_ninja/addresses.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace vdo_ninja {
namespace {

// A lone flag that guards no other data, which is why relaxed ordering is enough for it.
std::atomic<bool> own_in_use{false};
std::shared_mutex own_site_lock;
std::optional<std::string> own_site_value;
// Guards origin_value: the setter takes it exclusively, while readers share it and copy the value
// out.
std::shared_mutex origin_lock;
std::optional<SiteOverride> origin_value;

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool holds_white_space(std::string_view text) {
    for (char c : text)
        if (is_ascii_space(c)) return true;
    // ASCII white space was looked for everywhere above; this adds other Unicode white space, but
    // only at the ends.
    return unicode_text::trim(text).size() != text.size();
}

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works byte by byte, so "é" becomes "%C3%A9". The bytes must be unsigned: a negative char shifted
// right would index outside the digit table.
std::string percent_all_but_unreserved(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (is_unreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

void set_current_service(GuestService service) {
    own_in_use.store(service == GuestService::Korvane, std::memory_order_relaxed);
}

GuestService current_service() {
    return own_in_use.load(std::memory_order_relaxed) ? GuestService::Korvane : GuestService::VdoNinja;
}

std::optional<SiteOverride> guest_site_from(std::optional<std::string_view> value) {
    if (!value || text_lines::lossy_utf8(*value) != *value) return std::nullopt;
    std::string site(unicode_text::trim(*value));
    while (!site.empty() && (site.back() == '/' || site.back() == '?')) site.pop_back();
    if (site.empty()) return std::nullopt;
    if (!site.starts_with("http://") && !site.starts_with("https://")) return std::nullopt;
    return SiteOverride{site + "/?", site + "/api"};
}

std::optional<SiteOverride> korvane_guest_site() {
    // The environment is read once, on first use; changing the variable later has no effect in
    // this run.
    static const std::optional<SiteOverride> site = [] {
        const char* value = std::getenv("KORVANE_GUESTS_SITE");
        return guest_site_from(value ? std::optional<std::string_view>(value) : std::nullopt);
    }();
    return site;
}

// Replaces the saved origin whatever the text is. A blank or absent text clears it silently, and
// an unusable one clears it and returns the message to show, so an earlier origin does not live on
// after a refusal.
std::optional<std::string> set_guest_service_origin(const std::optional<std::string>& text) {
    std::optional<SiteOverride> site;
    std::optional<std::string> refusal;
    if (text && !unicode_text::is_blank(*text)) {
        site = guest_site_from(*text);
        if (!site)
            refusal = "The setting guest_service_origin (\"" + text_lines::lossy_utf8(*text) +
                      "\") is no http or https address: guests use the built-in guest service, " +
                      std::string(addresses::own_host) + ".";
    }
    // The text is parsed before the lock is taken, so readers wait only for the assignment.
    std::unique_lock guard(origin_lock);
    origin_value = std::move(site);
    return refusal;
}

std::optional<SiteOverride> guest_service_origin() {
    std::shared_lock guard(origin_lock);
    return origin_value;
}

void set_own_site(const std::optional<std::string>& text) {
    auto site = [&]() -> std::optional<std::string> {
        if (!text) return std::nullopt;
        std::string value(unicode_text::trim(*text));
        if (value.empty() || holds_white_space(value)) return std::nullopt;
        if (value.find("://") == std::string::npos) value = "https://" + value;
        const auto mark = value.find("://");
        const std::string scheme = value.substr(0, mark);
        if (scheme != "http" && scheme != "https") return std::nullopt;
        std::string rest = value.substr(mark + 3);
        // Query and fragment go first, then the slashes at the end, so that "/?" can be added
        // exactly once.
        rest = rest.substr(0, rest.find_first_of("?#"));
        while (!rest.empty() && rest.back() == '/') rest.pop_back();
        const std::string host = rest.substr(0, rest.find('/'));
        // A host needs a dot unless it starts with "localhost". This turns away a single typed
        // word such as "studio".
        if (host.empty() || (host.find('.') == std::string::npos && !host.starts_with("localhost")))
            return std::nullopt;
        std::string joined = scheme + "://" + rest + "/?";
        // The public address typed in as an own site counts as no own site at all.
        if (joined == addresses::public_link_base) return std::nullopt;
        return joined;
    }();
    std::unique_lock guard(own_site_lock, std::try_to_lock);
    if (!guard) return;
    own_site_value = std::move(site);
}

std::optional<std::string> own_site() {
    std::shared_lock guard(own_site_lock, std::try_to_lock);
    if (!guard) return std::nullopt;
    return own_site_value;
}

// For the own service the environment's site wins over the saved setting, and that over the
// built-in address. The result ends in "/?" for both overrides, so callers append "room=" and the
// rest directly.
std::string link_base(bool own) {
    if (own) {
        if (auto site = korvane_guest_site()) return site->link_base;
        if (auto site = guest_service_origin()) return site->link_base;
        return std::string(addresses::own_link_base);
    }
    if (auto site = own_site()) return *site;
    return std::string(addresses::public_link_base);
}

std::string api_base() {
    // The own site changes only where links point. With the public service in use, API requests
    // still go to the public API address.
    if (!own_service_in_use()) return std::string(addresses::public_api_base);
    if (auto site = korvane_guest_site()) return site->api_base;
    if (auto site = guest_service_origin()) return site->api_base;
    return std::string(addresses::own_api_base);
}

std::string site_host(bool own) {
    if (own) {
        // The override is for one run of a developer's: texts keep the service's own name.
        auto site = guest_service_origin();
        if (!site) return std::string(addresses::own_host);
        std::string rest = site->link_base.substr(site->link_base.find("://") + 3);
        return rest.substr(0, rest.find_first_of("/?"));
    }
    if (auto site = own_site()) {
        std::string rest = site->substr(site->find("://") + 3);
        return rest.substr(0, rest.find_first_of("/?"));
    }
    return std::string(addresses::public_host);
}

// Encodes only the characters that would break a query apart or be changed in it; others, such as
// "=" and non-ASCII bytes, stay as they are. Use path_segment for a part of a path.
std::string url_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case ' ': out += "%20"; break;
            case '#': out += "%23"; break;
            case '%': out += "%25"; break;
            case '&': out += "%26"; break;
            case '+': out += "%2B"; break;
            case '?': out += "%3F"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Reverses url_encode and nothing more: other escapes, and lower-case ones such as "%2b", are left
// alone.
std::string url_decode_basic(std::string_view text) {
    std::string out(text);
    text_lines::replace_all(out, "%20", " ");
    text_lines::replace_all(out, "%26", "&");
    text_lines::replace_all(out, "%23", "#");
    text_lines::replace_all(out, "%3F", "?");
    text_lines::replace_all(out, "%2B", "+");
    // The percent sign must come last. The text "%20" is encoded as "%2520"; decoding "%25" first
    // would make "%20" of it and then a space.
    text_lines::replace_all(out, "%25", "%");
    return out;
}

std::string path_segment(std::string_view text) { return percent_all_but_unreserved(text); }

// The gate for ids that go into requests: 1 to 64 ASCII letters, digits, "_" or "-". None of these
// needs escaping, so a safe id looks the same in a path, a query or a log.
bool is_safe_id(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (unsigned char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

void push_password_param(std::string& link, const std::optional<std::string>& password) {
    // An empty password is treated like none, so the link never carries an empty parameter.
    if (password && !password->empty()) link += "&password=" + url_encode(*password);
}

std::string guest_invite_link(const std::string& room, const Guest& guest, const std::optional<std::string>& password,
                              bool portrait) {
    std::string link = link_base(own_service_in_use());
    link += "room=" + url_encode(room) + "&push=" + url_encode(guest.stream_id) + "&label=" + url_encode(guest.label);
    link += "&roombitrate=0";
    if (!portrait) link += "&forcelandscape";
    push_password_param(link, password);
    return link;
}

std::string director_link(const std::string& room, const std::optional<std::string>& password,
                          const std::string& api_id) {
    std::string link = link_base(own_service_in_use());
    link += "room=" + url_encode(room) + "&director=" + url_encode(room);
    push_password_param(link, password);
    // api_id_of_link looks for this "api=" parameter and hang_up_page depends on it, so its name
    // must stay the same in both places.
    link += "&api=" + url_encode(api_id) + "&endpage=/robots.txt";
    return link;
}

std::string room_link(const std::string& room, const std::optional<std::string>& password) {
    std::string link = link_base(own_service_in_use()) + "room=" + url_encode(room) + "&roombitrate=0";
    push_password_param(link, password);
    return link;
}

std::string solo_link(const std::string& room, const Guest& guest, const std::optional<std::string>& password) {
    std::string link = link_base(own_service_in_use());
    // parse_solo_link needs the room, view and bare solo parts written here; a change to them has
    // to be made there too.
    link += "room=" + url_encode(room) + "&view=" + url_encode(guest.stream_id) + "&solo&cover";
    if (own_service_in_use()) link += "&kvnbox";
    push_password_param(link, password);
    return link;
}

// Accepts a link on any base that may be in use: the current one for the public service, the
// public one itself, and the own service's. Links made before an own site was set are thus still
// recognised.
std::optional<std::pair<std::string, std::string>> parse_solo_link(std::string_view url) {
    const std::string bases[] = {link_base(false), std::string(addresses::public_link_base), link_base(true)};
    std::string_view query;
    bool matched = false;
    for (const auto& base : bases) {
        if (url.starts_with(base)) {
            query = url.substr(base.size());
            matched = true;
            break;
        }
    }
    if (!matched) return std::nullopt;
    std::optional<std::string> room, stream;
    bool solo = false;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // Split at the first "=", so a value that itself contains "=", which url_encode leaves
        // alone, comes back whole. If a key is repeated, the last one counts.
        if (const auto eq = part.find('='); eq != std::string_view::npos) {
            const auto key = part.substr(0, eq);
            if (key == "room") room = url_decode_basic(part.substr(eq + 1));
            else if (key == "view") stream = url_decode_basic(part.substr(eq + 1));
        } else if (part == "solo") {
            solo = true;
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    // Parts may come in any order, but all three must be there. An empty value such as "room="
    // still counts as present.
    if (!solo || !room || !stream) return std::nullopt;
    return std::pair{*room, *stream};
}

SoloLinkMatch solo_link_matches(std::string_view url, const std::string& room, const std::set<std::string>& ids) {
    auto parsed = parse_solo_link(url);
    // Text that is not a solo link raises no objection and gives Clear, the same as a link to a
    // listed guest in this room.
    if (!parsed) return SoloLinkMatch::Clear;
    // The room is compared first, so a link to another room is OtherRoom even if its guest id is
    // in `ids`.
    if (parsed->first != room) return SoloLinkMatch::OtherRoom;
    return ids.count(parsed->second) ? SoloLinkMatch::Clear : SoloLinkMatch::Unlisted;
}

std::optional<std::string> api_id_of_link(std::string_view url) {
    const auto mark = url.find('?');
    // Text without a question mark is searched as if it were all query.
    std::string_view query = mark == std::string_view::npos ? url : url.substr(mark + 1);
    while (true) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        if (part.starts_with("api=")) {
            if (part.size() == 4) return std::nullopt;
            // Returned without decoding, which makes no difference for safe ids. The value has not
            // been checked here; the address builders in guest_api.cpp do that before sending.
            return std::string(part.substr(4));
        }
        if (amp == std::string_view::npos) return std::nullopt;
        query.remove_prefix(amp + 1);
    }
}

std::string new_id() {
    std::string hex = korvane::Uuid::new_v4().to_string();
    std::erase(hex, '-');
    // Twelve hex digits, 48 bits. In a version 4 UUID the fixed version digit is the thirteenth,
    // so all twelve are random.
    return hex.substr(0, 12);
}

// Makes a name of at most 22 characters whenever the stamp has 14 or fewer. With the stamp "0412",
// "Friday Night Live!" becomes "Friday_Nig_0412_" plus six random digits.
std::string room_name_for_show(std::string_view show_name, std::string_view stamp) {
    std::string slug;
    for (char c : unicode_text::trim(show_name)) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const char put = keep ? c : '_';
        // Runs of other characters shrink to one underscore and none is put at the start. A name
        // without ASCII letters or digits therefore leaves the slug empty.
        if (put == '_' && (slug.empty() || slug.back() == '_')) continue;
        slug.push_back(put);
    }
    while (!slug.empty() && slug.back() == '_') slug.pop_back();
    // Two underscores and six id digits take 8 of the 22 characters, leaving 14 for slug and
    // stamp. The test keeps the unsigned subtraction from wrapping round.
    const std::size_t keep = stamp.size() > 14 ? 0 : 14 - stamp.size();
    // The cut can leave an underscore at the end, so the trimming is repeated after it:
    // "Late_Night" cut to 5 is "Late_" and ends up as "Late".
    if (slug.size() > keep) slug.resize(keep);
    while (!slug.empty() && slug.back() == '_') slug.pop_back();
    const std::string id6 = new_id().substr(0, 6);
    if (!slug.empty()) return slug + "_" + std::string(stamp) + "_" + id6;
    return ("show_" + std::string(stamp) + "_" + id6).substr(0, 22);
}

// A name from `names` wins even over a label the guest has given; the start of the stream id is
// the last resort, so "abcdef123456" shows as "Guest abcdef".
std::string guest_display_name(const std::string& stream_id, const std::string& label,
                               const std::map<std::string, std::string>& names) {
    if (auto it = names.find(stream_id); it != names.end()) return it->second;
    if (!unicode_text::is_blank(label)) return label;
    return "Guest " + stream_id.substr(0, 6);
}

std::string mail_encode(std::string_view text) {
    std::string lines(text);
    // Existing CRLF pairs are reduced first; otherwise the next step would turn "\r\n" into
    // "\r\r\n". Line breaks then leave here as "%0D%0A", the form mailto links use.
    text_lines::replace_all(lines, "\r\n", "\n");
    text_lines::replace_all(lines, "\n", "\r\n");
    return percent_all_but_unreserved(lines);
}

std::string mailto_invite(std::string_view subject, std::string_view body) {
    // Encoding everything but unreserved characters keeps an "&" or "?" from an invite link in the
    // body from ending the parameter early.
    return "mailto:?subject=" + mail_encode(subject) + "&body=" + mail_encode(body);
}

}  // namespace vdo_ninja
