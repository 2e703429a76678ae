// Reading the guest service's replies, merging guest lists into the saved guests, and the texts
// that say what went wrong.
#include "vdo_ninja/guest_api.h"

#include "base/unicode_text.h"
#include "diagnostics/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vdo_ninja {
namespace {

using nlohmann::json;

// An unsigned 32-bit decimal number, '+' allowed in front.
std::optional<std::uint32_t> resolution_number(std::string_view text) {
    // std::from_chars takes no plus sign, so one is removed first; a second one makes the text
    // invalid.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1280" passes, while "1280px", "-5" and 4294967296, one
    // above the 32-bit range, give none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Searches depth first: this object's own "Resolution" comes first, then its members in turn. A
// malformed or zero size does not end the search. Arrays are not entered.
std::optional<std::pair<std::uint32_t, std::uint32_t>> find_resolution(const json& value) {
    if (!value.is_object()) return std::nullopt;
    if (auto it = value.find("Resolution"); it != value.end() && it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        if (const auto at = text.find(" x "); at != std::string::npos) {
            const auto w = resolution_number(trim_reply(std::string_view(text).substr(0, at)));
            // The separator is three characters long, hence the 3: in "1280 x 720" it is found at
            // 4 and the height starts at 7.
            const auto h = resolution_number(trim_reply(std::string_view(text).substr(at + 3)));
            if (w && h && *w > 0 && *h > 0) return std::pair{*w, *h};
        }
    }
    for (const auto& [key, member] : value.items())
        if (auto found = find_resolution(member)) return found;
    return std::nullopt;
}

}  // namespace

// Returns a view into the caller's text, which must outlive it.
std::string_view trim_reply(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The size test comes first because std::equal reads six characters of "failed" against it.
// Expects text that trim_reply has already been through.
bool is_failed_reply(std::string_view trimmed) {
    return trimmed.size() == 6 && std::equal(trimmed.begin(), trimmed.end(), "failed", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Walks the label one UTF-8 character at a time, so the cut at the limit never splits one. Dropped
// control characters do not count towards the 60, and 60 kept characters can take up to 240 bytes.
std::string clean_label(std::string_view label) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < label.size() && characters < label_limit;) {
        const auto b = static_cast<unsigned char>(label[i]);
        // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A stray
        // continuation byte counts as one character.
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 1;
        // A sequence cut off by the end of the label is shortened to the bytes that are there.
        if (i + length > label.size()) length = label.size() - i;
        const std::string_view piece = label.substr(i, length);
        i += length;
        // C0 controls, DEL and the C1 controls (U+0080..U+009F, "\xC2\x80".."\xC2\x9F").
        if (length == 1 && (b < 0x20 || b == 0x7f)) continue;
        if (length == 2 && b == 0xc2 && static_cast<unsigned char>(piece[1]) < 0xa0) continue;
        out.append(piece);
        ++characters;
    }
    return out;
}

// None means that the reply is no guest list, which differs from an empty list. One entry of the
// wrong shape refuses the whole reply, while an entry whose id is not safe is only left out.
std::optional<std::vector<ApiGuestEntry>> parse_guest_list(std::string_view text) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. An
    // exception escaping on a worker thread would end the program.
    const json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    std::vector<ApiGuestEntry> entries;
    // The library's default object keeps its keys sorted, so the guests come in key order, not in
    // the order of the reply's text.
    for (const auto& [key, entry] : value.items()) {
        if (!entry.is_object()) return std::nullopt;
        const auto id = entry.find("streamID");
        if (id == entry.end() || !id->is_string()) return std::nullopt;
        const auto label = entry.find("label");
        // A missing label is allowed and becomes empty; a label of another type, even null, is
        // not.
        if (label != entry.end() && !label->is_string()) return std::nullopt;
        entries.push_back({id->get<std::string>(), label == entry.end() ? "" : label->get<std::string>()});
    }
    std::vector<ApiGuestEntry> kept;
    for (auto& entry : entries) {
        if (!is_safe_id(entry.stream_id)) {
            diagnostics::log(fmt::format("guest list: dropped a guest whose stream id is not usable ({} bytes)",
                                         entry.stream_id.size()));
            continue;
        }
        // Tested after the id check, so dropped guests take up no place. The total in the log line
        // does include them.
        if (kept.size() == guest_list_limit) {
            diagnostics::log(fmt::format("guest list: kept the first {} guests of {}", guest_list_limit, entries.size()));
            break;
        }
        kept.push_back({std::move(entry.stream_id), clean_label(entry.label)});
    }
    return kept;
}

// More lenient than parse_guest_list: a wrong reply gives an empty result, and an entry without a
// safe id or a usable size is skipped without affecting the rest.
std::vector<GuestResolution> parse_stats(std::string_view text) {
    const json value = json::parse(text.begin(), text.end(), nullptr, false);
    std::vector<GuestResolution> sizes;
    if (value.is_discarded() || !value.is_object()) return sizes;
    const auto rpcs = value.find("rpcs");
    if (rpcs == value.end() || !rpcs->is_object()) return sizes;
    for (const auto& [key, entry] : rpcs->items()) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("streamID");
        if (id == entry.end() || !id->is_string() || !is_safe_id(id->get_ref<const std::string&>())) continue;
        if (auto size = find_resolution(entry)) sizes.push_back({id->get<std::string>(), size->first, size->second});
    }
    return sizes;
}

