/*
 * Turns destinations, cached key statuses and keyring troubles into ready-made texts and colours,
 * without drawing or keeping any state. An entry in the site list is either a platform with
 * nothing set up or the id of a destination; the cell and tile functions branch on that first and
 * look the id up in the list passed in. Key lookups go through destinations::key_name, one name
 * per destination and shape, so the cache and the unread keys must be filed under those same
 * names. The summary line is chosen by a chain of checks in which the first match wins, so the
 * order of the checks is part of its behaviour.
 */
#include "app/desk_hooks/destination_views.h"

#include "app/texts.h"
#include "base/text_lines.h"
#include "destinations/platforms.h"
#include "platform/credentials.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

namespace c = destination_colours;

// The separator goes before each name but the first: A and B give "A, B", and an empty list gives
// "". The pointers must not be null.
std::string joined_site_names(const std::vector<const show::Destination*>& sites) {
    std::string out;
    for (const auto* d : sites) out += (out.empty() ? "" : ", ") + d->name;
    return out;
}

std::string obs_line(const std::optional<ObsStreamService>& service) {
    if (!service) return "OBS's own settings haven't been read yet.";
    // A server that is absent and one that is an empty string read the same. Of the key, only
    // whether one is set is told.
    const std::string server = service->server && !service->server->empty() ? *service->server : "no server";
    return fmt::format("OBS's own settings: {} · {} · {}", service->type, server, service->key_set ? "a key set" : "no key");
}

}  // namespace

// Custom leaves the switch for the grey at the end, as would a value outside the enum.
std::uint32_t platform_colour(show::StreamPlatform platform) {
    switch (platform) {
    case show::StreamPlatform::YouTube: return 0xff3030;
    case show::StreamPlatform::Twitch: return 0xa970ff;
    case show::StreamPlatform::Facebook: return 0x4291ff;
    case show::StreamPlatform::Kick: return 0x53fc18;
    case show::StreamPlatform::Custom: break;
    }
    return 0xbac2de;
}

// Works on one 8-bit channel at a time and puts each back at its own shift. 0xff3030 becomes
// 0x731616: 255 × 0.45 = 114.75 rounds to 115 (0x73), and 48 × 0.45 = 21.6 rounds to 22 (0x16).
// Bits above the lowest 24 are dropped.
std::uint32_t dimmed_colour(std::uint32_t colour) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const auto channel = static_cast<std::uint32_t>(std::lround(((colour >> shift) & 0xff) * 0.45));
        out |= std::min<std::uint32_t>(channel, 255) << shift;
    }
    return out;
}

// The reason is compared as a whole with the credentials' locked text; any other wording gives the
// general unread text.
std::string unread_key_text(const std::string& reason) {
    return reason == credentials::keyring_locked_text ? texts::key_locked : texts::key_unread;
}

KeyCell destination_key_status(const show::Destination& destination, std::uint8_t shape, const KeyCache& cache,
                               const KeyStatusColours& colours, const UnreadKeys& unread) {
    // Any shape other than 1 is treated as landscape.
    const bool portrait = shape == 1;
    if (!(portrait ? destination.portrait : destination.landscape)) return {"off", colours.off};
    const auto name = destinations::key_name(destination.id, portrait);
    const auto found = cache.find(name);
    // The cache is asked before the unread keys, so a key with a cached status shows it even when
    // a keyring trouble is also on file.
    if (found != cache.end()) return {found->second, colours.present};
    if (auto trouble = unread.find(name); trouble != unread.end()) return {unread_key_text(trouble->second), colours.missing};
    return {"⚠ no key", colours.missing};
}

// The result points into the list passed in: it is null when no id matches, and it dangles once
// that vector is changed or destroyed. With duplicate ids the first wins.
const show::Destination* find_destination(const std::vector<show::Destination>& list, const korvane::Uuid& id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const show::Destination& d) { return d.id == id; });
    return found == list.end() ? nullptr : &*found;
}

