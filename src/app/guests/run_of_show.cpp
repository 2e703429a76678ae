/*
 * Turns the lineup, the guest list and the air flags into what is drawn: tiles, outlines, words,
 * widths and the reason an admission must wait. tile_air picks the state that live_tile_look gives
 * colours and text, while seat_look does both steps itself. The functions keep no state, so their
 * results depend on the arguments alone.
 */
#include "app/guests/run_of_show.h"

#include <algorithm>

namespace app {

namespace {

constexpr Rgb on_air_outline{190, 60, 60}, preview_outline{70, 160, 70}, idle_outline{88, 91, 112};
constexpr Rgb on_air_text{224, 108, 108}, preview_text{95, 191, 95}, idle_text{166, 173, 200};

}  // namespace

std::vector<LiveTile> live_tiles_of(const std::vector<std::string>& lineup, const std::vector<guests::Guest>& guests) {
    std::vector<LiveTile> tiles;
    for (const auto& id : lineup) {
        auto found = std::find_if(guests.begin(), guests.end(), [&](const guests::Guest& g) { return g.stream_id == id; });
        if (found != guests.end()) tiles.push_back({found->stream_id, found->label});
    }
    return tiles;
}

TileAir tile_air(bool in_preview, bool on_air) {
    if (on_air) return TileAir::OnAir;
    return in_preview ? TileAir::InPreview : TileAir::Idle;
}

TileLook live_tile_look(TileAir air, bool has_still) {
    switch (air) {
        case TileAir::OnAir: return {on_air_outline, 2, "On air", on_air_text};
        case TileAir::InPreview: return {preview_outline, 2, "In Preview", preview_text};
        case TileAir::Idle: break;
    }
    return {idle_outline, 1, has_still ? "Ready" : "Connecting…", idle_text};
}

TileLook seat_look(bool featured, bool cue_in_preview, bool cue_on_air, bool in_room) {
    TileLook look{idle_outline, 1, "At the table", idle_text};
    // A seat that isn't featured keeps the idle look even with the cue on air.
    if (featured && cue_in_preview && cue_on_air) look = {on_air_outline, 2, "⭐ On air", on_air_text};
    else if (featured && cue_in_preview) look = {preview_outline, 2, "⭐ In Preview", preview_text};
    else if (featured && cue_on_air) look = {on_air_outline, 2, "⭐ On air", on_air_text};
    // A featured seat keeps its marking when its guest has left; only the words change.
    if (!in_room) look.state_text = "Not in the room";
    return look;
}

float seat_width(float available, std::size_t seats) {
    // Avoids dividing by zero. Four seats in 500 pixels get (500 - 24) / 4 = 119 each.
    if (seats == 0) return 176;
    const float n = static_cast<float>(seats);
    const float share = (std::max(available, 0.0f) - 8 * (n - 1)) / n;
    return std::clamp(share, 100.0f, 176.0f);
}

std::optional<std::string> admit_blocker(bool room_set_up, const std::vector<std::string>& lineup,
                                         const std::set<std::string>& admitting) {
    if (!room_set_up) return std::string(admit_setup_first);
    std::size_t taken = lineup.size();
    for (const auto& id : admitting)
        if (std::find(lineup.begin(), lineup.end(), id) == lineup.end()) ++taken;
    if (taken >= 4) return std::string(admit_places_taken);
    return std::nullopt;
}

}  // namespace app