std::string hangup_reply_text(std::string_view text) {
    const auto body = trim_reply(text);
    if (body.empty()) return "nothing (no such guest on that page)";
    if (body == "true") return "true (asked the guest's device to hang up)";
    if (body == "null" || body == "false") return std::string(body) + " (no such guest on that page)";
    if (body == "failed") return "failed (no room page is open)";
    if (body == "timeout") return "timeout (the room page did not answer)";
    std::size_t characters = 0;
    // Counts the bytes that do not continue a UTF-8 character, so three bytes holding "é!" count
    // as 2. The unknown reply is described by its length and not quoted.
    for (unsigned char c : body) characters += (c & 0xc0) != 0x80;
    return fmt::format("{} characters, not a room page's answer", characters);
}

// Adds new guests and updates labels but never removes anyone, so a guest missing from `entries`
// stays saved. Ids in `leave_alone` are neither added nor changed. The result is true only when
// `saved` was altered.
bool merge_guest_list(std::vector<Guest>& saved, const std::vector<ApiGuestEntry>& entries,
                      const std::map<std::string, std::string>& names, const std::set<std::string>& leave_alone) {
    bool changed = false;
    for (const auto& entry : entries) {
        if (leave_alone.count(entry.stream_id)) continue;
        auto guest = std::find_if(saved.begin(), saved.end(), [&](const Guest& g) { return g.stream_id == entry.stream_id; });
        if (guest != saved.end()) {
            // A name from `names` replaces whatever label is saved. Without one, the network's
            // label only fills a blank, so a label already saved is kept.
            if (auto name = names.find(entry.stream_id); name != names.end()) {
                if (guest->label != name->second) {
                    guest->label = name->second;
                    changed = true;
                }
            } else if (unicode_text::is_blank(guest->label) && !unicode_text::is_blank(entry.label)) {
                guest->label = entry.label;
                changed = true;
            }
            continue;
        }
        // Appended at once, so a second entry with the same id finds this guest and does not add
        // another.
        saved.push_back({entry.stream_id, guest_display_name(entry.stream_id, entry.label, names)});
        changed = true;
    }
    return changed;
}

// With NoDirector the `text` field is ignored and a fixed explanation is used instead.
std::string guest_list_error_text(const GuestListError& error) {
    if (error.kind == GuestListError::Kind::Failed) return error.text;
    return fmt::format(
        "{} has no director for this API key: the room's hidden page in OBS isn't running or isn't answering.",
        site_host(own_service_in_use()));
}

std::string guest_list_status_text(const GuestListError& error) {
    const auto host = site_host(own_service_in_use());
    // Both forms carry the cause in brackets: the fixed explanation for NoDirector, the error's
    // own text for Failed.
    if (error.kind == GuestListError::Kind::NoDirector)
        return fmt::format(
            "{}'s guest list has no director ({}) — guest status may be stale until the guest room is started again.",
            host, guest_list_error_text(error));
    return fmt::format("Can't reach {}'s guest list ({}) — guest status may be stale until it recovers.", host,
                       error.text);
}

std::string room_unreachable_text(const GuestListError& error, std::chrono::duration<float> failing_for) {
    // Rounded to the nearest second, with halves away from zero: 12.4 shows as 12 and 12.5 as 13.
    const auto seconds = std::lround(failing_for.count());
    if (error.kind == GuestListError::Kind::NoDirector)
        return fmt::format("⚠ The guest room isn't answering ({}s) · start it again from the Guests tab.", seconds);
    return fmt::format("⚠ Can't reach {} ({}s) — guest status below may be stale.", site_host(own_service_in_use()),
                       seconds);
}

// Gives its text at most once while `reported` stays set. With errors at 0, 3, 6, 9 and 12
// seconds, only the one at 12 returns a text, and it describes that latest error.
std::optional<std::string> GuestListHealth::note_error(const GuestListError& error, Clock::time_point now) {
    // An empty `last_error` marks the start of a run. Nothing here clears it or `reported`, so
    // whoever sees a good answer must reset both for the next run to be timed and reported afresh.
    if (!last_error) failing_since = now;
    std::optional<std::string> text;
    if (!reported && now - failing_since >= std::chrono::seconds(10)) {
        reported = true;
        text = guest_list_status_text(error);
    }
    last_error = error;
    return text;
}

}  // namespace vdo_ninja