std::optional<KeyCells> destination_key_cells(const SiteEntry& entry, const std::vector<show::Destination>& list,
                                              const KeyCache& cache, const UnreadKeys& unread) {
    if (const auto* platform = std::get_if<show::StreamPlatform>(&entry)) {
        // A platform without a destination has no key to look up, so the landscape cell carries
        // "not set up" and the portrait cell stays blank.
        return KeyCells{std::string(destinations::platform_defaults(*platform).display_name), *platform,
                        {"not set up", c::dim}, {"", c::dim}, false};
    }
    const auto* d = find_destination(list, std::get<korvane::Uuid>(entry));
    if (!d) return std::nullopt;
    // The empty braces stand for the default KeyStatusColours.
    return KeyCells{d->name, d->platform, destination_key_status(*d, 0, cache, {}, unread),
                    destination_key_status(*d, 1, cache, {}, unread), true};
}

std::optional<TileFacts> tile_facts(const SiteEntry& entry, const std::vector<show::Destination>& list,
                                    const KeyCache& cache, bool ready, const UnreadKeys& unread) {
    if (const auto* platform = std::get_if<show::StreamPlatform>(&entry)) {
        TileFacts facts{std::string(destinations::platform_defaults(*platform).display_name), *platform, false, false, {}};
        facts.tooltip = fmt::format("{}: not set up yet. Click to set it up.", facts.name);
        return facts;
    }
    const auto* d = find_destination(list, std::get<korvane::Uuid>(entry));
    if (!d) return std::nullopt;
    // Only shapes the site takes count, and one key is enough: a site with both shapes and just
    // the landscape key has one.
    const bool has_key = (d->landscape && cache.contains(destinations::key_name(d->id, false))) ||
                         (d->portrait && cache.contains(destinations::key_name(d->id, true)));
    std::string missing = "no key yet";
    // Portrait is looked at last, so its trouble replaces the landscape's when both keys are
    // unread. The text is used only when has_key is false.
    for (const bool portrait : {false, true})
        if (auto trouble = unread.find(destinations::key_name(d->id, portrait));
            (portrait ? d->portrait : d->landscape) && trouble != unread.end())
            missing = unread_key_text(trouble->second);
    TileFacts facts{d->name, d->platform, true, ready, has_key ? d->name : fmt::format("{}: {}", d->name, missing)};
    if (ready) facts.tooltip = fmt::format("{} · tested ready", facts.tooltip);
    return facts;
}

bool other_sites_unfolded(const std::optional<bool>& choice, bool any_selected) {
    // A stored false also counts as a choice and keeps the sites folded even with nothing
    // selected.
    return choice.value_or(!any_selected);
}

float destinations_list_height(std::size_t site_rows, bool unfolded) {
    if (unfolded) return 200;
    // The added 1 is the header row: 3 sites give 22 × 4 = 88, 8 give 198, and 9 would give 220
    // and stop at 200.
    return std::min(22.0f * static_cast<float>(site_rows + 1), 200.0f);
}

// Follows the order of the show's ids, not the list's, and returns copies. Ids the list no longer
// has are skipped; an id given twice comes out twice.
std::vector<show::Destination> selected_destinations(const std::vector<show::Destination>& list,
                                                     const std::vector<korvane::Uuid>& show_destinations) {
    std::vector<show::Destination> out;
    for (const auto& id : show_destinations)
        if (const auto* d = find_destination(list, id)) out.push_back(*d);
    return out;
}

