/*
 * Turns the guest places of one cue into tiles, then adds the words and buttons for the tile that
 * the selection names. A walk over the cue's shots builds the tiles, and the selection is matched
 * against them by row and index. Without a match the result ends at a guidance line; with one, the
 * lineup gives the buttons and the guest seats feed the hint. Nothing is kept between calls, so
 * the caller holds the selection and passes it in again.
 */
#include "app/feeds/feed_picker.h"

#include "app/show/cue_shot_ids.h"
#include "app/desk_hooks/spotlight.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// An empty box counts by what it wants, since it has no stream to look up yet. A filled shot
// counts when a guest stream is found for it and it is not a stage picture.
bool guest_place(const GuestView& view, const Shot& shot) {
    if (shot.box_wants) return *shot.box_wants == show::SourceType::BrowserSource;
    return !shot.stage_of && guest_stream_of_shot(view, shot).has_value();
}

std::string wanted_word(show::SourceType kind) {
    if (kind == show::SourceType::BrowserSource) return "a guest";
    if (kind == show::SourceType::Camera) return "a camera";
    return "a source";
}

// The order of the tests matters: a filled place ignores a seated guest, and a seated guest's name
// comes before the general invitations.
std::string hint_for(bool filled, bool has_choices, const std::optional<std::string>& seated, const std::string& name) {
    if (filled) return has_choices ? "pick another to change it" : "admit another guest below to change it";
    if (seated) return fmt::format("{} goes in here when they join", *seated);
    if (name == spotlight_shot_name)
        return has_choices ? "pick the player to feature" : "the player to feature goes here: none in the room yet";
    return has_choices ? "pick who goes here" : "invite a guest by name below: they go in here when they join";
}

}  // namespace

FeedPickerView guest_picker_view(const GuestView& view, const Cue& cue, const std::vector<std::string>& lineup,
                                 const std::optional<PickerPlace>& selection) {
    FeedPickerView out;
    const auto& show = view.show;
    std::vector<std::string> empty_names;
    bool empty_tile = false;
    for (const auto& entry : cue_shot_ids(show, cue)) {
        const PickerPlace place{entry.row, entry.place};
        const Shot& shot = show.layers[place.row].shots[place.index];
        const std::string name = shot.display_name(place.index);
        const bool empty = shot.box_wants.has_value();
        // Noted before the guest test, so an empty camera box gets no tile but still makes the
        // picker draw and is named in the guidance.
        if (empty) empty_names.push_back(name);
        if (!guest_place(view, shot)) continue;
        if (empty) empty_tile = true;
        const std::string hover = empty ? fmt::format("{}: empty, needs {}. Click to fill it.", name, wanted_word(*shot.box_wants))
                                        : fmt::format("{}: click to change its {}.", name, "guest");
        out.tiles.push_back({place, shot.id, name, shot.input_name, empty, hover});
    }
    if (out.tiles.empty() && empty_names.empty()) return out;
    out.drawn = true;

    // A selection whose place is no longer a guest tile matches nothing, which leaves `chosen`
    // unset and leads to the guidance.
    if (selection)
        for (std::size_t i = 0; i < out.tiles.size(); ++i)
            if (out.tiles[i].place == *selection) out.chosen = i;
    // An empty guest tile comes first. With one filled guest tile and an empty camera box "Cam 2",
    // the line reads "Cam 2: in Feeds".
    if (!out.chosen) {
        if (empty_tile)
            out.guidance = "Click an empty tile (amber) to fill it.";
        else if (!empty_names.empty())
            out.guidance = fmt::format("{}: in {}", fmt::join(empty_names, ", "), "Feeds");
        else
            out.guidance = fmt::format("Click a {}'s tile to change it.", "guest");
        return out;
    }

    const PickerTile& tile = out.tiles[*out.chosen];
    const Shot& shot = show.layers[tile.place.row].shots[tile.place.index];
    const auto already = tile.empty ? std::nullopt : guest_stream_of_shot(view, shot);
    const std::string on_air_suffix =
        !tile.empty && show.program().holds(shot.id) ? " On air: the new one goes to Preview, TAKE puts it up." : "";
    for (const auto& stream_id : lineup) {
        const auto* guest = listed_guest(view.settings, stream_id);
        // Guests the settings don't list are skipped, as is the one already in this place.
        if (!guest || (already && *already == stream_id)) continue;
        out.buttons.push_back({fmt::format("→ {}", guest->label),
                               fmt::format("{} in {}.{}", guest->label, tile.name, on_air_suffix), stream_id});
    }
    std::optional<std::string> seated;
    // Seats are matched on the shot's own name, not the display name on the tile; the first seat
    // with a listed guest wins.
    for (const auto& [stream_id, place_name] : view.settings.guest_seats) {
        const auto* guest = listed_guest(view.settings, stream_id);
        if (place_name == shot.name && guest) {
            seated = guest->label;
            break;
        }
    }
    const auto hint = hint_for(!tile.empty, !out.buttons.empty(), seated, shot.name);
    out.hint = tile.empty ? fmt::format("{}: {}", tile.name, hint) : fmt::format("{}: connected · {}", tile.name, hint);
    return out;
}

}  // namespace app