SummaryLine destinations_summary(bool editable, const std::vector<show::Destination>& selected, const KeyCache& cache,
                                 const std::optional<ObsStreamService>& obs_service) {
    if (!editable) return {"Editing disabled while streaming.", std::nullopt, c::quiet, SummaryIcon::Quiet};
    if (selected.empty())
        return {"None selected: Start Stream uses OBS's own settings",
                obs_line(obs_service) + "\nOr click a site, then tick Selected for this show.", c::quiet,
                SummaryIcon::Quiet};
    // These point into `selected`, which outlives the call. A site that takes both shapes is in
    // both lists.
    std::vector<const show::Destination*> landscape, portrait;
    for (const auto& d : selected) {
        if (d.landscape) landscape.push_back(&d);
        if (d.portrait) portrait.push_back(&d);
    }
    // Reports the first landscape site that lacks something, and a missing server before a missing
    // key, so one with neither reads "has no server". A server of blanks counts as none.
    for (const auto* d : landscape) {
        const bool no_server = text_lines::trim(d->server).empty();
        if (no_server || !cache.contains(destinations::key_name(d->id, false)))
            return {fmt::format("{} has {}", d->name, no_server ? "no server" : "no ▭ key"), "Click it to add it.",
                    c::warning, SummaryIcon::Warning};
    }
    // Goes through portrait sites too, and before the check for landscape, so a portrait-only
    // selection with an Extra gets this warning first.
    for (const auto& d : selected) {
        const auto extra = d.stream_extra ? text_lines::trim(*d.stream_extra) : std::string_view();
        if (extra.empty()) continue;
        std::string text = extra == private_test_extra
                               ? fmt::format("{} is a private test: viewers won't see it", d.name)
                               : fmt::format("{} adds \"{}\" to its key", d.name, extra);
        return {std::move(text), "Its Extra is added to the key when streaming. Clear it for a real show.", c::warning,
                SummaryIcon::Warning};
    }
    // Something is selected here, so an empty landscape list means that the selected sites take
    // portrait only or no shape.
    if (landscape.empty())
        return {"Nothing selected sends ▭ landscape",
                "Start Stream needs a ▭ site; the portrait follows it once it's live.", c::warning, SummaryIcon::Warning};
    const std::string portrait_part = portrait.empty() ? "" : fmt::format(" · ▯ {}", joined_site_names(portrait));
    std::vector<std::string> notes;
    if (landscape.size() > 1 || portrait.size() > 1)
        notes.emplace_back("Sites of one shape share one encode and get the same picture and bitrate; each costs its own "
                           "upload. The first carries the others: they stop when it stops.");
    if (!portrait.empty())
        notes.emplace_back("The portrait starts once the landscape is live, after its site's wait (Setup).");
    std::optional<std::string> tooltip;
    // Joins the notes with line breaks and leaves the tooltip unset when there are none, as with a
    // single landscape site and no portrait.
    for (const auto& note : notes) tooltip = tooltip ? *tooltip + "\n" + note : note;
    // Landscape A and B with portrait C read "Start Stream goes to ▭ A, B · ▯ C".
    return {fmt::format("Start Stream goes to ▭ {}{}", joined_site_names(landscape), portrait_part), tooltip, c::good,
            SummaryIcon::Good};
}

// The views in the result refer to string literals, so they stay valid for as long as the program
// runs.
PagePrompt page_prompt(show::StreamPlatform platform) {
    switch (platform) {
    case show::StreamPlatform::YouTube:
        return {"Open YouTube Studio", "set up the stream; Auto-start off keeps the test a preview"};
    case show::StreamPlatform::Twitch:
        return {"Open Stream Manager", "check the title; Twitch's bandwidth test isn't shown to anyone"};
    case show::StreamPlatform::Facebook:
        return {"Open Live Producer", "set up the live video; it stays a preview until you Go Live"};
    case show::StreamPlatform::Kick: return {"Open Kick's dashboard", "check the title: a test shows to its audience"};
    case show::StreamPlatform::Custom: break;
    }
    return {"Open its page", "get it ready to receive"};
}

std::string test_shapes_text(const show::Destination& d) {
    if (d.landscape && d.portrait) return "▭ then ▯";
    if (d.landscape) return "▭";
    if (d.portrait) return "▯";
    return "";
}

std::string_view test_mode_label(show::TestMode mode) {
    switch (mode) {
    case show::TestMode::Preview: return "Preview only";
    case show::TestMode::BandwidthTest: return "Bandwidth test";
    case show::TestMode::ForReal: break;
    }
    return "Sends for real";
}

std::string_view test_mode_tooltip(show::TestMode mode) {
    switch (mode) {
    case show::TestMode::Preview: return "The site holds a test as a preview until you go live there";
    case show::TestMode::BandwidthTest: return "Twitch's bandwidth test: received, never broadcast";
    case show::TestMode::ForReal: break;
    }
    return "The site shows a test to its audience: its test asks first";
}

std::optional<std::string> typed_or_none(const std::string& text) {
    // Trimming serves only the blank test: "  " gives none, while " x " keeps its spaces.
    if (text_lines::trim(text).empty()) return std::nullopt;
    return text;
}

}  // namespace app
